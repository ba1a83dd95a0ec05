/*
 * Drives the LineChart widget through its public setters, mouse and wheel events and image grabs,
 * then checks the ranges, layout and pixels that result. Most tests size the widget and add series
 * and points. Where pixels matter, they show the widget and wait for it to be exposed before
 * reading plotArea() or grabbing an image. pixelOf maps a value point to the widget pixel where
 * the chart should paint it, using the chart's own plot area and axis ranges. colourNear then
 * looks for the series colour near that pixel, allowing for antialiasing.
 */
#include "components/linechart/line_chart.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

#include <cmath>
#include <limits>

class TestLineChart : public QObject
{
    Q_OBJECT
private slots:
    void nonFinitePointsDroppedAndRangesSet();
    void rangesFollowVisibleSeries();
    void legendListsChosenSeriesOnly();
    void legendAboveThePlot_data();
    void legendAboveThePlot();
    void titlesAndLabels();
    void middleDragZoomWithHistory();
    void wheelZoomKeepsRangeOnRefill();
    void curvesDrawnWhereTheirPointsAre_data();
    void curvesDrawnWhereTheirPointsAre();
    void farZoomOnHugeValuesStillDraws();
    void dataAtTheEndsOfTheDoubleRange_data();
    void dataAtTheEndsOfTheDoubleRange();
    void paintedAsDrawn_data();
    void paintedAsDrawn();
    void drawsAsVectors();
};

namespace
{

// The widget pixel of a value point, through the plot area and the axis ranges.
QPoint pixelOf(const LineChart &chart, QPointF value)
{
    // Linear map: x grows from the plot's left edge, and y grows upward from its bottom edge
    // because widget rows run downward. With plot left 50, width 400 and an x range of 0..100, x =
    // 25 lands at 50 + 0.25 * 400 = 150.
    const QRectF plot = chart.plotArea();
    const double x = plot.left() + (value.x() - chart.xMin()) / (chart.xMax() - chart.xMin()) * plot.width();
    const double y = plot.bottom() - (value.y() - chart.yMin()) / (chart.yMax() - chart.yMin()) * plot.height();
    // Rounded to the nearest whole pixel, so the probe can sit up to half a pixel off the exact
    // curve; colourNear's radius covers that.
    return QPointF(x, y).toPoint();
}

// Whether a pixel within `radius` of `at` is close to `colour` (antialiased
// edges blend a hairline with the background).
bool colourNear(const QImage &image, QPoint at, const QColor &colour, int radius = 2)
{
    // Scans the (2 * radius + 1) squared pixels around the point, 25 for the default radius of 2,
    // and returns on the first match.
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const QColor c = image.pixelColor(at + QPoint(dx, dy));
            // Each channel must lie within 59 of the target, and alpha is ignored. A pixel half
            // blended with white, such as (255, 128, 128) against pure red, does not count.
            if (qAbs(c.red() - colour.red()) < 60 && qAbs(c.green() - colour.green()) < 60 &&
                qAbs(c.blue() - colour.blue()) < 60)
                return true;
        }
    return false;
}

} // namespace

