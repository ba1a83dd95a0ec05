#pragma once

#include <array>

// Speed error of a gyrocompass aligned north-south: the course error grows with
// the north component of the vessel's speed and with the secant of the
// latitude. Pure computation, no user interface.

struct GyroInputs {
    double latitude = 0; // phi, degrees
    double speed = 0;    // V, knots
    double course = 0;   // chi, gyro course, degrees
};

// One example range of the horizontal-error table and the decimals its
// offset is rounded to.
struct GyroRange {
    int metres;
    int decimals;
    const char *name; // output label
};

inline constexpr std::array<GyroRange, 11> gyroRanges{{
    {10, 2, "error_10m"},
    {20, 2, "error_20m"},
    {30, 2, "error_30m"},
    {50, 2, "error_50m"},
    {100, 2, "error_100m"},
    {200, 2, "error_200m"},
    {300, 2, "error_300m"},
    {500, 1, "error_500m"},
    {1000, 1, "error_1000m"},
    {5000, 1, "error_5000m"},
    {10000, 1, "error_10000m"},
}};

struct GyroResults {
    double latitude = 0;                             // the latitude used, after the caps
    double error = 0;                                // E, degrees, rounded half-even to 2 decimals
    std::array<double, gyroRanges.size()> offsets{}; // h, metres, rounded per range
};

GyroResults computeGyroError(const GyroInputs &in);
