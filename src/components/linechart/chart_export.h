#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <vector>

// What a chart hands on to other programs: its curves as a table of numbers and
// a file name for its pictures. The pictures themselves are drawn by the chart.
namespace chart_export
{

// One column of the table: a header and the curves drawn under it (a curve
// drawn in two halves under one legend entry is one column).
struct Column {
    QString header;
    std::vector<QList<QPointF>> curves;
};

// The lines of a comma-separated table (the file writer ends each with CR LF):
// a header line (xHeader, then each column's header), then one line per x
// value in ascending order, with each column's y at that x or an empty cell
// where it has none. A point given twice in a column is written once; a column
// with several y values at one x (a vertical step) gives as many lines for
// that x, in the curve's order.
QStringList csvTable(const QString &xHeader, const std::vector<Column> &columns);

// The shortest text that reads back to the same double, with a point as the
// decimal separator whatever the locale ("0.1", "1234.5", "1e-07"); zero is "0".
QString numberText(double value);

// A text cell: line breaks become blanks, and a cell holding a comma or a
// quote is quoted (quotes inside doubled).
QString csvCell(const QString &text);

// A file name made from a chart's title: "TVU Calculation" and "png" give
// "TVU Calculation.png". Characters a file name cannot hold become "_"; an
// empty title gives "Chart".
QString fileNameFor(const QString &title, const QString &suffix);

} // namespace chart_export
