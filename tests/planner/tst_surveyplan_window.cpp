// The line planner window driven as a user drives it: opened from the menu, typed
// into, clicked, read back through the controls' names.
#include "app/startup.h"
#include "planner/surveyplan_window.h"
#include "support/test_support.h"

#include <QFile>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "components/updown/updown.h"

// Drives the survey line planner window as a user would, through its named controls, and checks
// the texts the user would read back. initTestCase installs the fake dialogs and starts the
// application once. Before each test, init resets the planner's shared state, clears the recorded
// dialogs and opens a fresh planner from the menu; cleanup closes that window afterwards. The
// helpers read any input or output by object name, click named buttons and pick a sonar model from
// the radio list. The fakes record message boxes, error texts and save-dialog options, and hand
// queued file names to the save dialog, so the tests compare lists instead of waiting on real
// dialogs.
class TestSurveyplanWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensWithIntroAndNoRun();
    void defaultRun();
    void spinButtons_data();
    void spinButtons();
    void presets_data();
    void presets();
    void clearedMinimumDepthMessage();
    void maximumDepthCorrected();
    void invalidInputs_data();
    void invalidInputs();
    void emptyFrequencyBecomes300();
    void conversionErrors();
    void noCoverage();
    void diagramSpacing_data();
    void diagramSpacing();
    void windowsShareState();
    void runTriggers_data();
    void runTriggers();
    void focusReturningFromAnotherWindow();
    void extremeInputs_data();
    void extremeInputs();
    void nonFiniteResults_data();
    void nonFiniteResults();
    void longNumbersCut();
    void speedUnit();
    void report_data();
    void report();
    void reportCancelled();
    void screenshots();

private:
    Tsurveyplan *openPlanner();
    QString text(const char *name) const;
    void click(const char *button);
    void chooseModel(int row);

    // The main window returned by startUp(); it is kept for the whole run and is the menu owner
    // through which every planner is opened.
    QWidget *m_main = nullptr;
    // Records messages, errors and save-dialog options, and holds queued save names; init() clears
    // it so each test sees only its own dialogs.
    FakeDialogs *m_dialogs = nullptr;
    // The planner under test. text(), click() and chooseModel() all look inside it, which is why
    // windowsShareState() points it at a second window.
    Tsurveyplan *m_w = nullptr;
};

void TestSurveyplanWindow::initTestCase()
{
    // The fakes are installed before startUp() runs.
    m_dialogs = installFakeDialogs();
    m_main = startUp();
    m_main->show();
}

void TestSurveyplanWindow::init()
{
    // Assigns a default SurveyplanShared. The values a run read last live there and are seen from
    // every window (see windowsShareState), so without this reset one test's depths and model
    // would carry into the next; the "none yet (0)" case in extremeInputs_data depends on it.
    surveyplanShared() = SurveyplanShared{};
    m_dialogs->clear();
    // A fresh window for every test, opened the way a user does, through the menu.
    m_w = openPlanner();
}

void TestSurveyplanWindow::cleanup()
{
    // m_w may be the second window of windowsShareState; that test closes its first window itself.
    if (m_w)
        m_w->close();
}

Tsurveyplan *TestSurveyplanWindow::openPlanner()
{
    // Each menu choice opens a new planner, and the last window named surveyplan is taken as the
    // one just opened.
    chooseMenu(m_main, QStringLiteral("LineSpaceCalculator1"));
    auto *w = qobject_cast<Tsurveyplan *>(windowsNamed(QStringLiteral("surveyplan")).last());
    Q_ASSERT(w && w->isVisible());
    return w;
}

QString TestSurveyplanWindow::text(const char *name) const
{
    const QString n = QString::fromLatin1(name);
    // Inputs are line edits and outputs are labels; a name is tried as a line edit first, so one
    // helper reads both, as in text("edtFreq") and text("No_5").
    if (auto *edit = m_w->findChild<QLineEdit *>(n))
        return edit->text();
    return mustFind<QLabel>(m_w, n)->text();
}

void TestSurveyplanWindow::click(const char *button)
{
    // With no position given, the click lands in the middle of the button.
    QTest::mouseClick(mustFind<QPushButton>(m_w, QString::fromLatin1(button)), Qt::LeftButton);
}

void TestSurveyplanWindow::chooseModel(int row)
{
    // On the indicator: a radio button takes clicks on its mark and text only.
    auto *item = mustFind<QRadioButton>(m_w, QStringLiteral("rg_Select_system_group_%1").arg(row));
    QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(8, item->height() / 2));
}

void TestSurveyplanWindow::opensWithIntroAndNoRun()
{
    QCOMPARE(m_w->windowTitle(), QStringLiteral("Survey Line Planner"));
    QCOMPARE(m_w->size(), QSize(805, 673));
    QVERIFY(mustFind<QWidget>(m_w, "Intropanel")->isVisible());
    QVERIFY(mustFind<QGroupBox>(m_w, "rg_Select_system_group")->isVisible());
    QVERIFY(!mustFind<QWidget>(m_w, "SummaryColumn")->isVisible());
    QVERIFY(!m_w->diagram().shown);
    // An empty No_5 is how these tests tell that no run has happened yet; runTriggers uses the
    // same sign.
    QCOMPARE(text("No_5"), QString());
    // Before any run the output labels hold their caption texts rather than figures.
    QCOMPARE(text("Swath_maxdepth"), QStringLiteral("Max Swath"));
    QCOMPARE(text("lblSonar_type"), QStringLiteral("Sonar type"));
    const auto radios = mustFind<QGroupBox>(m_w, "rg_Select_system_group")->findChildren<QRadioButton *>();
    // Eight models, rows 0 to 7, the same rows presets_data() picks by index.
    QCOMPARE(radios.size(), 8);
    // The radio texts carry trailing blanks, and every comparison here is exact, character for
    // character.
    QCOMPARE(radios[2]->text(), QStringLiteral("Zedav 2022 - 170/450 kHz "));
    // Clicking the intro panel puts it away.
    QTest::mouseClick(mustFind<QWidget>(m_w, "Intropanel"), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!mustFind<QWidget>(m_w, "Intropanel")->isVisible());
    QVERIFY(!m_w->diagram().shown);
}

