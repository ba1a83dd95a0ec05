// The TPU window as a surveyor uses it: presets, depth slider, GNSS modes,
// standards' check boxes, results and charts, read through object names.
#include "app/startup.h"
#include "common/number_text.h"
#include "components/linechart/line_chart.h"
#include "components/updown/updown.h"
#include "support/test_support.h"
#include "tpu/tpu_model.h"
#include "tpu/tpu_report.h"
#include "tpu/tpu_settings.h"
#include "tpu/tpu_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>

// Every slot drives the one TPU window opened in initTestCase, so state carries from test to test.
// Most tests put the depth, GNSS mode, fields and check boxes back, and several compare against
// resultTexts() or the start-up "± 0.091" to prove it.
class TestTpuWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Runs before each test, so every test checks only the messages it caused.
    void init();
    void startUpState();
    void controlsAndDefaults();
    void presetLists();
    void chartSeriesSetUp();
    void startUpCurves();
    void sliderMovesDepth();
    void typedDepthIsHeldWithinSlider();
    void unreadableDepthKeepsSlider();
    void sonarPresetLowersDepthMaximum();
    void sonarPresets_data();
    void sonarPresets();
    void depthSpinTakesSliderRange();
    void gnssModes();
    void rtkRuleReplacesTypedVesselFigures();
    void headingPresets_data();
    void headingPresets();
    void headingSeparation();
    void motionPresets_data();
    void motionPresets();
    void gnssAiding();
    void standardsCheckBoxes();
    void emptyFieldStopsRecomputation_data();
    void emptyFieldStopsRecomputation();
    void inputsOutsideTheModelChangeNothing();
    void hostileTyping_data();
    void hostileTyping();
    void narrowCurveFarFromZero();
    void resultsKeepTrailingZeros();
    void settingsPanel();
    void settingsAndReportFindTheirFields();
    void reopenKeepsTypedValues();
    void screenshots();

private:
    QWidget *w() const { return m_window; }
    // Looks a child up by object name under the TPU window.
    template <class T> T *find(const char *name) const { return mustFind<T>(m_window, QString::fromLatin1(name)); }
    QString text(const char *name) const { return find<QLineEdit>(name)->text(); }
    QString label(const char *name) const { return find<QLabel>(name)->text(); }
    // Picks a combo item by exact text, the way a user would.
    void choose(const char *combo, const QString &item);
    QRadioButton *radio(const char *group, const QString &caption) const;
    LineChart *chart(const char *name) const { return find<LineChart>(name); }
    // Snapshot of the four result fields and the twelve limit labels in a fixed order, compared
    // before and after a test to show the window settled back.
    QStringList resultTexts() const;

    // The main window from startUp(), used to open the TPU window through its menu.
    QWidget *m_main = nullptr;
    QWidget *m_window = nullptr;
    // Collects the text of every error message the window shows, in errors.
    FakeDialogs *m_dialogs = nullptr;
};

void TestTpuWindow::initTestCase()
{
    // Installed before startUp(), so messages raised from start-up on are collected rather than
    // shown.
    m_dialogs = installFakeDialogs();
    m_main = startUp();
    m_main->show();
    // The menu item must open exactly one window named TPU_Calculator, which every test then uses.
    chooseMenu(m_main, QStringLiteral("Vex"));
    const QList<QWidget *> windows = windowsNamed(QStringLiteral("TPU_Calculator"));
    QCOMPARE(windows.size(), 1);
    m_window = windows.first();
    QVERIFY(m_window->isVisible());
}

void TestTpuWindow::init()
{
    m_dialogs->clear();
}

void TestTpuWindow::choose(const char *combo, const QString &item)
{
    auto *c = find<QComboBox>(combo);
    const int index = c->findText(item, Qt::MatchExactly);
    // Fails with the missing item's text, since preset names are matched exactly, spaces included.
    QVERIFY2(index >= 0, qPrintable(item));
    c->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt sends only for a user's pick, so it is
    // emitted by hand to reach the same handling.
    emit c->activated(index);
}

QRadioButton *TestTpuWindow::radio(const char *group, const QString &caption) const
{
    // Matched on the exact caption.
    for (QRadioButton *b : find<QGroupBox>(group)->findChildren<QRadioButton *>())
        if (b->text() == caption)
            return b;
    // qFatal ends the run, since the function must return a button.
    qFatal("no radio button %s", qPrintable(caption));
}

QStringList TestTpuWindow::resultTexts() const
{
    QStringList out;
    for (const char *n : {"edt_Max_TVU", "edt_Min_TVU", "edt_Max_THU", "edt_Min_THU"})
        out << text(n);
    // lbl_v1..6 and lbl_h1..6 hold the TVU and THU limits of the six standards, in limits[] order.
    for (int i = 1; i <= 6; ++i)
        out << label(qPrintable(QStringLiteral("lbl_v%1").arg(i)))
            << label(qPrintable(QStringLiteral("lbl_h%1").arg(i)));
    return out;
}

void TestTpuWindow::startUpState()
{
    QCOMPARE(w()->windowTitle(), QStringLiteral("TESSAVIK TPU Calculator"));
    QCOMPARE(w()->size(), QSize(1334, 840));
    // The window found by name must be the one the global TPU_Calculator points to.
    QCOMPARE(w(), static_cast<QWidget *>(TPU_Calculator));

    // The same figures as startUpExample, shown with three decimals after "± ".
    QCOMPARE(text("edt_Max_TVU"), QStringLiteral("± 0.091"));
    QCOMPARE(text("edt_Min_TVU"), QStringLiteral("± 0.078"));
    QCOMPARE(text("edt_Max_THU"), QStringLiteral("± 0.228"));
    QCOMPARE(text("edt_Min_THU"), QStringLiteral("± 0.103"));
    const QStringList tvu{"0.26", "0.52", "1.03", "0.16", "0.12", "0.17"};
    const QStringList thu{"2.00", "5.50", "21.00", "2.00", "0.40", "0.40"};
    for (int i = 0; i < 6; ++i) {
        // Limit labels carry two spaces after ± and two decimals.
        QCOMPARE(label(qPrintable(QStringLiteral("lbl_v%1").arg(i + 1))), QStringLiteral("±  %1 m").arg(tvu[i]));
        QCOMPARE(label(qPrintable(QStringLiteral("lbl_h%1").arg(i + 1))), QStringLiteral("±  %1 m").arg(thu[i]));
    }
    // Beam widths use width 4 with one decimal, followed by a degree sign.
    QCOMPARE(text("edtAlongbeam"), QStringLiteral(" 1.0 °"));
    QCOMPARE(text("edtAcrossbeam"), QStringLiteral(" 0.5 °"));
    QCOMPARE(label("lbl_scroll_depth"), QStringLiteral("10 m"));
    QCOMPARE(label("lbl_Max_Depth"), QStringLiteral("500"));
    QCOMPARE(label("lbl_Date"), num::shortDate(QDate::currentDate()));
    // The slider runs from 1 to the start-up sonar preset's depth maximum of 500 (see
    // sonarPresets).
    auto *slider = find<QSlider>("TrackBar1");
    QCOMPARE(slider->minimum(), 1);
    QCOMPARE(slider->maximum(), 500);
    QCOMPARE(slider->value(), 10);
    // RTK at start-up: the vessel and tide figures of the form are zeroed.
    for (const char *n : {"edt_SD_Draft", "edt_SD_Squat", "edt_SD_Settlement", "edt_SD_Load", "edt_tidal_SD"})
        QCOMPARE(text(n), QStringLiteral("0"));
    QCOMPARE(TPU_Calculator->positioningDescription(), QStringLiteral("RTK (Accurate height)"));
    QVERIFY(!find<QGroupBox>("rdg_GNSS_Aiding")->isEnabled());
    QVERIFY(find<QGroupBox>("rdg_Antenna_separation")->isEnabled());
    QVERIFY(radio("rdg_gnss_mode", "RTK")->isChecked());
    QVERIFY(radio("rdg_Antenna_separation", "2 m separation")->isChecked());
    QCOMPARE(find<QComboBox>("cbo_Select_sonar")->currentText(), QStringLiteral("Vadid 2024"));
    // Index 2 is the third item, "3 - ...", in both preset lists.
    QCOMPARE(find<QComboBox>("cbo_Select_Motion")->currentIndex(), 2);
    QCOMPARE(find<QComboBox>("cbo_Select_Heading")->currentIndex(), 2);
    QCOMPARE(text("edt_Selected_sonar"), QStringLiteral("Vadid 2024"));
    QCOMPARE(text("edt_Selected_Motion"), QStringLiteral("V2OZ v.II (WaveMaster)"));
    QCOMPARE(text("edt_Selected_Heading"), QStringLiteral("V2OZ v.II (WaveMaster)"));
    QVERIFY(m_dialogs->errors.isEmpty());
}

