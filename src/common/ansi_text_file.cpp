/*
 * Converts between QString and Windows-1252 bytes one character at a time and reads and writes CR
 * LF text files with them. encode and decode share the kHigh table for the 0x80..0x9F range, where
 * the code page differs from Latin-1. writeLines hands the encoded bytes to writeFileSafely.
 * readLines decodes at most maxBytes and splits them into lines. I/O failures surface as
 * QuillmarError carrying the text from ioErrorMessage.
 */
#include "common/ansi_text_file.h"

#include "common/errors.h"
#include "common/safe_file.h"

#include <QFile>

#include <cerrno>

namespace ansi {

namespace {
// Windows-1252 0x80..0x9F; 0 marks the five unassigned codes.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char encodeChar(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] != 0 && kHigh[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}
} // namespace

QByteArray encode(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text)
        out.append(encodeChar(c.unicode()));
    return out;
}

// The five unassigned bytes decode to the C1 control of the same value (0x81 gives U+0081), which
// encode then turns into "?".
QString decode(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        if (u >= 0x80 && u < 0xA0)
            out.append(QChar(kHigh[u - 0x80] != 0 ? kHigh[u - 0x80] : u));
        else
            out.append(QChar(u));
    }
    return out;
}

QString ioErrorMessage(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("File not found");
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return QStringLiteral("File access denied");
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QStringLiteral("Disk full");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Too many open files");
    case ENAMETOOLONG:
        return QStringLiteral("Invalid filename");
    default:
        // Unlisted numbers keep the number, for example "I/O error 5".
        return QStringLiteral("I/O error %1").arg(errorNumber);
    }
}

// Every line, the last included, is followed by CR LF, and an empty list writes an empty file. A
// pasted "a\r\nb" is written as "a  b" with two blanks.
void writeLines(const QString &path, const QStringList &lines)
{
    QByteArray data;
    for (const QString &line : lines) {
        // A line break pasted into a one-line field would split its line in two
        // and shift every later line of the file: it is written as a blank.
        QString single = line;
        single.replace(QChar('\r'), QChar(' ')).replace(QChar('\n'), QChar(' '));
        data += encode(single);
        data += "\r\n";
    }
    writeFileSafely(path, data, SaveFailure::IoMessage);
}

QStringList readLines(const QString &path, qint64 maxBytes)
{
    QFile file(path);
    // Cleared first so a stale errno from earlier calls is not reported. A failed open that leaves
    // errno at zero is reported as "File not found".
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        const int err = errno != 0 ? errno : ENOENT;
        throw QuillmarError(ioErrorMessage(err));
    }
    // Bytes beyond maxBytes (1 MiB by default) are dropped without notice.
    const QString text = decode(file.read(maxBytes));
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QChar('\r') || c == QChar('\n')) {
            lines << current;
            current.clear();
            // A CR directly followed by LF ends one line, not two. So "a\r\n\r\nb" gives "a", ""
            // and "b".
            if (c == QChar('\r') && i + 1 < text.size() && text[i + 1] == QChar('\n'))
                ++i;
        } else {
            current += c;
        }
    }
    // A trailing line break adds no empty last line, so "a\r\n" gives just "a" and an empty file
    // gives an empty list.
    if (!current.isEmpty())
        lines << current;
    return lines;
}

} // namespace ansi
