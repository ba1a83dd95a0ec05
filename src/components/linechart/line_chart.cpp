#include "components/linechart/line_chart.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRubberBand>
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

// Where everything goes for one size of the chart.
struct LineChart::Geometry {
    QRect bounds;
    QRectF frame;                 // the chart's background
    QRectF plot;                  // the rectangle the axis ranges map to
    QRectF title;                 // a title above the plot, centred in this
    QRectF legend;                // the legend's rectangle (null when none is shown)
    std::vector<QPointF> entries; // each legend entry's top left, in the legend
    double legendRow = 0;         // height of a legend row
    int yLabelRoom = 0;           // width kept for the y tick labels
};

struct LineChart::View {
    double x0, x1, y0, y1, xStep, yStep;
    Geometry geometry;
    QPixmap background;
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
    // Bounds within a quarter of the largest double: the span, its headroom
    // and its rounding stay finite (data beyond runs off the plot's edge).
    constexpr double Largest = std::numeric_limits<double>::max() / 4;
    lo = std::clamp(lo, -Largest, Largest);
    hi = std::clamp(hi, -Largest, Largest);
    // Equal, or too close for a step of their span to be a normal number.
    if (!(hi - lo >= 1e-290)) {
        const double size = std::max(std::fabs(lo), std::fabs(hi));
        const double pad = size < 1e-280 ? 1.0 : size * 0.1;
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

// Text drawn from its top left corner, as a laid-out static text.
QStaticText staticText(const QString &text, const QFont &font)
{
    QStaticText out(text);
    out.setTextFormat(Qt::PlainText);
    out.prepare(QTransform(), font);
    return out;
}

int ceiling(double v)
{
    return int(std::ceil(v));
}

} // namespace

LineChart::LineChart(QWidget *parent) : QWidget(parent)
{
    // The application's font in full: a painter completes a font's unset
    // properties from its device, and the chart looks the same on any device.
    QFont font = QApplication::font();
    font.setResolveMask(QFont::AllPropertiesResolved);
    m_chartFont = m_titleFont = m_tickFont = m_axisTitleFont = m_textLabelFont = font;
    m_axisTitleFont.setBold(true);
    m_textLabelFont.setBold(true);
    // Every pixel is painted (the margins in the window colour the parent
    // shows): nothing needs painting under the chart, and its cached
    // background is opaque, copied rather than blended.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A click gives it the focus, for Ctrl+C and the Menu key; Tab passes by.
    setFocusPolicy(Qt::ClickFocus);
}

LineChart::~LineChart() = default;

int LineChart::addSeries(const QString &name, const QColor &colour, int penWidth, Qt::PenStyle style)
{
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
    update();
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
    update();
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
    update();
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
    m_xMin = x0;
    m_xMax = x1;
    m_yMin = y0;
    m_yMax = y1;
    m_xStep = xStep;
    m_yStep = yStep;
    // A view of these ranges is laid out (or found among the last ones) when painted.
    update();
}

void LineChart::layoutChanged()
{
    m_views.clear();
    m_legendPixmap = QPixmap();
    update();
}

const QStaticText &LineChart::tickLabel(Qt::Axis axis, double v) const
{
    // Laid out once per value: the labels of a few ranges come back again and again.
    QHash<double, QStaticText> &texts = m_tickTexts[axis == Qt::XAxis ? 0 : 1];
    if (texts.size() > 400)
        texts.clear();
    auto it = texts.find(v);
    if (it == texts.end())
        it = texts.insert(v, staticText(tickText(v), m_tickFont));
    return *it;
}

LineChart::Geometry LineChart::layoutFor(const QRect &bounds) const
{
    Geometry g;
    g.bounds = bounds;
    g.frame = QRectF(bounds).marginsRemoved(m_frameMargins.toMarginsF());
    // Room for the titles, tick labels and axis titles outside the plot area.
    // The label column is at least as wide as "-0.05" and grows in steps of 8
    // px, so that most range changes keep the plot area where it is.
    const QFontMetricsF labels(m_tickFont);
    const QFontMetricsF axisTitles(m_axisTitleFont);
    QFont titleFont = m_titleFont;
    const bool overlayTitle = m_titlePlace == TitlePlace::Left || (m_titleAlignment & Qt::AlignRight);
    if (overlayTitle)
        titleFont.setBold(true);
    const int titleHeight = m_title.isEmpty() && !overlayTitle ? 0 : ceiling(QFontMetricsF(titleFont).height());
    double widest = tickLabel(Qt::YAxis, -0.05).size().width();
    forEachTick(m_yMin, m_yMax, m_yStep,
                [&](double v) { widest = std::max(widest, tickLabel(Qt::YAxis, v).size().width()); });
    g.yLabelRoom = ceiling(widest / 8) * 8;
    const double lastX = tickLabel(Qt::XAxis, m_xMax).size().width();
    const int labelHeight = ceiling(labels.height());
    const int axisTitleHeight = ceiling(axisTitles.height());
    QMargins base(6, 6, 6, 6);
    if (m_titlePlace == TitlePlace::Left)
        base.setLeft(6 + titleHeight + 4);
    else if (overlayTitle)
        base.setTop(6 + titleHeight + 4);
    QMargins margins(base.left() + g.yLabelRoom + 6 + (m_leftTitle.isEmpty() ? 0 : axisTitleHeight + 4),
                     base.top() + labelHeight / 2, base.right() + ceiling(lastX / 16) * 8,
                     base.bottom() + labelHeight + 3 + (m_bottomTitle.isEmpty() ? 0 : axisTitleHeight + 2));
    QRectF content = g.frame.marginsRemoved(margins.toMarginsF());
    if (!overlayTitle && !m_title.isEmpty()) {
        // A centred title on top takes a row of its own above the plot.
        g.title = QRectF(content.left(), content.top(), content.width(), titleHeight + 3);
        content.setTop(g.title.bottom());
    }

    // The legend: rows above the plot, with the plot made shorter, or a box
    // in a corner of the plot.
    QFont legendFont = m_chartFont;
    legendFont.setPointSizeF(legendFont.pointSizeF() * 0.9);
    g.legendRow = QFontMetricsF(legendFont).height() + 2;
    if (!m_legendEntries.empty() && m_legendPlace == LegendPlace::Above) {
        // Rows as full as the plot's width allows, each centred over the plot.
        const double width = std::max(0.0, content.width() - 1);
        const double gap = 12; // between entries in a row
        double y = 0;
        g.entries.resize(m_legendEntries.size());
        for (size_t first = 0; first < m_legendEntries.size(); y += g.legendRow) {
            size_t end = first;
            double used = 0;
            while (end < m_legendEntries.size() && (end == first || used + gap + m_legendEntries[end].width <= width)) {
                used += (end == first ? 0 : gap) + m_legendEntries[end].width;
                ++end;
            }
            double x = std::max(0.0, (width - used) / 2);
            for (; first < end; ++first) {
                g.entries[first] = QPointF(x, y);
                x += m_legendEntries[first].width + gap;
            }
        }
        const int room = ceiling(y) + 4;
        content.setTop(content.top() + room);
        // Just above the room kept over the plot for the top tick label.
        g.legend = QRectF(content.left() + 0.5, content.top() + 0.5 - labelHeight / 2 - room + 2, width, y);
    }
    g.plot = content.adjusted(0.5, 0.5, -0.5, -0.5);
    if (!m_legendEntries.empty() && m_legendPlace == LegendPlace::PlotCorner) {
        // A framed box, one entry a row.
        double width = 0;
        double y = 4;
        for (const LegendEntry &e : m_legendEntries) {
            g.entries.push_back(QPointF(6, y));
            width = std::max(width, 6 + e.width + 8);
            y += g.legendRow;
        }
        const QSizeF size(width, y + 4);
        double x = g.plot.left() + 6;
        double top = g.plot.top() + 6;
        if (m_legendAlignment & Qt::AlignRight)
            x = g.plot.right() - size.width() - 6;
        if (m_legendAlignment & Qt::AlignBottom)
            top = g.plot.bottom() - size.height() - 6;
        g.legend = QRectF(QPointF(x, top), size);
    }
    return g;
}

LineChart::View &LineChart::shownView() const
{
    if (!m_views.empty() && m_views.front().geometry.bounds != rect())
        m_views.clear();
    const auto shown = [this](const View &v) {
        return v.x0 == m_xMin && v.x1 == m_xMax && v.y0 == m_yMin && v.y1 == m_yMax && v.xStep == m_xStep &&
               v.yStep == m_yStep;
    };
    auto it = std::find_if(m_views.begin(), m_views.end(), shown);
    if (it == m_views.end()) {
        if (m_views.size() >= 3)
            m_views.pop_back();
        m_views.insert(m_views.begin(), {m_xMin, m_xMax, m_yMin, m_yMax, m_xStep, m_yStep, layoutFor(rect()), {}});
    } else if (it != m_views.begin()) {
        std::rotate(m_views.begin(), it, it + 1);
    }
    return m_views.front();
}

const LineChart::Geometry &LineChart::geometry() const
{
    return shownView().geometry;
}

QRectF LineChart::plotArea() const
{
    return geometry().plot;
}

QRectF LineChart::legendRect() const
{
    // The box's frame is drawn centred on its edges.
    const Geometry &g = geometry();
    return m_legendPlace == LegendPlace::PlotCorner ? g.legend.adjusted(-0.5, -0.5, 0.5, 0.5) : g.legend;
}

void LineChart::drawBackground(QPainter &painter, const Geometry &g) const
{
    const QRectF plot = g.plot;
    painter.save();
    if (g.frame != QRectF(g.bounds))
        painter.fillRect(g.bounds, palette().window());
    painter.fillRect(g.frame, m_background);
    if (!plot.isValid() || g.frame.isEmpty()) {
        painter.restore();
        return;
    }

    // Grid on the ticks and the axis lines, crisp on whole pixels, filled as
    // thin rectangles (several times faster than stroking them).
    const double x0 = m_xMin, x1 = m_xMax, y0 = m_yMin, y1 = m_yMax;
    const auto xPixel = [&](double v) { return plot.left() + (v - x0) / (x1 - x0) * plot.width(); };
    const auto yPixel = [&](double v) { return plot.bottom() - (v - y0) / (y1 - y0) * plot.height(); };
    const QRect area = plot.toAlignedRect();
    const auto vertical = [&](double x, const QColor &colour) {
        painter.fillRect(QRect(int(std::lround(x)), area.top(), 1, area.height()), colour);
    };
    const auto horizontal = [&](double y, const QColor &colour) {
        painter.fillRect(QRect(area.left(), int(std::lround(y)), area.width(), 1), colour);
    };
    forEachTick(x0, x1, m_xStep, [&](double v) { vertical(xPixel(v), m_gridColour); });
    forEachTick(y0, y1, m_yStep, [&](double v) { horizontal(yPixel(v), m_gridColour); });
    horizontal(plot.bottom(), m_axisColour);
    vertical(plot.left(), m_axisColour);

    // Tick labels: centred under the x ticks, right-aligned left of the y ticks.
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(m_tickFont);
    painter.setPen(m_textColour);
    const double h = QFontMetricsF(m_tickFont).height();
    forEachTick(x0, x1, m_xStep, [&](double v) {
        const QStaticText &text = tickLabel(Qt::XAxis, v);
        painter.drawStaticText(QPointF(xPixel(v) - text.size().width() / 2, plot.bottom() + 3), text);
    });
    forEachTick(y0, y1, m_yStep, [&](double v) {
        const QStaticText &text = tickLabel(Qt::YAxis, v);
        painter.drawStaticText(QPointF(plot.left() - 6 - text.size().width(), yPixel(v) - text.size().height() / 2),
                               text);
    });

    // Axis titles: under the x labels, and turned upwards left of the y labels.
    const QFontMetricsF tm(m_axisTitleFont);
    painter.setFont(m_axisTitleFont);
    if (!m_bottomTitle.isEmpty())
        painter.drawText(QRectF(plot.left() - 100, plot.bottom() + 3 + h + 2, plot.width() + 200, tm.height()),
                         Qt::AlignHCenter | Qt::AlignTop, m_bottomTitle);
    if (!m_leftTitle.isEmpty()) {
        painter.save();
        painter.translate(plot.left() - 6 - g.yLabelRoom - 4 - tm.height(), plot.center().y());
        painter.rotate(-90);
        painter.drawText(QRectF(-plot.height() / 2 - 100, 0, plot.height() + 200, tm.height()),
                         Qt::AlignHCenter | Qt::AlignTop, m_leftTitle);
        painter.restore();
    }

    // The chart's title: centred above the plot, at the top right corner, or
    // turned upwards at the left edge.
    if (!m_title.isEmpty()) {
        QFont font = m_titleFont;
        painter.setPen(m_textColour);
        if (!g.title.isNull()) {
            painter.setFont(font);
            painter.drawText(g.title, Qt::AlignCenter, m_title);
        } else {
            font.setBold(true);
            painter.setFont(font);
            const QFontMetricsF fm(font);
            const double width = fm.horizontalAdvance(m_title);
            if (m_titlePlace == TitlePlace::Left) {
                painter.save();
                painter.translate(g.bounds.left() + 4, plot.center().y() + width / 2);
                painter.rotate(-90);
                painter.drawText(QPointF(0, fm.ascent()), m_title);
                painter.restore();
            } else {
                painter.drawText(QPointF(g.bounds.right() + 1 - width - 10, g.bounds.top() + 4 + fm.ascent()), m_title);
            }
        }
    }
    if (m_legendPlace == LegendPlace::Above)
        drawLegendEntries(painter, g);
    painter.restore();
}

void LineChart::drawLegendEntries(QPainter &painter, const Geometry &g) const
{
    if (g.legend.isNull())
        return;
    // Each entry: a short line in the series' pen, then its name.
    QFont font = m_chartFont;
    font.setPointSizeF(font.pointSizeF() * 0.9);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(font);
    for (size_t i = 0; i < m_legendEntries.size() && i < g.entries.size(); ++i) {
        const SeriesInfo &series = m_series[m_legendEntries[i].series];
        const QPointF at = g.legend.topLeft() + g.entries[i];
        QPen pen = series.pen;
        pen.setWidth(std::min(pen.width(), 3));
        painter.setPen(pen);
        // On whole pixel rows, crisp.
        const double middle = std::round(at.y() + g.legendRow / 2 - pen.widthF() / 2) + pen.widthF() / 2;
        painter.drawLine(QPointF(std::round(at.x()), middle), QPointF(std::round(at.x()) + 22, middle));
        painter.setPen(m_legendColoured ? series.pen.color() : QColor(Qt::black));
        painter.drawStaticText(QPointF(at.x() + 28, at.y() + 1), m_legendEntries[i].text);
    }
    painter.restore();
}

void LineChart::drawLegendBox(QPainter &painter, const Geometry &g) const
{
    if (g.legend.isNull() || m_legendPlace != LegendPlace::PlotCorner)
        return;
    painter.save();
    painter.setPen(QPen(QColor(150, 150, 150)));
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawRect(g.legend);
    painter.restore();
    drawLegendEntries(painter, g);
}

void LineChart::drawLabels(QPainter &painter, const QRectF &plot) const
{
    if (m_labels.empty())
        return;
    painter.save();
    painter.setFont(m_textLabelFont);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const Label &l : m_labels) {
        painter.setPen(l.colour);
        painter.drawStaticText(
            QPointF(plot.left() + l.place.x() * plot.width(), plot.top() + l.place.y() * plot.height()), l.text);
    }
    painter.restore();
}

