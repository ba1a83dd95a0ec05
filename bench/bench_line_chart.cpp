// Line chart component: refilling two charts of six series each with up to
// 200 points (d, f(d)) for d = 1..p, as a scroll-bar step of an overview page
// does, timed together with the repaint of both charts, offscreen.
#include "bench_support.h"
#include "components/linechart/line_chart.h"

#include <QApplication>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

namespace
{

// One legend entry with its colour, and the coefficients of the two curves it draws: one on the
// upper chart and one on the lower.
struct Curve {
    const char *legend;
    QColor colour;
    // For Curve A at d = 100: b·d = 0.75, 0.0625 + 0.5625 = 0.625, so f is about 0.79, while g =
    // 2.0 + 0·100 = 2.
    double a, b; // f(d) = sqrt(a² + (b·d)²)
    double c, e; // g(d) = c + e·d
};

// Six entries: their order gives the series indices 0 to 5 that makeChart adds and that refill
// fills with k < 6.
const Curve kCurves[] = {
    {"Curve A", Qt::red, 0.25, 0.0075, 2.0, 0},   {"Curve B", Qt::blue, 0.5, 0.013, 5, 0.05},
    {"Curve C", Qt::green, 1.0, 0.023, 20, 0.1},  {"Curve D", QColor(64, 0, 64), 0.15, 0.004, 2.0, 0},
    {"Curve E", Qt::yellow, 0.1, 0.0075, 0.4, 0}, {"Curve F", QColor(128, 64, 0), 0.15, 0.0075, 0.4, 0},
};

LineChart *makeChart(QWidget *parent, const QString &title, bool dottedFourth)
{
    auto *chart = new LineChart(parent);
    chart->setTitle(title, Qt::AlignVCenter, LineChart::TitlePlace::Left);
    chart->setLegendVisible(true);
    chart->setLegendAlignment(Qt::AlignTop | Qt::AlignLeft);
    chart->setLegendTextColoured(true);
    for (const Curve &c : kCurves)
        chart->addSeries(QString::fromLatin1(c.legend), c.colour, 2);
    // Index 3 is Curve D, so only the lower chart draws that curve dotted, in its own colour.
    if (dottedFourth)
        chart->setSeriesPen(3, kCurves[3].colour, 2, Qt::DotLine);
    return chart;
}

// Both charts refilled for d = 1..p, then painted.
void refill(LineChart *upper, LineChart *lower, int p)
{
    // All twelve setSeriesPoints calls sit between beginRefill and endRefill of both charts.
    upper->beginRefill();
    lower->beginRefill();
    for (int k = 0; k < 6; ++k) {
        const Curve &c = kCurves[k];
        QList<QPointF> f, g;
        // Each list gets exactly p points, so reserving p means no growth while appending, for
        // example 200 points at p = 200.
        f.reserve(p);
        g.reserve(p);
        for (int d = 1; d <= p; ++d) {
            f.append(QPointF(d, std::sqrt(c.a * c.a + (c.b * d) * (c.b * d))));
            g.append(QPointF(d, c.c + c.e * d));
        }
        upper->setSeriesPoints(k, f);
        lower->setSeriesPoints(k, g);
    }
    upper->endRefill();
    lower->endRefill();
    // Painting inside refill puts both charts' repaint into every timed step.
    paintNow({upper, lower});
}

} // namespace

int main(int argc, char **argv)
{
    // An offscreen platform is used unless one is already set in the environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QWidget page;
    page.setAutoFillBackground(true);
    QPalette sky = page.palette();
    sky.setColor(QPalette::Window, QColor(166, 202, 240));
    page.setPalette(sky);
    page.resize(490, 560);
    auto *layout = new QVBoxLayout(&page);
    LineChart *upper = makeChart(&page, QStringLiteral("Vertical"), false);
    LineChart *lower = makeChart(&page, QStringLiteral("Horizontal"), true);
    layout->addWidget(upper);
    layout->addWidget(lower);
    page.show();
    // A first fill of 10 points, with its events processed, keeps the first layout and paint out
    // of the measurements.
    refill(upper, lower, 10);
    QCoreApplication::processEvents();

    // This is passed to every run below, so pending events are handled between steps.
    const auto settle = [] { QCoreApplication::processEvents(); };
    const double near = benchMedianMs(
        "two charts, 12 series, p 199 <-> 200, repaint", 300, [&](int i) { refill(upper, lower, i % 2 ? 200 : 199); },
        settle);
    const double wide = benchMedianMs(
        "two charts, 12 series, p 10 <-> 200, repaint", 300, [&](int i) { refill(upper, lower, i % 2 ? 200 : 10); },
        settle);
    const double scroll = benchMedianMs(
        "two charts, 12 series, p 1 .. 200 by 1, repaint", 400,
        [&](int i) { refill(upper, lower, i / 200 % 2 ? 200 - i % 200 : 1 + i % 200); }, settle);
    // All three medians must be under 1 ms, and the exit code is 0 either way.
    std::printf("%s\n", near < 1.0 && wide < 1.0 && scroll < 1.0 ? "all under 1 ms" : "OVER 1 ms");
    std::fflush(stdout);
    return 0;
}
