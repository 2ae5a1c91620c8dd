// Window > Compare...: picks the two variants to compare, each an open document or a file.
#pragma once

#include <QDialog>
#include <QList>

#include <array>

class Document;
class QComboBox;

class CompareDialog : public QDialog {
    Q_OBJECT

public:
    // `documents` are offered on both sides; A starts at `current`, B at the next one.
    CompareDialog(const QList<Document*>& documents, const Document* current, const QStringList& fileFilters,
                  QWidget* parent = nullptr);

    // The chosen file of side 0 (A) or 1 (B): an open document's path or what was typed.
    QString path(int side) const;
    QComboBox* sideBox(int side) const { return m_boxes[static_cast<std::size_t>(side)]; }

private:
    void browse(int side);

    std::array<QComboBox*, 2> m_boxes{};
    QStringList m_fileFilters;
};
