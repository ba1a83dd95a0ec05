#include "tpu/tpu_model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace
{

double rad(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

double rss(std::initializer_list<double> terms)
{
    double sum = 0.0;
    for (double t : terms)
        sum += t * t;
    return std::sqrt(sum);
}

// The limits are written with two decimals and some fall on an exact tie at
// whole depths (NL Order A is 0.125 at 10 m). Evaluated in extended precision
// they lie just below the tie, and the surveyors' sheets have always shown
// them rounded down; truncating to double keeps the value on that side.
double towardZero(long double value)
{
    double d = static_cast<double>(value);
    if (std::isfinite(d) && std::fabs(static_cast<long double>(d)) > std::fabs(value))
        d = std::nextafter(d, 0.0);
    return d;
}

double tvuLimit(long double a, long double b, long double depth)
{
    const long double bd = b * depth;
    return towardZero(std::sqrt(a + bd * bd));
}

} // namespace

double beamWidthAt(double nominalWidth, int nominalFrequency, int frequency)
{
    return nominalWidth * nominalFrequency / static_cast<double>(frequency);
}

StandardLimits standardLimits(int depth)
{
    const long double d = depth;
    return {{
        {"IHO Special", tvuLimit(0.0625L, 0.0075L, d), 2.0},
        {"IHO Order 1", tvuLimit(0.25L, 0.013L, d), towardZero(5.0L + 0.05L * d)},
        {"IHO Order 2", tvuLimit(1.0L, 0.023L, d), towardZero(20.0L + 0.1L * d)},
        {"FSIS-44 Excl.", tvuLimit(0.0225L, 0.004L, d), 2.0},
        {"NL Order A", tvuLimit(0.01L, 0.0075L, d), 0.4},
        {"NL Order B", tvuLimit(0.0225L, 0.0075L, d), 0.4},
    }};
}

TPU_Result CalculateTPU(const TPU_Inputs &in)
{
    TPU_Result r;

    // With RTK the vertical reference comes from the antenna, so the vessel's
    // draft, squat, settlement, load and the tide drop out.
    const bool rtk = in.gnssMode == GnssMode::RTK;
    const double sDr = rtk ? 0.0 : in.sdDraft;
    const double sSq = rtk ? 0.0 : in.sdSquat;
    const double sSe = rtk ? 0.0 : in.sdSettlement;
    const double sLo = rtk ? 0.0 : in.sdLoad;
    const double sT = rtk ? 0.0 : in.tidalSD;

    // Only the along-track width enters the error terms.
    r.alongBeamWidth = beamWidthAt(in.alongBeamWidth0, in.nominalFrequency, in.frequency);
    r.acrossBeamWidth = beamWidthAt(in.acrossBeamWidth0, in.nominalFrequency, in.frequency);
    const double halfBeam = rad(r.alongBeamWidth) / 2.0;

    const double c = in.soundVelocity;
    const double d = in.depth;
    // Pulse length in water (m); tau is in microseconds.
    const double rho = c * static_cast<double>(in.pulseLength) / 1e6;
    // 0.2 % of the slant range combined with half the pulse length in water.
    auto sRange = [rho](double range) { return std::hypot(range / 100.0 * 0.2, rho / 2.0); };
    const double heave = in.maxHeave * 5.0 / 100.0;

    const double tanPatchRoll = std::tan(rad(in.patchRoll));
    const double tanPatchPitch = std::tan(rad(in.patchPitch));
    const double tanPatchYaw = std::tan(rad(in.patchYaw));
    const double tanRoll = std::tan(rad(in.sdRoll));
    const double tanPitch = std::tan(rad(in.sdPitch));
    const double tanHeading = std::tan(rad(in.sdHeading));
    const double tanHalfBeam = std::tan(halfBeam);

    r.minTVU = rss({sRange(d), in.sonarZ, in.posVertical, in.posZ, sDr, sSq, sSe, sLo, heave, d * in.sdSVP / c, sT});
    r.minTHU = rss(
        {d * tanHalfBeam, in.sonarX, in.sonarY, d * tanPatchPitch, in.posHorizontal, in.posX, in.posY, d * tanPitch});

    auto pointAt = [&](int theta) -> TPU_Point {
        const double t = rad(theta);
        const double R = d / std::cos(t);
        const double Y = R * std::sin(t);

        const double tvu = rss({sRange(R), in.sonarZ, Y * tanPatchRoll, Y * tanRoll, in.posVertical, in.posZ, sDr, sSq,
                                sSe, sLo, heave, std::cos(t) * R * in.sdSVP / c, sT});

        // Refraction: a surface sound speed error bends the beam by dTheta; at
        // nadir the beam is not bent.
        double refraction = 0.0;
        if (theta != 0) {
            const double dTheta = std::atan(in.sdSVS / (c * std::tan(std::numbers::pi / 2.0 - t)));
            refraction = d * std::tan(t + dTheta) - d * std::tan(t);
        }
        const double thu =
            rss({R * tanHalfBeam, in.sonarX, in.sonarY, R * tanPatchPitch, Y * tanPatchYaw, in.posHorizontal, in.posX,
                 in.posY, R * tanPitch, Y * tanHeading, Y * in.sdSVP / c, refraction});
        return {theta, tvu, thu};
    };

    // Whole degrees from nadir to the outer beam; the division stays in double
    // so that a swath of -1 still runs to 0 and -2 gives no beam at all.
    const int outer = static_cast<int>(std::trunc(in.swathWidth / 2.0));
    const int last = std::min(outer, kMaxBeamAngle);
    r.curve.reserve(last >= 0 ? last + 1 : 0);
    for (int theta = 0; theta <= last; ++theta)
        r.curve.push_back(pointAt(theta));

    // The maxima belong to the outer beam even where the curve stops short of it.
    if (outer < 0) {
        r.maxTVU = r.maxTHU = std::numeric_limits<double>::quiet_NaN();
    } else {
        const TPU_Point edge = outer == last ? r.curve.back() : pointAt(outer);
        r.maxTVU = edge.tvu;
        r.maxTHU = edge.thu;
    }
    r.limits = standardLimits(in.depth);
    return r;
}
