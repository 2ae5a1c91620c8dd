// The record sheet drawn with a QPainter: a schematic mech with the armour and structure of
// each location, the critical slots of every location, movement, heat and weight, the
// weapons table and the construction notes. One drawing for every device: the viewer's sheet pane paints it on the
// screen and printing paints it on a page.
//
// Every length is taken from the font's metrics on the device painted on, so a font sized for
// a 600 dpi printer gives the same page as the screen's font gives on the screen. Colours
// come from the palette (Base as the paper, Text as the ink, Highlight for the armour fill),
// so light and dark palettes both read well; paint on paper with a light palette.
#pragma once

#include "RecordSheet.h"

#include <QFont>
#include <QPalette>
#include <QRectF>
#include <QSize>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class QPainter;
class QPaintDevice;
class QRect;

// What the sheet shows of one location, as drawn: the core's figures (RecordSheet.h) as
// texts, and the shape's place.
struct SheetLocationFigures {
    QString id;        // "CT"
    QString name;      // "Centre Torso"
    QString front;     // front armour, as stored
    QString rear;      // rear armour, as stored
    QString structure; // "-" when the tonnage has no structure figures
    QString maxArmor;  // "-" likewise
    double fill = 0;   // front and rear armour against the maximum, 0..1; 0 without one
    bool overMax = false;
    std::array<QString, 4> box; // the lines the box shows (locationBox)
    QRectF shape;               // in the diagram, from the sheet's top left corner
};

// One row of a location's critical-slot table: a slot of one of the core's runs.
struct SheetSlotRow {
    QString text;  // what the slot holds; "-" for an empty slot
    QString shown; // the text cut to the column's width
    bool empty = false;
    bool unknown = false; // a code the catalogue cannot name
    int span = 1;         // on the first row of a run: how many slots it takes; else 0
    QRectF rect;
};

struct SheetSlotBlock {
    int location = 0;
    QRectF title;
    bool noSlots = false; // a slot count of 0 or less: one row that says so, unnumbered
    std::vector<SheetSlotRow> rows;
};

struct SheetLine {
    QString label;
    QString value;
    bool warning = false;
};

struct SheetInfoSection {
    QString title;
    std::vector<SheetLine> lines;
};

struct SheetNoteLine {
    QString text;
    std::optional<NoteSeverity> severity; // none: the line that says there are no notes
    QRectF rect;
};

// One of the core's tables (SheetTables.h) as drawn: its columns' places and its rows'.
struct SheetTableLayout {
    QRectF title;
    QString titleText;
    std::vector<QString> headings;
    std::vector<bool> rightAligned;
    std::vector<std::pair<qreal, qreal>> columns; // left and right of each column's text
    QRectF headingRow;
    struct Row {
        std::vector<QString> cells;
        QRectF rect;
    };
    std::vector<Row> rows;
    QString emptyText; // in one row, when the table has none
    QRectF emptyRow;

    qreal bottom() const;
};

// The sheet laid out for one font on one device. Build it once and paint it as often as
// needed; it holds everything painting needs, so a repaint measures nothing.
struct SheetLayout {
    QFont font;
    QFont bold;
    QFont small;
    QFont headingFont;
    qreal line = 0; // the font's line height on the device
    qreal pen = 1;  // the width of a frame line
    QSizeF size;

    QString heading;
    QRectF headingRect;
    QRectF diagramTitle;
    QRectF diagram;
    QString legendText;
    QRectF legend;
    std::array<SheetLocationFigures, kLocationCount> locations;

    QRectF infoRect;
    std::vector<SheetInfoSection> infoSections;

    QRectF slotsTitle;
    qreal slotNumberWidth = 0;
    std::vector<SheetSlotBlock> slotBlocks;

    SheetTableLayout weapons;

    QRectF notesTitle;
    std::vector<SheetNoteLine> notes;

    // Where a page may end, from the top, ascending: before a part, between two rows of the
    // weapons table, between two notes.
    std::vector<qreal> breaks;
    // The tallest stretch between two of them (or the top or the bottom).
    qreal tallestPart() const;
};

// How a sheet is laid out. Tall, as the pane shows it: the facts beside the diagram, the slots
// in three columns, the weapons table and the notes below. Wide, for a page that has the
// report above it: the slots under the diagram's own five columns, and the weapons table
// beside the facts when it is no taller than the diagram.
enum class SheetShape { Tall, Wide };

struct SheetForm {
    SheetShape shape = SheetShape::Tall;
    qreal width = 0;       // above the sheet's own width, its slots and tables widen to it
    bool smallText = true; // false: the legend too in the sheet's font, for a page drawn smaller
};

// `device` null: the screen.
SheetLayout layoutRecordSheet(const RecordSheet& sheet, const QFont& font, const QPaintDevice* device = nullptr,
                              const SheetForm& form = {});

// Paints a laid out sheet with its top left corner at `origin`. A part wholly outside
// `exposed` (in the sheet's coordinates; empty: nothing is left out) may be left unpainted.
void paintRecordSheet(QPainter& painter, QPointF origin, const SheetLayout& layout, const QPalette& palette,
                      const QRectF& exposed = QRectF());

// The size the sheet takes in `font` on the screen, in pixels; use the overload with the
// device when the font is sized in points for another device.
QSize recordSheetSize(const RecordSheet& sheet, const QFont& font);
QSize recordSheetSize(const RecordSheet& sheet, const QFont& font, const QPaintDevice* device);

// Lays the sheet out for the painter's device and paints it from `area`'s top left corner,
// filling `area` with the palette's Base first. Nothing is drawn outside `area`.
void paintRecordSheet(QPainter& painter, const QRect& area, const RecordSheet& sheet, const QFont& font,
                      const QPalette& palette);
