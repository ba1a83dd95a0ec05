/*
 * Builds the plain-text results file of the coverage window. coverageReportLines lays out the
 * report from texts copied from the window's controls. The window's save handler asks for a path,
 * gathers those texts into a CoverageReportTexts and hands the finished lines to the ANSI text
 * writer. No value is recomputed here, so the file repeats whatever the controls show at the
 * moment of saving.
 */
#include "coverage/coverage_report.h"

#include "common/ansi_text_file.h"
#include "common/dialogs.h"
#include "common/publisher.h"
#include "coverage/coverage_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

// Lines are appended in a fixed order and values are joined to their captions untrimmed. A text's
// leading blank, such as the one in the mission-mode text, lands in the file as it is. Only two
// flags change the layout: dualHead adds the separation row and the dual-width and overlap rows,
// and equiangle adds the box-angle row.
QStringList coverageReportLines(const CoverageReportTexts &t)
{
    // Appended after the angle texts that hold bare digits: mount angle, sector, rotation, worst
    // angle and beam angle. The beam-width texts already end in a degree sign, so they get none.
    const QString deg = QStringLiteral("\u00B0");
    // Indent of every value row. Section headings use four leading blanks instead.
    const QString indent = QStringLiteral("           ");
    QStringList lines;
    // The title rule is 78 dashes after four blanks. The model rule is "- " repeated 29 times, 58
    // characters after three blanks.
    lines << QStringLiteral("    Quillmar   V2Idazu  Coverage Calculator")
          << QStringLiteral("    ") + QString(78, QChar('-')) << QString()
          << QStringLiteral("    Sonar Type: ") + t.modelText
          << QStringLiteral("   ") + QStringLiteral("- ").repeated(29) << QString()
          << QStringLiteral("    Ocean Settings:") << QString()
          << indent + QStringLiteral("Sound velocity (default): 1500 m/sec") << QString() << QString()
          << QStringLiteral("    Installation Settings:") << QString()
          << indent + QStringLiteral("Sonar head tilt:.........") + t.mountAngle + deg +
                 QStringLiteral("  (mounting angle) ")
          << QString() << QStringLiteral("    Sonar Settings:") << QString()
          << indent + QStringLiteral("Selected Freq.:..........") + t.frequency + QStringLiteral("kHz ")
          << indent + QStringLiteral("Alongtrack beamwidh:.....") + t.alongBeam + QStringLiteral(" (centre beam)")
          << indent + QStringLiteral("Acrosstrack beamwidth:...") + t.acrossBeam + QStringLiteral(" (centre beam)")
          << indent + QStringLiteral("Sector Coverage :........") + t.sector + deg + QStringLiteral(" (swath width)")
          << indent + QStringLiteral("Sector rotate :..........") + t.rotation + deg + QChar(' ')
          << indent + QStringLiteral("Mission mode :...........") + t.missionMode
          << indent + QStringLiteral("Selected Range :..........") + t.range + QStringLiteral(" m")
          << QStringLiteral("          ") + QStringLiteral("- ").repeated(28)
          << indent + QStringLiteral("Altitude/depth:.......") + t.altitude + QStringLiteral(" m");
    if (t.dualHead)
        lines << indent + QStringLiteral("Dual head separation:.") + t.separation +
                     QStringLiteral(" m (horizontal distance between heads)");
    lines << QString() << QStringLiteral("    Calculations:") << QString();
    // In single-head mode the window clears these two fields, so leaving the rows out keeps empty
    // values out of the file.
    if (t.dualHead)
        lines << indent + QStringLiteral("Dual head seabed coverage:....") + t.dualWidth + QStringLiteral(" m")
              << indent + QStringLiteral("Overlap centre area:..........") + t.overlap + QStringLiteral(" m")
              << QString();
    lines << indent + QStringLiteral("Single head seabed coverage:.....") + t.singleWidth + QStringLiteral(" m")
          << indent + QStringLiteral("Along track footprint at nadir:..") + t.alongFootprint + QStringLiteral(" m")
          << indent + QStringLiteral("Across track footprint at nadir:.") + t.acrossFootprint + QStringLiteral(" m")
          << indent + QStringLiteral("Worst case Across track footprint. ") + t.worstFootprint +
                 QStringLiteral(" m at ") + t.worstAngle + deg + QStringLiteral(" from nadir")
          << indent + QStringLiteral("Coverage ratio:....") + t.coverageRatio + QStringLiteral(" x waterdepth  ") +
                 t.headConfiguration
          << QString()
          << QStringLiteral("    Beam footprint hits in area - At survey speed ") + t.speed +
                 (t.speedInKnots ? QStringLiteral(" knots") : QStringLiteral(" m/sec:"))
          << QString();
    // The box angle only matters in equiangle sampling; in equidistant mode the window forces the
    // field to 0.
    if (t.equiangle)
        lines << indent + QStringLiteral("Outer edge of box at ") + t.beamAngle + deg + QStringLiteral(" from nadir");
    lines << QString()
          << indent + QStringLiteral("Max ping rate: ") + t.pingRate +
                 QStringLiteral("     Number of Soundings per ping: ") + t.soundings
          << QString()
          << indent + QStringLiteral("1 x 1 m box: ") + t.hits1 + QStringLiteral(" beam centre hits     (") +
                 t.hitsAlong1 + QStringLiteral(" along track and ") + t.hitsAcross1 + QStringLiteral(" across track)")
          << indent + t.targetSize + QStringLiteral(" x ") + t.targetSize + QStringLiteral(" m box: ") + t.hitsL +
                 QStringLiteral(" beam centre hits    (") + t.hitsAlongL + QStringLiteral(" along track and ") +
                 t.hitsAcrossL + QStringLiteral(" across track)");
    // Thirteen blank lines separate the results from the contact block.
    for (int i = 0; i < 13; ++i)
        lines << QString();
    lines << publisher::contactBlock(QString::fromLatin1(publisher::name()) +
                                     QStringLiteral(" - Hydrographic Consultancy"));
    return lines;
}

