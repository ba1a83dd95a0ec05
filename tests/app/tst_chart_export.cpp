// Handing a chart on, through the real windows: the context menu, Ctrl+C, the
// picture files and the table of the curves.
#include "app/startup.h"
#include "common/number_text.h"
#include "components/linechart/chart_export.h"
#include "components/linechart/line_chart.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <map>

// Drives the real windows opened from the main window, with dialogs replaced by a fake that
// records messages and save options and answers save dialogs from a queue of names. m_tpu is the
// TPU calculator window opened once for the whole run and shared by the tests.
class TestChartExport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void menuOnRequest();
    void tpuVerticalChartTable();
    void tableKeepsPointsWhateverTheLocale();
    void coverageTableHoldsSingleHeadCurve();
    void pictureFiles();
    void copyToClipboard();
    void failedSaveKeepsTheOldFile();
    void tableCases_data();
    void tableCases();
    void suggestedNames();
    void filterChoosesTheExtension();

private:
    // Looked up each time, so each test works on whichever chart the window holds at that moment.
    LineChart *tvuChart() const { return mustFind<LineChart>(m_tpu, QStringLiteral("TVU_Calc_Chart")); }
    QMenu *openMenu(LineChart *chart);
    // Chooses a menu command with the save dialog answering `path`.
    void choose(LineChart *chart, const char *action, const QString &path);
    QByteArray saveTable(LineChart *chart);
    QByteArray readFile(const QString &path) const;

    // The fake installed in initTestCase and used for the whole run.
    FakeDialogs *m_dialogs = nullptr;
    QWidget *m_main = nullptr;
    QWidget *m_tpu = nullptr;
    QTemporaryDir m_dir;
    // Numbers the saved tables table1.csv, table2.csv and so on, so no comparison reads the file
    // of an earlier save.
    int m_saved = 0;
};

void TestChartExport::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Installed before startUp, so the windows created there already use the fake.
    m_dialogs = installFakeDialogs();
    m_main = startUp();
    m_main->show();
    chooseMenu(m_main, QStringLiteral("Vex"));
    // last() takes the most recently opened window of that name.
    m_tpu = windowsNamed(QStringLiteral("TPU_Calculator")).last();
    QVERIFY(QTest::qWaitForWindowExposed(m_tpu));
}

void TestChartExport::init()
{
    // Clears the recorded messages and options, so each test's checks on errors and on
    // saveOptions.last() see only what that test caused.
    m_dialogs->clear();
    m_dialogs->saveOptions.clear();
}

QMenu *TestChartExport::openMenu(LineChart *chart)
{
    // Through the window, as the window system delivers a click: that is where
    // a right click becomes a context menu request.
    QWidget *window = chart->window();
    // The point is mapped to window coordinates because the click goes to the window handle, not
    // to the chart.
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, chart->mapTo(window, chart->rect().center()));
    auto *menu = chart->findChild<QMenu *>(QStringLiteral("chartMenu"));
    // Gives nullptr both when no menu exists and when one exists but did not open.
    if (menu && !menu->isVisible())
        return nullptr;
    return menu;
}

void TestChartExport::choose(LineChart *chart, const char *action, const QString &path)
{
    QMenu *menu = openMenu(chart);
    QVERIFY(menu);
    // The name is queued before the action is triggered, so the save dialog that the action opens
    // can take it. An empty name stands for a cancelled dialog.
    m_dialogs->saveNames.push_back(path);
    mustFind<QAction>(menu, QString::fromLatin1(action))->trigger();
    menu->hide();
}

QByteArray TestChartExport::readFile(const QString &path) const
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray TestChartExport::saveTable(LineChart *chart)
{
    const QString path = m_dir.filePath(QStringLiteral("table%1.csv").arg(++m_saved));
    choose(chart, "actSaveData", path);
    return readFile(path);
}

// Lines split at CR LF; fails on a line end of another kind.
static QList<QByteArrayList> csvRows(const QByteArray &csv)
{
    QList<QByteArrayList> rows;
    // Returns no rows when the text does not end in CR LF or contains a bare LF, so the callers'
    // size checks fail. For example, "x,a\r\n0,1\r\n" becomes "x,a\n0,1", then the rows [x,a] and
    // [0,1].
    if (!csv.endsWith("\r\n") || csv.count('\n') != csv.count("\r\n"))
        return rows;
    for (const QByteArray &line : QByteArray(csv).replace("\r\n", "\n").chopped(1).split('\n'))
        rows << line.split(',');
    return rows;
}

