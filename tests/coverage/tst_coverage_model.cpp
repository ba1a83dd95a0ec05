// The coverage model against the figures surveyors check it by.
#include "common/number_text.h"
#include "coverage/coverage_model.h"
#include "support/test_support.h"

#include <cmath>

namespace
{
// Degrees per radian (180 / pi). The model returns angles in radians, so the tests convert them to
// degrees before formatting.
constexpr double radToDeg = 57.295779513082320877;

// Packs both hit-count triples into one "along x across = total" string. A single comparison then
// checks six fields, and a failure shows which one differs.
QString hits(const CoverageResults &r)
{
    return QStringLiteral("%1x%2=%3 %4x%5=%6")
        .arg(r.hitsAlong1)
        .arg(r.hitsAcross1)
        .arg(r.hits1)
        .arg(r.hitsAlongL)
        .arg(r.hitsAcrossL)
        .arg(r.hitsL);
}
} // namespace

// Each _data slot builds a table of rows, and QtTest runs the matching slot once per row, where
// QFETCH reads that row's columns.
class TestCoverageModel : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    void hitCounts_data();
    void hitCounts();
    void dualHead_data();
    void dualHead();
    void altitudeAtRangeLimit();
    void normalisation_data();
    void normalisation();
    void nadirOutsideSwath();
    void halfSectorEqualToTilt();
    void curves();
    void hugeRangeStaysBounded();
};

// Widths are compared after num::fixed formatting with a field width and a number of decimals, so
// only the displayed rounding is pinned, not full double precision.
void TestCoverageModel::defaults()
{
    const CoverageResults r = computeCoverage(CoverageInputs());
    QCOMPARE(r.notices, QStringList());
    QCOMPARE(r.modelText, QStringLiteral("Vadid 2024 - 170/450 kHz"));
    QCOMPARE(num::fixed(r.alongBeam, 4, 1), QStringLiteral(" 1.0"));
    QCOMPARE(num::fixed(r.acrossBeam, 4, 1), QStringLiteral(" 0.5"));
    QCOMPARE(num::fixed(r.singleWidth, 0, 2), QStringLiteral("54.95"));
    QCOMPARE(num::fixed(r.coverageRatio, 0, 1), QStringLiteral("5.5"));
    QVERIFY(r.nadirCovered);
    QCOMPARE(num::fixed(r.alongFootprint, 4, 2), QStringLiteral("0.17"));
    QCOMPARE(num::fixed(r.acrossFootprint, 4, 2), QStringLiteral("0.09"));
    QCOMPARE(num::fixed(r.pingRate, 0, 2), QStringLiteral("6.64"));
    // With no tilt, the worst angle equals the maximum beam angle, and theta1 is exactly half the
    // 140 degree swath.
    QCOMPARE(r.worstAngle, 70);
    QCOMPARE(r.maxBeamAngle, 70);
    QCOMPARE(num::fixed(r.theta1 * radToDeg, 0, 6), QStringLiteral("70.000000"));
    QCOMPARE(num::fixed(r.swathAngle * radToDeg, 0, 6), QStringLiteral("140.000000"));
    QCOMPARE(r.sector, 140);
    QCOMPARE(r.frequency, 400);
    QCOMPARE(r.altitude, 10);
    QCOMPARE(r.range, 100);
}

void TestCoverageModel::hitCounts_data()
{
    QTest::addColumn<int>("sampling");
    QTest::addColumn<int>("speed");
    QTest::addColumn<bool>("knots");
    QTest::addColumn<QString>("expected");
    // Six knots is about 3.09 m/s, so 6.64 pings per second give 2.15 along-track hits, shown as
    // 2. The second count is doubled: 4.3, shown as 4.
    QTest::newRow("EA defaults") << int(SamplingMode::Equiangle) << 6 << true << "2x10=20 4x20=80";
    QTest::newRow("ED defaults") << int(SamplingMode::Equidistant) << 6 << true << "2x4=8 4x9=36";
    // 1 / 0 is infinite: no along-track hits, and no totals.
    QTest::newRow("EA speed 0") << int(SamplingMode::Equiangle) << 0 << true << "0x10=0 0x20=0";
    // At zero speed the unit flag cannot matter, so the m/s row must match the knots row.
    QTest::newRow("ED speed 0") << int(SamplingMode::Equidistant) << 0 << false << "0x4=0 0x9=0";
    // 3 m/s against 3.09 m/s for 6 knots: 6.64 / 3 = 2.2 and 4.4.
    QTest::newRow("EA m/s") << int(SamplingMode::Equiangle) << 3 << false << "2x10=20 4x20=80";
    // At 1 m/s the counts are 6.64 truncated to 6 and 13.28 truncated to 13, giving totals of 6 x
    // 4 = 24 and 13 x 9 = 117.
    QTest::newRow("ED 1 m/s") << int(SamplingMode::Equidistant) << 1 << false << "6x4=24 13x9=117";
}

