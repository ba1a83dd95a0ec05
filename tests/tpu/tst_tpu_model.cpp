// The uncertainty model on its own: figures surveyors check against by hand.
#include "common/number_text.h"
#include "support/test_support.h"
#include "tpu/tpu_model.h"

#include <cmath>
#include <map>

namespace
{

// Every input that can be zero is zero: only the range term (0.2 % of the
// slant range) is left, so each case adds exactly one term.
TPU_Inputs quietInputs()
{
    // The fixed figures here feed the worked numbers in oneTermAtATime_data: depth 100 m and sound
    // velocity 1500 m/s give a slant range of 141.42 m at 45 degrees.
    TPU_Inputs in;
    // Half of a swath of 90 is 45, so the curve runs from nadir to 45 degrees in 46 points and
    // curve[45] is the outer beam.
    in.swathWidth = 90;
    // Equal operating and nominal frequencies leave the beam widths unscaled;
    // beamWidthsAtOperatingFrequency shows the scaling when they differ.
    in.frequency = in.nominalFrequency = 400;
    in.alongBeamWidth0 = in.acrossBeamWidth0 = 0.0;
    in.pulseLength = 0;
    in.sonarX = in.sonarY = in.sonarZ = 0.0;
    in.patchRoll = in.patchPitch = in.patchYaw = 0.0;
    in.posHorizontal = in.posVertical = in.posX = in.posY = in.posZ = 0.0;
    // DGNSS is chosen so that the draft, squat, settlement, load and tide terms count; under RTK
    // they are left out (see rtkIgnoresVesselAndTide).
    in.gnssMode = GnssMode::DGNSS;
    in.sdRoll = in.sdPitch = in.sdHeading = 0.0;
    in.sdDraft = in.sdSquat = in.sdSettlement = in.sdLoad = 0.0;
    in.depth = 100;
    in.maxHeave = 0.0;
    in.soundVelocity = 1500;
    in.sdSVS = in.sdSVP = in.tidalSD = 0.0;
    return in;
}

// Maps an input's name to a pointer to its double member, so a data row can set one field with
// in.*member = value. Only double members are listed; pulseLength and frequency are set apart in
// oneTermAtATime. std::map::at throws for a name that is not listed.
const std::map<QString, double TPU_Inputs::*> &realInputs()
{
    // A function-local static is built once, on the first call, and shared by every later call.
    static const std::map<QString, double TPU_Inputs::*> m{
        {"sonarX", &TPU_Inputs::sonarX},
        {"sonarY", &TPU_Inputs::sonarY},
        {"sonarZ", &TPU_Inputs::sonarZ},
        {"patchRoll", &TPU_Inputs::patchRoll},
        {"patchPitch", &TPU_Inputs::patchPitch},
        {"patchYaw", &TPU_Inputs::patchYaw},
        {"posHorizontal", &TPU_Inputs::posHorizontal},
        {"posVertical", &TPU_Inputs::posVertical},
        {"posX", &TPU_Inputs::posX},
        {"posY", &TPU_Inputs::posY},
        {"posZ", &TPU_Inputs::posZ},
        {"sdRoll", &TPU_Inputs::sdRoll},
        {"sdPitch", &TPU_Inputs::sdPitch},
        {"sdHeading", &TPU_Inputs::sdHeading},
        {"sdDraft", &TPU_Inputs::sdDraft},
        {"sdSquat", &TPU_Inputs::sdSquat},
        {"sdSettlement", &TPU_Inputs::sdSettlement},
        {"sdLoad", &TPU_Inputs::sdLoad},
        {"maxHeave", &TPU_Inputs::maxHeave},
        {"sdSVS", &TPU_Inputs::sdSVS},
        {"sdSVP", &TPU_Inputs::sdSVP},
        {"tidalSD", &TPU_Inputs::tidalSD},
        {"alongBeamWidth0", &TPU_Inputs::alongBeamWidth0},
    };
    return m;
}

// Relative tolerance scaled by 1 + |expected|, so near zero it acts as an absolute 1e-12: for an
// expected 0.3 the allowed difference is 1.3e-12.
bool close(double actual, double expected)
{
    return std::fabs(actual - expected) <= 1e-12 * (1.0 + std::fabs(expected));
}

} // namespace

