#pragma once

#include <QMutex>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QStringList>

class QPlainTextEdit;

// A communication log: entries go to a text area (one line each) and are
// appended at once to the program's shared log file. Ports, the ZMODEM receiver
// and sockets write to it, possibly from their own threads.
class CommLog : public QObject
{
    Q_OBJECT
public:
    enum Level { Simple = 0, Detail = 1, Debug = 2 };

    explicit CommLog(QObject *parent = nullptr);

    void setOutput(QPlainTextEdit *output);
    void setShownLevel(Level level) { m_shownLevel = level; }
    Level shownLevel() const { return m_shownLevel; }
    bool shows(Level level) const { return level <= m_shownLevel; }
    // "[date time] " before each entry (date and time in the program's formats).
    void setTimeStamps(bool on) { m_timeStamps = on; }
    // Copies every shown entry to the debugging output as well (from the
    // writer thread, in order; see waitForFile()).
    void setDebuggerCopy(bool on) { m_debuggerCopy = on; }
    // Limit of the shared file in bytes; older bytes are dropped from its start.
    void setFileLimit(qint64 bytes) { m_fileLimit = bytes; }
    qint64 fileLimit() const { return m_fileLimit; }

    // Thread-safe. Entries above the shown level are dropped.
    void add(Level level, const QString &entry);
    void simple(const QString &entry) { add(Simple, entry); }
    void detail(const QString &entry) { add(Detail, entry); }
    void debug(const QString &entry) { add(Debug, entry); }
    void fatal(const QString &entry) { add(Simple, QStringLiteral("FATAL: ") + entry); }

    // While a batch is held, entries are shown and written to the file together
    // when the outermost batch ends: one file rewrite for a burst of entries
    // instead of one each. The file ends up byte for byte as with single appends.
    class Batch
    {
    public:
        explicit Batch(CommLog *log);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        QPointer<CommLog> m_log;
    };

    // Control characters (below 32) written as \XXh, e.g. a carriage return as \0Dh.
    static QString escapeControls(const QString &text);

    // The program's path with its extension replaced by ".log", or the user's
    // data folder when the program's folder cannot be written.
    static QString filePath();
    // Appends CR LF + the entry (Windows-1252) under the file's lock, keeping the
    // file at most limit bytes by dropping its oldest bytes.
    static void appendToFile(const QString &path, const QString &entry, qint64 limit);
    // Logs hand their entries to a writer thread, which appends them in the
    // order given: dropping the oldest bytes rewrites the whole file, which must
    // not hold up a window. This returns once every entry handed over is in the
    // file and in the debugging output.
    static void waitForFile();

private:
    void showLine(const QString &line);
    void write(const QStringList &lines);

    QMutex m_mutex;
    QPointer<QPlainTextEdit> m_output;
    Level m_shownLevel = Detail;
    bool m_timeStamps = false;
    bool m_debuggerCopy = false;
    bool m_identified = false;
    int m_held = 0;
    QStringList m_pending;
    qint64 m_fileLimit = 2048;
};