static double cellValue(const QByteArray &cell)
{
    bool ok = false;
    const double v = cell.toDouble(&ok); // C locale: a point always
    // A cell that is empty or not a number gives NaN instead of 0.
    return ok ? v : qQNaN();
}

void TestChartExport::menuOnRequest()
{
    // None before it is asked for; the right button or the Menu key opens it.
    LineChart *chart = tvuChart();
    // The menu is created only on the first request, so the chart has no QMenu child yet.
    QVERIFY(!chart->findChild<QMenu *>());
    QMenu *menu = openMenu(chart);
    QVERIFY(menu);
    QStringList texts;
    for (QAction *a : menu->actions())
        texts << a->text();
    QCOMPARE(texts, (QStringList{"Copy image", "Save image\u2026", "Save data as CSV\u2026"}));
    // The copy command carries the platform's standard copy shortcut.
    QCOMPARE(menu->actions().first()->shortcut(), QKeySequence(QKeySequence::Copy));
    menu->hide();

    // The chart takes focus by click only, so a click is needed before the keyboard request can
    // reach it.
    QTest::mouseClick(chart, Qt::LeftButton, {}, chart->rect().center());
    QVERIFY(chart->hasFocus());
    // The Menu key: the window system asks the window, which asks the widget
    // with the focus.
    QContextMenuEvent fromKeyboard(QContextMenuEvent::Keyboard, QPoint(), QPoint());
    QCoreApplication::sendEvent(chart->window()->windowHandle(), &fromKeyboard);
    QVERIFY(menu->isVisible());
    // A menu opened from the keyboard appears at a point inside the chart.
    QVERIFY(chart->rect().contains(chart->mapFromGlobal(menu->pos())));
    menu->hide();
    // Tab does not stop at a chart: the window's field order is unchanged.
    QCOMPARE(chart->focusPolicy(), Qt::ClickFocus);
}

void TestChartExport::tpuVerticalChartTable()
{
    LineChart *chart = tvuChart();
    const QByteArray csv = saveTable(chart);
    const QList<QByteArrayList> rows = csvRows(csv);
    // The header plus at least two lines; on failure the first 200 bytes of the file are shown.
    QVERIFY2(rows.size() > 2, csv.left(200));
    QCOMPARE(m_dialogs->saveOptions.last().initialName, QStringLiteral("TVU Calculation.csv"));
    QCOMPARE(m_dialogs->saveOptions.last().filter, QStringLiteral("CSV file|*.csv"));

    // The visible series in legend order; both halves of the swath under one
    // header. The axis has no title.
    QCOMPARE(rows.first(), (QByteArrayList{"x", "TVU", "IHO Special", "FSIS-44 Exclusive", "NL Order A"}));
    QStringList legend;
    for (int s : chart->legendSeries())
        legend << chart->seriesName(s).trimmed();
    // The header after x must match the legend names, trimmed, in legend order.
    QCOMPARE(QByteArrayList(rows.first().mid(1)).join(','), legend.join(',').toLatin1());

    // One line per distinct beam angle, ascending, every cell filled, and every
    // point of every visible series read back exactly.
    std::map<double, int> lineOf;
    for (int s = 0; s < chart->seriesCount(); ++s)
        if (chart->isSeriesVisible(s))
            for (QPointF p : chart->seriesPoints(s))
                lineOf[p.x()] = 0;
    QCOMPARE(rows.size() - 1, qsizetype(lineOf.size()));
    int line = 1;
    for (auto &[x, row] : lineOf) {
        row = line++;
        QCOMPARE(cellValue(rows[row][0]), x);
        QCOMPARE(rows[row].size(), 5);
        for (const QByteArray &cell : rows[row])
            QVERIFY(!cell.isEmpty());
    }
    const QList<int> shown = chart->legendSeries();
    for (int s = 0; s < chart->seriesCount(); ++s) {
        if (!chart->isSeriesVisible(s))
            continue;
        // A series not in the legend shares the column of the series just before it. For example,
        // with series 2 outside the legend, s = 2 looks up series 1 and writes to that column.
        const int column = 1 + int(shown.indexOf(s - (chart->isSeriesInLegend(s) ? 0 : 1)));
        for (QPointF p : chart->seriesPoints(s))
            QCOMPARE(cellValue(rows[lineOf[p.x()]][column]), p.y());
    }

    // The TVU straight down is the smallest: the "Min TVU" field's figure.
    const QByteArrayList &nadir = rows[lineOf.at(0.0)];
    QCOMPARE(nadir[0], QByteArray("0"));
    const QString minTvu = mustFind<QLineEdit>(m_tpu, QStringLiteral("edt_Min_TVU"))->text();
    // The nadir value, formatted to 3 decimals after "± ", must equal the text of the calculator's
    // own field.
    QCOMPARE(QStringLiteral("± ") + num::fixed(cellValue(nadir[1]), 0, 3), minTvu);

    // Zoomed in, the table still holds every point.
    chart->zoomTo(QRectF(QPointF(-5, chart->yMin()), QPointF(5, chart->yMax())));
    QVERIFY(chart->isZoomed());
    QCOMPARE(saveTable(chart), csv);
    chart->resetZoom();

    // A standard switched off leaves the table; switched on, it comes back.
    auto *special = mustFind<QCheckBox>(m_tpu, QStringLiteral("ckb_IHO_Special"));
    // Each click toggles the checkbox, so the second click restores the full table.
    special->click();
    QCOMPARE(csvRows(saveTable(chart)).first(), (QByteArrayList{"x", "TVU", "FSIS-44 Exclusive", "NL Order A"}));
    special->click();
    QCOMPARE(saveTable(chart), csv);
    QVERIFY(m_dialogs->errors.isEmpty());
}