void TestSurveyplanWindow::defaultRun()
{
    click("btnCalculate");
    QCOMPARE(m_dialogs->messages, QStringList());
    QCOMPARE(m_dialogs->errors, QStringList());
    // The expected figures agree with the geometry of a 130° swath at 50 m: swath 2 · 50 · tan 65°
    // ≈ 214 m, nadir footprint 50 · tan 1° ≈ 0.87 m, suggested range 50 / cos 65° ≈ 118 m, speed
    // 0.87 m × 5.64 p/sec ≈ 4.9 m/s ≈ 9.5 knots, spacing 214 × 0.85 ≈ 182 m, and coverage 214 m
    // over the 100 m line spacing = 214 %.
    const QList<std::pair<const char *, const char *>> expected{
        {"No_5", " 214"},
        {"No_6", "0.87"},
        {"No_7", "0.87"},
        {"No_15", "11.59"},
        {"Worst_along", "2.06"},
        {"No_14", " 130 °"},
        {"No_16", "5.64 p/sec"},
        {"Suggested_rangesetting", " 118 metres"},
        {"No_17", "159 %"},
        {"Max_linespacing", "182 metres"},
        {"Max_speed", "9.5 Knots"},
        {"Swath_maxdepth", "  214 m"},
        {"Cover_maxdepth", "214 %"},
        {"Swath_mindepth", " 214 m"},
        {"Cover_mindepth", "214 %"},
        {"edtAlongbeam", " 1.0"},
        {"edtAcrossbeam", " 1.0"},
        {"StaticText33", "50 metres"},
        {"StaticText47", "50 metres"},
        {"StaticText42", "  65 °"},
        {"StaticText27", "30 %"},
        {"StaticText30", "100 %"},
        {"StaticText11", " 118 metres"},
        {"StaticText38", "6 Knots"},
        {"Dynamic_SV_text", "1500 m/s"},
        {"StaticText23", "50 m"},
        {"StaticText56", "159 %"},
        {"StaticText51", " 118 m"},
        {"StaticText52", "6 Knots   "},
        {"StaticText58", "182 metres      "},
        {"StaticText55", "30 %"},
        {"StaticText49", "50 metres"},
    };
    // Texts are compared with their padding, right-aligned figures like " 214" and trailing blanks
    // as in "6 Knots   ", so any change to a format width fails here.
    for (const auto &[name, value] : expected)
        QCOMPARE(text(name), QString::fromUtf8(value));
    QVERIFY(mustFind<QWidget>(m_w, "SummaryColumn")->isVisible());
    QVERIFY(mustFind<QWidget>(m_w, "Logo")->isVisible());
    const Tsurveyplan::Diagram &d = m_w->diagram();
    QVERIFY(d.shown && d.lines && d.footprints);
    // 85 matches the 30 % overlap row of diagramSpacing_data.
    QCOMPARE(d.p, 85);
    QCOMPARE(d.footprintLength, 50);
    QCOMPARE(d.footprintSpacing, 31);
}

void TestSurveyplanWindow::spinButtons_data()
{
    QTest::addColumn<QString>("spin");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("start"); // the field's text on opening
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("increment");
    QTest::addColumn<QString>("down"); // the field's text after one step down
    QTest::newRow("minimum depth") << "udbMin_depth"
                                   << "edtAltitude"
                                   << "50" << 1 << 1200 << 5 << "45";
    // Below the minimum depth: the run puts the minimum depth back.
    QTest::newRow("maximum depth") << "udbMax_depth"
                                   << "edtMaximum_depth"
                                   << "50" << 1 << 1200 << 5 << "50";
    QTest::newRow("overlap") << "udbOverlap"
                             << "edtPercent_overlap"
                             << "30" << 0 << 100 << 5 << "25";
    QTest::newRow("swath") << "udbSwath"
                           << "edtSwathwidth"
                           << "130" << 1 << 180 << 5 << "125";
    QTest::newRow("frequency") << "udb_Freq"
                               << "edtFreq"
                               << "400" << 200 << 400 << 10 << "390";
    QTest::newRow("speed") << "udbSpeed"
                           << "edtSpeed_input"
                           << "6" << 1 << 50 << 1 << "5";
    QTest::newRow("line spacing") << "udbLinespace"
                                  << "edtLinespace"
                                  << "100" << 1 << 25000 << 5 << "95";
}

void TestSurveyplanWindow::spinButtons()
{
    QFETCH(QString, spin);
    QFETCH(QString, field);
    QFETCH(QString, start);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, increment);
    QFETCH(QString, down);
    auto *updown = mustFind<UpDown>(m_w, spin);
    auto *edit = mustFind<QLineEdit>(m_w, field);
    // The arrows are tied to their line edit through associate(); a step writes into that edit.
    QCOMPARE(updown->associate(), edit);
    QCOMPARE(edit->text(), start);
    QCOMPARE(updown->minimum(), minimum);
    QCOMPARE(updown->maximum(), maximum);
    QCOMPARE(updown->increment(), increment);
    // A step writes plain digits and runs the planner.
    updown->step(-1);
    QCOMPARE(edit->text(), down);
    // The step also ran the planner, so No_5 is no longer empty.
    QVERIFY(!text("No_5").isEmpty());
    QCOMPARE(m_dialogs->errors, QStringList());
}

