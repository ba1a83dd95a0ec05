/*
 * Holds the calculator's ten list rows (eight survey orders, then the "Definitions" and "Graph
 * Overview" rows) and computes each order's allowed TVU as sqrt(aSquared + (b·d)²) and its allowed
 * THU as base plus slope times depth. It also turns these values into the result texts that the
 * window shows. A caller takes a row from ihoOrders() and passes it, with a depth in whole metres,
 * to the value or text functions. The overview curve table points into ihoOrders() by index and
 * gives each plotted order its legend and colour.
 */
#include "iho/iho_model.h"

#include "common/number_text.h"

#include <cmath>

namespace
{

const QString plusMinus = QStringLiteral("\u00B1");
const QString metres = QStringLiteral(" m");

// num::fixed pads the value to at least three characters, so a one-digit whole result such as 21
// with no decimals becomes "± 21 m".
QString resultText(double value, int decimals)
{
    return plusMinus + num::fixed(value, 3, decimals) + metres;
}

} // namespace

const std::array<IhoOrder, kIhoOrderCount> &ihoOrders()
{
    using L = IhoLogo;
    using X = IhoExtraLabel;
    // allowedTvu reads only aSquared and never a, so a row's TVU changes only through its
    // aSquared. The last two rows are all zero and have isOrder false.
    static const std::array<IhoOrder, kIhoOrderCount> orders{{
        {"Special Order", true, 0.25, 0.0625, 0.0075, 2, 2.0, 0.0, 1, "\u00B1 2.0 m", L::Iho, X::None},
        {"Order 1a", true, 0.5, 0.25, 0.013, 1, 5.0, 0.05, 1, nullptr, L::Iho, X::Calc1},
        {"Order 1b", true, 0.5, 0.25, 0.013, 1, 5.0, 0.05, 1, nullptr, L::Iho, X::Calc1},
        {"Order 2", true, 1.0, 1.0, 0.023, 1, 20.0, 0.1, 0, nullptr, L::Iho, X::Calc2},
        {"FSIS-44", true, 0.15, 0.0225, 0.004, 2, 2.0, 0.0, 1, "\u00B1 2.0 m", L::Fsis, X::None},
        {"LINZ SO", true, 0.25, 0.0625, 0.0075, 2, 2.0, 0.0, 1, "\u00B1 2.0 m", L::Linz, X::None},
        {"NL Order A", true, 0.1, 0.01, 0.0075, 2, 0.4, 0.0, 1, "\u00B1 0.4 m", L::Nl, X::None},
        {"NL Order B", true, 0.15, 0.0225, 0.0075, 1, 0.4, 0.0, 1, "\u00B1 0.4 m", L::Nl, X::None},
        {"Definitions", false, 0, 0, 0, 0, 0, 0, 0, nullptr, L::None, X::None},
        {"Graph Overview", false, 0, 0, 0, 0, 0, 0, 0, nullptr, L::None, X::Scroll},
    }};
    return orders;
}

// Special Order at 10 m: b·d = 0.075, sqrt(0.0625 + 0.005625) = 0.2610, shown with two decimals as
// "±0.26 m".
double allowedTvu(const IhoOrder &order, int depth)
{
    const double bd = order.b * depth;
    return std::sqrt(order.aSquared + bd * bd);
}

// Order 2 at 10 m: 20 + 0.1·10 = 21 m; Order 1a at 10 m: 5 + 0.05·10 = 5.5 m.
double allowedThu(const IhoOrder &order, int depth)
{
    return order.thuBase + order.thuPerMetre * depth;
}

QString tvuText(const IhoOrder &order, int depth)
{
    return resultText(allowedTvu(order, depth), order.tvuDecimals);
}

// A fixed text wins over the formula and ignores the depth. drawOverview still calls allowedThu
// directly, so the overview plots thuBase for these orders.
QString thuText(const IhoOrder &order, int depth)
{
    if (order.thuFixedText)
        return QString::fromUtf8(order.thuFixedText);
    return resultText(allowedThu(order, depth), order.thuDecimals);
}

// Order indices 2 (Order 1b) and 5 (LINZ SO) have no curve.
const std::array<IhoOverviewCurve, 6> &ihoOverviewCurves()
{
    static const std::array<IhoOverviewCurve, 6> curves{{
        {"IHO Special", 0, 255, 0, 0, false},
        {"IHO 1", 1, 0, 0, 255, false},
        {"IHO 2", 3, 0, 255, 0, false},
        {"FSIS Exclusive", 4, 64, 0, 64, true},
        {"NL-A", 6, 255, 255, 0, false},
        {"NL-B", 7, 128, 64, 0, false},
    }};
    return curves;
}

QString overviewCellText(double value)
{
    return num::fixed(value, 3, 2);
}
