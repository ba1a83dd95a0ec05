// The line planning computation: worked examples, the early ends, the beam-width
// texts of the presets, and the roundings.
#include "common/errors.h"
#include "common/number_text.h"
#include "planner/planner_model.h"
#include "support/test_support.h"

#include <cmath>

// Calls calculateSurveyplan directly with SurveyplanInputs and a PlannerState; no window is
// involved.
class TestPlannerModel : public QObject
{
    Q_OBJECT
private slots:
    // Forces a decimal point, so texts such as " 1.0" and "4.9" compare the same under any locale.
    void initTestCase() { num::forceDecimalPoint(); }
    void windowDefaults();
    void limitedByRangeSetting();
    void pingRateLimited();
    void maximumDepthCorrected();
    void earlyEnds_data();
    void earlyEnds();
    void beamWidthTexts_data();
    void beamWidthTexts();
    void speedInMetresPerSecond();
    void zeroFrequencyFailsReadBack();
    void presetTable();
    void diagramPixels();
};

// Fails the calling slot with the value printed to 12 significant digits. A tolerance of 0 accepts
// exact equality only.
static void near(double actual, double expected, double tolerance, const char *what)
{
    if (std::fabs(actual - expected) > tolerance)
        QFAIL(qPrintable(QStringLiteral("%1: %2, expected %3").arg(what).arg(actual, 0, 'g', 12).arg(expected)));
}

void TestPlannerModel::windowDefaults()
{
    // Default-constructed inputs and state are the window's defaults. A lastStep of 19 is a full
    // run, where earlyEnds shows stops at 3 and 6.
    const SurveyplanResults r = calculateSurveyplan(SurveyplanInputs{}, PlannerState{});
    QCOMPARE(r.lastStep, 19);
    QCOMPARE(r.aText, QStringLiteral(" 1.0"));
    QCOMPARE(r.cText, QStringLiteral(" 1.0"));
    QCOMPARE(r.a, 1.0);
    QCOMPARE(r.c, 1.0);
    QVERIFY(!r.lowFlag && !r.highFlag && !r.dmaxCorrected);
    near(r.Rmin, 118.310, 5e-4, "Rmin");
    // Here Rhi and Rs equal Rmin exactly. In limitedByRangeSetting they take the range setting of
    // 200 instead.
    near(r.Rhi, r.Rmin, 0, "Rhi");
    near(r.Rs, r.Rmin, 0, "Rs");
    // thetaMin is held in radians and betaMax in degrees; both are 65 here.
    near(r.thetaMin * 180 / M_PI, 65, 1e-9, "thetaMin");
    near(r.betaMax, 65, 1e-9, "betaMax");
    near(r.Wmin, 214.451, 5e-4, "Wmin");
    near(r.Wmax, r.Wmin, 1e-9, "Wmax");
    near(r.Fa, 0.8727, 5e-5, "Fa");
    near(r.Fc, 0.8727, 5e-5, "Fc");
    near(r.Xw, 11.586, 5e-4, "Xw");
    near(r.Aw, 2.0650, 5e-5, "Aw");
    near(r.Smax, 130, 1e-9, "Smax");
    near(r.P, 5.6395, 5e-5, "P");
    // v is the speed in knots times 0.51444, with a default of 6 knots.
    QCOMPARE(r.v, 6 * 0.51444);
    near(r.D, 0.5473, 5e-5, "D");
    QCOMPARE(r.C, 159.0);
    QCOMPARE(r.L, 182.0);
    QCOMPARE(r.Vmax, 4.9);
    QCOMPARE(num::general(r.Vmax), QStringLiteral("4.9"));
    QCOMPARE(r.Vmaxkn, 9.5);
    near(r.Kmax, 214.45, 5e-3, "Kmax");
    near(r.Kmin, 214.45, 5e-3, "Kmin");
}

void TestPlannerModel::limitedByRangeSetting()
{
    SurveyplanInputs in;
    in.dmin = 20;
    in.dmax = 150;
    in.Rmax = 200;
    in.PRmax = 60;
    // PlannerState holds a, c and the preset row, in the order beamWidthTexts builds it from a0,
    // c0 and row.
    const SurveyplanResults r = calculateSurveyplan(in, PlannerState{2.0, 2.0, 0});
    QCOMPARE(r.lastStep, 19);
    QCOMPARE(r.a, 2.0);
    QCOMPARE(r.c, 2.0);
    near(r.Rmin, 47.324, 5e-4, "Rmin");
    near(r.Wmin, 85.780, 5e-4, "Wmin");
    // The range setting of 200 caps both Rhi and Rs.
    QCOMPARE(r.Rhi, 200.0);
    QCOMPARE(r.Rs, 200.0);
    near(r.betaMax, 41.410, 5e-4, "betaMax");
    near(r.Smax, 82.819, 5e-4, "Smax");
    near(r.Wmax, 264.575, 5e-4, "Wmax");
    near(r.P, 3.3702, 5e-5, "P");
    QCOMPARE(r.C, 76.0);
    QCOMPARE(r.L, 73.0);
    QCOMPARE(r.Vmax, 2.4);
    QCOMPARE(r.Vmaxkn, 4.7);
}

