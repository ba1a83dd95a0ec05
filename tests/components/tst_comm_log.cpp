/*
 * Tests the communication log: where its file lives, how entries reach a text area and the file,
 * escaping of control characters, time stamps, the byte limit on the file, batching, and appends
 * from several threads. All CommLog instances share one static file path, and writing to it can
 * lag behind the calls. So init() waits for pending writes before removing the file, and
 * fileBytes() waits before reading it.
 */
#include "support/test_support.h"

#include "components/serialio/comm_log.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QThread>

#include <optional>
#include <thread>
#include <vector>

namespace
{
// The file as it stands once every entry handed to it is written.
QByteArray fileBytes()
{
    // Waiting first means the read sees every entry already handed to a log, not a partly written
    // file.
    CommLog::waitForFile();
    QFile f(CommLog::filePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestCommLog : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Waiting before removal keeps a write left over from the previous test from recreating
        // the file afterwards.
        CommLog::waitForFile();
        QFile::remove(CommLog::filePath());
    }

    void fileBesideProgram()
    {
        const QFileInfo program(QCoreApplication::applicationFilePath());
        // The file sits beside the executable and is named after it, so this test binary gives
        // tst_comm_log.log.
        QCOMPARE(CommLog::filePath(), program.absolutePath() + QStringLiteral("/tst_comm_log.log"));
    }

    void entriesShownAndAppended()
    {
        QPlainTextEdit area;
        CommLog log;
        log.setOutput(&area);
        log.simple(QStringLiteral("Port COM1 opened"));
        log.debug(QStringLiteral("Sent 5 bytes")); // below the shown level
        log.detail(QStringLiteral("ZMODEM \u00b0 line\r"));
        const QStringList lines = area.toPlainText().split(QLatin1Char('\n'));
        // The three lines are the identification line the log writes first, then the two shown
        // entries; the debug entry reaches neither the area nor the file.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].startsWith(QStringLiteral("Quillmar serial and socket I/O"))); // identification first
        QCOMPARE(lines[1], QStringLiteral("Port COM1 opened"));
        // The carriage return is shown as \0Dh, while the degree sign stays as is; in the file it
        // is the single Latin-1 byte 0xB0.
        QCOMPARE(lines[2], QStringLiteral("ZMODEM \u00b0 line\\0Dh"));
        const QByteArray file = fileBytes();
        // Each entry in the file is preceded by CRLF rather than followed by it, so the file
        // starts with CRLF and has no trailing line end.
        QVERIFY(file.startsWith("\r\nQuillmar serial and socket I/O"));
        QVERIFY(file.endsWith("\r\nPort COM1 opened\r\nZMODEM \xb0 line\\0Dh"));
    }

    void controlCharacters()
    {
        // Characters below 0x20 become a backslash, two uppercase hex digits and 'h'; DEL (0x7F)
        // is left unchanged.
        QCOMPARE(CommLog::escapeControls(QStringLiteral("a\r\nb\x1f\x7f")), QStringLiteral("a\\0Dh\\0Ahb\\1Fh\x7f"));
        QCOMPARE(CommLog::escapeControls(QString(QChar(0))), QStringLiteral("\\00h"));
    }

    void timeStamps()
    {
        QPlainTextEdit area;
        CommLog log;
        log.setOutput(&area);
        log.setTimeStamps(true);
        log.simple(QStringLiteral("x"));
        QVERIFY(area.toPlainText().split(QLatin1Char('\n')).last().startsWith(QLatin1Char('[')));
        QVERIFY(area.toPlainText().endsWith(QStringLiteral("] x")));
    }

    void sizeLimitDropsOldestBytes_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("length");
        QTest::newRow("many short") << 400 << 17;
        QTest::newRow("few long") << 5 << 900;
        QTest::newRow("longer than the limit") << 2 << 3000;
    }
    // Each entry costs length + 2 bytes in the file. For example, 400 × 19 = 7600 and 5 × 902 =
    // 4510 both exceed the 2048-byte limit, and a single 3002-byte entry alone exceeds it.
    void sizeLimitDropsOldestBytes()
    {
        QFETCH(int, entries);
        QFETCH(int, length);
        CommLog log;
        QByteArray last;
        for (int i = 0; i < entries; ++i) {
            QString e = QStringLiteral("entry %1 ").arg(i);
            // Padding brings every entry to exactly `length` characters, using a letter that
            // changes per entry, so the kept tail shows whose bytes survived.
            e += QString(length - e.size(), QLatin1Char('a' + i % 26));
            log.simple(e);
            last = e.toLatin1();
            CommLog::waitForFile();
            // The limit must hold after every append, not only at the end.
            QVERIFY(QFileInfo(CommLog::filePath()).size() <= 2048);
        }
        const QByteArray file = fileBytes();
        // An entry longer than the limit leaves only its own last 2048 bytes, with even its
        // leading CRLF dropped.
        if (length + 2 > 2048) {
            QCOMPARE(file.size(), 2048);
            QCOMPARE(file, last.right(2048));
        } else {
            QVERIFY(file.endsWith("\r\n" + last));
            if (entries * (length + 2) > 2048)
                QCOMPARE(file.size(), 2048);
        }
    }