// Saves the current window texts as a report. An empty path means the dialog was cancelled, and
// nothing is written.
void TV2IdazuCoverage::btnSavetoTxtClick()
{
    SaveDialogOptions options;
    options.initialName = QStringLiteral("SonarCalcutation.txt");
    options.overwritePrompt = true;
    options.createPrompt = true;
    const QString path = dialogs().saveFileName(this, options);
    if (path.isEmpty())
        return;

    // Each value is read straight from its control, including the hidden worst-footprint field and
    // the hidden model and mission-mode labels, which writeResults fills only for this file.
    CoverageReportTexts t;
    t.modelText = lblSonar_type->text();
    t.mountAngle = edtmount_ang->text();
    t.frequency = edtFreq->text();
    t.alongBeam = edtAlongbeam->text();
    t.acrossBeam = edtAcrossbeam->text();
    t.sector = edtSector->text();
    t.rotation = edtRotate->text();
    t.missionMode = lblmissionmode->text();
    t.range = edtRange_select->text();
    t.altitude = edtAltitude->text();
    t.dualHead = rbnDual_h->isChecked();
    t.separation = edtSelect_distance->text();
    t.dualWidth = edtNo_1->text();
    t.overlap = edtNo_4->text();
    t.singleWidth = edtNo_5->text();
    t.alongFootprint = edtNo_6->text();
    t.acrossFootprint = edtNo_7->text();
    t.worstFootprint = edtNo_14->text();
    t.worstAngle = lblW_acrossangle->text();
    t.coverageRatio = lblCoverage_2->text();
    // Taken from the dual-head radio at save time rather than from the label showing the
    // configuration.
    t.headConfiguration = t.dualHead ? QStringLiteral("(Dual Head)") : QStringLiteral("(Single Head)");
    t.speed = edtSpeed_input->text();
    t.speedInKnots = rbnknots->isChecked();
    t.equiangle = rbnEA->isChecked();
    t.beamAngle = edtSelect_Beam_Angle->text();
    t.pingRate = stPingrate->text();
    // The count comes from the radio, since the sounding choice has no text field.
    t.soundings = m_beams1024->isChecked() ? QStringLiteral("1024") : QStringLiteral("256");
    t.hits1 = edt_1x1total_A3->text();
    t.hitsAlong1 = edt_1along_A1->text();
    t.hitsAcross1 = edt_1across_A2->text();
    // Only the along-track size is copied; the across-track field mirrors it after every
    // recalculation.
    t.targetSize = edtLengthAlong->text();
    t.hitsL = edt_xxxtotal_B3->text();
    t.hitsAlongL = edt_xalong_B1->text();
    t.hitsAcrossL = edt_xacross_B2->text();
    // A failed write leaves the old file as it was and reaches the error box.
    ansi::writeLines(path, coverageReportLines(t));
}
