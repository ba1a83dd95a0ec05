// The TPU window's settings file and PDF report, through its own buttons.
#include "app/startup.h"
#include "tpu/tpu_report.h"
#include "tpu/tpu_settings.h"
#include "tpu/tpu_window.h"
#include "support/pdf_probe.h"
#include "support/test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSlider>
#include <QTemporaryDir>

namespace {
// A text item at (x, y): its first word within 1 point of x and within the
// font's ascent below y.
bool hasTextAt(const QList<PdfWord> &words, const QString &text, double x, double y, double size)
{
    // Only the first word is checked, because pdftotext reports each blank-separated word as its
    // own box.
    const QString first = text.split(QChar(' '), Qt::SkipEmptyParts).value(0);
    // Leading blanks of a field's text move its first word right by their width.
    qsizetype blanks = 0;
    while (blanks < text.size() && text[blanks] == QChar(' '))
        ++blanks;
    // Each leading blank widens the right bound by 0.3 of the font size; two blanks at size 12
    // accept an xMin from x−1 to x+8.2.
    const double slack = blanks * size * 0.3;
    for (const PdfWord &w : words)
        if (w.text == first && w.xMin >= x - 1.0 && w.xMin <= x + 1.0 + slack && w.yMin >= y - 1 && w.yMin <= y + size)
            return true;
    return false;
}
} // namespace

// QTest runs the slots in declaration order against one shared TPU window, and several of them
// rely on the state the earlier ones leave behind.
class TestTpuFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void savedDefaultsEqualFixture();
    void saveChangeLoadRestoresEveryField();
    void line18DecidesThePulseLength();
    void depthAboveSliderMaximum();
    void loadingUnderRtkZeroesVesselFields();
    void loadFailures_data();
    void loadFailures();
    void saveThatCannotBeWritten();
    void hostileFilesNeverHang();
    void reportInRtkAndDgnss();
    void reportThatCannotBeCreated();

private:
    // Looks up a line edit by object name; a missing one ends the run.
    QLineEdit *edit(const char *name) { return mustFind<QLineEdit>(m_w, QString::fromLatin1(name)); }
    QString writeFile(const QString &name, const QByteArray &bytes);
    QStringList fieldTexts();
    void setDgnss(bool dgnss);
    void clickButton(const char *name) { QTest::mouseClick(mustFind<QPushButton>(m_w, name), Qt::LeftButton); }

    FakeDialogs *m_dialogs = nullptr;
    TTPU_Calculator *m_w = nullptr;
    // Holds every file the tests write; the directory is removed when the test object is
    // destroyed.
    QTemporaryDir m_dir;
};

void TestTpuFiles::initTestCase()
{
    // The fake is installed before startUp, so scripted answers are in place before any window
    // exists.
    m_dialogs = installFakeDialogs();
    QWidget *main = startUp();
    main->show();
    chooseMenu(main, QStringLiteral("Vex"));
    // windowsNamed returns creation order, so first() is the earliest TPU window.
    m_w = qobject_cast<TTPU_Calculator *>(windowsNamed(QStringLiteral("TPU_Calculator")).first());
    QVERIFY(m_w && m_w->isVisible());
}

// Runs before each test; only the shown texts are cleared, while the queues, saveOptions,
// openOptions and opened keep their contents.
void TestTpuFiles::init() { m_dialogs->clear(); }

QString TestTpuFiles::writeFile(const QString &name, const QByteArray &bytes)
{
    // A file of the same name is overwritten; the path returned is meant to be queued in
    // openNames.
    const QString path = m_dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

QStringList TestTpuFiles::fieldTexts()
{
    QStringList texts;
    // lineFields() maps a file line number to its field name; the result holds 40 texts in
    // file-line order.
    for (int line = 1; line <= 40; ++line)
        texts << edit(qPrintable(tpu_settings::lineFields()[line]))->text();
    return texts;
}

void TestTpuFiles::setDgnss(bool dgnss)
{
    auto *item = mustFind<QRadioButton>(m_w, dgnss ? "rdg_gnss_mode_1" : "rdg_gnss_mode_0");
    // The click lands 8 points from the left edge, on the indicator, so the button toggles; mode_1
    // means DGNSS and mode_0 means RTK.
    QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(8, item->height() / 2));
    QCOMPARE(m_w->isRtk(), !dgnss);
}