void TestChartExport::tableKeepsPointsWhateverTheLocale()
{
    LineChart *chart = tvuChart();
    const QByteArray before = saveTable(chart);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The C library's numbers too, where the machine has the locale.
    const bool cLocale = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    // The save is made under both locales, and both are restored before any comparison. A failing
    // QCOMPARE returns at once and would otherwise leave the German locale set for later tests.
    const QByteArray after = saveTable(chart);
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_NUMERIC, "C");
    if (!cLocale)
        qInfo("de_DE.UTF-8 is not installed: checked under Qt's German locale only");
    QCOMPARE(after, before);
    QVERIFY(before.contains('.'));
    for (const QByteArrayList &row : csvRows(after))
        QCOMPARE(row.size(), 5);
}

void TestChartExport::coverageTableHoldsSingleHeadCurve()
{
    chooseMenu(m_main, QStringLiteral("V2CoverageCalculation1"));
    QWidget *coverage = windowsNamed(QStringLiteral("V2IdazuCoverage")).last();
    auto *chart = mustFind<LineChart>(coverage, QStringLiteral("Coverage"));
    const QList<QPointF> single = chart->seriesPoints(1);
    QVERIFY(single.size() > 10);

    const QList<QByteArrayList> rows = csvRows(saveTable(chart));
    QCOMPARE(m_dialogs->saveOptions.last().initialName, QStringLiteral("Swath Width vs. Depth.csv"));
    // The single-head column may be empty where that curve has no point at a depth; such lines are
    // skipped below.
    QCOMPARE(rows.first(), (QByteArrayList{"Depth (m)", "Dual Head Coverage", "Single Head Coverage"}));
    std::map<double, double> table;
    for (const QByteArrayList &row : rows.mid(1)) {
        QCOMPARE(row.size(), 3);
        if (!row[2].isEmpty())
            table[cellValue(row[0])] = cellValue(row[2]);
    }
    // Every point of series 1 must appear at its own depth with its exact value.
    for (QPointF p : single)
        QCOMPARE(table.at(p.x()), p.y());
    coverage->close();
}