void TestLineChart::nonFinitePointsDroppedAndRangesSet()
{
    LineChart chart;
    chart.resize(500, 300);
    const int s = chart.addSeries(QStringLiteral("a"), Qt::red);
    const double inf = std::numeric_limits<double>::infinity();
    // Of the five points, only (1, 2) and (4, 48.3) have both coordinates finite. A point with an
    // infinity or NaN in either coordinate is dropped, not clamped.
    chart.setSeriesPoints(s, {{1, 2}, {2, inf}, {3, std::nan("")}, {4, 48.3}, {-inf, 5}});
    QCOMPARE(chart.seriesPoints(s), (QList<QPointF>{{1, 2}, {4, 48.3}}));
    // Rounded bounds around the data with a little headroom; positive data from zero.
    QCOMPARE(chart.xMin(), 0.5);
    QCOMPARE(chart.xMax(), 4.5);
    QCOMPARE(chart.yMin(), 0.0);
    QCOMPARE(chart.yMax(), 60.0);
    // A series with nothing finite left still leaves a usable chart.
    chart.setSeriesPoints(s, {{inf, inf}});
    // With no finite point left, x falls back to 0..1 rather than an empty or infinite range.
    QCOMPARE(chart.xMin(), 0.0);
    QCOMPARE(chart.xMax(), 1.0);
    // A refill is skipped only for exactly the same points: a curve at 1E17 that
    // moved by 16 m is drawn anew.
    chart.setSeriesPoints(s, {{0, 1e17}, {1, 1e17}});
    // Doubles near 1e17 are 16 apart, so 1e17 + 16 is the very next value after 1e17. The
    // read-back shows that even this smallest possible change was not taken for a repeat of the
    // same points.
    chart.setSeriesPoints(s, {{0, 1e17 + 16}, {1, 1e17}});
    QCOMPARE(chart.seriesPoints(s).at(0).y(), 1e17 + 16);
}

void TestLineChart::rangesFollowVisibleSeries()
{
    LineChart chart;
    const int a = chart.addSeries(QStringLiteral("a"), Qt::red);
    const int b = chart.addSeries(QStringLiteral("b"), Qt::blue, 1, Qt::DashLine);
    chart.beginRefill();
    chart.setSeriesPoints(a, {{0, 0}, {10, 10}});
    chart.setSeriesPoints(b, {{0, 0}, {10, 300}});
    chart.endRefill();
    // Series b's 300 sets the top, with headroom, at 350. After b is hidden, a's top of 10 gives
    // 12, so hidden series do not count toward the ranges.
    QCOMPARE(chart.yMax(), 350.0);
    chart.setSeriesVisible(b, false);
    QCOMPARE(chart.yMax(), 12.0);
    // Hiding a series leaves its pen style and width as they were given to addSeries.
    QCOMPARE(chart.seriesPenStyle(b), Qt::DashLine);
    QCOMPARE(chart.seriesPenWidth(b), 1);
}

void TestLineChart::legendListsChosenSeriesOnly()
{
    LineChart chart;
    // Four series named 0 to 3; only the even ones, 0 and 2, are marked for the legend.
    for (int i = 0; i < 4; ++i)
        chart.setSeriesInLegend(chart.addSeries(QString::number(i), Qt::black), i % 2 == 0);
    QVERIFY(chart.legendSeries().isEmpty()); // legend hidden by default
    chart.setLegendVisible(true);
    QCOMPARE(chart.legendSeries(), (QList<int>{0, 2}));
    // Series 2 stays marked but drops out once hidden. legendSeries() therefore lists series that
    // are both marked and visible, and none while the legend itself is hidden.
    chart.setSeriesVisible(2, false);
    QCOMPARE(chart.legendSeries(), QList<int>{0});
}

void TestLineChart::legendAboveThePlot_data()
{
    // Widget width, where the title sits, and the number of legend rows expected once the legend
    // is above the plot.
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("titleOnTop");
    QTest::addColumn<int>("rows");
    // At 760 px the six entries fit in one row; at 300 px with the title on the left they wrap
    // into three.
    QTest::newRow("wide, title on top: one row") << 760 << true << 1;
    QTest::newRow("narrow, title at the left: rows wrap") << 300 << false << 3;
}

