// The results file of the coverage window, saved through its button and
// compared byte for byte with files written from the report layout.
#include "app/startup.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

// Saves the coverage window's results through its button while fake dialogs answer, then checks
// the file. One main window serves the whole run, and init opens a new coverage window for each
// test and each data row.
class TestCoverageReport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    // Closing here keeps one row's inputs out of the next, since init opens a fresh window each
    // time.
    void cleanup() { m_window->close(); }

    void savedFileMatchesFixture_data();
    void savedFileMatchesFixture();
    void cancelWritesNothing();
    void failedSaveKeepsOldFile();

private:
    // Pasted as a whole, so that no intermediate text is normalised on the way.
    void paste(const char *name, const QString &text)
    {
        auto *edit = mustFind<QLineEdit>(m_window, QString::fromLatin1(name));
        // Selecting everything first makes insert replace the old text instead of adding to it.
        edit->selectAll();
        edit->insert(text);
    }
    void click(const char *name) { mustFind<QRadioButton>(m_window, QString::fromLatin1(name))->click(); }
    void save() { mustFind<QPushButton>(m_window, QStringLiteral("btnSavetoTxt"))->click(); }
    static QByteArray contents(const QString &path)
    {
        QFile f(path);
        // A missing file yields a marker instead of empty bytes, so it can never compare equal to
        // an empty fixture.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    FakeDialogs *m_dialogs = nullptr;
    QWidget *m_main = nullptr;
    QWidget *m_window = nullptr;
    QTemporaryDir m_dir;
};

void TestCoverageReport::initTestCase()
{
    m_dialogs = installFakeDialogs();
    m_main = startUp();
    m_main->show();
}

void TestCoverageReport::init()
{
    // saveOptions is emptied as well, because savedFileMatchesFixture expects exactly one entry
    // after its single save.
    m_dialogs->clear();
    m_dialogs->saveOptions.clear();
    chooseMenu(m_main, QStringLiteral("V2CoverageCalculation1"));
    // Each menu choice opens a new window, and the last one with this name is the one just opened.
    m_window = windowsNamed(QStringLiteral("V2IdazuCoverage")).last();
}

void TestCoverageReport::savedFileMatchesFixture_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("single head EA") << "single_head_ea.txt";
    QTest::newRow("dual head ED") << "dual_head_ed.txt";
    // Saved before any change: the first recomputation's results.
    QTest::newRow("defaults at once") << "defaults.txt";
}

void TestCoverageReport::savedFileMatchesFixture()
{
    QFETCH(QString, fixture);
    // The defaults row matches neither branch and saves the results with nothing changed.
    if (fixture == QLatin1String("single_head_ea.txt")) {
        click("rbnDuziv2026");
        paste("edtFreq", QStringLiteral("300"));
        paste("edtmount_ang", QStringLiteral("4"));
        paste("edtRotate", QStringLiteral("-5"));
        paste("edtRange_select", QStringLiteral("150"));
        paste("edtAltitude", QStringLiteral("25"));
        paste("edtSelect_Beam_Angle", QStringLiteral("20"));
        paste("edtSpeed_input", QStringLiteral("5"));
        click("rbn1024");
        paste("edtLengthAlong", QStringLiteral("3"));
    } else if (fixture == QLatin1String("dual_head_ed.txt")) {
        click("rbnZedav2022");
        click("rbnDual_h");
        paste("edtSector", QStringLiteral("150"));
        paste("edtmount_ang", QStringLiteral("-20"));
        paste("edtSelect_distance", QStringLiteral("2"));
        click("rbnm_per_s");
        paste("edtSpeed_input", QStringLiteral("3"));
        click("rbnED");
        paste("edtLengthAlong", QStringLiteral("5"));
    }
    // A refused input would show up only as a fixture mismatch, so both dialog lists must still be
    // empty here.
    QCOMPARE(m_dialogs->errors, QStringList());
    QCOMPARE(m_dialogs->messages, QStringList());

    const QString path = m_dir.filePath(fixture);
    // The queued path becomes the save dialog's answer.
    m_dialogs->saveNames.push_back(path);
    save();
    QCOMPARE(m_dialogs->errors, QStringList());
    QCOMPARE(m_dialogs->saveOptions.size(), 1);
    const SaveDialogOptions &options = m_dialogs->saveOptions.first();
    QCOMPARE(options.initialName, QStringLiteral("SonarCalcutation.txt"));
    QCOMPARE(options.filter, QString());
    QVERIFY(options.overwritePrompt);
    QVERIFY(options.createPrompt);

    // QStringLiteral needs a literal, so QUILLMAR_TEST_DATA must expand to one that joins the
    // adjacent string.
    const QByteArray expected = contents(QStringLiteral(QUILLMAR_TEST_DATA "/fixtures/") + fixture);
    const QByteArray saved = contents(path);
    // Line by line first, for a readable failure; then every byte.
    QCOMPARE(saved.split('\n'), expected.split('\n'));
    QCOMPARE(saved, expected);
}

void TestCoverageReport::cancelWritesNothing()
{
    save(); // no name queued: the dialog is cancelled
    QCOMPARE(m_dialogs->saveOptions.size(), 1);
    QCOMPARE(m_dialogs->errors, QStringList());
    // No file under the dialog's initial name may appear in the temporary directory.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).contains("SonarCalcutation.txt"), false);
}

void TestCoverageReport::failedSaveKeepsOldFile()
{
    const QString path = m_dir.filePath(QStringLiteral("old.txt"));
    {
        // Its own scope closes the file, so the five bytes are on disk before the save.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("OLD\r\n");
    }
    // A file-size limit makes the write fail part-way, for root too.
    signal(SIGXFSZ, SIG_IGN);
    // Ignoring SIGXFSZ makes a write past the limit return an error instead of ending the process.
    // Only the soft limit drops to 100 bytes, and the old pair is kept for restoring.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit tight = old;
    tight.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &tight);
    m_dialogs->saveNames.push_back(path);
    save();
    // Restored before any check, since a failing QCOMPARE returns at once and would leave the
    // limit on for later tests.
    setrlimit(RLIMIT_FSIZE, &old);
    QCOMPARE(m_dialogs->errors, QStringList{QStringLiteral("Disk full.")});
    // The failed save leaves the old five bytes as they were.
    QCOMPARE(contents(path), QByteArray("OLD\r\n"));
    QCOMPARE(mustFind<QLineEdit>(m_window, QStringLiteral("edtNo_5"))->text(), QStringLiteral("  55"));
}

QUILLMAR_TEST_MAIN(TestCoverageReport)
#include "tst_coverage_report.moc"
