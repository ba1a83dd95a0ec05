#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text files the tools save and load: the 8-bit Windows-1252 code page (one byte
// per character, the degree sign is 0xB0), lines ended by CR LF.
namespace ansi {

// Characters outside the code page become "?".
QByteArray encode(const QString &text);
QString decode(const QByteArray &bytes);

// Writes every line followed by CR LF; line breaks inside a line become blanks. The file is written beside the target
// and renamed over it only when complete, so a failed save never destroys the
// file that was there. Failures throw QuillmarError with the I/O message
// ("File access denied", "Disk full", "I/O error %d", ...).
void writeLines(const QString &path, const QStringList &lines);

// Reads at most maxBytes of the file and splits it into lines at CR LF, LF or CR.
// A missing file throws "File not found"-style I/O messages.
QStringList readLines(const QString &path, qint64 maxBytes = 1 << 20);

// The I/O message for a system error number.
QString ioErrorMessage(int errorNumber);

} // namespace ansi
