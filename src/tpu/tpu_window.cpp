/*
 * Builds the TPU calculator window in code and keeps its figures current. The constructor creates
 * the setup tabs, the side controls and two line charts, binds the change handlers, then runs
 * FormCreate. The report and settings code find widgets by object name, so the names set here
 * matter. Most input edits recompute through Button2Click, which reads all fields into TPU_Inputs,
 * runs CalculateTPU and writes the result edits, limit labels and chart series. It remembers the
 * inputs it showed, so nested repeats stop early. The slider holds the depth, mirrored by two
 * edits and a large label. Combo-box handlers apply preset rows by writing fields, and each write
 * can recompute in turn.
 */
#include "tpu/tpu_window.h"

#include "common/errors.h"
#include "common/field_write.h"
#include "common/number_text.h"
#include "common/window_support.h"
#include "components/linechart/line_chart.h"
#include "components/updown/updown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

TTPU_Calculator *TPU_Calculator = nullptr;

namespace
{

// Positioning text for each GNSS mode, kept in m_positioning. It is set to RTK at start-up and
// replaced by rdg_gnss_modeClick on each mode switch.
const QString kRtkDescription = QStringLiteral("RTK (Accurate height)");
const QString kDgnssDescription = QStringLiteral("Differential (Unreliable height)");

// One sonar row, matched to the list by its item text. swath and frequency become UpDown positions
// within 10..swathMax and frequencyMin..frequencyMax. nominalFrequency, along0 and across0 feed
// beamWidthAt. E.g. "Zirur 2020 700 kHz" has minimum and maximum 700, which pins the frequency.
struct SonarPreset {
    const char *item;
    int swath, swathMax;
    int frequency, frequencyMin, frequencyMax;
    int nominalFrequency;
    double along0, across0; // degrees at the nominal frequency
    int depthMax;           // m, the depth slider's maximum
};

// "Default" is not a row: it keeps every setting and only renames.
const SonarPreset kSonarPresets[] = {
    {"Zirur 2020", 120, 130, 400, 200, 400, 400, 2.0, 2.0, 100},
    {"Zirur 2020 700 kHz", 60, 60, 700, 700, 700, 700, 1.0, 1.0, 50},
    {"Zedav 2022", 130, 160, 400, 170, 450, 400, 1.0, 1.0, 500},
    {"Zedav 2022 700 kHz", 70, 70, 700, 700, 700, 700, 0.6, 0.6, 100},
    {"Vadid 2024", 130, 160, 400, 170, 450, 400, 1.0, 0.5, 500},
    {"Vadid 2024 700 kHz", 70, 70, 700, 700, 700, 700, 0.6, 0.3, 100},
    {"Duziv 2026", 130, 160, 400, 170, 450, 400, 0.5, 0.5, 500},
    {"Duziv 2026   90 kHz", 130, 160, 90, 90, 100, 100, 2.0, 2.0, 1000},
};

// Unchanged leaves the GNSS Aiding group as it is, Disabled greys it and keeps its choice, and
// EnabledRtk enables it and checks RTK.
enum class Aiding { Unchanged, Disabled, EnabledRtk };
// How a preset treats the antenna-separation group. Enabled2m enables it and checks 2 m, and
// DisabledKeep greys it and keeps its choice. Disabled2m greys it and checks 2 m, but only the
// heading handler acts on it.
enum class Separation { Unchanged, DisabledKeep, Disabled2m, Enabled2m };

// nullptr = leave that control untouched.
struct MotionPreset {
    const char *item;
    const char *name;
    Aiding aiding;
    const char *rollPitch;
    const char *heave;
    // Index in the sorted heading list. Its items start with 1 to 8, so index n is item n+1; e.g.
    // 1 selects "2 - V2OZ I (Applanix OceanMaster)".
    int headingIndex; // -1: unchanged
    const char *headingName;
    const char *sdHeading;
    Separation separation;
};

const MotionPreset kMotionPresets[] = {
    {"1 - Motion Sensor", "Default", Aiding::Disabled, "0.02", "0.05", -1, nullptr, nullptr, Separation::Unchanged},
    {"2 - V2OZ I (Appl. OceanMaster)", "V2OZ v.I (OceanMaster)", Aiding::EnabledRtk, "0.01", "0.05", 1,
     "V2OZ v.I (OceanMaster)", "0.02", Separation::Enabled2m},
    {"3 - V2OZ II (Appl. Wavemaster)", "V2OZ v.II (WaveMaster)", Aiding::EnabledRtk, "0.02", "0.05", 2,
     "V2OZ v.II (WaveMaster)", "0.03", Separation::Enabled2m},
    {"4 - V2OZ III (Appl. SurfMaster)", "V2OZ v.III (SurfMaster)", Aiding::EnabledRtk, "0.03", "0.05", 3,
     "V2OZ v.III (SurfMaster)", "0.08", Separation::Enabled2m},
    {"5 - Octans (4th)", "Octans (4th generation))", Aiding::Disabled, "0.01", "0.05", 4, "Octans 4th generation",
     "0.05", Separation::DisabledKeep},
    {"6 - Phins", "PHINS", Aiding::Disabled, "0.01", "0.05", 5, "PHINS", "0.01", Separation::DisabledKeep},
    {"7 - SBG Apogee D", "SBG Apogee D", Aiding::EnabledRtk, "0.008", "0.05", 6, "SBG Apogee D", "0.04",
     Separation::Enabled2m},
    {"8 - TSS DMS-25", "TSS DMS-25", Aiding::Unchanged, "0.25", "0.05", -1, nullptr, nullptr, Separation::Unchanged},
};

struct HeadingPreset {
    const char *item;
    const char *name;
    const char *sdHeading;
    Separation separation;
};

const HeadingPreset kHeadingPresets[] = {
    {"1 - Heading Gyro", "Default Heading", "0.03", Separation::DisabledKeep},
    {"2 - V2OZ I (Applanix OceanMaster)", "V2OZ v.I (OceanMaster)", "0.02", Separation::Enabled2m},
    {"3 - V2OZ II (Applanix Wavemaster)", "V2OZ v.II (WaveMaster)", "0.03", Separation::Enabled2m},
    {"4 - V2OZ III (Applanix SurfMaster)", "V2OZ v.III (SurfMaster)", "0.08", Separation::Enabled2m},
    {"5 - Octans (4th)", "Octans 4th generation", "0.05", Separation::Disabled2m},
    {"6 - Phins ", "PHINS", "0.01", Separation::Disabled2m},
    {"7 - SBG Apogee D", "SBG Apogee D", "0.04", Separation::Enabled2m},
    {"8 - Gimbal Gyro type", "Standard Gyro", "0.4", Separation::DisabledKeep},
};

// SD heading by antenna separation (2 m, 4 m), for the heading list's places
// whose sensors use a dual-antenna heading.
struct PlacedPair {
    // A combo-box index, not a table row. Places 1, 2, 3 and 6 are items 2, 3, 4 and 7 of the
    // motion list and of the heading list alike.
    int place;
    const char *first;
    const char *second;
};
// Each first value equals that sensor's preset SD heading, so a preset's figure matches the 2 m
// choice it checks. E.g. place 2 gives 0.03 at 2 m and 0.015 at 4 m.
const PlacedPair kSeparationHeading[] = {
    {1, "0.02", "0.01"}, {2, "0.03", "0.015"}, {3, "0.08", "0.06"}, {6, "0.04", "0.025"}};
// SD roll and pitch by GNSS aiding (RTK, DGNSS), for the motion list's places.
const PlacedPair kAidingRollPitch[] = {
    {1, "0.01", "0.02"}, {2, "0.02", "0.03"}, {3, "0.03", "0.04"}, {6, "0.008", "0.01"}};

// One limit standard. Its index k links r.limits[k], m_standardChecks[k], row k of both limit
// lists, and chart series 2+2k and 3+2k, so the rows must keep this order.
struct Standard {
    const char *legend; // chart legend
    const char *row;    // limit list row
    const char *check;  // check box object name
    const char *caption;
    QColor colour;
    // Initial state of the check box. FormCreate applies it to the chart series.
    bool shownAtStart;
};

const Standard kStandards[6] = {
    {"IHO Special", "IHO Special", "ckb_IHO_Special", "IHO Special Order", QColor(0, 128, 0), true},
    {"IHO Order 1", "IHO Order 1", "ckb_IHO_1", "IHO Order 1", QColor(0, 255, 0), false},
    {"IHO Order 2", "IHO Order 2", "ckb_IHO_2", "IHO Order 2", QColor(128, 0, 128), false},
    {"FSIS-44 Exclusive", "FSIS-44 Excl.", "ckb_FSIS44", "FSIS-44", QColor(0, 0, 255), true},
    {"NL Order A", "NL Order A", "ckb_NL_A", "NL Order A", QColor(255, 0, 0), true},
    {"NL Order B", "NL Order B", "ckb_NL_B", "NL Order B", QColor(255, 0, 255), false},
};

const QColor kNavy(0, 0, 128);

// Stable, case-insensitive sort. Presets are matched by text, so the order matters only to the
// indices that the place tables, headingIndex and FormCreate use.
QStringList sortedItems(QStringList items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return items;
}

QLabel *makeLabel(QWidget *parent, const QString &text, int x, int y, int w, int h = 22)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(x, y, w, h);
    return l;
}

