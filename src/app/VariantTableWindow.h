// View > Variant Table: the Variant Tree's directory as a table in the MDI area, one row per
// variant (VariantTableModel), with a criteria line that shares the tree's filter line's
// criteria: what is typed in either filters both, and both show it. It follows the tree's
// listing, so files added, removed or rewritten show at once, keeping the sort and the
// selection. Columns can be moved and hidden (the heading's right-click); which are shown, in
// which order, is kept in the settings. Enter or a double-click opens a variant; a right-click
// offers Open, Compare Selected and Copy Path. File > Export Table as CSV writes what is shown.
#pragma once

#include <QByteArray>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class AppSettings;
class QLabel;
class QLineEdit;
class QMenu;
class QTableView;
class VariantTableModel;
class WN_VariantTree;

class VariantTableWindow : public QWidget {
    Q_OBJECT
public:
    struct Host {
        std::function<void(const QString& path)> open;
        std::function<void(const QStringList& paths)> compare; // 2 to kMostCompared (Compare.h) paths
    };

    VariantTableWindow(WN_VariantTree* tree, AppSettings& settings, Host host, QWidget* parent = nullptr);
    ~VariantTableWindow() override;

    QTableView* tableView() const { return m_pView; }
    QLineEdit* criteriaLine() const { return m_pCriteria; }
    QLabel* countLabel() const { return m_pCount; }
    VariantTableModel* model() const { return m_pModel; }

    // The selected rows' files, in the order shown.
    QStringList selectedPaths() const;
    // The shown rows in the shown order, the shown columns in theirs, as a spreadsheet reads
    // them: UTF-8 with a byte-order mark, CRLF line ends, a header of the columns' ids, text
    // cells that a spreadsheet would run as formulas guarded with a "'".
    QByteArray csv() const;
    // File > Export Table as CSV...: asks for the file and writes csv() there. False when
    // nothing was written (cancelled or failed; a failure is reported).
    bool exportCsv();

    // The right-click menu on the rows and on the heading, popped up at `globalPos`.
    QMenu* showContextMenu(const QPoint& globalPos);
    QMenu* showColumnMenu(const QPoint& globalPos);

    // Shows or hides a column (kVariantColumns' place) and keeps the choice.
    void setColumnShown(int column, bool shown);

private:
    void refresh();
    void showCriteria(); // the tree's criteria, on the line and the rows
    void updateCount();
    void rememberSelection();
    void restoreSelection();
    void saveColumns();
    void restoreColumns();
    void openRow(int row);

    WN_VariantTree* m_pTree;
    AppSettings& m_settings;
    Host m_host;
    VariantTableModel* m_pModel;
    QLineEdit* m_pCriteria;
    QLabel* m_pCount;
    QTableView* m_pView;
    // The files selected and current while the model is reset.
    std::vector<std::string> m_selectedFiles;
    std::string m_currentFile;
    int m_currentColumn = 0;
};