void TestSurveyplanWindow::presets_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("fMin");
    QTest::addColumn<int>("fMax");
    QTest::addColumn<int>("swathMin");
    QTest::addColumn<int>("swathMax");
    // Each entry is "name=value", the expected text of that control once the model is chosen; a
    // value may begin with blanks.
    QTest::addColumn<QStringList>("texts"); // name=value
    // Its figures follow the same geometry at 20 m: 2 · 20 · tan 25° ≈ 19 m swath, 20 · tan 0.6° ≈
    // 0.21 m and 20 · tan 0.3° ≈ 0.10 m footprints, and 19 × 0.85 ≈ 16 m spacing.
    QTest::newRow("Vadid 2024 - 700 kHz") << 5 << "Vadid 2024 UHR (700 kHz) " << 700 << 700 << 10 << 70
                                          << QStringList{"edtAlongbeam=0.6",
                                                         "edtAcrossbeam=0.3",
                                                         "edtFreq=700",
                                                         "Max_range=100",
                                                         "Max_pingrate=60",
                                                         "edtSwathwidth=50",
                                                         "edtAltitude=20",
                                                         "edtMaximum_depth=20",
                                                         "No_5=  19",
                                                         "No_6=0.21",
                                                         "No_7=0.10",
                                                         "No_14=  50 °",
                                                         "Suggested_rangesetting=  22 metres",
                                                         "No_16=27.28 p/sec",
                                                         "Max_linespacing=16 metres",
                                                         "Max_speed=11.1 Knots",
                                                         "No_17=185 %"};
    // Only this row and the first one check results; the others check the preset inputs and the
    // arrow ranges.
    QTest::newRow("Duziv 2026 - 100 kHz")
        << 7 << "Duziv 2026 (100 kHz) " << 100 << 100 << 10 << 160
        << QStringList{"edtAlongbeam=2", "edtAcrossbeam=2",   "edtFreq=100",
                       "Max_range=1200", "edtSwathwidth=130", "No_5=  86",
                       "No_6=0.70",      "No_14= 130 °",      "Max_linespacing=73 metres"};
    QTest::newRow("Vadid 2024 - 170/450 kHz")
        << 4 << "Vadid 2024 (170 to 450 kHz) " << 170 << 450 << 10 << 160
        << QStringList{"edtAlongbeam= 1.0", "edtAcrossbeam= 0.5", "edtFreq=400", "Max_range=500"};
    QTest::newRow("Zirur 2020 - 200/400 kHz")
        << 0 << "Zirur 2020 (200 to 400 kHz) " << 200 << 400 << 10 << 130
        << QStringList{"edtAlongbeam= 2.0", "edtAcrossbeam= 2.0", "edtFreq=400",    "Max_range=200",
                       "Max_pingrate=60",   "edtSwathwidth=110",  "edtAltitude=20", "edtMaximum_depth=20"};
    QTest::newRow("Zirur 2020 - 700 kHz")
        << 1 << "Zirur 2020 UHR (700 kHz) " << 700 << 700 << 10 << 60
        << QStringList{"edtAlongbeam=1.0", "edtAcrossbeam=1.0", "edtFreq=700", "Max_range=50", "edtSwathwidth=50"};
    QTest::newRow("Zedav 2022 - 170/450 kHz ")
        << 2 << "Zedav 2022 (170 to 450 kHz) " << 170 << 450 << 10 << 160
        << QStringList{"edtAlongbeam= 1.0", "edtAcrossbeam= 1.0", "edtFreq=400", "Max_range=500", "edtSwathwidth=140"};
    QTest::newRow("Zedav 2022 - 700 kHz")
        << 3 << "Zedav 2022 UHR (700 kHz) " << 700 << 700 << 10 << 70
        << QStringList{"edtAlongbeam=0.6", "edtAcrossbeam=0.6", "edtFreq=700", "Max_range=100", "edtSwathwidth=50"};
    QTest::newRow("Duziv 2026 - 170/450")
        << 6 << "Duziv 2026 (170 to 450 kHz) " << 170 << 450 << 10 << 160
        << QStringList{"edtAlongbeam= 0.5", "edtAcrossbeam= 0.5", "edtFreq=400", "Max_range=500", "edtSwathwidth=130"};
}

void TestSurveyplanWindow::presets()
{
    QFETCH(int, row);
    QFETCH(QString, caption);
    QFETCH(int, fMin);
    QFETCH(int, fMax);
    QFETCH(int, swathMin);
    QFETCH(int, swathMax);
    QFETCH(QStringList, texts);
    chooseModel(row);
    QCOMPARE(m_dialogs->errors, QStringList());
    QCOMPARE(m_dialogs->messages, QStringList());
    // The caption shown after choosing is worded differently from the radio's own text, which is
    // checked further down.
    QCOMPARE(text("lblSonar_type"), caption);
    QVERIFY(mustFind<QLabel>(m_w, "lblSonar_type")->isVisible());
    // Choosing a model puts the list and the intro away and shows the caption in their place.
    QVERIFY(!mustFind<QGroupBox>(m_w, "rg_Select_system_group")->isVisible());
    QVERIFY(!mustFind<QWidget>(m_w, "Intropanel")->isVisible());
    auto *freq = mustFind<UpDown>(m_w, "udb_Freq");
    QCOMPARE(freq->minimum(), fMin);
    QCOMPARE(freq->maximum(), fMax);
    auto *swath = mustFind<UpDown>(m_w, "udbSwath");
    QCOMPARE(swath->minimum(), swathMin);
    QCOMPARE(swath->maximum(), swathMax);
    // The data tags are the radio texts, the trailing blank of row 2 included, so each tag doubles
    // as the expected radio caption.
    QCOMPARE(mustFind<QRadioButton>(m_w, QStringLiteral("rg_Select_system_group_%1").arg(row))->text(),
             QString::fromLatin1(QTest::currentDataTag()));
    // Splits each pair at its first '=' and rebuilds it from the control's actual text, so a
    // failure prints the control name next to the wrong value.
    for (const QString &pair : texts)
        QCOMPARE(pair.section('=', 0, 0) + "=" + text(qPrintable(pair.section('=', 0, 0))), pair);

    // "Select System" brings the list back and offers 500 m of range; nothing is run.
    const QString before = text("No_5");
    click("Button1");
    QVERIFY(mustFind<QGroupBox>(m_w, "rg_Select_system_group")->isVisible());
    QCOMPARE(text("Max_range"), QStringLiteral("500"));
    // No_5 is unchanged, so Button1 did not rerun the planner.
    QCOMPARE(text("No_5"), before);
}

