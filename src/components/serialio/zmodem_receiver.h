#pragma once

#include "components/serialio/comm_log.h"
#include "components/serialio/zmodem_core.h"

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

// Receives files pushed by a ZMODEM sender on a port: always armed, it claims
// the line from the sender's "rz\r" to the end of the session. Files go into
// one folder, named after the announced name without its path, never
// overwriting: data.txt arriving again becomes data0.txt, then data1.txt.
// While a file is arriving it is written under "<final name>.part"; it gets
// its name only when complete, and an aborted file is removed.
class ZmodemReceiver : public QObject, private zmodem::Host
{
    Q_OBJECT
public:
    explicit ZmodemReceiver(QObject *parent = nullptr);
    ~ZmodemReceiver() override;

    // ~/QuillmarReceived
    static QString defaultFolder();
    void setFolder(const QString &folder) { m_folder = folder; }
    QString folder() const { return m_folder; }

    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    int timeout() const { return m_timeoutMs; }
    void setRetries(int retries) { m_core.setRetryLimit(retries); }
    void setErrorLimit(int errors) { m_core.setErrorLimit(errors); }

    void setLog(CommLog *log) { m_log = log; }
    void setSender(std::function<void(const QByteArray &)> sender) { m_sender = std::move(sender); }

    // Bytes from the line; those not belonging to a transfer are appended to rest.
    void filter(const QByteArray &bytes, QByteArray *rest);
    void lineLost();
    bool active() const { return m_core.active(); }
    int errors() const { return m_core.errors(); }

    // The file arriving now: the name it will be stored under, its announced
    // size (-1 when not given) and the bytes received so far.
    bool receivingFile() const { return m_file.isOpen(); }
    QString fileName() const { return m_finalName; }
    qint64 fileSize() const { return m_fileSize; }
    qint64 position() const { return m_core.position(); }
    // The user stops the transfer: the sender is cancelled, the partial file removed.
    void cancel();
    // How the last session ended: "Stored as <paths>", or why it stopped.
    QString outcome() const { return m_outcome; }

signals:
    void progress(qint64 bytes);
    void fileStarted(const QString &name, qint64 size);
    void fileReceived(const QString &path);
    // A session in which a file was announced is over (outcome()).
    void sessionEnded();

private:
    void send(const QByteArray &bytes) override;
    bool openFile(const QByteArray &announcedName, qint64 size) override;
    bool writeFile(const char *data, qsizetype size) override;
    void closeFile(bool complete) override;
    void report(const QString &entry) override;
    void armTimer();
    void timerFired();
    int currentTimeout() const;
    bool nameTaken(const QString &name) const;
    void noteEnd();

    zmodem::Receiver m_core;
    QTimer m_timer;
    QElapsedTimer m_quiet; // since the last byte arrived
    int m_timeoutMs = 10000;
    QString m_folder;
    QPointer<CommLog> m_log;
    std::function<void(const QByteArray &)> m_sender;
    QFile m_file;
    QString m_finalName;
    qint64 m_fileSize = -1;
    QStringList m_stored; // paths stored in this session
    QString m_lastEntry;  // the last step reported
    QString m_outcome;
    bool m_announced = false; // a file was announced in this session
};

// "data.txt: 12288 of 2097152 bytes, 1.2 KB/s, 28 min 12 s left": the
// progress line of a file arriving for elapsedMs milliseconds (size -1: unknown).
QString transferProgressText(const QString &name, qint64 bytes, qint64 size, qint64 elapsedMs);
