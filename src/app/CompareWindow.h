// A window holding two to six variants side by side: the report's rows aligned with every
// figure that differs from the first variant's highlighted (two: the difference spelled out in
// a column; more: in the highlighted cell's tooltip), and below them the armour and the
// critical slots per location. A file dropped on a variant's columns (or, off the tables, on
// its share of the width) replaces that variant.
#pragma once

#include <QWidget>

#include <QStringList>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class DO_MechDoc;
enum class CompareRowKind;
struct SeveralComparison;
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
    // Opens 2 to 6 files, one side each; null when fewer or more, or one cannot be opened.
    static CompareWindow* open(const QStringList& paths, QWidget* parent);

    int sideCount() const { return int(m_paths.size()); }
    // The absolute path of side 0 (A), 1 (B), ...
    QString path(int side) const { return m_paths.value(side); }
    QStringList paths() const { return m_paths; }
    // Two sides: their comparison.
    const VariantComparison& comparison() const { return *m_pComparison; }
    // Every side against the first (with two, as comparison() marks them).
    const SeveralComparison& several() const { return *m_pSeveral; }
    // The rows table's first column of side `side` (its detail; then tons and crits).
    int detailColumn(int side) const;

    // Loads `path` into one side; on failure the user is told and the side stays as it was.
    bool setSide(int side, const QString& path);

    QTableWidget* rowsTable() const { return m_pRows; }
    QTableWidget* armourTable() const { return m_pArmour; }
    QTableWidget* slotsTable() const { return m_pSlots; }
    QLabel* sideLabel(int side) const { return m_sideLabels.value(side); }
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
    CompareWindow(int sides, QWidget* parent);
    ~CompareWindow() override;

    void fill();
    void shareHeight();
    // The height that shows every row of the table, and a sideways scroll bar.
    static int neededHeight(const QTableWidget* table);
    bool loaded() const;
    // A row of the rows table for an item (after a heading when a group of weapons or
    // ammunition starts), its label bold when it differs; its place.
    int addItemRow(CompareRowKind kind, std::optional<CompareRowKind>& section, const std::string& label, bool differs);
    void fitArmour();
    void showSameSlots();
    // A row of the slots table: the slot (-1: the location's count) and each side's text.
    void addSlotRow(int location, int slot, const std::vector<std::string>& texts, const std::vector<char>& marked);
    void fillRows();
    void fillArmour();
    void fillSlots();
    void fillSeveralRows();
    void fillSeveralArmour();
    void fillSeveralSlots();
    QTableWidgetItem* cell(QTableWidget* table, int row, int column, const QString& text, bool differs,
                           Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

    std::vector<std::unique_ptr<DO_MechDoc>> m_documents;
    QStringList m_paths;
    // Qt's keyword macros would swallow the record's `slots`: kept out of this header.
    std::unique_ptr<VariantComparison> m_pComparison; // two sides
    std::unique_ptr<SeveralComparison> m_pSeveral;
    QList<QLabel*> m_sideLabels;
    QLabel* m_pVerdict = nullptr;
    QTableWidget* m_pRows = nullptr;
    QTableWidget* m_pArmour = nullptr;
    QTableWidget* m_pSlots = nullptr;
    QSplitter* m_pSplitter = nullptr;
};
