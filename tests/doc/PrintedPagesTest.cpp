// The samples' printed pages as a PDF, on A4 and on Letter, read back with pdftotext: the
// roster's rows, each page's head, one scale for every variant page, no text below 7 pt, and
// a body that spans the paper.
#include "GuiTestSupport.h"

#include "GuiTestMain.h"

#include "FileText.h"
#include "MechVariant.h"
#include "PdfExport.h"
#include "PrintedPages.h"
#include "RecordSheet.h"

#include <QPageLayout>
#include <QPageSize>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

const QString kSamples = QStringLiteral(TALLY_SAMPLES_DIR);

QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

struct Word {
    QRectF box; // in points
    QString text;
};

struct PdfPage {
    QSizeF size;
    std::vector<Word> words;
    QString text; // pdftotext -layout, runs of blanks made one space
};

// Every page's words with their boxes, and its text as laid out.
std::vector<PdfPage> readPdf(const QString& path)
{
    std::vector<PdfPage> pages;
    QXmlStreamReader xml(run(QStringLiteral("pdftotext"), {"-bbox", path, "-"}));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == u"page") {
            pages.push_back({QSizeF(a.value("width").toDouble(), a.value("height").toDouble()), {}, {}});
        } else if (xml.name() == u"word" && !pages.empty()) {
            const QRectF box(QPointF(a.value("xMin").toDouble(), a.value("yMin").toDouble()),
                             QPointF(a.value("xMax").toDouble(), a.value("yMax").toDouble()));
            pages.back().words.push_back({box, xml.readElementText()});
        }
    }
    // Compatibility forms undone: the face sets "fi" as one glyph.
    const QStringList texts = QString::fromUtf8(run(QStringLiteral("pdftotext"), {"-layout", path, "-"}))
                                  .normalized(QString::NormalizationForm_KC)
                                  .split(u'\f');
    for (std::size_t i = 0; i < pages.size() && qsizetype(i) < texts.size(); ++i)
        pages[i].text = texts[qsizetype(i)].split(u'\n').replaceInStrings(QRegularExpression("\\s+"), " ").join(u'\n');
    return pages;
}

const Word* firstWord(const PdfPage& page, const QString& text)
{
    const auto found =
        std::find_if(page.words.begin(), page.words.end(), [&text](const Word& word) { return word.text == text; });
    return found == page.words.end() ? nullptr : &*found;
}

} // namespace

class TestPrintedPages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void samplesOnPaper_data();
    void samplesOnPaper();

private:
    std::vector<std::unique_ptr<MechVariant>> m_variants;
    QList<PrintSource> m_sources;
};

void TestPrintedPages::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(), "pdftotext (poppler-utils) is needed");
    for (const QString& name : QDir(kSamples).entryList({"*.mek"}, QDir::Files, QDir::Name)) {
        auto variant = std::make_unique<MechVariant>();
        QCOMPARE(variant->Load(QFile::encodeName(kSamples + '/' + name).constData()), 1);
        m_sources << PrintSource{name, variant.get()};
        m_variants.push_back(std::move(variant));
    }
    QCOMPARE(m_sources.size(), 10);
}

void TestPrintedPages::samplesOnPaper_data()
{
    QTest::addColumn<int>("paper");
    QTest::newRow("A4") << int(QPageSize::A4);
    QTest::newRow("Letter") << int(QPageSize::Letter);
}