void TestSurveyplanWindow::clearedMinimumDepthMessage()
{
    auto *edit = mustFind<QLineEdit>(m_w, "edtAltitude");
    // A first run makes 50 the minimum depth read last, which the emptied field then falls back
    // on.
    click("btnCalculate");
    // Typing runs the planner; the empty text does not read and raises the message.
    typeInto(edit, QString());
    QCOMPARE(m_dialogs->messages, QStringList{"Invallid argument for Altitude\nUse positive Integers "});
    QCOMPARE(edit->text(), QString());
    // The run went on with the minimum depth read last.
    QCOMPARE(text("No_5"), QStringLiteral(" 214"));
    // The echo shows the empty field text with only its unit, while the results above keep the 50
    // m depth.
    QCOMPARE(text("StaticText33"), QStringLiteral(" metres"));
    // Letters never reach a digits-only field.
    QTest::keyClicks(edit, "4a0");
    QCOMPARE(edit->text(), QStringLiteral("40"));
}

void TestSurveyplanWindow::maximumDepthCorrected()
{
    auto *maxDepth = mustFind<QLineEdit>(m_w, "edtMaximum_depth");
    // A 60 m minimum first, so a maximum of 3 lies below it.
    typeInto(mustFind<QLineEdit>(m_w, "edtAltitude"), "60");
    typeInto(maxDepth, "3");
    // The run raises the maximum depth to the minimum: 3 becomes 60, echoed as 60 metres.
    QCOMPARE(maxDepth->text(), QStringLiteral("60"));
    QCOMPARE(text("StaticText47"), QStringLiteral("60 metres"));
    // The down arrow below the minimum depth lands on the minimum depth again.
    mustFind<UpDown>(m_w, "udbMax_depth")->step(-1);
    QCOMPARE(maxDepth->text(), QStringLiteral("60"));
    // keyClicks appends at the cursor, so 60 becomes 609, which is deeper than the range setting,
    // and the run reports no coverage at 609 m.
    QTest::keyClicks(maxDepth, "9");
    QCOMPARE(maxDepth->text(), QStringLiteral("609"));
    QCOMPARE(m_dialogs->messages, QStringList{"609m  -  No coverage at this altitude!"});
    QCOMPARE(m_dialogs->errors, QStringList());
}

void TestSurveyplanWindow::invalidInputs_data()
{
    QTest::addColumn<QString>("field");
    // What the field holds after the bad text is refused: empty for some fields, a fixed value for
    // others.
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("echo"); // an output that shows the value the run went on with
    QTest::addColumn<QString>("echoText");
    QTest::newRow("overlap") << "edtPercent_overlap"
                             << ""
                             << "Invallid argument for Line Overlap\nUse positive numbers "
                             << "Max_linespacing"
                             << "182 metres";
    QTest::newRow("maximum depth") << "edtMaximum_depth"
                                   << ""
                                   << "Invallid argument for Max Depth\nUse positive integers"
                                   << "Swath_maxdepth"
                                   << "  214 m";
    QTest::newRow("swath") << "edtSwathwidth"
                           << ""
                           << "Invallid argument for Swathe Width\nUse positive integers"
                           << "No_14"
                           << " 130 °";
    QTest::newRow("range") << "Max_range"
                           << "450"
                           << "Invallid argument for Max Range Setting\nUse positive integers"
                           << "Suggested_rangesetting"
                           << " 118 metres";
    QTest::newRow("ping rate") << "Max_pingrate"
                               << "40"
                               << "Invallid argument for Ping Rate\nUse positive integers"
                               << "No_16"
                               << "5.64 p/sec";
    // The echo shows that the run went on with the replacement, not with the value read last: at
    // 25 % instead of 100 % coverage the maximum speed is about four times the 9.5 knots of the
    // default run.
    QTest::newRow("coverage") << "Min_alongtrack_coverage"
                              << "25"
                              << "Invallid argument for Along Track Coverage\nUse positive integers"
                              << "Max_speed"
                              << "38.3 Knots";
    // 1460 is both the replacement and the echo, so this run also took the replacement.
    QTest::newRow("sound velocity") << "Soundvelocity"
                                    << "1460"
                                    << "Invallid argument for Soundvelocity\nUse positive integers"
                                    << "Dynamic_SV_text"
                                    << "1460 m/s";
    // Cover_maxdepth agrees with swath over line spacing: 214 m over the replaced 100 m gives 214
    // %.
    QTest::newRow("line spacing") << "edtLinespace"
                                  << "100"
                                  << "Invallid argument for Line Space\nUse positive Integers "
                                  << "Cover_maxdepth"
                                  << "214 %";
}

void TestSurveyplanWindow::invalidInputs()
{
    QFETCH(QString, field);
    QFETCH(QString, replacement);
    QFETCH(QString, message);
    QFETCH(QString, echo);
    QFETCH(QString, echoText);
    // A first run fixes the values read last, so the echoes checked below are stable.
    click("btnCalculate");
    auto *edit = mustFind<QLineEdit>(m_w, field);
    // A pasted text bypasses the digit keys.
    edit->setText("1,5");
    click("btnCalculate");
    // contains() rather than equality, so other messages may come with it; on failure all of them
    // are printed, joined by '|'.
    QVERIFY2(m_dialogs->messages.contains(message), qPrintable(m_dialogs->messages.join("|")));
    QCOMPARE(m_dialogs->errors, QStringList());
    QCOMPARE(edit->text(), replacement);
    QCOMPARE(text(qPrintable(echo)), echoText);
}

void TestSurveyplanWindow::emptyFrequencyBecomes300()
{
    // The run puts 300 in place of the empty frequency, with no conversion error; the 214 m swath
    // is unchanged.
    typeInto(mustFind<QLineEdit>(m_w, "edtFreq"), QString());
    QCOMPARE(text("edtFreq"), QStringLiteral("300"));
    QCOMPARE(m_dialogs->errors, QStringList());
    QCOMPARE(text("No_5"), QStringLiteral(" 214"));
}