void TestTpuWindow::controlsAndDefaults()
{
    // Each field's start-up text; every one of them must also be right-aligned.
    const QList<QPair<const char *, QString>> defaults{
        {"edt_Swath_width", "130"},
        {"edt_Pulse_duration", "30"},
        {"edt_frq", "400"},
        {"edt_sonar_x_off", "0.01"},
        {"edt_sonar_y_off", "0.01"},
        {"edt_sonar_z_off", "0.01"},
        {"edt_Patch_roll", "0.05"},
        {"edt_Patch_pitch", "0.05"},
        {"edt_Patch_yaw", "0.2"},
        {"edt_pos_horizontal", "0.05"},
        {"edt_pos_vertical", "0.05"},
        {"edt_pos_x_off", "0.01"},
        {"edt_pos_y_off", "0.01"},
        {"edt_pos_z_off", "0.01"},
        {"edt_SD_Roll", "0.02"},
        {"edt_SD_Pitch", "0.02"},
        {"edt_SD_Heave", "0.05"},
        {"edt_motion_x_off", "0.01"},
        {"edt_motion_y_off", "0.01"},
        {"edt_motion_z_off", "0.01"},
        {"edt_SD_Heading", "0.03"},
        {"edt_Depth", "10"},
        {"edt_Depth_main", "10"},
        {"edt_Max_heave", "1.0"},
        {"edt_Soundvelocity", "1500"},
        {"edt_SD_SVS", "0.025"},
        {"edt_SD_SVP", "0.025"},
        {"edt_Contractor", "\"Quillmar\""},
        {"edt_Client", "\"Client\""},
        {"edt_Project", "\"Project ID:\""},
        {"edt_Operator", "\"Operator\""},
    };
    for (const auto &[name, value] : defaults) {
        QCOMPARE(text(name), value);
        QVERIFY(find<QLineEdit>(name)->alignment() & Qt::AlignRight);
    }
    for (const char *n : {"edt_Selected_sonar", "edt_Selected_Motion", "edt_Selected_Heading"})
        QCOMPARE(find<QLineEdit>(n)->alignment(), Qt::AlignCenter);
    QVERIFY(find<QLineEdit>("edtAlongbeam")->isReadOnly());
    QVERIFY(find<QLineEdit>("edt_Max_TVU")->isReadOnly());
    // Hidden, yet still set and read: gnssModes reads "0.0" from it.
    QVERIFY(find<QLineEdit>("edt_SD_Squat")->isHidden());

    auto *tabs = find<QTabWidget>("TPU_Setup");
    const QStringList pages{"Multibeam System",    "Position System",   "Motion Sensor",
                            "Heading/Gyro system", "Vessel Parameters", "Environmental Parameters",
                            "Project Information"};
    QCOMPARE(tabs->count(), pages.size());
    for (int i = 0; i < pages.size(); ++i)
        QCOMPARE(tabs->tabText(i), pages[i]);
    auto *graphs = find<QTabWidget>("TPU_Graphs");
    QCOMPARE(graphs->count(), 1);
    QCOMPARE(graphs->tabText(0), QStringLiteral("TPU Calculation"));

    // Spin maxima; the minima and steps are checked one by one above.
    const QList<QPair<const char *, int>> spins{{"udb_Swath", 160}, {"udb_Pulse_duration", 2000}, {"udb_frq", 450}};
    QCOMPARE(find<UpDown>("udb_Swath")->minimum(), 10);
    QCOMPARE(find<UpDown>("udb_Swath")->increment(), 10);
    QCOMPARE(find<UpDown>("udb_Pulse_duration")->minimum(), 15);
    QCOMPARE(find<UpDown>("udb_Pulse_duration")->increment(), 5);
    QCOMPARE(find<UpDown>("udb_frq")->minimum(), 170);
    QCOMPARE(find<UpDown>("udb_frq")->increment(), 10);
    for (const auto &[name, maximum] : spins)
        QCOMPARE(find<UpDown>(name)->maximum(), maximum);
    // The depth spin's maximum matches the slider's start-up maximum of 500.
    QCOMPARE(find<UpDown>("udb_Depth")->maximum(), 500);
    QCOMPARE(find<UpDown>("udb_Depth_main")->minimum(), 1);

    const QList<QPair<const char *, QString>> buttons{{"Button1", "Load/Save Settings"},
                                                      {"Button7", "Load Setting"},
                                                      {"Button6", "Save Setting"},
                                                      {"Button5", "Close"},
                                                      {"Button4", "Default"},
                                                      {"btn_Print_PDF", "Print PDF Report"}};
    for (const auto &[name, caption] : buttons)
        QCOMPARE(find<QPushButton>(name)->text(), caption);
    // In RTK the button leaves the vessel figures at zero (see rtkRuleReplacesTypedVesselFigures).
    QCOMPARE(find<QPushButton>("Button4")->toolTip(), QStringLiteral("Only when Position System is in DGNSS mode!"));

    const QList<QPair<const char *, QString>> checks{{"ckb_IHO_Special", "IHO Special Order"},
                                                     {"ckb_IHO_1", "IHO Order 1"},
                                                     {"ckb_IHO_2", "IHO Order 2"},
                                                     {"ckb_FSIS44", "FSIS-44"},
                                                     {"ckb_NL_A", "NL Order A"},
                                                     {"ckb_NL_B", "NL Order B"}};
    for (const auto &[name, caption] : checks)
        QCOMPARE(find<QCheckBox>(name)->text(), caption);
}

void TestTpuWindow::presetLists()
{
    auto items = [this](const char *name) {
        QStringList out;
        auto *c = find<QComboBox>(name);
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    };
    QCOMPARE(items("cbo_Select_sonar"),
             (QStringList{"Default", "Duziv 2026", "Duziv 2026   90 kHz", "Vadid 2024", "Vadid 2024 700 kHz",
                          "Zedav 2022", "Zedav 2022 700 kHz", "Zirur 2020", "Zirur 2020 700 kHz"}));
    QCOMPARE(items("cbo_Select_Motion"),
             (QStringList{"1 - Motion Sensor", "2 - V2OZ I (Appl. OceanMaster)", "3 - V2OZ II (Appl. Wavemaster)",
                          "4 - V2OZ III (Appl. SurfMaster)", "5 - Octans (4th)", "6 - Phins", "7 - SBG Apogee D",
                          "8 - TSS DMS-25"}));
    QCOMPARE(items("cbo_Select_Heading"),
             (QStringList{"1 - Heading Gyro", "2 - V2OZ I (Applanix OceanMaster)", "3 - V2OZ II (Applanix Wavemaster)",
                          "4 - V2OZ III (Applanix SurfMaster)", "5 - Octans (4th)", "6 - Phins ", "7 - SBG Apogee D",
                          "8 - Gimbal Gyro type"}));
}

