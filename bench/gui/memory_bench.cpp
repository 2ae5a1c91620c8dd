// bench_memory FILE...: what each additional open document costs. The viewer starts as it
// does with one document; then every FILE (each a distinct file: an open file is not opened
// twice) is opened through the application, and its window shown and painted, and the
// process's resident set and the heap in use are compared before and after. Prints
// key=value lines: documents rss_before_kb rss_after_kb rss_per_document_kb
// heap_per_document_kb, and heap_kept_per_closed_document_kb once they are closed again;
// then heap_growth_1000_vs_10_cycles_kb: the heap in use after 1,000 cycles of opening the
// second FILE, painting it and closing it, above its level after the first 10; and, when
// "-- OTHER..." follows, heap_growth_distinct_vs_100_kb: each OTHER file (all distinct, more
// than 100 of them) opened, painted and closed once, the heap at the end above its level
// after the first 100, which a cache or list that keeps something of every file would show.
#include "CViewerApp.h"
#include "Document.h"

#include <QFile>
#include <QGuiApplication>
#include <QTest>
#include <QThreadPool>

#include <cstdio>
#include <dlfcn.h>
#include <malloc.h>
#include <unistd.h>

namespace {

long residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

// On X, Qt sets a window's title through Xlib as well as XCB, and while XCB reads the
// connection Xlib keeps a 24-byte record of each request it sent until it next reads a reply
// itself; unasked, it does so only before its 16-bit sequence number wraps, every 65,536
// requests. Six titles set per open-and-close (two by the main frame, four by Qt's MDI) then
// leave about 190 KB after 1,000 cycles that all go at the next wrap, wherever it falls
// between two measurements. A round trip through Xlib first empties that list, so every
// measurement starts from the same empty list.
void emptyXlibRequestList()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display())
        return;
    // Looked up rather than linked: Qt has loaded Xlib for its X platform already.
    using Sync = int (*)(Display*, int);
    static const auto sync = reinterpret_cast<Sync>(dlsym(RTLD_DEFAULT, "XSync"));
    if (sync)
        sync(x11->display(), 0);
}

// Blocks in use, both those on the heap and the large ones malloc maps on their own.
long heapKb()
{
    emptyXlibRequestList();
    return static_cast<long>((mallinfo2().uordblks + mallinfo2().hblkhd) / 1024);
}

// Lets every shown window be laid out and painted before a measurement.
void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
}

} // namespace

int main(int argc, char** argv)
{
    CViewerApp app(argc, argv);
    // Painting hands work to Qt's pooled threads, which start as the load asks (up to one a
    // core), end when idle and start again later; each moves the heap by a thread's worth,
    // which is no document's. One thread, kept, leaves the heap to what documents do.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
    QStringList files = app.arguments().mid(1);
    const qsizetype dashes = files.indexOf(QStringLiteral("--"));
    const QStringList others = dashes < 0 ? QStringList() : files.mid(dashes + 1);
    if (dashes >= 0)
        files.resize(dashes);
    if (files.size() < 2 || (dashes >= 0 && others.size() <= 100)) {
        std::fprintf(stderr, "usage: bench_memory FIRST FILE... [-- OTHER...(more than 100)]\n");
        return 2;
    }
    if (!app.InitInstance({files.first()}))
        return 1;
    settle();

    const long rssBefore = residentKb();
    const long heapBefore = heapKb();
    QList<Document*> opened;
    for (const QString& path : files.mid(1)) {
        Document* document = app.OpenDocumentFile(path);
        if (!document) {
            std::fprintf(stderr, "bench_memory: cannot open %s\n", qPrintable(path));
            return 1;
        }
        opened << document;
        QCoreApplication::processEvents();
    }
    settle();
    const long rssAfter = residentKb();
    const long heapAfter = heapKb();
    const double count = opened.size();

    std::printf("documents=%lld\n", static_cast<long long>(opened.size()));
    std::printf("rss_before_kb=%ld\nrss_after_kb=%ld\n", rssBefore, rssAfter);
    std::printf("rss_per_document_kb=%.1f\n", (rssAfter - rssBefore) / count);
    std::printf("heap_per_document_kb=%.1f\n", (heapAfter - heapBefore) / count);

    // Closed again, the documents should give their heap back.
    for (Document* document : opened)
        document->OnCloseDocument();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::printf("heap_kept_per_closed_document_kb=%.1f\n", (heapKb() - heapBefore) / count);

    const auto cycle = [&app](const QString& path) {
        Document* document = app.OpenDocumentFile(path);
        if (!document) {
            std::fprintf(stderr, "bench_memory: cannot open %s\n", qPrintable(path));
            std::_Exit(1);
        }
        QCoreApplication::processEvents();
        document->OnCloseDocument();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    long heapAfterTen = 0;
    for (int n = 1; n <= 1000; ++n) {
        cycle(files.at(1));
        if (n == 10) {
            settle();
            heapAfterTen = heapKb();
        }
    }
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::printf("heap_growth_1000_vs_10_cycles_kb=%ld\n", heapKb() - heapAfterTen);

    if (!others.isEmpty()) {
        long heapAfterHundred = 0;
        for (qsizetype i = 0; i < others.size(); ++i) {
            cycle(others.at(i));
            if (i + 1 == 100) {
                settle();
                heapAfterHundred = heapKb();
            }
        }
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::printf("distinct_files=%lld\n", static_cast<long long>(others.size()));
        std::printf("heap_growth_distinct_vs_100_kb=%ld\n", heapKb() - heapAfterHundred);
    }
    std::fflush(stdout);
    std::_Exit(0); // the measuring is done; tearing down would only cost time
}