// QtTest runs the private slots in declaration order, with initTestCase once before all others.
class TestTpuModel : public QObject
{
    Q_OBJECT
private slots:
    // Set before any num::fixed comparison, so that the expected texts such as "0.091" use a point
    // as the decimal separator.
    void initTestCase() { num::forceDecimalPoint(); }
    void startUpExample();
    void oneTermAtATime_data();
    void oneTermAtATime();
    void rtkIgnoresVesselAndTide_data();
    void rtkIgnoresVesselAndTide();
    void beamWidthsAtOperatingFrequency();
    void narrowSwathIsNadirOnly_data();
    void narrowSwathIsNadirOnly();
    void limitsAtDepth_data();
    void limitsAtDepth();
    void nonFiniteInputsAndHugeSwath();
};

void TestTpuModel::startUpExample()
{
    // The default swath of 130 gives 65 beams each side plus nadir, hence 66 points from 0 to 65
    // degrees.
    TPU_Inputs in; // the defaults are the window's start-up figures
    const TPU_Result r = CalculateTPU(in);
    QCOMPARE(int(r.curve.size()), 66);
    QCOMPARE(r.curve.front().theta, 0);
    QCOMPARE(r.curve.back().theta, 65);
    // num::fixed(value, width, decimals): width 0 adds no padding, and three decimals round the
    // figure.
    QCOMPARE(num::fixed(r.maxTVU, 0, 3), QStringLiteral("0.091"));
    QCOMPARE(num::fixed(r.minTVU, 0, 3), QStringLiteral("0.078"));
    QCOMPARE(num::fixed(r.maxTHU, 0, 3), QStringLiteral("0.228"));
    QCOMPARE(num::fixed(r.minTHU, 0, 3), QStringLiteral("0.103"));
    // Max is the outer beam, Min the nadir point.
    QCOMPARE(r.maxTVU, r.curve.back().tvu);
    // Exact equality holds because the extremes are taken from the curve's own points.
    QCOMPARE(r.minTVU, r.curve.front().tvu);
    QCOMPARE(r.minTHU, r.curve.front().thu);

    // The six standards in the order limits[] holds them; the window's labels and chart series use
    // the same order.
    const QStringList names{"IHO Special", "IHO Order 1", "IHO Order 2", "FSIS-44 Excl.", "NL Order A", "NL Order B"};
    // These are the limits at the default depth of 10 m, the same figures startUpCurves reads from
    // standardLimits(10).
    const QStringList tvu{"0.26", "0.52", "1.03", "0.16", "0.12", "0.17"};
    const QStringList thu{"2.00", "5.50", "21.00", "2.00", "0.40", "0.40"};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(QString::fromLatin1(r.limits[i].name), names[i]);
        QCOMPARE(num::fixed(r.limits[i].tvu, 0, 2), tvu[i]);
        QCOMPARE(num::fixed(r.limits[i].thu, 0, 2), thu[i]);
    }
}

