/*
 * Keeps a view in its document's list from construction until it leaves or dies, and turns update
 * calls into widget repaints.
 */
#include "View.h"

#include "Document.h"

#include <QWidget>

View::View(Document* document) : m_pDocument(document)
{
    if (m_pDocument)
        m_pDocument->addView(this);
}

View::~View() { leaveDocument(); }

void View::leaveDocument()
{
    if (Document* document = m_pDocument) {
        // Cleared first, so a second call, such as the destructor's after an early leave, does
        // nothing.
        m_pDocument = nullptr;
        document->removeView(this);
    }
}

void View::OnInitialUpdate() { OnUpdate(); }

void View::OnUpdate() { widget()->update(); }
