/*
 * Describes the record sheet to assistive tools as a tree: the pane, its top parts, and the tables
 * and lists with their children. SheetParts flattens a finished layout into one vector whose
 * entries refer to each other by index. SheetAccessible owns that vector and the registered
 * interfaces, and rebuilds both when the view's layout generation changes. SheetPartAccessible
 * holds just an index and a generation and asks the pane for everything else, so its answers go
 * empty once the layout is replaced.
 */
#include "SheetAccessible.h"

#include "AccessibleFactory.h"
#include "DO_MechDoc.h"
#include "RecordSheetView.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QScrollBar>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace {

// Free functions and plain structs have no tr of their own, so all texts here share the
// "RecordSheet" translation context.
QString tr(const char* text) { return QCoreApplication::translate("RecordSheet", text); }

// One part of the sheet a screen reader is told of. A table's children are its column
// headings and then its cells, row by row.
struct SheetPart {
    SheetPart(QAccessible::Role role, const QString& name, const QRectF& rect) : role(role), name(name), rect(rect) {}

    QAccessible::Role role;
    QString name;
    QRectF rect;     // in the sheet's coordinates
    int parent = -1; // -1: the sheet itself
    // Indices into the parts vector rather than pointers, which would dangle when the vector
    // grows.
    std::vector<int> children;
    int location = -1; // a location of the diagram: which
    // A table: its column headings' parts and its rows of cells' parts.
    std::vector<int> headings;
    std::vector<std::vector<int>> cells;
    // A cell or a heading: its table, row (-1 for a heading) and column.
    int table = -1;
    int row = -1;
    int column = -1;
};

// The parts of a laid out sheet, in the order they are painted.
class SheetParts {
public:
    // Without a sheet both lists stay empty, and the pane then reports no children. Otherwise the
    // order of the add calls is the order in which a screen reader meets the parts.
    explicit SheetParts(const RecordSheetView& view)
    {
        if (!view.hasSheet())
            return;
        const SheetLayout& layout = view.layout();
        add(SheetPart(QAccessible::StaticText, layout.heading, layout.headingRect));
        addArmour(view, layout);
        for (const SheetInfoSection& section : layout.infoSections) {
            std::vector<QStringList> rows;
            for (const SheetLine& line : section.lines)
                rows.push_back({line.label, line.value});
            // The lines have no places of their own here, so the empty last argument gives every
            // cell the table's rectangle.
            addTable(section.title, layout.infoRect, {tr("Figure"), tr("Value")}, rows, {});
        }
        for (const SheetSlotBlock& block : layout.slotBlocks)
            addSlots(layout, block);
        addWeapons(layout.weapons);
        addNotes(layout);
    }

    const std::vector<SheetPart>& parts() const { return m_parts; }
    const std::vector<int>& top() const { return m_top; }
    // The part of a location of the diagram.
    int locationPart(int location) const { return m_locationParts[std::size_t(location)]; }

private:
    // Appends the part and enters it in its parent's children, or among the top parts when there
    // is no parent. A parent must therefore be added before its children. The returned index stays
    // good because parts are never removed or reordered.
    int add(SheetPart part, int parent = -1)
    {
        part.parent = parent;
        const int index = int(m_parts.size());
        m_parts.push_back(std::move(part));
        (parent < 0 ? m_top : m_parts[std::size_t(parent)].children).push_back(index);
        return index;
    }

    void addArmour(const RecordSheetView& view, const SheetLayout& layout)
    {
        const int list = add(SheetPart(QAccessible::List, tr("Armour"), layout.diagram));
        for (int location = 0; location < kLocationCount; ++location) {
            // The spoken summary comes from the view, while the place is the location's shape in
            // the diagram.
            SheetPart item{QAccessible::ListItem, view.locationSummary(location),
                           layout.locations[std::size_t(location)].shape};
            item.location = location;
            // Remembered so that keyboard focus, which the view knows as a location, can be turned
            // into a part.
            m_locationParts[std::size_t(location)] = add(std::move(item), list);
        }
    }

