/*
 * Checks the text messages that carry open, print and printto requests, in both directions.
 * DdeCommand::parse is given well-formed messages and a long list of malformed ones, for which it
 * must return no value at all. DdeCommand::format is checked by parsing its output back, and
 * fromCommandLine by feeding it the result of CommandLine::parse. Messages are byte arrays and
 * paths are QStrings, so encoding is part of what is tested.
 */
#include "DdeCommand.h"
#include "CommandLine.h"
#include "GuiTestMain.h"

#include <QTest>

// Needed for the data columns: with the element type declared, Qt can also carry a QList of it in
// a QVariant.
Q_DECLARE_METATYPE(DdeCommand)

namespace {

// The braces fill the fields in their declared order: verb, path, printer, driver, port. The last
// three stay empty for verbs without a printer.
DdeCommand open(const QString& path) { return DdeCommand{DdeCommand::Open, path, {}, {}, {}}; }

DdeCommand print(const QString& path) { return DdeCommand{DdeCommand::Print, path, {}, {}, {}}; }

DdeCommand printTo(const QString& path, const QString& printer, const QString& driver, const QString& port)
{
    return DdeCommand{DdeCommand::PrintTo, path, printer, driver, port};
}

} // namespace

// Found by QCOMPARE through argument-dependent lookup, so it lives beside the type.
char* toString(const DdeCommand& command)
{
    // QCOMPARE compares lists element by element and prints the first pair that differs through
    // this function.
    return QTest::toString(QStringLiteral("verb %1 path '%2' printer '%3' driver '%4' port '%5'")
                               .arg(command.verb)
                               .arg(command.path, command.printer, command.driver, command.port));
}

