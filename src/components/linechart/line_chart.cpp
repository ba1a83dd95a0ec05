#include "components/linechart/line_chart.h"

#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QRubberBand>
#include <QValueAxis>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

struct LineChart::SeriesInfo {
    QLineSeries *series;
    QList<QPointF> points;
    bool inLegend = true;
};

namespace {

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

} // namespace

LineChart::LineChart(QWidget *parent)
    : QWidget(parent), m_view(new QChartView(this)), m_chart(new QChart()), m_axisX(new QValueAxis(m_chart)),
      m_axisY(new QValueAxis(m_chart))
{
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_chart->addAxis(m_axisX, Qt::AlignBottom);
    m_chart->addAxis(m_axisY, Qt::AlignLeft);
    m_axisX->setLabelFormat(QStringLiteral("%g"));
    m_axisY->setLabelFormat(QStringLiteral("%g"));
    m_axisX->setRange(0, 1);
    m_axisY->setRange(0, 1);
    m_chart->legend()->setVisible(false);
    m_chart->setMargins(QMargins(6, 6, 6, 6));
    m_chart->setBackgroundRoundness(0);
    m_view->setChart(m_chart);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setRubberBand(QChartView::NoRubberBand);
    m_view->viewport()->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(m_chart, &QChart::plotAreaChanged, this, [this] { placeOverlays(); });
}

LineChart::~LineChart() = default;

int LineChart::addSeries(const QString &name, const QColor &colour, int penWidth, Qt::PenStyle style)
{
    auto *series = new QLineSeries(m_chart);
    series->setName(name);
    m_chart->addSeries(series);
    series->attachAxis(m_axisX);
    series->attachAxis(m_axisY);
    m_series.push_back({series, {}, true});
    const int index = static_cast<int>(m_series.size()) - 1;
    setSeriesPen(index, colour, penWidth, style);
    rebuildLegend();
    return index;
}

int LineChart::seriesCount() const { return static_cast<int>(m_series.size()); }

void LineChart::setSeriesPen(int index, const QColor &colour, int penWidth, Qt::PenStyle style)
{
    QPen pen(colour);
    pen.setWidth(penWidth);
    pen.setStyle(style);
    m_series.at(index).series->setPen(pen);
    rebuildLegend();
}

QColor LineChart::seriesColour(int index) const { return m_series.at(index).series->pen().color(); }
int LineChart::seriesPenWidth(int index) const { return m_series.at(index).series->pen().width(); }
Qt::PenStyle LineChart::seriesPenStyle(int index) const { return m_series.at(index).series->pen().style(); }
QString LineChart::seriesName(int index) const { return m_series.at(index).series->name(); }

void LineChart::setSeriesVisible(int index, bool visible)
{
    if (m_series.at(index).series->isVisible() == visible)
        return;
    m_series.at(index).series->setVisible(visible);
    rebuildLegend();
    updateRanges();
}

bool LineChart::isSeriesVisible(int index) const { return m_series.at(index).series->isVisible(); }

void LineChart::setSeriesInLegend(int index, bool inLegend)
{
    m_series.at(index).inLegend = inLegend;
    rebuildLegend();
}

bool LineChart::isSeriesInLegend(int index) const { return m_series.at(index).inLegend; }

void LineChart::setSeriesPoints(int index, const QList<QPointF> &points)
{
    SeriesInfo &info = m_series.at(index);
    QList<QPointF> finite;
    finite.reserve(points.size());
    for (const QPointF &p : points)
        if (std::isfinite(p.x()) && std::isfinite(p.y()))
            finite.append(p);
    // Exact comparison: QPointF's operator== is fuzzy and would keep a curve
    // that moved by a few metres at 1E17.
    const bool same = finite.size() == info.points.size() &&
                      std::equal(finite.cbegin(), finite.cend(), info.points.cbegin(), [](QPointF a, QPointF b) {
                          return a.x() == b.x() && a.y() == b.y();
                      });
    if (same)
        return;
    info.points = finite;
    // One commit per refill: point-by-point appends are an order of magnitude slower.
    info.series->replace(finite);
    updateRanges();
}

QList<QPointF> LineChart::seriesPoints(int index) const { return m_series.at(index).points; }

void LineChart::clearSeries(int index) { setSeriesPoints(index, {}); }

void LineChart::clearAllSeries()
{
    beginRefill();
    for (int i = 0; i < seriesCount(); ++i)
        clearSeries(i);
    endRefill();
}