// The object name lets findChild locate the edit. Text is right-aligned for numbers, and the
// sensor-name edits are re-centred afterwards.
QLineEdit *makeEdit(QWidget *parent, const char *name, const QString &text, int x, int y, int w, int h = 22)
{
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setGeometry(x, y, w, h);
    return e;
}

// A radio group: titled box with one radio button per item, named
// <group>_<item index>.
QGroupBox *makeRadioGroup(QWidget *parent, const char *name, const QString &title, const QStringList &items,
                          int columns, QRect geometry, QList<QRadioButton *> &buttons)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(geometry);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(8, 4, 8, 4);
    // Item i goes to row i / columns and column i % columns. With 2 columns RTK and DGNSS sit side
    // by side; with 1 the two separation choices stack.
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items[i], box);
        b->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(name)).arg(i));
        grid->addWidget(b, i / columns, i % columns);
        buttons << b;
    }
    // Callers pass an empty list, so first() is this group's first button, checked by default.
    // items must not be empty.
    buttons.first()->setChecked(true);
    return box;
}

void setLabelText(QLabel *label, const QString &text)
{
    // setText is skipped when the text is unchanged, which is the usual case for the limit and
    // date labels on a recomputation.
    if (label->text() != text)
        label->setText(text);
}

void colourText(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    // Both roles are set, so one call colours labels and check boxes (WindowText) as well as push
    // buttons (ButtonText).
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::ButtonText, colour);
    w->setPalette(p);
}

// A pixelSize of 0 keeps the current size. Underline is always set, so false also clears it.
void makeBold(QWidget *w, int pixelSize = 0, bool underline = false)
{
    QFont f = w->font();
    f.setBold(true);
    f.setUnderline(underline);
    if (pixelSize > 0)
        f.setPixelSize(pixelSize);
    w->setFont(f);
}

} // namespace

TTPU_Calculator::TTPU_Calculator(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TPU_Calculator"));
    setWindowTitle(QStringLiteral("TESSAVIK TPU Calculator"));
    setFixedClientSize(this, 1334, 840);

    buildSetupTabs();
    buildSideControls();
    buildCharts();
    // Every widget must exist before bindHandlers takes its pointer, and the handlers are bound
    // before FormCreate so that its field writes already run them.
    bindHandlers();
    runGuarded([this] { FormCreate(); });
    centreOn(this, nullptr);
}