// Depth 100 m; at 45 degrees the slant range is 141.42 m and the across-track
// distance 100 m. Expected terms were worked out independently:
// 100 * tan(1 deg) = 1.7455064928217585, 141.42 * tan(1 deg) = 2.468518955358826.
void TestTpuModel::oneTermAtATime_data()
{
    // Each row sets one input on quietInputs() and gives the one extra term it should add,
    // vertically and horizontally, at 45 degrees and at nadir.
    QTest::addColumn<QString>("input");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("vertical45"); // the one extra vertical term at 45 degrees
    QTest::addColumn<double>("horizontal45");
    QTest::addColumn<double>("vertical0"); // and at nadir
    QTest::addColumn<double>("horizontal0");

    // A vertical offset adds its value to TVU at every angle and nothing to THU.
    QTest::newRow("transducer Z") << "sonarZ" << 0.3 << 0.3 << 0.0 << 0.3 << 0.0;
    // Roll tilts the beam across track, so its term is the across-track distance times tan(1 deg):
    // 100 m at 45 degrees, and zero at nadir.
    QTest::newRow("patch roll") << "patchRoll" << 1.0 << 1.7455064928217585 << 0.0 << 0.0 << 0.0;
    QTest::newRow("SD roll") << "sdRoll" << 1.0 << 1.7455064928217585 << 0.0 << 0.0 << 0.0;
    QTest::newRow("position vertical") << "posVertical" << 0.3 << 0.3 << 0.0 << 0.3 << 0.0;
    QTest::newRow("antenna Z") << "posZ" << 0.3 << 0.3 << 0.0 << 0.3 << 0.0;
    QTest::newRow("draft") << "sdDraft" << 0.3 << 0.3 << 0.0 << 0.3 << 0.0;
    QTest::newRow("squat") << "sdSquat" << 0.3 << 0.3 << 0.0 << 0.3 << 0.0;
    QTest::newRow("settlement") << "sdSettlement" << 0.3 << 0.3 << 0.0 << 0.3 << 0.0;
    QTest::newRow("load") << "sdLoad" << 0.3 << 0.3 << 0.0 << 0.3 << 0.0;
    // Heave counts as 5 % of the maximum: 2.0 m * 0.05 = 0.1 m.
    QTest::newRow("heave 5 %") << "maxHeave" << 2.0 << 0.1 << 0.0 << 0.1 << 0.0;
    QTest::newRow("tide") << "tidalSD" << 0.3 << 0.3 << 0.0 << 0.3 << 0.0;
    // 1.5 m/s of 1500 m/s over 100 m vertically and 100 m across.
    QTest::newRow("sound velocity profile") << "sdSVP" << 1.5 << 0.1 << 0.1 << 0.1 << 0.0;
    // A horizontal offset adds its value to THU at every angle and nothing to TVU.
    QTest::newRow("transducer X") << "sonarX" << 0.3 << 0.0 << 0.3 << 0.0 << 0.3;
    QTest::newRow("transducer Y") << "sonarY" << 0.3 << 0.0 << 0.3 << 0.0 << 0.3;
    QTest::newRow("position horizontal") << "posHorizontal" << 0.3 << 0.0 << 0.3 << 0.0 << 0.3;
    QTest::newRow("antenna X") << "posX" << 0.3 << 0.0 << 0.3 << 0.0 << 0.3;
    QTest::newRow("antenna Y") << "posY" << 0.3 << 0.0 << 0.3 << 0.0 << 0.3;
    // Pitch moves the footprint along track by the slant range times tan(1 deg): 141.42 m at 45
    // degrees and 100 m at nadir.
    QTest::newRow("patch pitch") << "patchPitch" << 1.0 << 0.0 << 2.468518955358826 << 0.0 << 1.7455064928217585;
    QTest::newRow("SD pitch") << "sdPitch" << 1.0 << 0.0 << 2.468518955358826 << 0.0 << 1.7455064928217585;
    // Yaw and heading turn the across-track distance: 100 m at 45 degrees, nothing at nadir.
    QTest::newRow("patch yaw") << "patchYaw" << 1.0 << 0.0 << 1.7455064928217585 << 0.0 << 0.0;
    QTest::newRow("SD heading") << "sdHeading" << 1.0 << 0.0 << 1.7455064928217585 << 0.0 << 0.0;
    // Half the 2 degree beam: R * tan(1 deg).
    QTest::newRow("beam footprint") << "alongBeamWidth0" << 2.0 << 0.0 << 2.468518955358826 << 0.0
                                    << 1.7455064928217585;
    // 100 * tan(45 deg + atan(5 / 1500)) - 100; nothing at nadir.
    QTest::newRow("refraction") << "sdSVS" << 5.0 << 0.0 << 0.6688963210702497 << 0.0 << 0.0;
    // Pulse of 1000 us at 1500 m/s: 1.5 m in water, half of it in the range term.
    QTest::newRow("pulse length") << "pulseLength" << 1000.0 << 0.75 << 0.0 << 0.75 << 0.0;
    // The start-up pulse of 30 us is 0.045 m in water.
    QTest::newRow("start-up pulse") << "pulseLength" << 30.0 << 0.0225 << 0.0 << 0.0225 << 0.0;
    // 2 degrees at 400 kHz is 1 degree at 800 kHz: R * tan(0.5 deg).
    QTest::newRow("frequency") << "frequency" << 800.0 << 0.0 << 1.2341654786728007 << 0.0 << 0.8726867790758789;
}

