/*
 * Turns Windows-1252 bytes into UTF-16, one unit per byte.
 */
#include "FileText.h"

#include "Windows1252.h"

QString fromFileText(std::string_view text)
{
    QString out(qsizetype(text.size()), Qt::Uninitialized);
    QChar* into = out.data();
    // Made unsigned first: where char is signed, 0xE9 would arrive negative.
    for (const char c : text)
        *into++ = QChar(windows1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}