    // A batch shows and writes its entries when it ends, exactly as single
    // appends would have left the area and the file.
    void batchEqualsSingleAppends()
    {
        const auto run = [](bool batched) {
            CommLog::waitForFile();
            QFile::remove(CommLog::filePath());
            QPlainTextEdit area;
            CommLog log;
            log.setOutput(&area);
            // The optional lets the batched run open a batch and close it at a chosen point with
            // reset().
            std::optional<CommLog::Batch> batch;
            if (batched)
                batch.emplace(&log);
            for (int i = 0; i < 300; ++i)
                log.simple(QStringLiteral("entry %1 \r").arg(i));
            if (batched) {
                // An empty pair makes the final comparison fail if anything appeared while the
                // batch was open.
                if (!area.toPlainText().isEmpty() || !fileBytes().isEmpty())
                    return std::pair<QString, QByteArray>(); // written before the batch ended
                batch.reset();
            }
            return std::pair(area.toPlainText(), fileBytes());
        };
        const auto single = run(false);
        // 300 entries exceed 2048 bytes, so the batched run must trim the file exactly as single
        // appends do.
        QCOMPARE(single.second.size(), 2048);
        QCOMPARE(run(true), single);
    }

    // Logs of several windows and worker threads append at once.
    void concurrentWriters()
    {
        QPlainTextEdit area;
        std::vector<std::unique_ptr<CommLog>> logs;
        for (int i = 0; i < 4; ++i) {
            logs.push_back(std::make_unique<CommLog>());
            // 204800 bytes is enough for all 1200 entries of about 20 bytes each, so none are
            // dropped.
            logs.back()->setFileLimit(204800);
        }
        logs[0]->setOutput(&area);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&, t] {
                for (int i = 0; i < 300; ++i)
                    logs[std::size_t(t)]->simple(
                        QStringLiteral("thread %1 entry %2").arg(t).arg(i, 3, 10, QLatin1Char('0')));
            });
        for (auto &th : threads)
            th.join();
        // QTRY waits because entries from worker threads reach the area later; logs[0]'s 300
        // entries plus the identification line make 301.
        QTRY_COMPARE(area.toPlainText().split(QLatin1Char('\n')).size(), 301);
        const QList<QByteArray> lines = fileBytes().split('\n');
        int ours = 0;
        for (const QByteArray &l : lines)
            if (l.startsWith("thread")) {
                // Every line must be one whole entry, never pieces of two threads' entries; the
                // optional \r is the CR left by splitting CRLF on '\n'.
                QVERIFY2(QRegularExpression(QStringLiteral("^thread \\d entry \\d{3}\r?$"))
                             .match(QString::fromLatin1(l))
                             .hasMatch(),
                         l.constData());
                ++ours;
            }
        QCOMPARE(ours, 1200);

        // With the small limit, concurrent appends still keep it.
        for (auto &l : logs)
            l->setFileLimit(2048);
        threads.clear();
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&, t] {
                for (int i = 0; i < 200; ++i)
                    logs[std::size_t(t)]->simple(QStringLiteral("small %1 %2").arg(t).arg(i));
            });
        for (auto &th : threads)
            th.join();
        QCOMPARE(fileBytes().size(), 2048);
    }
};

QUILLMAR_TEST_MAIN(TestCommLog)
#include "tst_comm_log.moc"
