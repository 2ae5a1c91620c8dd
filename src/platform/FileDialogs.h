// File dialogs open large enough to read their columns: at the size the user last left one
// at in this run, and never smaller than minimumSize, with the detail view's columns wide
// enough for a file's size, type and date.
#pragma once

#include <QSize>

class QFileDialog;

namespace FileDialogs {

inline constexpr QSize minimumSize{800, 500};

// Shows `dialog` modally at that size and keeps the size it was left at; its result.
int exec(QFileDialog& dialog);

} // namespace FileDialogs
