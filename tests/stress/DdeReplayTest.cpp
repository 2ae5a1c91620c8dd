// Replays, through the single-instance command fuzz target's own checks, its kept crash
// inputs (tests/data/regressions/dde_command/) and its committed seeds (fuzz/corpus/dde_command/).
#include "DdeChecks.h"
#include "GuiTestMain.h"

#include <QDir>
#include <QFile>
#include <QTest>

// Turns stored input files into test rows and runs the check on each. Qt Test calls the slot
// ending in _data first to fill the table, then the slot of the same name once per row, so one bad
// input fails its own row and the others still run.
class TestDdeReplay : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void passesTheFuzzTargetsChecks_data()
    {
        QTest::addColumn<QString>("path");
        const QDir data(QStringLiteral(TALLY_TESTDATA_DIR));
        int rows = 0;
        for (const QString& directory : {data.filePath(QStringLiteral("regressions/dde_command")),
                                         data.filePath(QStringLiteral("../../fuzz/corpus/dde_command"))}) {
            // A missing directory gives an empty list, not an error; sorting by name keeps the row
            // order stable.
            for (const QFileInfo& input : QDir(directory).entryInfoList(QDir::Files, QDir::Name)) {
                QTest::newRow(qPrintable(input.dir().dirName() + QLatin1Char('/') + input.fileName()))
                    << input.filePath();
                ++rows;
            }
        }
        // No rows would let the replay pass without looking at anything.
        QVERIFY(rows > 0);
    }

    void passesTheFuzzTargetsChecks()
    {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const char* fault = ddechecks::checkInput(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                                  static_cast<std::size_t>(bytes.size()));
        // A null result means the input passed; otherwise the returned text becomes the failure
        // message.
        QVERIFY2(fault == nullptr, fault);
    }
};

int main(int argc, char** argv) { return runGuiTest<TestDdeReplay, QCoreApplication>(argc, argv); }
#include "DdeReplayTest.moc"