class TestDdeCommand : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parsesWellFormedMessages_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QList<DdeCommand>>("commands");
        QTest::newRow("open") << QByteArray("[open(\"/mek/atl1.mek\")]") << QList{open("/mek/atl1.mek")};
        QTest::newRow("print") << QByteArray("[print(\"/mek/atl1.mek\")]") << QList{print("/mek/atl1.mek")};
        QTest::newRow("printto") << QByteArray("[printto(\"/mek/a.mek\",\"Laser\",\"drv\",\"LPT1:\")]")
                                 << QList{printTo("/mek/a.mek", "Laser", "drv", "LPT1:")};
        // Empty printer, driver and port are accepted; an empty path is not, as a row further down
        // shows.
        QTest::newRow("printto, empty printer")
            << QByteArray("[printto(\"/a.mek\",\"\",\"\",\"\")]") << QList{printTo("/a.mek", "", "", "")};
        // White space is allowed between commands and after the last one, but not inside a
        // command.
        QTest::newRow("several, white space between")
            << QByteArray("[open(\"/a.mek\")]\r\n [open(\"/b.mek\")][print(\"/c.mek\")]\n")
            << QList{open("/a.mek"), open("/b.mek"), print("/c.mek")};
        // Inside quotes, two quote marks stand for one, so the path comes out as /mek/the
        // "best".mek.
        QTest::newRow("doubled quote") << QByteArray("[open(\"/mek/the \"\"best\"\".mek\")]")
                                       << QList{open("/mek/the \"best\".mek")};
        // One command, not two: a parser that split the message at brackets or commas before
        // looking at quotes would cut this path apart.
        QTest::newRow("brackets, commas and parentheses inside quotes")
            << QByteArray("[open(\"/mek/a)],[open(b.mek\")]") << QList{open("/mek/a)],[open(b.mek")};
        QTest::newRow("UTF-8") << QByteArray("[open(\"/mek/\xc3\x84tlas \xe6\x97\xa5.mek\")]")
                               << QList{open(QString::fromUtf8("/mek/\xc3\x84tlas \xe6\x97\xa5.mek"))};
    }

    void parsesWellFormedMessages()
    {
        QFETCH(QByteArray, message);
        QFETCH(QList<DdeCommand>, commands);
        const std::optional<QList<DdeCommand>> parsed = DdeCommand::parse(message);
        // Ends the test if there is no value, so the dereference below is valid.
        QVERIFY(parsed);
        QCOMPARE(*parsed, commands);
    }

    void rejectsEverythingElse_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("white space only") << QByteArray(" \n");
        QTest::newRow("unknown verb") << QByteArray("[exec(\"/bin/sh\")]");
        // Verbs are matched by exact case, unlike the long switches on the command line.
        QTest::newRow("verb in capitals") << QByteArray("[OPEN(\"/a.mek\")]");
        QTest::newRow("verb prefix") << QByteArray("[openx(\"/a.mek\")]");
        QTest::newRow("space inside") << QByteArray("[open( \"/a.mek\")]");
        QTest::newRow("space before bracket") << QByteArray("[ open(\"/a.mek\")]");
        QTest::newRow("unquoted") << QByteArray("[open(/a.mek)]");
        QTest::newRow("single quotes") << QByteArray("[open('/a.mek')]");
        QTest::newRow("quote inside, not doubled") << QByteArray("[open(\"/a\"b.mek\")]");
        QTest::newRow("unterminated quote") << QByteArray("[open(\"/a.mek)]");
        QTest::newRow("missing bracket") << QByteArray("[open(\"/a.mek\")");
        QTest::newRow("extra bracket") << QByteArray("[open(\"/a.mek\")]]");
        QTest::newRow("trailing garbage") << QByteArray("[open(\"/a.mek\")];rm -rf ~");
        QTest::newRow("leading garbage") << QByteArray("x[open(\"/a.mek\")]");
        // A message must carry an absolute path; fromCommandLine() therefore resolves relative
        // names before a message is made.
        QTest::newRow("relative path") << QByteArray("[open(\"a.mek\")]");
        QTest::newRow("empty path") << QByteArray("[open(\"\")]");
        QTest::newRow("open with two arguments") << QByteArray("[open(\"/a.mek\",\"/b.mek\")]");
        QTest::newRow("printto with one argument") << QByteArray("[printto(\"/a.mek\")]");
        QTest::newRow("printto with five arguments") << QByteArray("[printto(\"/a\",\"p\",\"d\",\"o\",\"x\")]");
        QTest::newRow("no arguments") << QByteArray("[open()]");
        // The message is accepted or refused as a whole: the valid open in front must not be
        // returned either.
        QTest::newRow("one bad command spoils the message") << QByteArray("[open(\"/a.mek\")][exec(\"/bin/sh\")]");
        // The length is given so that the array does not end at the zero byte: 9 bytes before it,
        // the zero itself and 7 after it make 17.
        QTest::newRow("NUL inside the path") << QByteArray("[open(\"/a\0.mek\")]", 17);
        // The command is 16 bytes long and the zero is the 17th. Without the explicit length this
        // would be a well-formed message.
        QTest::newRow("NUL after the command") << QByteArray("[open(\"/a.mek\")]\0", 17);
        // C0 AF is a two-byte form of the slash that UTF-8 forbids. The literal is split because
        // the "a" of the file name would otherwise be read as part of the hex escape.
        QTest::newRow("UTF-8: overlong slash") << QByteArray("[open(\"/\xc0\xaf"
                                                             "a.mek\")]");
        QTest::newRow("UTF-8: stray continuation byte") << QByteArray("[open(\"/\x80.mek\")]");
        // E6 announces three bytes, but a dot follows the second.
        QTest::newRow("UTF-8: cut sequence") << QByteArray("[open(\"/\xe6\x97.mek\")]");
        // ED A0 80 would decode to U+D800, a surrogate, which UTF-8 does not allow.
        QTest::newRow("UTF-8: surrogate") << QByteArray("[open(\"/\xed\xa0\x80.mek\")]");
        QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbf[open(\"/a.mek\")]");
        QTest::newRow("Latin-1, not UTF-8") << QByteArray("[open(\"/\xc4tlas.mek\")]");

        // The filler alone is as long as the limit, and the text around it adds 11 bytes. The
        // message is otherwise well formed, so size is the one reason to refuse it.
        QByteArray tooLong = "[open(\"/";
        tooLong += QByteArray(DdeCommand::maxMessageSize, 'a') + "\")]";
        QTest::newRow("over the size limit") << tooLong;
    }

    void rejectsEverythingElse()
    {
        QFETCH(QByteArray, message);
        QVERIFY(!DdeCommand::parse(message));
    }

    void formatParsesBack()
    {
        const QList<DdeCommand> commands{
            open(QString::fromUtf8("/mek/\"quoted\" \xc3\x84tlas, (1)].mek")),
            print("/mek/a.mek"),
            printTo("/mek/b.mek", "Laser \"2\"", "drv", "LPT1:"),
        };
        const QByteArray message = DdeCommand::format(commands);
        // Looks at the text itself: a round trip alone would not notice if format() and parse()
        // shared a different way of escaping quotes.
        QVERIFY(message.startsWith("[open(\"/mek/\"\"quoted\"\" "));
        const std::optional<QList<DdeCommand>> parsed = DdeCommand::parse(message);
        QVERIFY(parsed);
        QCOMPARE(*parsed, commands);
    }

    void fromCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QList<DdeCommand>>("commands");
        // Relative to /work/dir, a.mek becomes /work/dir/a.mek and ../b.mek becomes /work/b.mek,
        // while /c.mek stays as it is. Several files give one open command each, in the same
        // order.
        QTest::newRow("files, relative ones made absolute")
            << QStringList{"a.mek", "../b.mek", "/c.mek"}
            << QList{open("/work/dir/a.mek"), open("/work/b.mek"), open("/c.mek")};
        QTest::newRow("p") << QStringList{"-p", "a.mek"} << QList{print("/work/dir/a.mek")};
        QTest::newRow("pt") << QStringList{"-pt", "a.mek", "Laser", "drv", "LPT1:"}
                            << QList{printTo("/work/dir/a.mek", "Laser", "drv", "LPT1:")};
        // With nothing to print there is no command, and the result is an empty list rather than a
        // print with an empty path.
        QTest::newRow("p without a file") << QStringList{"-p"} << QList<DdeCommand>{};
        QTest::newRow("no file") << QStringList{} << QList<DdeCommand>{};
        QTest::newRow("dde") << QStringList{"-dde"} << QList<DdeCommand>{};
        // The file is given but unregistering does not open it, so no command results.
        QTest::newRow("Unregister") << QStringList{"-Unregister", "a.mek"} << QList<DdeCommand>{};
    }

    void fromCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QList<DdeCommand>, commands);
        // Slash switches are off, so that /c.mek is read as a path.
        const CCommandLineInfo info = CommandLine::parse(arguments, false);
        QCOMPARE(DdeCommand::fromCommandLine(info, "/work/dir"), commands);
    }
};

TALLY_GUI_TEST_MAIN(TestDdeCommand)
#include "DdeCommandTest.moc"