// The terms combine as a root sum of squares. The expected TVU is therefore hypot(range term,
// extra vertical term), while THU, with no term that always stays, equals the horizontal term
// alone.
void TestTpuModel::oneTermAtATime()
{
    QFETCH(QString, input);
    QFETCH(double, value);
    QFETCH(double, vertical45);
    QFETCH(double, horizontal45);
    QFETCH(double, vertical0);
    QFETCH(double, horizontal0);

    TPU_Inputs in = quietInputs();
    // pulseLength and frequency are not in realInputs() and are set through int(value).
    if (input == "pulseLength") {
        in.pulseLength = int(value);
    } else if (input == "frequency") {
        // quietInputs() zeroes the beam width, so this row gives it 2 degrees: at 800 kHz against
        // a nominal 400 kHz that becomes 1 degree.
        in.alongBeamWidth0 = 2.0;
        in.frequency = int(value);
    } else {
        in.*realInputs().at(input) = value;
    }
    const TPU_Result r = CalculateTPU(in);
    // 46 points confirm the swath of 90 from quietInputs(), whatever the row changed.
    QCOMPARE(int(r.curve.size()), 46);

    // The range term that always stays: 0.2 % of 141.42 m at 45 degrees, of 100 m at nadir.
    const double range45 = 0.28284271247461906;
    const double range0 = 0.2;
    const TPU_Point &p = r.curve[45];
    // On failure the message prints the actual value to 17 significant digits, so it can be
    // checked against a figure worked out by hand.
    QVERIFY2(close(p.tvu, std::hypot(range45, vertical45)), qPrintable(QString::number(p.tvu, 'g', 17)));
    QVERIFY2(close(p.thu, horizontal45), qPrintable(QString::number(p.thu, 'g', 17)));
    QVERIFY2(close(r.minTVU, std::hypot(range0, vertical0)), qPrintable(QString::number(r.minTVU, 'g', 17)));
    QVERIFY2(close(r.minTHU, horizontal0), qPrintable(QString::number(r.minTHU, 'g', 17)));
    // Nadir is curve[0], and it is also where the minima lie.
    QVERIFY(close(r.curve[0].tvu, r.minTVU));
    QVERIFY(close(r.curve[0].thu, r.minTHU));
}