void LineChart::drawChart(QPainter &painter, const QRect &target) const
{
    const Geometry g = target.size() == size() && target.topLeft().isNull() ? geometry() : layoutFor(target);
    drawBackground(painter, g);
    drawCurves(painter, g.plot);
    drawLegendBox(painter, g);
    drawLabels(painter, g.plot);
}

void LineChart::paintEvent(QPaintEvent *event)
{
    View &view = shownView();
    const Geometry &g = view.geometry;
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    // A window moved to a screen of another scale draws its pictures again.
    if (!view.background.isNull() && view.background.devicePixelRatio() != ratio)
        view.background = QPixmap();
    if (!m_legendPixmap.isNull() && m_legendPixmap.devicePixelRatio() != ratio)
        m_legendPixmap = QPixmap();
    if (view.background.isNull()) {
        // The parts that stay while the curves change: drawn again only when
        // the ranges, the size or the texts change. Without margins the
        // picture is opaque and copied, not blended.
        view.background = QPixmap(size() * ratio);
        view.background.setDevicePixelRatio(ratio);
        view.background.fill(palette().color(QPalette::Window));
        QPainter p(&view.background);
        drawBackground(p, g);
    }
    const QRect exposed = event->rect();
    if (exposed == rect())
        painter.drawPixmap(0, 0, view.background);
    else
        painter.drawPixmap(exposed, view.background,
                           QRectF(QPointF(exposed.topLeft()) * ratio, QSizeF(exposed.size()) * ratio));
    drawCurves(painter, g.plot);
    if (!g.legend.isNull() && m_legendPlace == LegendPlace::PlotCorner) {
        const QRect box = g.legend.toAlignedRect();
        if (m_legendPixmap.isNull()) {
            m_legendPixmap = QPixmap(box.size() * ratio);
            m_legendPixmap.setDevicePixelRatio(ratio);
            m_legendPixmap.fill(Qt::transparent);
            QPainter p(&m_legendPixmap);
            p.translate(-box.topLeft());
            drawLegendBox(p, g);
        }
        painter.drawPixmap(box.topLeft(), m_legendPixmap);
    }
    drawLabels(painter, g.plot);
}

