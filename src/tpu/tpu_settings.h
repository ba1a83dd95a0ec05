#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The TPU settings file: 40 field texts, one per line, Windows-1252, CR LF.
namespace tpu_settings {

// Field of each line, 1-based (index 0 unused).
const QStringList &lineFields();

// The 40 lines from the window's fields as they stand.
QStringList lines(const QWidget *window);

void save(const QWidget *window, const QString &path);

// Writes the file's lines into the fields in line order through the field-write
// helper, so the window recomputes as it loads; lines 11 and 26 are skipped and
// line 18 sets the pulse length last. Throws "File does not exist.", or
// "List index out of bounds (%d)" at the first missing line; a conversion
// failure of a recomputation ends the loading at its line.
void load(QWidget *window, const QString &path);

} // namespace tpu_settings
