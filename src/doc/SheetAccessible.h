// What a screen reader is told of a record sheet pane, part by part as it is painted: the
// heading; the armour diagram as a list of the locations, each named by the core's sentence
// of its figures and focusable with the arrow keys; movement, heat and weight as tables of
// figures; each location's critical slots as a table with the headings "Slot" and "Item";
// the weapons table with its headings; the construction notes as a list, each note after its
// severity in words.
#pragma once

class RecordSheetView;

// Installs, once, the accessibility factory that answers for every RecordSheetView.
void installSheetAccessible();

// Tells a screen reader that the focus is on `location`'s element of the sheet.
void tellSheetFocus(RecordSheetView* view, int location);