void TestSurveyplanWindow::conversionErrors()
{
    // setText fires a run at once. "4k" fails the integer conversion and the run stops before any
    // output is written, which leaves No_5 empty and the diagram hidden.
    mustFind<QLineEdit>(m_w, "edtFreq")->setText("4k");
    QCOMPARE(m_dialogs->errors, QStringList{"'4k' is not a valid integer value."});
    QCOMPARE(text("No_5"), QString());
    QVERIFY(!m_w->diagram().shown);
    typeInto(mustFind<QLineEdit>(m_w, "edtFreq"), "400");
    // A good frequency again, then the record is cleared so that only the speed's errors count
    // below.
    m_dialogs->clear();

    // The speed is read after the swath and footprint results are written.
    mustFind<QLineEdit>(m_w, "edtSpeed_input")->setText("6,5");
    QCOMPARE(m_dialogs->errors, QStringList{"'6,5' is not a valid floating point value."});
    m_dialogs->clear();
    // Each text change reruns, and the bad speed fails again.
    mustFind<QLineEdit>(m_w, "edtSwathwidth")->setText("120");
    QCOMPARE(m_dialogs->errors, QStringList{"'6,5' is not a valid floating point value."});
    QCOMPARE(text("No_14"), QStringLiteral(" 120 °"));
    // The swath part of this run used 120°: 2 · 50 · tan 60° ≈ 173 m.
    QCOMPARE(text("No_5"), QStringLiteral(" 173"));
    // 182 m is still the spacing of the old 214 m swath (214 × 0.85), and the speed echo still
    // reads 6 knots: the run stopped at the speed before rewriting them.
    QCOMPARE(text("Max_linespacing"), QStringLiteral("182 metres"));
    QCOMPARE(text("StaticText38"), QStringLiteral("6 Knots"));

    // A zero frequency gives an infinite beam width, which is no number to go on with.
    typeInto(mustFind<QLineEdit>(m_w, "edtSpeed_input"), "6");
    m_dialogs->clear();
    typeInto(mustFind<QLineEdit>(m_w, "edtFreq"), "0");
    // The along-beam field shows " Nan", and that same text fails the floating point conversion.
    QCOMPARE(m_dialogs->errors, QStringList{"' Nan' is not a valid floating point value."});
    QCOMPARE(text("edtAlongbeam"), QStringLiteral(" Nan"));
}

void TestSurveyplanWindow::noCoverage()
{
    click("btnCalculate");
    // The default run's spacing, kept to show that the no-coverage case leaves it alone.
    const QString linespacing = text("Max_linespacing");
    // Deeper than the range setting: the run ends after the messages.
    mustFind<QLineEdit>(m_w, "edtAltitude")->setText("451");
    // The maximum depth follows the minimum up to 451, as in maximumDepthCorrected.
    QCOMPARE(text("edtMaximum_depth"), QStringLiteral("451"));
    QVERIFY(m_dialogs->messages.contains("451m  -  No coverage at this altitude!"));
    QCOMPARE(text("No_5"), QStringLiteral(" 214"));
    QCOMPARE(text("Max_linespacing"), linespacing);
    QCOMPARE(m_dialogs->errors, QStringList());

    // Equal to the range setting: no swath at all, and no line spacing to draw.
    m_dialogs->clear();
    // Typing a range does not run (see runTriggers), hence the explicit click.
    typeInto(mustFind<QLineEdit>(m_w, "Max_range"), "451");
    click("btnCalculate");
    QCOMPARE(m_dialogs->messages, QStringList{"451m  -  No coverage at this altitude!"});
    QCOMPARE(text("No_5"), QStringLiteral("   0"));
    QCOMPARE(text("Max_linespacing"), QStringLiteral("0 metres"));
    // The integer Nan error comes from diagram figures of the zero swath, as extremeInputs_data
    // explains for figures that are not whole numbers.
    QCOMPARE(m_dialogs->errors, QStringList{"' Nan' is not a valid integer value."});
    QVERIFY(m_w->diagram().shown && !m_w->diagram().lines);
}

void TestSurveyplanWindow::diagramSpacing_data()
{
    QTest::addColumn<QString>("overlap");
    QTest::addColumn<int>("p");
    // The p values fit p = 100 − overlap / 2: 30 gives 85, 0 gives 100, 100 gives 50.
    QTest::newRow("30 % overlap") << "30" << 85;
    QTest::newRow("no overlap") << "0" << 100;
    QTest::newRow("full overlap") << "100" << 50;
}

void TestSurveyplanWindow::diagramSpacing()
{
    QFETCH(QString, overlap);
    QFETCH(int, p);
    // The intro panel is put away first, as a click on it would do, before the pixels are read.
    mustFind<QWidget>(m_w, "Intropanel")->hide();
    typeInto(mustFind<QLineEdit>(m_w, "edtPercent_overlap"), overlap);
    QCOMPARE(m_w->diagram().p, p);
    // The diagram is part of the window's picture: it is there on every repaint.
    const Tsurveyplan::Diagram d = m_w->diagram();
    // Two grabs, so the figures must show on a second paint as well as the first.
    for (int i = 0; i < 2; ++i) {
        const QImage image = m_w->grab().toImage();
        // The second line (under the first line's red swath edge at full overlap).
        const QColor lineColour = image.pixelColor(Tsurveyplan::x0 + 75 + p, Tsurveyplan::y0 + 200);
        // At p = 85 the pixel read is at x0 + 160; at p = 50 it is at x0 + 125, where the first
        // line's red edge covers the black.
        QCOMPARE(lineColour, p == 50 ? QColor(Qt::red) : QColor(Qt::black));
        // The hatch shows in the overlap band only when the swaths overlap.
        bool yellow = false;
        // The band runs from x0 + 27 + p to x0 + 124. At p = 100 it would start at x0 + 127, so
        // the loop reads nothing and yellow stays false.
        for (int x = Tsurveyplan::x0 + 27 + p; x < Tsurveyplan::x0 + 124; ++x)
            for (int y = Tsurveyplan::y0 + 200; y < Tsurveyplan::y0 + 210; ++y)
                yellow = yellow || image.pixelColor(x, y) == QColor(Qt::yellow);
        QCOMPARE(yellow, p < 100);
    }
    // Painting left the diagram figures unchanged.
    QCOMPARE(d.p, m_w->diagram().p);
}

