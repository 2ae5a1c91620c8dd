// File names as the file system's bytes: what reaches the file system is what came from it.
#include "FilePaths.h"
#include "GuiTestMain.h"

#include <QTest>

class TestFilePaths : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bytesRoundTrip_data();
    void bytesRoundTrip();
};

void TestFilePaths::bytesRoundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown"); // display()
    QTest::addColumn<bool>("raw");      // hasRawBytes()
    QTest::newRow("plain") << QByteArray("/games/atl1.mek") << "/games/atl1.mek" << false;
    QTest::newRow("UTF-8 text") << QByteArray("/games/\xc3\x84tlas.mek") << QString::fromUtf8("/games/\xc3\x84tlas.mek")
                                << false;
    // Its UTF-16 form ends in a low surrogate (U+DCA1) that is no escaped byte.
    QTest::newRow("beyond the BMP: U+1F0A1")
        << QByteArray("/games/\xf0\x9f\x82\xa1.mek") << QString::fromUtf8("/games/\xf0\x9f\x82\xa1.mek") << false;
    QTest::newRow("Latin-1, not UTF-8") << QByteArray("/games/atl\xe9.mek")
                                        << QString::fromUtf8("/games/atl\xef\xbf\xbd.mek") << true;
    // An overlong '/' is two bytes that are not text, never a separator.
    QTest::newRow("overlong C0 AF") << QByteArray("/games/a\xc0\xaf"
                                                  "b.mek")
                                    << QString::fromUtf8("/games/a\xef\xbf\xbd\xef\xbf\xbd"
                                                         "b.mek")
                                    << true;
    QTest::newRow("an encoded surrogate") << QByteArray("/g/\xed\xb2\xa1.mek")
                                          << QString::fromUtf8("/g/\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd.mek") << true;
}

void TestFilePaths::bytesRoundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QFETCH(bool, raw);
    const QString path = FilePaths::fromNative(bytes);
    QCOMPARE(FilePaths::toNative(path), bytes);
    QCOMPARE(FilePaths::display(path), shown);
    QCOMPARE(FilePaths::hasRawBytes(path), raw);
    QCOMPARE(FilePaths::titleName(path), shown.mid(shown.lastIndexOf(u'/') + 1));
    // The portable form (the recent-file list, the hand-over) keeps every byte too.
    QCOMPARE(FilePaths::toNative(FilePaths::fromPortable(FilePaths::toPortable(path))), bytes);
}

TALLY_GUI_TEST_MAIN(TestFilePaths)
#include "FilePathsTest.moc"