void TestTpuWindow::chartSeriesSetUp()
{
    // Colour of each series pair: first the computed curve, then the six standards in limits[]
    // order.
    const QList<QColor> colours{Qt::black,         QColor(0, 128, 0), QColor(0, 255, 0),  QColor(128, 0, 128),
                                QColor(0, 0, 255), QColor(255, 0, 0), QColor(255, 0, 255)};
    const QStringList legends{"IHO Special",       "IHO Order 1", "IHO Order 2",
                              "FSIS-44 Exclusive", "NL Order A",  "NL Order B"};
    for (const char *name : {"TVU_Calc_Chart", "THU_Calc_Chart"}) {
        LineChart *c = chart(name);
        const bool tvu = QByteArray(name).startsWith("TVU");
        // 14 series: the computed curve plus six standard lines, each a pair with +theta at the
        // even index and -theta at the odd one.
        QCOMPARE(c->seriesCount(), 14);
        QCOMPARE(c->title(), tvu ? QStringLiteral("TVU Calculation") : QStringLiteral("THU Calculation"));
        QVERIFY(c->titleAlignment() & Qt::AlignRight);
        // The legend lists the +theta series of each pair that is shown.
        for (int s = 0; s < 14; ++s)
            QCOMPARE(c->isSeriesInLegend(s), s % 2 == 0);
        // Only visible pairs enter the legend: 0 is the curve, 2 IHO Special, 8 FSIS-44 and 10 NL
        // Order A (2 + 2k for standard k).
        QCOMPARE(c->legendSeries(), (QList<int>{0, 2, 8, 10}));
        // The curve's name carries a trailing space.
        QCOMPARE(c->seriesName(0), tvu ? QStringLiteral("TVU ") : QStringLiteral("THU "));
        for (int s = 0; s < 14; ++s) {
            QCOMPARE(c->seriesColour(s), colours[s / 2]);
            // Only the computed pair is drawn three pixels wide.
            QCOMPARE(c->seriesPenWidth(s), s < 2 ? 3 : 1);
            if (s >= 2)
                QCOMPARE(c->seriesName(s - s % 2), legends[s / 2 - 1]);
        }
    }
}

void TestTpuWindow::startUpCurves()
{
    const StandardLimits limits = standardLimits(10);
    for (const char *name : {"TVU_Calc_Chart", "THU_Calc_Chart"}) {
        LineChart *c = chart(name);
        const bool tvu = QByteArray(name).startsWith("TVU");
        const QList<QPointF> plus = c->seriesPoints(0);
        // The -theta series mirrors the +theta one, from -65 to 0, so its first y equals the
        // +theta last.
        const QList<QPointF> minus = c->seriesPoints(1);
        QCOMPARE(plus.size(), 66);
        QCOMPARE(minus.size(), 66);
        QCOMPARE(plus.first().x(), 0.0);
        QCOMPARE(plus.last().x(), 65.0);
        QCOMPARE(minus.first().x(), -65.0);
        QCOMPARE(minus.last().x(), 0.0);
        QCOMPARE(num::fixed(plus.last().y(), 0, 3), tvu ? QStringLiteral("0.091") : QStringLiteral("0.228"));
        QCOMPARE(minus.first().y(), plus.last().y());
        for (int k = 0; k < 6; ++k) {
            const QList<QPointF> line = c->seriesPoints(2 + 2 * k);
            QCOMPARE(line.size(), 66);
            QCOMPARE(c->seriesPoints(3 + 2 * k).first().x(), -65.0);
            // Each limit line is flat at its standard's figure for the current depth, over all 66
            // x positions.
            for (const QPointF &p : line)
                QCOMPARE(p.y(), tvu ? limits[k].tvu : limits[k].thu);
        }
        // IHO Special, FSIS-44 and NL Order A are shown at start-up.
        const QList<bool> shown{true, false, false, true, true, false};
        for (int k = 0; k < 6; ++k) {
            QCOMPARE(c->isSeriesVisible(2 + 2 * k), shown[k]);
            QCOMPARE(c->isSeriesVisible(3 + 2 * k), shown[k]);
        }
    }
}

// One slider move changes both depth fields, the label, the limits and the curves. The results are
// checked against the model run at 200 m directly.
void TestTpuWindow::sliderMovesDepth()
{
    auto *slider = find<QSlider>("TrackBar1");
    slider->setValue(200);
    QCOMPARE(label("lbl_scroll_depth"), QStringLiteral("200 m"));
    QCOMPARE(text("edt_Depth"), QStringLiteral("200"));
    QCOMPARE(text("edt_Depth_main"), QStringLiteral("200"));
    QCOMPARE(label("lbl_v1"), QStringLiteral("±  1.52 m"));
    QCOMPARE(label("lbl_h2"), QStringLiteral("±  15.00 m"));
    TPU_Inputs in;
    in.depth = 200;
    const TPU_Result r = CalculateTPU(in);
    QCOMPARE(text("edt_Max_TVU"), QStringLiteral("± ") + num::fixed(r.maxTVU, 0, 3));
    QCOMPARE(chart("TVU_Calc_Chart")->seriesPoints(0).last().y(), r.maxTVU);
    // Series 4 is IHO Order 1 (+theta); its THU at 200 m is 15.00.
    QCOMPARE(chart("THU_Calc_Chart")->seriesPoints(4).first().y(), r.limits[1].thu);
    // Back to the start-up depth, for the tests that follow.
    slider->setValue(10);
    QCOMPARE(text("edt_Max_TVU"), QStringLiteral("± 0.091"));
    QVERIFY(m_dialogs->errors.isEmpty());
}

void TestTpuWindow::typedDepthIsHeldWithinSlider()
{
    auto *slider = find<QSlider>("TrackBar1");
    QCOMPARE(slider->value(), 10);
    // Typed beyond the slider's maximum: the depth is held to 500 and written back into both
    // fields.
    typeInto(find<QLineEdit>("edt_Depth_main"), QStringLiteral("800"));
    QCOMPARE(slider->value(), 500);
    QCOMPARE(text("edt_Depth_main"), QStringLiteral("500"));
    QCOMPARE(text("edt_Depth"), QStringLiteral("500"));
    QCOMPARE(label("lbl_scroll_depth"), QStringLiteral("500 m"));

    // Pasted while already at the maximum: the slider does not move, and the
    // depth fields still show the depth that is used.
    find<QLineEdit>("edt_Depth")->setText(QStringLiteral("900"));
    QCOMPARE(slider->value(), 500);
    QCOMPARE(text("edt_Depth"), QStringLiteral("500"));
    QCOMPARE(text("edt_Depth_main"), QStringLiteral("500"));

    typeInto(find<QLineEdit>("edt_Depth"), QStringLiteral("10"));
    QCOMPARE(slider->value(), 10);
    QCOMPARE(text("edt_Depth_main"), QStringLiteral("10"));
    QVERIFY(m_dialogs->errors.isEmpty());
}

void TestTpuWindow::unreadableDepthKeepsSlider()
{
    auto *slider = find<QSlider>("TrackBar1");
    // The depth stays at 10 and the error names the text as typed.
    typeInto(find<QLineEdit>("edt_Depth_main"), QStringLiteral("x"));
    QCOMPARE(m_dialogs->errors, QStringList{"'x' is not a valid integer value."});
    QCOMPARE(slider->value(), 10);
    // Puts readable text back into the field.
    typeInto(find<QLineEdit>("edt_Depth_main"), QStringLiteral("10"));
    QCOMPARE(slider->value(), 10);
}

