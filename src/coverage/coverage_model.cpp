#include "coverage/coverage_model.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr double soundSpeed = 1500.0;              // m/s
constexpr double pingFactor = 1.0962;              // two-way travel time multiplier
constexpr double pingOverhead = 0.0044;            // s per ping
constexpr double pingCeiling = 60.0;               // pings per second
constexpr double knot = 0.51444;                   // m/s
constexpr double edgeCeiling = 1.5533430342749532; // 89 degrees
constexpr double degToRad = 0.017453292519943295769;
constexpr double radToDeg = 1.0 / degToRad;

const std::array<SonarModelPreset, 8> presets = {{
    {SonarModel::Zirur2020, "Zirur 2020", "Zirur 2020 - 200/400 kHz", 200, 400, 2.0, 2.0, true, 130, 65, 200},
    {SonarModel::Zedav2022, "Zedav 2022", "Zedav 2022 - 170/450 kHz", 170, 450, 1.0, 1.0, true, 160, 80, 500},
    {SonarModel::Vadid2024, "Vadid 2024", "Vadid 2024 - 170/450 kHz", 170, 450, 1.0, 0.5, true, 160, 80, 500},
    {SonarModel::Duziv2026, "Duziv 2026", "Duziv 2026 - 170/450 kHz", 170, 450, 0.5, 0.5, true, 160, 80, 1200},
    {SonarModel::Zirur2020Uhr, "Zirur 2020 - UHR", "Zirur 2020 UHR - 700 kHz", 700, 700, 1.0, 1.0, false, 60, 30, 50},
    {SonarModel::Zedav2022Uhr, "Zedav 2022 - UHR", "Zedav 2022 UHR - 700 kHz", 700, 700, 0.6, 0.6, false, 70, 35, 50},
    {SonarModel::Vadid2024Uhr, "Vadid 2024 - UHR", "Vadid 2024 UHR - 700 kHz", 700, 700, 0.6, 0.3, false, 70, 35, 50},
    {SonarModel::Duziv2026LowFrequency, "Duziv 2026 - 90/100 kHz", "Duziv 2026 - 90/100 kHz", 100, 100, 2.0, 2.0, false,
     160, 80, 1200},
}};

// Hit counts are whole numbers; a count that is not finite (speed 0) is none.
double wholeCount(double value)
{
    return std::isfinite(value) ? std::trunc(value) : 0.0;
}

// Angle of one swath edge from the vertical: where the edge at `angle` from the
// vertical meets the floor, pulled in to where its slant range equals the range
// setting, and never flatter than 89 degrees.
double edgeAngle(double angle, double altitude, double range)
{
    double slant = std::fabs(altitude / std::cos(angle));
    if (slant > range)
        slant = range;
    return std::min(std::acos(altitude / slant), edgeCeiling);
}

} // namespace

const std::array<SonarModelPreset, 8> &sonarModelPresets()
{
    return presets;
}

const SonarModelPreset &sonarModelPreset(SonarModel model)
{
    for (const SonarModelPreset &p : presets)
        if (p.model == model)
            return p;
    return presets[2];
}

const SonarModelPreset *sonarModelPresetByChoice(const QString &choice)
{
    for (const SonarModelPreset &p : presets)
        if (choice == QLatin1String(p.choice))
            return &p;
    return nullptr;
}