// Rows of coloured entries between the title and the plot; the plot gives up
// the room, so a curve starting at the top left corner stays uncovered.
void TestLineChart::legendAboveThePlot()
{
    QFETCH(int, width);
    QFETCH(bool, titleOnTop);
    QFETCH(int, rows);
    LineChart chart;
    chart.resize(width, 260);
    const QString title = QStringLiteral("Vertical Tolerance");
    if (titleOnTop)
        chart.setTitle(title);
    else
        chart.setTitle(title, Qt::AlignHCenter, LineChart::TitlePlace::Left);
    // colours[i] and names[i] belong to series i; the pixel search below looks for each colour
    // exactly, inside the legend.
    const QList<QColor> colours{Qt::red, Qt::blue, Qt::green, Qt::darkMagenta, Qt::darkYellow, Qt::darkCyan};
    const QStringList names{QStringLiteral("IHO Special"),    QStringLiteral("IHO 1"), QStringLiteral("IHO 2"),
                            QStringLiteral("FSIS Exclusive"), QStringLiteral("NL-A"),  QStringLiteral("NL-B")};
    for (int i = 0; i < names.size(); ++i) {
        chart.addSeries(names[i], colours[i], 2);
        // Series i runs from 20 - i at x = 0 down to 10 - i at x = 200, so series 0 is the topmost
        // curve.
        chart.setSeriesPoints(i, {{0, 20.0 - i}, {200, 10.0 - i}});
    }
    chart.setLegendVisible(true);
    chart.setLegendTextColoured(true);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    // Polled until valid, since the checks below read the laid-out plot.
    QTRY_VERIFY(chart.plotArea().isValid());
    const double cornerTop = chart.plotArea().top();
    // In the corner, the box hides the start of the topmost curve.
    const QPointF start(8, 19.6);
    QVERIFY(chart.legendRect().contains(pixelOf(chart, start)));

    chart.setLegendPlace(LineChart::LegendPlace::Above);
    QCOMPARE(chart.legendPlace(), LineChart::LegendPlace::Above);
    // Moving the legend above the plot pushes the plot's top down; QTRY_ waits for the new layout.
    QTRY_VERIFY(chart.plotArea().top() > cornerTop);
    const QRectF plot = chart.plotArea();
    const QRectF legend = chart.legendRect();
    QVERIFY(legend.bottom() <= plot.top());
    // Half a pixel of slack on each side lets the legend span exactly the plot width despite
    // rounding.
    QVERIFY(legend.left() >= plot.left() - 0.5);
    QVERIFY(legend.right() <= plot.right() + 0.5);
    // With the title on top, the legend starts below one title line; with the title on the left,
    // it may start at the top edge.
    QVERIFY(legend.top() >= (titleOnTop ? QFontMetricsF(chart.titleFont()).height() : 0.0));
    QFont legendFont = chart.chartFont();
    legendFont.setPointSizeF(legendFont.pointSizeF() * 0.9);
    // Rows are derived as the legend height over a row pitch of the legend font's line height plus
    // 2 px. The legend font is taken as 0.9 of the chart font's point size. lround absorbs
    // padding: a 50 px legend with 16 px rows counts as 3.
    QCOMPARE(std::lround(legend.height() / (QFontMetricsF(legendFont).height() + 2)), long(rows));

    const QImage image = chart.grabImage();
    // With the legend out of the corner, the start of the curve shows in its own colour.
    QVERIFY(colourNear(image, pixelOf(chart, start), Qt::red));
    // Every entry's text is in its series' colour, somewhere in the legend's rows.
    for (const QColor &colour : colours) {
        bool found = false;
        // Exact equality is required here, so each entry must have at least one fully covered,
        // unblended text pixel in its series colour.
        for (int y = int(legend.top()); y < int(legend.bottom()) && !found; ++y)
            for (int x = int(legend.left()); x < int(legend.right()) && !found; ++x)
                found = image.pixelColor(x, y) == colour;
        QVERIFY2(found, qPrintable(colour.name()));
    }

    // Back in the corner, the plot takes its room again.
    chart.setLegendPlace(LineChart::LegendPlace::PlotCorner);
    // Compared exactly with the first corner layout, so returning to PlotCorner restores the same
    // plot top.
    QTRY_COMPARE(chart.plotArea().top(), cornerTop);
}

