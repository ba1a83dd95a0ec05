#pragma once

#include <QString>

#include <array>
#include <vector>

// Total propagated uncertainty of a multibeam sounding across the swath.
// Every input is a one-sigma figure that enters the root-sum-square unchanged;
// no confidence factor is applied to the combined values.

enum class GnssMode { RTK, DGNSS };

struct TPU_Inputs {
    // Sonar
    int swathWidth = 130;                                       // degrees, whole
    int frequency = 400;                                        // kHz, operating
    int nominalFrequency = 400;                                 // kHz, of the model (preset)
    double alongBeamWidth0 = 1.0;                               // degrees at the nominal frequency (preset)
    double acrossBeamWidth0 = 0.5;                              // degrees at the nominal frequency (preset)
    int pulseLength = 30;                                       // microseconds
    double sonarX = 0.01, sonarY = 0.01, sonarZ = 0.01;         // m, mounting accuracy
    double patchRoll = 0.05, patchPitch = 0.05, patchYaw = 0.2; // degrees, patch test accuracy
    // Position
    double posHorizontal = 0.05, posVertical = 0.05; // m
    double posX = 0.01, posY = 0.01, posZ = 0.01;    // m, antenna offset accuracy
    GnssMode gnssMode = GnssMode::RTK;
    // Motion and heading, degrees
    double sdRoll = 0.02, sdPitch = 0.02;
    double sdHeading = 0.03;
    // Vessel, m (ignored in RTK mode: the height comes from the GNSS)
    double sdDraft = 0.0, sdSquat = 0.0, sdSettlement = 0.0, sdLoad = 0.0;
    // Environment
    int depth = 10;           // m below the transducer, 1 or more
    double maxHeave = 1.0;    // m
    int soundVelocity = 1500; // m/s
    double sdSVS = 0.025;     // m/s, surface sound speed at the transducer
    double sdSVP = 0.025;     // m/s, sound velocity profile
    double tidalSD = 0.0;     // m (ignored in RTK mode)

    bool operator==(const TPU_Inputs &) const = default;
};

struct TPU_Point {
    int theta = 0; // beam angle, whole degrees from nadir
    double tvu = 0.0;
    double thu = 0.0;
};

struct StandardLimit {
    const char *name;
    double tvu; // m at the depth
    double thu; // m at the depth
};

// In this order: "IHO Special", "IHO Order 1", "IHO Order 2", "FSIS-44 Excl.",
// "NL Order A", "NL Order B".
using StandardLimits = std::array<StandardLimit, 6>;

struct TPU_Result {
    double alongBeamWidth = 0.0;       // degrees at the operating frequency
    double acrossBeamWidth = 0.0;      // degrees at the operating frequency (shown only)
    std::vector<TPU_Point> curve;      // theta = 0 .. trunc(swath / 2)
    double maxTVU = 0.0, maxTHU = 0.0; // at the outer beam (NaN when there is none)
    double minTVU = 0.0, minTHU = 0.0; // at nadir
    StandardLimits limits{};
};

// The largest beam angle the curve runs to. A swath beyond a full circle has no
// meaning and would only make the curve (and the charts) arbitrarily long; the
// maxima are still those of the outer beam.
constexpr int kMaxBeamAngle = 180;

// A beam width at the operating frequency: beam widths scale inversely with
// frequency (a zero frequency gives +Inf).
double beamWidthAt(double nominalWidth, int nominalFrequency, int frequency);

StandardLimits standardLimits(int depth);
TPU_Result CalculateTPU(const TPU_Inputs &in);