void LineChart::drawCurves(QPainter &painterRef, const QRectF &plot) const
{
    QPainter *painter = &painterRef;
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
    const double left = bounds.left(), right = bounds.right(), top = bounds.top(), bottom = bounds.bottom();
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
            // Halves first: a point near the largest double minus a bound
            // of the other sign would overflow.
            line[i] = QPointF(plot.left() + (p.x() * 0.5 - x0 * 0.5) * (2 * sx),
                              plot.bottom() - (p.y() * 0.5 - y0 * 0.5) * (2 * sy));
            inside =
                inside && line[i].x() >= left && line[i].x() <= right && line[i].y() >= top && line[i].y() <= bottom;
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
    m_title = title;
    m_titleAlignment = alignment;
    m_titlePlace = place;
    layoutChanged();
}

QString LineChart::title() const
{
    return m_title;
}

void LineChart::setTitleFont(const QFont &font)
{
    m_titleFont = font;
    layoutChanged();
}

void LineChart::setChartFont(const QFont &font)
{
    m_chartFont = font;
    rebuildLegend();
}

void LineChart::setBackgroundBrush(const QBrush &brush)
{
    m_background = brush;
    layoutChanged();
}

void LineChart::setFrameMargins(const QMargins &margins)
{
    m_frameMargins = margins;
    layoutChanged();
}