void TestLineChart::titlesAndLabels()
{
    LineChart chart;
    chart.resize(600, 400);
    chart.setTitle(QStringLiteral("TVU Calculation"), Qt::AlignRight);
    chart.setAxisTitles(QStringLiteral("Depth (m)"), QStringLiteral("Swath Width (m)"));
    // addTextLabel returns an id that textLabel() reads back.
    const int label = chart.addTextLabel(QStringLiteral("Dual Head Coverage"), Qt::red, {0.05, 0.05});
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QCOMPARE(chart.title(), QStringLiteral("TVU Calculation"));
    QCOMPARE(chart.titleAlignment(), Qt::AlignRight);
    QCOMPARE(chart.bottomAxisTitle(), QStringLiteral("Depth (m)"));
    QCOMPARE(chart.textLabel(label), QStringLiteral("Dual Head Coverage"));
    const QImage img = chart.grabImage();
    // The image's size is the widget's times the image's own device pixel ratio: a 600 x 400
    // widget at ratio 2 gives 1200 x 800.
    QCOMPARE(img.size(), chart.size() * img.devicePixelRatio());
    // Setting the title again with another place replaces the text, as title() shows.
    chart.setTitle(QStringLiteral("Vertical"), Qt::AlignVCenter, LineChart::TitlePlace::Left);
    QCOMPARE(chart.title(), QStringLiteral("Vertical"));
}

void TestLineChart::middleDragZoomWithHistory()
{
    LineChart chart;
    chart.resize(600, 400);
    const int s = chart.addSeries(QStringLiteral("a"), Qt::red);
    chart.setSeriesPoints(s, {{0, 0}, {100, 100}});
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QWidget *vp = &chart;
    // The drag goes from a quarter to half of the plot in both directions, top left to bottom
    // right, which the chart takes as a zoom box.
    const QRectF plot = chart.plotArea();
    const double x0 = chart.xMin(), span = chart.xMax() - chart.xMin();
    const QPoint from = (plot.topLeft() + QPointF(plot.width() * 0.25, plot.height() * 0.25)).toPoint();
    const QPoint to = (plot.topLeft() + QPointF(plot.width() * 0.5, plot.height() * 0.5)).toPoint();
    QTest::mousePress(vp, Qt::MiddleButton, {}, from);
    QTest::mouseMove(vp, to);
    QTest::mouseRelease(vp, Qt::MiddleButton, {}, to);
    QVERIFY(chart.isZoomed());
    // The new x range spans 25 % to 50 % of the old one, within 2 % of the span for pixel
    // rounding. For a range starting at 0 with a span of 100, that is about 25..50.
    QVERIFY(qAbs(chart.xMin() - (x0 + 0.25 * span)) < span * 0.02);
    QVERIFY(qAbs(chart.xMax() - (x0 + 0.5 * span)) < span * 0.02);
    // Dragging up-left steps back to the automatic ranges.
    QTest::mousePress(vp, Qt::MiddleButton, {}, to);
    QTest::mouseRelease(vp, Qt::MiddleButton, {}, from);
    QVERIFY(!chart.isZoomed());
    QCOMPARE(chart.xMin(), x0);
    QCOMPARE(chart.xMax() - chart.xMin(), span);
}

