#pragma once

#include <QString>

#include <array>

// Survey line planning: line spacing for a wanted swath overlap, maximum speed for a
// wanted along-track coverage, range setting, ping rate and beam footprints over an
// area whose depth lies between a minimum and a maximum.

struct SurveyplanInputs {
    int dmin = 50;       // minimum depth of the area, m
    int dmax = 50;       // maximum depth of the area, m
    double overlap = 30; // wanted swath overlap, %
    int swath = 130;     // total swath opening angle, degrees
    int Rmax = 450;      // maximum range setting, m
    int PRmax = 40;      // maximum ping rate setting, pings per second
    int Cmin = 100;      // wanted minimum along-track coverage, %
    int SV = 1500;       // sound velocity, m/s
    int LS = 100;        // line spacing to evaluate, m
    double speed = 6;    // vessel speed, knots or m/s
    bool knots = true;   // speed in knots (else m/s)
    int f = 400;         // sonar frequency, kHz
};

// The chosen sonar model: nominal beam widths at 400 kHz and the preset row.
struct PlannerState {
    double a0 = 0;  // along-track beam width, degrees
    double c0 = 0;  // across-track beam width, degrees
    int model = -1; // preset row, -1 when none has been chosen
};

struct SystemPreset {
    const char *listText;
    int dmin;
    int dmax;
    int swath;
    int swathMin;
    int swathMax;
    int Rmax;
    int PRmax;
    int f;
    int fMin;
    int fMax;
    double a0;
    double c0;
    const char *caption;
};

const std::array<SystemPreset, 8> &systemPresets();

// Step 0: the effective beam widths as the texts the window shows, and the numbers
// read back from them, so every later step works with widths rounded to 0.1 degree.
struct BeamWidths {
    QString aText;
    QString cText;
    double a = 0; // NaN when the text does not read back as a number
    double c = 0;
};

BeamWidths surveyplanBeamWidths(int f, const PlannerState &state);

struct SurveyplanResults {
    double a = 0, c = 0;
    QString aText, cText;
    int dmax = 0;
    bool dmaxCorrected = false;
    bool lowFlag = false, highFlag = false;
    double Rmin = 0, thetaMin = 0, Wmin = 0;
    double Fa = 0, Fc = 0;
    double Rhi = 0, thetaMax = 0, betaMax = 0;
    double Xw = 0, Aw = 0, Smax = 0;
    double Rs = 0, P = 0, v = 0, D = 0;
    double C = 0, L = 0, Vmax = 0, Vmaxkn = 0;
    double Wmax = 0, Kmax = 0, Kmin = 0;
    int lastStep = -1; // 19 when the run is complete; 3 or 6 when it ended for lack of coverage
};

// Runs steps 0 to 19. Throws QuillmarError with the real-reading message when a beam
// width text does not read back as a number (a zero frequency).
SurveyplanResults calculateSurveyplan(const SurveyplanInputs &in, const PlannerState &state);

// The diagram's pixel figures, each written as a whole number of pixels and read back,
// so a non-finite figure throws QuillmarError with the integer-reading message.
// Half the swath width at the minimum depth is 50 pixels.
int diagramLineSpacingPixels(const SurveyplanResults &r);
// The across-track footprint is 50 pixels: along-track length and ping spacing.
struct FootprintPixels {
    int length = 0;
    int spacing = 0;
};
FootprintPixels diagramFootprintPixels(const SurveyplanResults &r);
