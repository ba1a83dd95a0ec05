/*
 * Turns the calculator window into a PDF report. write first saves the chart tab as a BMP next to
 * the report, because the PDF draws that image back from the file. It then places everything at
 * fixed coordinates: title, system names, the four result values beside the picture, section
 * headings, the kPairs parameter rows, the project box and finally the box outlines. Every printed
 * value is the current text of a named child widget found by textOf, so a renamed widget stops the
 * report with an exception. The button handler supplies the positioning text, the GNSS mode and
 * the current directory.
 */
#include "tpu/tpu_report.h"

#include "tpu/tpu_window.h"

#include "common/errors.h"
#include "common/publisher.h"
#include "common/safe_file.h"
#include "components/pdfwriter/pdf_writer.h"

#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>


namespace tpu_report {

namespace {

// Looks for a QLineEdit of that object name first and a QLabel second, so the date label is found
// as well as the edits. When neither exists it throws QuillmarError naming the field.
QString textOf(const QWidget *window, const char *name)
{
    const QString n = QString::fromLatin1(name);
    if (auto *edit = window->findChild<QLineEdit *>(n))
        return edit->text();
    if (auto *label = window->findChild<QLabel *>(n))
        return label->text();
    throw QuillmarError(QStringLiteral("Field %1 not found").arg(n));
}

// One label-and-value pair of a parameter row: the label, its run of blanks and
// its unit at the label's x; the field's text inside the blanks at the value's x.
struct Pair {
    double y;
    double labelX;
    const char *label;
    // Number of spaces added after the label and before the unit; the value printed at valueX
    // falls inside this gap. E.g. "Swath width:", 10 blanks and "°" start at x 60, and the swath
    // text starts at x 140.
    int blanks;
    const char *unit;
    double valueX;
    const char *field;
    // The row is printed only when write gets dgnss true. These are the vessel and tide fields
    // that Button2Click zeroes in RTK mode.
    bool dgnssOnly;
};

// Rows sharing a y form one printed line with pairs at x 60, 200 and 350; the beamwidth line uses
// 60 and 300. Rows step 15 within a section, and the larger gaps leave room for the headings at y
// 365, 455, 515, 575, 620 and 665.
const Pair kPairs[] = {
    {385, 60, "Swath width:", 10, "\u00B0", 140, "edt_Swath_width", false},
    {385, 200, "Pulse length:", 10, "\u00B5s", 280, "edt_Pulse_duration", false},
    {385, 350, "Frequency:", 10, "kHz", 420, "edt_frq", false},
    {400, 60, "Across-track beamwidth (Nadir):", 0, "", 235, "edtAcrossbeam", false},
    {400, 300, "Along-track beamwidth:", 0, "", 430, "edtAlongbeam", false},
    {415, 60, "SD X-offset:", 13, "m", 140, "edt_sonar_x_off", false},
    {415, 200, "SD Y-offset:", 13, "m", 280, "edt_sonar_y_off", false},
    {415, 350, "SD Z-offset:", 10, "m", 420, "edt_sonar_z_off", false},
    {430, 60, "SD Roll (Patch):", 9, "\u00B0", 149, "edt_Patch_roll", false},
    {430, 200, "SD Pitch (Patch):", 8, "\u00B0", 294, "edt_Patch_pitch", false},
    {430, 350, "SD Yaw (Patch):", 6, "\u00B0", 441, "edt_Patch_yaw", false},
    {475, 60, "Horizontal Accuracy:", 16, "m", 195, "edt_pos_horizontal", false},
    {475, 300, "Vertical Accuracy:", 16, "m", 423, "edt_pos_vertical", false},
    {490, 60, "SD X-offset:", 13, "m", 140, "edt_pos_x_off", false},
    {490, 200, "SD Y-offset:", 13, "m", 280, "edt_pos_y_off", false},
    {490, 350, "SD Z-offset:", 10, "m", 420, "edt_pos_z_off", false},
    {535, 60, "SD Roll:", 14, "\u00B0", 125, "edt_SD_Roll", false},
    {535, 200, "SD Pitch:", 13, "\u00B0", 269, "edt_SD_Pitch", false},
    {535, 350, "SD Heave:", 11, "m", 419, "edt_SD_Heave", false},
    {550, 60, "SD X-offset:", 13, "m", 140, "edt_motion_x_off", false},
    {550, 200, "SD Y-offset:", 13, "m", 280, "edt_motion_y_off", false},
    {550, 350, "SD Z-offset:", 10, "m", 420, "edt_motion_z_off", false},
    {595, 60, "SD Heading:", 16, "\u00B0", 150, "edt_SD_Heading", false},
    {640, 60, "SD Draft:", 13, "m", 127, "edt_SD_Draft", true},
    {640, 200, "SD Settlement:", 13, "m", 299, "edt_SD_Settlement", true},
    {640, 350, "SD Load:", 10, "m", 407, "edt_SD_Load", true},
    {690, 60, "Depth:", 13, "m", 112, "edt_Depth", false},
    {690, 200, "Max Heave:", 13, "m", 284, "edt_Max_heave", false},
    {690, 350, "Tidal SD:", 12, "m", 412, "edt_tidal_SD", true},
    {705, 60, "SD SVS:", 13, "m/s", 117, "edt_SD_SVS", false},
    {705, 200, "SD SVP:", 20, "m/s", 279, "edt_SD_SVP", false},
    {705, 350, "Soundvelocity:", 12, "m/s", 435, "edt_Soundvelocity", false},
};

// Grabs the widget as currently painted, converts it to 24-bit RGB and encodes it as BMP in
// memory. The bytes then go to disk through writeFileSafely, with SaveFailure::CreateMessage
// passed for the failure case.
void savePicture(QWidget *graphs, const QString &path)
{
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    graphs->grab().toImage().convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    writeFileSafely(path, bmp, SaveFailure::CreateMessage);
}

} // namespace

QString pictureName() { return QStringLiteral("TPU_Graph.bmp"); }
QString reportName() { return QStringLiteral("TPU_Report.pdf"); }

// A missing TPU_Graphs tab throws before any file is written. The picture must exist before
// drawImageFile runs, since the PDF reads it back from the folder.
void write(QWidget *window, const QString &positioning, bool dgnss, const QString &folder)
{
    const QDir dir(folder);
    const QString picture = dir.filePath(pictureName());
    QWidget *graphs = window->findChild<QWidget *>(QStringLiteral("TPU_Graphs"));
    if (!graphs)
        throw QuillmarError(QStringLiteral("Field TPU_Graphs not found"));
    savePicture(graphs, picture);

    const QString arial = QStringLiteral("Arial");
    PdfWriter pdf(dir.filePath(reportName()));
    pdf.setOneColumnLayout(true);
    pdf.setOpenWhenWritten(true);
    pdf.beginDoc();

    pdf.setFont(arial, 20, PdfWriter::Bold | PdfWriter::Underline);
    pdf.textOut(190, 20, QStringLiteral("TPU Calculation Report"));
    pdf.setFont(arial, 12);
    pdf.textOut(215, 45, QStringLiteral("(Total Propagated Uncertainty)"));
    pdf.drawImageFile(picture, QRectF(70, 150, 380, 200));
    pdf.setFont(arial, 7);
    // The small footer sits at y 800, below the project box, which ends at 785.
    pdf.textOut(70, 800, publisher::reportLine());

    // Systems box.
    const struct {
        double y, labelX;
        const char *label;
        double valueX;
        QString value;
    } systems[] = {
        {78, 53, "Multibeam system: ", 170, textOf(window, "edt_Selected_sonar")},
        {78, 308, "Positioning: ", 380, positioning},
        {110, 53, "Motion sensor: ", 170, textOf(window, "edt_Selected_Motion")},
        {110, 308, "Heading system: ", 410, textOf(window, "edt_Selected_Heading")},
    };
    // Each row prints a bold label and then a plain value on the same line. The rows at y 78 and
    // 110 fall inside the 30-high boxes drawn at y 70 and 100. Label x 53 and 308 sit on either
    // side of the divider at x 300.
    for (const auto &s : systems) {
        pdf.setFont(arial, 12, PdfWriter::Bold);
        pdf.textOut(s.labelX, s.y, QString::fromUtf8(s.label));
        pdf.setFont(arial, 12);
        pdf.textOut(s.valueX, s.y, s.value);
    }

    // Results beside the picture.
    const char *resultLabels[] = {"Max TVU (m): ", "Min TVU (m): ", "Max THU (m): ", "Min THU (m): "};
    const char *resultFields[] = {"edt_Max_TVU", "edt_Min_TVU", "edt_Max_THU", "edt_Min_THU"};
    const double resultY[] = {160, 200, 260, 300};
    // Each value is printed 15 below its label in the column at x 470, right of the picture, which
    // spans x 70 to 450.
    for (int i = 0; i < 4; ++i) {
        pdf.setFont(arial, 12, PdfWriter::Bold);
        pdf.textOut(470, resultY[i], QString::fromLatin1(resultLabels[i]));
        pdf.setFont(arial, 12);
        pdf.textOut(470, resultY[i] + 15, textOf(window, resultFields[i]));
    }

    pdf.setFont(arial, 14, PdfWriter::Bold | PdfWriter::Underline);
    pdf.textOut(60, 365, QStringLiteral("Multibeam Parameters"));
    pdf.textOut(60, 455, QStringLiteral("Position Parameters"));
    pdf.textOut(60, 515, QStringLiteral("Motion Sensor Parameters"));
    pdf.textOut(60, 575, QStringLiteral("Heading Sensor Parameters"));
    pdf.textOut(60, 620, QStringLiteral("Vessel Parameters"));
    pdf.textOut(60, 665, QStringLiteral("Environmental Parameters"));

    pdf.setFont(arial, 12);
    // One font serves every row. A DGNSS-only row in RTK mode is skipped before its field is read.
    for (const Pair &p : kPairs) {
        if (p.dgnssOnly && !dgnss)
            continue;
        pdf.textOut(p.labelX, p.y,
                    QString::fromUtf8(p.label) + QString(p.blanks, QChar(' ')) + QString::fromUtf8(p.unit));
        pdf.textOut(p.valueX, p.y, textOf(window, p.field));
    }

    // Project box.
    pdf.setFont(arial, 10, PdfWriter::Bold | PdfWriter::Underline);
    pdf.textOut(55, 727, QStringLiteral("Contractor:"));
    pdf.textOut(55, 757, QStringLiteral("Client:"));
    pdf.textOut(305, 727, QStringLiteral("Project:"));
    pdf.textOut(305, 757, QStringLiteral("Operator:"));
    pdf.textOut(430, 757, QStringLiteral("Date:"));
    pdf.setFont(arial, 9);
    pdf.textOut(55, 740, textOf(window, "edt_Contractor"));
    pdf.textOut(55, 770, textOf(window, "edt_Client"));
    pdf.textOut(305, 740, textOf(window, "edt_Project"));
    pdf.textOut(305, 770, textOf(window, "edt_Operator"));
    pdf.textOut(430, 770, textOf(window, "lbl_Date"));

    // Two stacked 500×30 boxes are drawn for the systems (y 70–130) and two for the project (y
    // 725–785). Vertical lines split them at x 300, and the project box is also split at x 425,
    // between Operator and Date.
    pdf.drawRect(QRectF(50, 70, 500, 30));
    pdf.drawRect(QRectF(50, 100, 500, 30));
    pdf.drawLine(QPointF(300, 70), QPointF(300, 130));
    pdf.drawRect(QRectF(50, 725, 500, 30));
    pdf.drawRect(QRectF(50, 755, 500, 30));
    pdf.drawLine(QPointF(300, 725), QPointF(300, 785));
    pdf.drawLine(QPointF(425, 725), QPointF(425, 785));

    pdf.endDoc();
}

} // namespace tpu_report

// "Print PDF Report": from what the window shows now, into the working folder.
void TTPU_Calculator::btn_Print_PDFClick()
{
    // The folder is the process's current directory, and the DGNSS flag is the inverse of the RTK
    // radio button's state.
    tpu_report::write(this, positioningDescription(), !isRtk(), QDir::currentPath());
}
