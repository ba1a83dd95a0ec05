#pragma once

#include <QString>

#include <array>

// Pressure units and the conversion between them. Every factor is the value of
// one psi in that unit. Pure computation, no user interface.

struct PressureUnit {
    const char *name;
    double perPsi;
};

// The units the unit lists offer, in their order.
inline constexpr std::array<PressureUnit, 13> pressureUnits{{
    {"psi", 1},
    {"kPa", 6.894757},
    {"hPa", 68.94757},
    {"Pa", 6894.757},
    {"bar", 0.06894757},
    {"millibar", 68.94757},
    {"mmHg", 51.71493},
    {"atmos", 0.06804596},
    {"mWater", 0.7030696},
    {"cmWater", 70.30696},
    {"g/cm2", 70.30696},
    {"Kg/m2", 703.0696},
    {"dyne/cm2", 68947.57},
}};

// Megapascals, understood when typed but not offered in the lists. Its symbol
// is "MPa": "mPa" would read as millipascals, nine orders of magnitude off.
inline constexpr PressureUnit megapascal{"MPa", 0.006894757};

// The factor of the unit with exactly this name (case counts), or 0 when no
// unit has it.
double pressureFactor(const QString &name);

// The conversion as the converter keeps it between changes: the value last
// read and the factors of the "from" and "to" units (0 while no unit has been
// recognised on that side).
struct PressureConversion {
    double value = 0;
    double fromFactor = 0;
    double toFactor = 0;

    // Reads the unit names: a name that matches no unit keeps that side's factor.
    void setUnits(const QString &from, const QString &to);
    // Both sides have a unit, so the result means something.
    bool hasUnits() const { return fromFactor != 0 && toFactor != 0; }
    double result() const { return toFactor / fromFactor * value; }
};

// The result as the converter shows it: 6 decimals, right-aligned in 10
// characters, never cut.
QString pressureResultText(double result);