void TestTpuFiles::savedDefaultsEqualFixture()
{
    const QString path = m_dir.filePath(QStringLiteral("defaults.tpu"));
    // The queued path answers the save dialog that Button6 opens.
    m_dialogs->saveNames.push_back(path);
    clickButton("Button6");
    QCOMPARE(m_dialogs->saveOptions.last().defaultSuffix, QStringLiteral("tpu"));
    QCOMPARE(m_dialogs->saveOptions.last().filter, QStringLiteral("tpu|*.tpu"));
    // The comparison is byte for byte, so every default value and every line ending must match the
    // fixture.
    QFile saved(path), fixture(QStringLiteral(QUILLMAR_TEST_DATA "/settings_default.tpu"));
    QVERIFY(saved.open(QIODevice::ReadOnly) && fixture.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), fixture.readAll());
    // Cancelling writes nothing.
    clickButton("Button6");
    clickButton("Button7");
    QVERIFY(m_dialogs->errors.isEmpty());
}

void TestTpuFiles::saveChangeLoadRestoresEveryField()
{
    // DGNSS comes first because loading under RTK zeroes the vessel fields, which would spoil the
    // round trip.
    setDgnss(true);
    QStringList edited;
    for (int line = 1; line <= 40; ++line) {
        const QString name = tpu_settings::lineFields()[line];
        if (line == 11 || line == 18 || line == 26)
            continue; // the pulse length again
        const bool text = name.startsWith(QLatin1String("edt_Selected")) || (line >= 36 && line <= 39);
        const QString value = text ? QStringLiteral("Name %1 \u00B0").arg(line)
                              : line == 1 ? QStringLiteral("120")
                              : line == 3 ? QStringLiteral("45")
                              : line == 4 ? QStringLiteral("420")
                              : line == 31 ? QStringLiteral("35")
                              : line == 40 ? QStringLiteral("1490")
                                           : QStringLiteral("0.0%1").arg(line);
        typeInto(edit(qPrintable(name)), value);
    }
    QVERIFY(m_dialogs->errors.isEmpty());
    // The snapshot records what the fields show, which may differ from the typed values if the
    // window reformats them.
    const QStringList saved = fieldTexts();
    const QString path = m_dir.filePath(QStringLiteral("round.tpu"));
    m_dialogs->saveNames.push_back(path);
    clickButton("Button6");
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().contains("Name 2 \xB0\r\n")); // one byte for the degree sign

    // A spread of fields is overwritten (text fields 2 and 36 with "x", the rest with "20"), so
    // the load must put them all back.
    for (int line : {1, 2, 5, 12, 19, 28, 31, 36, 40})
        typeInto(edit(qPrintable(tpu_settings::lineFields()[line])), line == 2 || line == 36 ? "x" : "20");
    m_dialogs->openNames.push_back(path);
    clickButton("Button7");
    // The open filter has an empty description before the bar, unlike the save filter.
    QCOMPARE(m_dialogs->openOptions.last().filter, QStringLiteral("|*.tpu"));
    QVERIFY(m_dialogs->errors.isEmpty());
    QCOMPARE(fieldTexts(), saved);
    QCOMPARE(mustFind<QSlider>(m_w, "TrackBar1")->value(), 35);
    // Later tests expect RTK mode.
    setDgnss(false);
}

void TestTpuFiles::line18DecidesThePulseLength()
{
    QStringList lines = tpu_settings::lines(m_w);
    lines[2] = QStringLiteral("40");
    lines[10] = QStringLiteral("999");
    lines[17] = QStringLiteral("55");
    lines[25] = QStringLiteral("777");
    // Written in the saved format: Latin-1, CR LF after every line, including the last.
    m_dialogs->openNames.push_back(writeFile(QStringLiteral("pulse.tpu"), (lines.join("\r\n") + "\r\n").toLatin1()));
    clickButton("Button7");
    QVERIFY(m_dialogs->errors.isEmpty());
    QCOMPARE(edit("edt_Pulse_duration")->text(), QStringLiteral("55"));
}

void TestTpuFiles::depthAboveSliderMaximum()
{
    QStringList lines = tpu_settings::lines(m_w);
    lines[30] = QStringLiteral("800");
    m_dialogs->openNames.push_back(writeFile(QStringLiteral("deep.tpu"), (lines.join("\r\n") + "\r\n").toLatin1()));
    clickButton("Button7");
    QVERIFY(m_dialogs->errors.isEmpty());
    auto *slider = mustFind<QSlider>(m_w, "TrackBar1");
    QCOMPARE(slider->value(), slider->maximum());
    QCOMPARE(edit("edt_Depth")->text(), QString::number(slider->maximum()));
    QCOMPARE(edit("edt_Depth_main")->text(), QString::number(slider->maximum()));
    // Puts the depth back inside the slider's range for the tests that follow.
    typeInto(edit("edt_Depth"), QStringLiteral("10"));
}

