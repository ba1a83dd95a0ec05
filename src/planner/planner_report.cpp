// The planner's text report: the current texts of the window's controls between
// fixed captions, as the window shows them (leading blanks and units included).
#include "common/ansi_text_file.h"
#include "common/dialogs.h"
#include "common/publisher.h"
#include "planner/surveyplan_window.h"

#include <QLabel>
#include <QLineEdit>

// Asks for a path first and returns without writing when the dialog gives an empty path. It then
// copies the current texts of the window's controls into the report, so the file shows what the
// last run left in each field, including placeholder captions the run never reached.
void Tsurveyplan::Button2Click()
{
    // Starts from the name and .txt suffix below, with the overwrite prompt on.
    SaveDialogOptions options;
    options.initialName = QStringLiteral("TessavikCalc");
    options.defaultSuffix = QStringLiteral("txt");
    options.filter = QStringLiteral("Only text files|*.txt");
    // The dialog falls back to the documents folder where this folder does not exist.
    options.startFolder = QStringLiteral("c:\\");
    options.overwritePrompt = true;
    const QString path = dialogs().saveFileName(this, options);
    if (path.isEmpty())
        return;

    // Every text line starts with this four-blank indent; the bare QString() entries become empty
    // separator lines.
    const QString in = QStringLiteral("    ");
    QStringList lines;
    // Input fields hold bare numbers, so their units are appended here; result fields and echo
    // labels already carry their units from the run (for example Max_linespacing ends in "
    // metres"), so nothing is added after them.
    lines << in + QStringLiteral("Q U I L L M A R   M U L T I B E A M   L I N E   P L A N N I N G")
          << in + QString(67, QChar('-')) << QString() << in + QStringLiteral("Sonar Type: ") + lblSonar_type->text()
          << QString()
          << in + QStringLiteral("Selected MINIMIM depth:............") + edtAltitude->text() + QStringLiteral(" m")
          << in + QStringLiteral("Selected MAXIMUM depth:............") + edtMaximum_depth->text() +
                 QStringLiteral(" m")
          << in + QStringLiteral("Selected Overlap:..................") + edtPercent_overlap->text() +
                 QStringLiteral(" %")
          << in + QStringLiteral("Width of Swath:....................") + edtSwathwidth->text() + QStringLiteral("° ")
          << QString()
          << in + QStringLiteral("Max range setting: ") + Max_range->text() +
                 QStringLiteral(" metres   Max ping rate setting: ") + Max_pingrate->text() + QStringLiteral(" p/sec")
          << QString()
          << in + QStringLiteral("Sound velocity: ") + Soundvelocity->text() +
                 QStringLiteral(" m/sec    Vessel speed: ") + StaticText38->text()
          << QString()
          << in + QStringLiteral("Selected sonar frequency:............") + edtFreq->text() + QStringLiteral(" kHz")
          << in + QStringLiteral("BEAMWIDTH:.......   Along track: ") + edtAlongbeam->text() +
                 QStringLiteral("°    Across track: ") + edtAcrossbeam->text() + QStringLiteral("° ")
          << QString() << QString() << QString()
          << in + QStringLiteral("Maximum LINESPACING for ") + StaticText27->text() +
                 QStringLiteral(" swath overlap = ") + Max_linespacing->text()
          << in + QStringLiteral("Maximum SPEED for ") + StaticText30->text() +
                 QStringLiteral(" along track coverage = ") + Max_speed->text()
          << QString()
          << in + QStringLiteral("Suggested RANGE setting for selected MIN and MAX depth: R >") +
                 Suggested_rangesetting->text()
          << QString()
          << in + QStringLiteral("ALONGTRACK coverage calculated for NADIR for selected range setting (") +
                 StaticText11->text() + QStringLiteral(")")
          << in + QStringLiteral("and selected speed (") + StaticText38->text() + QStringLiteral(") = ") + No_17->text()
          << QString()
          << in + QStringLiteral("Max PING RATE at soundvelocity = ") + Dynamic_SV_text->text() +
                 QStringLiteral(" and range setting ") + Maxrangesetting->text() + QStringLiteral("= ") + No_16->text()
          << in + QStringLiteral("Max SWATH COVERAGE at depth ") + StaticText33->text() + QStringLiteral(" = ") +
                 No_5->text() + QStringLiteral(" m")
          << in + QStringLiteral("Max SWATH WIDTH at selected MAX depth and range setting = ") + No_14->text()
          << QString()
          << in + QStringLiteral("Across track footprint at nadir at depth ") + StaticText41->text() +
                 QStringLiteral(" = ") + No_7->text() + QStringLiteral(" m")
          << in + QStringLiteral("Along track footprint at nadir at depth ") + StaticText45->text() +
                 QStringLiteral(" = ") + No_6->text() + QStringLiteral(" m")
          << QString()
          << in + QStringLiteral("Worst case across track footprint at depth ") + StaticText47->text() +
                 QStringLiteral(" at beam ") + StaticText42->text() + QStringLiteral(" = ") + No_15->text() +
                 QStringLiteral(" m ")
          << in + QStringLiteral("Worst case along track footprint at depth ") + StaticText61->text() +
                 QStringLiteral(" at beam ") + StaticText62->text() + QStringLiteral(" = ") + Worst_along->text() +
                 QStringLiteral(" m")
          << QString() << QString() << QString()
          << in + QStringLiteral("CALCULATION OF COVERAGE ETC ON SELECTED LINESPACING  ") + edtLinespace->text() +
                 QStringLiteral(" METRES")
          << QString()
          << in + QStringLiteral("Swath width for MAXIMUM depth ") + StaticText23->text() + QStringLiteral(" = ") +
                 Swath_maxdepth->text()
          << in + QStringLiteral("Swath width for MINIMUM depth ") + StaticText65->text() + QStringLiteral(" = ") +
                 Swath_mindepth->text()
          << QString()
          << in + QStringLiteral("Percent coverage for MAXIMUM depth ") + StaticText23->text() + QStringLiteral(" = ") +
                 Cover_maxdepth->text()
          << in + QStringLiteral("Percent coverage for MINIMUM depth ") + StaticText65->text() + QStringLiteral(" = ") +
                 Cover_mindepth->text();
    // Seven empty lines separate the last coverage line from the publisher block.
    for (int i = 0; i < 7; ++i)
        lines << QString();
    // The publisher block: name, postal address, country, phone, e-mail, web.
    lines << publisher::contactBlock(QString::fromLatin1(publisher::name()) +
                                     QStringLiteral(" -  Hydrographic Consultancy"));
    // The lines go to the chosen path in one call, after the whole list is built.
    ansi::writeLines(path, lines);
}
