// The face the report is drawn in, on the screen and on paper.
#pragma once

#include <QFont>

// A typewriter face whose lines fit the report's pitch of 16 units: 13 units give an advance
// of 8 units a character on the screen.
QFont reportFont();
