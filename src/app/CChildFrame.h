// The child window of one document view.
#pragma once

#include "MdiChildFrame.h"

class CChildFrame : public MdiChildFrame {
    Q_OBJECT

public:
    explicit CChildFrame(QWidget* parent = nullptr);
};