    // `rects`: each row's place; none: the table's.
    int addTable(const QString& name, const QRectF& rect, const QStringList& headings,
                 const std::vector<QStringList>& rows, const std::vector<QRectF>& rects)
    {
        // The table goes in first, then headings, then cells row by row. A table at index 5 with
        // two headings and rows of two cells has headings 6 and 7, row 0 at 8 and 9, and row 1 at
        // 10 and 11.
        const int table = add(SheetPart(QAccessible::Table, name, rect));
        for (int column = 0; column < headings.size(); ++column) {
            SheetPart heading{QAccessible::ColumnHeader, headings[column], rect};
            heading.table = table;
            heading.column = column;
            const int index = add(std::move(heading), table);
            // The table is looked up by index each time, since add may have moved the vector's
            // storage. Headings are listed here as well as among the children so that a column
            // number leads straight to its heading.
            m_parts[std::size_t(table)].headings.push_back(index);
        }
        for (std::size_t row = 0; row < rows.size(); ++row) {
            std::vector<int> cells;
            for (int column = 0; column < rows[row].size(); ++column) {
                // A row beyond the end of `rects` falls back to the whole table's place.
                SheetPart cell{QAccessible::Cell, rows[row][column], row < rects.size() ? rects[row] : rect};
                cell.table = table;
                cell.row = int(row);
                cell.column = column;
                cells.push_back(add(std::move(cell), table));
            }
            m_parts[std::size_t(table)].cells.push_back(std::move(cells));
        }
        return table;
    }

    void addSlots(const SheetLayout& layout, const SheetSlotBlock& block)
    {
        std::vector<QStringList> rows;
        std::vector<QRectF> rects;
        for (std::size_t slot = 0; slot < block.rows.size(); ++slot) {
            const SheetSlotRow& row = block.rows[slot];
            // Every slot of an item says what holds it, not only the first; an empty one says
            // so in a word, where the sheet shows a dash.
            const QString item = row.empty && !block.noSlots ? tr("empty") : row.text;
            // Slots are numbered from 1. A block without slots gets a blank number and keeps its
            // own text instead of the word for an empty slot.
            rows.push_back({block.noSlots ? QString() : QString::number(slot + 1), item});
            rects.push_back(row.rect);
        }
        // Title and last row together span the rows between them. With no rows, calling back()
        // would be undefined, so the title alone serves.
        const QRectF rect = block.rows.empty() ? block.title : block.title.united(block.rows.back().rect);
        addTable(tr("%1 critical slots").arg(layout.locations[std::size_t(block.location)].name), rect,
                 {tr("Slot"), tr("Item")}, rows, rects);
    }

    void addWeapons(const SheetTableLayout& weapons)
    {
        // Stretches the title's rectangle down to the table's bottom, at the title's width.
        const QRectF rect =
            weapons.title.united(QRectF(weapons.title.bottomLeft(), QPointF(weapons.title.right(), weapons.bottom())));
        // With no weapons, a single line of title and message is told instead of a table with
        // headings and no rows.
        if (weapons.rows.empty()) {
            add(SheetPart(QAccessible::StaticText, weapons.titleText + QStringLiteral(": ") + weapons.emptyText, rect));
            return;
        }
        std::vector<QStringList> rows;
        std::vector<QRectF> rects;
        for (const SheetTableLayout::Row& row : weapons.rows) {
            rows.push_back(QStringList(row.cells.begin(), row.cells.end()));
            rects.push_back(row.rect);
        }
        addTable(weapons.titleText, rect, QStringList(weapons.headings.begin(), weapons.headings.end()), rows, rects);
    }