void TestTpuFiles::loadingUnderRtkZeroesVesselFields()
{
    // Depends on the earlier tests having left the window in RTK mode.
    QVERIFY(m_w->isRtk());
    QStringList lines = tpu_settings::lines(m_w);
    for (int index : {27, 28, 29, 32})
        lines[index] = QStringLiteral("0.3");
    m_dialogs->openNames.push_back(writeFile(QStringLiteral("rtk.tpu"), (lines.join("\r\n") + "\r\n").toLatin1()));
    clickButton("Button7");
    QVERIFY(m_dialogs->errors.isEmpty());
    for (const char *name : {"edt_SD_Draft", "edt_SD_Settlement", "edt_SD_Load", "edt_tidal_SD"})
        QCOMPARE(edit(name)->text(), QStringLiteral("0"));
}

void TestTpuFiles::loadFailures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("swath");     // line 1 reaches its field in every case
    QTest::addColumn<QString>("patchYaw");  // line 10
    QTest::addColumn<QString>("sonarX");    // line 5: not reached after a failure at line 4
    QByteArray ten;
    for (const char *l : {"110", "Ten lines", "35", "400", "0.02", "0.02", "0.02", "0.06", "0.06", "0.3"})
        ten += QByteArray(l) + "\r\n";
    QTest::newRow("ten lines") << ten << "List index out of bounds (11)" << "110" << "0.3" << "0.02";
    QByteArray letter = ten;
    letter.replace("400", "4o0");
    QTest::newRow("letter in line 4") << letter << "'4o0' is not a valid integer value." << "110" << "0.2"
                                      << "0.01";
}

void TestTpuFiles::loadFailures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QFETCH(QString, swath);
    QFETCH(QString, patchYaw);
    QFETCH(QString, sonarX);
    // Start from the defaults.
    m_dialogs->openNames.push_back(QStringLiteral(QUILLMAR_TEST_DATA "/settings_default.tpu"));
    clickButton("Button7");
    QVERIFY2(m_dialogs->errors.isEmpty(), qPrintable(m_dialogs->errors.join('|')));

    m_dialogs->openNames.push_back(writeFile(QStringLiteral("bad.tpu"), bytes));
    clickButton("Button7");
    // Exactly one error, with exactly this text.
    QCOMPARE(m_dialogs->errors, QStringList{error});
    QCOMPARE(edit("edt_Swath_width")->text(), swath);
    QCOMPARE(edit("edt_Patch_yaw")->text(), patchYaw);
    QCOMPARE(edit("edt_sonar_x_off")->text(), sonarX);

    // Every write recomputes from all fields, so an unreadable one blocks any
    // later loading until the user mends it.
    typeInto(edit("edt_frq"), QStringLiteral("400"));
    // Cleared so that the check below sees only the reload's errors.
    m_dialogs->clear();
    m_dialogs->openNames.push_back(QStringLiteral(QUILLMAR_TEST_DATA "/settings_default.tpu"));
    clickButton("Button7");
    QVERIFY(m_dialogs->errors.isEmpty());
}

// A save that cannot be written reports the I/O error and touches nothing.
void TestTpuFiles::saveThatCannotBeWritten()
{
    // A directory named like a settings file, so opening it for writing fails.
    const QString folder = m_dir.filePath(QStringLiteral("folder.tpu"));
    QVERIFY(QDir().mkpath(folder));
    m_dialogs->saveNames.push_back(folder);
    clickButton("Button6");
    QCOMPARE(m_dialogs->errors, QStringList{"File access denied."});
    QVERIFY(QFileInfo(folder).isDir());
}

