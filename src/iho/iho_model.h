#pragma once

#include <QString>

#include <array>

// The survey orders of the IHO calculator: the allowed total vertical and
// horizontal uncertainty (95 % confidence) of a sounding at a depth.

enum class IhoLogo { None, Iho, Fsis, Linz, Nl };
enum class IhoExtraLabel { None, Calc1, Calc2, Scroll };

struct IhoOrder {
    const char *listText;
    bool isOrder;    // false for the "Definitions" and "Graph Overview" rows
    double a;        // m, the depth-independent part of the TVU
    double aSquared; // m², held as the standard's tables square it
    double b;        // the depth-dependent factor of the TVU
    int tvuDecimals;
    double thuBase;           // m
    double thuPerMetre;       // m of THU per m of depth
    int thuDecimals;          // of a computed THU
    const char *thuFixedText; // shown in place of a computed THU, or nullptr
    IhoLogo logo;
    IhoExtraLabel extraLabel;
};

constexpr int kIhoOrderCount = 10;
constexpr int kIhoDefinitionsIndex = 8;
constexpr int kIhoOverviewIndex = 9;

// In the order of the order list: "Special Order" .. "NL Order B", then
// "Definitions" and "Graph Overview".
const std::array<IhoOrder, kIhoOrderCount> &ihoOrders();

// sqrt(a² + (b·d)²) and the order's THU; d in whole metres, no sign or range
// test (a negative depth gives the TVU of its magnitude).
double allowedTvu(const IhoOrder &order, int depth);
double allowedThu(const IhoOrder &order, int depth);

// Result texts: "±" and the value with the order's decimals in at least three
// characters, then " m" ("±0.26 m", "± 21 m"); or the order's fixed THU text.
QString tvuText(const IhoOrder &order, int depth);
QString thuText(const IhoOrder &order, int depth);

// The six curves of the overview charts, in legend order.
struct IhoOverviewCurve {
    const char *legend;
    int order; // index into ihoOrders()
    int red, green, blue;
    bool dottedThu; // dotted on the horizontal chart
};
const std::array<IhoOverviewCurve, 6> &ihoOverviewCurves();

// An overview table cell: the value with two decimals in at least three characters.
QString overviewCellText(double value);