void LineChart::beginRefill() { ++m_refillDepth; }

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
        if (!s.series->isVisible())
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
    if (m_axisX->min() != x0 || m_axisX->max() != x1)
        m_axisX->setRange(x0, x1);
    if (m_axisY->min() != y0 || m_axisY->max() != y1)
        m_axisY->setRange(y0, y1);
    // Ticks on the round steps of the bounds (0.05, 0.1, ...), so no label reads
    // 0.1125. Fixed ticks: Qt's dynamic ticks relayout the chart on every range
    // change, some 25 ms a time.
    if (xSteps > 0 && m_axisX->tickCount() != xSteps + 1)
        m_axisX->setTickCount(xSteps + 1);
    if (ySteps > 0 && m_axisY->tickCount() != ySteps + 1)
        m_axisY->setTickCount(ySteps + 1);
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
    if (place == TitlePlace::Left || (alignment & Qt::AlignRight)) {
        // QChart centres its own title; other placements are drawn as overlays,
        // with the margin they need kept free.
        auto *item = new QGraphicsSimpleTextItem(title, m_chart);
        QFont f = m_chart->titleFont();
        f.setBold(true);
        item->setFont(f);
        item->setBrush(m_chart->titleBrush());
        if (place == TitlePlace::Left) {
            item->setRotation(-90);
            m_leftTitle = item;
            m_chart->setMargins(QMargins(6 + int(item->boundingRect().height()) + 4, 6, 6, 6));
        } else {
            m_rightTitle = item;
            m_chart->setMargins(QMargins(6, 6 + int(item->boundingRect().height()) + 4, 6, 6));
        }
    } else {
        m_chart->setTitle(title);
    }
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
}

QString LineChart::bottomAxisTitle() const { return m_axisX->titleText(); }
QString LineChart::leftAxisTitle() const { return m_axisY->titleText(); }

void LineChart::setLegendVisible(bool visible)
{
    m_legendVisible = visible;
    rebuildLegend();
}

bool LineChart::isLegendVisible() const { return m_legendVisible; }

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
        if (m_series[i].inLegend && m_series[i].series->isVisible())
            out << i;
    return out;
}

void LineChart::rebuildLegend()
{
    // Drawn by the component: Qt's legend cannot leave chosen series out
    // without leaving gaps, nor size itself reliably when floating.
    delete m_legend;
    m_legend = nullptr;
    const QList<int> entries = legendSeries();
    if (entries.isEmpty())
        return;
    m_legend = new QGraphicsRectItem(m_chart);
    m_legend->setZValue(20);
    m_legend->setBrush(QColor(255, 255, 255, 230));
    m_legend->setPen(QPen(QColor(150, 150, 150)));
    QFont font = m_chart->font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    const QFontMetricsF fm(font);
    const double rowHeight = fm.height() + 2;
    double width = 0;
    double y = 4;
    for (int index : entries) {
        const QLineSeries *series = m_series[index].series;
        auto *sample = new QGraphicsLineItem(6, y + rowHeight / 2, 28, y + rowHeight / 2, m_legend);
        QPen pen = series->pen();
        pen.setWidth(std::min(pen.width(), 3));
        sample->setPen(pen);
        auto *text = new QGraphicsSimpleTextItem(series->name(), m_legend);
        text->setFont(font);
        text->setBrush(m_legendColoured ? QBrush(series->pen().color()) : QBrush(Qt::black));
        text->setPos(34, y + 1);
        width = std::max(width, 34 + fm.horizontalAdvance(series->name()) + 8);
        y += rowHeight;
    }
    m_legend->setRect(0, 0, width, y + 4);
    placeOverlays();
}

int LineChart::addTextLabel(const QString &text, const QColor &colour, QPointF placeInPlot)
{
    auto *item = new QGraphicsSimpleTextItem(text, m_chart);
    item->setBrush(colour);
    QFont f = item->font();
    f.setBold(true);
    item->setFont(f);
    item->setZValue(10);
    m_labels.push_back({item, placeInPlot});
    placeOverlays();
    return static_cast<int>(m_labels.size()) - 1;
}

QString LineChart::textLabel(int index) const { return m_labels.at(index).item->text(); }

void LineChart::placeOverlays()
{
    const QRectF plot = m_chart->plotArea();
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
    if (m_legend && plot.isValid()) {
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

double LineChart::xMin() const { return m_axisX->min(); }
double LineChart::xMax() const { return m_axisX->max(); }
double LineChart::yMin() const { return m_axisY->min(); }
double LineChart::yMax() const { return m_axisY->max(); }

QRectF LineChart::currentView() const
{
    return QRectF(QPointF(m_axisX->min(), m_axisY->min()), QPointF(m_axisX->max(), m_axisY->max()));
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
                const QPointF a = m_chart->mapToValue(m_view->mapToScene(m_dragStart));
                const QPointF b = m_chart->mapToValue(m_view->mapToScene(end));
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
        const QPointF centre = m_chart->mapToValue(m_view->mapToScene(we->position().toPoint()));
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
