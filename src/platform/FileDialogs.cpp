#include "FileDialogs.h"

#include "Product.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QMimeDatabase>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace FileDialogs {

namespace {
QSize lastSize;

// Qt's own dialog opens its detail view, on a first start, with Size, Type and Date columns
// too narrow for what they show ("490...tes", "2 Jan 2...2:33:38"), and keeps whatever widths
// it last had. Each is widened to hold its longest usual text; the name takes what is left.
void fitColumns(QFileDialog& dialog)
{
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view || view->header()->count() < 4)
        return;
    QHeaderView* header = view->header();
    const QFontMetrics metrics(view->font());
    const int padding = 3 * metrics.horizontalAdvance(u'M');
    const QLocale locale = QLocale::system();
    QString type = QMimeDatabase().mimeTypeForName(Product::mimeType).comment();
    if (type.isEmpty())
        type = QStringLiteral("MW2 Mercenaries mech");
    const QString texts[] = {
        locale.formattedDataSize(1023),
        type,
        locale.toString(QDateTime(QDate(2000, 12, 28), QTime(23, 59, 59)), QLocale::ShortFormat),
    };
    int others = 0;
    for (int section = 1; section <= 3; ++section) {
        const int needed = std::max(metrics.horizontalAdvance(texts[section - 1]), header->sectionSizeHint(section));
        if (header->sectionSize(section) < needed + padding)
            header->resizeSection(section, needed + padding);
        others += header->sectionSize(section);
    }
    // The name takes the rest of the view (less the scroll bar that a long folder brings), but
    // keeps room for a dozen letters.
    const int bar = view->verticalScrollBar()->isVisible() ? 0 : view->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    header->resizeSection(0, std::max(view->viewport()->width() - bar - others, 12 * metrics.horizontalAdvance(u'M')));
}
} // namespace

int exec(QFileDialog& dialog)
{
    dialog.resize(lastSize.expandedTo(minimumSize));
    // Once it is laid out, so that the view's width is known.
    QTimer::singleShot(0, &dialog, [&dialog] { fitColumns(dialog); });
    const int result = dialog.exec();
    lastSize = dialog.size();
    return result;
}

} // namespace FileDialogs
