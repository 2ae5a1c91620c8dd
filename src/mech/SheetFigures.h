// The step of buildRecordSheet that works out what a location's box and slot table show.
#pragma once

struct SheetLocation;

// Sets the location's over-maximum, fill and slot runs from its armour, maximum and slots.
void fillLocationFigures(SheetLocation& location);
