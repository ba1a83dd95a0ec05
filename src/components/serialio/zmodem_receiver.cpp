/*
 * Adapts the zmodem::Receiver state machine to Qt by serving as its Host: answers go out through
 * m_sender, announced files are created under m_folder, and steps go to the log. filter() feeds
 * line bytes to the core and returns the bytes it did not claim. A single-shot timer, together
 * with a separately noted quiet time, drives the core's time-outs. Each file is written under a
 * ".part" name opened NewOnly and renamed to a free name only when complete; incomplete files are
 * removed. When a session that announced a file ends, noteEnd() builds its outcome text.
 */
#include "components/serialio/zmodem_receiver.h"

#include "common/errors.h"
#include "common/number_text.h"
#include "components/serialio/comm_log.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

ZmodemReceiver::ZmodemReceiver(QObject *parent) : QObject(parent), m_core(*this), m_folder(defaultFolder())
{
    m_timer.setSingleShot(true);
    // Single-shot, so each firing lets timerFired() decide whether to rearm and for how long.
    connect(&m_timer, &QTimer::timeout, this, [this] { runGuarded([this] { timerFired(); }); });
}

ZmodemReceiver::~ZmodemReceiver()
{
    // An open file here is an unfinished transfer, so the partial ".part" file is dropped.
    if (m_file.isOpen()) {
        m_file.close();
        m_file.remove();
    }
}

QString ZmodemReceiver::defaultFolder()
{
    return QDir::homePath() + QStringLiteral("/QuillmarReceived");
}

void ZmodemReceiver::filter(const QByteArray &bytes, QByteArray *rest)
{
    // State is captured before feeding so that a session ending during this call still reaches
    // armTimer(), which stops the timer, and so progress is emitted only when the position moved.
    const bool was = m_core.active();
    const qint64 before = m_core.position();
    m_core.feed(bytes.constData(), bytes.size(), rest);
    if (m_core.active() || was)
        armTimer();
    if (m_core.active() && m_core.position() != before)
        emit progress(m_core.position());
    noteEnd();
}

void ZmodemReceiver::noteEnd()
{
    // Only a session that announced a file has an outcome to tell; a
    // device's text that happened to hold "rz\r" has none.
    if (m_core.active() || !m_announced)
        return;
    m_announced = false;
    QString &outcome = m_outcome;
    outcome.clear();
    // Stored names win unless the last entry says the transfer was aborted. Otherwise the last
    // entry is shown without its prefix: "ZMODEM file a.txt incomplete, removed" becomes "File
    // a.txt incomplete, removed".
    if (!m_stored.isEmpty() && !m_lastEntry.contains(QLatin1String("aborted")))
        outcome = QStringLiteral("Stored as ") + m_stored.join(QStringLiteral(", "));
    else
        outcome = m_lastEntry.mid(m_lastEntry.startsWith(QLatin1String("ZMODEM ")) ? 7 : 0);
    if (!outcome.isEmpty())
        outcome[0] = outcome[0].toUpper();
    m_stored.clear();
    emit sessionEnded();
}

void ZmodemReceiver::cancel()
{
    m_core.cancel();
    if (m_core.active())
        armTimer();
}

int ZmodemReceiver::currentTimeout() const
{
    // After our ZFIN the sender's "OO" comes at once or not at all.
    return m_core.awaitingOverAndOut() ? std::min(m_timeoutMs, 1000) : m_timeoutMs;
}

void ZmodemReceiver::armTimer()
{
    // Data arrives in thousands of chunks per second; restarting the timer for
    // each costs more than noting the time and checking it when the timer fires.
    m_quiet.start();
    if (!m_core.active())
        m_timer.stop();
    else if (!m_timer.isActive() || m_timer.remainingTime() > currentTimeout())
        m_timer.start(currentTimeout());
}

void ZmodemReceiver::timerFired()
{
    if (!m_core.active())
        return;
    // Bytes may have arrived since the timer started, so only the remaining quiet time is waited.
    // For example, with a 10000 ms time-out and the last byte 4000 ms ago, the timer is rearmed
    // for 6000 ms.
    const qint64 left = currentTimeout() - m_quiet.elapsed();
    if (left > 0) {
        m_timer.start(int(left));
        return;
    }
    m_core.timeout();
    // The next time-out counts from the answer just repeated.
    m_quiet.start();
    if (m_core.active())
        m_timer.start(currentTimeout());
    noteEnd();
}

void ZmodemReceiver::lineLost()
{
    m_core.lineLost();
    m_timer.stop();
    noteEnd();
}

void ZmodemReceiver::send(const QByteArray &bytes)
{
    if (m_sender)
        m_sender(bytes);
}

namespace
{
// A dangling symbolic link counts too: nothing may be written through it.
bool occupied(const QString &path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}
} // namespace

bool ZmodemReceiver::nameTaken(const QString &name) const
{
    const QDir dir(m_folder);
    // Checking the ".part" name as well keeps two transfers from sharing one partial file.
    return occupied(dir.filePath(name)) || occupied(dir.filePath(name + QStringLiteral(".part")));
}

