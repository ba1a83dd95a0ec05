#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QMargins>
#include <QPointF>
#include <QStaticText>
#include <QString>
#include <QWidget>

#include <vector>

class QChart;
class QChartView;
class QGraphicsSimpleTextItem;
class QPainter;
class QValueAxis;

// XY line chart used by the calculators. Series are refilled as a whole (one
// commit per series); points that are not finite are dropped, and the axis
// ranges are set by the component (rounded bounds over the visible series)
// unless the user has zoomed. The QChart is the frame (background, top title,
// plot area); the component draws the curves as one item and the axes, grid
// and tick labels into the view's cached background, so a refill repaints in
// well under a millisecond. Zoom: wheel about the cursor, middle-button drag
// to the lower right zooms into the rectangle, drag to the upper left steps back
// through the zoom history; a middle click without a drag returns to the
// automatic ranges.
class LineChart : public QWidget
{
    Q_OBJECT
public:
    enum class TitlePlace { Top, Left };

    explicit LineChart(QWidget *parent = nullptr);
    ~LineChart() override;

    // Series, in index order (0, 1, ...). The name is the legend text.
    int addSeries(const QString &name, const QColor &colour, int penWidth = 2, Qt::PenStyle style = Qt::SolidLine);
    int seriesCount() const;
    void setSeriesPen(int index, const QColor &colour, int penWidth, Qt::PenStyle style);
    QColor seriesColour(int index) const;
    int seriesPenWidth(int index) const;
    Qt::PenStyle seriesPenStyle(int index) const;
    QString seriesName(int index) const;
    void setSeriesVisible(int index, bool visible);
    bool isSeriesVisible(int index) const;
    // Whether the series has an entry in the legend (only chosen series do).
    void setSeriesInLegend(int index, bool inLegend);
    bool isSeriesInLegend(int index) const;

    // Replaces the series' points (non-finite points dropped) and re-ranges the
    // axes. Between beginRefill() and endRefill() the axes are re-ranged once.
    void setSeriesPoints(int index, QList<QPointF> points);
    QList<QPointF> seriesPoints(int index) const;
    void clearSeries(int index);
    void clearAllSeries();
    void beginRefill();
    void endRefill();

    // Titles and legend.
    void setTitle(const QString &title, Qt::Alignment alignment = Qt::AlignHCenter, TitlePlace place = TitlePlace::Top);
    QString title() const;
    Qt::Alignment titleAlignment() const { return m_titleAlignment; }
    TitlePlace titlePlace() const { return m_titlePlace; }
    void setTitleFont(const QFont &font);
    void setAxisTitles(const QString &bottom, const QString &left);
    QString bottomAxisTitle() const;
    QString leftAxisTitle() const;
    void setLegendVisible(bool visible);
    bool isLegendVisible() const;
    // Legend inside the plot area at this corner (e.g. Qt::AlignTop | Qt::AlignLeft).
    void setLegendAlignment(Qt::Alignment alignment);
    // Where the legend goes: a framed box in a corner of the plot area (see
    // setLegendAlignment), or rows of entries above the plot, below the top
    // title, with the plot made shorter to leave them room.
    enum class LegendPlace { PlotCorner, Above };
    void setLegendPlace(LegendPlace place);
    LegendPlace legendPlace() const { return m_legendPlace; }
    // The legend's rectangle in the chart's scene (empty when none is shown);
    // the plot area is chart()->plotArea().
    QRectF legendRect() const;
    // Legend texts drawn in their series' colours.
    void setLegendTextColoured(bool coloured);
    // Legend entries in order: (series index, text).
    QList<int> legendSeries() const;

    // Text labels over the plot, placed at a fraction of the plot area
    // (0,0 top left .. 1,1 bottom right).
    int addTextLabel(const QString &text, const QColor &colour, QPointF placeInPlot);
    QString textLabel(int index) const;

    // Axis ranges currently shown.
    double xMin() const;
    double xMax() const;
    double yMin() const;
    double yMax() const;
    bool isZoomed() const { return !m_zoomHistory.empty(); }
    void zoomTo(const QRectF &valueRect); // pushes the current view on the history
    void zoomBack();                      // one step back
    void resetZoom();                     // automatic ranges again

    // The chart as a picture (for reports).
    QImage grabImage(const QSize &size = QSize());
    // Paints the chart now. QWidget::repaint() on the chart paints nothing:
    // Qt keeps an opaque child's pixels (the view covers the whole widget).
    void repaintNow();

    QChart *chart() const { return m_chart; }
    QChartView *view() const { return m_view; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct SeriesInfo;
    class Canvas;
    class Curves;
    void paintAxes(QPainter *painter);
    void paintCurves(QPainter *painter);
    void updateMargins();
    const QStaticText &tickLabel(Qt::Axis axis, double v);
    void axesChanged();
    void redrawAxes();
    QPointF toScene(QPointF value) const;
    QPointF toValue(QPointF scenePos) const;
    void updateRanges();
    // Steps: tick intervals wanted on each axis, or 0 for round steps of the span.
    void applyRange(double x0, double x1, double y0, double y1, int xSteps = 0, int ySteps = 0);
    void placeOverlays();
    void rebuildLegend();
    struct LegendEntry;
    void flowLegend(double width);
    void placeLegendEntry(const LegendEntry &entry, double x, double y);
    QRectF currentView() const;

    QChartView *m_view;
    QChart *m_chart;
    QValueAxis *m_axisX;
    QValueAxis *m_axisY;
    Curves *m_curves;
    std::vector<SeriesInfo> m_series;
    double m_xMin = 0, m_xMax = 1, m_yMin = 0, m_yMax = 1; // ranges shown
    double m_xStep = 0.25;                                 // tick intervals
    double m_yStep = 0.25;
    QMargins m_baseMargins{6, 6, 6, 6}; // without the room for ticks and axis titles
    int m_yLabelRoom = 0;
    QHash<QString, QStaticText> m_tickTexts; // laid-out tick labels
    struct Label {
        QGraphicsSimpleTextItem *item;
        QPointF place;
    };
    std::vector<Label> m_labels;
    class QGraphicsRectItem *m_legend = nullptr;
    bool m_legendVisible = false;
    LegendPlace m_legendPlace = LegendPlace::PlotCorner;
    struct LegendEntry {
        class QGraphicsLineItem *sample;
        QGraphicsSimpleTextItem *text;
        double width;
    };
    std::vector<LegendEntry> m_legendEntries; // the legend's, in order
    double m_legendRowHeight = 0;
    int m_legendRoom = 0; // height kept free above the plot for the legend
    QGraphicsSimpleTextItem *m_leftTitle = nullptr;
    QGraphicsSimpleTextItem *m_rightTitle = nullptr;
    std::vector<QRectF> m_zoomHistory;
    Qt::Alignment m_titleAlignment = Qt::AlignHCenter;
    TitlePlace m_titlePlace = TitlePlace::Top;
    Qt::Alignment m_legendAlignment = Qt::AlignTop | Qt::AlignLeft;
    bool m_legendColoured = false;
    int m_refillDepth = 0;
    bool m_dragging = false;
    QPoint m_dragStart;
    class QRubberBand *m_rubber = nullptr;
};
