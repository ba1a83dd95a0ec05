/*
 * Builds and drives the coverage calculator window. The constructor lays out input rows with spin
 * buttons, read-only result fields, the target-hits panel, a two-series chart and a head-tilt
 * picture, then binds every input field and radio to CalculateClick. CalculateClick reads and
 * repairs the inputs, narrows the spin limits to the chosen model and runs computeCoverage. It
 * then writes corrected inputs back and fills the results, chart and picture. Writes through
 * field::write start a field's change handler as typing would, so one recalculation can start
 * nested ones. The input corrections are written only when they differ from what was read, which
 * lets the nesting settle.
 */
#include "coverage/coverage_window.h"

#include "common/dialogs.h"
#include "common/errors.h"
#include "common/field_write.h"
#include "common/number_text.h"
#include "common/window_support.h"
#include "components/linechart/line_chart.h"
#include "components/updown/updown.h"
#include "coverage/coverage_model.h"
#include "coverage/head_tilt_picture.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include <algorithm>

// Global handle for the window; it starts null.
TV2IdazuCoverage *V2IdazuCoverage = nullptr;

namespace
{

// The last altitude that could be read, shared by every coverage window: an
// unreadable altitude field falls back on it.
int lastReadableAltitude = 0;

// Appended to angle values and beam widths in the window's texts.
const QString degreeSign = QStringLiteral("\u00B0");

// Digits fields accept only unsigned digit strings, Signed fields accept any single line of text,
// and Output fields are read-only results.
enum class FieldKind { Digits, Signed, Output };

// All fields are right-aligned. The validator is parented to the edit, so it lives exactly as long
// as the field.
QLineEdit *makeEdit(QWidget *parent, const char *name, const QString &text, QRect geometry, FieldKind kind)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometry);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Click focus keeps read-only result fields out of the Tab order while still letting their
    // text be selected.
    if (kind == FieldKind::Output) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::ClickFocus);
    } else if (kind == FieldKind::Digits) {
        // The pattern also matches the empty string, so a field may be emptied. CalculateClick
        // then supplies a default or a fallback.
        static const QRegularExpression digits(QStringLiteral("[0-9]*"));
        edit->setValidator(new QRegularExpressionValidator(digits, edit));
    } else {
        // One line, as a single-line field holds: a pasted line break would
        // split this field's line in the saved results file.
        static const QRegularExpression oneLine(QStringLiteral("[^\\r\\n]*"));
        // No numeric check is made here; the sign and digits are left to the number reader in
        // CalculateClick.
        edit->setValidator(new QRegularExpressionValidator(oneLine, edit));
    }
    return edit;
}

QRadioButton *makeRadio(QWidget *parent, const char *name, const QString &text, QRect geometry, bool checked = false)
{
    auto *radio = new QRadioButton(text, parent);
    radio->setObjectName(QString::fromLatin1(name));
    radio->setGeometry(geometry);
    radio->setChecked(checked);
    return radio;
}

// A borderless holder that makes its radio buttons one exclusive choice.
QWidget *makeChoice(QWidget *parent, QRect geometry, const char *name)
{
    auto *holder = new QWidget(parent);
    holder->setObjectName(QString::fromLatin1(name));
    holder->setGeometry(geometry);
    return holder;
}

void setFontPixels(QWidget *widget, int pixels, bool bold = false)
{
    QFont font = widget->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    widget->setFont(font);
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, colour);
    widget->setPalette(pal);
}

// Whole-number hit counts; adding 0.0 turns a negative zero into "0".
QString wholeText(double value)
{
    return num::fixed(value + 0.0, 0, 0);
}

// Row geometry of the left column: caption, field, spin button.
constexpr int captionX = 10;
// Field rows end at x 265, and each UpDown places its buttons at its field's right edge.
constexpr int captionWidth = 200;
constexpr int fieldX = 215;
constexpr int fieldWidth = 50;
constexpr int rowHeight = 21;

} // namespace