void TestSurveyplanWindow::windowsShareState()
{
    // Row 5 is the Vadid 2024 - 700 kHz model of presets_data, with 20 m depths.
    chooseModel(5);
    Tsurveyplan *first = m_w;
    // A second window; m_w now points at it, so the helpers read it and cleanup closes it.
    m_w = openPlanner();
    QVERIFY(m_w != first);
    // The new window's fields start from the defaults, 400 kHz, not from the preset's 700.
    QCOMPARE(text("edtFreq"), QStringLiteral("400"));
    // A field that does not read goes on with the value read last, in any window:
    // the first window's minimum depth of 20 m.
    typeInto(mustFind<QLineEdit>(m_w, "edtAltitude"), QString());
    QCOMPARE(m_dialogs->messages, QStringList{"Invallid argument for Altitude\nUse positive Integers "});
    // 86 agrees with a 130° swath at 20 m: 2 · 20 · tan 65° ≈ 86.
    QCOMPARE(text("No_5"), QStringLiteral("  86"));
    // The model chosen in the first window holds here: 0.6 and 0.3 degrees at 400 kHz.
    QCOMPARE(text("edtAlongbeam"), QStringLiteral(" 0.6"));
    QCOMPARE(text("edtAcrossbeam"), QStringLiteral(" 0.3"));
    // At 20 m: 20 · tan 0.6° ≈ 0.21 and 20 · tan 0.3° ≈ 0.10.
    QCOMPARE(text("No_6"), QStringLiteral("0.21"));
    QCOMPARE(text("No_7"), QStringLiteral("0.10"));
    // Closed here because cleanup closes only m_w.
    first->close();
}

void TestSurveyplanWindow::runTriggers_data()
{
    QTest::addColumn<QString>("trigger");
    // Whether the trigger alone fills No_5.
    QTest::addColumn<bool>("runs");
    QTest::newRow("click into the ping rate") << "Max_pingrate" << true;
    QTest::newRow("click on the left panel") << "LeftPanel" << true;
    QTest::newRow("click on the background") << "background" << true;
    QTest::newRow("focus into the maximum depth arrows") << "udbMax_depth" << true;
    QTest::newRow("focus into the overlap arrows") << "udbOverlap" << true;
    QTest::newRow("focus leaving the model list") << "list" << true;
    QTest::newRow("typing a range") << "Max_range" << false;
    QTest::newRow("click on a caption label") << "label" << false;
}

void TestSurveyplanWindow::runTriggers()
{
    QFETCH(QString, trigger);
    QFETCH(bool, runs);
    m_w->activateWindow();
    // Focus events reach widgets only in the active window, so the test waits for activation
    // before any trigger.
    QVERIFY(QTest::qWaitForWindowActive(m_w));
    if (trigger == "Max_pingrate" || trigger == "LeftPanel")
        QTest::mouseClick(mustFind<QWidget>(m_w, trigger), Qt::LeftButton, {}, QPoint(3, 3));
    else if (trigger == "background")
        QTest::mouseClick(m_w, Qt::LeftButton, {}, QPoint(3, 668));
    else if (trigger.startsWith("udb"))
        mustFind<QWidget>(m_w, trigger)->setFocus(Qt::TabFocusReason);
    else if (trigger == "list") {
        // Focus on a model radio runs nothing, as the check that follows shows; moving it on to
        // the range field is what runs.
        mustFind<QRadioButton>(m_w, "rg_Select_system_group_0")->setFocus(Qt::TabFocusReason);
        QCOMPARE(text("No_5"), QString());
        mustFind<QLineEdit>(m_w, "Max_range")->setFocus(Qt::TabFocusReason);
    } else if (trigger == "Max_range")
        typeInto(mustFind<QLineEdit>(m_w, "Max_range"), "400");
    else if (trigger == "label")
        QTest::mouseClick(mustFind<QLabel>(m_w, "StaticText33"), Qt::LeftButton, {}, QPoint(2, 2));
    // An empty No_5 after the trigger means nothing ran.
    QCOMPARE(text("No_5").isEmpty(), !runs);
    QCOMPARE(m_dialogs->errors, QStringList());
}

// A message box takes the focus away and gives it back: that is no entering of
// the spin buttons, or a message shown by the run would come back for ever.
void TestSurveyplanWindow::focusReturningFromAnotherWindow()
{
    m_w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_w));
    // Entering the maximum depth arrows runs once, giving the default 214.
    mustFind<QWidget>(m_w, "udbMax_depth")->setFocus(Qt::TabFocusReason);
    QCOMPARE(text("No_5"), QStringLiteral(" 214"));
    // A new range, taken only at the next run.
    mustFind<QLineEdit>(m_w, "Max_range")->setText("100");

    // Another top-level window takes the activation, as a message box would, and gives it back
    // when closed.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    other.close();
    m_w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_w));
    // Focus returns to the same arrows without being entered anew.
    QCOMPARE(QApplication::focusWidget(), mustFind<QWidget>(m_w, "udbMax_depth"));
    // Still 214: had the returning focus counted as entering, the run would have gone again with
    // the 100 m range.
    QCOMPARE(text("No_5"), QStringLiteral(" 214"));
}

