// A child window of the main window's MDI area, holding one view of a document. Its caption
// is the document's title, with ":n" after it while the document has several windows.
#pragma once

#include "CommandTarget.h"

#include <QMdiSubWindow>

class Document;
class View;

class MdiChildFrame : public QMdiSubWindow, public CommandTarget {
    Q_OBJECT

public:
    explicit MdiChildFrame(QWidget* parent = nullptr);
    // The view goes before the frame, while the frame is still whole.
    ~MdiChildFrame() override;

    // Makes the view's widget, or what contentFor() puts around it, the frame's content.
    void setView(View* view);
    View* view() const { return m_pView; }
    Document* document() const;

    void setWindowNumber(int number) { m_nWindow = number; }
    void OnUpdateFrameTitle();

    // Brings the frame forward as the active child, restoring it when minimised.
    void activateFrame();

    // Where the frame stands in the MDI area when neither minimised nor maximised: its
    // geometry now, or, while minimised or maximised, where it stood before (which Qt keeps to
    // itself).
    QRect normalGeometry() const;

protected:
    // The frame's content for `view`: by default the view's widget alone.
    virtual QWidget* contentFor(View* view);
    // A closed frame is gone at once for its document (its deletion comes later).
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    View* m_pView = nullptr;
    int m_nWindow = 0;
    QRect m_normalGeometry;
};