void TTPU_Calculator::buildSetupTabs()
{
    TPU_Setup = new QTabWidget(this);
    TPU_Setup->setObjectName(QStringLiteral("TPU_Setup"));
    TPU_Setup->setGeometry(8, 72, 1094, 218);
    const QString deg = QStringLiteral("°");

    // Multibeam System
    auto *mb = new QWidget;
    mb->setObjectName(QStringLiteral("MultibeamSystem"));
    cbo_Select_sonar = new QComboBox(mb);
    cbo_Select_sonar->setObjectName(QStringLiteral("cbo_Select_sonar"));
    QStringList sonarItems{QStringLiteral("Default")};
    for (const SonarPreset &p : kSonarPresets)
        sonarItems << QString::fromLatin1(p.item);
    cbo_Select_sonar->addItems(sortedItems(sonarItems));
    cbo_Select_sonar->setGeometry(10, 10, 200, 24);
    makeLabel(mb, QStringLiteral("Selected:"), 10, 42, 60);
    // Start-up sensor name. FormCreate writes it again after selecting the matching list item.
    edt_Selected_sonar = makeEdit(mb, "edt_Selected_sonar", QStringLiteral("Vadid 2024"), 72, 42, 138);
    edt_Selected_sonar->setAlignment(Qt::AlignCenter);
    makeLabel(mb, QStringLiteral("Swath width"), 10, 76, 100);
    edt_Swath_width = makeEdit(mb, "edt_Swath_width", QStringLiteral("130"), 120, 76, 60);
    udb_Swath = new UpDown(mb, "udb_Swath", edt_Swath_width, 10, 160, 10);
    const QString pulseHint = QStringLiteral("1 micro second = 1s / 1.000.000");
    auto *pulseLabel = makeLabel(mb, QStringLiteral("Pulse length\n(µs)"), 10, 102, 100, 34);
    pulseLabel->setToolTip(pulseHint);
    edt_Pulse_duration = makeEdit(mb, "edt_Pulse_duration", QStringLiteral("30"), 120, 108, 60);
    edt_Pulse_duration->setToolTip(pulseHint);
    udb_Pulse_duration = new UpDown(mb, "udb_Pulse_duration", edt_Pulse_duration, 15, 2000, 5);
    makeLabel(mb, QStringLiteral("Frequency (kHz)"), 10, 142, 110);
    edt_frq = makeEdit(mb, "edt_frq", QStringLiteral("400"), 120, 142, 60);
    udb_frq = new UpDown(mb, "udb_frq", edt_frq, 170, 450, 10);

    // Read-only result fields. Only Button2Click fills them, from beamWidthAt at the current
    // frequency.
    auto beamEdit = [mb](const char *name, int y) {
        QLineEdit *e = makeEdit(mb, name, QString(), 390, y, 80, 26);
        e->setReadOnly(true);
        makeBold(e);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, QColor(204, 255, 204));
        e->setPalette(p);
        return e;
    };
    makeLabel(mb, QStringLiteral("Across track center \nbeamwidth"), 250, 12, 135, 34);
    edtAcrossbeam = beamEdit("edtAcrossbeam", 16);
    makeLabel(mb, QStringLiteral("Along track\nbeamwidth"), 250, 56, 135, 34);
    edtAlongbeam = beamEdit("edtAlongbeam", 60);

    auto heading = [](QWidget *page, const QString &text, int x, int y) {
        QLabel *l = makeLabel(page, text, x, y, 200);
        makeBold(l);
        return l;
    };
    heading(mb, QStringLiteral("Mounting accuracy:"), 530, 10);
    const char *mountNames[3] = {"edt_sonar_x_off", "edt_sonar_y_off", "edt_sonar_z_off"};
    const QString mountLabels[3] = {QStringLiteral("SD X-offset:"), QStringLiteral("SD Y-offset:"),
                                    QStringLiteral("SD Z--offset:")};
    QLineEdit *mount[3];
    for (int i = 0; i < 3; ++i) {
        makeLabel(mb, mountLabels[i], 530, 40 + 30 * i, 95);
        mount[i] = makeEdit(mb, mountNames[i], QStringLiteral("0.01"), 630, 40 + 30 * i, 60);
        makeLabel(mb, QStringLiteral("m"), 696, 40 + 30 * i, 20);
    }
    edt_sonar_x_off = mount[0];
    edt_sonar_y_off = mount[1];
    edt_sonar_z_off = mount[2];

    heading(mb, QStringLiteral("Patchtest accuracy:"), 790, 10);
    const char *patchNames[3] = {"edt_Patch_roll", "edt_Patch_pitch", "edt_Patch_yaw"};
    const QString patchLabels[3] = {QStringLiteral("Roll:"), QStringLiteral("Pitch:"), QStringLiteral("Yaw:")};
    const QString patchDefaults[3] = {QStringLiteral("0.05"), QStringLiteral("0.05"), QStringLiteral("0.2")};
    QLineEdit *patch[3];
    for (int i = 0; i < 3; ++i) {
        makeLabel(mb, patchLabels[i], 790, 40 + 30 * i, 50);
        patch[i] = makeEdit(mb, patchNames[i], patchDefaults[i], 845, 40 + 30 * i, 60);
        makeLabel(mb, deg, 911, 40 + 30 * i, 20);
    }
    edt_Patch_roll = patch[0];
    edt_Patch_pitch = patch[1];
    edt_Patch_yaw = patch[2];
    TPU_Setup->addTab(mb, QStringLiteral("Multibeam System"));

    // Position System
    auto *pos = new QWidget;
    pos->setObjectName(QStringLiteral("PositionSystem"));
    QList<QRadioButton *> gnss;
    // Its first button, RTK, starts checked, which matches the start-up value of m_positioning.
    rdg_gnss_mode = makeRadioGroup(pos, "rdg_gnss_mode", QStringLiteral("GNSS mode"),
                                   {QStringLiteral("RTK"), QStringLiteral("DGNSS")}, 2, QRect(10, 10, 210, 54), gnss);
    m_gnssRtk = gnss[0];
    m_gnssDgnss = gnss[1];
    makeLabel(pos, QStringLiteral("Horizontal Accuracy"), 260, 12, 140);
    edt_pos_horizontal = makeEdit(pos, "edt_pos_horizontal", QStringLiteral("0.05"), 405, 12, 60);
    makeLabel(pos, QStringLiteral("Vertical Accuracy"), 260, 42, 140);
    edt_pos_vertical = makeEdit(pos, "edt_pos_vertical", QStringLiteral("0.05"), 405, 42, 60);
    makeLabel(pos, QStringLiteral("SD X-offset"), 530, 12, 90);
    edt_pos_x_off = makeEdit(pos, "edt_pos_x_off", QStringLiteral("0.01"), 625, 12, 60);
    makeLabel(pos, QStringLiteral("SD Y-offset"), 530, 42, 90);
    edt_pos_y_off = makeEdit(pos, "edt_pos_y_off", QStringLiteral("0.01"), 625, 42, 60);
    makeLabel(pos, QStringLiteral("SD Z-offset"), 530, 72, 90);
    edt_pos_z_off = makeEdit(pos, "edt_pos_z_off", QStringLiteral("0.01"), 625, 72, 60);
    TPU_Setup->addTab(pos, QStringLiteral("Position System"));

    // Motion Sensor
    auto *mo = new QWidget;
    mo->setObjectName(QStringLiteral("MotionSensor"));
    cbo_Select_Motion = new QComboBox(mo);
    cbo_Select_Motion->setObjectName(QStringLiteral("cbo_Select_Motion"));
    QStringList motionItems;
    for (const MotionPreset &p : kMotionPresets)
        motionItems << QString::fromLatin1(p.item);
    cbo_Select_Motion->addItems(sortedItems(motionItems));
    cbo_Select_Motion->setGeometry(10, 10, 250, 24);
    makeLabel(mo, QStringLiteral("Selected:"), 10, 42, 60);
    edt_Selected_Motion = makeEdit(mo, "edt_Selected_Motion", QStringLiteral("V2OZ v.II (WaveMaster)"), 72, 42, 188);
    edt_Selected_Motion->setAlignment(Qt::AlignCenter);
    QList<QRadioButton *> aiding;
    rdg_GNSS_Aiding =
        makeRadioGroup(mo, "rdg_GNSS_Aiding", QStringLiteral("GNSS Aiding"),
                       {QStringLiteral("RTK"), QStringLiteral("DGNSS")}, 2, QRect(10, 76, 250, 54), aiding);
    m_aidingRtk = aiding[0];
    m_aidingDgnss = aiding[1];
    // Greyed at start. A motion preset with Aiding::EnabledRtk enables it.
    rdg_GNSS_Aiding->setEnabled(false);
    const char *motionNames[6] = {"edt_SD_Roll",      "edt_SD_Pitch",     "edt_SD_Heave",
                                  "edt_motion_x_off", "edt_motion_y_off", "edt_motion_z_off"};
    const QString motionLabels[6] = {QStringLiteral("SD Roll"),     QStringLiteral("SD Pitch"),
                                     QStringLiteral("SD Heave"),    QStringLiteral("SD X-offset"),
                                     QStringLiteral("SD Y-offset"), QStringLiteral("SD Z-offset")};
    const QString motionDefaults[6] = {QStringLiteral("0.02"), QStringLiteral("0.02"), QStringLiteral("0.05"),
                                       QStringLiteral("0.01"), QStringLiteral("0.01"), QStringLiteral("0.01")};
    QLineEdit *motion[6];
    for (int i = 0; i < 6; ++i) {
        const int x = i < 3 ? 300 : 530;
        const int y = 12 + 30 * (i % 3);
        makeLabel(mo, motionLabels[i], x, y, 90);
        motion[i] = makeEdit(mo, motionNames[i], motionDefaults[i], x + 95, y, 60);
    }
    edt_SD_Roll = motion[0];
    edt_SD_Pitch = motion[1];
    edt_SD_Heave = motion[2];
    edt_motion_x_off = motion[3];
    edt_motion_y_off = motion[4];
    edt_motion_z_off = motion[5];
    TPU_Setup->addTab(mo, QStringLiteral("Motion Sensor"));

    // Heading/Gyro system
    auto *hd = new QWidget;
    hd->setObjectName(QStringLiteral("HeadingGyroSystem"));
    cbo_Select_Heading = new QComboBox(hd);
    cbo_Select_Heading->setObjectName(QStringLiteral("cbo_Select_Heading"));
    QStringList headingItems;
    for (const HeadingPreset &p : kHeadingPresets)
        headingItems << QString::fromLatin1(p.item);
    cbo_Select_Heading->addItems(sortedItems(headingItems));
    cbo_Select_Heading->setGeometry(10, 10, 260, 24);
    makeLabel(hd, QStringLiteral("Selected:"), 10, 42, 60);
    edt_Selected_Heading = makeEdit(hd, "edt_Selected_Heading", QStringLiteral("V2OZ v.II (WaveMaster)"), 72, 42, 198);
    edt_Selected_Heading->setAlignment(Qt::AlignCenter);
    QList<QRadioButton *> separation;
    // One column, so 2 m and 4 m stack, with 2 m checked at start.
    rdg_Antenna_separation = makeRadioGroup(hd, "rdg_Antenna_separation", QStringLiteral("Antenna Separation"),
                                            {QStringLiteral("2 m separation"), QStringLiteral("4 m separation")}, 1,
                                            QRect(10, 76, 260, 74), separation);
    m_separation2m = separation[0];
    m_separation4m = separation[1];
    makeLabel(hd, QStringLiteral("SD-Heading"), 310, 12, 90);
    edt_SD_Heading = makeEdit(hd, "edt_SD_Heading", QStringLiteral("0.03"), 405, 12, 60);
    TPU_Setup->addTab(hd, QStringLiteral("Heading/Gyro system"));

    // Vessel Parameters. The form's texts are replaced by "0" at start-up in RTK mode.
    auto *ve = new QWidget;
    ve->setObjectName(QStringLiteral("VesselParameters"));
    makeLabel(ve, QStringLiteral("SD-Draft"), 10, 12, 100);
    edt_SD_Draft = makeEdit(ve, "edt_SD_Draft", QStringLiteral("0.05"), 115, 12, 60);
    makeLabel(ve, QStringLiteral("SD-Settlement"), 10, 42, 100);
    edt_SD_Settlement = makeEdit(ve, "edt_SD_Settlement", QStringLiteral("0.0"), 115, 42, 60);
    makeLabel(ve, QStringLiteral("SD-Load"), 10, 72, 100);
    edt_SD_Load = makeEdit(ve, "edt_SD_Load", QStringLiteral("0.05"), 115, 72, 60);
    makeLabel(ve, QStringLiteral("SD-Squat"), 10, 102, 100)->hide();
    // Squat is hidden but is still read into the inputs and zeroed in RTK mode.
    edt_SD_Squat = makeEdit(ve, "edt_SD_Squat", QStringLiteral("0.1"), 115, 102, 60);
    edt_SD_Squat->hide();
    // Writes the DGNSS vessel defaults through Button4Click. Switching the GNSS mode to DGNSS runs
    // the same method.
    Button4 = new QPushButton(QStringLiteral("Default"), ve);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button4->setToolTip(QStringLiteral("Only when Position System is in DGNSS mode!"));
    Button4->setGeometry(220, 10, 90, 28);
    TPU_Setup->addTab(ve, QStringLiteral("Vessel Parameters"));

    // Environmental Parameters
    auto *en = new QWidget;
    en->setObjectName(QStringLiteral("EnvironmentalParameters"));
    makeLabel(en, QStringLiteral("Depth (m)"), 10, 12, 100);
    // One of two edits that mirror TrackBar1. A change goes through depthEditChanged instead of
    // recomputing directly.
    edt_Depth = makeEdit(en, "edt_Depth", QStringLiteral("10"), 115, 12, 60);
    udb_Depth = new UpDown(en, "udb_Depth", edt_Depth, 1, 500, 1);
    makeLabel(en, QStringLiteral("Max heave (m)"), 10, 42, 100);
    edt_Max_heave = makeEdit(en, "edt_Max_heave", QStringLiteral("1.0"), 115, 42, 60);
    const char *envNames[4] = {"edt_tidal_SD", "edt_Soundvelocity", "edt_SD_SVS", "edt_SD_SVP"};
    const QString envLabels[4] = {QStringLiteral("Tidal SD"), QStringLiteral("Sound velocity"),
                                  QStringLiteral("SD SVS"), QStringLiteral("SD  SVP")};
    const QString envUnits[4] = {QStringLiteral("(m)"), QStringLiteral("(m/s)"), QStringLiteral("(m/s)"),
                                 QStringLiteral("(m/s)")};
    const QString envDefaults[4] = {QStringLiteral("0.25"), QStringLiteral("1500"), QStringLiteral("0.025"),
                                    QStringLiteral("0.025")};
    QLineEdit *env[4];
    for (int i = 0; i < 4; ++i) {
        makeLabel(en, envLabels[i], 260, 12 + 30 * i, 100);
        env[i] = makeEdit(en, envNames[i], envDefaults[i], 365, 12 + 30 * i, 60);
        makeLabel(en, envUnits[i], 431, 12 + 30 * i, 50);
    }
    edt_tidal_SD = env[0];
    edt_Soundvelocity = env[1];
    edt_SD_SVS = env[2];
    edt_SD_SVP = env[3];
    TPU_Setup->addTab(en, QStringLiteral("Environmental Parameters"));

    // Project Information
    auto *pr = new QWidget;
    pr->setObjectName(QStringLiteral("ProjectInformation"));
    const char *projectNames[4] = {"edt_Contractor", "edt_Client", "edt_Project", "edt_Operator"};
    const QString projectLabels[4] = {QStringLiteral("Contractor:"), QStringLiteral("Client:"),
                                      QStringLiteral("Project:"), QStringLiteral("Operator:")};
    const QString projectDefaults[4] = {QStringLiteral("\"Quillmar\""), QStringLiteral("\"Client\""),
                                        QStringLiteral("\"Project ID:\""), QStringLiteral("\"Operator\"")};
    QLineEdit *project[4];
    for (int i = 0; i < 4; ++i) {
        makeLabel(pr, projectLabels[i], 10, 12 + 30 * i, 80);
        project[i] = makeEdit(pr, projectNames[i], projectDefaults[i], 95, 12 + 30 * i, 320);
    }
    edt_Contractor = project[0];
    edt_Client = project[1];
    edt_Project = project[2];
    edt_Operator = project[3];
    makeLabel(pr, QStringLiteral("Date:"), 460, 12, 45);
    // Filled with today's date on each recomputation. It is named so that the report's textOf
    // finds it as a QLabel.
    lbl_Date = makeLabel(pr, QString(), 510, 12, 150);
    lbl_Date->setObjectName(QStringLiteral("lbl_Date"));
    TPU_Setup->addTab(pr, QStringLiteral("Project Information"));
}