// Only the row's three fields change; everything else keeps its default before the hits summary is
// compared.
void TestCoverageModel::hitCounts()
{
    QFETCH(int, sampling);
    QFETCH(int, speed);
    QFETCH(bool, knots);
    QFETCH(QString, expected);
    CoverageInputs in;
    in.sampling = SamplingMode(sampling);
    in.speed = speed;
    in.speedInKnots = knots;
    QCOMPARE(hits(computeCoverage(in)), expected);
}

void TestCoverageModel::dualHead_data()
{
    QTest::addColumn<int>("mount");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("overlap");
    QTest::addColumn<QString>("outerEdge");
    // The tilts of -20 and +20 give different width and overlap but the same outer edge angle.
    // Width plus overlap is 222.8 in both rows.
    QTest::newRow("a = -20") << -20 << "200.0"
                             << "22.8"
                             << "84.26";
    QTest::newRow("a = +20") << 20 << "198.0"
                             << "24.8"
                             << "84.26";
    // Untilted: both halves 70 degrees, 27.47 m each.
    QTest::newRow("a = 0") << 0 << "55.9"
                           << "53.9"
                           << "70.00";
}

void TestCoverageModel::dualHead()
{
    QFETCH(int, mount);
    QFETCH(QString, width);
    QFETCH(QString, overlap);
    QFETCH(QString, outerEdge);
    CoverageInputs in;
    in.dualHead = true;
    in.mountAngle = mount;
    in.rotation = 15; // ignored with two heads
    in.separation = 1.0;
    const CoverageResults r = computeCoverage(in);
    // Rotation is reported back as 0, which shows the requested 15 was dropped rather than
    // applied.
    QCOMPARE(r.rotation, 0);
    QCOMPARE(num::fixed(r.dualWidth, 0, 1), width);
    QCOMPARE(num::fixed(r.overlap, 0, 1), overlap);
    QCOMPARE(num::fixed(std::max(r.theta1, r.theta2) * radToDeg, 0, 2), outerEdge);
    // This is an exact double comparison: the ratio must be the dual width divided by the default
    // altitude of 10 m, with no rounding in between.
    QCOMPARE(r.coverageRatio, r.dualWidth / 10);
}

// When altitude equals range, the edge beams have no slant room beyond vertical. Both angles and
// widths collapse to zero, overlap takes the -1 marker, and every hit count is zero.
void TestCoverageModel::altitudeAtRangeLimit()
{
    for (bool dual : {false, true}) {
        CoverageInputs in;
        in.dualHead = dual;
        in.altitude = 100;
        in.range = 100;
        const CoverageResults r = computeCoverage(in);
        QCOMPARE(r.theta1, 0.0);
        QCOMPARE(r.theta2, 0.0);
        QCOMPARE(r.singleWidth, 0.0);
        QCOMPARE(r.dualWidth, 0.0);
        QCOMPARE(r.overlap, -1.0);
        QCOMPARE(hits(r), QStringLiteral("0x0=0 0x0=0"));
    }
}