CoverageResults computeCoverage(const CoverageInputs &in)
{
    const SonarModelPreset &row = sonarModelPreset(in.model);
    CoverageResults r;
    r.modelText = QString::fromLatin1(row.modelText);

    // Normalisation.
    int sector = std::max(in.sector, 10);
    int frequency = in.frequency;
    int altitude = in.altitude;
    int range = in.range;
    int rotation = in.rotation;
    if (row.scaled) {
        // A frequency left behind by a fixed-frequency row goes back to the
        // scaled rows' nominal 400 kHz; any other value is kept as typed.
        if (frequency == 700 || frequency == 100)
            frequency = 400;
    } else {
        frequency = row.maxFrequency;
        if (row.isUhr()) {
            sector = std::min(sector, row.maxSector);
            rotation = 0;
        }
    }
    if (altitude > row.maxAltitude) {
        r.notices << QStringLiteral("Probably no coverage on this altitude!");
        altitude = row.maxAltitude;
    }
    if (row.scaled) {
        r.alongBeam = row.alongWidth * 400.0 / frequency;
        r.acrossBeam = row.acrossWidth * 400.0 / frequency;
    } else {
        r.alongBeam = row.alongWidth;
        r.acrossBeam = row.acrossWidth;
    }
    if (altitude < 1) {
        r.notices << QStringLiteral("Invalid altitude - use positive integers!");
        altitude = 1;
    }
    if (range < altitude)
        range = altitude;
    if (in.dualHead)
        rotation = 0;
    r.sector = sector;
    r.frequency = frequency;
    r.altitude = altitude;
    r.range = range;
    r.rotation = rotation;

    const double H = altitude;
    const double R = range;
    const double h = sector * degToRad / 2.0;
    // Sums in double: typed angles are any 32-bit numbers.
    const double t = (static_cast<double>(in.mountAngle) + rotation) * degToRad;
    const double m = std::fabs(static_cast<double>(in.mountAngle)) * degToRad;
    const double tiltMagnitude = std::fabs(t);

    // Edge angles.
    const double theta1 = edgeAngle(h + t, H, R);
    const double theta2 = edgeAngle(h - t, H, R);
    r.theta1 = theta1;
    r.theta2 = theta2;

    // Effective swath angle: when the tilt carries one edge past nadir the two
    // edges lie on the same side and the angles subtract.
    double psi = theta1 + theta2;
    if (theta2 < tiltMagnitude)
        psi = theta1 - theta2;
    if (theta1 < tiltMagnitude)
        psi = theta2 - theta1;
    r.swathAngle = psi;

    // Single-head swath width.
    double w1 = H * std::tan(theta1) + H * std::tan(theta2);
    if (h - t < 0)
        w1 = H * std::tan(theta1) - H * std::tan(theta2);
    if (h + t < 0)
        w1 = H * std::tan(theta2) - H * std::tan(theta1);
    r.singleWidth = w1;
    r.coverageRatio = w1 / H;

    // Dual head: the heads sit x apart, so their inner edges overlap by the
    // inner swath halves less x, and the outer halves plus x give the width.
    if (in.dualHead) {
        const double x = in.separation;
        if (in.mountAngle < 0) {
            r.dualWidth = 2 * H * std::tan(theta2) + x;
            r.overlap = 2 * H * std::tan(theta1) - x;
        } else if (in.mountAngle > 0) {
            r.dualWidth = 2 * H * std::tan(theta1) - x;
            r.overlap = 2 * H * std::tan(theta2) + x;
        } else {
            r.dualWidth = 2 * H * std::tan(theta1) + x;
            r.overlap = 2 * H * std::tan(theta1) - x;
        }
        if (h < m) {
            r.dualWidth = 2 * w1;
            r.overlap = -1;
        }
        r.coverageRatio = r.dualWidth / H;
    }
    if (altitude >= range) {
        r.dualWidth = 0;
        r.overlap = -1;
    }

    // Nadir footprints. A nadir exactly on the swath edge (h == |t|) is still
    // insonified by the edge beam, so it gets footprint values like any nadir
    // inside the swath.
    if (h < tiltMagnitude) {
        r.nadirCovered = false;
        r.alongFootprint = 0;
    } else {
        r.nadirCovered = true;
        r.alongFootprint = 2 * H * std::tan(r.alongBeam * degToRad / 2);
        // The head's tilt widens the across-track beam; an electronic sector
        // rotation does not.
        r.acrossFootprint = 2 * H * std::tan((r.acrossBeam * degToRad / std::cos(m)) / 2);
    }

    // Worst-case across-track footprint, at the outermost edge.
    const double thetaMax = theta1 < theta2 ? theta2 : theta1;
    const double beta = std::cos(thetaMax - m) * r.acrossBeam * degToRad;
    r.worstAngle = static_cast<int>(std::trunc(thetaMax * radToDeg));
    r.worstFootprint = H * std::tan(thetaMax + beta / 2) - H * std::tan(thetaMax - beta / 2);

    // Ping rate: two-way travel time to the range setting plus the overhead.
    r.pingRate = 1.0 / (2.0 * R * pingFactor / soundSpeed + pingOverhead);
    if (r.pingRate > pingCeiling)
        r.pingRate = pingCeiling;

    const double speed = in.speedInKnots ? in.speed * knot : static_cast<double>(in.speed);
    const double N = in.soundings;
    const double L = in.targetSize;
    r.maxBeamAngle = r.worstAngle;
    if (w1 > 0) {
        r.hitsAlong1 = wholeCount((1.0 / speed) * r.pingRate);
        r.hitsAlongL = wholeCount((L / speed) * r.pingRate);
        if (in.sampling == SamplingMode::Equidistant) {
            r.hitsAcross1 = wholeCount(N / w1);
            r.hitsAcrossL = wholeCount(N * L / w1);
        } else {
            // Beams are spaced evenly in angle: count the beam angles that the
            // box subtends, seen from the head, with its outer edge at phi.
            const double spacing = psi / N;
            const double phi = in.beamAngle * degToRad;
            const double outer = H * std::tan(phi);
            const double boxAngle = phi - std::atan((outer - L) / H);
            const double unitAngle = phi - std::atan((outer - 1.0) / H);
            r.hitsAcross1 = wholeCount(unitAngle / spacing);
            r.hitsAcrossL = wholeCount(boxAngle / spacing);
        }
    }
    r.hits1 = r.hitsAlong1 * r.hitsAcross1;
    r.hitsL = r.hitsAlongL * r.hitsAcrossL;

    // Swath width against depth, one point per whole metre of depth up to the
    // range setting (more widely spaced only for ranges beyond any real setting).
    const long long last = range - 1LL;
    const long long step =
        std::max(1LL, (static_cast<long long>(range) + coverageCurveMaxPoints - 1) / coverageCurveMaxPoints);
    const int count = static_cast<int>(last / step + 1 + (last % step != 0 ? 1 : 0));
    r.dualCurve.reserve(count);
    r.singleCurve.reserve(count);
    const double dualCos = std::cos(psi / 2 + m);
    const double singleCos = std::cos(psi / 2);
    for (int i = 0; i < count; ++i) {
        const double d = i + 1 < count ? 1.0 + static_cast<double>(i) * step : R;
        const double sDual = d / dualCos;
        const double dual = sDual <= R ? 2 * std::sqrt(sDual * sDual - d * d) : 2 * std::sqrt(R * R - d * d);
        const double sSingle = d / singleCos;
        // The single curve beyond the range limit is counted in whole metres.
        const double single =
            sSingle <= R ? 2 * std::sqrt(sSingle * sSingle - d * d) : 2 * std::trunc(std::sqrt(R * R - d * d));
        r.dualCurve.append(QPointF(d, dual));
        r.singleCurve.append(QPointF(d, single));
    }
    return r;
}