void TestTpuFiles::hostileFilesNeverHang()
{
    const QStringList before = fieldTexts();
    // A missing file must leave every field unchanged.
    m_dialogs->openNames.push_back(m_dir.filePath(QStringLiteral("missing.tpu")));
    clickButton("Button7");
    QCOMPARE(m_dialogs->errors, QStringList{"File does not exist."});
    QCOMPARE(fieldTexts(), before);

    // Eight megabytes of random bytes, and one endless line: read in bounded
    // pieces, written into the fields, and finished at once.
    QByteArray noise(8 << 20, Qt::Uninitialized);
    // The fixed seed makes the bytes the same on every run, so a failure can be repeated.
    QRandomGenerator gen(7);
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = char(gen.bounded(256));
    // The second input is 3 MiB of '7' with no line break.
    for (const QByteArray &bytes : {noise, QByteArray(3 << 20, '7')}) {
        m_dialogs->clear();
        m_dialogs->openNames.push_back(writeFile(QStringLiteral("noise.tpu"), bytes));
        QElapsedTimer t;
        t.start();
        clickButton("Button7");
        // The failure message gives the elapsed milliseconds.
        QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(m_dialogs->errors.size(), 1);
    }
    m_dialogs->clear();
    m_dialogs->openNames.push_back(QStringLiteral(QUILLMAR_TEST_DATA "/settings_default.tpu"));
    clickButton("Button7");
    QVERIFY2(m_dialogs->errors.isEmpty(), qPrintable(m_dialogs->errors.join('|')));
    // The earlier tests end with the defaults loaded, so the fields as they stood before this test
    // must equal the fixture's lines.
    QCOMPARE(tpu_settings::lines(m_w).join('|'), before.join('|'));
}

void TestTpuFiles::reportInRtkAndDgnss()
{
    // Expected text, its top-left position in points as pdftotext reports it, and its font size.
    struct Item {
        QString text;
        double x, y, size;
    };
    // The second report overwrites both files of the first.
    QByteArray firstPicture;
    for (const bool dgnss : {false, true}) {
        setDgnss(dgnss);
        // A different contractor name keeps the two reports apart.
        typeInto(edit("edt_Contractor"), dgnss ? QStringLiteral("Second") : QStringLiteral("First"));
        // Cleared so the comparison below sees only this report being handed to the desktop.
        m_dialogs->opened.clear();
        clickButton("btn_Print_PDF");
        QVERIFY(m_dialogs->errors.isEmpty());
        QFile picture(tpu_report::pictureName());
        QVERIFY(picture.open(QIODevice::ReadOnly));
        if (dgnss)
            QVERIFY(picture.readAll() != firstPicture); // the DGNSS curves
        else
            firstPicture = picture.readAll();
        // reportName() is relative, and the report is opened by its full path in the current
        // directory.
        QCOMPARE(m_dialogs->opened, QStringList{QDir::current().filePath(tpu_report::reportName())});

        const QString pdf = tpu_report::reportName();
        int code = -1;
        // qpdf --check must exit with 0 for the file structure to pass.
        runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}, &code);
        QCOMPARE(code, 0);
        // The listing must mention "jpeg" exactly once: the picture is the only image.
        QCOMPARE(runProgram(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).count(QStringLiteral("jpeg")), 1);
        const QList<PdfWord> words = pdfWords(pdf);
        // Reads the field when called, so the expected texts follow whatever the window currently
        // shows.
        auto value = [&](const char *name) { return edit(name)->text(); };
        QList<Item> items{
            {"TPU Calculation Report", 190, 20, 20},
            {"(Total Propagated Uncertainty)", 215, 45, 12},
            {"Multibeam system: ", 53, 78, 12},
            {value("edt_Selected_sonar"), 170, 78, 12},
            {"Positioning: ", 308, 78, 12},
            {m_w->positioningDescription(), 380, 78, 12},
            {"Motion sensor: ", 53, 110, 12},
            {value("edt_Selected_Motion"), 170, 110, 12},
            {"Heading system: ", 308, 110, 12},
            {value("edt_Selected_Heading"), 410, 110, 12},
            {"Max TVU (m): ", 470, 160, 12},
            {value("edt_Max_TVU"), 470, 175, 12},
            {"Min THU (m): ", 470, 300, 12},
            {value("edt_Min_THU"), 470, 315, 12},
            {"Multibeam Parameters", 60, 365, 14},
            {"Vessel Parameters", 60, 620, 14},
            {"Environmental Parameters", 60, 665, 14},
            {"Swath width:", 60, 385, 12},
            {value("edt_Swath_width"), 140, 385, 12},
            {"Pulse length:", 200, 385, 12},
            {value("edt_Pulse_duration"), 280, 385, 12},
            {"Across-track beamwidth (Nadir):", 60, 400, 12},
            {value("edtAcrossbeam"), 235, 400, 12},
            {"SD Yaw (Patch):", 350, 430, 12},
            {value("edt_Patch_yaw"), 441, 430, 12},
            {"Vertical Accuracy:", 300, 475, 12},
            {value("edt_pos_vertical"), 423, 475, 12},
            {"SD Heave:", 350, 535, 12},
            {value("edt_SD_Heave"), 419, 535, 12},
            {"SD Heading:", 60, 595, 12},
            {value("edt_SD_Heading"), 150, 595, 12},
            {"Depth:", 60, 690, 12},
            {value("edt_Depth"), 112, 690, 12},
            {"Soundvelocity:", 350, 705, 12},
            {value("edt_Soundvelocity"), 435, 705, 12},
            {"Contractor:", 55, 727, 10},
            {value("edt_Contractor"), 55, 740, 9},
            {"Date:", 430, 757, 10},
            {mustFind<QLabel>(m_w, "lbl_Date")->text(), 430, 770, 9},
            {"Quillmar", 70, 800, 7},
        };
        // These labels and values appear only in the DGNSS report.
        if (dgnss)
            items << Item{"SD Draft:", 60, 640, 12} << Item{value("edt_SD_Draft"), 127, 640, 12}
                  << Item{"Tidal SD:", 350, 690, 12} << Item{value("edt_tidal_SD"), 412, 690, 12};
        // On failure the message names the text and the position that was searched.
        for (const Item &item : items)
            QVERIFY2(hasTextAt(words, item.text, item.x, item.y, item.size),
                     qPrintable(QStringLiteral("%1 at %2, %3").arg(item.text).arg(item.x).arg(item.y)));
        // "±" and the value are two words; both are on the page as the field shows them.
        const QList<QPair<const char *, double>> results{
            {"edt_Max_TVU", 175}, {"edt_Min_TVU", 215}, {"edt_Max_THU", 275}, {"edt_Min_THU", 315}};
        // Gathers every word from x 469 rightwards whose top lies between y−1 and y+12, in the
        // order pdftotext lists them, and joins them with single blanks.
        for (const auto &[name, y] : results) {
            QStringList printed;
            for (const PdfWord &w : words)
                if (w.xMin >= 469 && w.yMin >= y - 1 && w.yMin <= y + 12)
                    printed << w.text;
            QCOMPARE(printed.join(QChar(' ')), value(name));
            // Each result reads "± 0." and so lies below one metre.
            QVERIFY(value(name).startsWith(QStringLiteral("\u00B1 0.")));
        }
        // Whether the words "Tidal" and "Draft:" appear tracks the mode, and no word contains
        // "Squat" in either mode.
        const bool hasTidal = std::any_of(words.begin(), words.end(), [](const PdfWord &w) { return w.text == "Tidal"; });
        const bool hasDraft = std::any_of(words.begin(), words.end(), [](const PdfWord &w) { return w.text == "Draft:"; });
        const bool hasSquat = std::any_of(words.begin(), words.end(), [](const PdfWord &w) { return w.text.contains("Squat"); });
        QCOMPARE(hasTidal, dgnss);
        QCOMPARE(hasDraft, dgnss);
        QVERIFY(!hasSquat);
    }
    // Leaves the window in RTK mode for the next test.
    setDgnss(false);
}

