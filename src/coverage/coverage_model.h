#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <array>

// Swath coverage of a multibeam head (or a pair of heads) over a flat sea floor:
// swath width, overlap, beam footprints, ping rate, beam hits in a target box and
// the swath-width-against-depth curves. Pure computation, no user interface.

enum class SonarModel {
    Zirur2020,
    Zedav2022,
    Vadid2024,
    Duziv2026,
    Zirur2020Uhr,
    Zedav2022Uhr,
    Vadid2024Uhr,
    Duziv2026LowFrequency,
};

struct SonarModelPreset {
    SonarModel model;
    const char *choice;    // text of the model choice
    const char *modelText; // text of the model in results and reports
    int minFrequency;      // kHz
    int maxFrequency;      // kHz
    double alongWidth;     // degrees (at 400 kHz for scaled rows)
    double acrossWidth;    // degrees (at 400 kHz for scaled rows)
    bool scaled;           // widths scale with 400 / f
    int maxSector;         // degrees
    int maxBeamAngle;      // degrees from nadir, for the hits
    int maxAltitude;       // metres
    bool isUhr() const { return maxFrequency == 700; }
};

const std::array<SonarModelPreset, 8> &sonarModelPresets();
const SonarModelPreset &sonarModelPreset(SonarModel model);
// The row of a model choice text; null when there is none.
const SonarModelPreset *sonarModelPresetByChoice(const QString &choice);

enum class SamplingMode { Equiangle, Equidistant };

struct CoverageInputs {
    SonarModel model = SonarModel::Vadid2024;
    bool dualHead = false;
    int frequency = 400;     // f, kHz
    int sector = 140;        // S, degrees
    int mountAngle = 0;      // a, degrees, signed
    int rotation = 0;        // rho, degrees, signed (single head)
    int range = 100;         // R, metres
    double separation = 1.0; // x, metres (dual head)
    int altitude = 10;       // H, metres
    int soundings = 256;     // N
    int speed = 6;           // v
    bool speedInKnots = true;
    SamplingMode sampling = SamplingMode::Equiangle;
    int beamAngle = 0;  // phi, degrees from nadir (EA)
    int targetSize = 2; // L, metres
};

struct CoverageResults {
    // Normalised inputs.
    int sector = 0;
    int frequency = 0;
    int altitude = 0;
    int range = 0;
    int rotation = 0;

    QStringList notices;
    QString modelText;

    double alongBeam = 0;  // degrees at f
    double acrossBeam = 0; // degrees at f
    double theta1 = 0;     // edge angle, positive side, radians
    double theta2 = 0;     // edge angle, other side, radians
    double swathAngle = 0; // psi, radians

    double singleWidth = 0; // W1, metres
    double dualWidth = 0;   // W2, metres
    double overlap = 0;     // O, metres; negative: no overlap
    double coverageRatio = 0;

    bool nadirCovered = false;
    double alongFootprint = 0;  // F_al, metres
    double acrossFootprint = 0; // F_ac, metres
    double worstFootprint = 0;  // F_w, metres
    int worstAngle = 0;         // theta_w, whole degrees

    double pingRate = 0;  // pings per second
    int maxBeamAngle = 0; // whole degrees (EA)

    // Whole-number hit counts; held as doubles so that totals of large counts
    // cannot overflow.
    double hitsAlong1 = 0, hitsAcross1 = 0, hits1 = 0;
    double hitsAlongL = 0, hitsAcrossL = 0, hitsL = 0;

    QList<QPointF> dualCurve;   // (depth, width)
    QList<QPointF> singleCurve; // (depth, width)
};

// Depths of the curves are whole metres up to the range setting; beyond this many
// points the depths are spaced more widely so a huge typed range cannot stall the
// window.
constexpr int coverageCurveMaxPoints = 5000;

CoverageResults computeCoverage(const CoverageInputs &inputs);