void TestCoverageModel::normalisation_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("frequency");
    QTest::addColumn<int>("sector");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<int>("altitude");
    QTest::addColumn<int>("range");
    QTest::addColumn<QString>("expected"); // f S rho H R widths notices
    // On this model 400 kHz becomes 700, the sector is cut to 60, rotation to 0 and altitude to
    // 50. The notice is added because the altitude was capped.
    QTest::newRow("UHR capped") << int(SonarModel::Zirur2020Uhr) << 400 << 140 << 10 << 80 << 100
                                << "700 60 0 50 100 1.0x1.0 Probably no coverage on this altitude!";
    QTest::newRow("UHR within limits") << int(SonarModel::Vadid2024Uhr) << 400 << 40 << -10 << 20 << 100
                                       << "700 40 0 20 100 0.6x0.3 ";
    // Sector 150 and rotation 20 pass through unchanged here, while frequency 700 falls back to
    // 100.
    QTest::newRow("90/100 caps nothing") << int(SonarModel::Duziv2026LowFrequency) << 700 << 150 << 20 << 10 << 100
                                         << "100 150 20 10 100 2.0x2.0 ";
    QTest::newRow("700 back to 400") << int(SonarModel::Vadid2024) << 700 << 140 << 0 << 10 << 100
                                     << "400 140 0 10 100 1.0x0.5 ";
    QTest::newRow("100 back to 400") << int(SonarModel::Duziv2026) << 100 << 140 << 0 << 10 << 100
                                     << "400 140 0 10 100 0.5x0.5 ";
    QTest::newRow("450 kept even outside row")
        << int(SonarModel::Zirur2020) << 450 << 140 << 0 << 10 << 100 << "450 140 0 10 100 1.8x1.8 ";
    // A sector under 10 degrees is raised to 10 rather than rejected.
    QTest::newRow("sector below 10") << int(SonarModel::Vadid2024) << 400 << 5 << 0 << 10 << 100
                                     << "400 10 0 10 100 1.0x0.5 ";
    // Altitude 0 is replaced by 1, and the invalid-altitude notice is added.
    QTest::newRow("altitude 0") << int(SonarModel::Vadid2024) << 400 << 140 << 0 << 0 << 100
                                << "400 140 0 1 100 1.0x0.5 Invalid altitude - use positive integers!";
    // A range shorter than the altitude is raised to the altitude, here from 20 to 60.
    QTest::newRow("range raised") << int(SonarModel::Vadid2024) << 400 << 140 << 0 << 60 << 20
                                  << "400 140 0 60 60 1.0x0.5 ";
    // The altitude is clamped to 200 first. The range is then raised to that clamped value, not to
    // the requested 900.
    QTest::newRow("altitude capped, then range") << int(SonarModel::Zirur2020) << 400 << 140 << 0 << 900 << 20
                                                 << "400 140 0 200 200 2.0x2.0 Probably no coverage on this altitude!";
}

void TestCoverageModel::normalisation()
{
    QFETCH(int, model);
    QFETCH(int, frequency);
    QFETCH(int, sector);
    QFETCH(int, rotation);
    QFETCH(int, altitude);
    QFETCH(int, range);
    QFETCH(QString, expected);
    CoverageInputs in;
    in.model = SonarModel(model);
    in.frequency = frequency;
    in.sector = sector;
    in.rotation = rotation;
    in.altitude = altitude;
    in.range = range;
    const CoverageResults r = computeCoverage(in);
    // Notices are joined with '|' into the last field. With none, the string ends in a trailing
    // space, which the expected rows include.
    const QString got =
        QStringLiteral("%1 %2 %3 %4 %5 %6x%7 %8")
            .arg(r.frequency)
            .arg(r.sector)
            .arg(r.rotation)
            .arg(r.altitude)
            .arg(r.range)
            .arg(num::fixed(r.alongBeam, 0, 1), num::fixed(r.acrossBeam, 0, 1), r.notices.join(QChar('|')));
    QCOMPARE(got, expected);
}

