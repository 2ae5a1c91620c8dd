// One opened .mek file: owns the MechVariant loaded from it, decides whether a file may be
// opened, titles itself after the variant and draws the report for its views. Read-only: it
// never writes its file.
#pragma once

#include "Document.h"

#include <memory>

class MechVariant;
class ReportSurface;

class DO_MechDoc : public Document {
    Q_OBJECT

public:
    explicit DO_MechDoc(QObject* parent = nullptr);
    ~DO_MechDoc() override;

    // Loads the file into a new variant and, when that succeeds, replaces the held one with
    // it; a failed open leaves the document as it was. Refuses a path whose extension is not
    // "mek".
    bool OnOpenDocument(const QString& path) override;

    // "<variant name> - <title>" while the document holds a variant.
    void SetTitle(const QString& title) override;

    void DrawReport(ReportSurface& dc);
    int ReportHeight() const;
    int LineHeight() const;

    std::unique_ptr<MechVariant> m_pVariant;

Q_SIGNALS:
    // A successful open has replaced the variant.
    void variantChanged();
};