void TestPrintedPages::samplesOnPaper()
{
    QFETCH(int, paper);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("samples.pdf");
    const QPageLayout layout(QPageSize(QPageSize::PageSizeId(paper)), QPageLayout::Portrait, QMarginsF(12, 12, 12, 12),
                             QPageLayout::Millimeter);
    QString error;
    QVERIFY2(writePagesPdf(pdf, m_sources, layout, &error), qPrintable(error));
    const std::vector<PdfPage> pages = readPdf(pdf);

    // Every sample on one page of its own, after the roster.
    const qsizetype roster = qsizetype(pages.size()) - m_sources.size();
    QCOMPARE(roster, 1);

    // The roster: its heading, then a row a variant in the job's order, from its chassis and
    // name to its file and the page on which it starts.
    const QStringList rosterLines = pages.front().text.split(u'\n');
    QCOMPARE(rosterLines.value(0), QStringLiteral("Roster of 10 variants"));
    QVERIFY2(rosterLines.value(1).startsWith("Chassis Variant Tons Total Free tons Free slots Walk Jump Armour Notes")
                 && rosterLines.value(1).endsWith("File Page"),
             qPrintable(rosterLines.value(1)));
    for (qsizetype i = 0; i < m_sources.size(); ++i) {
        const RecordSheet sheet = buildRecordSheet(*m_sources[i].variant);
        const QString row = rosterLines.value(2 + i);
        QVERIFY2(row.startsWith(fromFileText(sheet.chassisName) + ' ' + fromFileText(sheet.variantName) + ' '
                                + QString::number(sheet.tonnage) + ' ')
                     && row.endsWith(QStringLiteral(" %1 %2").arg(m_sources[i].fileName).arg(roster + i + 1)),
                 qPrintable(row));
    }

    // The head's size is known: 12 pixels, 9 pt. Its words' boxes give the face's height for
    // its size, by which no word of any page may be smaller than 7 pt.
    const PdfPage& first = pages[std::size_t(roster)];
    QVERIFY(!first.words.empty());
    const double boxPerPoint = first.words.front().box.height() / 9.0;
    const Word* firstReport = firstWord(first, "CHASSIS:");
    QVERIFY(firstReport);
    const double reportHeight = firstReport->box.height();
    for (qsizetype i = 0; i < m_sources.size(); ++i) {
        const PdfPage& page = pages[std::size_t(roster + i)];
        const PrintSource& source = m_sources[i];
        const QString context = QStringLiteral("%1 on page %2").arg(source.fileName).arg(roster + i + 1);

        // The head: the variant's title on the left, its file name on the right.
        const QString title = fromFileText(variantTitle(buildRecordSheet(*source.variant)).text()).simplified();
        QVERIFY2(page.text.section(u'\n', 0, 0) == title + ' ' + source.fileName,
                 qPrintable(context + ": " + page.text.section(u'\n', 0, 0)));

        // One scale: the report's first word is as tall on every page.
        const Word* chassis = firstWord(page, "CHASSIS:");
        QVERIFY2(chassis, qPrintable(context));
        QVERIFY2(qAbs(chassis->box.height() - reportHeight) < 0.01,
                 qPrintable(QStringLiteral("%1: %2 pt, the first page's %3")
                                .arg(context)
                                .arg(chassis->box.height())
                                .arg(reportHeight)));

        // The body (all but the head's and the foot's lines) spans at least 80% of the paper.
        double left = page.size.width();
        double right = 0;
        double smallest = 1e9;
        for (const Word& word : page.words) {
            smallest = std::min(smallest, word.box.height());
            if (word.box.top() < chassis->box.top() || word.box.top() > page.size.height() - 60)
                continue;
            left = std::min(left, word.box.left());
            right = std::max(right, word.box.right());
        }
        QVERIFY2(right - left >= 0.8 * page.size.width(), qPrintable(QStringLiteral("%1: the body spans %2 of %3 pt")
                                                                         .arg(context)
                                                                         .arg(right - left)
                                                                         .arg(page.size.width())));
        QVERIFY2(
            smallest >= 7 * boxPerPoint - 0.01,
            qPrintable(
                QStringLiteral("%1: a word %2 pt tall, 7 pt is %3").arg(context).arg(smallest).arg(7 * boxPerPoint)));
    }
}

TALLY_GUI_TEST_MAIN(TestPrintedPages)

#include "PrintedPagesTest.moc"
