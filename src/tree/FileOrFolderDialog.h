// The Variant Tree's question for its directory: a file-open dialog that takes a folder too.
#pragma once

#include <QString>

#include <functional>

class QWidget;

// Asks the user for a file or a folder: (parent, title, starting directory) -> the chosen
// path, or an empty string when the user cancels. A file stands for the folder it is in.
using PickFileDialog = std::function<QString(QWidget* parent, const QString& title, const QString& startDirectory)>;

// The file-open dialog, listing every file; it also accepts a folder, typed or selected.
PickFileDialog filePickerDialog();
