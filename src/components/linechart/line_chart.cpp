#include "components/linechart/line_chart.h"

#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QStaticText>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

struct LineChart::SeriesInfo {
    QString name;
    QPen pen;
    QList<QPointF> points; // finite only
    bool inLegend = true;
    bool visible = true;
};

// The view, with the axes, grid and tick labels drawn into its background,
// which the view caches until the ranges, the plot area or the size change.
class LineChart::Canvas : public QChartView
{
public:
    explicit Canvas(LineChart *owner) : QChartView(owner), m_owner(owner)
    {
        setCacheMode(CacheBackground);
        // The cached background covers the whole viewport: no fill before it.
        viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
        setOptimizationFlags(DontSavePainterState);
    }

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override
    {
        if (!m_owner->m_chart->backgroundBrush().isOpaque())
            QChartView::drawBackground(painter, rect);
        m_owner->paintAxes(painter);
    }

private:
    LineChart *m_owner;
};

// Every visible series as one item over the plot area, below the legend and labels.
class LineChart::Curves : public QGraphicsItem
{
public:
    Curves(LineChart *owner, QGraphicsItem *parent) : QGraphicsItem(parent), m_owner(owner) { setZValue(5); }
    QRectF boundingRect() const override { return m_rect; }
    void setRect(const QRectF &rect)
    {
        if (rect == m_rect)
            return;
        prepareGeometryChange();
        m_rect = rect;
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        m_owner->paintCurves(painter);
    }

private:
    LineChart *m_owner;
    QRectF m_rect;
};

namespace
{

// A step of 1, 2 or 5 times a power of ten giving about `ticks` intervals.
double niceStep(double span, int ticks)
{
    if (!(span > 0) || !std::isfinite(span))
        return 1.0;
    const double raw = span / ticks;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double norm = raw / magnitude;
    const double nice = norm <= 1.0 ? 1.0 : norm <= 2.0 ? 2.0 : norm <= 5.0 ? 5.0 : 10.0;
    return nice * magnitude;
}

// Rounds the bounds out to multiples of a round step; returns the number of steps.
int niceBounds(double &lo, double &hi)
{
    if (!(lo <= hi)) {
        lo = 0;
        hi = 1;
        return 4;
    }
    if (lo == hi) {
        const double pad = lo == 0 ? 1.0 : std::fabs(lo) * 0.1;
        lo -= pad;
        hi += pad;
    }
    // A little headroom so a line at the data's extreme is not drawn on the frame.
    const double pad = (hi - lo) * 0.04;
    const double step = niceStep(hi - lo + 2 * pad, 8);
    lo = lo >= 0 && lo - pad < 0 ? 0.0 : std::floor((lo - pad) / step) * step;
    hi = std::ceil((hi + pad) / step) * step;
    if (lo == hi)
        hi = lo + step;
    return std::clamp(static_cast<int>(std::lround((hi - lo) / step)), 1, 12);
}

// Calls f with every multiple of step in [lo, hi] (at most 100 of them).
template <typename F> void forEachTick(double lo, double hi, double step, F f)
{
    if (!(step > 0) || !std::isfinite(lo) || !std::isfinite(hi) || (hi - lo) / step > 100)
        return;
    const double tolerance = step * 1e-9;
    const double first = std::ceil((lo - tolerance) / step);
    // Counted, not stepped: far from zero, first + 1 may equal first.
    const int count = static_cast<int>(std::floor((hi + tolerance) / step) - first) + 1;
    for (int i = 0; i < count; ++i) {
        const double v = (first + i) * step;
        f(std::fabs(v) < tolerance ? 0.0 : v); // no "-0" or "1.4e-17" at zero
    }
}

QString tickText(double v)
{
    return QString::asprintf("%g", v);
}

// Overlays (titles, legend, labels) are drawn from a pixmap on each repaint:
// laying out their text anew every time costs more than the curves.
template <typename Item> Item *cached(Item *item)
{
    item->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    return item;
}

double cross(QPointF u, QPointF v)
{
    return u.x() * v.y() - u.y() * v.x();
}

// Drops the points of a polyline (pixels) that lie within `tolerance` of the
// line drawn without them (sleeve fitting: the directions from the last kept
// point that pass near every skipped point form a narrowing wedge). Straight
// runs shrink to their ends; the stroker's cost is per point.
void simplify(QList<QPointF> &line, double tolerance)
{
    if (line.size() < 3)
        return;
    qsizetype kept = 1; // line[0 .. kept) are the output so far
    QPointF anchor = line[0];
    bool wedge = false;  // false: no direction fixed yet
    QPointF right, left; // bounds of the wedge (left counter-clockwise of right)
    double reach = 0;    // distance from the anchor to the furthest point taken
    for (qsizetype i = 1; i < line.size(); ++i) {
        const QPointF p = line[i];
        const QPointF d = p - anchor;
        const double length = std::hypot(d.x(), d.y());
        if (length <= tolerance && !wedge)
            continue;
        const bool inside = !wedge || (cross(right, d) >= 0 && cross(d, left) >= 0 && length >= reach - tolerance);
        if (!inside) {
            // The previous point becomes a vertex; p starts the next run.
            anchor = line[i - 1];
            line[kept++] = anchor;
            wedge = false;
            reach = 0;
            --i;
            continue;
        }
        if (length > tolerance) {
            const double sine = tolerance / length, cosine = std::sqrt(1 - sine * sine);
            const QPointF u = d / length;
            const QPointF r(u.x() * cosine + u.y() * sine, -u.x() * sine + u.y() * cosine);
            const QPointF l(u.x() * cosine - u.y() * sine, u.x() * sine + u.y() * cosine);
            if (!wedge) {
                right = r;
                left = l;
                wedge = true;
            } else {
                if (cross(right, r) > 0)
                    right = r;
                if (cross(l, left) > 0)
                    left = l;
            }
        }
        reach = std::max(reach, length);
    }
    line[kept++] = line.last();
    line.resize(kept);
}

// Liang-Barsky: clips the segment a-b to r; false when nothing of it is inside.
bool clipSegment(QPointF &a, QPointF &b, const QRectF &r)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const QPointF start(a.x() + t0 * dx, a.y() + t0 * dy);
    b = QPointF(a.x() + t1 * dx, a.y() + t1 * dy);
    a = start;
    return true;
}

} // namespace