void LineChart::setAxisTitles(const QString &bottom, const QString &left)
{
    m_bottomTitle = bottom;
    m_leftTitle = left;
    layoutChanged();
}

QString LineChart::bottomAxisTitle() const
{
    return m_bottomTitle;
}
QString LineChart::leftAxisTitle() const
{
    return m_leftTitle;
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
    layoutChanged();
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
    // Drawn by the component, chosen series only, without gaps.
    m_legendEntries.clear();
    QFont font = m_chartFont;
    font.setPointSizeF(font.pointSizeF() * 0.9);
    const QFontMetricsF fm(font);
    for (int index : legendSeries())
        m_legendEntries.push_back(
            {index, staticText(m_series[index].name, font), 28 + fm.horizontalAdvance(m_series[index].name)});
    layoutChanged();
}

void LineChart::setLegendPlace(LegendPlace place)
{
    if (place == m_legendPlace)
        return;
    m_legendPlace = place;
    layoutChanged();
}

int LineChart::addTextLabel(const QString &text, const QColor &colour, QPointF placeInPlot)
{
    m_labels.push_back({staticText(text, m_textLabelFont), colour, placeInPlot});
    update();
    return static_cast<int>(m_labels.size()) - 1;
}

QString LineChart::textLabel(int index) const
{
    return m_labels.at(index).text.text();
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
    const QSize wanted = size.isValid() ? size : this->size();
    const qreal ratio = devicePixelRatioF();
    QImage image(wanted * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawChart(painter, QRect(QPoint(), wanted));
    return image;
}

QPointF LineChart::toValue(QPointF widgetPos) const
{
    const QRectF plot = plotArea();
    const double x0 = m_xMin, x1 = m_xMax, y0 = m_yMin, y1 = m_yMax;
    return QPointF(x0 + (widgetPos.x() - plot.left()) / plot.width() * (x1 - x0),
                   y0 + (plot.bottom() - widgetPos.y()) / plot.height() * (y1 - y0));
}

void LineChart::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::MiddleButton)
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    m_dragStart = event->position().toPoint();
    if (!m_rubber)
        m_rubber = new QRubberBand(QRubberBand::Rectangle, this);
    m_rubber->setGeometry(QRect(m_dragStart, QSize()));
    m_rubber->show();
}

void LineChart::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && m_rubber)
        m_rubber->setGeometry(QRect(m_dragStart, event->position().toPoint()).normalized());
    else
        QWidget::mouseMoveEvent(event);
}

void LineChart::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::MiddleButton || !m_dragging)
        return QWidget::mouseReleaseEvent(event);
    m_dragging = false;
    if (m_rubber)
        m_rubber->hide();
    const QPoint end = event->position().toPoint();
    const QPoint delta = end - m_dragStart;
    if (std::abs(delta.x()) < 4 && std::abs(delta.y()) < 4)
        resetZoom();
    else if (delta.x() < 0 || delta.y() < 0)
        zoomBack();
    else
        zoomTo(QRectF(toValue(m_dragStart), toValue(end)));
}

void LineChart::wheelEvent(QWheelEvent *event)
{
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0)
        return;
    const QPointF centre = toValue(event->position());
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
}

void LineChart::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        layoutChanged();
}

void LineChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutChanged();
}