    void addNotes(const SheetLayout& layout)
    {
        // Starts from the title so that the list has a place even when there are no notes, then
        // grows over each note. A child can be found by point only inside its parent's rectangle.
        QRectF rect = layout.notesTitle;
        for (const SheetNoteLine& note : layout.notes)
            rect = rect.united(note.rect);
        const int list = add(SheetPart(QAccessible::List, tr("Construction notes"), rect));
        for (const SheetNoteLine& note : layout.notes) {
            QString text = note.text;
            // The severity is put into words ahead of the text; a note without one is read as it
            // stands.
            if (note.severity) {
                switch (*note.severity) {
                case NoteSeverity::BreaksRule:
                    text = tr("Breaks a rule: %1").arg(note.text);
                    break;
                case NoteSeverity::Caution:
                    text = tr("Caution: %1").arg(note.text);
                    break;
                case NoteSeverity::DamagedFile:
                    text = tr("Damaged file: %1").arg(note.text);
                    break;
                }
            }
            add(SheetPart(QAccessible::ListItem, text, note.rect), list);
        }
    }

    std::vector<SheetPart> m_parts;
    std::vector<int> m_top;
    // Indexed by location. The zeros hold until addArmour fills them, so they mean nothing while
    // there is no sheet.
    std::array<int, kLocationCount> m_locationParts{};
};

class SheetAccessible;