// The five inputs whose terms RTK leaves out.
void TestTpuModel::rtkIgnoresVesselAndTide_data()
{
    QTest::addColumn<QString>("input");
    for (const char *name : {"sdDraft", "sdSquat", "sdSettlement", "sdLoad", "tidalSD"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Each row sets one input to 0.4 and compares the results with and without it. Under RTK they must
// be bit-identical; under DGNSS the 0.4 adds in quadrature to TVU and never to THU. That expects
// the field's default to be zero, so the 0.4 is its whole term.
void TestTpuModel::rtkIgnoresVesselAndTide()
{
    QFETCH(QString, input);
    TPU_Inputs base;
    TPU_Inputs changed = base;
    changed.*realInputs().at(input) = 0.4;

    // The mode is set after the copy, so both inputs differ only in the one field.
    base.gnssMode = changed.gnssMode = GnssMode::RTK;
    const TPU_Result rtkBase = CalculateTPU(base);
    const TPU_Result rtkChanged = CalculateTPU(changed);
    // Both inputs share the swath, so both curves have the same number of points.
    for (size_t i = 0; i < rtkBase.curve.size(); ++i) {
        QCOMPARE(rtkChanged.curve[i].tvu, rtkBase.curve[i].tvu);
        QCOMPARE(rtkChanged.curve[i].thu, rtkBase.curve[i].thu);
    }

    base.gnssMode = changed.gnssMode = GnssMode::DGNSS;
    const TPU_Result dBase = CalculateTPU(base);
    const TPU_Result dChanged = CalculateTPU(changed);
    for (size_t i = 0; i < dBase.curve.size(); ++i) {
        QVERIFY(close(dChanged.curve[i].tvu, std::hypot(dBase.curve[i].tvu, 0.4)));
        QCOMPARE(dChanged.curve[i].thu, dBase.curve[i].thu);
    }
    QVERIFY(close(dChanged.minTVU, std::hypot(dBase.minTVU, 0.4)));
    QCOMPARE(dChanged.minTHU, dBase.minTHU);
}

// The operating beam width is the nominal width times nominal over operating frequency: 2.0 * 100
// / 90 = 2.222, shown with width 4 and one decimal as " 2.2".
void TestTpuModel::beamWidthsAtOperatingFrequency()
{
    TPU_Inputs in;
    in.frequency = 90;
    in.nominalFrequency = 100;
    in.alongBeamWidth0 = in.acrossBeamWidth0 = 2.0;
    const TPU_Result r = CalculateTPU(in);
    QVERIFY(close(r.alongBeamWidth, 200.0 / 90.0));
    QVERIFY(close(r.acrossBeamWidth, 200.0 / 90.0));
    QCOMPARE(num::fixed(r.alongBeamWidth, 4, 1), QStringLiteral(" 2.2"));

    // With equal frequencies the widths come back unchanged, so exact QCOMPARE is used.
    in.frequency = in.nominalFrequency = 400;
    in.alongBeamWidth0 = 1.0;
    in.acrossBeamWidth0 = 0.5;
    const TPU_Result d = CalculateTPU(in);
    QCOMPARE(d.alongBeamWidth, 1.0);
    QCOMPARE(d.acrossBeamWidth, 0.5);
}

void TestTpuModel::narrowSwathIsNadirOnly_data()
{
    // The point count fits swath / 2 + 1 under C++ integer division, which truncates toward zero:
    // 1 and -1 give 0 + 1 = 1, -2 gives -1 + 1 = 0, 3 gives 2, and 125 gives 62 + 1 = 63.
    QTest::addColumn<int>("swath");
    QTest::addColumn<int>("points");
    QTest::newRow("0") << 0 << 1;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("-1") << -1 << 1;
    QTest::newRow("-2") << -2 << 0;
    QTest::newRow("3") << 3 << 2;
    QTest::newRow("125") << 125 << 63;
}

void TestTpuModel::narrowSwathIsNadirOnly()
{
    QFETCH(int, swath);
    QFETCH(int, points);
    TPU_Inputs in;
    in.swathWidth = swath;
    const TPU_Result r = CalculateTPU(in);
    QCOMPARE(int(r.curve.size()), points);
    // A single point is both outer beam and nadir, so the maxima equal the minima.
    if (points == 1) {
        QCOMPARE(r.maxTVU, r.minTVU);
        QCOMPARE(r.maxTHU, r.minTHU);
    }
    // With no points the maxima are NaN, while minTVU still holds the nadir figure, so the minimum
    // is worked out apart from the curve.
    if (points == 0) {
        QVERIFY(std::isnan(r.maxTVU));
        QVERIFY(std::isnan(r.maxTHU));
        QCOMPARE(num::fixed(r.minTVU, 0, 3), QStringLiteral("0.078"));
    }
}

// standardLimits depends on depth alone. The Order 1 THU figures fit 5 m + 5 % of depth (5.05 at 1
// m, 5.50 at 10 m, 15.00 at 200 m), and Order 2 fits 20 m + 10 %.
void TestTpuModel::limitsAtDepth_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<QStringList>("tvu");
    QTest::addColumn<QStringList>("thu");
    QTest::newRow("1 m") << 1 << QStringList{"0.25", "0.50", "1.00", "0.15", "0.10", "0.15"}
                         << QStringList{"2.00", "5.05", "20.10", "2.00", "0.40", "0.40"};
    QTest::newRow("200 m") << 200 << QStringList{"1.52", "2.65", "4.71", "0.81", "1.50", "1.51"}
                           << QStringList{"2.00", "15.00", "40.00", "2.00", "0.40", "0.40"};
}

void TestTpuModel::limitsAtDepth()
{
    QFETCH(int, depth);
    QFETCH(QStringList, tvu);
    QFETCH(QStringList, thu);
    const StandardLimits limits = standardLimits(depth);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(num::fixed(limits[i].tvu, 0, 2), tvu[i]);
        QCOMPARE(num::fixed(limits[i].thu, 0, 2), thu[i]);
    }
}

// A frequency of 0 makes the scaled beam width infinite, which reaches THU but leaves TVU finite.
// A sound velocity of 0 makes TVU non-finite.
void TestTpuModel::nonFiniteInputsAndHugeSwath()
{
    TPU_Inputs in;
    in.frequency = 0;
    TPU_Result r = CalculateTPU(in);
    QVERIFY(std::isinf(r.alongBeamWidth));
    QVERIFY(!std::isfinite(r.maxTHU));
    QVERIFY(std::isfinite(r.maxTVU));

    in = TPU_Inputs();
    in.soundVelocity = 0;
    r = CalculateTPU(in);
    QVERIFY(!std::isfinite(r.maxTVU));

    // 180 degrees puts the outer beam on the horizon.
    in = TPU_Inputs();
    // 180 / 2 = 90, so 91 points, the last on the horizon, where the tangent terms blow up.
    in.swathWidth = 180;
    r = CalculateTPU(in);
    QCOMPARE(int(r.curve.size()), 91);
    QVERIFY(!std::isfinite(r.maxTVU) || r.maxTVU > 1e6);

    // A typed swath of any size keeps the curve bounded, and the maxima are
    // still the outer beam's. Every term repeats after 180 degrees, so the
    // outer beam at 200 degrees matches the curve's point at 20.
    in.swathWidth = 400;
    r = CalculateTPU(in);
    // The curve is capped at kMaxBeamAngle + 1 points, but the maxima still follow the typed outer
    // beam.
    QCOMPARE(int(r.curve.size()), kMaxBeamAngle + 1);
    QVERIFY(close(r.maxTVU, r.curve[20].tvu));
    QVERIFY(close(r.maxTHU, r.curve[20].thu));
    // The maximum differs from the capped curve's last point, so it is not read from the curve.
    QVERIFY(!close(r.maxTHU, r.curve.back().thu));
    in.swathWidth = 2147483647;
    r = CalculateTPU(in);
    QCOMPARE(int(r.curve.size()), kMaxBeamAngle + 1);
    const int outerBeam = 1073741823 % 180; // 63
    // A relative 1e-6 is allowed here instead of close()'s 1e-12.
    QVERIFY(std::fabs(r.maxTVU / r.curve[outerBeam].tvu - 1) < 1e-6);
    QVERIFY(std::fabs(r.maxTHU / r.curve[outerBeam].thu - 1) < 1e-6);
    // Written as -2147483647 - 1 because 2147483648 does not fit an int literal. Half of it is
    // -1073741824, negative, so the curve is empty.
    in.swathWidth = -2147483647 - 1;
    r = CalculateTPU(in);
    QVERIFY(r.curve.empty());
}

QUILLMAR_TEST_MAIN(TestTpuModel)
#include "tst_tpu_model.moc"
