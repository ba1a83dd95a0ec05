/*
 * Looks up a pressure unit's per-psi factor by exact name, first in the listed units, then
 * megapascals; unknown names give 0. setUnits ignores a 0, so an unrecognised name keeps the
 * previous factor.
 */
#include "utilities/pressure_model.h"

#include "common/number_text.h"

double pressureFactor(const QString &name)
{
    for (const PressureUnit &unit : pressureUnits)
        if (name == QLatin1String(unit.name))
            return unit.perPsi;
    if (name == QLatin1String(megapascal.name))
        return megapascal.perPsi;
    return 0;
}

void PressureConversion::setUnits(const QString &from, const QString &to)
{
    if (const double f = pressureFactor(from); f != 0)
        fromFactor = f;
    if (const double f = pressureFactor(to); f != 0)
        toFactor = f;
}

QString pressureResultText(double result)
{
    return num::fixed(result, 10, 6);
}
