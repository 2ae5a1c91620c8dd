#include "DO_MechDoc.h"

#include "FilePaths.h"
#include "FileText.h"
#include "MechVariant.h"
#include "MessageBoxes.h"
#include "Product.h"

#include <QByteArray>

#include <memory>

DO_MechDoc::DO_MechDoc(QObject* parent) : Document(parent) {}

DO_MechDoc::~DO_MechDoc() = default;

bool DO_MechDoc::OnOpenDocument(const QString& path)
{
    // The file is read into a variant of its own, which replaces the shown one only once it
    // has loaded: a file that fails leaves the document as it was.
    // The reader judges the file (missing, a folder, too short, ...) and says why in one box.
    auto variant = std::make_unique<MechVariant>();
    const QByteArray bytes = FilePaths::toNative(path);
    if (variant->Open(bytes.constData()) == 1) {
        m_pVariant = std::move(variant);
        SetTitle(path);
        Q_EMIT variantChanged();
        return true;
    }

    const QString message =
        QString::fromStdString(unableToOpenMessage(FilePaths::display(path).toStdString(), variant->m_refusal));
    MessageBoxes::show({nullptr, message, Product::errorCaption(), QMessageBox::Ok, QMessageBox::NoIcon});
    return false;
}

void DO_MechDoc::SetTitle(const QString& title)
{
    if (!m_pVariant) {
        Document::SetTitle(title);
        return;
    }
    // A variant whose file was never read has no name yet.
    const QString name = m_pVariant->m_pRecord ? fromFileText(m_pVariant->m_pRecord->variantName()) : QString();
    Document::SetTitle(name + QStringLiteral(" - ") + title);
}

void DO_MechDoc::DrawReport(ReportSurface& dc)
{
    if (m_pVariant)
        m_pVariant->DrawReport(dc);
}

int DO_MechDoc::ReportHeight() const { return m_pVariant ? m_pVariant->ReportHeight() : 0; }

int DO_MechDoc::LineHeight() const { return m_pVariant ? m_pVariant->LineHeight() : 0; }
