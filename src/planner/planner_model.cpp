#include "planner/planner_model.h"

#include "common/errors.h"
#include "common/number_text.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace
{

constexpr double degToRad = std::numbers::pi / 180.0;
// The knot as the planner has always converted it (not 0.514444).
constexpr double metresPerSecondPerKnot = 0.51444;

double readBack(const QString &text)
{
    double value = 0;
    return num::tryReadReal(text, value) ? value : std::numeric_limits<double>::quiet_NaN();
}

} // namespace

const std::array<SystemPreset, 8> &systemPresets()
{
    static const std::array<SystemPreset, 8> presets{{
        {"Zirur 2020 - 200/400 kHz", 20, 20, 110, 10, 130, 200, 60, 400, 200, 400, 2.0, 2.0,
         "Zirur 2020 (200 to 400 kHz) "},
        {"Zirur 2020 - 700 kHz", 20, 20, 50, 10, 60, 50, 60, 700, 700, 700, 1.0, 1.0, "Zirur 2020 UHR (700 kHz) "},
        {"Zedav 2022 - 170/450 kHz ", 20, 20, 140, 10, 160, 500, 60, 400, 170, 450, 1.0, 1.0,
         "Zedav 2022 (170 to 450 kHz) "},
        {"Zedav 2022 - 700 kHz", 20, 20, 50, 10, 70, 100, 60, 700, 700, 700, 0.6, 0.6, "Zedav 2022 UHR (700 kHz) "},
        {"Vadid 2024 - 170/450 kHz", 20, 20, 140, 10, 160, 500, 60, 400, 170, 450, 1.0, 0.5,
         "Vadid 2024 (170 to 450 kHz) "},
        {"Vadid 2024 - 700 kHz", 20, 20, 50, 10, 70, 100, 60, 700, 700, 700, 0.6, 0.3, "Vadid 2024 UHR (700 kHz) "},
        {"Duziv 2026 - 170/450", 20, 20, 130, 10, 160, 500, 60, 400, 170, 450, 0.5, 0.5,
         "Duziv 2026 (170 to 450 kHz) "},
        {"Duziv 2026 - 100 kHz", 20, 20, 130, 10, 160, 1200, 60, 100, 100, 100, 2.0, 2.0, "Duziv 2026 (100 kHz) "},
    }};
    return presets;
}

BeamWidths surveyplanBeamWidths(int f, const PlannerState &state)
{
    // The nominal widths hold at 400 kHz; the beam narrows as the frequency rises.
    double a = state.a0 * 400 / f;
    double c = state.c0 * 400 / f;
    if (a == 0)
        a = 1.0;
    if (c == 0)
        c = 1.0;
    BeamWidths bw;
    bw.aText = num::fixed(a, 4, 1);
    bw.cText = num::fixed(c, 4, 1);
    // The UHR heads at 700 kHz and the 100 kHz head keep their data-sheet widths.
    if (f == 700) {
        switch (state.model) {
        case 1:
            bw.aText = QStringLiteral("1.0");
            bw.cText = QStringLiteral("1.0");
            break;
        case 3:
            bw.aText = QStringLiteral("0.6");
            bw.cText = QStringLiteral("0.6");
            break;
        case 5:
            bw.aText = QStringLiteral("0.6");
            bw.cText = QStringLiteral("0.3");
            break;
        default:
            break;
        }
    }
    if (f == 100) {
        bw.aText = QStringLiteral("2");
        bw.cText = QStringLiteral("2");
    }
    bw.a = readBack(bw.aText);
    bw.c = readBack(bw.cText);
    return bw;
}