void TestTpuWindow::sonarPresetLowersDepthMaximum()
{
    auto *slider = find<QSlider>("TrackBar1");
    slider->setValue(200);
    // This preset's depth maximum of 50 lowers the slider, pulling the depth from 200 down to 50.
    choose("cbo_Select_sonar", QStringLiteral("Zirur 2020 700 kHz"));
    QCOMPARE(text("edt_Swath_width"), QStringLiteral("60"));
    QCOMPARE(text("edt_frq"), QStringLiteral("700"));
    QCOMPARE(text("edtAlongbeam"), QStringLiteral(" 1.0 °"));
    QCOMPARE(text("edtAcrossbeam"), QStringLiteral(" 1.0 °"));
    QCOMPARE(slider->maximum(), 50);
    QCOMPARE(slider->value(), 50);
    QCOMPARE(label("lbl_Max_Depth"), QStringLiteral("50"));
    QCOMPARE(label("lbl_scroll_depth"), QStringLiteral("50 m"));
    QCOMPARE(text("edt_Depth"), QStringLiteral("50"));
    QCOMPARE(text("edt_Depth_main"), QStringLiteral("50"));
    QCOMPARE(text("edt_Selected_sonar"), QStringLiteral("Zirur 2020 700 kHz"));
    // The swath of 60 gives 60 / 2 + 1 = 31 points.
    QCOMPARE(chart("TVU_Calc_Chart")->seriesPoints(0).size(), 31);
    QCOMPARE(label("lbl_v1"), QStringLiteral("±  ") + num::fixed(standardLimits(50)[0].tvu, 0, 2) + " m");

    // Raising the maximum again keeps the depth.
    choose("cbo_Select_sonar", QStringLiteral("Vadid 2024"));
    QCOMPARE(slider->maximum(), 500);
    QCOMPARE(slider->value(), 50);
    // Back to 10 m, where the start-up results must return.
    slider->setValue(10);
    QCOMPARE(resultTexts().mid(0, 4), (QStringList{"± 0.091", "± 0.078", "± 0.228", "± 0.103"}));
    QVERIFY(m_dialogs->errors.isEmpty());
}

void TestTpuWindow::sonarPresets_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("swath");
    QTest::addColumn<int>("swathMax");
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<int>("frequencyMin");
    QTest::addColumn<int>("frequencyMax");
    QTest::addColumn<QString>("along");
    QTest::addColumn<QString>("across");
    QTest::addColumn<int>("depthMax");
    // Rows run in order and end on the start-up preset, so the window is left as it began.
    QTest::newRow("Zirur 2020") << "Zirur 2020"
                                << "120" << 130 << "400" << 200 << 400 << " 2.0 °"
                                << " 2.0 °" << 100;
    QTest::newRow("Zedav 2022") << "Zedav 2022"
                                << "130" << 160 << "400" << 170 << 450 << " 1.0 °"
                                << " 1.0 °" << 500;
    QTest::newRow("Zedav 2022 700") << "Zedav 2022 700 kHz"
                                    << "70" << 70 << "700" << 700 << 700 << " 0.6 °"
                                    << " 0.6 °" << 100;
    QTest::newRow("Vadid 2024 700") << "Vadid 2024 700 kHz"
                                    << "70" << 70 << "700" << 700 << 700 << " 0.6 °"
                                    << " 0.3 °" << 100;
    QTest::newRow("Duziv 2026") << "Duziv 2026"
                                << "130" << 160 << "400" << 170 << 450 << " 0.5 °"
                                << " 0.5 °" << 500;
    // 2.0 degrees at a nominal 100 kHz is 2.22 degrees at 90 kHz.
    QTest::newRow("Duziv 2026 90") << "Duziv 2026   90 kHz"
                                   << "130" << 160 << "90" << 90 << 100 << " 2.2 °"
                                   << " 2.2 °" << 1000;
    // Default changes none of the fields, so the row repeats what the row before it left.
    QTest::newRow("Default keeps all") << "Default"
                                       << "130" << 160 << "90" << 90 << 100 << " 2.2 °"
                                       << " 2.2 °" << 1000;
    QTest::newRow("Vadid 2024") << "Vadid 2024"
                                << "130" << 160 << "400" << 170 << 450 << " 1.0 °"
                                << " 0.5 °" << 500;
}

void TestTpuWindow::sonarPresets()
{
    QFETCH(QString, item);
    QFETCH(QString, swath);
    QFETCH(int, swathMax);
    QFETCH(QString, frequency);
    QFETCH(int, frequencyMin);
    QFETCH(int, frequencyMax);
    QFETCH(QString, along);
    QFETCH(QString, across);
    QFETCH(int, depthMax);
    choose("cbo_Select_sonar", item);
    QCOMPARE(text("edt_Selected_sonar"), item);
    QCOMPARE(text("edt_Swath_width"), swath);
    QCOMPARE(find<UpDown>("udb_Swath")->minimum(), 10);
    QCOMPARE(find<UpDown>("udb_Swath")->maximum(), swathMax);
    // The spin's position follows the preset's swath.
    QCOMPARE(find<UpDown>("udb_Swath")->position(), swath.toInt());
    QCOMPARE(text("edt_frq"), frequency);
    QCOMPARE(find<UpDown>("udb_frq")->minimum(), frequencyMin);
    QCOMPARE(find<UpDown>("udb_frq")->maximum(), frequencyMax);
    QCOMPARE(text("edtAlongbeam"), along);
    QCOMPARE(text("edtAcrossbeam"), across);
    QCOMPARE(find<QSlider>("TrackBar1")->maximum(), depthMax);
    QCOMPARE(label("lbl_Max_Depth"), QString::number(depthMax));
    QVERIFY(m_dialogs->errors.isEmpty());
}

void TestTpuWindow::depthSpinTakesSliderRange()
{
    // This preset allows depths up to 1000.
    choose("cbo_Select_sonar", QStringLiteral("Duziv 2026   90 kHz"));
    auto *spin = find<UpDown>("udb_Depth_main");
    // The spin keeps its old maximum until it is used.
    QCOMPARE(spin->maximum(), 500);
    // Clicking the spin's "up" button takes the slider's new maximum of 1000 and steps the depth
    // from 10 to 11.
    mustFind<QToolButton>(spin, QStringLiteral("up"))->click();
    QCOMPARE(spin->maximum(), 1000);
    QCOMPARE(find<QSlider>("TrackBar1")->value(), 11);
    QCOMPARE(label("lbl_scroll_depth"), QStringLiteral("11 m"));
    // Back to the start-up preset and depth.
    choose("cbo_Select_sonar", QStringLiteral("Vadid 2024"));
    find<QSlider>("TrackBar1")->setValue(10);
    QCOMPARE(text("edt_Depth_main"), QStringLiteral("10"));
    QVERIFY(m_dialogs->errors.isEmpty());
}