void TestSurveyplanWindow::extremeInputs_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    // The run's error, empty when none: pixel figures of the diagram that are no
    // whole number end the run with the integer message.
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("message"); // the first message box, empty when none
    QTest::newRow("line spacing 0") << "edtLinespace"
                                    << "0"
                                    << ""
                                    << "";
    QTest::newRow("coverage 0") << "Min_alongtrack_coverage"
                                << "0"
                                << ""
                                << "";
    QTest::newRow("sound velocity 0") << "Soundvelocity"
                                      << "0"
                                      << "'+Inf' is not a valid integer value."
                                      << "";
    QTest::newRow("speed 0") << "edtSpeed_input"
                             << "0"
                             << ""
                             << "";
    QTest::newRow("ping rate 0") << "Max_pingrate"
                                 << "0"
                                 << "'+Inf' is not a valid integer value."
                                 << "";
    QTest::newRow("swath 180") << "edtSwathwidth"
                               << "180"
                               << ""
                               << "";
    QTest::newRow("swath 0") << "edtSwathwidth"
                             << "0"
                             << "' Nan' is not a valid integer value."
                             << "";
    QTest::newRow("huge overlap") << "edtPercent_overlap"
                                  << "4000000000"
                                  << ""
                                  << "";
    QTest::newRow("negative overlap") << "edtPercent_overlap"
                                      << "-4000000000"
                                      << ""
                                      << "";
    // The figure in the error agrees with p = 100 − overlap / 2 at an overlap of 1e12, which no
    // longer fits an integer.
    QTest::newRow("overlap past integers") << "edtPercent_overlap"
                                           << "1e12"
                                           << "'-499999999900' is not a valid integer value."
                                           << "";
    QTest::newRow("huge speed") << "edtSpeed_input"
                                << "1e9"
                                << "'5226476319' is not a valid integer value."
                                << "";
    // Not a whole number: the run goes on with the depth read last, none yet (0).
    QTest::newRow("depth past integers") << "edtAltitude"
                                         << "99999999999"
                                         << "' Nan' is not a valid integer value."
                                         << "Invallid argument for Altitude\nUse positive Integers ";
    // Pasted and typed oddities: hexadecimal whole numbers read, exponents read as
    // reals, a trailing blank or a word does not read, a negative range reaches nothing.
    QTest::newRow("hexadecimal frequency") << "edtFreq"
                                           << "$190"
                                           << ""
                                           << "";
    QTest::newRow("frequency with a trailing blank") << "edtFreq"
                                                     << "400 "
                                                     << "'400 ' is not a valid integer value."
                                                     << "";
    QTest::newRow("speed with an exponent") << "edtSpeed_input"
                                            << "1e5"
                                            << ""
                                            << "";
    // The message names the 50 m depth, which a range of −5 m cannot reach.
    QTest::newRow("negative range") << "Max_range"
                                    << "-5"
                                    << ""
                                    << "50m  -  No coverage at this altitude!";
    QTest::newRow("pasted words") << "edtLinespace"
                                  << "one hundred"
                                  << ""
                                  << "Invallid argument for Line Space\nUse positive Integers ";
}

void TestSurveyplanWindow::extremeInputs()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, error);
    QFETCH(QString, message);
    mustFind<QWidget>(m_w, "Intropanel")->hide();
    mustFind<QLineEdit>(m_w, field)->setText(value);
    click("btnCalculate");
    // value(0) is an empty string when nothing was recorded, matching the rows with no error or no
    // message.
    QCOMPARE(m_dialogs->errors.value(0), error);
    QCOMPARE(m_dialogs->messages.value(0), message);
    // A paint with whatever figures the run left; the test needs it to return and the along-beam
    // field to still hold text.
    m_w->grab();
    QVERIFY(!text("edtAlongbeam").isEmpty());
}

void TestSurveyplanWindow::nonFiniteResults_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("shown");
    // Cover_maxdepth is swath over line spacing (214 over 100 gives 214 %), so a zero spacing
    // divides by zero.
    QTest::newRow("line spacing 0") << "edtLinespace"
                                    << "0"
                                    << "Cover_maxdepth"
                                    << "+Inf %";
    // Max_speed scales with 100 over the along-track coverage (see invalidInputs), so 0 % gives an
    // infinite speed.
    QTest::newRow("coverage 0") << "Min_alongtrack_coverage"
                                << "0"
                                << "Max_speed"
                                << "+Inf Knots";
    // No_17 is the maximum speed over the set speed, 9.5 over 6 knots giving about 159 %, so a
    // zero speed gives an infinite ratio.
    QTest::newRow("speed 0") << "edtSpeed_input"
                             << "0"
                             << "No_17"
                             << "+Inf %";
}

// Divisions by a typed zero are not refused: the infinite result is written as such.
void TestSurveyplanWindow::nonFiniteResults()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, output);
    QFETCH(QString, shown);
    // Typing runs at once; there is no conversion error because the inputs are valid numbers and
    // only the results are infinite.
    typeInto(mustFind<QLineEdit>(m_w, field), value);
    QCOMPARE(m_dialogs->errors, QStringList());
    QCOMPARE(text(qPrintable(output)), shown);
}

// Results marked for it keep eight characters of their number, decimal point included.
void TestSurveyplanWindow::longNumbersCut()
{
    // A range far beyond the depth comes first, so the 100000000 m minimum does not end in the
    // no-coverage message.
    typeInto(mustFind<QLineEdit>(m_w, "Max_range"), "2000000000");
    typeInto(mustFind<QLineEdit>(m_w, "edtAltitude"), "100000000");
    // The maximum depth follows the minimum upward.
    QCOMPARE(text("edtMaximum_depth"), QStringLiteral("100000000"));
    QCOMPARE(m_dialogs->errors, QStringList());
    // The swath, 2 · 1e8 · tan 65° ≈ 428901384, is cut to its first eight characters.
    const QList<std::pair<const char *, const char *>> expected{
        {"No_5", "42890138"},                          // 428901384
        {"Suggested_rangesetting", "23662015 metres"}, // 236620158
        {"No_15", "23171118"},                         // 23171118.74
        {"Worst_along", "4129905."},                   // 4129905.68
        {"Swath_maxdepth", "42890138 m"},
        {"Cover_maxdepth", "42890138 %"},
        {"No_14", " 130 °"},
    };
    for (const auto &[name, value] : expected)
        QCOMPARE(text(name), QString::fromUtf8(value));
}

