#include "utilities/gyro_model.h"

#include "common/number_text.h"

#include <cmath>

namespace
{
// 5 pi as the formula's constant, and degrees to radians.
constexpr double fivePi = 15.707963267948966;
constexpr double degToRad = 3.14159265358979323846 / 180.0;
} // namespace

GyroResults computeGyroError(const GyroInputs &in)
{
    GyroResults r;
    // The formula holds up to 89 degrees north. At the south pole and beyond
    // the secant has no meaning (its cosine is zero or negative and would turn
    // the error's sign): such latitudes are taken as 89 south, the mirror of
    // the northern cap. Between 89 and 90 south the formula applies as it is.
    r.latitude = in.latitude;
    if (r.latitude > 89)
        r.latitude = 89;
    else if (r.latitude <= -90)
        r.latitude = -89;

    const double error = in.speed * std::cos(in.course * degToRad) / (fivePi * std::cos(r.latitude * degToRad));
    // Adding 0.0 turns a negative zero into zero, so a zero error never shows a sign.
    r.error = num::roundHalfEven(error, 2) + 0.0;
    const double sinError = std::sin(r.error * degToRad);
    for (size_t i = 0; i < gyroRanges.size(); ++i)
        r.offsets[i] = num::roundHalfEven(sinError * gyroRanges[i].metres, gyroRanges[i].decimals) + 0.0;
    return r;
}