void TestTpuWindow::gnssModes()
{
    // The RTK results are saved, to be compared once RTK is chosen again.
    const QStringList rtkResults = resultTexts();
    radio("rdg_gnss_mode", "DGNSS")->click();
    // In DGNSS the vertical position and antenna Z fields are disabled and set to 0.00, while the
    // vessel fields take nonzero figures.
    QVERIFY(!find<QLineEdit>("edt_pos_vertical")->isEnabled());
    QVERIFY(!find<QLineEdit>("edt_pos_z_off")->isEnabled());
    QCOMPARE(text("edt_pos_vertical"), QStringLiteral("0.00"));
    QCOMPARE(text("edt_pos_z_off"), QStringLiteral("0.00"));
    QCOMPARE(text("edt_pos_horizontal"), QStringLiteral("0.5"));
    QCOMPARE(text("edt_SD_Draft"), QStringLiteral("0.05"));
    QCOMPARE(text("edt_SD_Squat"), QStringLiteral("0.0"));
    QCOMPARE(text("edt_SD_Settlement"), QStringLiteral("0.10"));
    QCOMPARE(text("edt_SD_Load"), QStringLiteral("0.05"));
    QCOMPARE(TPU_Calculator->positioningDescription(), QStringLiteral("Differential (Unreliable height)"));

    // Mirrors the window's inputs after the switch; every other field is still at the start-up
    // figure, which matches the TPU_Inputs default.
    TPU_Inputs in;
    in.gnssMode = GnssMode::DGNSS;
    in.posHorizontal = 0.5;
    in.posVertical = in.posZ = 0.0;
    in.sdDraft = in.sdLoad = 0.05;
    in.sdSettlement = 0.10;
    TPU_Result r = CalculateTPU(in);
    QCOMPARE(text("edt_Max_TVU"), QStringLiteral("± ") + num::fixed(r.maxTVU, 0, 3));
    QCOMPARE(text("edt_Min_THU"), QStringLiteral("± ") + num::fixed(r.minTHU, 0, 3));

    // In DGNSS the tide counts.
    typeInto(find<QLineEdit>("edt_tidal_SD"), QStringLiteral("0.3"));
    QCOMPARE(text("edt_tidal_SD"), QStringLiteral("0.3"));
    in.tidalSD = 0.3;
    r = CalculateTPU(in);
    QCOMPARE(text("edt_Min_TVU"), QStringLiteral("± ") + num::fixed(r.minTVU, 0, 3));

    // Back in RTK the start-up figures return and the vessel and tide fields are zeroed again, so
    // the saved results come back unchanged.
    radio("rdg_gnss_mode", "RTK")->click();
    QVERIFY(find<QLineEdit>("edt_pos_vertical")->isEnabled());
    QVERIFY(find<QLineEdit>("edt_pos_z_off")->isEnabled());
    QCOMPARE(text("edt_pos_z_off"), QStringLiteral("0.01"));
    QCOMPARE(text("edt_pos_horizontal"), QStringLiteral("0.05"));
    QCOMPARE(text("edt_pos_vertical"), QStringLiteral("0.05"));
    for (const char *n : {"edt_SD_Draft", "edt_SD_Squat", "edt_SD_Settlement", "edt_SD_Load", "edt_tidal_SD"})
        QCOMPARE(text(n), QStringLiteral("0"));
    QCOMPARE(TPU_Calculator->positioningDescription(), QStringLiteral("RTK (Accurate height)"));
    QCOMPARE(resultTexts(), rtkResults);
    QVERIFY(m_dialogs->errors.isEmpty());
}

void TestTpuWindow::rtkRuleReplacesTypedVesselFigures()
{
    const QStringList before = resultTexts();
    // In RTK a typed draft is replaced by 0 at once.
    typeInto(find<QLineEdit>("edt_SD_Draft"), QStringLiteral("0.5"));
    QCOMPARE(text("edt_SD_Draft"), QStringLiteral("0"));
    // In RTK the Default button leaves the vessel figures at zero.
    find<QPushButton>("Button4")->click();
    for (const char *n : {"edt_SD_Draft", "edt_SD_Squat", "edt_SD_Settlement", "edt_SD_Load"})
        QCOMPARE(text(n), QStringLiteral("0"));
    QCOMPARE(resultTexts(), before);
    QVERIFY(m_dialogs->errors.isEmpty());
}

// Rows end on preset 3, the start-up heading preset. Only the presets marked true enable the
// antenna separation group.
void TestTpuWindow::headingPresets_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sdHeading");
    QTest::addColumn<bool>("separationEnabled");
    QTest::newRow("1") << "1 - Heading Gyro"
                       << "Default Heading"
                       << "0.03" << false;
    QTest::newRow("2") << "2 - V2OZ I (Applanix OceanMaster)"
                       << "V2OZ v.I (OceanMaster)"
                       << "0.02" << true;
    QTest::newRow("4") << "4 - V2OZ III (Applanix SurfMaster)"
                       << "V2OZ v.III (SurfMaster)"
                       << "0.08" << true;
    QTest::newRow("5") << "5 - Octans (4th)"
                       << "Octans 4th generation"
                       << "0.05" << false;
    QTest::newRow("6") << "6 - Phins "
                       << "PHINS"
                       << "0.01" << false;
    QTest::newRow("7") << "7 - SBG Apogee D"
                       << "SBG Apogee D"
                       << "0.04" << true;
    QTest::newRow("8") << "8 - Gimbal Gyro type"
                       << "Standard Gyro"
                       << "0.4" << false;
    QTest::newRow("3") << "3 - V2OZ II (Applanix Wavemaster)"
                       << "V2OZ v.II (WaveMaster)"
                       << "0.03" << true;
}

void TestTpuWindow::headingPresets()
{
    QFETCH(QString, item);
    QFETCH(QString, name);
    QFETCH(QString, sdHeading);
    QFETCH(bool, separationEnabled);
    choose("cbo_Select_Heading", item);
    QCOMPARE(text("edt_Selected_Heading"), name);
    QCOMPARE(text("edt_SD_Heading"), sdHeading);
    QCOMPARE(find<QGroupBox>("rdg_Antenna_separation")->isEnabled(), separationEnabled);
    // Only the heading deviation differs from the defaults, so the model's maximum THU must match
    // the window's.
    TPU_Inputs in;
    in.sdHeading = num::readReal(sdHeading);
    QCOMPARE(text("edt_Max_THU"), QStringLiteral("± ") + num::fixed(CalculateTPU(in).maxTHU, 0, 3));
}

void TestTpuWindow::headingSeparation()
{
    choose("cbo_Select_Heading", QStringLiteral("3 - V2OZ II (Applanix Wavemaster)"));
    // 4 m separation halves the deviation of the 2 m setting, 0.03 to 0.015.
    radio("rdg_Antenna_separation", "4 m separation")->click();
    QCOMPARE(text("edt_SD_Heading"), QStringLiteral("0.015"));
    radio("rdg_Antenna_separation", "2 m separation")->click();
    QCOMPARE(text("edt_SD_Heading"), QStringLiteral("0.03"));

    // A gyro without antennas: the group is disabled and keeps its selection.
    radio("rdg_Antenna_separation", "4 m separation")->click();
    // The gyro preset sets 0.03 whatever the separation choice.
    choose("cbo_Select_Heading", QStringLiteral("1 - Heading Gyro"));
    QVERIFY(!find<QGroupBox>("rdg_Antenna_separation")->isEnabled());
    QVERIFY(radio("rdg_Antenna_separation", "4 m separation")->isChecked());
    QCOMPARE(text("edt_SD_Heading"), QStringLiteral("0.03"));
    // Choosing an antenna preset again resets the separation to 2 m.
    choose("cbo_Select_Heading", QStringLiteral("3 - V2OZ II (Applanix Wavemaster)"));
    QVERIFY(radio("rdg_Antenna_separation", "2 m separation")->isChecked());
    QCOMPARE(text("edt_SD_Heading"), QStringLiteral("0.03"));
}

