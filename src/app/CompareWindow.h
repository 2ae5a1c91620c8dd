// A window holding two variants side by side: the report's rows aligned with every differing
// figure highlighted and the difference spelled out, and below them the armour and the
// critical slots per location. A file dropped on its left half replaces variant A, on its
// right half variant B.
#pragma once

#include <QWidget>

#include <array>
#include <memory>

class DO_MechDoc;
struct VariantComparison;
class QLabel;
class QSplitter;
class QTableWidget;
class QTableWidgetItem;

class CompareWindow : public QWidget {
    Q_OBJECT

public:
    // Columns of the rows table.
    enum Column { Item, DetailA, TonsA, CritsA, DetailB, TonsB, CritsB, Difference, ColumnCount };

    // Opens both files; false (after the user was told) when one cannot be opened.
    static CompareWindow* open(const QString& pathA, const QString& pathB, QWidget* parent);

    // The absolute path of side 0 (A) or 1 (B).
    QString path(int side) const { return m_paths[static_cast<std::size_t>(side)]; }
    const VariantComparison& comparison() const { return *m_pComparison; }

    // Loads `path` into one side; on failure the user is told and the side stays as it was.
    bool setSide(int side, const QString& path);

    QTableWidget* rowsTable() const { return m_pRows; }
    QTableWidget* armourTable() const { return m_pArmour; }
    QTableWidget* slotsTable() const { return m_pSlots; }
    QLabel* sideLabel(int side) const { return m_sideLabels[static_cast<std::size_t>(side)]; }
    QLabel* verdictLabel() const { return m_pVerdict; }

    // The side a drop at `at` (in this window) replaces.
    int sideAt(QPoint at) const;

    // Whether a cell is drawn highlighted as a differing figure.
    static bool isHighlighted(const QTableWidgetItem* item);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    explicit CompareWindow(QWidget* parent);
    ~CompareWindow() override;

    void fill();
    void shareHeight();
    // The height that shows every row of the table, and a sideways scroll bar.
    static int neededHeight(const QTableWidget* table);
    void fillRows();
    void fillArmour();
    void fillSlots();
    QTableWidgetItem* cell(QTableWidget* table, int row, int column, const QString& text, bool differs,
                           Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

    std::array<std::unique_ptr<DO_MechDoc>, 2> m_documents;
    std::array<QString, 2> m_paths;
    // Qt's keyword macros would swallow the record's `slots`: kept out of this header.
    std::unique_ptr<VariantComparison> m_pComparison;
    std::array<QLabel*, 2> m_sideLabels{};
    QLabel* m_pVerdict = nullptr;
    QTableWidget* m_pRows = nullptr;
    QTableWidget* m_pArmour = nullptr;
    QTableWidget* m_pSlots = nullptr;
    QSplitter* m_pSplitter = nullptr;
};