LineChart::LineChart(QWidget *parent)
    : QWidget(parent), m_view(new Canvas(this)), m_chart(new QChart()), m_axisX(new QValueAxis(m_chart)),
      m_axisY(new QValueAxis(m_chart)), m_curves(new Curves(this, m_chart))
{
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_chart->addAxis(m_axisX, Qt::AlignBottom);
    m_chart->addAxis(m_axisY, Qt::AlignLeft);
    m_axisX->setLabelFormat(QStringLiteral("%g"));
    m_axisY->setLabelFormat(QStringLiteral("%g"));
    // The axes keep the theme's pens and fonts and the titles; the component
    // draws them (Qt's axes relayout the chart on every range change).
    m_axisX->setVisible(false);
    m_axisY->setVisible(false);
    m_chart->legend()->setVisible(false);
    m_chart->setBackgroundRoundness(0);
    // Drawn under the axes by the canvas, in the chart's background brush.
    m_chart->setBackgroundVisible(false);
    m_view->setChart(m_chart);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setRubberBand(QChartView::NoRubberBand);
    m_view->viewport()->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(m_chart, &QChart::plotAreaChanged, this, [this] {
        placeOverlays();
        redrawAxes();
    });
    updateMargins();
}

LineChart::~LineChart() = default;

int LineChart::addSeries(const QString &name, const QColor &colour, int penWidth, Qt::PenStyle style)
{
    // No QLineSeries: Qt's line items stroke an outline of every curve on each
    // refill (for mouse hits the chart does not use), several ms for a few series.
    m_series.push_back({name, QPen(), {}, true, true});
    const int index = static_cast<int>(m_series.size()) - 1;
    setSeriesPen(index, colour, penWidth, style);
    rebuildLegend();
    return index;
}

int LineChart::seriesCount() const
{
    return static_cast<int>(m_series.size());
}

void LineChart::setSeriesPen(int index, const QColor &colour, int penWidth, Qt::PenStyle style)
{
    QPen pen(colour);
    pen.setWidth(penWidth);
    pen.setStyle(style);
    m_series.at(index).pen = pen;
    rebuildLegend();
    m_curves->update();
}

QColor LineChart::seriesColour(int index) const
{
    return m_series.at(index).pen.color();
}
int LineChart::seriesPenWidth(int index) const
{
    return m_series.at(index).pen.width();
}
Qt::PenStyle LineChart::seriesPenStyle(int index) const
{
    return m_series.at(index).pen.style();
}
QString LineChart::seriesName(int index) const
{
    return m_series.at(index).name;
}

void LineChart::setSeriesVisible(int index, bool visible)
{
    if (m_series.at(index).visible == visible)
        return;
    m_series.at(index).visible = visible;
    rebuildLegend();
    updateRanges();
    m_curves->update();
}

bool LineChart::isSeriesVisible(int index) const
{
    return m_series.at(index).visible;
}

