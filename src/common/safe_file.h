#pragma once

#include <QByteArray>
#include <QString>

// Writes a whole file through a temporary beside it that replaces the old file
// only when complete: a failed save never destroys what was there.
enum class SaveFailure {
    IoMessage,     // "File access denied", "Disk full", "I/O error %d", ...
    CreateMessage, // "Cannot create file "<path>". <system reason>"
};

// Throws QuillmarError with the chosen kind of message.
void writeFileSafely(const QString &path, const QByteArray &data, SaveFailure style = SaveFailure::IoMessage);