bool ZmodemReceiver::openFile(const QByteArray &announcedName, qint64 size)
{
    const QString plain = zmodem::plainFileName(announcedName);
    QDir().mkpath(m_folder);
    QString name = plain;
    // At most 100000 numbered names are tried; if the last one is still taken, the check below
    // refuses it.
    for (int n = 0; nameTaken(name) && n < 100000; ++n)
        name = zmodem::numberedFileName(plain, n);
    m_finalName = name;
    m_file.setFileName(QDir(m_folder).filePath(name + QStringLiteral(".part")));
    // NewOnly: never write through a name someone else made in the meantime.
    if (nameTaken(name) || !m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (m_log)
            m_log->fatal(QStringLiteral("ZMODEM: cannot create file %1: %2")
                             .arg(QDir(m_folder).filePath(name), m_file.errorString()));
        return false;
    }
    report(QStringLiteral("ZMODEM receiving %1 (%2 bytes) as %3")
               .arg(QString::fromLatin1(announcedName.left(200)))
               .arg(size)
               .arg(QDir(m_folder).filePath(name)));
    m_fileSize = size;
    m_announced = true;
    emit fileStarted(name, size);
    return true;
}

bool ZmodemReceiver::writeFile(const char *data, qsizetype size)
{
    if (m_file.write(data, size) == size)
        return true;
    if (m_log)
        m_log->fatal(QStringLiteral("ZMODEM: cannot write file %1: %2").arg(m_file.fileName(), m_file.errorString()));
    return false;
}

void ZmodemReceiver::closeFile(bool complete)
{
    if (!m_file.isOpen())
        return;
    // A failed flush means data never reached the file, so the file is treated as incomplete.
    const bool flushed = m_file.flush();
    m_file.close();
    if (!complete || !flushed) {
        m_file.remove();
        report(QStringLiteral("ZMODEM file %1 incomplete, removed").arg(m_finalName));
        return;
    }
    // rename() never replaces an existing file; pick the next free number if
    // the name was taken while the file was arriving.
    const QDir dir(m_folder);
    const QString plain = m_finalName;
    QString name = plain;
    // Numbering restarts from the chosen final name, e.g. data.txt becomes data0.txt.
    for (int n = 0; occupied(dir.filePath(name)) && n < 100000; ++n)
        name = zmodem::numberedFileName(plain, n);
    if (!m_file.rename(dir.filePath(name))) {
        // Kept under its ".part" name: complete, but not looking so.
        if (m_log)
            m_log->fatal(
                QStringLiteral("ZMODEM: cannot name file %1: %2").arg(dir.filePath(name), m_file.errorString()));
        return;
    }
    report(QStringLiteral("ZMODEM file %1 received").arg(dir.filePath(name)));
    m_stored << dir.filePath(name);
    emit fileReceived(dir.filePath(name));
}

void ZmodemReceiver::report(const QString &entry)
{
    m_lastEntry = entry;
    if (m_log)
        m_log->detail(entry);
}

namespace
{
QString rateText(double bytesPerSecond)
{
    if (bytesPerSecond < 1024)
        return QStringLiteral("%1 B/s").arg(qRound64(bytesPerSecond));
    // For example, 1536 B/s is below 1 MiB/s, so it is divided by 1024 and shown in KB/s.
    if (bytesPerSecond < 1024 * 1024)
        return num::fixed(bytesPerSecond / 1024, 0, 1) + QStringLiteral(" KB/s");
    return num::fixed(bytesPerSecond / (1024 * 1024), 0, 1) + QStringLiteral(" MB/s");
}

QString durationText(qint64 seconds)
{
    if (seconds < 60)
        return QStringLiteral("%1 s").arg(seconds);
    if (seconds < 3600)
        return QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60);
    // Minutes are zero-padded to two digits: 3725 s gives "1 h 02 min".
    return QStringLiteral("%1 h %2 min").arg(seconds / 3600).arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

QString transferProgressText(const QString &name, qint64 bytes, qint64 size, qint64 elapsedMs)
{
    QString text = name + QStringLiteral(": ") + num::integer(bytes);
    if (size >= 0)
        text += QStringLiteral(" of ") + num::integer(size);
    text += QStringLiteral(" bytes");
    // The first half second says little about the line's speed.
    if (elapsedMs >= 500 && bytes > 0) {
        // Bytes per second. For example, 50000 bytes in 2000 ms gives 25000 B/s.
        const double rate = double(bytes) * 1000.0 / double(elapsedMs);
        text += QStringLiteral(", ") + rateText(rate);
        // This skips an unknown size of -1 and a transfer that has passed its announced size. For
        // example, 50000 of 100000 bytes at 25000 B/s gives ceil(2) = "2 s left".
        if (size >= bytes)
            text += QStringLiteral(", ") + durationText(qint64(std::ceil(double(size - bytes) / rate))) +
                    QStringLiteral(" left");
    }
    return text;
}