void LineChart::setSeriesInLegend(int index, bool inLegend)
{
    m_series.at(index).inLegend = inLegend;
    rebuildLegend();
}

bool LineChart::isSeriesInLegend(int index) const
{
    return m_series.at(index).inLegend;
}

void LineChart::setSeriesPoints(int index, QList<QPointF> points)
{
    SeriesInfo &info = m_series.at(index);
    const auto finite = [](QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); };
    // The points shown again (a recomputation that changed nothing here) cost
    // one pass and no copy. Exact comparison: QPointF's operator== is fuzzy and
    // would keep a curve that moved by a few metres at 1E17.
    qsizetype shown = 0;
    bool same = true;
    for (const QPointF &p : points) {
        if (!finite(p))
            continue;
        if (shown == info.points.size() || p.x() != info.points[shown].x() || p.y() != info.points[shown].y()) {
            same = false;
            break;
        }
        ++shown;
    }
    if (same && shown == info.points.size())
        return;
    // Kept as given (shared, not copied; copied only to drop non-finite points).
    points.removeIf([&](QPointF p) { return !finite(p); });
    info.points = std::move(points);
    m_curves->update();
    updateRanges();
}

QList<QPointF> LineChart::seriesPoints(int index) const
{
    return m_series.at(index).points;
}

void LineChart::clearSeries(int index)
{
    setSeriesPoints(index, {});
}

void LineChart::clearAllSeries()
{
    beginRefill();
    for (int i = 0; i < seriesCount(); ++i)
        clearSeries(i);
    endRefill();
}

void LineChart::beginRefill()
{
    ++m_refillDepth;
}

void LineChart::endRefill()
{
    if (m_refillDepth > 0 && --m_refillDepth == 0)
        updateRanges();
}

void LineChart::updateRanges()
{
    if (m_refillDepth > 0 || isZoomed())
        return;
    double x0 = std::numeric_limits<double>::infinity(), x1 = -x0, y0 = x0, y1 = -x0;
    for (const SeriesInfo &s : m_series) {
        if (!s.visible)
            continue;
        for (const QPointF &p : s.points) {
            x0 = std::min(x0, p.x());
            x1 = std::max(x1, p.x());
            y0 = std::min(y0, p.y());
            y1 = std::max(y1, p.y());
        }
    }
    if (x0 > x1) {
        applyRange(0, 1, 0, 1, 4, 4); // nothing to show
        return;
    }
    const int xSteps = niceBounds(x0, x1);
    const int ySteps = niceBounds(y0, y1);
    applyRange(x0, x1, y0, y1, xSteps, ySteps);
}

void LineChart::applyRange(double x0, double x1, double y0, double y1, int xSteps, int ySteps)
{
    // Ticks on the round steps of the bounds (0.05, 0.1, ...), so no label reads
    // 0.1125; a zoomed view gets round steps of its own.
    const double xStep = xSteps > 0 ? (x1 - x0) / xSteps : niceStep(x1 - x0, 8);
    const double yStep = ySteps > 0 ? (y1 - y0) / ySteps : niceStep(y1 - y0, 8);
    if (m_xMin == x0 && m_xMax == x1 && m_yMin == y0 && m_yMax == y1 && xStep == m_xStep && yStep == m_yStep)
        return;
    // Kept here, not in the hidden axes: their range setter still lays out
    // tick labels nobody sees.
    m_xMin = x0;
    m_xMax = x1;
    m_yMin = y0;
    m_yMax = y1;
    m_xStep = xStep;
    m_yStep = yStep;
    axesChanged();
}

void LineChart::axesChanged()
{
    updateMargins();
    redrawAxes();
    m_curves->update();
}

void LineChart::redrawAxes()
{
    // Redrawn into the cached background where it is: resetting the cache
    // would allocate and fill a new viewport-sized pixmap each time.
    m_view->invalidateScene(m_view->sceneRect(), QGraphicsScene::BackgroundLayer);
}

