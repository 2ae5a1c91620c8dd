// The child window of one document view: the report, and beside it the record sheet, which
// View > Record Sheet shows or hides for this window alone. A new window starts as the last
// choice left it (remembered in the settings; shown at first).
#pragma once

#include "MdiChildFrame.h"

class QSplitter;
class RecordSheetView;

class CChildFrame : public MdiChildFrame {
    Q_OBJECT

public:
    explicit CChildFrame(QWidget* parent = nullptr);

    // Null until the frame has its view.
    RecordSheetView* recordSheet() const { return m_pRecordSheet; }
    bool isRecordSheetShown() const { return m_bRecordSheetShown; }
    void showRecordSheet(bool shown);

protected:
    QWidget* contentFor(View* view) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnViewRecordSheet();
    // How the window's width is shared between report and sheet, until the user moves the
    // handle between them.
    void shareWidth();

    QSplitter* m_pSplitter = nullptr;
    RecordSheetView* m_pRecordSheet = nullptr;
    bool m_bRecordSheetShown = true;
    bool m_bSplitChosen = false; // the user has moved the handle
};
