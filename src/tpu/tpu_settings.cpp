/*
 * Saves and loads the calculator's inputs as a 40-line text file. lineFields maps each 1-based
 * line to the object name of a QLineEdit in the window. save collects every line's text through
 * lines and hands it to ansi::writeLines. load reads the file back, capped at kMaxBytes, and
 * writes each line into its field through field::write. The two button handlers only choose a path
 * in a dialog and call these.
 */
#include "tpu/tpu_settings.h"

#include "tpu/tpu_window.h"

#include "common/ansi_text_file.h"
#include "common/dialogs.h"
#include "common/errors.h"
#include "common/field_write.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QWidget>

namespace tpu_settings {

namespace {
// Only QLineEdit children are accepted, and every name in lineFields is one. A missing field
// throws QuillmarError naming it.
QLineEdit *fieldOf(const QWidget *window, const QString &name)
{
    auto *edit = window->findChild<QLineEdit *>(name);
    if (!edit)
        throw QuillmarError(QStringLiteral("Field %1 not found").arg(name));
    return edit;
}

// A settings file is 40 short lines; anything beyond this is not one of ours.
constexpr qint64 kMaxBytes = 256 * 1024;
} // namespace

const QStringList &lineFields()
{
    static const QStringList fields{
        QString(),
        QStringLiteral("edt_Swath_width"),      QStringLiteral("edt_Selected_sonar"), QStringLiteral("edt_Pulse_duration"),
        QStringLiteral("edt_frq"),              QStringLiteral("edt_sonar_x_off"),    QStringLiteral("edt_sonar_y_off"),
        QStringLiteral("edt_sonar_z_off"),      QStringLiteral("edt_Patch_roll"),     QStringLiteral("edt_Patch_pitch"),
        QStringLiteral("edt_Patch_yaw"),        QStringLiteral("edt_Pulse_duration"), QStringLiteral("edt_pos_horizontal"),
        QStringLiteral("edt_pos_vertical"),     QStringLiteral("edt_pos_x_off"),      QStringLiteral("edt_pos_y_off"),
        QStringLiteral("edt_pos_z_off"),        QStringLiteral("edt_Selected_Motion"), QStringLiteral("edt_Pulse_duration"),
        QStringLiteral("edt_SD_Roll"),          QStringLiteral("edt_SD_Pitch"),       QStringLiteral("edt_SD_Heave"),
        QStringLiteral("edt_motion_x_off"),     QStringLiteral("edt_motion_y_off"),   QStringLiteral("edt_motion_z_off"),
        QStringLiteral("edt_Selected_Heading"), QStringLiteral("edt_Pulse_duration"), QStringLiteral("edt_SD_Heading"),
        QStringLiteral("edt_SD_Draft"),         QStringLiteral("edt_SD_Settlement"),  QStringLiteral("edt_SD_Load"),
        QStringLiteral("edt_Depth"),            QStringLiteral("edt_Max_heave"),      QStringLiteral("edt_tidal_SD"),
        QStringLiteral("edt_SD_SVS"),           QStringLiteral("edt_SD_SVP"),         QStringLiteral("edt_Contractor"),
        QStringLiteral("edt_Client"),           QStringLiteral("edt_Project"),        QStringLiteral("edt_Operator"),
        QStringLiteral("edt_Soundvelocity")};
    return fields;
}

QStringList lines(const QWidget *window)
{
    QStringList out;
    for (int line = 1; line <= 40; ++line)
        out << fieldOf(window, lineFields()[line])->text();
    return out;
}

void save(const QWidget *window, const QString &path) { ansi::writeLines(path, lines(window)); }

void load(QWidget *window, const QString &path)
{
    if (!QFileInfo(path).isFile())
        throw QuillmarError(QStringLiteral("File does not exist."));
    const QStringList fileLines = ansi::readLines(path, kMaxBytes);
    for (int line = 1; line <= 40; ++line) {
        // Lines 11 and 26 hold the pulse length again; line 18 is the one that counts.
        if (line == 11 || line == 26)
            continue;
        const int index = line - 1;
        if (index >= fileLines.size())
            throw QuillmarError(QStringLiteral("List index out of bounds (%1)").arg(index));
        field::write(fieldOf(window, lineFields()[line]), fileLines[index]);
    }
}

} // namespace tpu_settings

// "Save Setting": the file is created or replaced without asking.
void TTPU_Calculator::Button6Click()
{
    SaveDialogOptions options;
    options.defaultSuffix = QStringLiteral("tpu");
    options.filter = QStringLiteral("tpu|*.tpu");
    options.overwritePrompt = false;
    const QString path = dialogs().saveFileName(this, options);
    // A cancelled dialog gives an empty path, and nothing is written.
    if (!path.isEmpty())
        tpu_settings::save(this, path);
}

// "Load Setting".
void TTPU_Calculator::Button7Click()
{
    OpenDialogOptions options;
    options.filter = QStringLiteral("|*.tpu");
    const QString path = dialogs().openFileName(this, options);
    // A cancelled dialog gives an empty path, and no field changes.
    if (!path.isEmpty())
        tpu_settings::load(this, path);
}
