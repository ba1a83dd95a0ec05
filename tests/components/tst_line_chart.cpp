#include "components/linechart/line_chart.h"
#include "support/test_support.h"

#include <QChart>
#include <QChartView>

#include <cmath>
#include <limits>

class TestLineChart : public QObject
{
    Q_OBJECT
private slots:
    void nonFinitePointsDroppedAndRangesSet();
    void rangesFollowVisibleSeries();
    void legendListsChosenSeriesOnly();
    void titlesAndLabels();
    void middleDragZoomWithHistory();
    void wheelZoomKeepsRangeOnRefill();
};

void TestLineChart::nonFinitePointsDroppedAndRangesSet()
{
    LineChart chart;
    chart.resize(500, 300);
    const int s = chart.addSeries(QStringLiteral("a"), Qt::red);
    const double inf = std::numeric_limits<double>::infinity();
    chart.setSeriesPoints(s, {{1, 2}, {2, inf}, {3, std::nan("")}, {4, 48.3}, {-inf, 5}});
    QCOMPARE(chart.seriesPoints(s), (QList<QPointF>{{1, 2}, {4, 48.3}}));
    // Rounded bounds around the data with a little headroom; positive data from zero.
    QCOMPARE(chart.xMin(), 0.5);
    QCOMPARE(chart.xMax(), 4.5);
    QCOMPARE(chart.yMin(), 0.0);
    QCOMPARE(chart.yMax(), 60.0);
    // A series with nothing finite left still leaves a usable chart.
    chart.setSeriesPoints(s, {{inf, inf}});
    QCOMPARE(chart.xMin(), 0.0);
    QCOMPARE(chart.xMax(), 1.0);
    // A refill is skipped only for exactly the same points: a curve at 1E17 that
    // moved by 16 m is drawn anew.
    chart.setSeriesPoints(s, {{0, 1e17}, {1, 1e17}});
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
    QCOMPARE(chart.yMax(), 350.0);
    chart.setSeriesVisible(b, false);
    QCOMPARE(chart.yMax(), 12.0);
    QCOMPARE(chart.seriesPenStyle(b), Qt::DashLine);
    QCOMPARE(chart.seriesPenWidth(b), 1);
}

void TestLineChart::legendListsChosenSeriesOnly()
{
    LineChart chart;
    for (int i = 0; i < 4; ++i)
        chart.setSeriesInLegend(chart.addSeries(QString::number(i), Qt::black), i % 2 == 0);
    QVERIFY(chart.legendSeries().isEmpty()); // legend hidden by default
    chart.setLegendVisible(true);
    QCOMPARE(chart.legendSeries(), (QList<int>{0, 2}));
    chart.setSeriesVisible(2, false);
    QCOMPARE(chart.legendSeries(), QList<int>{0});
}

void TestLineChart::titlesAndLabels()
{
    LineChart chart;
    chart.resize(600, 400);
    chart.setTitle(QStringLiteral("TVU Calculation"), Qt::AlignRight);
    chart.setAxisTitles(QStringLiteral("Depth (m)"), QStringLiteral("Swath Width (m)"));
    const int label = chart.addTextLabel(QStringLiteral("Dual Head Coverage"), Qt::red, {0.05, 0.05});
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QCOMPARE(chart.title(), QStringLiteral("TVU Calculation"));
    QCOMPARE(chart.titleAlignment(), Qt::AlignRight);
    QCOMPARE(chart.bottomAxisTitle(), QStringLiteral("Depth (m)"));
    QCOMPARE(chart.textLabel(label), QStringLiteral("Dual Head Coverage"));
    const QImage img = chart.grabImage();
    QCOMPARE(img.size(), chart.view()->size() * img.devicePixelRatio());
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
    QWidget *vp = chart.view()->viewport();
    const QRectF plot = chart.chart()->plotArea();
    const double x0 = chart.xMin(), span = chart.xMax() - chart.xMin();
    const QPoint from = chart.view()->mapFromScene(plot.topLeft() + QPointF(plot.width() * 0.25, plot.height() * 0.25));
    const QPoint to = chart.view()->mapFromScene(plot.topLeft() + QPointF(plot.width() * 0.5, plot.height() * 0.5));
    QTest::mousePress(vp, Qt::MiddleButton, {}, from);
    QTest::mouseMove(vp, to);
    QTest::mouseRelease(vp, Qt::MiddleButton, {}, to);
    QVERIFY(chart.isZoomed());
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
    QWidget *vp = chart.view()->viewport();
    const QPoint centre = chart.view()->mapFromScene(chart.chart()->plotArea().center());
    QWheelEvent wheel(centre, vp->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(vp, &wheel);
    QVERIFY(chart.isZoomed());
    const double width = chart.xMax() - chart.xMin();
    QVERIFY(width < 100);
    chart.setSeriesPoints(s, {{0, 0}, {200, 200}});
    QCOMPARE(chart.xMax() - chart.xMin(), width);
    chart.resetZoom();
    QVERIFY(chart.xMax() >= 200.0);
}

QUILLMAR_TEST_MAIN(TestLineChart)
#include "tst_line_chart.moc"
