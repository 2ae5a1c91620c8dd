#include "CChildFrame.h"

#include "AppSettings.h"
#include "Artwork.h"
#include "CommandIds.h"
#include "DO_MechDoc.h"
#include "RecordSheetView.h"
#include "VW_MechView.h"

#include <QEvent>
#include <QScrollBar>
#include <QSplitter>

CChildFrame::CChildFrame(QWidget* parent) : MdiChildFrame(parent)
{
    setWindowIcon(Artwork::documentIcon());
    m_bRecordSheetShown = AppSettings().recordSheetShown();
    onCommand(
        ID_VIEW_RECORD_SHEET, [this] { OnViewRecordSheet(); }, [this] { return m_bRecordSheetShown; });
}

QWidget* CChildFrame::contentFor(View* view)
{
    auto* report = dynamic_cast<VW_MechView*>(view);
    if (!report)
        return MdiChildFrame::contentFor(view);
    m_pSplitter = new QSplitter(Qt::Horizontal);
    m_pSplitter->setChildrenCollapsible(false);
    // The sheet joins first and the report goes before it: each widget that joins comes
    // first in the splitter's focus chain, and the first one takes the keyboard when the
    // window is activated; Tab then goes on from the report to the sheet.
    m_pRecordSheet = new RecordSheetView(report->GetDocument());
    m_pSplitter->addWidget(m_pRecordSheet);
    m_pSplitter->insertWidget(0, report);
    // A wider window gives the sheet more room; the report keeps what its lines need.
    m_pSplitter->setStretchFactor(0, 0);
    m_pSplitter->setStretchFactor(1, 1);
    m_pSplitter->installEventFilter(this);
    connect(m_pSplitter, &QSplitter::splitterMoved, this, [this] { m_bSplitChosen = true; });
    m_pSplitter->setFocusProxy(report);
    connect(m_pRecordSheet, &RecordSheetView::filesDropped, report, &VW_MechView::OnDropFiles);
    m_pRecordSheet->setVisible(m_bRecordSheetShown);
    return m_pSplitter;
}

bool CChildFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pSplitter && event->type() == QEvent::Resize && !m_bSplitChosen && m_pSplitter->width() > 0)
        shareWidth();
    return MdiChildFrame::eventFilter(watched, event);
}

void CChildFrame::shareWidth()
{
    auto* report = qobject_cast<VW_MechView*>(m_pSplitter->widget(0));
    if (!report || !m_pRecordSheet || !m_bRecordSheetShown)
        return;
    // The report's lines whole when that leaves the sheet a useful strip; else half each.
    constexpr int kLeastSheetWidth = 200;
    const int room = m_pSplitter->width() - m_pSplitter->handleWidth();
    const int lines = report->reportWidth();
    const int reportWidth = lines > 0
                                ? lines + report->verticalScrollBar()->sizeHint().width() + 2 * report->frameWidth()
                                : report->sizeHint().width();
    // With room for 1000 and a report of 700, the sheet gets 300. A report of 850 would leave 150,
    // under the 200 limit, so both get 500.
    const int first = room - reportWidth >= kLeastSheetWidth ? reportWidth : room / 2;
    m_pSplitter->setSizes({first, room - first});
}

void CChildFrame::showRecordSheet(bool shown)
{
    m_bRecordSheetShown = shown;
    if (m_pRecordSheet)
        m_pRecordSheet->setVisible(shown);
}

// Only this command stores the choice; calling showRecordSheet directly leaves the settings alone.
void CChildFrame::OnViewRecordSheet()
{
    showRecordSheet(!m_bRecordSheetShown);
    AppSettings().setRecordSheetShown(m_bRecordSheetShown);
}
