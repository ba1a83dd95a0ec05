#include "common/safe_file.h"

#include "common/ansi_text_file.h"
#include "common/errors.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace {
[[noreturn]] void fail(const QString &path, int err, SaveFailure style)
{
    if (style == SaveFailure::IoMessage)
        throw QuillmarError(ansi::ioErrorMessage(err));
    throw QuillmarError(QStringLiteral("Cannot create file \"%1\". %2")
                            .arg(QFileInfo(path).absoluteFilePath(), QString::fromLocal8Bit(std::strerror(err))));
}
} // namespace

void writeFileSafely(const QString &path, const QByteArray &data, SaveFailure style)
{
    // A file nobody may write is kept, whoever saves: the replacing rename
    // would succeed in a writable folder, and for the superuser even the
    // write check does.
    const QFileInfo existing(path);
    constexpr auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (existing.isFile() && !(existing.permissions() & anyWrite))
        fail(path, EACCES, style);
    QSaveFile file(path);
    errno = 0;
    // Unbuffered: Qt 6.4's buffered QSaveFile commits a file cut short by a failed
    // flush and reports success; a direct write shows the short count.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(path, errno != 0 ? errno : EACCES, style);
    errno = 0;
    if (file.write(data) != data.size()) {
        const int err = errno != 0 ? errno : EIO;
        file.cancelWriting();
        fail(path, err, style);
    }
    errno = 0;
    if (!file.commit())
        fail(path, errno != 0 ? errno : EIO, style);
}