// A part of the sheet without an object of its own: it answers from the sheet's parts as
// long as the sheet keeps the layout it was made for.
class SheetPartAccessible : public QAccessibleInterface,
                            public QAccessibleTableInterface,
                            public QAccessibleTableCellInterface {
public:
    // The generation must be that of the layout the index was taken from, as the same index may
    // mean another part in the next layout.
    SheetPartAccessible(RecordSheetView* view, int index, int generation)
        : m_view(view), m_nIndex(index), m_nGeneration(generation)
    {
    }

    // Fails once the view is destroyed, which clears the QPointer, or once it has been laid out
    // anew. The methods that read part() test this first, directly or through a count.
    bool isValid() const override { return m_view && m_view->layoutGeneration() == m_nGeneration; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }

    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override { return isValid() ? int(part().children.size()) : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override;

    QString text(QAccessible::Text type) const override
    {
        // Only the name is given; descriptions, values and other texts come back empty.
        return isValid() && type == QAccessible::Name ? part().name : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return isValid() ? part().role : QAccessible::NoRole; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        // Only locations of the diagram can take focus. One counts as focused when the view has
        // keyboard focus and its own focus location is this one, so nothing is stored here that
        // could fall out of step.
        if (isValid() && part().location >= 0) {
            state.focusable = true;
            state.focused = m_view->hasFocus() && m_view->focusLocation() == part().location;
        }
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The result is a void pointer, so the cast to the exact base must happen here: with
        // several bases, each has its own address within the object. The role decides which
        // interface is offered, so a column heading gets neither.
        if (type == QAccessible::TableInterface && role() == QAccessible::Table)
            return static_cast<QAccessibleTableInterface*>(this);
        if (type == QAccessible::TableCellInterface && role() == QAccessible::Cell)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    // A table: its cells and headings; nothing in it is selected.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return QString(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    // Zero for a part that is not a table, as its headings are empty, and zero for an outdated
    // one. The range checks in columnDescription and cellAt rely on this.
    int columnCount() const override { return isValid() ? int(part().headings.size()) : 0; }
    int rowCount() const override { return isValid() ? int(part().cells.size()) : 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    // A cell: its column's heading, and the row's first cell (the slot's number, the fact's
    // name) as the row's heading.
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override { return isValid() ? part().column : -1; }
    // A heading answers -1, since it stands above the rows.
    int rowIndex() const override { return isValid() ? part().row : -1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

private:
    SheetAccessible* sheet() const;
    const SheetPart& part() const;
    QAccessibleInterface* partAt(int index) const;

    QPointer<RecordSheetView> m_view;
    int m_nIndex;
    int m_nGeneration;
};

// The sheet pane itself: its children are the sheet's parts, made when first asked for and
// made anew once the sheet is laid out anew.
class SheetAccessible : public QAccessibleWidget {
public:
    explicit SheetAccessible(RecordSheetView* view) : QAccessibleWidget(view, QAccessible::Pane) {}

    // The parts' interfaces are registered with Qt under ids of their own, so they must be given
    // up here.
    ~SheetAccessible() override { forgetParts(); }

    QString text(QAccessible::Text type) const override
    {
        // A name set on the widget wins over this default.
        if (type == QAccessible::Name && view()->accessibleName().isEmpty())
            return tr("Record sheet");
        return QAccessibleWidget::text(type);
    }

    // Counts the top parts only; headings, cells and list items are reached through their table or
    // list.
    int childCount() const override { return int(parts().top().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const std::vector<int>& top = parts().top();
        return index >= 0 && index < int(top.size()) ? part(top[std::size_t(index)]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const std::vector<int>& top = parts().top();
        for (std::size_t i = 0; i < top.size(); ++i) {
            // Comparing pointers works because part returns the same interface for an index until
            // the layout changes. Looking for a child may create the interfaces it passes.
            if (part(top[i]) == child)
                return int(i);
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override { return partAt(parts().top(), QPoint(x, y)); }
    QAccessibleInterface* focusChild() const override
    {
        // The sheet check comes before focusLocation is used, because without a sheet no location
        // has a part.
        return view()->hasFocus() && view()->hasSheet() ? locationPart(view()->focusLocation()) : nullptr;
    }

    const SheetParts& parts() const
    {
        // Every access passes through here, so a new layout is noticed at the next question, with
        // no signal needed. References and indices taken before a new layout must not be used
        // after it.
        if (!m_parts || m_nGeneration != view()->layoutGeneration()) {
            // Must come first: the old ids are needed to delete their interfaces, and the assign
            // below overwrites them.
            forgetParts();
            m_parts.emplace(*view());
            // One id a part, with 0 meaning that no interface has been made yet.
            m_ids.assign(m_parts->parts().size(), 0);
            m_nGeneration = view()->layoutGeneration();
        }
        return *m_parts;
    }

    // The interface of part `index`, made and registered when first asked for.
    QAccessibleInterface* part(int index) const
    {
        // Brings m_ids up to date before the index is checked against it.
        parts();
        if (index < 0 || index >= int(m_ids.size()))
            return nullptr;
        QAccessible::Id& id = m_ids[std::size_t(index)];
        // Registering hands the new object to Qt's cache, which owns it until forgetParts deletes
        // it by id.
        if (!id)
            id = QAccessible::registerAccessibleInterface(new SheetPartAccessible(view(), index, m_nGeneration));
        return QAccessible::accessibleInterface(id);
    }

    QAccessibleInterface* locationPart(int location) const { return part(parts().locationPart(location)); }

    // The deepest of these parts (and their children) under a point of the screen.
    QAccessibleInterface* partAt(const std::vector<int>& among, QPoint global) const
    {
        // The first part containing the point wins, and its children are tried before it is
        // returned itself. A point on a table's cell gives the cell; one on the table's title,
        // outside every child, gives the table.
        for (int index : among) {
            if (!screenRect(parts().parts()[std::size_t(index)].rect).contains(global))
                continue;
            if (QAccessibleInterface* deeper = partAt(parts().parts()[std::size_t(index)].children, global))
                return deeper;
            return part(index);
        }
        return nullptr;
    }

    QRect screenRect(const QRectF& onSheet) const
    {
        // Goes from sheet to viewport coordinates through the view, then to the screen, with the
        // size rounded to whole pixels.
        const QRect inViewport(view()->sheetToViewport(onSheet.topLeft()), onSheet.size().toSize());
        return QRect(view()->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size());
    }

    // The cast holds because the constructor accepts nothing but a RecordSheetView.
    RecordSheetView* view() const { return static_cast<RecordSheetView*>(object()); }

private:
    void forgetParts() const
    {
        // Ids still at 0 were never registered and are passed over. It is const, like its caller
        // parts(), so the members it clears are mutable.
        for (QAccessible::Id id : m_ids) {
            if (id)
                QAccessible::deleteAccessibleInterface(id);
        }
        m_ids.clear();
        m_parts.reset();
    }

    mutable std::optional<SheetParts> m_parts;
    mutable std::vector<QAccessible::Id> m_ids;
    mutable int m_nGeneration = -1;
};

SheetAccessible* SheetPartAccessible::sheet() const
{
    // Qt keeps one interface for each object, so this finds the pane that made the part. The cast
    // relies on the factory from installSheetAccessible having answered for the view.
    return m_view ? static_cast<SheetAccessible*>(QAccessible::queryAccessibleInterface(m_view.data())) : nullptr;
}

// Call only while isValid() holds: otherwise sheet() may be null, or the index may belong to an
// earlier layout.
const SheetPart& SheetPartAccessible::part() const { return sheet()->parts().parts()[std::size_t(m_nIndex)]; }

QAccessibleInterface* SheetPartAccessible::partAt(int index) const
{
    return isValid() && index >= 0 ? sheet()->part(index) : nullptr;
}

QAccessibleInterface* SheetPartAccessible::childAt(int x, int y) const
{
    return isValid() ? sheet()->partAt(part().children, QPoint(x, y)) : nullptr;
}

QAccessibleInterface* SheetPartAccessible::parent() const
{
    if (!isValid())
        return nullptr;
    // Top parts carry -1 and have the pane itself as their parent.
    return part().parent < 0 ? sheet() : partAt(part().parent);
}

QAccessibleInterface* SheetPartAccessible::child(int index) const
{
    if (!isValid() || index < 0 || index >= childCount())
        return nullptr;
    return partAt(part().children[std::size_t(index)]);
}

int SheetPartAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    for (int i = 0; i < childCount(); ++i) {
        if (this->child(i) == child)
            return i;
    }
    return -1;
}

QRect SheetPartAccessible::rect() const { return isValid() ? sheet()->screenRect(part().rect) : QRect(); }

QAccessibleInterface* SheetPartAccessible::cellAt(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0)
        return nullptr;
    const std::vector<int>& cells = part().cells[std::size_t(row)];
    // Checked against the row's own length, not the number of headings, as the two are filled
    // separately.
    return column < int(cells.size()) ? partAt(cells[std::size_t(column)]) : nullptr;
}

QString SheetPartAccessible::columnDescription(int column) const
{
    if (column < 0 || column >= columnCount())
        return QString();
    return sheet()->parts().parts()[std::size_t(part().headings[std::size_t(column)])].name;
}

QList<QAccessibleInterface*> SheetPartAccessible::columnHeaderCells() const
{
    if (!isValid() || part().table < 0)
        return {};
    const SheetPart& table = sheet()->parts().parts()[std::size_t(part().table)];
    // A cell beyond the last heading has no column heading to name.
    if (part().column >= int(table.headings.size()))
        return {};
    return {partAt(table.headings[std::size_t(part().column)])};
}

QList<QAccessibleInterface*> SheetPartAccessible::rowHeaderCells() const
{
    if (!isValid() || part().table < 0 || part().row < 0)
        return {};
    const SheetPart& table = sheet()->parts().parts()[std::size_t(part().table)];
    // For a cell in the first column this is the cell itself. Each row needs at least one cell, as
    // front() on an empty one is undefined.
    return {partAt(table.cells[std::size_t(part().row)].front())};
}

QAccessibleInterface* SheetPartAccessible::table() const
{
    return isValid() && part().table >= 0 ? partAt(part().table) : nullptr;
}

} // namespace

void installSheetAccessible() { installAccessibleFactory<RecordSheetView, SheetAccessible>(); }

void tellSheetFocus(RecordSheetView* view, int location)
{
    // Leaves early when no assistive tool is listening, so moving the focus does not build the
    // parts for nothing.
    if (!QAccessible::isActive())
        return;
    auto* sheet = static_cast<SheetAccessible*>(QAccessible::queryAccessibleInterface(view));
    if (!sheet || !view->hasSheet())
        return;
    // The event is made from the interface because a part has no QObject. The sheet check above
    // ensures that the location has a part to name.
    QAccessibleEvent event(sheet->locationPart(location), QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}
