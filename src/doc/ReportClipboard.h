// What Copy puts on the clipboard for one variant. As plain text: the report laid out for a
// terminal, a blank line, then the record sheet's text, exactly what `tallyscope-report FILE`
// and `tallyscope-report --sheet FILE` print. As HTML, for editors that paste rich text: the
// report in a <pre> and the armour and slots of every location in a table. Copy As gives the
// same in Markdown or BBCode.
#pragma once

#include <QString>

enum class TextFormat;
class DO_MechDoc;
class MechVariant;
class QMimeData;

// The variant must be loaded.
QString reportPlainText(MechVariant& variant);
QString reportHtml(MechVariant& variant, const QString& title);
// Both flavours; the caller owns the result (the clipboard takes it).
QMimeData* reportMimeData(MechVariant& variant, const QString& title);

// Edit > Copy: puts the document's report and sheet on the clipboard, in both flavours. Does
// nothing for a document that holds no variant.
void copyToClipboard(const DO_MechDoc* document);

// Edit > Copy As: the document's variant as text for a forum or a chat (CopyAsText.h), as
// plain text. Does nothing for a document that holds no variant.
void copyAsToClipboard(const DO_MechDoc* document, TextFormat format);