void TestChartExport::pictureFiles()
{
    LineChart *chart = tvuChart();
    // PNG at twice the chart's size on screen.
    const QString png = m_dir.filePath(QStringLiteral("tvu.png"));
    choose(chart, "actSaveImage", png);
    const SaveDialogOptions &asked = m_dialogs->saveOptions.last();
    QCOMPARE(asked.initialName, QStringLiteral("TVU Calculation.png"));
    QCOMPARE(qtFileFilter(asked.filter), QStringLiteral("PNG image (*.png);;SVG drawing (*.svg)"));
    QImage image(png, "PNG");
    // The PNG is twice the chart's on-screen size in each direction.
    QCOMPARE(image.size(), chart->size() * 2);
    // Drawn, not blank: the black TVU curve is in it.
    bool black = false;
    // Every second pixel in each direction is sampled, stopping at the first pure black one.
    for (int y = 0; y < image.height() && !black; y += 2)
        for (int x = 0; x < image.width() && !black; x += 2)
            black = image.pixelColor(x, y) == Qt::black;
    QVERIFY(black);

    // SVG: vectors that another program draws.
    const QString svg = m_dir.filePath(QStringLiteral("tvu.svg"));
    choose(chart, "actSaveImage", svg);
    const QByteArray drawing = readFile(svg);
    QVERIFY(drawing.contains("<svg"));
    QVERIFY(drawing.contains("TVU Calculation"));
    // No embedded image element means the drawing is vectors, not a raster inside an SVG.
    QVERIFY(!drawing.contains("<image"));
    const QString converted = m_dir.filePath(QStringLiteral("converted.png"));
    QProcess rsvg;
    rsvg.start(QStringLiteral("rsvg-convert"), {QStringLiteral("-o"), converted, svg});
    // rsvg-convert must be on the path and finish within 30 seconds. A zero exit code and a
    // picture over 100 pixels each way show the file can be drawn.
    QVERIFY(rsvg.waitForFinished(30000));
    QCOMPARE(rsvg.exitCode(), 0);
    const QImage drawn(converted);
    QVERIFY(!drawn.isNull());
    QVERIFY(drawn.width() > 100 && drawn.height() > 100);
    QVERIFY(m_dialogs->errors.isEmpty());

    // Cancelled: nothing written, nothing said.
    choose(chart, "actSaveImage", QString());
    QVERIFY(m_dialogs->errors.isEmpty());
}

