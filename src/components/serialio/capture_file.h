#pragma once

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>
#include <QTimer>

// Appends received bytes to a file exactly as they come. Writes are gathered
// and go out when 64 KiB have gathered, at least once a second, and on stop;
// the first failed write stops the capture and is reported once.
class CaptureFile : public QObject
{
    Q_OBJECT
public:
    explicit CaptureFile(QObject *parent = nullptr);
    ~CaptureFile() override;

    // Opens the file for appending; false with the system's reason in error.
    bool start(const QString &path, QString *error);
    // Writes out what has gathered and closes the file.
    void stop();
    bool running() const { return m_file.isOpen(); }
    QString path() const { return m_path; }
    // Why the last write failed.
    QString errorString() const { return m_error; }

    void append(const QByteArray &bytes);

    static constexpr qsizetype BufferSize = 64 * 1024;
    static constexpr int FlushMs = 1000;

signals:
    // The capture stopped because the file could not be written (errorString()).
    void failed();

private:
    bool writeOut();

    QFile m_file;
    QString m_path;
    QByteArray m_buffer;
    QTimer m_flush;
    QString m_error;
};