void TestTpuWindow::motionPresets_data()
{
    // A motion preset also sets the heading preset (headingPlace is its combo index), and the
    // heave figure stays 0.05 throughout.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("aidingEnabled");
    QTest::addColumn<QString>("rollPitch");
    QTest::addColumn<int>("headingPlace");
    QTest::addColumn<QString>("headingName");
    QTest::addColumn<QString>("sdHeading");
    QTest::addColumn<bool>("separationEnabled");
    // Rows in order: "unchanged" cells keep what the row before left.
    QTest::newRow("2") << "2 - V2OZ I (Appl. OceanMaster)"
                       << "V2OZ v.I (OceanMaster)" << true << "0.01" << 1 << "V2OZ v.I (OceanMaster)"
                       << "0.02" << true;
    // This preset leaves the heading preset unchanged, so the row repeats the previous one's
    // heading cells.
    QTest::newRow("8 after 2") << "8 - TSS DMS-25"
                               << "TSS DMS-25" << true << "0.25" << 1 << "V2OZ v.I (OceanMaster)"
                               << "0.02" << true;
    QTest::newRow("5") << "5 - Octans (4th)"
                       << "Octans (4th generation))" << false << "0.01" << 4 << "Octans 4th generation"
                       << "0.05" << false;
    QTest::newRow("1 after 5") << "1 - Motion Sensor"
                               << "Default" << false << "0.02" << 4 << "Octans 4th generation"
                               << "0.05" << false;
    QTest::newRow("6") << "6 - Phins"
                       << "PHINS" << false << "0.01" << 5 << "PHINS"
                       << "0.01" << false;
    QTest::newRow("7") << "7 - SBG Apogee D"
                       << "SBG Apogee D" << true << "0.008" << 6 << "SBG Apogee D"
                       << "0.04" << true;
    QTest::newRow("4") << "4 - V2OZ III (Appl. SurfMaster)"
                       << "V2OZ v.III (SurfMaster)" << true << "0.03" << 3 << "V2OZ v.III (SurfMaster)"
                       << "0.08" << true;
    QTest::newRow("3") << "3 - V2OZ II (Appl. Wavemaster)"
                       << "V2OZ v.II (WaveMaster)" << true << "0.02" << 2 << "V2OZ v.II (WaveMaster)"
                       << "0.03" << true;
}

void TestTpuWindow::motionPresets()
{
    QFETCH(QString, item);
    QFETCH(QString, name);
    QFETCH(bool, aidingEnabled);
    QFETCH(QString, rollPitch);
    QFETCH(int, headingPlace);
    QFETCH(QString, headingName);
    QFETCH(QString, sdHeading);
    QFETCH(bool, separationEnabled);
    // Roll and pitch share one figure in every row.
    choose("cbo_Select_Motion", item);
    QCOMPARE(text("edt_Selected_Motion"), name);
    QCOMPARE(find<QGroupBox>("rdg_GNSS_Aiding")->isEnabled(), aidingEnabled);
    QCOMPARE(text("edt_SD_Roll"), rollPitch);
    QCOMPARE(text("edt_SD_Pitch"), rollPitch);
    QCOMPARE(text("edt_SD_Heave"), QStringLiteral("0.05"));
    QCOMPARE(find<QComboBox>("cbo_Select_Heading")->currentIndex(), headingPlace);
    QCOMPARE(text("edt_Selected_Heading"), headingName);
    QCOMPARE(text("edt_SD_Heading"), sdHeading);
    QCOMPARE(find<QGroupBox>("rdg_Antenna_separation")->isEnabled(), separationEnabled);
    // The model run with these figures must give the window's maxima.
    TPU_Inputs in;
    in.sdRoll = in.sdPitch = num::readReal(rollPitch);
    in.sdHeading = num::readReal(sdHeading);
    const TPU_Result r = CalculateTPU(in);
    QCOMPARE(text("edt_Max_TVU"), QStringLiteral("± ") + num::fixed(r.maxTVU, 0, 3));
    QCOMPARE(text("edt_Max_THU"), QStringLiteral("± ") + num::fixed(r.maxTHU, 0, 3));
}

void TestTpuWindow::gnssAiding()
{
    choose("cbo_Select_Motion", QStringLiteral("3 - V2OZ II (Appl. Wavemaster)"));
    // DGNSS aiding raises this preset's roll and pitch deviation from 0.02 to 0.03.
    radio("rdg_GNSS_Aiding", "DGNSS")->click();
    QCOMPARE(text("edt_SD_Roll"), QStringLiteral("0.03"));
    QCOMPARE(text("edt_SD_Pitch"), QStringLiteral("0.03"));
    radio("rdg_GNSS_Aiding", "RTK")->click();
    QCOMPARE(text("edt_SD_Roll"), QStringLiteral("0.02"));
    choose("cbo_Select_Motion", QStringLiteral("7 - SBG Apogee D"));
    // For this preset DGNSS aiding gives 0.01 against its RTK figure of 0.008.
    radio("rdg_GNSS_Aiding", "DGNSS")->click();
    QCOMPARE(text("edt_SD_Roll"), QStringLiteral("0.01"));
    // The preset sets the aiding back to RTK.
    choose("cbo_Select_Motion", QStringLiteral("3 - V2OZ II (Appl. Wavemaster)"));
    QVERIFY(radio("rdg_GNSS_Aiding", "RTK")->isChecked());
    QCOMPARE(text("edt_SD_Roll"), QStringLiteral("0.02"));
    // The start-up results are back.
    QCOMPARE(text("edt_Max_TVU"), QStringLiteral("± 0.091"));
}

void TestTpuWindow::standardsCheckBoxes()
{
    auto *order2 = find<QCheckBox>("ckb_IHO_2");
    QVERIFY(!order2->isChecked());
    // Order 2 is pair 6 and 7 (2 + 2 * 2).
    order2->click();
    for (const char *name : {"TVU_Calc_Chart", "THU_Calc_Chart"}) {
        QVERIFY(chart(name)->isSeriesVisible(6));
        QVERIFY(chart(name)->isSeriesVisible(7));
        QCOMPARE(chart(name)->seriesColour(6), QColor(128, 0, 128));
    }
    find<QSlider>("TrackBar1")->setValue(30);
    // The line keeps its visibility when the depth changes, and follows standardLimits at the new
    // depth.
    QCOMPARE(chart("TVU_Calc_Chart")->seriesPoints(6).first().y(), standardLimits(30)[2].tvu);
    for (const char *name : {"TVU_Calc_Chart", "THU_Calc_Chart"}) {
        QVERIFY(chart(name)->isSeriesVisible(6));
        QVERIFY(chart(name)->isSeriesVisible(7));
        QVERIFY(chart(name)->isSeriesVisible(2));
        QVERIFY(!chart(name)->isSeriesVisible(4));
    }
    order2->click();
    // Unchecking a standard hides both of its series, while the computed curve stays.
    find<QCheckBox>("ckb_IHO_Special")->click();
    for (const char *name : {"TVU_Calc_Chart", "THU_Calc_Chart"}) {
        QVERIFY(!chart(name)->isSeriesVisible(6));
        QVERIFY(!chart(name)->isSeriesVisible(7));
        QVERIFY(!chart(name)->isSeriesVisible(2));
        QVERIFY(!chart(name)->isSeriesVisible(3));
        QVERIFY(chart(name)->isSeriesVisible(0));
    }
    // Both boxes end as at start-up.
    find<QCheckBox>("ckb_IHO_Special")->click();
    find<QSlider>("TrackBar1")->setValue(10);
    QVERIFY(chart("THU_Calc_Chart")->isSeriesVisible(3));
}

void TestTpuWindow::emptyFieldStopsRecomputation_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // A comma is rejected, since decimals use a point (see initTestCase of the model test).
    // Integer fields reject decimals.
    QTest::newRow("empty SD roll") << "edt_SD_Roll"
                                   << ""
                                   << "'' is not a valid floating point value.";
    QTest::newRow("comma in yaw") << "edt_Patch_yaw"
                                  << "0,2"
                                  << "'0,2' is not a valid floating point value.";
    QTest::newRow("decimal swath") << "edt_Swath_width"
                                   << "1.5"
                                   << "'1.5' is not a valid integer value.";
}