void TestChartExport::copyToClipboard()
{
    LineChart *chart = tvuChart();
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    QTest::mouseClick(chart, Qt::LeftButton, {}, chart->rect().center());
    QVERIFY(chart->hasFocus());
    // Ctrl+C is sent to the window, which delivers it to the focused chart.
    QTest::keyClick(chart->window()->windowHandle(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->image().size(), chart->size() * 2);

    // The menu's command, from the other chart.
    auto *thu = mustFind<LineChart>(m_tpu, QStringLiteral("THU_Calc_Chart"));
    clipboard->clear();
    QMenu *menu = openMenu(thu);
    QVERIFY(menu);
    mustFind<QAction>(menu, QStringLiteral("actCopyImage"))->trigger();
    menu->hide();
    QCOMPARE(clipboard->image().size(), thu->size() * 2);
    // Twice the size, drawn as on screen: the same as the printed picture.
    QCOMPARE(clipboard->image().convertToFormat(QImage::Format_ARGB32),
             thu->printImage().convertToFormat(QImage::Format_ARGB32));
}

void TestChartExport::failedSaveKeepsTheOldFile()
{
    LineChart *chart = tvuChart();
    for (const char *action : {"actSaveData", "actSaveImage"}) {
        const QString path = m_dir.filePath(QStringLiteral("kept-%1").arg(QLatin1String(action)));
        QFile old(path);
        // For each save action, a file is written and made read-only. The save must fail with the
        // access message and leave the old contents in place.
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("kept\r\n");
        old.close();
        QVERIFY(old.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        m_dialogs->clear();
        choose(chart, action, path);
        QCOMPARE(m_dialogs->errors, QStringList{"File access denied."});
        QCOMPARE(readFile(path), QByteArray("kept\r\n"));
        // The file must end up either still not writable or with exactly the permissions it had
        // before the save.
        QVERIFY(!QFileInfo(path).isWritable() || QFileInfo(path).permissions() == old.permissions());
    }
    // A folder that does not exist.
    m_dialogs->clear();
    choose(chart, "actSaveData", m_dir.filePath(QStringLiteral("missing/table.csv")));
    // Only the number of messages is checked here, not their text.
    QCOMPARE(m_dialogs->errors.size(), 1);
}

// The table on its own: empty cells, points given twice, vertical steps,
// precision, quoting.
void TestChartExport::tableCases_data()
{
    QTest::addColumn<QString>("xHeader");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QList<QList<QPointF>>>("curves"); // one curve per column
    QTest::addColumn<QStringList>("expected");

    // Each curve fills one column and every distinct x gets one line. Here x = 0 exists only in a,
    // giving "0,1,", and x = 1 only in b, giving "1,,5".
    QTest::newRow("empty cells where a column has no point")
        << "x" << QStringList{"a", "b"} << QList<QList<QPointF>>{{{0, 1}, {2, 3}}, {{1, 5}, {2, 6}}}
        << QStringList{"x,a,b", "0,1,", "1,,5", "2,3,6"};
    QTest::newRow("sorted by x, a point given twice written once, -0 is 0")
        << "Depth (m)" << QStringList{"a"} << QList<QList<QPointF>>{{{3, 1}, {-0.0, 2}, {0, 2}, {3, 1}}}
        << QStringList{"Depth (m),a", "0,2", "3,1"};
    // On one x, a column's values keep their first-seen order with repeats dropped. Column a thus
    // gives 4, 2, 3, and b's single 9 goes on the first line.
    QTest::newRow("vertical step: as many lines as values, in order, repeats once")
        << "x" << QStringList{"a", "b"} << QList<QList<QPointF>>{{{1, 4}, {1, 2}, {1, 4}, {1, 3}, {1, 2}}, {{1, 9}}}
        << QStringList{"x,a,b", "1,4,9", "1,2,", "1,3,"};
    // The lines are sorted by x: 1e-7, then 0.1, then 1e300.
    QTest::newRow("shortest text that reads back")
        << "x" << QStringList{"a"} << QList<QList<QPointF>>{{{0.1, 1.0 / 3}, {1e-7, 123456789.125}, {1e300, -2.5}}}
        << QStringList{"x,a", "1e-07,123456789.125", "0.1,0.3333333333333333", "1e+300,-2.5"};
    // A field containing a comma or quote is wrapped in quotes, with each inner quote doubled.
    QTest::newRow("texts with commas and quotes are quoted")
        << "Depth, m" << QStringList{"say \"a\""} << QList<QList<QPointF>>{{{1, 2}}}
        << QStringList{"\"Depth, m\",\"say \"\"a\"\"\"", "1,2"};
    QTest::newRow("no points: the header alone")
        << "x" << QStringList{"a"} << QList<QList<QPointF>>{{}} << QStringList{"x,a"};
}

void TestChartExport::tableCases()
{
    QFETCH(QString, xHeader);
    QFETCH(QStringList, headers);
    QFETCH(QList<QList<QPointF>>, curves);
    QFETCH(QStringList, expected);
    std::vector<chart_export::Column> columns;
    for (int i = 0; i < headers.size(); ++i)
        columns.push_back({headers[i], {curves[i]}});
    QCOMPARE(chart_export::csvTable(xHeader, columns), expected);
}

void TestChartExport::suggestedNames()
{
    using chart_export::fileNameFor;
    QCOMPARE(fileNameFor(QStringLiteral("TVU Calculation"), QStringLiteral("png")),
             QStringLiteral("TVU Calculation.png"));
    // The slash and colon each become an underscore, and the line break becomes a space.
    QCOMPARE(fileNameFor(QStringLiteral("Allowed TVU / THU:\n1 m"), QStringLiteral("csv")),
             QStringLiteral("Allowed TVU _ THU_ 1 m.csv"));
    // A chart with no title gets the name "Chart".
    QCOMPARE(fileNameFor(QString(), QStringLiteral("svg")), QStringLiteral("Chart.svg"));
}

// The program's own save dialog: a name typed without an extension takes the
// chosen filter's.
void TestChartExport::filterChoosesTheExtension()
{
    // The real dialogs are installed only for this test; the fake is kept in `fake` and put back
    // afterwards.
    auto fake = setDialogs(std::make_unique<Dialogs>());
    QString seen;
    // The timer fires once the modal file dialog's event loop is running. The dialog's child
    // widgets are found by name only because the program uses Qt's own dialog.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (types && name) {
            types->setCurrentIndex(1);
            // setCurrentIndex alone emits neither signal; both are emitted by hand, as a user's
            // choice would emit them.
            emit types->activated(1); // what a choice in the list sends
            emit types->textActivated(types->currentText());
            name->setText(QStringLiteral("drawing"));
            seen = types->currentText();
        }
        // accept is called through the meta-object, as a queued click would reach it.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    SaveDialogOptions options;
    options.filter = QStringLiteral("PNG image|*.png|SVG drawing|*.svg");
    options.defaultSuffix = QStringLiteral("png");
    options.startFolder = m_dir.path();
    const QString path = dialogs().saveFileName(nullptr, options);
    setDialogs(std::move(fake));
    QCOMPARE(seen, QStringLiteral("SVG drawing (*.svg)"));
    // The typed name takes the chosen SVG filter's extension, not the default suffix png.
    QCOMPARE(path, m_dir.filePath(QStringLiteral("drawing.svg")));
}

QUILLMAR_TEST_MAIN(TestChartExport)
#include "tst_chart_export.moc"