void TestTpuFiles::reportThatCannotBeCreated()
{
    // A directory takes the report's name, so creating the PDF fails; the picture is removed so
    // the check below sees it written again.
    QFile::remove(tpu_report::reportName());
    QVERIFY(QDir().mkdir(tpu_report::reportName()));
    QFile::remove(tpu_report::pictureName());
    clickButton("btn_Print_PDF");
    // The directory is removed before any check, so a failing check cannot leave it behind.
    QDir().rmdir(tpu_report::reportName());
    QCOMPARE(m_dialogs->errors.size(), 1);
    // Only the start of the message is fixed; the rest depends on the system's error text, which
    // is printed on failure.
    QVERIFY2(m_dialogs->errors.first().startsWith(
                 QStringLiteral("Cannot create file \"%1\". ").arg(QDir::current().filePath(tpu_report::reportName()))),
             qPrintable(m_dialogs->errors.first()));
    // The picture is written even though the PDF could not be created.
    QVERIFY(QFile::exists(tpu_report::pictureName()));
    // init does not clear opened, so it may still hold the previous test's report path.
    QVERIFY(m_dialogs->opened.isEmpty() || !m_dialogs->opened.last().isEmpty());
}

// Builds main: the private environment first, then the Application, then the test run.
QUILLMAR_TEST_MAIN(TestTpuFiles)
#include "tst_tpu_files.moc"