void TestTpuWindow::emptyFieldStopsRecomputation()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    auto *edit = find<QLineEdit>(qPrintable(field));
    const QString before = edit->text();
    // Pasted over the whole text, so that no readable text comes in between.
    edit->selectAll();
    edit->insert(typed);
    // The text is checked on each change, so the last message is the one for the pasted text.
    QVERIFY(!m_dialogs->errors.isEmpty());
    QCOMPARE(m_dialogs->errors.last(), message);
    // A rejected field empties all 14 series, while the result fields keep the previous figures.
    for (const char *name : {"TVU_Calc_Chart", "THU_Calc_Chart"})
        for (int s = 0; s < 14; ++s)
            QVERIFY(chart(name)->seriesPoints(s).isEmpty());
    QCOMPARE(text("edt_Max_TVU"), QStringLiteral("± 0.091"));

    m_dialogs->clear();
    // Typing the old text back recomputes and refills every series.
    typeInto(edit, before);
    QVERIFY(m_dialogs->errors.isEmpty());
    QCOMPARE(chart("TVU_Calc_Chart")->seriesPoints(0).size(), 66);
    QCOMPARE(chart("THU_Calc_Chart")->seriesPoints(13).size(), 66);
}

void TestTpuWindow::inputsOutsideTheModelChangeNothing()
{
    const QStringList before = resultTexts();
    // The heave deviation and the motion sensor offsets are not inputs of the model, so any value
    // leaves the results as they were.
    for (const char *n : {"edt_SD_Heave", "edt_motion_x_off", "edt_motion_y_off", "edt_motion_z_off"}) {
        typeInto(find<QLineEdit>(n), QStringLiteral("7.5"));
        QCOMPARE(resultTexts(), before);
    }
    // Back to the start-up figures. QByteArray compares by content with a const char *.
    for (const char *n : {"edt_SD_Heave", "edt_motion_x_off", "edt_motion_y_off", "edt_motion_z_off"})
        typeInto(find<QLineEdit>(n), n == QByteArray("edt_SD_Heave") ? QStringLiteral("0.05") : QStringLiteral("0.01"));
    QVERIFY(m_dialogs->errors.isEmpty());
}

void TestTpuWindow::hostileTyping_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<int>("points");      // of the +theta TVU series; -1: not checked
    QTest::addColumn<QString>("shownAs"); // the field's text afterwards; empty: as typed
    const QString intMsg = QStringLiteral("'%1' is not a valid integer value.");
    const QString realMsg = QStringLiteral("'%1' is not a valid floating point value.");
    // The swath is capped as in nonFiniteInputsAndHugeSwath, without any message.
    QTest::newRow("huge swath") << "edt_Swath_width"
                                << "2147483647"
                                << "" << kMaxBeamAngle + 1 << "";
    QTest::newRow("most negative swath") << "edt_Swath_width"
                                         << "-2147483648"
                                         << "" << 0 << "";
    // One past the int range is refused as an integer, and the charts are emptied.
    QTest::newRow("swath beyond 32 bits") << "edt_Swath_width"
                                          << "2147483648" << intMsg.arg("2147483648") << 0 << "";
    // "$1F" is read as 31 for integers: 31 / 2 + 1 = 16 points.
    QTest::newRow("hex swath") << "edt_Swath_width"
                               << "$1F"
                               << "" << 16 << "";
    QTest::newRow("exponent in a whole number") << "edt_Swath_width"
                                                << "1e5" << intMsg.arg("1e5") << 0 << "";
    QTest::newRow("empty frequency") << "edt_frq"
                                     << "" << intMsg.arg("") << 0 << "";
    QTest::newRow("zero frequency") << "edt_frq"
                                    << "0"
                                    << "" << -1 << "";
    QTest::newRow("negative frequency") << "edt_frq"
                                        << "-400"
                                        << "" << 66 << "";
    QTest::newRow("zero sound velocity") << "edt_Soundvelocity"
                                         << "0"
                                         << "" << -1 << "";
    QTest::newRow("huge pulse") << "edt_Pulse_duration"
                                << "2147483647"
                                << "" << 66 << "";
    QTest::newRow("huge real") << "edt_SD_Roll"
                               << "1e308"
                               << "" << -1 << "";
    QTest::newRow("real beyond double") << "edt_Patch_yaw"
                                        << "1e400"
                                        << "" << -1 << "";
    QTest::newRow("negative real") << "edt_sonar_x_off"
                                   << "-0.5"
                                   << "" << 66 << "";
    // Real fields refuse what integer fields accept as 31.
    QTest::newRow("hex real") << "edt_SD_SVS"
                              << "$1F" << realMsg.arg("$1F") << 0 << "";
    // Depths are held to the slider's range of 1 to 500 and written back, so the field shows the
    // depth used.
    QTest::newRow("depth 0") << "edt_Depth_main"
                             << "0"
                             << "" << 66 << "1";
    QTest::newRow("negative depth") << "edt_Depth"
                                    << "-40"
                                    << "" << 66 << "1";
    QTest::newRow("huge depth") << "edt_Depth_main"
                                << "2147483647"
                                << "" << 66 << "500";
    QTest::newRow("hex depth") << "edt_Depth"
                               << "$1F"
                               << "" << 66 << "31";
    // An unreadable depth reports its message, yet the charts keep their 66 points, unlike the
    // other fields.
    QTest::newRow("empty depth") << "edt_Depth"
                                 << "" << intMsg.arg("") << 66 << "";
}

// Whatever is typed: the field's own message or a result, never a crash or a stall,
// and the window settles back once the old text is typed again.
void TestTpuWindow::hostileTyping()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(int, points);
    QFETCH(QString, shownAs);
    const QStringList before = resultTexts();
    auto *edit = find<QLineEdit>(qPrintable(field));
    const QString old = edit->text();
    // Each change must be handled within 2 s.
    QElapsedTimer timer;
    timer.start();
    edit->selectAll();
    edit->insert(typed);
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    if (message.isEmpty())
        QVERIFY2(m_dialogs->errors.isEmpty(), qPrintable(m_dialogs->errors.join('|')));
    else
        QCOMPARE(m_dialogs->errors, QStringList{message});
    QCOMPARE(edit->text(), shownAs.isEmpty() ? typed : shownAs);
    if (points >= 0) {
        QCOMPARE(chart("TVU_Calc_Chart")->seriesPoints(0).size(), points);
        QCOMPARE(chart("THU_Calc_Chart")->seriesPoints(1).size(), points);
    }
    // Painted as well: the axes lay out whatever range the values give.
    const QString shots = qEnvironmentVariable("QUILLMAR_TPU_SHOTS");
    // Lets pending paint events run, so the grab draws the new values.
    QTest::qWait(20);
    const QPixmap shown = w()->grab();
    // The row's tag with spaces turned into underscores, used in the file name.
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QChar(' '), QChar('_'));
    if (!shots.isEmpty())
        QVERIFY(shown.save(QStringLiteral("%1/tpu_typed_%2.png").arg(shots, tag)));
    m_dialogs->clear();
    // The old text goes back by paste too, then the depth goes back to 10, since depth rows may
    // have moved the slider.
    edit->selectAll();
    edit->insert(old);
    find<QSlider>("TrackBar1")->setValue(10);
    QVERIFY2(m_dialogs->errors.isEmpty(), qPrintable(m_dialogs->errors.join('|')));
    QCOMPARE(resultTexts(), before);
}