void LineChart::updateMargins()
{
    // Room for the tick labels and axis titles outside the plot area. The
    // label column is at least as wide as "-0.05" and grows in steps of 8 px,
    // so that most range changes keep the plot area (a new plot area means a
    // new layout of the chart).
    const QFontMetricsF labels(m_axisX->labelsFont());
    const QFontMetricsF titles(m_axisX->titleFont());
    double widest = tickLabel(Qt::YAxis, -0.05).size().width();
    forEachTick(m_yMin, m_yMax, m_yStep,
                [&](double v) { widest = std::max(widest, tickLabel(Qt::YAxis, v).size().width()); });
    m_yLabelRoom = int(std::ceil(widest / 8)) * 8;
    const double lastX = tickLabel(Qt::XAxis, m_xMax).size().width();
    const int labelHeight = int(std::ceil(labels.height()));
    const int titleHeight = int(std::ceil(titles.height()));
    const QMargins margins(
        m_baseMargins.left() + m_yLabelRoom + 6 + (m_axisY->titleText().isEmpty() ? 0 : titleHeight + 4),
        m_baseMargins.top() + m_legendRoom + labelHeight / 2, m_baseMargins.right() + int(std::ceil(lastX / 16)) * 8,
        m_baseMargins.bottom() + labelHeight + 3 + (m_axisX->titleText().isEmpty() ? 0 : titleHeight + 2));
    if (margins != m_chart->margins())
        m_chart->setMargins(margins);
}

QPointF LineChart::toScene(QPointF value) const
{
    const QRectF plot = m_chart->plotArea();
    const double x0 = m_xMin, x1 = m_xMax, y0 = m_yMin, y1 = m_yMax;
    return QPointF(plot.left() + (value.x() - x0) / (x1 - x0) * plot.width(),
                   plot.bottom() - (value.y() - y0) / (y1 - y0) * plot.height());
}

QPointF LineChart::toValue(QPointF scenePos) const
{
    const QRectF plot = m_chart->plotArea();
    const double x0 = m_xMin, x1 = m_xMax, y0 = m_yMin, y1 = m_yMax;
    return QPointF(x0 + (scenePos.x() - plot.left()) / plot.width() * (x1 - x0),
                   y0 + (plot.bottom() - scenePos.y()) / plot.height() * (y1 - y0));
}

const QStaticText &LineChart::tickLabel(Qt::Axis axis, double v)
{
    // Laid out once per text: the labels of a few ranges come back again and again.
    if (m_tickTexts.size() > 400)
        m_tickTexts.clear();
    const QString text = tickText(v);
    const QString key = (axis == Qt::XAxis ? u'x' : u'y') + text;
    auto it = m_tickTexts.find(key);
    if (it == m_tickTexts.end()) {
        it = m_tickTexts.insert(key, QStaticText(text));
        it->setTextFormat(Qt::PlainText);
        it->prepare(QTransform(), (axis == Qt::XAxis ? m_axisX : m_axisY)->labelsFont());
    }
    return *it;
}