void TTPU_Calculator::buildSideControls()
{
    Button1 = new QPushButton(QStringLiteral("Load/Save Settings"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(8, 8, 150, 28);

    Panel11 = new QFrame(this);
    Panel11->setObjectName(QStringLiteral("Panel11"));
    Panel11->setFrameShape(QFrame::StyledPanel);
    Panel11->setGeometry(166, 4, 340, 36);
    Button7 = new QPushButton(QStringLiteral("Load Setting"), Panel11);
    Button7->setObjectName(QStringLiteral("Button7"));
    Button7->setGeometry(4, 4, 106, 28);
    Button6 = new QPushButton(QStringLiteral("Save Setting"), Panel11);
    Button6->setObjectName(QStringLiteral("Button6"));
    Button6->setGeometry(116, 4, 106, 28);
    Button5 = new QPushButton(QStringLiteral("Close"), Panel11);
    Button5->setObjectName(QStringLiteral("Button5"));
    Button5->setGeometry(228, 4, 106, 28);
    // The load and save buttons stay hidden until Button1 shows this panel, and Close hides it
    // again.
    Panel11->hide();

    Button2 = new QPushButton(QStringLiteral("Calculate"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    // Hidden, but bindHandlers still binds its click to the recomputation.
    Button2->hide();

    int x = 8;
    for (int k = 0; k < 6; ++k) {
        auto *c = new QCheckBox(QString::fromLatin1(kStandards[k].caption), this);
        c->setObjectName(QString::fromLatin1(kStandards[k].check));
        c->setChecked(kStandards[k].shownAtStart);
        // The check boxes run left to right, each as wide as its text plus 12, with a gap of 6.
        const int w = c->sizeHint().width() + 12;
        c->setGeometry(x, 46, w, 22);
        x += w + 6;
        m_standardChecks[k] = c;
    }

    // Depth, left of the charts. Depth grows downwards on the slider.
    const QString depthHint = QStringLiteral("Depth below the transducer!");
    makeLabel(this, QStringLiteral("Depth:"), 10, 298, 60);
    edt_Depth_main = makeEdit(this, "edt_Depth_main", QStringLiteral("10"), 10, 320, 52);
    edt_Depth_main->setToolTip(depthHint);
    udb_Depth_main = new UpDown(this, "udb_Depth_main", edt_Depth_main, 1, 500, 1);
    udb_Depth_main->setToolTip(depthHint);
    TrackBar1 = new QSlider(Qt::Vertical, this);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    // The range 1..500 matches the depth UpDowns. setDepthMaximum later changes only the slider's
    // maximum. The inverted appearance puts depth 1 at the top.
    TrackBar1->setRange(1, 500);
    TrackBar1->setValue(10);
    TrackBar1->setInvertedAppearance(true);
    TrackBar1->setInvertedControls(true);
    TrackBar1->setTickPosition(QSlider::TicksRight);
    TrackBar1->setTickInterval(50);
    TrackBar1->setGeometry(28, 352, 40, 440);
    makeLabel(this, QStringLiteral("Max: "), 10, 802, 34);
    // Shows the slider maximum; setDepthMaximum keeps it in step.
    lbl_Max_Depth = makeLabel(this, QStringLiteral("500"), 44, 802, 46);
    lbl_Max_Depth->setObjectName(QStringLiteral("lbl_Max_Depth"));

    // Top right: logo and the depth in large print.
    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("Image1"));
    logo->setPixmap(
        QPixmap(QStringLiteral(":/pictures/logo.jpg")).scaled(150, 104, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setAlignment(Qt::AlignCenter);
    logo->setGeometry(1176, 2, 150, 104);
    lbl_scroll_depth = makeLabel(this, QStringLiteral("10 m"), 900, 6, 260, 60);
    lbl_scroll_depth->setObjectName(QStringLiteral("lbl_scroll_depth"));
    lbl_scroll_depth->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl_scroll_depth->setToolTip(depthHint);
    makeBold(lbl_scroll_depth, 40);
    colourText(lbl_scroll_depth, QColor(0, 0, 255));

    btn_Print_PDF = new QPushButton(QStringLiteral("Print PDF Report"), this);
    btn_Print_PDF->setObjectName(QStringLiteral("btn_Print_PDF"));
    btn_Print_PDF->setGeometry(1120, 118, 196, 48);
    makeBold(btn_Print_PDF, 15);
    colourText(btn_Print_PDF, kNavy);

    // Results, right of the charts.
    const char *resultNames[4] = {"edt_Max_TVU", "edt_Min_TVU", "edt_Max_THU", "edt_Min_THU"};
    const QString resultLabels[4] = {QStringLiteral("Max TVU"), QStringLiteral("Min TVU"), QStringLiteral("Max THU"),
                                     QStringLiteral("min THU")};
    QLineEdit *results[4];
    for (int i = 0; i < 4; ++i) {
        const int y = 304 + 32 * i;
        QLabel *l = makeLabel(this, resultLabels[i], 1120, y, 70, 26);
        makeBold(l);
        results[i] = makeEdit(this, resultNames[i], QString(), 1196, y, 110, 26);
        results[i]->setReadOnly(true);
        makeBold(results[i]);
    }
    edt_Max_TVU = results[0];
    edt_Min_TVU = results[1];
    edt_Max_THU = results[2];
    edt_Min_THU = results[3];

    // A navy title, then one name/value row per standard, 22 apart and starting 26 below the
    // title. TVU rows sit at y 474..584 and THU rows at 650..760. Each value label is named prefix
    // plus k+1, e.g. lbl_v1..lbl_v6.
    auto limitList = [this](const QString &title, int y, const char *prefix, std::array<QLabel *, 6> &values) {
        QLabel *head = makeLabel(this, title, 1120, y, 210);
        makeBold(head, 0, true);
        colourText(head, kNavy);
        for (int k = 0; k < 6; ++k) {
            const int rowY = y + 26 + 22 * k;
            QLabel *name = makeLabel(this, QString::fromLatin1(kStandards[k].row), 1120, rowY, 100);
            colourText(name, kStandards[k].colour);
            QLabel *value = makeLabel(this, QString(), 1222, rowY, 100);
            value->setObjectName(QStringLiteral("%1%2").arg(QString::fromLatin1(prefix)).arg(k + 1));
            colourText(value, kStandards[k].colour);
            makeBold(value);
            values[k] = value;
        }
    };
    limitList(QStringLiteral("Specification Limits TVU"), 448, "lbl_v", m_tvuLimitLabels);
    limitList(QStringLiteral("Specification Limits THU"), 624, "lbl_h", m_thuLimitLabels);
}

void TTPU_Calculator::buildCharts()
{
    TPU_Graphs = new QTabWidget(this);
    TPU_Graphs->setObjectName(QStringLiteral("TPU_Graphs"));
    TPU_Graphs->setGeometry(96, 296, 1010, 538);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TPU_Calculation"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    const QColor background = palette().color(QPalette::Light);
    // Each chart gets 14 series in a fixed order. Series 0 and 1 are the curve's halves in black
    // at width 3, then 2+2k and 3+2k are standard k's limit line in its colour. The seven odd
    // series are kept out of the legend.
    auto makeChart = [&](const char *name, const QString &title, const QString &curve) {
        auto *chart = new LineChart(page);
        chart->setObjectName(QString::fromLatin1(name));
        QFont titleFont = chart->font();
        titleFont.setPixelSize(18);
        titleFont.setBold(true);
        chart->setTitleFont(titleFont);
        chart->setTitle(title, Qt::AlignRight);
        // The legend takes the chart's font: bold.
        QFont legendFont = chart->chartFont();
        legendFont.setBold(true);
        chart->setChartFont(legendFont);
        chart->setBackgroundBrush(background);
        chart->setFrameMargins(QMargins());
        chart->setLegendVisible(true);
        chart->setLegendAlignment(Qt::AlignTop | Qt::AlignLeft);
        chart->addSeries(curve, Qt::black, 3);
        chart->addSeries(curve, Qt::black, 3);
        for (const Standard &s : kStandards) {
            chart->addSeries(QString::fromLatin1(s.legend), s.colour, 1);
            chart->addSeries(QString::fromLatin1(s.legend), s.colour, 1);
        }
        // Each pair draws the two halves of the swath; the legend lists one.
        for (int i = 1; i < 14; i += 2)
            chart->setSeriesInLegend(i, false);
        layout->addWidget(chart);
        return chart;
    };
    TVU_Calc_Chart = makeChart("TVU_Calc_Chart", QStringLiteral("TVU Calculation"), QStringLiteral("TVU "));
    THU_Calc_Chart = makeChart("THU_Calc_Chart", QStringLiteral("THU Calculation"), QStringLiteral("THU "));
    TPU_Graphs->addTab(page, QStringLiteral("TPU Calculation"));
}

void TTPU_Calculator::bindHandlers()
{
    // Every edit in this list recomputes on change. edt_Depth and edt_Depth_main go through
    // depthEditChanged instead, and the name, project and result fields trigger nothing.
    const auto recompute = [this] { Button2Click(); };
    for (QLineEdit *e : {edt_Swath_width,  edt_frq,        edt_Pulse_duration, edt_sonar_x_off, edt_sonar_y_off,
                         edt_sonar_z_off,  edt_Patch_roll, edt_Patch_pitch,    edt_Patch_yaw,   edt_pos_horizontal,
                         edt_pos_vertical, edt_pos_x_off,  edt_pos_y_off,      edt_pos_z_off,   edt_SD_Roll,
                         edt_SD_Pitch,     edt_SD_Heading, edt_SD_Draft,       edt_SD_Squat,    edt_SD_Settlement,
                         edt_SD_Load,      edt_Max_heave,  edt_Soundvelocity,  edt_SD_SVS,      edt_SD_SVP,
                         edt_tidal_SD})
        field::onChange(e, recompute);
    connectGuarded(Button2, &QPushButton::clicked, this, recompute);

    field::onChange(TrackBar1, [this] { TrackBar1Change(); });
    field::onChange(edt_Depth, [this] { edt_DepthChange(); });
    field::onChange(edt_Depth_main, [this] { edt_Depth_mainChange(); });
    // Both depth UpDowns run the same handler, which sets the main edit's range from the slider.
    connectGuarded(udb_Depth, &UpDown::clicked, this, [this] { udb_DepthClick(); });
    connectGuarded(udb_Depth_main, &UpDown::clicked, this, [this] { udb_DepthClick(); });
    // The frequency UpDown also recomputes. When its edit's change has already done so, the repeat
    // returns early on m_shownInputs.
    connectGuarded(udb_frq, &UpDown::clicked, this, [this] { udb_frqClick(); });

    field::onChange(cbo_Select_sonar, [this] { cbo_Select_sonarChange(); });
    field::onChange(cbo_Select_Motion, [this] { cbo_Select_MotionChange(); });
    field::onChange(cbo_Select_Heading, [this] { cbo_Select_HeadingChange(); });
    // Both buttons of each group call one handler. The handler reads the checked state, not the
    // sender, so either button's change gives the same result.
    for (QRadioButton *b : {m_gnssRtk, m_gnssDgnss})
        field::onChange(b, [this] { rdg_gnss_modeClick(); });
    for (QRadioButton *b : {m_aidingRtk, m_aidingDgnss})
        field::onChange(b, [this] { rdg_GNSS_AidingClick(); });
    for (QRadioButton *b : {m_separation2m, m_separation4m})
        field::onChange(b, [this] { rdg_Antenna_separationClick(); });

    connectGuarded(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    field::onChange(m_standardChecks[0], [this] { ckb_IHO_SpecialClick(); });
    field::onChange(m_standardChecks[1], [this] { ckb_IHO_1Click(); });
    field::onChange(m_standardChecks[2], [this] { ckb_IHO_2Click(); });
    field::onChange(m_standardChecks[3], [this] { ckb_FSIS44Click(); });
    field::onChange(m_standardChecks[4], [this] { ckb_NL_AClick(); });
    field::onChange(m_standardChecks[5], [this] { ckb_NL_BClick(); });

    connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connectGuarded(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connectGuarded(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    connectGuarded(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
    connectGuarded(btn_Print_PDF, &QPushButton::clicked, this, [this] { btn_Print_PDFClick(); });
}

void TTPU_Calculator::FormCreate()
{
    // The check boxes were set before their handlers were bound, so each standard's series
    // visibility is applied here once.
    for (int k = 0; k < 6; ++k)
        showStandard(k);

    // These figures equal the "Vadid 2024" row: swath 130 of max 160, frequency 400 in 170..450,
    // nominal 400, beams 1.0 and 0.5, depth max 500. This matches the preset without running it.
    udb_Swath->setRange(10, 160);
    udb_Swath->setPosition(130);
    udb_frq->setRange(170, 450);
    udb_frq->setPosition(400);
    m_nominalFrequency = 400;
    m_alongBeamWidth0 = 1.0;
    m_acrossBeamWidth0 = 0.5;
    setDepthMaximum(500);

    // The lists show the start-up sensors; their presets are not run, the
    // form's texts already hold those sensors' figures.
    for (QComboBox *combo : {cbo_Select_sonar, cbo_Select_Motion, cbo_Select_Heading}) {
        const QSignalBlocker blocker(combo);
        // Index 2 of the sorted motion and heading lists is "3 - V2OZ II …", the WaveMaster sensor
        // named below.
        combo->setCurrentIndex(combo == cbo_Select_sonar ? combo->findText(QStringLiteral("Vadid 2024")) : 2);
    }
    field::write(edt_Selected_sonar, QStringLiteral("Vadid 2024"));
    field::write(edt_Selected_Motion, QStringLiteral("V2OZ v.II (WaveMaster)"));
    field::write(edt_Selected_Heading, QStringLiteral("V2OZ v.II (WaveMaster)"));

    // Computes the start-up results explicitly, because the blocked list changes ran no presets.
    Button2Click();
    m_positioning = kRtkDescription;
}

bool TTPU_Calculator::isRtk() const
{
    // DGNSS is the other state, since the group holds only these two buttons.
    return m_gnssRtk->isChecked();
}

void TTPU_Calculator::Button2Click()
{
    try {
        TPU_Inputs in;
        in.swathWidth = num::readInt(edt_Swath_width->text());
        in.frequency = num::readInt(edt_frq->text());
        in.nominalFrequency = m_nominalFrequency;
        in.alongBeamWidth0 = m_alongBeamWidth0;
        in.acrossBeamWidth0 = m_acrossBeamWidth0;
        const QString degrees = QStringLiteral(" °");
        // Beamwidths are written before the remaining reads, so they follow the frequency even
        // when a later step throws.
        field::write(edtAlongbeam,
                     num::fixed(beamWidthAt(m_alongBeamWidth0, m_nominalFrequency, in.frequency), 4, 1) + degrees);
        field::write(edtAcrossbeam,
                     num::fixed(beamWidthAt(m_acrossBeamWidth0, m_nominalFrequency, in.frequency), 4, 1) + degrees);

        in.pulseLength = num::readInt(edt_Pulse_duration->text());
        in.sonarX = num::readReal(edt_sonar_x_off->text());
        in.sonarY = num::readReal(edt_sonar_y_off->text());
        in.sonarZ = num::readReal(edt_sonar_z_off->text());
        in.patchRoll = num::readReal(edt_Patch_roll->text());
        in.patchPitch = num::readReal(edt_Patch_pitch->text());
        in.patchYaw = num::readReal(edt_Patch_yaw->text());
        in.posHorizontal = num::readReal(edt_pos_horizontal->text());
        in.posVertical = num::readReal(edt_pos_vertical->text());
        in.posX = num::readReal(edt_pos_x_off->text());
        in.posY = num::readReal(edt_pos_y_off->text());
        in.posZ = num::readReal(edt_pos_z_off->text());
        in.sdRoll = num::readReal(edt_SD_Roll->text());
        in.sdPitch = num::readReal(edt_SD_Pitch->text());
        in.sdHeading = num::readReal(edt_SD_Heading->text());
        in.sdDraft = num::readReal(edt_SD_Draft->text());
        in.sdSquat = num::readReal(edt_SD_Squat->text());
        in.sdSettlement = num::readReal(edt_SD_Settlement->text());
        in.sdLoad = num::readReal(edt_SD_Load->text());
        in.maxHeave = num::readReal(edt_Max_heave->text());
        in.soundVelocity = num::readInt(edt_Soundvelocity->text());
        in.sdSVS = num::readReal(edt_SD_SVS->text());
        in.sdSVP = num::readReal(edt_SD_SVP->text());
        in.tidalSD = num::readReal(edt_tidal_SD->text());
        in.gnssMode = isRtk() ? GnssMode::RTK : GnssMode::DGNSS;
        if (in.gnssMode == GnssMode::RTK) {
            // The height comes from the antenna: the vessel and tide figures do not apply.
            for (QLineEdit *e : {edt_SD_Draft, edt_SD_Squat, edt_SD_Settlement, edt_SD_Load, edt_tidal_SD})
                field::write(e, QStringLiteral("0"));
        }
        setLabelText(lbl_Date, num::shortDate(QDate::currentDate()));
        // The slider holds the depth that is used; the two edits only mirror it.
        in.depth = TrackBar1->value();
        // A recomputation nested in another one's field writes (a slider step
        // writes both depth fields, whose handlers recompute) finds the inputs
        // whose results are shown: it would write the same texts and points.
        if (m_shownInputs == in)
            return;

        const TPU_Result r = CalculateTPU(in);

        // Labels follow kStandards order, with index k for both the TVU and THU lists.
        for (int k = 0; k < 6; ++k) {
            setLabelText(m_tvuLimitLabels[k], QStringLiteral("±  ") + num::fixed(r.limits[k].tvu, 0, 2) + " m");
            setLabelText(m_thuLimitLabels[k], QStringLiteral("±  ") + num::fixed(r.limits[k].thu, 0, 2) + " m");
        }
        field::write(edt_Max_TVU, QStringLiteral("± ") + num::fixed(r.maxTVU, 0, 3));
        field::write(edt_Min_TVU, QStringLiteral("± ") + num::fixed(r.minTVU, 0, 3));
        field::write(edt_Max_THU, QStringLiteral("± ") + num::fixed(r.maxTHU, 0, 3));
        field::write(edt_Min_THU, QStringLiteral("± ") + num::fixed(r.minTHU, 0, 3));
        refillCharts(r);
        // Stored last, so the inputs count as shown only after every result and series has been
        // written.
        m_shownInputs = in;
    } catch (...) {
        // A recomputation that stops leaves no curves from earlier inputs.
        m_shownInputs.reset();
        clearCharts();
        throw;
    }
}

void TTPU_Calculator::refillCharts(const TPU_Result &result)
{
    const int n = static_cast<int>(result.curve.size());
    // Each chart: the curve and six limit lines, each as a +theta half and a
    // -theta half, every series in ascending x.
    auto halves = [&](auto valueAt, int series, int chart) {
        QList<QPointF> plus, minus;
        plus.reserve(n);
        minus.reserve(n);
        for (int i = 0; i < n; ++i)
            plus.append(QPointF(result.curve[i].theta, valueAt(i)));
        // Example: curve angles 0, 10, 20 give the + half x 0, 10, 20 and the − half x −20, −10,
        // −0, both ascending. The limit halves put a constant value at those same x, a flat line
        // across the swath.
        for (int i = n - 1; i >= 0; --i)
            minus.append(QPointF(-result.curve[i].theta, valueAt(i)));
        setChartSeries(chart, series, std::move(plus));
        setChartSeries(chart, series + 1, std::move(minus));
    };
    // Both charts are bracketed by beginRefill/endRefill around all of their series updates.
    TVU_Calc_Chart->beginRefill();
    THU_Calc_Chart->beginRefill();
    halves([&](int i) { return result.curve[i].tvu; }, 0, 0);
    halves([&](int i) { return result.curve[i].thu; }, 0, 1);
    for (int k = 0; k < 6; ++k) {
        const double tvu = result.limits[k].tvu;
        const double thu = result.limits[k].thu;
        // Standard k's halves go to series 2+2k and 3+2k, the indices that showStandard toggles.
        halves([tvu](int) { return tvu; }, 2 + 2 * k, 0);
        halves([thu](int) { return thu; }, 2 + 2 * k, 1);
    }
    TVU_Calc_Chart->endRefill();
    THU_Calc_Chart->endRefill();
}

void TTPU_Calculator::setChartSeries(int chart, int series, QList<QPointF> &&points)
{
    // The chart skips a refill whose points are exactly those shown.
    (chart == 0 ? TVU_Calc_Chart : THU_Calc_Chart)->setSeriesPoints(series, std::move(points));
}

void TTPU_Calculator::clearCharts()
{
    TVU_Calc_Chart->clearAllSeries();
    THU_Calc_Chart->clearAllSeries();
}

void TTPU_Calculator::TrackBar1Change()
{
    // Recomputes first, from the slider's new value, and then the label and both edits follow.
    // Writing the edits runs depthEditChanged, which finds the slider already in place, and its
    // recompute returns early on m_shownInputs.
    Button2Click();
    const QString depth = num::integer(TrackBar1->value());
    setLabelText(lbl_scroll_depth, depth + QStringLiteral(" m"));
    field::write(edt_Depth, depth);
    field::write(edt_Depth_main, depth);
}

void TTPU_Calculator::depthEditChanged(QLineEdit *edit)
{
    const int depth = num::readInt(edit->text());
    const int before = TrackBar1->value();
    field::setValue(TrackBar1, depth);
    // A depth beyond the slider's range is held at its limit. When that limit
    // is where the slider already was, nothing moved: the depth fields (which
    // the report prints) are still made to show the depth that is used.
    if (TrackBar1->value() == before && before != depth)
        field::fireChange(TrackBar1);
    Button2Click();
}

void TTPU_Calculator::edt_DepthChange()
{
    depthEditChanged(edt_Depth);
}

void TTPU_Calculator::edt_Depth_mainChange()
{
    depthEditChanged(edt_Depth_main);
}

void TTPU_Calculator::udb_DepthClick()
{
    // Only the main edit's UpDown takes the slider's current range, which sonar presets change,
    // e.g. 1..100 after "Zirur 2020".
    udb_Depth_main->setRange(TrackBar1->minimum(), TrackBar1->maximum());
}

void TTPU_Calculator::udb_frqClick()
{
    Button2Click();
}

void TTPU_Calculator::setDepthMaximum(int maximum)
{
    setLabelText(lbl_Max_Depth, num::integer(maximum));
    const int before = TrackBar1->value();
    {
        // Signals are blocked so that the clamp inside setMaximum does not run TrackBar1Change
        // part-way; the change is fired once below instead. E.g. depth 300 with a new maximum of
        // 100: the value becomes 100, and the edits and results follow. Raising the maximum never
        // moves the value, so nothing fires.
        const QSignalBlocker blocker(TrackBar1);
        TrackBar1->setMaximum(maximum);
    }
    // The depth was beyond the new maximum and moved onto it.
    if (TrackBar1->value() != before)
        field::fireChange(TrackBar1);
}

void TTPU_Calculator::cbo_Select_sonarChange()
{
    const QString item = cbo_Select_sonar->currentText();
    // "Default" matches no row, so only the selected-name edit changes and every setting stays.
    for (const SonarPreset &p : kSonarPresets) {
        if (item != QLatin1String(p.item))
            continue;
        // The beam constants are stored before anything below recomputes, so every pass uses the
        // new sensor's figures.
        m_nominalFrequency = p.nominalFrequency;
        m_alongBeamWidth0 = p.along0;
        m_acrossBeamWidth0 = p.across0;
        udb_Swath->setRange(10, p.swathMax);
        udb_Swath->setPosition(p.swath);
        udb_frq->setRange(p.frequencyMin, p.frequencyMax);
        udb_frq->setPosition(p.frequency);
        setDepthMaximum(p.depthMax);
        // An explicit recompute, because the new constants change the results even when no field
        // text changed.
        Button2Click();
        break;
    }
    field::write(edt_Selected_sonar, item);
}

void TTPU_Calculator::cbo_Select_MotionChange()
{
    const QString item = cbo_Select_Motion->currentText();
    const auto *p = std::find_if(std::begin(kMotionPresets), std::end(kMotionPresets),
                                 [&](const MotionPreset &m) { return item == QLatin1String(m.item); });
    // Unmatched text leaves every field as it was.
    if (p == std::end(kMotionPresets))
        return;
    field::write(edt_Selected_Motion, QString::fromLatin1(p->name));
    // Aiding is set before roll and pitch are written. Checking RTK can run rdg_GNSS_AidingClick,
    // and the preset's figures written next are the ones that remain. "8 - TSS DMS-25" leaves
    // aiding, heading and separation untouched.
    if (p->aiding == Aiding::Disabled) {
        rdg_GNSS_Aiding->setEnabled(false);
    } else if (p->aiding == Aiding::EnabledRtk) {
        rdg_GNSS_Aiding->setEnabled(true);
        field::setChecked(m_aidingRtk, true);
    }
    field::write(edt_SD_Roll, QString::fromLatin1(p->rollPitch));
    field::write(edt_SD_Pitch, QString::fromLatin1(p->rollPitch));
    field::write(edt_SD_Heave, QString::fromLatin1(p->heave));
    if (p->headingIndex >= 0) {
        // Only the list's selection: this preset writes the heading fields itself.
        const QSignalBlocker blocker(cbo_Select_Heading);
        cbo_Select_Heading->setCurrentIndex(p->headingIndex);
    }
    if (p->headingName)
        field::write(edt_Selected_Heading, QString::fromLatin1(p->headingName));
    // Separation is set before the SD heading write for the same reason, since
    // rdg_Antenna_separationClick may write its own figure first.
    if (p->separation == Separation::Enabled2m) {
        rdg_Antenna_separation->setEnabled(true);
        field::setChecked(m_separation2m, true);
    } else if (p->separation == Separation::DisabledKeep) {
        rdg_Antenna_separation->setEnabled(false);
    }
    if (p->sdHeading)
        field::write(edt_SD_Heading, QString::fromLatin1(p->sdHeading));
}

void TTPU_Calculator::cbo_Select_HeadingChange()
{
    const QString item = cbo_Select_Heading->currentText();
    const auto *p = std::find_if(std::begin(kHeadingPresets), std::end(kHeadingPresets),
                                 [&](const HeadingPreset &h) { return item == QLatin1String(h.item); });
    if (p == std::end(kHeadingPresets))
        return;
    field::write(edt_Selected_Heading, QString::fromLatin1(p->name));
    // Only Enabled2m leaves the group usable. DisabledKeep greys it with its previous choice, so
    // "8 - Gimbal Gyro type" keeps 4 m if 4 m was checked.
    rdg_Antenna_separation->setEnabled(p->separation == Separation::Enabled2m);
    if (p->separation == Separation::Enabled2m || p->separation == Separation::Disabled2m)
        field::setChecked(m_separation2m, true);
    // Written after the check, so the preset's SD heading replaces any figure the separation
    // handler wrote.
    field::write(edt_SD_Heading, QString::fromLatin1(p->sdHeading));
}

void TTPU_Calculator::rdg_gnss_modeClick()
{
    const bool rtk = isRtk();
    // Vertical accuracy and the Z offset are editable only in RTK mode. DGNSS sets them to zero
    // texts and the horizontal accuracy to 0.5.
    edt_pos_vertical->setEnabled(rtk);
    edt_pos_z_off->setEnabled(rtk);
    if (rtk) {
        field::write(edt_pos_z_off, QStringLiteral("0.01"));
        field::write(edt_pos_horizontal, QStringLiteral("0.05"));
        field::write(edt_pos_vertical, QStringLiteral("0.05"));
        m_positioning = kRtkDescription;
    } else {
        field::write(edt_pos_z_off, QStringLiteral("0.00"));
        field::write(edt_pos_horizontal, QStringLiteral("0.5"));
        field::write(edt_pos_vertical, QStringLiteral("0.00"));
        m_positioning = kDgnssDescription;
        // Restores the vessel figures that recomputations zero in RTK mode.
        Button4Click();
    }
}

void TTPU_Calculator::rdg_GNSS_AidingClick()
{
    // Place is the motion list index. An index missing from kAidingRollPitch, e.g. 0, leaves roll
    // and pitch alone. Index 2 with DGNSS writes 0.03 to both.
    const int place = cbo_Select_Motion->currentIndex();
    for (const PlacedPair &row : kAidingRollPitch) {
        if (row.place != place)
            continue;
        const QString value = QString::fromLatin1(m_aidingRtk->isChecked() ? row.first : row.second);
        field::write(edt_SD_Roll, value);
        field::write(edt_SD_Pitch, value);
    }
}

void TTPU_Calculator::rdg_Antenna_separationClick()
{
    // The same scheme on the heading list: index 6 with 4 m writes 0.025.
    const int place = cbo_Select_Heading->currentIndex();
    for (const PlacedPair &row : kSeparationHeading)
        if (row.place == place)
            field::write(edt_SD_Heading, QString::fromLatin1(m_separation2m->isChecked() ? row.first : row.second));
}

void TTPU_Calculator::Button4Click()
{
    // DGNSS vessel defaults. Every edit written here except squat is bound to recompute.
    field::write(edt_SD_Draft, QStringLiteral("0.05"));
    field::write(edt_SD_Squat, QStringLiteral("0.0"));
    field::write(edt_SD_Settlement, QStringLiteral("0.10"));
    field::write(edt_SD_Load, QStringLiteral("0.05"));
}

void TTPU_Calculator::showStandard(int standard)
{
    // Shows or hides both halves of standard k's limit line on both charts; the limit labels stay
    // visible.
    const bool visible = m_standardChecks[standard]->isChecked();
    for (LineChart *chart : {TVU_Calc_Chart, THU_Calc_Chart}) {
        chart->setSeriesVisible(2 + 2 * standard, visible);
        chart->setSeriesVisible(3 + 2 * standard, visible);
    }
}

void TTPU_Calculator::ckb_IHO_SpecialClick()
{
    // Each check-box handler passes its kStandards index.
    showStandard(0);
}
void TTPU_Calculator::ckb_IHO_1Click()
{
    showStandard(1);
}
void TTPU_Calculator::ckb_IHO_2Click()
{
    showStandard(2);
}
void TTPU_Calculator::ckb_FSIS44Click()
{
    showStandard(3);
}
void TTPU_Calculator::ckb_NL_AClick()
{
    showStandard(4);
}
void TTPU_Calculator::ckb_NL_BClick()
{
    showStandard(5);
}

void TTPU_Calculator::Button1Click()
{
    Panel11->show();
    // raise() keeps the panel above the controls it overlaps.
    Panel11->raise();
}

void TTPU_Calculator::Button5Click()
{
    Panel11->hide();
}

void TTPU_Calculator::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only a show requested by the program recomputes, not one sent by the window system, e.g. a
    // restore from minimised. Unchanged inputs return early.
    if (!event->spontaneous())
        runGuarded([this] { Button2Click(); });
}