void TestSurveyplanWindow::speedUnit()
{
    // The unit radio converts the maximum speed, 9.5 knots ≈ 4.9 m/s, while the typed speed keeps
    // its number 6 and only changes its unit.
    QTest::mouseClick(mustFind<QRadioButton>(m_w, "m_per_s"), Qt::LeftButton);
    QCOMPARE(text("Max_speed"), QStringLiteral("4.9 m/s"));
    QCOMPARE(text("StaticText38"), QStringLiteral("6 m/s"));
    QCOMPARE(text("StaticText52"), QStringLiteral("6 m/s         "));
    // With both speeds in m/s, 4.9 over 6 gives 82 %, where in knots 9.5 over 6 gave 159 %.
    QCOMPARE(text("No_17"), QStringLiteral("82 %"));
    QTest::mouseClick(mustFind<QRadioButton>(m_w, "knots"), Qt::LeftButton);
    // Switching back to knots restores the first text.
    QCOMPARE(text("Max_speed"), QStringLiteral("9.5 Knots"));
}

void TestSurveyplanWindow::report_data()
{
    QTest::addColumn<QString>("minDepth"); // typed before saving; empty: nothing calculated
    QTest::addColumn<QString>("fixture");  // the whole file, when given
    QTest::addColumn<int>("lineNo");
    QTest::addColumn<QString>("line");
    // Before any run the report carries the output captions, such as "Max Swath", and "xxxx" in
    // place of the depth.
    QTest::newRow("before any calculation")
        << ""
        << "report_start.txt" << 42 << "    Swath width for MAXIMUM depth xxxx m = Max Swath";
    QTest::newRow("default run")
        << "50"
        << "report_default.txt" << 35
        << "    Worst case across track footprint at depth 50 metres at beam   65 ° = 11.59 m ";
    // Right-aligned numbers keep their leading blanks in the file.
    QTest::newRow("shallow area") << "16"
                                  << "" << 29 << "    Max SWATH COVERAGE at depth 16 metres =   69 m";
}

void TestSurveyplanWindow::report()
{
    QFETCH(QString, minDepth);
    QFETCH(QString, fixture);
    QFETCH(int, lineNo);
    QFETCH(QString, line);
    // A depth is typed and a run forced; an empty depth column saves straight away.
    if (!minDepth.isEmpty()) {
        typeInto(mustFind<QLineEdit>(m_w, "edtAltitude"), minDepth);
        click("btnCalculate");
    }
    const QString path = QDir::current().filePath(QStringLiteral("report.txt"));
    QFile::remove(path);
    // The fake save dialog returns this queued name; any old file is removed first, so the read
    // below sees only this save.
    m_dialogs->saveNames.push_back(path);
    click("Button2");
    QCOMPARE(m_dialogs->errors, QStringList());
    // The options the save dialog was opened with, as recorded by the fake.
    const SaveDialogOptions options = m_dialogs->saveOptions.last();
    QCOMPARE(options.initialName, QStringLiteral("TessavikCalc"));
    QCOMPARE(options.defaultSuffix, QStringLiteral("txt"));
    QCOMPARE(options.filter, QStringLiteral("Only text files|*.txt"));
    QCOMPARE(options.startFolder, QStringLiteral("c:\\"));
    QVERIFY(options.overwritePrompt);
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // Split on LF only, so each line keeps its CR and the final LF leaves an empty 60th element.
    const QList<QByteArray> lines = bytes.split('\n');
    QCOMPARE(lines.size(), 60); // 59 lines, each closed by CR LF
    // lineNo counts from 1.
    QCOMPARE(lines.value(lineNo - 1), line.toLatin1() + "\r");
    if (!fixture.isEmpty()) {
        // QUILLMAR_TEST_DATA is a string literal joined to "/" at compile time; the whole file is
        // compared byte for byte.
        QFile expected(QStringLiteral(QUILLMAR_TEST_DATA "/") + fixture);
        QVERIFY(expected.open(QIODevice::ReadOnly));
        QCOMPARE(bytes, expected.readAll());
    }
}

void TestSurveyplanWindow::reportCancelled()
{
    const QString path = QDir::current().filePath("cancelled.txt");
    QFile::remove(path);
    // No name is queued here, and the test expects no file to appear.
    click("Button2");
    QVERIFY(!QFile::exists(path));
    // A file that cannot be written: the save ends with the I/O message.
    m_dialogs->saveNames.push_back(QDir::current().filePath("no/such/folder/x.txt"));
    click("Button2");
    // Exactly one error: the failed write. The cancelled save before it recorded none.
    QCOMPARE(m_dialogs->errors.size(), 1);
}

// Pictures for looking at the window: set QUILLMAR_SHOTS to a folder.
void TestSurveyplanWindow::screenshots()
{
    const QString dir = qEnvironmentVariable("QUILLMAR_SHOTS");
    // Skipped unless a folder is named, so ordinary runs write no pictures.
    if (dir.isEmpty())
        QSKIP("QUILLMAR_SHOTS not set");
    // Labels settle their widths once the event loop has run.
    const auto shoot = [&](const char *name) {
        QCoreApplication::processEvents();
        m_w->grab().save(dir + "/" + name);
    };
    shoot("planner_intro.png");
    // A run with the intro put away, so the next shots show results and the diagram.
    click("btnCalculate");
    mustFind<QWidget>(m_w, "Intropanel")->hide();
    shoot("planner_overlap.png");
    typeInto(mustFind<QLineEdit>(m_w, "edtPercent_overlap"), "0");
    shoot("planner_no_overlap.png");
    // Model row 5, then Button1 brings the list back for the last shot.
    chooseModel(5);
    shoot("planner_preset.png");
    click("Button1");
    shoot("planner_list_again.png");
}

QUILLMAR_TEST_MAIN(TestSurveyplanWindow)
#include "tst_surveyplan_window.moc"
