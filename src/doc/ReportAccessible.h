// What a screen reader is told of a report view: a read-only, many-line text named after the
// variant, its lines as the view shows them, where each character stands, and the caret
// line that Up and Down move.
#pragma once

// Installs, once, the accessibility factory that answers for every VW_MechView.
void installReportAccessible();