void LineChart::paintAxes(QPainter *painter)
{
    const QRectF plot = m_chart->plotArea();
    painter->save();
    qreal left = 0, top = 0, right = 0, bottom = 0;
    if (m_chart->layout())
        m_chart->layout()->getContentsMargins(&left, &top, &right, &bottom);
    const QRectF frame = m_chart->mapRectToScene(m_chart->rect()).adjusted(left, top, -right, -bottom);
    painter->fillRect(frame, m_chart->backgroundBrush());
    if (m_chart->backgroundPen().style() != Qt::NoPen) {
        painter->setPen(m_chart->backgroundPen());
        painter->drawRect(frame.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    if (!plot.isValid()) {
        painter->restore();
        return;
    }
    if (m_chart->isPlotAreaBackgroundVisible())
        painter->fillRect(plot, m_chart->plotAreaBackgroundBrush());

    // Grid on the ticks and the axis lines, crisp on whole pixels, filled as
    // thin rectangles (several times faster than stroking them).
    const double x0 = m_xMin, x1 = m_xMax, y0 = m_yMin, y1 = m_yMax;
    const QRect area = plot.toAlignedRect();
    const auto vertical = [&](double x, const QPen &pen) {
        const int w = std::max(1, pen.width());
        painter->fillRect(QRect(int(std::lround(x)) - w / 2, area.top(), w, area.height()), pen.color());
    };
    const auto horizontal = [&](double y, const QPen &pen) {
        const int w = std::max(1, pen.width());
        painter->fillRect(QRect(area.left(), int(std::lround(y)) - w / 2, area.width(), w), pen.color());
    };
    if (m_axisX->isGridLineVisible())
        forEachTick(x0, x1, m_xStep, [&](double v) { vertical(toScene({v, y0}).x(), m_axisX->gridLinePen()); });
    if (m_axisY->isGridLineVisible())
        forEachTick(y0, y1, m_yStep, [&](double v) { horizontal(toScene({x0, v}).y(), m_axisY->gridLinePen()); });
    horizontal(plot.bottom(), m_axisX->linePen());
    vertical(plot.left(), m_axisY->linePen());

    // Tick labels: centred under the x ticks, right-aligned left of the y ticks.
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    painter->setFont(m_axisX->labelsFont());
    painter->setPen(m_axisX->labelsBrush().color());
    const QFontMetricsF fm(m_axisX->labelsFont());
    const double h = fm.height();
    forEachTick(x0, x1, m_xStep, [&](double v) {
        const QStaticText &text = tickLabel(Qt::XAxis, v);
        const double x = toScene({v, y0}).x();
        painter->drawStaticText(QPointF(x - text.size().width() / 2, plot.bottom() + 3), text);
    });
    painter->setFont(m_axisY->labelsFont());
    painter->setPen(m_axisY->labelsBrush().color());
    forEachTick(y0, y1, m_yStep, [&](double v) {
        const QStaticText &text = tickLabel(Qt::YAxis, v);
        const double y = toScene({x0, v}).y();
        painter->drawStaticText(QPointF(plot.left() - 6 - text.size().width(), y - text.size().height() / 2), text);
    });

    // Axis titles: under the x labels, and turned upwards left of the y labels.
    const QFontMetricsF tm(m_axisX->titleFont());
    if (!m_axisX->titleText().isEmpty()) {
        painter->setFont(m_axisX->titleFont());
        painter->setPen(m_axisX->titleBrush().color());
        painter->drawText(QRectF(plot.left() - 100, plot.bottom() + 3 + h + 2, plot.width() + 200, tm.height()),
                          Qt::AlignHCenter | Qt::AlignTop, m_axisX->titleText());
    }
    if (!m_axisY->titleText().isEmpty()) {
        painter->setFont(m_axisY->titleFont());
        painter->setPen(m_axisY->titleBrush().color());
        painter->translate(plot.left() - 6 - m_yLabelRoom - 4 - tm.height(), plot.center().y());
        painter->rotate(-90);
        painter->drawText(QRectF(-plot.height() / 2 - 100, 0, plot.height() + 200, tm.height()),
                          Qt::AlignHCenter | Qt::AlignTop, m_axisY->titleText());
    }
    painter->restore();
}

void LineChart::paintCurves(QPainter *painter)
{
    const QRectF plot = m_chart->plotArea();
    const double x0 = m_xMin, x1 = m_xMax, y0 = m_yMin, y1 = m_yMax;
    if (!plot.isValid() || !(x1 > x0) || !(y1 > y0))
        return;
    const double sx = plot.width() / (x1 - x0), sy = plot.height() / (y1 - y0);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setClipRect(plot);
    // Zoomed in, points can lie 1E12 pixels and more outside: such curves are
    // cut at the plot's edge, so that pixel positions stay in integer range.
    const QRectF bounds = plot.adjusted(-8, -8, 8, 8);
    QList<QPointF> line, normals, band;
    for (const SeriesInfo &s : m_series) {
        if (!s.visible || s.points.size() < 2)
            continue;
        // A wide pen is drawn as hairlines side by side, half a pixel apart
        // across the curve (further apart they leave a lighter seam between them):
        // Qt strokes and fills an outline with joins for a wide antialiased
        // pen, many times slower.
        QPen pen = s.pen;
        const double width = pen.widthF();
        const bool wide = width > 1.5;
        const bool solid = pen.style() == Qt::SolidLine;
        std::vector<double> across;
        if (wide) {
            for (double k = -(width - 1) / 2; k <= (width - 1) / 2 + 1e-9; k += 0.5)
                across.push_back(k);
            if (!solid && pen.style() != Qt::NoPen) {
                // Dashes keep their length: the pattern counts in pen widths.
                QList<qreal> pattern = pen.dashPattern();
                for (qreal &length : pattern)
                    length *= width;
                pen.setDashPattern(pattern);
            }
            pen.setWidth(1);
            pen.setCosmetic(true);
        }
        painter->setPen(pen);
        line.resize(s.points.size());
        bool inside = true;
        for (qsizetype i = 0; i < s.points.size(); ++i) {
            const QPointF &p = s.points[i];
            line[i] = QPointF(plot.left() + (p.x() - x0) * sx, plot.bottom() - (p.y() - y0) * sy);
            inside = inside && bounds.contains(line[i]);
        }
        const auto draw = [&](QList<QPointF> &polyline) {
            simplify(polyline, 0.2);
            if (solid && polyline.size() == 2 && polyline[0].y() == polyline[1].y()) {
                // A level line (a limit, a constant) on whole pixel rows: a fill.
                const int rows = std::max(1, int(std::lround(width)));
                const double left = std::min(polyline[0].x(), polyline[1].x());
                const double right = std::max(polyline[0].x(), polyline[1].x());
                const int top = int(std::lround(polyline[0].y() - rows / 2.0));
                painter->fillRect(QRect(int(std::lround(left)), top, int(std::lround(right - left)) + 1, rows),
                                  pen.color());
                return;
            }
            if (!wide) {
                painter->drawPolyline(polyline.constData(), int(polyline.size()));
                return;
            }
            const qsizetype n = polyline.size();
            normals.resize(n);
            for (qsizetype i = 0; i < n; ++i) {
                const QPointF d = polyline[std::min(i + 1, n - 1)] - polyline[std::max<qsizetype>(i - 1, 0)];
                const double length = std::hypot(d.x(), d.y());
                normals[i] = length > 0 ? QPointF(-d.y() / length, d.x() / length) : QPointF(0, 1);
            }
            band.resize(n);
            for (double k : across) {
                // Only the outermost hairlines need smoothing: inside a solid
                // band, aliased lines half a pixel apart cover every pixel.
                painter->setRenderHint(QPainter::Antialiasing, !solid || k == across.front() || k == across.back());
                for (qsizetype i = 0; i < n; ++i)
                    band[i] = polyline[i] + normals[i] * k;
                painter->drawPolyline(band.constData(), int(n));
            }
            painter->setRenderHint(QPainter::Antialiasing, true);
        };
        if (inside) {
            draw(line);
            continue;
        }
        QList<QPointF> piece;
        for (qsizetype i = 0; i + 1 < line.size(); ++i) {
            QPointF a = line[i], b = line[i + 1];
            if (!clipSegment(a, b, bounds))
                continue;
            if (piece.isEmpty() || piece.last() != a) {
                if (piece.size() > 1)
                    draw(piece);
                piece = {a};
            }
            piece.append(b);
        }
        if (piece.size() > 1)
            draw(piece);
    }
    painter->restore();
}

void LineChart::setTitle(const QString &title, Qt::Alignment alignment, TitlePlace place)
{
    m_titleAlignment = alignment;
    m_titlePlace = place;
    delete m_leftTitle;
    m_leftTitle = nullptr;
    delete m_rightTitle;
    m_rightTitle = nullptr;
    m_chart->setTitle(QString());
    m_baseMargins = QMargins(6, 6, 6, 6);
    if (place == TitlePlace::Left || (alignment & Qt::AlignRight)) {
        // QChart centres its own title; other placements are drawn as overlays,
        // with the margin they need kept free.
        auto *item = cached(new QGraphicsSimpleTextItem(title, m_chart));
        QFont f = m_chart->titleFont();
        f.setBold(true);
        item->setFont(f);
        item->setBrush(m_chart->titleBrush());
        if (place == TitlePlace::Left) {
            item->setRotation(-90);
            m_leftTitle = item;
            m_baseMargins.setLeft(6 + int(item->boundingRect().height()) + 4);
        } else {
            m_rightTitle = item;
            m_baseMargins.setTop(6 + int(item->boundingRect().height()) + 4);
        }
    } else {
        m_chart->setTitle(title);
    }
    updateMargins();
    placeOverlays();
}

QString LineChart::title() const
{
    if (m_leftTitle)
        return m_leftTitle->text();
    if (m_rightTitle)
        return m_rightTitle->text();
    return m_chart->title();
}

void LineChart::setTitleFont(const QFont &font)
{
    m_chart->setTitleFont(font);
    for (QGraphicsSimpleTextItem *item : {m_leftTitle, m_rightTitle})
        if (item)
            item->setFont(font);
    placeOverlays();
}

void LineChart::setAxisTitles(const QString &bottom, const QString &left)
{
    m_axisX->setTitleText(bottom);
    m_axisY->setTitleText(left);
    axesChanged();
}

QString LineChart::bottomAxisTitle() const
{
    return m_axisX->titleText();
}
QString LineChart::leftAxisTitle() const
{
    return m_axisY->titleText();
}

void LineChart::setLegendVisible(bool visible)
{
    m_legendVisible = visible;
    rebuildLegend();
}

bool LineChart::isLegendVisible() const
{
    return m_legendVisible;
}

void LineChart::setLegendAlignment(Qt::Alignment alignment)
{
    m_legendAlignment = alignment;
    placeOverlays();
}

void LineChart::setLegendTextColoured(bool coloured)
{
    m_legendColoured = coloured;
    rebuildLegend();
}

QList<int> LineChart::legendSeries() const
{
    QList<int> out;
    if (!isLegendVisible())
        return out;
    for (int i = 0; i < seriesCount(); ++i)
        if (m_series[i].inLegend && m_series[i].visible)
            out << i;
    return out;
}

void LineChart::rebuildLegend()
{
    // Drawn by the component: Qt's legend cannot leave chosen series out
    // without leaving gaps, nor size itself reliably when floating.
    delete m_legend;
    m_legend = nullptr;
    m_legendEntries.clear();
    const QList<int> entries = legendSeries();
    const bool above = m_legendPlace == LegendPlace::Above && !entries.isEmpty();
    if (!above && m_legendRoom != 0) {
        m_legendRoom = 0;
        updateMargins();
    }
    if (entries.isEmpty())
        return;
    // Each entry: a short line in the series' pen, then its name.
    m_legend = new QGraphicsRectItem(m_chart);
    m_legend->setZValue(20);
    QFont font = m_chart->font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    const QFontMetricsF fm(font);
    m_legendRowHeight = fm.height() + 2;
    for (int index : entries) {
        const SeriesInfo &series = m_series[index];
        auto *sample = cached(new QGraphicsLineItem(0, 0, 22, 0, m_legend));
        QPen pen = series.pen;
        pen.setWidth(std::min(pen.width(), 3));
        sample->setPen(pen);
        auto *text = cached(new QGraphicsSimpleTextItem(series.name, m_legend));
        text->setFont(font);
        text->setBrush(m_legendColoured ? QBrush(series.pen.color()) : QBrush(Qt::black));
        m_legendEntries.push_back({sample, text, 28 + fm.horizontalAdvance(series.name)});
    }
    if (above) {
        // On the chart's background, in rows placed by flowLegend().
        m_legend->setPen(Qt::NoPen);
    } else {
        // A framed box, one entry a row.
        cached(m_legend);
        m_legend->setBrush(QColor(255, 255, 255, 230));
        m_legend->setPen(QPen(QColor(150, 150, 150)));
        double width = 0;
        double y = 4;
        for (const LegendEntry &e : m_legendEntries) {
            placeLegendEntry(e, 6, y);
            width = std::max(width, 6 + e.width + 8);
            y += m_legendRowHeight;
        }
        m_legend->setRect(0, 0, width, y + 4);
    }
    placeOverlays();
}

void LineChart::placeLegendEntry(const LegendEntry &entry, double x, double y)
{
    entry.sample->setPos(x, y + m_legendRowHeight / 2);
    entry.text->setPos(x + 28, y + 1);
}

void LineChart::flowLegend(double width)
{
    // Rows as full as the width allows, each centred over the plot.
    const double gap = 12; // between entries in a row
    double y = 0;
    for (size_t first = 0; first < m_legendEntries.size(); y += m_legendRowHeight) {
        size_t end = first;
        double used = 0;
        while (end < m_legendEntries.size() && (end == first || used + gap + m_legendEntries[end].width <= width)) {
            used += (end == first ? 0 : gap) + m_legendEntries[end].width;
            ++end;
        }
        double x = std::max(0.0, (width - used) / 2);
        for (; first < end; ++first) {
            placeLegendEntry(m_legendEntries[first], x, y);
            x += m_legendEntries[first].width + gap;
        }
    }
    const double height = y;
    m_legend->setRect(0, 0, std::max(0.0, width), height);
    const int room = int(std::ceil(height)) + 4;
    if (room != m_legendRoom) {
        // The plot moves down (or up) to keep the rows free; the chart's
        // layout then places the overlays again, with the same rows.
        m_legendRoom = room;
        updateMargins();
    }
}

QRectF LineChart::legendRect() const
{
    return m_legend ? m_legend->sceneBoundingRect() : QRectF();
}

void LineChart::setLegendPlace(LegendPlace place)
{
    if (place == m_legendPlace)
        return;
    m_legendPlace = place;
    rebuildLegend();
}

int LineChart::addTextLabel(const QString &text, const QColor &colour, QPointF placeInPlot)
{
    auto *item = cached(new QGraphicsSimpleTextItem(text, m_chart));
    item->setBrush(colour);
    QFont f = item->font();
    f.setBold(true);
    item->setFont(f);
    item->setZValue(10);
    m_labels.push_back({item, placeInPlot});
    placeOverlays();
    return static_cast<int>(m_labels.size()) - 1;
}

QString LineChart::textLabel(int index) const
{
    return m_labels.at(index).item->text();
}

void LineChart::placeOverlays()
{
    const QRectF plot = m_chart->plotArea();
    m_curves->setRect(plot);
    for (const Label &l : m_labels)
        l.item->setPos(plot.left() + l.place.x() * plot.width(), plot.top() + l.place.y() * plot.height());
    if (m_leftTitle) {
        const QRectF r = m_leftTitle->boundingRect();
        m_leftTitle->setPos(4, plot.center().y() + r.width() / 2);
    }
    if (m_rightTitle) {
        const QRectF r = m_rightTitle->boundingRect();
        m_rightTitle->setPos(m_chart->size().width() - r.width() - 10, 4);
    }
    if (m_legend && m_legendPlace == LegendPlace::Above) {
        // Flowed over the width of the plot when it is known, else of the chart.
        const double width = plot.isValid() ? plot.width() : m_chart->size().width() - m_baseMargins.left() - 12;
        flowLegend(width);
        // Just above the room kept over the plot for the top tick label.
        const int labelHalf = int(std::ceil(QFontMetricsF(m_axisX->labelsFont()).height())) / 2;
        m_legend->setPos(plot.isValid() ? plot.left() : m_baseMargins.left(),
                         plot.isValid() ? plot.top() - labelHalf - m_legendRoom + 2 : m_baseMargins.top());
    } else if (m_legend && plot.isValid()) {
        const QRectF r = m_legend->rect();
        double x = plot.left() + 6;
        double y = plot.top() + 6;
        if (m_legendAlignment & Qt::AlignRight)
            x = plot.right() - r.width() - 6;
        if (m_legendAlignment & Qt::AlignBottom)
            y = plot.bottom() - r.height() - 6;
        m_legend->setPos(x, y);
    }
}

double LineChart::xMin() const
{
    return m_xMin;
}
double LineChart::xMax() const
{
    return m_xMax;
}
double LineChart::yMin() const
{
    return m_yMin;
}
double LineChart::yMax() const
{
    return m_yMax;
}

QRectF LineChart::currentView() const
{
    return QRectF(QPointF(m_xMin, m_yMin), QPointF(m_xMax, m_yMax));
}

void LineChart::zoomTo(const QRectF &valueRect)
{
    const QRectF r = valueRect.normalized();
    if (!(r.width() > 0) || !(r.height() > 0))
        return;
    m_zoomHistory.push_back(currentView());
    applyRange(r.left(), r.right(), r.top(), r.bottom());
}

void LineChart::zoomBack()
{
    if (m_zoomHistory.empty())
        return;
    const QRectF r = m_zoomHistory.back();
    m_zoomHistory.pop_back();
    if (m_zoomHistory.empty())
        updateRanges();
    else
        applyRange(r.left(), r.right(), r.top(), r.bottom());
}

void LineChart::resetZoom()
{
    m_zoomHistory.clear();
    updateRanges();
}

QImage LineChart::grabImage(const QSize &size)
{
    QPixmap pix = m_view->grab();
    QImage img = pix.toImage();
    if (size.isValid() && size != img.size())
        img = img.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return img;
}

void LineChart::repaintNow()
{
    m_view->viewport()->repaint();
}

bool LineChart::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_view->viewport())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::MiddleButton) {
            m_dragging = true;
            m_dragStart = me->position().toPoint();
            if (!m_rubber)
                m_rubber = new QRubberBand(QRubberBand::Rectangle, m_view->viewport());
            m_rubber->setGeometry(QRect(m_dragStart, QSize()));
            m_rubber->show();
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (m_dragging && m_rubber) {
            m_rubber->setGeometry(QRect(m_dragStart, me->position().toPoint()).normalized());
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::MiddleButton && m_dragging) {
            m_dragging = false;
            if (m_rubber)
                m_rubber->hide();
            const QPoint end = me->position().toPoint();
            const QPoint delta = end - m_dragStart;
            if (std::abs(delta.x()) < 4 && std::abs(delta.y()) < 4) {
                resetZoom();
            } else if (delta.x() < 0 || delta.y() < 0) {
                zoomBack();
            } else {
                const QPointF a = toValue(m_view->mapToScene(m_dragStart));
                const QPointF b = toValue(m_view->mapToScene(end));
                zoomTo(QRectF(a, b));
            }
            return true;
        }
        break;
    }
    case QEvent::Wheel: {
        auto *we = static_cast<QWheelEvent *>(event);
        const int steps = we->angleDelta().y() / 120;
        if (steps == 0)
            return true;
        const QPointF centre = toValue(m_view->mapToScene(we->position().toPoint()));
        const double factor = std::pow(0.8, steps);
        const QRectF v = currentView();
        if (m_zoomHistory.empty())
            m_zoomHistory.push_back(v);
        const double x0 = centre.x() - (centre.x() - v.left()) * factor;
        const double x1 = centre.x() + (v.right() - centre.x()) * factor;
        const double y0 = centre.y() - (centre.y() - v.top()) * factor;
        const double y1 = centre.y() + (v.bottom() - centre.y()) * factor;
        if (x1 > x0 && y1 > y0 && std::isfinite(x0 + x1 + y0 + y1))
            applyRange(x0, x1, y0, y1);
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void LineChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeOverlays();
}