void TestPlannerModel::pingRateLimited()
{
    SurveyplanInputs in;
    in.dmin = 5;
    in.dmax = 5;
    const SurveyplanResults r = calculateSurveyplan(in, PlannerState{});
    // With the defaults, P stops at 40; raising PRmax to 60 lets it go beyond.
    QCOMPARE(r.P, 40.0);
    in.PRmax = 60;
    QVERIFY(calculateSurveyplan(in, PlannerState{}).P > 40.0);
}

void TestPlannerModel::maximumDepthCorrected()
{
    SurveyplanInputs in;
    in.dmin = 20;
    in.dmax = 10;
    const SurveyplanResults r = calculateSurveyplan(in, PlannerState{});
    // A maximum depth below the minimum is raised to the minimum and flagged. Its results match a
    // run with dmax set equal to dmin, which is not flagged.
    QVERIFY(r.dmaxCorrected);
    QCOMPARE(r.dmax, 20);
    in.dmax = 20;
    const SurveyplanResults same = calculateSurveyplan(in, PlannerState{});
    QVERIFY(!same.dmaxCorrected);
    QCOMPARE(same.Wmax, r.Wmax);
}

void TestPlannerModel::earlyEnds_data()
{
    QTest::addColumn<int>("dmin");
    QTest::addColumn<int>("dmax");
    QTest::addColumn<int>("lastStep");
    QTest::addColumn<bool>("lowFlag");
    QTest::addColumn<bool>("highFlag");
    // Range setting 450 throughout.
    QTest::newRow("minimum depth at the range") << 450 << 450 << 19 << true << false;
    // lastStep shows where the computation stopped: 3 when the minimum depth passes the range, and
    // 6 when only the maximum does.
    QTest::newRow("minimum depth beyond the range") << 451 << 451 << 3 << true << true;
    QTest::newRow("maximum depth at the range") << 100 << 450 << 19 << false << false;
    QTest::newRow("maximum depth beyond the range") << 100 << 451 << 6 << false << true;
}

void TestPlannerModel::earlyEnds()
{
    QFETCH(int, dmin);
    QFETCH(int, dmax);
    QFETCH(int, lastStep);
    QFETCH(bool, lowFlag);
    QFETCH(bool, highFlag);
    SurveyplanInputs in;
    in.dmin = dmin;
    in.dmax = dmax;
    const SurveyplanResults r = calculateSurveyplan(in, PlannerState{});
    QCOMPARE(r.lastStep, lastStep);
    QCOMPARE(r.lowFlag, lowFlag);
    QCOMPARE(r.highFlag, highFlag);
    if (dmin == 450) {
        // No swath at all at the minimum depth, hence no line spacing.
        QCOMPARE(r.Wmin, 0.0);
        QCOMPARE(r.L, 0.0);
    }
    if (lastStep == 3)
        QCOMPARE(r.Wmin, 0.0);
    // Stopping at step 6 leaves Fa computed but Smax and P at zero.
    if (lastStep == 6) {
        QVERIFY(r.Fa > 0);
        QCOMPARE(r.Smax, 0.0);
        QCOMPARE(r.P, 0.0);
    }
}

void TestPlannerModel::beamWidthTexts_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("f");
    QTest::addColumn<QString>("aText");
    QTest::addColumn<QString>("cText");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("c");
    // Row -1 keeps the default PlannerState with no preset. The expected texts differ in leading
    // blank and decimals, and are compared exactly.
    QTest::newRow("no model") << -1 << 400 << " 1.0"
                              << " 1.0" << 1.0 << 1.0;
    QTest::newRow("Vadid 170 kHz rounds to 0.1") << 4 << 170 << " 2.4"
                                                 << " 1.2" << 2.4 << 1.2;
    QTest::newRow("Vadid 450 kHz") << 4 << 450 << " 0.9"
                                   << " 0.4" << 0.9 << 0.4;
    QTest::newRow("Vadid UHR 700 kHz") << 5 << 700 << "0.6"
                                       << "0.3" << 0.6 << 0.3;
    QTest::newRow("Zirur UHR 700 kHz") << 1 << 700 << "1.0"
                                       << "1.0" << 1.0 << 1.0;
    QTest::newRow("Zedav UHR 700 kHz") << 3 << 700 << "0.6"
                                       << "0.6" << 0.6 << 0.6;
    QTest::newRow("700 kHz without a UHR model") << 0 << 700 << " 1.1"
                                                 << " 1.1" << 1.1 << 1.1;
    QTest::newRow("Duziv 100 kHz") << 7 << 100 << "2"
                                   << "2" << 2.0 << 2.0;
    QTest::newRow("100 kHz whatever the model") << 5 << 100 << "2"
                                                << "2" << 2.0 << 2.0;
}

