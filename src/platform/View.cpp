#include "View.h"

#include "Document.h"

#include <QWidget>

View::View(Document* document) : m_pDocument(document)
{
    if (m_pDocument)
        m_pDocument->addView(this);
}

View::~View()
{
    if (m_pDocument)
        m_pDocument->removeView(this);
}

void View::OnInitialUpdate() { OnUpdate(); }

void View::OnUpdate() { widget()->update(); }
