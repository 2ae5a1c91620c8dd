// Window > Compare...: picks the variants to compare, two at first and up to six with Add
// Variant, each an open document or a file.
#pragma once

#include <QDialog>
#include <QList>

#include <QStringList>

class Document;
class QComboBox;

class CompareDialog : public QDialog {
    Q_OBJECT

public:
    // `documents` are offered on both sides; A starts at `current`, B at the next one.
    CompareDialog(const QList<Document*>& documents, const Document* current, const QStringList& fileFilters,
                  QWidget* parent = nullptr);

    // The chosen file of side 0 (A), 1 (B), ...: an open document's path or what was typed.
    QString path(int side) const;
    // The sides' files, those left empty left out.
    QStringList paths() const;
    int sideCount() const { return int(m_boxes.size()); }
    QComboBox* sideBox(int side) const { return m_boxes.value(side); }
    // Adds a side, empty, up to kMostCompared (Compare.h); the button is disabled there.
    void addSide();

private:
    void browse(int side);
    QComboBox* newSide(const QList<const Document*>& documents, qsizetype index);

    QList<QComboBox*> m_boxes;
    QList<const Document*> m_documents;
    QStringList m_fileFilters;
    class QFormLayout* m_pForm = nullptr;
    class QPushButton* m_pAdd = nullptr;
};
