// The document side of a view widget: which document it shows and in which frame. A view
// class derives from its Qt widget class and from View.
#pragma once

#include "CommandTarget.h"

class Document;
class MdiChildFrame;
class QWidget;

class View : public CommandTarget {
public:
    // Joins `document`'s views.
    explicit View(Document* document);
    // Leaves the document's views.
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    Document* document() const { return m_pDocument; }
    MdiChildFrame* frame() const { return m_pFrame; }
    void setFrame(MdiChildFrame* frame) { m_pFrame = frame; }

    // The widget that is this view.
    virtual QWidget* widget() = 0;

    // Called once the frame is shown; by default the same as OnUpdate.
    virtual void OnInitialUpdate();
    // The document changed: by default repaints the widget.
    virtual void OnUpdate();

    // Leaves the document's views now, as when the view's window has been closed.
    void leaveDocument();
    // For the document's destructor only.
    void detachDocument() { m_pDocument = nullptr; }

private:
    Document* m_pDocument;
    MdiChildFrame* m_pFrame = nullptr;
};