void TestPlannerModel::beamWidthTexts()
{
    QFETCH(int, row);
    QFETCH(int, f);
    QFETCH(QString, aText);
    QFETCH(QString, cText);
    QFETCH(double, a);
    QFETCH(double, c);
    PlannerState state;
    // The state is built from the preset's own a0, c0 and row index.
    if (row >= 0)
        state = PlannerState{systemPresets()[row].a0, systemPresets()[row].c0, row};
    SurveyplanInputs in;
    in.f = f;
    const SurveyplanResults r = calculateSurveyplan(in, state);
    QCOMPARE(r.aText, aText);
    QCOMPARE(r.cText, cText);
    QCOMPARE(r.a, a);
    QCOMPARE(r.c, c);
}

void TestPlannerModel::speedInMetresPerSecond()
{
    SurveyplanInputs in;
    // With knots off, speed is taken in metres per second. 3.08664 is 6 × 0.51444, so C and Vmax
    // match the 6-knot default, and Vmaxkn stays 0.
    in.knots = false;
    in.speed = 3.08664;
    const SurveyplanResults r = calculateSurveyplan(in, PlannerState{});
    QCOMPARE(r.v, 3.08664);
    QCOMPARE(r.C, 159.0);
    QCOMPARE(r.Vmax, 4.9);
    QCOMPARE(r.Vmaxkn, 0.0);
}

void TestPlannerModel::zeroFrequencyFailsReadBack()
{
    SurveyplanInputs in;
    in.f = 0;
    // No model: 0/0 is undefined; with a model the width is infinite.
    try {
        calculateSurveyplan(in, PlannerState{});
        QFAIL("no error");
    } catch (const QuillmarError &e) {
        // The message quotes the value's text form; a NaN reads as ' Nan' with a leading blank.
        QCOMPARE(e.message(), QStringLiteral("' Nan' is not a valid floating point value"));
    }
    try {
        calculateSurveyplan(in, PlannerState{1.0, 1.0, 2});
        QFAIL("no error");
    } catch (const QuillmarError &e) {
        // With a preset the value is infinite, and its text form carries a '+' sign instead of the
        // blank.
        QCOMPARE(e.message(), QStringLiteral("'+Inf' is not a valid floating point value"));
    }
}

void TestPlannerModel::presetTable()
{
    const auto &p = systemPresets();
    // Row 2's list text keeps its trailing blank, while row 6's has none.
    QCOMPARE(QString::fromLatin1(p[2].listText), QStringLiteral("Zedav 2022 - 170/450 kHz "));
    QCOMPARE(QString::fromLatin1(p[6].listText), QStringLiteral("Duziv 2026 - 170/450"));
    for (const SystemPreset &row : p)
        QVERIFY(QString::fromLatin1(row.caption).endsWith(QChar(' ')));
    // Rows 1, 3, 5 and 7 each have a single frequency, with fMin equal to fMax.
    for (int row : {1, 3, 5, 7})
        QCOMPARE(p[row].fMin, p[row].fMax);
    QCOMPARE(p[7].Rmax, 1200);
    QCOMPARE(p[5].c0, 0.3);
}

void TestPlannerModel::diagramPixels()
{
    const SurveyplanResults r = calculateSurveyplan(SurveyplanInputs{}, PlannerState{});
    // Pixel sizes are derived from the default results and compared as whole numbers.
    QCOMPARE(diagramLineSpacingPixels(r), 85);
    QCOMPARE(diagramFootprintPixels(r).length, 50);
    QCOMPARE(diagramFootprintPixels(r).spacing, 31);
    // No swath at the minimum depth: 0/0 pixels cannot be drawn.
    SurveyplanInputs in;
    in.dmin = 450;
    in.dmax = 450;
    try {
        diagramLineSpacingPixels(calculateSurveyplan(in, PlannerState{}));
        QFAIL("no error");
    } catch (const QuillmarError &e) {
        // Converting the NaN spacing to an integer throws, quoting ' Nan' as in
        // zeroFrequencyFailsReadBack.
        QCOMPARE(e.message(), QStringLiteral("' Nan' is not a valid integer value"));
    }
}

QUILLMAR_TEST_MAIN(TestPlannerModel)
#include "tst_planner_model.moc"