void TestLineChart::wheelZoomKeepsRangeOnRefill()
{
    LineChart chart;
    chart.resize(600, 400);
    const int s = chart.addSeries(QStringLiteral("a"), Qt::red);
    chart.setSeriesPoints(s, {{0, 0}, {100, 100}});
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QWidget *vp = &chart;
    const QPoint centre = chart.plotArea().center().toPoint();
    // An angleDelta of 120 on y is one forward wheel notch at the plot centre. The event is sent
    // straight to the widget, not through the window system.
    QWheelEvent wheel(centre, vp->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(vp, &wheel);
    QVERIFY(chart.isZoomed());
    const double width = chart.xMax() - chart.xMin();
    QVERIFY(width < 100);
    // While zoomed, new data leaves the zoomed range alone: the width is kept though x now reaches
    // 200.
    chart.setSeriesPoints(s, {{0, 0}, {200, 200}});
    QCOMPARE(chart.xMax() - chart.xMin(), width);
    // resetZoom returns to automatic ranges, which now take in the new points up to x = 200.
    chart.resetZoom();
    QVERIFY(chart.xMax() >= 200.0);
}

void TestLineChart::curvesDrawnWhereTheirPointsAre_data()
{
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<Qt::PenStyle>("style");
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<QPointF>("probe"); // a value point on the curve

    // curve rises from about 0.25 at d = 1 to sqrt(0.0625 + 2.25), about 1.52, at d = 200.
    // curve[120] is d = 121, about 0.94.
    QList<QPointF> curve, level, steep;
    for (int d = 1; d <= 200; ++d) {
        curve << QPointF(d, std::sqrt(0.0625 + (0.0075 * d) * (0.0075 * d)));
        level << QPointF(d, 0.4);
    }
    // steep climbs from 0 to 10000 while x only moves from 0 to 0.5; steep[40] is (0.4, 6400).
    for (int i = 0; i <= 50; ++i)
        steep << QPointF(i * 0.01, i * i * 4.0);
    QTest::newRow("diagonal hairline") << 1 << Qt::SolidLine << QList<QPointF>{{0, 0}, {100, 100}} << QPointF(37, 37);
    QTest::newRow("curve, wide pen") << 3 << Qt::SolidLine << curve << curve[120];
    QTest::newRow("curve, dash") << 2 << Qt::DashLine << curve << curve[3];
    QTest::newRow("level line of 200 points") << 2 << Qt::SolidLine << level << QPointF(100, 0.4);
    QTest::newRow("steep") << 2 << Qt::SolidLine << steep << steep[40];
}

void TestLineChart::curvesDrawnWhereTheirPointsAre()
{
    QFETCH(int, penWidth);
    QFETCH(Qt::PenStyle, style);
    QFETCH(QList<QPointF>, points);
    QFETCH(QPointF, probe);
    LineChart chart;
    chart.resize(500, 320);
    // A title on the left and axis titles shrink the plot area, so the probe is checked against a
    // plot that is not the whole widget.
    chart.setTitle(QStringLiteral("Vertical"), Qt::AlignVCenter, LineChart::TitlePlace::Left);
    chart.setAxisTitles(QStringLiteral("Depth (m)"), QStringLiteral("Width (m)"));
    const QColor colour(200, 0, 160);
    const int s = chart.addSeries(QStringLiteral("a"), colour, penWidth, style);
    chart.setSeriesPoints(s, points);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    const QPoint at = pixelOf(chart, probe);
    QVERIFY(colourNear(chart.grabImage(), at, colour));
    // Hidden, the series leaves no trace where it was drawn.
    chart.setSeriesVisible(s, false);
    QVERIFY(!colourNear(chart.grabImage(), at, colour));
}

void TestLineChart::farZoomOnHugeValuesStillDraws()
{
    // Zoomed in a billion times, the line's ends lie some 1E12 pixels outside
    // the plot; it is cut at the edge and drawn, not lost or overflowing.
    LineChart chart;
    chart.resize(500, 320);
    const int steep = chart.addSeries(QStringLiteral("a"), Qt::red, 2);
    const int level = chart.addSeries(QStringLiteral("b"), Qt::blue, 2);
    // steep runs from (0, 0) to (1, 1e17) and passes through (0.5, 5e16), the centre of the zoom
    // box; level is flat at 5e16 + 5e7.
    chart.setSeriesPoints(steep, {{0, 0}, {1, 1e17}});
    chart.setSeriesPoints(level, {{0, 5e16 + 5e7}, {1, 5e16 + 5e7}});
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    // The box is 2e-9 wide in x and 2e8 high in y around (0.5, 5e16). The level line sits 5e7
    // above the centre, three quarters of the way up.
    chart.zoomTo(QRectF(QPointF(0.5 - 1e-9, 5e16 - 1e8), QPointF(0.5 + 1e-9, 5e16 + 1e8)));
    QVERIFY(chart.isZoomed());
    const QImage image = chart.grabImage();
    QVERIFY(colourNear(image, pixelOf(chart, {0.5, 5e16}), Qt::red));
    // Probes 0.9e-9 either side of the centre are 5 % in from the plot's left and right edges, so
    // the cut line is checked across nearly the whole plot.
    for (double x : {0.5 - 0.9e-9, 0.5, 0.5 + 0.9e-9})
        QVERIFY(colourNear(image, pixelOf(chart, {x, 5e16 + 5e7}), Qt::blue));
}

void TestLineChart::dataAtTheEndsOfTheDoubleRange_data()
{
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<QPointF>("probe"); // a value point on the curve
    // 1e308 - (-1e308) is 2e308, past the largest double of about 1.8e308, so a plain span of the
    // data would be infinite. Ends of ±1.7e308 push the same case toward the limit.
    QTest::newRow("x span beyond the largest double") << QList<QPointF>{{-1e308, 0}, {1e308, 1}} << QPointF(0, 0.5);
    QTest::newRow("x near the largest double") << QList<QPointF>{{-1.7e308, 0}, {1.7e308, 1}} << QPointF(0, 0.5);
    QTest::newRow("y span beyond the largest double") << QList<QPointF>{{0, -1e308}, {1, 1e308}} << QPointF(0.5, 0);
    // 5e-324 is the smallest positive denormal, so the whole x span is one step of the double
    // grid.
    QTest::newRow("x span of one denormal") << QList<QPointF>{{0, 0}, {5e-324, 1}} << QPointF(0, 0.5);
    QTest::newRow("y span of a few denormals") << QList<QPointF>{{0, 0}, {1, 1e-320}} << QPointF(0.5, 0);
}

// Spans too wide or too narrow for a double still give finite, ordered axis
// ranges, and the curve is drawn where its points are.
void TestLineChart::dataAtTheEndsOfTheDoubleRange()
{
    QFETCH(QList<QPointF>, points);
    QFETCH(QPointF, probe);
    LineChart chart;
    chart.resize(500, 320);
    const int s = chart.addSeries(QStringLiteral("a"), Qt::red, 2);
    chart.setSeriesPoints(s, points);
    // Both axes are checked alike: finite ends, lo below hi, and a finite hi - lo. For data from
    // -1e308 to 1e308, that holds only if the range is narrower than the data.
    for (const auto &[lo, hi] : {std::pair{chart.xMin(), chart.xMax()}, std::pair{chart.yMin(), chart.yMax()}})
        QVERIFY2(std::isfinite(lo) && std::isfinite(hi) && lo < hi && std::isfinite(hi - lo),
                 qPrintable(QStringLiteral("%1 .. %2").arg(lo).arg(hi)));
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    // Each probe sits in the middle of its span, e.g. (0, 0.5) on the line from (-1e308, 0) to
    // (1e308, 1).
    QVERIFY(colourNear(chart.grabImage(), pixelOf(chart, probe), Qt::red));
}

void TestLineChart::paintedAsDrawn_data()
{
    QTest::addColumn<int>("margin");
    // A 9 px frame margin leaves a border of window colour around the chart; 0 lets the chart
    // cover the widget to its edges.
    QTest::newRow("framed, window colour around") << 9;
    QTest::newRow("opaque to the edges") << 0;
}

// What the widget paints from its cached pictures equals the chart drawn
// afresh, after every kind of change: nothing stale is shown.
void TestLineChart::paintedAsDrawn()
{
    QFETCH(int, margin);
    LineChart chart;
    chart.resize(520, 300);
    chart.setFrameMargins(QMargins(margin, margin, margin, margin));
    chart.setTitle(QStringLiteral("TVU Calculation"), Qt::AlignRight);
    chart.setLegendVisible(true);
    const int a = chart.addSeries(QStringLiteral("TVU"), Qt::black, 3);
    const int b = chart.addSeries(QStringLiteral("IHO Special"), Qt::darkGreen, 1);
    chart.addTextLabel(QStringLiteral("Dual Head Coverage"), Qt::red, {0.4, 0.7});
    // fill replaces both series inside one refill. depth scales every y, so fill(200) gives ranges
    // 20 times those of fill(10).
    const auto fill = [&](double depth) {
        chart.beginRefill();
        chart.setSeriesPoints(a, {{-60, 0.01 * depth}, {0, 0.008 * depth}, {60, 0.01 * depth}});
        chart.setSeriesPoints(b, {{-60, 0.026 * depth}, {60, 0.026 * depth}});
        chart.endRefill();
    };
    fill(10);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));

    const auto same = [&](const char *step) {
        // grab() goes through the widget's own paint, while grabImage() draws the chart anew. Both
        // are converted to RGB32 so pixelColor reads them alike.
        const QImage shown = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage drawn = chart.grabImage().convertToFormat(QImage::Format_RGB32);
        int differing = 0;
        for (int y = 0; y < chart.height(); ++y)
            for (int x = 0; x < chart.width(); ++x) {
                const QColor p = shown.pixelColor(x, y), q = drawn.pixelColor(x, y);
                // A pixel counts as differing when its three channel differences add up to more
                // than 48. Slight antialiasing differences pass, but a stale curve or label does
                // not.
                differing += qAbs(p.red() - q.red()) + qAbs(p.green() - q.green()) + qAbs(p.blue() - q.blue()) > 48;
            }
        QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1: %2 pixels differ").arg(step).arg(differing)));
    };
    same("first paint");
    fill(200); // new ranges
    same("new ranges");
    fill(10); // the first ranges again
    same("ranges shown before");
    chart.resize(600, 340);
    same("resized");
    chart.setLegendPlace(LineChart::LegendPlace::Above);
    same("legend above");
    chart.setTitle(QStringLiteral("Vertical"), Qt::AlignHCenter, LineChart::TitlePlace::Left);
    same("title at the left");
    chart.setSeriesVisible(b, false);
    same("series hidden");
    chart.zoomTo(QRectF(QPointF(-30, 0.05), QPointF(30, 0.1)));
    same("zoomed");
    QPalette palette = chart.palette();
    // Only the window colour changes, and the background and margin must follow it.
    palette.setColor(QPalette::Window, QColor(135, 206, 250));
    chart.setPalette(palette);
    same("window colour changed");
}