// The build steps run before the chart and the picture are made. bindHandlers runs last, once
// every field, the chart and the picture exist, because CalculateClick touches all of them.
// Setting initial texts and checked states before binding therefore starts no recalculation.
TV2IdazuCoverage::TV2IdazuCoverage(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("V2IdazuCoverage"));
    setWindowTitle(QStringLiteral("Coverage Vevar Sonars/Ping"));
    setFixedClientSize(this, 1172, 721, true);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("imgLogo"));
    logo->setGeometry(10, 6, 208, 48);
    logo->setPixmap(QPixmap(QStringLiteral(":/pictures/sonar_logo.png"))
                        .scaled(logo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    auto *title = makeLabel(this, QStringLiteral("Coverage Calculator"), QRect(240, 12, 400, 36), "lblTitle");
    setFontPixels(title, 26, true);
    setTextColour(title, QColor(0, 0, 128));
    auto *publisherName = makeLabel(this, QStringLiteral("Quillmar"), QRect(10, 692, 150, 22), "lblPublisher");
    setFontPixels(publisherName, 16, true);
    setTextColour(publisherName, QColor(0, 0, 128));

    buildInputs();
    buildOutputs();
    buildTargetHits();

    // Series 0 is the dual-head curve and series 1 the single-head curve; CalculateClick fills
    // them by these indices.
    Coverage = new LineChart(this);
    Coverage->setObjectName(QStringLiteral("Coverage"));
    Coverage->setGeometry(385, 60, 501, 392);
    Coverage->addSeries(QStringLiteral("Dual Head Coverage"), Qt::red, 2, Qt::SolidLine);
    Coverage->addSeries(QStringLiteral("Single Head Coverage"), Qt::blue, 2, Qt::DashLine);
    Coverage->setLegendVisible(false);
    Coverage->setTitle(QStringLiteral("Swath Width vs. Depth"));
    Coverage->setAxisTitles(QStringLiteral("Depth (m)"), QStringLiteral("Swath Width (m)"));
    // Lower right: below both curves for any depth short of the range setting.
    Coverage->addTextLabel(QStringLiteral("Dual Head Coverage"), Qt::red, QPointF(0.40, 0.72));
    Coverage->addTextLabel(QStringLiteral("Single Head Coverage"), Qt::blue, QPointF(0.40, 0.82));

    // The picture gets the head view at the end of every recalculation.
    m_picture = new HeadTiltPicture(this);
    auto *pictureCaption = makeLabel(this, QStringLiteral("Visualization only - Not true scale!"),
                                     QRect(385, 663, 501, 18), "lblVisualization");
    pictureCaption->setAlignment(Qt::AlignCenter);

    auto *save = new QPushButton(QStringLiteral("Save Values to text file"), this);
    save->setObjectName(QStringLiteral("btnSavetoTxt"));
    save->setGeometry(896, 676, 170, 30);
    auto *exitButton = new QPushButton(QStringLiteral("Exit"), this);
    exitButton->setObjectName(QStringLiteral("btnExit"));
    exitButton->setGeometry(1074, 676, 88, 30);
    connectGuarded(save, &QPushButton::clicked, this, [this] { btnSavetoTxtClick(); });
    connectGuarded(exitButton, &QPushButton::clicked, this, [this] { ExitClick(); });

    // Connects every input to CalculateClick; the first calculation happens on first show.
    bindHandlers();
}

// Creates the model choice and the numeric input rows with their spin buttons. The spin limits set
// here are starting values; CalculateClick narrows several of them to the chosen model.
void TV2IdazuCoverage::buildInputs()
{
    makeLabel(this, QStringLiteral("Select system"), QRect(10, 62, 90, 18), "lblSelect_system");
    auto *arrow = new QLabel(this);
    arrow->setObjectName(QStringLiteral("imgArrow"));
    arrow->setGeometry(104, 60, 40, 22);
    arrow->setPixmap(QPixmap(QStringLiteral(":/pictures/arrow.png"))
                         .scaled(arrow->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    arrow->setToolTip(QStringLiteral("Start Here"));

    auto *models = new QGroupBox(this);
    models->setObjectName(QStringLiteral("grpSelect_system"));
    models->setGeometry(10, 82, 190, 172);
    struct Entry {
        SonarModel model;
        const char *name;
    };
    // Display order, which differs from the enum order; the buttons are still stored by enum
    // value.
    const Entry order[] = {
        {SonarModel::Duziv2026, "rbnDuziv2026"}, {SonarModel::Duziv2026LowFrequency, "rbnDuziv2026_100"},
        {SonarModel::Vadid2024, "rbnVadid2024"}, {SonarModel::Vadid2024Uhr, "rbnVadid2024_UHR"},
        {SonarModel::Zedav2022, "rbnZedav2022"}, {SonarModel::Zedav2022Uhr, "rbnZedav2022_UHR"},
        {SonarModel::Zirur2020, "rbnZirur2020"}, {SonarModel::Zirur2020Uhr, "rbnZirur2020_UHR"},
    };
    // Rows start at 8 and step 20, so the eighth button spans 148 to 167, inside the group's
    // 172-pixel height.
    int y = 8;
    for (const Entry &e : order) {
        const SonarModelPreset &preset = sonarModelPreset(e.model);
        // Indexing by the enum value lets CalculateClick turn a checked button's index straight
        // back into its SonarModel. Vadid2024 starts checked, matching the CoverageInputs default.
        m_modelButtons[static_cast<size_t>(e.model)] =
            makeRadio(models, e.name, QString::fromLatin1(preset.choice), QRect(10, y, 174, 19),
                      e.model == SonarModel::Vadid2024);
        y += 20;
    }

    makeLabel(this, QStringLiteral("Select config"), QRect(215, 62, 120, 18), "lblSelect_config");
    auto *config = makeChoice(this, QRect(215, 82, 150, 46), "pnlSelect_config");
    rbnDual_h = makeRadio(config, "rbnDual_h", QStringLiteral("Dual head"), QRect(0, 2, 140, 19));
    rbnSingle_h = makeRadio(config, "rbnSingle_h", QStringLiteral("Single head"), QRect(0, 24, 140, 19), true);

    // Writes the new field and spin button into the members passed by reference. It returns the
    // caption, so rows whose caption is enabled or disabled later can keep it.
    auto row = [this](int y, const QString &caption, const char *editName, const QString &text, FieldKind kind,
                      const char *spinName, int minimum, int maximum, int increment, QLineEdit *&edit,
                      UpDown *&updown) {
        QLabel *label = makeLabel(this, caption, QRect(captionX, y, captionWidth, rowHeight));
        edit = makeEdit(this, editName, text, QRect(fieldX, y, fieldWidth, rowHeight), kind);
        updown = new UpDown(this, spinName, edit, minimum, maximum, increment);
        return label;
    };
    // 160 degrees is the widest sector of any model; CalculateClick later sets the top limit to
    // the chosen model's maxSector.
    row(262, QStringLiteral("Sonar Sector Coverage"), "edtSector", QStringLiteral("140"), FieldKind::Digits,
        "udbSonarSectorCoverage", 10, 160, 10, edtSector, udbSonarSectorCoverage);
    // Signed, because mounting angles may be negative.
    row(288, QStringLiteral("Select mounting angle (a)"), "edtmount_ang", QStringLiteral("0"), FieldKind::Signed,
        "udbMountangel", -30, 30, 1, edtmount_ang, udbMountangel);
    const QString mountHint = QStringLiteral("Select angle between 30 and -30 degrees");
    edtmount_ang->setToolTip(mountHint);
    udbMountangel->setToolTip(mountHint);
    auto *mountNote = makeLabel(this, QStringLiteral("default is 0%1 (horizontal)").arg(degreeSign),
                                QRect(captionX + 12, 309, 200, 14), "lblMount_default");
    setFontPixels(mountNote, 10);
    // Starts at ±75. CalculateClick replaces this with at most ±70, less when the sector leaves no
    // room.
    lblRotate = row(328, QStringLiteral("Sonar Sector Rotate"), "edtRotate", QStringLiteral("0"), FieldKind::Signed,
                    "udbRotate", -75, 75, 5, edtRotate, udbRotate);
    lblRotate->setObjectName(QStringLiteral("lblRotate"));
    lblRotate->setToolTip(QStringLiteral("Rotation is disabled when in Dual Head mode!"));
    row(354, QStringLiteral("Sonar range setting"), "edtRange_select", QStringLiteral("100"), FieldKind::Digits,
        "udbRange", 2, 500, 10, edtRange_select, udbRange);
    // Only whole metres can be typed, though CalculateClick reads the text as a real number.
    lblDistance = row(380, QStringLiteral("Distance between heads (x)"), "edtSelect_distance", QStringLiteral("1"),
                      FieldKind::Digits, "udbDistance", 0, 10, 1, edtSelect_distance, udbDistance);
    lblDistance->setObjectName(QStringLiteral("lblDistance"));
    const QString distanceHint = QStringLiteral("Distance between sonar heads");
    lblDistance->setToolTip(distanceHint);
    edtSelect_distance->setToolTip(distanceHint);
    // 1200 m is the largest maxAltitude among the presets; CalculateClick lowers it to the chosen
    // model's limit.
    row(406, QStringLiteral("Enter altitude/water depth in m "), "edtAltitude", QStringLiteral("10"), FieldKind::Digits,
        "udbAltitude", 1, 1200, 5, edtAltitude, udbAltitude);
    // CalculateClick replaces these limits with the chosen model's frequency band.
    row(432, QStringLiteral("Sonar Frequency (kHz)"), "edtFreq", QStringLiteral("400"), FieldKind::Digits, "udb_Freq",
        170, 450, 10, edtFreq, udb_Freq);
}

// Creates the result rows, the beam widths, the coverage summary and the hidden texts that only
// the results file uses.
void TV2IdazuCoverage::buildOutputs()
{
    // Result rows under the inputs: dashed caption, field, unit.
    auto resultRow = [this](int y, const QString &caption, const char *editName, QLabel **captionLabel = nullptr) {
        // Caption 262 pixels wide, result field at x 274, and the metre unit at x 356.
        QLabel *label = makeLabel(this, caption, QRect(captionX, y, 262, rowHeight));
        if (captionLabel)
            *captionLabel = label;
        QLineEdit *edit = makeEdit(this, editName, QString(), QRect(274, y, 78, rowHeight), FieldKind::Output);
        makeLabel(this, QStringLiteral("m"), QRect(356, y, 14, rowHeight));
        return edit;
    };
    // The two dual-head captions are kept so applyHeadConfiguration can enable or disable them
    // with their fields.
    edtNo_1 = resultRow(470, QStringLiteral("Dual Head Seabed Coverage------------------"), "edtNo_1", &lblNo_1);
    edtNo_4 = resultRow(496, QStringLiteral("Overlap Centre Area  -------------------------"), "edtNo_4", &lblNo_4);
    edtNo_5 = resultRow(522, QStringLiteral("Single head Swath Coverage---------------"), "edtNo_5");
    edtNo_6 = resultRow(548, QStringLiteral("Along track footprint at NADIR-------------"), "edtNo_6");
    QLabel *acrossCaption = nullptr;
    edtNo_7 =
        resultRow(574, QStringLiteral("Across track footprint at NADIR-------------------"), "edtNo_7", &acrossCaption);
    const QString centreHint = QStringLiteral("Measured 0%1 from centre of array! ").arg(degreeSign);
    acrossCaption->setToolTip(centreHint);
    edtNo_7->setToolTip(centreHint);
    // The worst-case footprint goes to the results file only; its angle is shown.
    makeLabel(this, QStringLiteral("Worst case across track footprint ----------"),
              QRect(captionX, 600, 262, rowHeight), "lblWorst_case");
    // Hidden but still written by writeResults, so the save handler can copy its text.
    edtNo_14 = makeEdit(this, "edtNo_14", QString(), QRect(274, 600, 78, rowHeight), FieldKind::Output);
    edtNo_14->setVisible(false);
    // Sits over the hidden field's area, which stays free since that field is never shown.
    makeLabel(this, QStringLiteral("(At"), QRect(270, 600, 20, rowHeight));
    lblW_acrossangle = makeLabel(this, QString(), QRect(290, 600, 22, rowHeight), "lblW_acrossangle");
    lblW_acrossangle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    makeLabel(this, QStringLiteral("%1 from nadir)").arg(degreeSign), QRect(314, 600, 68, rowHeight));

    // Beam widths and the coverage summary, top of the right column.
    constexpr int x = 896;
    makeLabel(this, QStringLiteral("Along track beamwidth"), QRect(x, 62, 190, rowHeight));
    edtAlongbeam = makeEdit(this, "edtAlongbeam", QString(), QRect(1092, 62, 70, rowHeight), FieldKind::Output);
    makeLabel(this, QStringLiteral("Across track center beamwidth"), QRect(x, 88, 190, rowHeight));
    edtAcrossbeam = makeEdit(this, "edtAcrossbeam", QString(), QRect(1092, 88, 70, rowHeight), FieldKind::Output);

    auto *coverageCaption = makeLabel(this, QStringLiteral("Coverage:"), QRect(x, 118, 62, 20));
    setFontPixels(coverageCaption, 12, true);
    // Shows the coverage ratio to one decimal place.
    lblCoverage_2 = makeLabel(this, QString(), QRect(960, 118, 40, 20), "lblCoverage_2");
    setFontPixels(lblCoverage_2, 12, true);
    lblCoverage_2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *depthCaption = makeLabel(this, QStringLiteral("x Water depth"), QRect(1004, 118, 100, 20));
    setFontPixels(depthCaption, 12, true);
    lbl_Dual_or_single = makeLabel(this, QString(), QRect(x, 138, 150, 18), "lbl_Dual_or_single");

    // Adds a caption and an empty value label at a fixed offset, and returns the value label for
    // writeResults to fill.
    auto summary = [this](int y, const QString &caption, const char *name) {
        makeLabel(this, caption, QRect(x, y, 92, 18));
        return makeLabel(this, QString(), QRect(x + 94, y, 150, 18), name);
    };
    StaticText33 = summary(160, QStringLiteral("At Depth: "), "StaticText33");
    StaticText2 = summary(178, QStringLiteral("Range Setting: "), "StaticText2");
    StaticText42 = summary(196, QStringLiteral("Swath Sector: "), "StaticText42");
    makeLabel(this, QStringLiteral("Ping rate;"), QRect(x, 220, 92, 20));
    stPingrate = makeLabel(this, QString(), QRect(x + 94, 220, 120, 20), "stPingrate");
    setFontPixels(stPingrate, 12, true);

    // Texts the results file needs that the window does not show.
    lblSonar_type = makeLabel(this, QString(), QRect(x, 0, 10, 10), "lblSonar_type");
    // Written by writeResults and read by the save handler; it never appears on screen.
    lblSonar_type->setVisible(false);
    lblmissionmode = makeLabel(this, QString(), QRect(x, 0, 10, 10), "lblmissionmode");
    lblmissionmode->setVisible(false);
}

// Creates the target-hits panel: speed and its unit, sampling mode, beam angle, soundings per ping
// and the hit table for the two box sizes.
void TV2IdazuCoverage::buildTargetHits()
{
    auto *panel = new QGroupBox(this);
    panel->setObjectName(QStringLiteral("pnlTarget_hits"));
    panel->setGeometry(892, 246, 272, 306);
    auto *heading = makeLabel(panel, QStringLiteral("Target hits :"), QRect(8, 6, 120, 20), "lblTarget_hits");
    setFontPixels(heading, 13, true);
    makeLabel(panel, QStringLiteral("(Single head  - S/V = 1500 m/s)"), QRect(8, 26, 250, 18));

    makeLabel(panel, QStringLiteral("Select Speed"), QRect(8, 52, 110, rowHeight));
    edtSpeed_input =
        makeEdit(panel, "edtSpeed_input", QStringLiteral("6"), QRect(124, 52, 44, rowHeight), FieldKind::Digits);
    // Speed steps from 1 to 50 in the unit picked by the radios below.
    udbSpeed = new UpDown(panel, "udbSpeed", edtSpeed_input, 1, 50, 1);
    auto *units = makeChoice(panel, QRect(124, 76, 140, 22), "pnlSpeed_unit");
    rbnknots = makeRadio(units, "rbnknots", QStringLiteral("Knots"), QRect(0, 0, 62, 20), true);
    rbnm_per_s = makeRadio(units, "rbnm_per_s", QStringLiteral("m/sec"), QRect(66, 0, 70, 20));

    makeLabel(panel, QStringLiteral("Sampling mode"), QRect(8, 104, 110, 20));
    auto *sampling = makeChoice(panel, QRect(124, 104, 140, 22), "pnlSampling_mode");
    rbnEA = makeRadio(sampling, "rbnEA", QStringLiteral("EA"), QRect(0, 0, 50, 20), true);
    rbnED = makeRadio(sampling, "rbnED", QStringLiteral("ED"), QRect(66, 0, 50, 20));

    makeLabel(panel, QStringLiteral("Degrees from Nadir"), QRect(8, 132, 114, rowHeight));
    edtSelect_Beam_Angle =
        makeEdit(panel, "edtSelect_Beam_Angle", QStringLiteral("0"), QRect(124, 132, 44, rowHeight), FieldKind::Digits);
    // The top limit 80 lasts only until the first recalculation, which sets it from the model and,
    // in equiangle mode, from the swath.
    udbSwathangle = new UpDown(panel, "udbSwathangle", edtSelect_Beam_Angle, 0, 80, 5);

    // The two sounding radios are the only radios in this group box, so they form their own
    // exclusive choice.
    rgp_Number_of_beams = new QGroupBox(QStringLiteral("Number of Soundings / Ping"), panel);
    rgp_Number_of_beams->setObjectName(QStringLiteral("rgp_Number_of_beams"));
    rgp_Number_of_beams->setGeometry(8, 162, 256, 48);
    m_beams256 = makeRadio(rgp_Number_of_beams, "rbn256", QStringLiteral("256 "), QRect(10, 22, 110, 20), true);
    m_beams1024 = makeRadio(rgp_Number_of_beams, "rbn1024", QStringLiteral("1024 "), QRect(134, 22, 110, 20));

    // Hits table: rows for the 1 x 1 m and the L x L m box.
    constexpr int along = 110, across = 162, total = 214, width = 50;
    makeLabel(panel, QStringLiteral("Along"), QRect(along, 222, width, 18))->setAlignment(Qt::AlignCenter);
    makeLabel(panel, QStringLiteral("Across"), QRect(across, 222, width, 18))->setAlignment(Qt::AlignCenter);
    makeLabel(panel, QStringLiteral("Total"), QRect(total, 222, width, 18))->setAlignment(Qt::AlignCenter);
    makeLabel(panel, QStringLiteral(" 1    x   1        m"), QRect(8, 242, 100, rowHeight));
    const QString hitHint = QStringLiteral("A hit is defined as \"the beam centre point in the target area\"");
    // hitHint is captured by reference, which holds because the lambda is used only inside this
    // function. Total fields get no hint.
    auto hitField = [panel, &hitHint](const char *name, int x, int y, bool hint) {
        QLineEdit *e = makeEdit(panel, name, QString(), QRect(x, y, width, rowHeight), FieldKind::Output);
        if (hint)
            e->setToolTip(hitHint);
        return e;
    };
    edt_1along_A1 = hitField("edt_1along_A1", along, 242, true);
    edt_1across_A2 = hitField("edt_1across_A2", across, 242, true);
    edt_1x1total_A3 = hitField("edt_1x1total_A3", total, 242, false);

    // Only the along-track size has a spin button. The across-track field has none and is
    // overwritten with the along-track text on every recalculation, so the box stays square.
    edtLengthAlong =
        makeEdit(panel, "edtLengthAlong", QStringLiteral("2"), QRect(8, 270, 24, rowHeight), FieldKind::Digits);
    udb1x = new UpDown(panel, "udb1x", edtLengthAlong, 1, 99, 1);
    makeLabel(panel, QStringLiteral("x"), QRect(52, 270, 10, rowHeight));
    edtLengthAcross =
        makeEdit(panel, "edtLengthAcross", QStringLiteral("2"), QRect(62, 270, 24, rowHeight), FieldKind::Digits);
    makeLabel(panel, QStringLiteral("m"), QRect(90, 270, 14, rowHeight));
    edt_xalong_B1 = hitField("edt_xalong_B1", along, 270, true);
    edt_xacross_B2 = hitField("edt_xacross_B2", across, 270, true);
    edt_xxxtotal_B3 = hitField("edt_xxxtotal_B3", total, 270, false);
}

// Every input field and radio recalculates on change, including edtLengthAcross, which
// CalculateClick itself writes.
void TV2IdazuCoverage::bindHandlers()
{
    const auto recompute = [this] { CalculateClick(); };
    for (QLineEdit *edit : {edtSector, edtmount_ang, edtRotate, edtRange_select, edtSelect_distance, edtAltitude,
                            edtFreq, edtSpeed_input, edtSelect_Beam_Angle, edtLengthAlong, edtLengthAcross})
        field::onChange(edit, recompute);
    for (QRadioButton *radio : m_modelButtons)
        field::onChange(radio, recompute);
    for (QRadioButton *radio : {rbnDual_h, rbnSingle_h, rbnknots, rbnm_per_s, rbnEA, rbnED, m_beams256, m_beams1024})
        field::onChange(radio, recompute);
    // Focus entering the mount-angle spin buttons also recalculates.
    connectGuarded(udbMountangel, &UpDown::focusEntered, this, recompute);
}

// On the first show only, the window is centred on the main window and calculated once, so the
// result fields are filled. Later shows keep the window's position and results.
void TV2IdazuCoverage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_firstShowDone)
        return;
    m_firstShowDone = true;
    centreOn(this, mainWindowReference());
    runGuarded([this] { CalculateClick(); });
}

void TV2IdazuCoverage::ExitClick()
{
    close();
}

// Recalculates everything from the current inputs. Empty or unreadable inputs are first repaired
// or defaulted, and the spin limits are narrowed to the chosen model. computeCoverage then runs,
// and its corrected inputs are written back before the results, the chart and the picture are
// refreshed.
void TV2IdazuCoverage::CalculateClick()
{
    const bool dualHead = rbnDual_h->isChecked();

    // A readable altitude is remembered for every window. An unreadable one clears the field and
    // falls back on the last reading. With no earlier reading that fallback is 0; computeCoverage
    // raises it to 1 with its invalid-altitude notice, and the 1 is written back below.
    int altitude = 0;
    if (num::tryReadInt(edtAltitude->text(), altitude)) {
        lastReadableAltitude = altitude;
    } else {
        field::write(edtAltitude, QString());
        altitude = lastReadableAltitude;
    }

    // Each default written into an empty field starts a nested recalculation through that field's
    // change handler; the value is then read back from the field.
    if (edtmount_ang->text().isEmpty())
        field::write(edtmount_ang, QStringLiteral("0"));
    const int mountAngle = num::readInt(edtmount_ang->text());

    // An empty frequency becomes 300. Fixed-frequency models replace it with their own frequency,
    // and scaled models keep it.
    if (edtFreq->text().isEmpty())
        field::write(edtFreq, QStringLiteral("300"));
    const int frequency = num::readInt(edtFreq->text());

    if (edtSector->text().isEmpty())
        field::write(edtSector, QStringLiteral("130"));
    const int sector = num::readInt(edtSector->text());
    // Only the field is raised to 10; the local sector keeps its typed value, and computeCoverage
    // applies the same minimum.
    if (sector < 10)
        field::write(edtSector, QStringLiteral("10"));

    if (edtRotate->text().isEmpty())
        field::write(edtRotate, QStringLiteral("0"));
    int rotation = 0;
    // The room is read from the sector spin's maximum, which the previous call set for its model
    // because the new limits come later. Example: maximum 160 and sector 140 give room 80 - 70 =
    // 10, so rotation is limited to -10..10. A sector of 160 or wider leaves room 0.
    if (!dualHead) {
        rotation = num::readInt(edtRotate->text());
        // The sector can only turn as far as the widest sector leaves room for;
        // a sector wider than that leaves none.
        const int room = std::max(0, udbSonarSectorCoverage->maximum() / 2 - sector / 2);
        udbRotate->setRange(std::max(-room, -70), std::min(room, 70));
    }

    const int range = num::readInt(edtRange_select->text());
    // An empty distance is taken as 1 m, matching the field's starting text.
    const double separation = edtSelect_distance->text().isEmpty() ? 1.0 : num::readReal(edtSelect_distance->text());

    SonarModel model = SonarModel::Vadid2024;
    // Takes the checked button with the highest enum value; if none is checked, Vadid2024 stays.
    for (size_t i = 0; i < m_modelButtons.size(); ++i)
        if (m_modelButtons[i]->isChecked())
            model = static_cast<SonarModel>(i);
    const SonarModelPreset &preset = sonarModelPreset(model);
    udbSonarSectorCoverage->setRange(10, preset.maxSector);
    // In equiangle mode this limit is replaced again after the results are known.
    udbSwathangle->setMaximum(preset.maxBeamAngle);
    udb_Freq->setRange(preset.minFrequency, preset.maxFrequency);
    udbAltitude->setMaximum(preset.maxAltitude);

    CoverageInputs in;
    in.model = model;
    in.dualHead = dualHead;
    in.frequency = frequency;
    in.sector = sector;
    in.mountAngle = mountAngle;
    in.rotation = rotation;
    in.range = range;
    in.separation = separation;
    in.altitude = altitude;
    in.soundings = m_beams1024->isChecked() ? 1024 : 256;
    in.speed = num::readInt(edtSpeed_input->text());
    in.speedInKnots = rbnknots->isChecked();
    in.sampling = rbnED->isChecked() ? SamplingMode::Equidistant : SamplingMode::Equiangle;
    in.beamAngle = num::readInt(edtSelect_Beam_Angle->text());
    in.targetSize = num::readInt(edtLengthAlong->text());
    const CoverageResults r = computeCoverage(in);

    // Notices are shown one after another, before any field is corrected.
    for (const QString &notice : r.notices)
        dialogs().showMessage(notice);
    // The altitude goes first: the recomputations that the other write-backs
    // start must find it corrected, or they would repeat its notice.
    if (r.altitude != altitude)
        field::write(edtAltitude, num::integer(r.altitude));
    // computeCoverage raises the range to at least the altitude.
    if (r.range != range)
        field::write(edtRange_select, num::integer(r.range));
    // Changes for fixed-frequency models, and for 700 or 100 carried over into a scaled model,
    // which become 400.
    if (r.frequency != frequency)
        field::write(edtFreq, num::integer(r.frequency));
    // The comparison uses the raised sector, so a sector below 10, already written as 10 above, is
    // not written a second time.
    if (r.sector != std::max(sector, 10))
        field::write(edtSector, num::integer(r.sector));
    // In single mode only; UHR models reset rotation to 0 here. In dual mode the field is set to 0
    // after the results.
    if (!dualHead && r.rotation != rotation)
        field::write(edtRotate, num::integer(r.rotation));

    writeResults(r);
    // The model already ignores rotation with two heads; the field is made to show that.
    if (dualHead)
        field::write(edtRotate, QStringLiteral("0"));
    applyHeadConfiguration(dualHead);

    // Written on every recalculation, so the across-track size always copies the along-track one.
    field::write(edtLengthAcross, edtLengthAlong->text());
    // Equidistant sampling has no box angle, so the field is held at 0. In equiangle mode the
    // angle is limited to the swath: worst angle 70 with sector 140 gives 70 - 140 = -70, so the
    // lowest allowed angle is 0.
    if (in.sampling == SamplingMode::Equidistant) {
        field::write(edtSelect_Beam_Angle, QStringLiteral("0"));
    } else {
        // Only beam angles inside the swath can place the box.
        udbSwathangle->setMaximum(r.maxBeamAngle);
        const int lowest = r.maxBeamAngle - r.sector;
        udbSwathangle->setMinimum(lowest >= 1 ? lowest : 0);
    }

    // Both series are replaced between begin and end of a refill.
    Coverage->beginRefill();
    Coverage->setSeriesPoints(0, r.dualCurve);
    Coverage->setSeriesPoints(1, r.singleCurve);
    Coverage->endRefill();

    // The picture uses the mounting angle as read, but the sector and rotation as the model
    // normalised them.
    m_picture->setView({dualHead, mountAngle, r.sector, r.rotation});
}

// Fills every result control from the results. The depth, range and sector summary copies the
// input fields' texts as corrected, not the numbers in the results.
void TV2IdazuCoverage::writeResults(const CoverageResults &r)
{
    field::write(edtAlongbeam, num::fixed(r.alongBeam, 4, 1) + QChar(' ') + degreeSign);
    field::write(edtAcrossbeam, num::fixed(r.acrossBeam, 4, 1) + QChar(' ') + degreeSign);
    lblCoverage_2->setText(num::fixed(r.coverageRatio, 0, 1));
    lbl_Dual_or_single->setText(rbnDual_h->isChecked() ? QStringLiteral("(Dual Head)")
                                                       : QStringLiteral("(Single Head)"));
    StaticText33->setText(edtAltitude->text() + QStringLiteral(" m"));
    StaticText2->setText(edtRange_select->text() + QStringLiteral(" m"));
    StaticText42->setText(edtSector->text() + QChar(' ') + degreeSign);

    // Dual-head fields are written only in dual mode; in single mode applyHeadConfiguration clears
    // them.
    if (rbnDual_h->isChecked()) {
        field::write(edtNo_1, num::fixed(r.dualWidth, 4, 0));
        // A negative overlap marks that there is none; the model uses -1 for this.
        field::write(edtNo_4, r.overlap < 0 ? QStringLiteral("No Overlap") : num::fixed(r.overlap, 4, 0));
    }
    field::write(edtNo_5, num::fixed(r.singleWidth, 4, 0));
    const QString noCoverage = QStringLiteral("No coverage");
    // When the nadir is outside the swath, both footprints show the no-coverage text. The model
    // does not reset the across-track footprint in that case, so its number is not shown.
    field::write(edtNo_6, r.nadirCovered ? num::fixed(r.alongFootprint, 4, 2) : noCoverage);
    field::write(edtNo_7, r.nadirCovered ? num::fixed(r.acrossFootprint, 4, 2) : noCoverage);
    field::write(edtNo_14, num::fixed(r.worstFootprint, 4, 2));
    // Worst-case angle in whole degrees, shown beside the hidden worst-case footprint field.
    lblW_acrossangle->setText(num::integer(r.worstAngle));
    stPingrate->setText(num::fixed(r.pingRate, 2, 1) + QStringLiteral(" p/s"));

    field::write(edt_1along_A1, wholeText(r.hitsAlong1));
    field::write(edt_1across_A2, wholeText(r.hitsAcross1));
    field::write(edt_1x1total_A3, wholeText(r.hits1));
    field::write(edt_xalong_B1, wholeText(r.hitsAlongL));
    field::write(edt_xacross_B2, wholeText(r.hitsAcrossL));
    field::write(edt_xxxtotal_B3, wholeText(r.hitsL));

    // Hidden texts for the results file; the mission-mode text keeps its leading blank there.
    lblSonar_type->setText(r.modelText);
    lblmissionmode->setText(rbnED->isChecked() ? QStringLiteral(" Equidistant (ED)")
                                               : QStringLiteral(" Equiangle (EA)"));
}

// Enables the separation and dual-result controls only for two heads, and the rotation controls
// only for one. Switching to one head clears the dual results, so no stale values are left in the
// window or in a saved file.
void TV2IdazuCoverage::applyHeadConfiguration(bool dualHead)
{
    for (QWidget *w : std::initializer_list<QWidget *>{lblNo_1, edtNo_1, lblNo_4, edtNo_4, lblDistance,
                                                       edtSelect_distance, udbDistance})
        w->setEnabled(dualHead);
    for (QWidget *w : std::initializer_list<QWidget *>{lblRotate, edtRotate, udbRotate})
        w->setEnabled(!dualHead);
    if (!dualHead) {
        field::write(edtNo_1, QString());
        field::write(edtNo_4, QString());
    }
}
