#include "CChildFrame.h"

#include "AppSettings.h"
#include "Artwork.h"
#include "CommandIds.h"
#include "DO_MechDoc.h"
#include "VW_MechView.h"
#include "VW_RecordSheet.h"

#include <QSplitter>

CChildFrame::CChildFrame(QWidget* parent) : MdiChildFrame(parent)
{
    setWindowIcon(Artwork::documentIcon());
    m_bRecordSheetShown = AppSettings().recordSheetShown();
    onCommand(ID_VIEW_RECORD_SHEET, [this] { OnViewRecordSheet(); }, [this] { return m_bRecordSheetShown; });
}

QWidget* CChildFrame::contentFor(View* view)
{
    auto* report = dynamic_cast<VW_MechView*>(view);
    if (!report)
        return MdiChildFrame::contentFor(view);
    m_pSplitter = new QSplitter(Qt::Horizontal);
    m_pSplitter->setChildrenCollapsible(false);
    m_pSplitter->addWidget(report);
    m_pRecordSheet = new VW_RecordSheet(report->GetDocument());
    m_pSplitter->addWidget(m_pRecordSheet);
    // A wider window gives the sheet more room; the report keeps what its lines need.
    m_pSplitter->setStretchFactor(0, 0);
    m_pSplitter->setStretchFactor(1, 1);
    // The report keeps the keyboard; the sheet only shows.
    m_pSplitter->setFocusProxy(report);
    connect(m_pRecordSheet, &VW_RecordSheet::filesDropped, report, &VW_MechView::OnDropFiles);
    m_pRecordSheet->setVisible(m_bRecordSheetShown);
    return m_pSplitter;
}

void CChildFrame::showRecordSheet(bool shown)
{
    m_bRecordSheetShown = shown;
    if (m_pRecordSheet)
        m_pRecordSheet->setVisible(shown);
}

void CChildFrame::OnViewRecordSheet()
{
    showRecordSheet(!m_bRecordSheetShown);
    AppSettings().setRecordSheetShown(m_bRecordSheetShown);
}
