#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QMargins>
#include <QPixmap>
#include <QPointF>
#include <QStaticText>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

class QMenu;
class QPainter;
class QRubberBand;

// XY line chart used by the calculators. Series are refilled as a whole (one
// commit per series); points that are not finite are dropped, and the axis
// ranges are set by the component (rounded bounds over the visible series)
// unless the user has zoomed. The widget draws itself: the background, grid,
// tick labels, titles and a legend above the plot come from one cached pixmap
// (drawn again only when the ranges, the size or the texts change), then the
// curves, then the legend box and labels over the plot. drawChart() draws the
// same chart into any painter at any size (vector output on a vector device).
// Zoom: wheel about the cursor, middle-button drag to the lower right zooms
// into the rectangle, drag to the upper left steps back through the zoom
// history; a middle click without a drag returns to the automatic ranges.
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
    QFont titleFont() const { return m_titleFont; }
    // The legend's texts are drawn at nine tenths of this font (by default the
    // application's font).
    void setChartFont(const QFont &font);
    QFont chartFont() const { return m_chartFont; }
    // The chart's background, inside the frame margins (white by default); the
    // margins (9 pixels by default) are filled in the window colour of the
    // widget's palette, which it shares with its parent.
    void setBackgroundBrush(const QBrush &brush);
    void setFrameMargins(const QMargins &margins);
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
    // The legend's rectangle in the widget (empty when none is shown).
    QRectF legendRect() const;
    // The plot area in the widget: the rectangle the axis ranges map to.
    QRectF plotArea() const;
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

    // The chart as a picture (for reports), drawn at the given size (default:
    // the widget's).
    QImage grabImage(const QSize &size = QSize());
    // Draws the whole chart into `target` of any painter (a widget, an image,
    // a printer or an SVG generator), laid out for that rectangle.
    void drawChart(QPainter &painter, const QRect &target) const;

    // Handing the chart on: the context menu (right button, or the Menu key
    // when the chart has the focus) offers these, and Ctrl+C copies. Pictures
    // show what the chart shows, zoom included, at twice the on-screen size;
    // the table holds every point of the visible series whatever the zoom.
    QImage printImage() const;
    QByteArray svgDrawing() const;
    QStringList csvLines() const;
    void copyImage();
    void saveImage(); // asks for a PNG or SVG file
    void saveData();  // asks for a CSV file

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    struct SeriesInfo;
    struct Geometry;
    struct LegendEntry {
        int series;
        QStaticText text;
        double width;
    };
    // A laid-out chart for one set of axis ranges, with its background once painted.
    struct View;
    View &shownView() const;
    Geometry layoutFor(const QRect &bounds) const;
    const Geometry &geometry() const;
    void drawBackground(QPainter &painter, const Geometry &g) const;
    void drawCurves(QPainter &painter, const QRectF &plot) const;
    void drawLegendBox(QPainter &painter, const Geometry &g) const;
    void drawLegendEntries(QPainter &painter, const Geometry &g) const;
    void drawLabels(QPainter &painter, const QRectF &plot) const;
    const QStaticText &tickLabel(Qt::Axis axis, double v) const;
    void layoutChanged();
    QPointF toValue(QPointF widgetPos) const;
    void updateRanges();
    // Steps: tick intervals wanted on each axis, or 0 for round steps of the span.
    void applyRange(double x0, double x1, double y0, double y1, int xSteps = 0, int ySteps = 0);
    void rebuildLegend();
    QRectF currentView() const;

    std::vector<SeriesInfo> m_series;
    double m_xMin = 0, m_xMax = 1, m_yMin = 0, m_yMax = 1; // ranges shown
    double m_xStep = 0.25;                                 // tick intervals
    double m_yStep = 0.25;
    // Look: the fonts and colours of a light chart.
    QBrush m_background{Qt::white};
    QMargins m_frameMargins{9, 9, 9, 9};
    QFont m_chartFont; // the legend's, at nine tenths
    QFont m_titleFont;
    QFont m_tickFont;
    QFont m_axisTitleFont;
    QFont m_textLabelFont;
    QColor m_textColour{64, 64, 68};
    QColor m_gridColour{226, 226, 226};
    QColor m_axisColour{214, 214, 214};
    QString m_title;
    QString m_bottomTitle;
    QString m_leftTitle;
    mutable QHash<double, QStaticText> m_tickTexts[2]; // laid-out tick labels, x and y
    struct Label {
        QStaticText text;
        QColor colour;
        QPointF place;
    };
    std::vector<Label> m_labels;
    bool m_legendVisible = false;
    LegendPlace m_legendPlace = LegendPlace::PlotCorner;
    std::vector<LegendEntry> m_legendEntries; // the legend's, in order
    std::vector<QRectF> m_zoomHistory;
    Qt::Alignment m_titleAlignment = Qt::AlignHCenter;
    TitlePlace m_titlePlace = TitlePlace::Top;
    Qt::Alignment m_legendAlignment = Qt::AlignTop | Qt::AlignLeft;
    bool m_legendColoured = false;
    int m_refillDepth = 0;
    bool m_dragging = false;
    QPoint m_dragStart;
    QRubberBand *m_rubber = nullptr;
    // Caches for painting the widget, dropped when what they show changes: the
    // last few views (a slider dragged back and forth shows the same ranges
    // again) and the legend box.
    mutable std::vector<View> m_views;
    QPixmap m_legendPixmap;
    QMenu *m_menu = nullptr; // made on first use
};
