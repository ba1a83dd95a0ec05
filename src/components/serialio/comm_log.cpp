#include "components/serialio/comm_log.h"

#include "app/version.h"
#include "common/ansi_text_file.h"
#include "common/number_text.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{

// One lock for the shared file: several logs (windows, threads) append to it.
QMutex &fileMutex()
{
    static QMutex mutex;
    return mutex;
}

QString identification()
{
    return QStringLiteral("Quillmar serial and socket I/O %1 on %2 (kernel %3 %4)")
        .arg(QCoreApplication::applicationVersion().isEmpty() ? QStringLiteral(QUILLMAR_PACKAGE_VERSION)
                                                              : QCoreApplication::applicationVersion(),
             QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion());
}

bool writable(const QString &path)
{
    // Opening for append without truncation tells whether the folder (or the
    // existing file) accepts our writes.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Appends entries to the shared file, and copies them to the program's
// diagnostic output, on a thread of its own, in the order they were handed
// over. Entries for the same file and limit that wait together are written in
// one append: the file always holds the newest bytes of everything appended,
// so the result is the same byte for byte.
class FileWriter
{
public:
    static FileWriter &instance()
    {
        static FileWriter writer;
        return writer;
    }

    void append(const QString &path, const QString &entry, qint64 limit)
    {
        {
            std::lock_guard lock(m_mutex);
            if (!m_jobs.empty() && m_jobs.back().path == path && m_jobs.back().limit == limit) {
                QString &waiting = m_jobs.back().entry;
                waiting += QStringLiteral("\r\n") + entry;
                // Only the newest limit bytes can end up in the file (one byte a character).
                if (limit > 0 && waiting.size() > 2 * limit)
                    waiting = waiting.right(limit);
            } else {
                m_jobs.push_back({path, entry, limit});
            }
        }
        m_wake.notify_one();
    }

    // The copy of an entry for the program's diagnostic output, written from
    // this thread in order: an output nobody reads (a stopped terminal, a full
    // pipe) then holds up this thread instead of a window. Entries beyond
    // CopyBacklog characters waiting are left out and counted, and the count
    // follows the entries that did wait.
    void copy(const QString &line)
    {
        {
            std::lock_guard lock(m_mutex);
            if (m_copiedChars + line.size() > CopyBacklog) {
                ++m_copiesLeftOut;
                return;
            }
            m_copies.push_back(line);
            m_copiedChars += line.size();
        }
        m_wake.notify_one();
    }

    void waitUntilWritten()
    {
        std::unique_lock lock(m_mutex);
        m_written.wait(lock, [this] { return m_jobs.empty() && m_copies.empty() && !m_busy; });
    }

private:
    struct Job {
        QString path;
        QString entry;
        qint64 limit;
    };

    FileWriter()
    {
        fileMutex(); // made first, so it outlives the thread at exit
        m_thread = std::thread([this] { run(); });
    }
    ~FileWriter()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_thread.join(); // after everything handed over is written
    }

    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty() || !m_copies.empty(); });
            if (m_jobs.empty() && m_copies.empty())
                return;
            m_busy = true;
            if (!m_copies.empty()) {
                const std::deque<QString> copies = std::exchange(m_copies, {});
                const qint64 left = std::exchange(m_copiesLeftOut, 0);
                m_copiedChars = 0;
                lock.unlock();
                for (const QString &line : copies)
                    qDebug().noquote() << line;
                if (left > 0)
                    qDebug().noquote()
                        << QStringLiteral("%1 log entries left out here: this output was not being read").arg(left);
                lock.lock();
            }
            if (!m_jobs.empty()) {
                const Job job = std::move(m_jobs.front());
                m_jobs.pop_front();
                lock.unlock();
                CommLog::appendToFile(job.path, job.entry, job.limit);
                lock.lock();
            }
            m_busy = false;
            if (m_jobs.empty() && m_copies.empty())
                m_written.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_written;
    std::deque<Job> m_jobs;
    static constexpr qint64 CopyBacklog = 1024 * 1024;
    std::deque<QString> m_copies;
    qint64 m_copiedChars = 0;
    qint64 m_copiesLeftOut = 0;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace

CommLog::CommLog(QObject *parent) : QObject(parent) {}

void CommLog::setOutput(QPlainTextEdit *output)
{
    m_output = output;
}

QString CommLog::escapeControls(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() < 32)
            out += QLatin1Char('\\') + QString::number(c.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0')) +
                   QLatin1Char('h');
        else
            out += c;
    }
    return out;
}

QString CommLog::filePath()
{
    static const QString path = [] {
        const QFileInfo program(QCoreApplication::applicationFilePath());
        const QString beside =
            program.absolutePath() + QLatin1Char('/') + program.completeBaseName() + QStringLiteral(".log");
        if (writable(beside))
            return beside;
        const QString folder =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/quillmar");
        QDir().mkpath(folder);
        return folder + QStringLiteral("/quillmar.log");
    }();
    return path;
}

void CommLog::appendToFile(const QString &path, const QString &entry, qint64 limit)
{
    QByteArray bytes = QByteArrayLiteral("\r\n") + ansi::encode(entry);
    if (limit <= 0)
        return;
    if (bytes.size() > limit)
        bytes = bytes.right(limit);

    QMutexLocker lock(&fileMutex());
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return; // a log that cannot be written must not stop the port
    // Other running copies of the program share the file too.
    ::flock(fd, LOCK_EX);
    const off_t size = ::lseek(fd, 0, SEEK_END);
    if (size >= 0 && size + bytes.size() <= limit) {
        (void)!::write(fd, bytes.constData(), size_t(bytes.size()));
    } else if (size >= 0) {
        const qint64 keep = limit - bytes.size();
        QByteArray tail(keep, '\0');
        qint64 got = 0;
        if (keep > 0) {
            got = ::pread(fd, tail.data(), size_t(keep), size - keep);
            if (got < 0)
                got = 0;
            tail.truncate(got);
        }
        const QByteArray whole = tail + bytes;
        if (::pwrite(fd, whole.constData(), size_t(whole.size()), 0) == whole.size())
            (void)!::ftruncate(fd, whole.size());
    }
    ::flock(fd, LOCK_UN);
    ::close(fd);
}

void CommLog::waitForFile()
{
    FileWriter::instance().waitUntilWritten();
}

void CommLog::add(Level level, const QString &entry)
{
    if (level > m_shownLevel)
        return;
    QMutexLocker lock(&m_mutex);
    QStringList lines;
    if (!m_identified) {
        m_identified = true;
        lines << identification();
    }
    lines << entry;
    for (QString &line : lines) {
        line = escapeControls(line);
        if (m_timeStamps) {
            const QDateTime now = QDateTime::currentDateTime();
            line = QStringLiteral("[%1 %2] ")
                       .arg(num::shortDate(now.date()), now.time().toString(num::format().longTimeFormat)) +
                   line;
        }
        if (m_debuggerCopy)
            FileWriter::instance().copy(line);
    }
    if (m_held > 0)
        m_pending << lines;
    else
        write(lines);
}

void CommLog::write(const QStringList &lines)
{
    // CR LF before each entry, as single appends would write them.
    FileWriter::instance().append(filePath(), lines.join(QStringLiteral("\r\n")), m_fileLimit);
    showLine(lines.join(QLatin1Char('\n')));
}

CommLog::Batch::Batch(CommLog *log) : m_log(log)
{
    if (m_log) {
        QMutexLocker lock(&m_log->m_mutex);
        ++m_log->m_held;
    }
}

CommLog::Batch::~Batch()
{
    if (!m_log)
        return;
    QMutexLocker lock(&m_log->m_mutex);
    if (--m_log->m_held == 0 && !m_log->m_pending.isEmpty())
        m_log->write(std::exchange(m_log->m_pending, {}));
}

void CommLog::showLine(const QString &line)
{
    QPointer<QPlainTextEdit> output = m_output;
    if (!output)
        return;
    auto append = [output, line] {
        if (output)
            output->appendPlainText(line);
    };
    if (QThread::currentThread() == output->thread())
        append();
    else
        QMetaObject::invokeMethod(output, append, Qt::QueuedConnection);
}
