// Work that can wait until a window is on the screen.
#pragma once

#include <functional>

class QWidget;

// Runs `task` once, queued behind the first paint of `widget`, so that the window shows
// before the task runs. Nothing runs if the widget goes first.
void runAfterFirstPaint(QWidget* widget, std::function<void()> task);