SurveyplanResults calculateSurveyplan(const SurveyplanInputs &in, const PlannerState &state)
{
    SurveyplanResults r;

    // 0. Effective beam widths, rounded to 0.1 degree through their texts.
    const BeamWidths bw = surveyplanBeamWidths(in.f, state);
    r.aText = bw.aText;
    r.cText = bw.cText;
    if (std::isnan(bw.a))
        throw QuillmarError(num::realErrorMessage(bw.aText));
    if (std::isnan(bw.c))
        throw QuillmarError(num::realErrorMessage(bw.cText));
    r.a = bw.a;
    r.c = bw.c;
    r.lastStep = 0;

    // 1. The maximum depth is never below the minimum depth.
    const double dmin = in.dmin;
    r.dmax = in.dmax;
    if (r.dmax < in.dmin) {
        r.dmax = in.dmin;
        r.dmaxCorrected = true;
    }
    const double dmax = r.dmax;
    r.lastStep = 1;

    // 2. A minimum depth equal to the range is already out of reach; a maximum depth equal to it is not.
    r.lowFlag = in.dmin >= in.Rmax;
    r.highFlag = r.dmax > in.Rmax;
    r.lastStep = 2;

    // 3. Slant range to the outermost beam at the minimum depth, limited by the range setting.
    const double h = in.swath / 2.0 * degToRad;
    r.Rmin = dmin / std::cos(h);
    if (r.Rmin > in.Rmax)
        r.Rmin = in.Rmax;
    r.lastStep = 3;

    // 4. Beyond the range setting no beam reaches the seabed.
    if (in.dmin > in.Rmax)
        return r;
    r.thetaMin = std::acos(dmin / r.Rmin);
    r.lastStep = 4;

    // 5.
    r.Wmin = 2 * r.Rmin * std::sin(r.thetaMin);
    r.lastStep = 5;

    // 6. Nadir footprints at the minimum depth.
    r.Fa = 2 * dmin * std::tan(r.a * degToRad / 2);
    r.Fc = 2 * dmin * std::tan(r.c * degToRad / 2);
    r.lastStep = 6;

    // 7. Outermost beam at the maximum depth.
    r.Rhi = dmax / std::cos(h);
    if (r.Rhi > in.Rmax)
        r.Rhi = in.Rmax;
    if (r.dmax > in.Rmax)
        return r;
    r.thetaMax = std::acos(dmax / r.Rhi);
    r.betaMax = r.thetaMax / degToRad;
    r.lastStep = 7;

    // 8. The across-track beam widens as 1/cos of its angle from the vertical.
    const double delta = r.c * degToRad / (2 * std::cos(r.thetaMax));
    r.Xw = dmax * std::tan(r.thetaMax + delta) - dmax * std::tan(r.thetaMax - delta);
    r.lastStep = 8;

    // 9.
    r.Aw = (dmax / std::cos(r.thetaMax)) * 2 * std::tan(r.a * degToRad / 2);
    r.lastStep = 9;

    // 10.
    r.Smax = 2 * r.betaMax;
    r.lastStep = 10;

    // 11.
    r.Rs = dmax / std::cos(h);
    if (r.Rs > in.Rmax)
        r.Rs = in.Rmax;
    r.lastStep = 11;

    // 12. Two-way travel time stretched by 1.0962 plus 4.4 ms per ping.
    r.P = 1 / (2 * 1.0962 * r.Rs / in.SV + 0.0044);
    if (r.P > in.PRmax)
        r.P = in.PRmax;
    r.lastStep = 12;

    // 13.
    r.v = in.knots ? in.speed * metresPerSecondPerKnot : in.speed;
    r.lastStep = 13;

    // 14. Distance run between two pings.
    r.D = r.v * (1 / r.P);
    r.lastStep = 14;

    // 15. Along-track coverage at the nadir, whole percent.
    r.C = num::roundHalfEven(r.Fa / (r.D / 100), 0);
    r.lastStep = 15;

    // 16. The overlap is shared by the two neighbouring lines, hence 200.
    r.L = num::roundHalfEven(r.Wmin - r.Wmin * in.overlap / 200, 0);
    r.lastStep = 16;

    // 17. The knots follow from the already rounded m/s figure.
    r.Vmax = num::roundHalfEven(r.P * (r.Fa * 100 / in.Cmin), 1);
    if (in.knots)
        r.Vmaxkn = num::roundHalfEven(r.Vmax / metresPerSecondPerKnot, 1);
    r.lastStep = 17;

    // 18.
    r.Wmax = 2 * r.Rhi * std::sin(r.thetaMax);
    r.lastStep = 18;

    // 19. Coverage of the chosen line spacing.
    r.Kmax = r.Wmax / in.LS * 100;
    r.Kmin = r.Wmin / in.LS * 100;
    r.lastStep = 19;
    return r;
}

namespace
{

int wholePixels(double value)
{
    return num::readInt(num::fixed(value, 4, 0));
}

} // namespace

int diagramLineSpacingPixels(const SurveyplanResults &r)
{
    return wholePixels(r.L * 50 / (r.Wmin / 2));
}

FootprintPixels diagramFootprintPixels(const SurveyplanResults &r)
{
    const double k = 50 / (r.Fc * 100);
    FootprintPixels px;
    px.length = wholePixels(r.Fa * k * 100);
    px.spacing = wholePixels(r.D * k * 100);
    return px;
}