// Drawn into a vector device, the chart stays vectors and text (for print
// and SVG export), laid out for the device's size.
void TestLineChart::drawsAsVectors()
{
    LineChart chart;
    chart.resize(400, 250);
    chart.setTitle(QStringLiteral("Swath Width vs. Depth"));
    chart.setAxisTitles(QStringLiteral("Depth (m)"), QStringLiteral("Swath Width (m)"));
    // One series whose largest x and y are both 100, so 100 is expected as axis label text.
    chart.setSeriesPoints(chart.addSeries(QStringLiteral("a"), QColor(200, 0, 160), 1), {{0, 0}, {50, 80}, {100, 100}});
    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&svg);
    // The device is 800 x 500, twice the widget's 400 x 250; drawChart lays out for the rectangle
    // it is given, not the widget size.
    generator.setSize(QSize(800, 500));
    generator.setViewBox(QRect(0, 0, 800, 500));
    QPainter painter(&generator);
    chart.drawChart(painter, QRect(0, 0, 800, 500));
    painter.end();
    const QByteArray out = svg.data();
    // The titles must appear as SVG text, and ">100<" matches 100 as the whole content of one
    // element.
    for (const char *text : {"Swath Width vs. Depth", "Depth (m)", "Swath Width (m)", ">100<"})
        QVERIFY2(out.contains(text), text);
    // A polyline means the curve stayed a vector path, and no <image> element means nothing was
    // drawn as pixels.
    QVERIFY(out.contains("polyline"));
    QVERIFY(!out.contains("<image"));
}

QUILLMAR_TEST_MAIN(TestLineChart)
#include "tst_line_chart.moc"
