// The mech document: which files it opens, how it titles itself, what a failed open leaves,
// and what an empty document answers.
#include "GuiTestSupport.h"

#include "GuiTestMain.h"

#include "DO_MechDoc.h"
#include "MechVariant.h"
#include "RecordingSurface.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

namespace {

// The tests that write a file start from this one and change at most a field or two, so a refusal
// can be put down to that change. The name matters as well: it is the first half of the title that
// opensByExtension expects.
MekBuilder atlas()
{
    MekBuilder mek;
    mek.tonnage = 100;
    mek.walkMP = 3;
    mek.weapons = {4800, 3500}; // AC20, LRM20
    mek.variantName = "Atlas AS7-D";
    return mek;
}

} // namespace

// Qt Test pairs a slot ending in _data with the slot of the same name without it, and runs the
// latter once per row. Rename the two together, or QFETCH finds no data.
class TestMechDoc : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opensByExtension_data();
    void opensByExtension();
    void fileThatCannotBeOpenedIsReportedOnceWithItsReason_data();
    void fileThatCannotBeOpenedIsReportedOnceWithItsReason();
    void failedOpenKeepsTheOldVariant_data();
    void failedOpenKeepsTheOldVariant();
    void titleRules_data();
    void titleRules();
    void newDocumentHoldsNothing();
    void fileShortOfAVariantIsRefused();
};

// The rows differ only in the path; the file's contents are the same, so the name alone decides.
// Case is ignored, and only the last extension counts: atl1.bak.mek opens, atl1.mek.bak does not.
void TestMechDoc::opensByExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("opens");
    QTest::newRow("mek") << "atl1.mek" << true;
    QTest::newRow("MEK") << "ATL1.MEK" << true;
    QTest::newRow("Mek") << "atl1.Mek" << true;
    QTest::newRow(".bak.mek") << "atl1.bak.mek" << true;
    QTest::newRow(".mek.bak") << "atl1.mek.bak" << false;
    QTest::newRow("no extension") << "atl1" << false;
    // The file's own name is atl1, which has no extension, so the ".mek" in the folder part must
    // not count.
    QTest::newRow("full stop only in a folder name") << "mechs.mek/atl1" << false;
    QTest::newRow("meka") << "atl1.meka" << false;
}

void TestMechDoc::opensByExtension()
{
    QFETCH(QString, name);
    QFETCH(bool, opens);
    QTemporaryDir dir;
    const QString path = writeMek(dir, name, atlas());
    // Stops here if the file was not written; otherwise a refusal below might have nothing to do
    // with the name.
    QVERIFY(!path.isEmpty());
    MessageRecorder messages;
    DO_MechDoc doc;

    QCOMPARE(doc.OnOpenDocument(path), opens);

    // A refused file leaves the new document as it was: with no variant.
    QCOMPARE(doc.m_pVariant != nullptr, opens);
    if (opens) {
        QVERIFY(messages.messages.isEmpty());
        // The title ends in the whole path here because SetPathName has not been called;
        // titleRules calls it and gets the bare file name.
        QCOMPARE(doc.title(), "Atlas AS7-D - " + path);
        RecordingSurface surface;
        doc.DrawReport(surface);
        QVERIFY(!surface.lines.empty());
    } else {
        // Comparing with a list of one text also fails if a second box is raised for the same
        // file.
        QCOMPARE(messages.texts(), QStringList{"Unable to open " + path + ": not a .mek file"});
        const MessageBoxes::Message& message = messages.messages.constFirst();
        QCOMPARE(message.caption, QStringLiteral("Tallyscope error"));
        QCOMPARE(message.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(message.icon, QMessageBox::NoIcon);
        QVERIFY(!message.owner);
    }
}

// Each name ends in .mek, so the extension rule lets it through and the reason has to come from
// what stands at the path.
void TestMechDoc::fileThatCannotBeOpenedIsReportedOnceWithItsReason_data()
{
    QTest::addColumn<QString>("name"); // made in the test's folder, or not at all
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "gone.mek"
                             << "no such file";
    QTest::newRow("a folder") << "folder.mek"
                              << "it is a folder, not a file";
    // Opening a FIFO for reading normally waits for a writer, and the test never supplies one, so
    // the kind of file has to be found out without such an open.
    QTest::newRow("a FIFO") << "fifo.mek"
                            << "it is not a plain file";
}

void TestMechDoc::fileThatCannotBeOpenedIsReportedOnceWithItsReason()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (name == "folder.mek")
        QVERIFY(QDir().mkdir(path));
    // Mode 0600 lets the owner read and write, so missing permission is not what makes the open
    // fail. The "missing" row matches neither condition, and its path stays empty.
    if (name == "fifo.mek")
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    MessageRecorder messages;
    DO_MechDoc doc;

    QVERIFY(!doc.OnOpenDocument(path));

    // One box, which says which file and why.
    QCOMPARE(messages.texts(), QStringList{"Unable to open " + path + ": " + reason});
}

