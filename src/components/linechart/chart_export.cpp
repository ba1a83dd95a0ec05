#include "components/linechart/chart_export.h"

#include "common/ansi_text_file.h"
#include "common/dialogs.h"
#include "common/errors.h"
#include "common/safe_file.h"
#include "components/linechart/line_chart.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QSvgGenerator>

#include <algorithm>
#include <charconv>

namespace chart_export
{

QString numberText(double value)
{
    if (value == 0) // and not "-0"
        return QStringLiteral("0");
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return QString::fromLatin1(text, end - text);
}

QString csvCell(const QString &text)
{
    QString cell = text;
    cell.replace(QLatin1String("\r\n"), QLatin1String(" "));
    cell.replace(QLatin1Char('\r'), QLatin1Char(' '));
    cell.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (!cell.contains(QLatin1Char(',')) && !cell.contains(QLatin1Char('"')))
        return cell;
    cell.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + cell + QLatin1Char('"');
}

namespace
{

// A column's points in ascending x, each curve's own order kept among equal
// x, with a point given again at the same x left out.
std::vector<QPointF> columnPoints(const Column &column)
{
    std::vector<QPointF> all;
    for (const QList<QPointF> &curve : column.curves)
        all.insert(all.end(), curve.cbegin(), curve.cend());
    std::stable_sort(all.begin(), all.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
    std::vector<QPointF> kept;
    kept.reserve(all.size());
    std::vector<std::pair<double, size_t>> ys; // a run's y values with their places
    for (size_t first = 0, end; first < all.size(); first = end) {
        end = first + 1;
        while (end < all.size() && all[end].x() == all[first].x())
            ++end;
        if (end - first == 1) {
            kept.push_back(all[first]);
            continue;
        }
        // Several points at one x: the first of each y value stays, in order.
        ys.clear();
        for (size_t i = first; i < end; ++i)
            ys.emplace_back(all[i].y(), i);
        std::sort(ys.begin(), ys.end());
        std::vector<bool> repeated(end - first, false);
        for (size_t k = 1; k < ys.size(); ++k)
            repeated[ys[k].second - first] = ys[k].first == ys[k - 1].first;
        for (size_t i = first; i < end; ++i)
            if (!repeated[i - first])
                kept.push_back(all[i]);
    }
    return kept;
}

} // namespace

QStringList csvTable(const QString &xHeader, const std::vector<Column> &columns)
{
    QString header = csvCell(xHeader);
    for (const Column &column : columns)
        header += QLatin1Char(',') + csvCell(column.header);
    QStringList lines{header};

    std::vector<std::vector<QPointF>> points;
    std::vector<double> xs;
    for (const Column &column : columns) {
        points.push_back(columnPoints(column));
        for (QPointF p : points.back())
            xs.push_back(p.x());
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    lines.reserve(lines.size() + static_cast<qsizetype>(xs.size()));

    // Every column's points are in ascending x and every x is in xs, so each
    // column's next point lies at the current x or beyond it.
    std::vector<size_t> next(columns.size(), 0);
    std::vector<std::pair<size_t, size_t>> run(columns.size());
    for (double x : xs) {
        size_t rows = 1;
        for (size_t c = 0; c < columns.size(); ++c) {
            size_t end = next[c];
            while (end < points[c].size() && points[c][end].x() == x)
                ++end;
            run[c] = {next[c], end};
            rows = std::max(rows, end - next[c]);
            next[c] = end;
        }
        const QString xText = numberText(x);
        for (size_t row = 0; row < rows; ++row) {
            QString line = xText;
            for (size_t c = 0; c < columns.size(); ++c) {
                line += QLatin1Char(',');
                if (run[c].first + row < run[c].second)
                    line += numberText(points[c][run[c].first + row].y());
            }
            lines << line;
        }
    }
    return lines;
}

QString fileNameFor(const QString &title, const QString &suffix)
{
    QString name;
    for (QChar c : title.simplified())
        name += c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c) ? QLatin1Char('_') : c;
    if (name.isEmpty())
        name = QStringLiteral("Chart");
    return name + QLatin1Char('.') + suffix;
}

} // namespace chart_export

// The chart's own commands for handing it on, kept beside the table above.

namespace
{
// Asks where to save, suggesting the chart's title as the name.
QString askSavePath(const LineChart *chart, const QString &caption, const QString &filter, const QString &suffix)
{
    SaveDialogOptions options;
    options.title = caption;
    options.filter = filter;
    options.defaultSuffix = suffix;
    options.initialName = chart_export::fileNameFor(chart->title(), suffix);
    return dialogs().saveFileName(chart->window(), options);
}
} // namespace

QImage LineChart::printImage() const
{
    constexpr int scale = 2;
    QImage image(size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawChart(painter, rect());
    painter.end();
    // Placed in a document, the picture keeps the chart's size on screen. Set
    // once drawn: the resolution of the image sizes the texts drawn into it.
    const int dotsPerMetre = qRound(logicalDpiX() * scale / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    return image;
}

QByteArray LineChart::svgDrawing() const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size());
    generator.setViewBox(rect());
    // Texts keep the size they have on screen relative to the chart.
    generator.setResolution(logicalDpiY());
    generator.setTitle(title());
    QPainter painter(&generator);
    drawChart(painter, rect());
    painter.end();
    return buffer.data();
}

QStringList LineChart::csvLines() const
{
    // Visible series in legend order; series under one legend text (the two
    // halves of a swath) share a column.
    std::vector<chart_export::Column> columns;
    std::vector<QString> names; // each column's legend text, empty for "series N"
    for (int i = 0; i < seriesCount(); ++i) {
        if (!isSeriesVisible(i))
            continue;
        const QString name = seriesName(i).trimmed();
        auto same = name.isEmpty() ? names.end() : std::find(names.begin(), names.end(), name);
        if (same == names.end()) {
            names.push_back(name);
            columns.push_back({name.isEmpty() ? QStringLiteral("series %1").arg(i + 1) : name, {}});
            same = names.end() - 1;
        }
        columns[same - names.begin()].curves.push_back(seriesPoints(i));
    }
    const QString x = m_bottomTitle.trimmed();
    return chart_export::csvTable(x.isEmpty() ? QStringLiteral("x") : x, columns);
}

void LineChart::copyImage()
{
    QGuiApplication::clipboard()->setImage(printImage());
}

void LineChart::saveImage()
{
    const QString path = askSavePath(this, QStringLiteral("Save image"),
                                     QStringLiteral("PNG image|*.png|SVG drawing|*.svg"), QStringLiteral("png"));
    if (path.isEmpty())
        return;
    QByteArray data;
    if (QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
        data = svgDrawing();
    } else {
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        printImage().save(&buffer, "PNG");
    }
    writeFileSafely(path, data);
}

void LineChart::saveData()
{
    const QString path =
        askSavePath(this, QStringLiteral("Save data as CSV"), QStringLiteral("CSV file|*.csv"), QStringLiteral("csv"));
    if (!path.isEmpty())
        ansi::writeLines(path, csvLines());
}

void LineChart::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_menu) {
        m_menu = new QMenu(this);
        m_menu->setObjectName(QStringLiteral("chartMenu"));
        auto add = [this](const char *name, const QString &text, void (LineChart::*command)()) {
            QAction *action = m_menu->addAction(text);
            action->setObjectName(QString::fromLatin1(name));
            connectGuarded(action, &QAction::triggered, this, [this, command] { (this->*command)(); });
            return action;
        };
        // Ctrl+C is the chart's own key (below); shown here as well.
        add("actCopyImage", QStringLiteral("Copy image"), &LineChart::copyImage)->setShortcut(QKeySequence::Copy);
        add("actSaveImage", QStringLiteral("Save image\u2026"), &LineChart::saveImage);
        add("actSaveData", QStringLiteral("Save data as CSV\u2026"), &LineChart::saveData);
    }
    // From the keyboard the menu opens over the plot.
    const QPoint at = event->reason() == QContextMenuEvent::Mouse ? event->pos() : plotArea().center().toPoint();
    m_menu->popup(mapToGlobal(at));
    event->accept();
}

void LineChart::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        runGuarded([this] { copyImage(); });
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