// With every limit line hidden the axis spans only the curve: a curve of
// 1E17 m, flat or varying by a few metres, must still be drawn at once.
void TestTpuWindow::narrowCurveFarFromZero()
{
    const QStringList before = resultTexts();
    const char *shown[] = {"ckb_IHO_Special", "ckb_FSIS44", "ckb_NL_A"};
    // Unchecks the three standards shown at start-up, hiding every limit line.
    for (const char *c : shown)
        find<QCheckBox>(c)->click();
    auto *sonarZ = find<QLineEdit>("edt_sonar_z_off");
    auto *roll = find<QLineEdit>("edt_Patch_roll");
    // Flat at 1E17 m, then with a roll term of 1.8E9 m at the outer beam,
    // which lifts it by 16 m, one step of the doubles there.
    const QList<QPair<QLineEdit *, QString>> steps{
        {sonarZ, "1e17"}, {sonarZ, "0.01"}, {roll, "89.9999993"}, {sonarZ, "1e17"}};
    const QString shots = qEnvironmentVariable("QUILLMAR_TPU_SHOTS");
    // Each step must be typed and painted within 2 s.
    for (int i = 0; i < steps.size(); ++i) {
        QElapsedTimer timer;
        timer.start();
        steps[i].first->selectAll();
        steps[i].first->insert(steps[i].second);
        QTest::qWait(20);
        const QPixmap picture = w()->grab();
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        if (!shots.isEmpty())
            QVERIFY(picture.save(QStringLiteral("%1/tpu_far_curve%2.png").arg(shots).arg(i + 1)));
    }
    const QList<QPointF> curve = chart("TVU_Calc_Chart")->seriesPoints(0);
    // Near 1E17 the doubles are 16 apart, so the small terms vanish at nadir and the value is
    // exactly 1e17.
    QCOMPARE(curve.first().y(), 1e17);
    // The outer beam is one step higher: 1e17 + 16, shown with three decimals.
    QCOMPARE(text("edt_Max_TVU"), QStringLiteral("± 100000000000000016.000"));

    // Undoes the figures and the check boxes, so the start-up results return.
    typeInto(sonarZ, QStringLiteral("0.01"));
    typeInto(roll, QStringLiteral("0.05"));
    for (const char *c : shown)
        find<QCheckBox>(c)->click();
    QVERIFY2(m_dialogs->errors.isEmpty(), qPrintable(m_dialogs->errors.join('|')));
    QCOMPARE(resultTexts(), before);
}

void TestTpuWindow::resultsKeepTrailingZeros()
{
    const QStringList before = resultTexts();
    // With 0.08 the minimum TVU comes to 0.1, shown with three decimals as 0.100.
    typeInto(find<QLineEdit>("edt_pos_vertical"), QStringLiteral("0.08"));
    QCOMPARE(text("edt_Min_TVU"), QStringLiteral("± 0.100"));
    typeInto(find<QLineEdit>("edt_pos_vertical"), QStringLiteral("0.05"));
    QCOMPARE(resultTexts(), before);
}

void TestTpuWindow::settingsPanel()
{
    auto *panel = find<QFrame>("Panel11");
    QVERIFY(panel->isHidden());
    // Button1 opens the settings panel and Button5 closes it.
    find<QPushButton>("Button1")->click();
    QVERIFY(panel->isVisible());
    find<QPushButton>("Button5")->click();
    QVERIFY(panel->isHidden());
}

// The settings file and the report read the window's fields by name.
void TestTpuWindow::settingsAndReportFindTheirFields()
{
    // Reads the fields by name: 40 lines, starting with the swath of 130 and ending with the sound
    // velocity of 1500.
    const QStringList lines = tpu_settings::lines(w());
    QCOMPARE(lines.size(), 40);
    QCOMPARE(lines[0], QStringLiteral("130"));
    QCOMPARE(lines[39], QStringLiteral("1500"));
    // Writes the report into the current directory; the third argument is true outside RTK.
    tpu_report::write(w(), TPU_Calculator->positioningDescription(), !TPU_Calculator->isRtk(), QDir::currentPath());
    QVERIFY(QFileInfo(QDir::current().filePath(tpu_report::reportName())).size() > 0);
    QVERIFY(QFileInfo(QDir::current().filePath(tpu_report::pictureName())).size() > 0);
    QVERIFY(m_dialogs->errors.isEmpty());
}

void TestTpuWindow::reopenKeepsTypedValues()
{
    typeInto(find<QLineEdit>("edt_Patch_yaw"), QStringLiteral("0.5"));
    typeInto(find<QLineEdit>("edt_Contractor"), QStringLiteral("Survey Ltd"));
    const QStringList results = resultTexts();
    QVERIFY(results != QStringList{});
    // Closing only hides the window.
    w()->close();
    QVERIFY(!w()->isVisible());
    // The menu shows the same window again, so one window named TPU_Calculator still exists and
    // keeps what was typed.
    chooseMenu(m_main, QStringLiteral("Vex"));
    QCOMPARE(windowsNamed(QStringLiteral("TPU_Calculator")).size(), 1);
    QVERIFY(w()->isVisible());
    QCOMPARE(text("edt_Patch_yaw"), QStringLiteral("0.5"));
    QCOMPARE(text("edt_Contractor"), QStringLiteral("Survey Ltd"));
    QCOMPARE(resultTexts(), results);
    // Shown again, it recomputes: the charts are full even after a failed recomputation.
    typeInto(find<QLineEdit>("edt_Patch_yaw"), QStringLiteral("0.2"));
    // 0.2 is the start-up yaw, so the start-up maximum THU returns.
    QCOMPARE(text("edt_Max_THU"), QStringLiteral("± 0.228"));
}

// Pictures of every tab page and the charts, for looking at by eye
// (QUILLMAR_TPU_SHOTS=<folder>).
void TestTpuWindow::screenshots()
{
    const QString folder = qEnvironmentVariable("QUILLMAR_TPU_SHOTS");
    // Runs only when the shots environment variable names a folder.
    if (folder.isEmpty())
        QSKIP("set QUILLMAR_TPU_SHOTS to a folder to take screenshots");
    auto *tabs = find<QTabWidget>("TPU_Setup");
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QTest::qWait(50);
        QVERIFY(w()->grab().save(QStringLiteral("%1/tpu_page%2.png").arg(folder).arg(i + 1)));
    }
    tabs->setCurrentIndex(0);

    // Every standard shown, at a depth where the limits spread out.
    const char *checks[] = {"ckb_IHO_Special", "ckb_IHO_1", "ckb_IHO_2", "ckb_FSIS44", "ckb_NL_A", "ckb_NL_B"};
    // Records which boxes were checked, so that only the ones this test checks are unchecked
    // afterwards.
    QList<bool> before;
    for (const char *c : checks) {
        before << find<QCheckBox>(c)->isChecked();
        if (!before.last())
            find<QCheckBox>(c)->click();
    }
    find<QSlider>("TrackBar1")->setValue(200);
    // DGNSS at 200 m spreads the results and limits out for the picture.
    radio("rdg_gnss_mode", "DGNSS")->click();
    // Tab 1 is the Position System page.
    tabs->setCurrentIndex(1);
    QTest::qWait(50);
    QVERIFY(w()->grab().save(QStringLiteral("%1/tpu_all_standards.png").arg(folder)));
    radio("rdg_gnss_mode", "RTK")->click();
    find<QSlider>("TrackBar1")->setValue(10);
    tabs->setCurrentIndex(0);
    // Unchecks only the boxes this test checked.
    for (int i = 0; i < 6; ++i)
        if (!before[i])
            find<QCheckBox>(checks[i])->click();
}

QUILLMAR_TEST_MAIN(TestTpuWindow)
#include "tst_tpu_window.moc"