void TestMechDoc::failedOpenKeepsTheOldVariant_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("weaponCount"); // as the file states it
    QTest::addColumn<QString>("reason");
    // Two is the true number of weapons in atlas(), which leaves the extension as the only thing
    // wrong with this file.
    QTest::newRow("refused by its extension") << "atl1.mek.bak" << 2 << "not a .mek file";
    // 33 is the first count past the limit of 32, and -1 in the next row the first below 0, so
    // both edges of the range are tested.
    QTest::newRow("weapon count over the list's room")
        << "atl2.mek" << 33 << "its weapon list claims 33 entries, at most 32";
    QTest::newRow("negative weapon count") << "atl2.mek" << -1 << "its weapon list claims -1 entries, at least 0";
}

void TestMechDoc::failedOpenKeepsTheOldVariant()
{
    QFETCH(QString, name);
    QFETCH(int, weaponCount);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString good = writeMek(dir, QStringLiteral("atl1.mek"), atlas());
    MekBuilder damaged = atlas();
    damaged.variantName = "Damaged";
    // Only the count stated in the file changes; the builder's weapon list still holds two
    // entries.
    damaged.weaponCountOverride = weaponCount;
    const QString refused = writeMek(dir, name, damaged);
    MessageRecorder messages;
    DO_MechDoc doc;
    QVERIFY(doc.OnOpenDocument(good));
    // An address can be reused after a variant is freed, so an equal pointer alone would not prove
    // that the old one stayed. The title and the drawn lines are compared too, and the refused
    // file's name, "Damaged", would show up there.
    const MechVariant* variant = doc.m_pVariant.get();
    const QString title = doc.title();
    RecordingSurface before;
    doc.DrawReport(before);
    QVERIFY(!before.lines.empty());
    // Created after the good open, so that open's own signals are not counted.
    QSignalSpy changes(&doc, &DO_MechDoc::variantChanged);

    QVERIFY(!doc.OnOpenDocument(refused));

    QCOMPARE(messages.texts(), QStringList{"Unable to open " + refused + ": " + reason});
    QCOMPARE(doc.m_pVariant.get(), variant);
    QCOMPARE(doc.title(), title);
    QCOMPARE(changes.size(), 0);
    RecordingSurface after;
    doc.DrawReport(after);
    // A failed QCOMPARE returns from the test, so the loop below never indexes past the end of
    // before.lines.
    QCOMPARE(after.lines.size(), before.lines.size());
    for (std::size_t i = 0; i < after.lines.size(); ++i)
        QCOMPARE(after.lines[i].text, before.lines[i].text);
}

void TestMechDoc::titleRules_data()
{
    // A byte array, because the name is stored as single bytes: in the last row the byte E4 must
    // come out as the character U+00E4.
    QTest::addColumn<QByteArray>("variantName");
    QTest::addColumn<QString>("title");
    QTest::newRow("name") << QByteArray("Atlas AS7-D") << "Atlas AS7-D - atl1.mek";
    QTest::newRow("trailing blanks trimmed") << QByteArray("AS7-D  \t") << "AS7-D - atl1.mek";
    // Trimming leaves nothing of this name, yet the separator stays, so the title begins with a
    // blank.
    QTest::newRow("blank name") << QByteArray("   ") << " - atl1.mek";
    QTest::newRow("single-byte characters") << QByteArray("K\xe4mpfer") << QString::fromUtf8("K\u00e4mpfer - atl1.mek");
}

void TestMechDoc::titleRules()
{
    QFETCH(QByteArray, variantName);
    QFETCH(QString, title);
    QTemporaryDir dir;
    MekBuilder mek = atlas();
    mek.variantName = variantName.toStdString();
    const QString path = writeMek(dir, QStringLiteral("atl1.mek"), mek);
    DO_MechDoc doc;
    QVERIFY(doc.OnOpenDocument(path));

    // What the framework does after a successful open: the path's file name as the title.
    doc.SetPathName(path);

    QCOMPARE(doc.title(), title);
}

void TestMechDoc::newDocumentHoldsNothing()
{
    DO_MechDoc doc;
    QVERIFY(doc.OnNewDocument());
    // With no variant there is no name to put in front, so the title is exactly the text set,
    // without " - ".
    doc.SetTitle(QStringLiteral("Tallys1"));
    QCOMPARE(doc.title(), QStringLiteral("Tallys1"));
    QCOMPARE(doc.ReportHeight(), 0);
    QCOMPARE(doc.LineHeight(), 0);
    // Drawing with no variant must be harmless and give no lines, since a view can be shown on a
    // new document.
    RecordingSurface surface;
    doc.DrawReport(surface);
    QVERIFY(surface.lines.empty());
}

void TestMechDoc::fileShortOfAVariantIsRefused()
{
    QTemporaryDir dir;
    MekBuilder mek = atlas();
    // The file is cut to 10 bytes but keeps its .mek name, so it passes the extension rule and is
    // refused for its length, with both sizes in the message.
    mek.truncateTo = 10;
    const QString path = writeMek(dir, QStringLiteral("atl1.mek"), mek);
    MessageRecorder messages;
    DO_MechDoc doc;

    QVERIFY(!doc.OnOpenDocument(path));
    QVERIFY(!doc.m_pVariant);
    QCOMPARE(messages.texts(),
             QStringList{"Unable to open " + path + ": it ends after 10 bytes; a variant needs at least 344"});
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here, after the definition.
TALLY_GUI_TEST_MAIN(TestMechDoc)
#include "MechDocTest.moc"