void TestCoverageModel::nadirOutsideSwath()
{
    // Half sector 10 degrees, tilt 25: both edges on the positive side of nadir.
    CoverageInputs in;
    in.sector = 20;
    in.mountAngle = 25;
    const CoverageResults single = computeCoverage(in);
    QVERIFY(!single.nadirCovered);
    // Without nadir in the swath, the along-track footprint is reported as zero.
    QCOMPARE(single.alongFootprint, 0.0);
    // tan 35 - tan 15 at 10 m.
    QCOMPARE(num::fixed(single.singleWidth, 0, 2), QStringLiteral("4.32"));
    in.dualHead = true;
    const CoverageResults dual = computeCoverage(in);
    QVERIFY(!dual.nadirCovered);
    // When the swaths do not reach nadir, the two heads cannot meet. Dual width is exactly twice
    // the single width, and overlap is -1.
    QCOMPARE(dual.dualWidth, 2 * dual.singleWidth);
    QCOMPARE(dual.overlap, -1.0);
    // Tilted the other way the edges swap sides and the width stays positive.
    in.dualHead = false;
    in.mountAngle = -25;
    QCOMPARE(num::fixed(computeCoverage(in).singleWidth, 0, 2), QStringLiteral("4.32"));
}

void TestCoverageModel::halfSectorEqualToTilt()
{
    // Nadir on the swath edge counts as covered: the edge beam reaches it.
    CoverageInputs in;
    in.sector = 60;
    in.mountAngle = 20;
    in.rotation = 10;
    const CoverageResults r = computeCoverage(in);
    QVERIFY(r.nadirCovered);
    // The along-track footprint keeps the 0.17 of the untilted defaults.
    QCOMPARE(num::fixed(r.alongFootprint, 4, 2), QStringLiteral("0.17"));
    // The tilt widens the across-track beam by 1 / cos 20 degrees.
    QCOMPARE(num::fixed(r.acrossFootprint, 0, 4), QStringLiteral("0.0929"));
}

void TestCoverageModel::curves()
{
    CoverageInputs in;
    in.mountAngle = 10;
    const CoverageResults r = computeCoverage(in);
    // With the default range of 100 there is one curve point per metre of altitude, from 1 to 100,
    // so index i is altitude i + 1.
    QCOMPARE(r.dualCurve.size(), 100);
    QCOMPARE(r.singleCurve.size(), 100);
    QCOMPARE(r.singleCurve.first().x(), 1.0);
    QCOMPARE(r.singleCurve.last().x(), 100.0);
    const double halfPsi = r.swathAngle / 2;
    const double m = 10 / radToDeg;
    // Shallow: the slant range to the edge is within the range setting.
    QCOMPARE(r.singleCurve[9].y(), 2 * std::sqrt(std::pow(10 / std::cos(halfPsi), 2) - 100));
    QCOMPARE(r.dualCurve[9].y(), 2 * std::sqrt(std::pow(10 / std::cos(halfPsi + m), 2) - 100));
    // Deep: limited by the range; the single curve in whole metres.
    QCOMPARE(r.singleCurve[59].y(), 2 * std::trunc(std::sqrt(100.0 * 100 - 60 * 60)));
    QCOMPARE(r.singleCurve[59].y(), 160.0);
    // The dual curve is not truncated: at 50 m it is 2 * sqrt(7500), about 173.2.
    QCOMPARE(r.dualCurve[49].y(), 2 * std::sqrt(100.0 * 100 - 50 * 50));
    // At altitude equal to range the slant leaves no width.
    QCOMPARE(r.dualCurve.last().y(), 0.0);
}

// Extreme int inputs must not blow up the curve. The point count is capped, yet the curve still
// starts at 1 and ends exactly at the range, so sample spacing grows instead.
void TestCoverageModel::hugeRangeStaysBounded()
{
    CoverageInputs in;
    in.range = 2147483647;
    in.mountAngle = -2147483647 - 1;
    in.rotation = 2147483647;
    const CoverageResults r = computeCoverage(in);
    QVERIFY(r.singleCurve.size() <= coverageCurveMaxPoints + 1);
    QCOMPARE(r.singleCurve.first().x(), 1.0);
    QCOMPARE(r.singleCurve.last().x(), 2147483647.0);
    in.range = 5000;
    // At a range of 5000 the curve keeps one point per metre.
    QCOMPARE(computeCoverage(in).singleCurve.size(), 5000);
}

// The class is declared in this .cpp with Q_OBJECT, so the generated moc file is included after
// it.
QUILLMAR_TEST_MAIN(TestCoverageModel)
#include "tst_coverage_model.moc"
