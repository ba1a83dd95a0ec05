// The document windows as a user meets them: opened from the menus, looked at,
// resized and double-clicked; their PDFs read back with pdftotext and qpdf.
#include "app/document_windows.h"
#include "app/startup.h"
#include "coverage/coverage_model.h"
#include "planner/planner_model.h"
#include "support/pdf_probe.h"
#include "support/test_support.h"
#include "tpu/tpu_window.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

// Qt Test runs these slots in declaration order against one main window built in initTestCase.
// Windows opened by one slot are never closed, so later slots see them among the top-level
// widgets, and startUpRendersNothing must stay ahead of every slot that opens a document.
class TestDocumentWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void startUpRendersNothing();
    void menuOpensDocument_data();
    void menuOpensDocument();
    void twoWindowsOfOneSheet();
    void bothMenusOpenTheSameKind();
    void pagePictureFits_data();
    void pagePictureFits();
    void resizing_data();
    void resizing();
    void cachedCopyIsRepaired();
    void failingOpenerShowsWhereTheFileIs();

private:
    // Returns the document window that a menu choice created. It returns nullptr when the choice
    // only showed a window that already existed.
    DocumentWindow *open(const QString &itemName);

    // Built once by startUp and shared by every slot; chooseMenu drives its menu bar.
    QWidget *m_main = nullptr;
    // Records the paths passed to the desktop opener and the messages shown, so double-clicks can
    // be checked without launching a reader.
    FakeDialogs *m_dialogs = nullptr;
};

namespace
{
// Expected Label2 texts, trailing space included, because menuOpensDocument compares them exactly;
// each data row picks one of the two.
const QString kReader = QStringLiteral("(Double-click in the text field to open in your PDF reader) ");
const QString kAdobe = QStringLiteral("(Double-click in the text field to open in Adobe Reader) ");

// A page picture worth the name: plenty of dark ink (text and lines) on it.
int inkPixels(QWidget *area)
{
    // Samples every second pixel in both directions, so a 600 x 400 area gives 300 * 200 = 60000
    // samples; a sample counts as ink when its gray level is below 110.
    const QImage shot = area->grab().toImage();
    int ink = 0;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            ink += qGray(shot.pixel(x, y)) < 110;
    return ink;
}

// The roll accuracy the TPU window takes for a motion-sensor preset.
QString tpuRollAccuracy(const QString &presetStart)
{
    // Reads from the live TPU_Calculator window, which already exists because initTestCase runs
    // before any data function.
    auto *combo = mustFind<QComboBox>(TPU_Calculator, QStringLiteral("cbo_Select_Motion"));
    const int index = combo->findText(presetStart, Qt::MatchStartsWith);
    // qFatal ends the whole run, since no data row can be built without the preset.
    if (index < 0)
        qFatal("no motion preset %s", qPrintable(presetStart));
    combo->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, so the signal is raised by hand to run the same
    // handler a user's pick would, which fills edt_SD_Roll.
    emit combo->activated(index); // as a user's choice
    // The field's text is returned as displayed, so the expected figure carries the calculator's
    // own formatting.
    return mustFind<QLineEdit>(TPU_Calculator, QStringLiteral("edt_SD_Roll"))->text();
}

// Builds the exact phrase an acoustic-centre PDF must contain; for example, a preset with
// maxSector 130 and maxAltitude 400 gives "Maximum sector 130°, maximum altitude 400 m". A change
// to the preset and the PDF must therefore agree.
QString sonarFigure(int coverageRow)
{
    const SonarModelPreset &p = sonarModelPresets()[coverageRow];
    return QStringLiteral("Maximum sector %1°, maximum altitude %2 m").arg(p.maxSector).arg(p.maxAltitude);
}
} // namespace

void TestDocumentWindows::initTestCase()
{
    // Installed before any window is used, so double-clicks reach m_dialogs instead of a real
    // reader.
    m_dialogs = installFakeDialogs();
    m_main = startUp();
    m_main->show();
    // Menus are driven only after the main window is actually exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
}

void TestDocumentWindows::startUpRendersNothing()
{
    // Counts only the windows startUp creates, Spec2026 twice among them. None may be visible or
    // have rendered its page before a menu asks for it.
    int hidden = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<DocumentWindow *>(w)) {
            QVERIFY(!window->isVisible());
            QVERIFY2(!window->OleContainer1->isRendered(), qPrintable(window->objectName()));
            ++hidden;
        }
    QCOMPARE(hidden, 13);
}

DocumentWindow *TestDocumentWindows::open(const QString &itemName)
{
    // Snapshots the existing top-level widgets so that the new window can be told apart from older
    // windows of the same class.
    QSet<QWidget *> before;
    for (QWidget *w : QApplication::topLevelWidgets())
        before.insert(w);
    chooseMenu(m_main, itemName);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!before.contains(w))
            if (auto *window = qobject_cast<DocumentWindow *>(w))
                return window;
    return nullptr;
}

void TestDocumentWindows::menuOpensDocument_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("model");  // the name the PDF must carry
    QTest::addColumn<QString>("figure"); // a figure the program's presets use

    const auto &planner = systemPresets();
    // Expected range text for a row of the planner's system presets, taken from its Rmax, so the
    // PDF is checked against the program's own figure.
    const auto rangeOf = [&](int row) { return QStringLiteral("up to %1 m").arg(planner[row].Rmax); };
    const auto sectorOf = [](int row) { return QStringLiteral("%1°").arg(sonarModelPresets()[row].maxSector); };
    QTest::newRow("2020 sheet") << "N2020Specification1"
                                << "TSpec2020"
                                << "Zirur 2020 Specifications"
                                << "Zirur 2020" << kReader << "Zirur 2020" << rangeOf(0);
    QTest::newRow("2022 sheet") << "S1"
                                << "TSpec2022"
                                << "Zedav 2022 Specifications"
                                << "Zedav 2022" << kReader << "Zedav 2022" << rangeOf(2);
    QTest::newRow("2024 sheet") << "N2024Specification1"
                                << "TSpec2024"
                                << "Vadid 2024 Specifications"
                                << "Vadid 2024" << kReader << "Vadid 2024" << sectorOf(2);
    QTest::newRow("2026 sheet") << "N2026Specification1"
                                << "TSpec2026"
                                << "Duziv 2026 Specifications"
                                << "Duziv 2026" << kReader << "Duziv 2026" << rangeOf(7);
    // These roll accuracies come from driving the TPU calculator at data time; the degree sign is
    // appended to match the PDF text.
    const QString typeI = tpuRollAccuracy(QStringLiteral("2 - V2OZ I")) + QStringLiteral("°");
    const QString typeII = tpuRollAccuracy(QStringLiteral("3 - V2OZ II")) + QStringLiteral("°");
    const QString typeIII = tpuRollAccuracy(QStringLiteral("4 - V2OZ III")) + QStringLiteral("°");
    QTest::newRow("V2OZ I") << "V2OZTypeI2"
                            << "TSpecV2OZ_I"
                            << "V2OZ Type I Specification"
                            << "V2OZ - Type I" << kReader << "V2OZ - Type I" << typeI;
    QTest::newRow("V2OZ II") << "V2OZTypeII3"
                             << "TSpecV2OZ_II"
                             << "V2OZ Type II Specification"
                             << "V2OZ - Type II" << kReader << "V2OZ - Type II" << typeII;
    QTest::newRow("V2OZ III") << "V2OZTypeIII1"
                              << "TSpecV2OZ_III"
                              << "V2OZ Type III Specifications"
                              << "V2OZ - Type III" << kReader << "V2OZ - Type III" << typeIII;
    // The motion-sensor menu's items open the same window classes as the specification items.
    // V2OZTypeII2 is that menu's Type III entry, so its row expects TSpecV2OZ_III.
    QTest::newRow("motion I") << "V2OZTypeI1"
                              << "TSpecV2OZ_I"
                              << "V2OZ Type I Specification"
                              << "V2OZ - Type I" << kReader << "V2OZ - Type I" << typeI;
    QTest::newRow("motion III") << "V2OZTypeII2"
                                << "TSpecV2OZ_III"
                                << "V2OZ Type III Specifications"
                                << "V2OZ - Type III" << kReader << "V2OZ - Type III" << typeIII;
    QTest::newRow("2020 drawing") << "N2020AcousticCentre1"
                                  << "TDraw2020"
                                  << "Zirur 2020 - Acoustic Centre"
                                  << "Zirur 2020" << kReader << "Zirur 2020" << sonarFigure(0);
    QTest::newRow("2022 drawing") << "N2022AcousticCentre1"
                                  << "TDraw2022"
                                  << "Zedav 2022 - Acoustic Centre"
                                  << "Zedav 2022" << kAdobe << "Zedav 2022" << sonarFigure(1);
    QTest::newRow("2024 drawing") << "N2024AcousticCentre1"
                                  << "TDraw2024"
                                  << "Vadid 2024 - Acoustic Centre"
                                  << "Vadid 2024" << kReader << "Vadid 2024" << sonarFigure(2);
    // In this row the caption has no dash and Label1 differs from the model name that the PDF must
    // carry.
    QTest::newRow("2026 drawing") << "N2026AcousticCentre1"
                                  << "TDraw2026"
                                  << "Duziv 2026 Acoustic Centre"
                                  << "Acoustic Centre 2026" << kAdobe << "Duziv 2026" << sonarFigure(3);
    // The IMU drawing is checked against the Type II roll accuracy.
    QTest::newRow("IMU drawing") << "V2OZIMUdimensions1"
                                 << "TDrawV2OZ"
                                 << "V2OZ IMU dimensions and centre"
                                 << "V2OZ IMU" << kReader << "V2OZ IMU" << typeII;
}

void TestDocumentWindows::menuOpensDocument()
{
    QFETCH(QString, item);
    QFETCH(QString, className);
    QFETCH(QString, caption);
    QFETCH(QString, title);
    QFETCH(QString, hint);
    QFETCH(QString, model);
    QFETCH(QString, figure);

    DocumentWindow *window = open(item);
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->metaObject()->className(), className);
    QCOMPARE(window->windowTitle(), caption);
    // Every document window opens at 800 x 750, whatever its content.
    QCOMPARE(window->size(), QSize(800, 750));
    QCOMPARE(mustFind<QLabel>(window, QStringLiteral("Label1"))->text(), title);
    auto *hintLabel = mustFind<QLabel>(window, QStringLiteral("Label2"));
    QCOMPARE(hintLabel->text(), hint);
    // No clipped hint: the label holds all of its (possibly wrapped) text.
    QVERIFY(hintLabel->heightForWidth(hintLabel->width()) <= hintLabel->height());
    auto *area = mustFind<DocumentArea>(window, QStringLiteral("OleContainer1"));
    // A blank or failed render stays under the threshold of 1000 dark samples.
    QVERIFY2(inkPixels(area) > 1000, "the page picture is empty");

    // Cleared so that the count below covers only this double-click.
    m_dialogs->opened.clear();
    QTest::mouseDClick(area, Qt::LeftButton, {}, area->rect().center());
    QCOMPARE(m_dialogs->opened.size(), 1);
    const QString pdf = m_dialogs->opened.first();
    // The opener gets an absolute path named after the area's document, so the file can be found
    // independently of the working directory.
    QVERIFY(QFileInfo(pdf).isAbsolute());
    QCOMPARE(QFileInfo(pdf).fileName(), area->document() + QStringLiteral(".pdf"));
    // An empty message list means the opener reported success and no fallback text was shown.
    QVERIFY(m_dialogs->messages.isEmpty());

    // Starts at -1 so that a 0 can only have been set by runProgram.
    int exitCode = -1;
    // -raw keeps text in content-stream order and "-" sends it to standard output, so figures stay
    // on one run of text.
    const QString text =
        runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")}, &exitCode);
    QCOMPARE(exitCode, 0);
    QVERIFY2(text.contains(model), qPrintable(model));
    // The extracted text is printed on failure, so a formatting difference can be seen directly.
    QVERIFY2(text.contains(figure), qPrintable(figure + QStringLiteral(" not in:\n") + text));
    // qpdf --check exits 0 only for a structurally sound file; its report is shown otherwise.
    const QString check = runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}, &exitCode);
    QVERIFY2(exitCode == 0, qPrintable(check));
}

void TestDocumentWindows::twoWindowsOfOneSheet()
{
    DocumentWindow *first = open(QStringLiteral("N2024Specification1"));
    DocumentWindow *second = open(QStringLiteral("N2024Specification1"));
    // Each menu choice creates a fresh window instead of reusing the visible one.
    QVERIFY(first && second && first != second);
    QVERIFY(first->isVisible() && second->isVisible());
    // Both windows show the same document and an identical page picture.
    QCOMPARE(second->OleContainer1->document(), first->OleContainer1->document());
    QCOMPARE(second->OleContainer1->pagePicture(), first->OleContainer1->pagePicture());
    // The Spec2024 global is repointed to the most recently opened window.
    QCOMPARE(static_cast<DocumentWindow *>(Spec2024), second);
}

void TestDocumentWindows::bothMenusOpenTheSameKind()
{
    // The same Type II sheet is reached from the specification menu and from the motion-sensor
    // menu; the class, caption and picture must match.
    DocumentWindow *specs = open(QStringLiteral("V2OZTypeII3"));
    DocumentWindow *motion = open(QStringLiteral("V2OZTypeII1"));
    QVERIFY(specs && motion);
    QCOMPARE(motion->metaObject(), specs->metaObject());
    QCOMPARE(motion->windowTitle(), specs->windowTitle());
    QCOMPARE(motion->OleContainer1->pagePicture(), specs->OleContainer1->pagePicture());
}

void TestDocumentWindows::pagePictureFits_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QSize>("picture");

    // A4 sheets scaled to the height inside the area's frame; drawings one point to a pixel,
    // except the Duziv 2026 one, scaled to the area's width.
    QTest::newRow("2022 sheet") << "S1" << QSize(561, 794);
    QTest::newRow("V2OZ sheet") << "V2OZTypeI1" << QSize(561, 794);
    QTest::newRow("2020 drawing") << "N2020AcousticCentre1" << QSize(600, 490);
    QTest::newRow("IMU drawing") << "V2OZIMUdimensions1" << QSize(760, 600);
    // Scaled to the 800-pixel area width, unlike the other drawings.
    QTest::newRow("2026 drawing") << "N2026AcousticCentre1" << QSize(800, 565);
}

void TestDocumentWindows::pagePictureFits()
{
    QFETCH(QString, item);
    QFETCH(QSize, picture);

    DocumentWindow *window = open(item);
    QVERIFY(window);
    const QRect placed = window->OleContainer1->pictureRect();
    QCOMPARE(placed.size(), picture);
    // Pictures are centred in the area whatever their scale.
    QCOMPARE(placed.center(), window->OleContainer1->rect().center());
}

void TestDocumentWindows::resizing_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("bottomAligned");
    QTest::addColumn<QRect>("area"); // where a fixed area stays

    // Fixed area shared by both sheet rows; it stays put whether the window grows or shrinks.
    const QRect spec(184, 8, 616, 796);
    // Bottom-aligned rows expect the area to follow the window: full width, 670 high, on the
    // bottom edge.
    QTest::newRow("2022 drawing wider") << "N2022AcousticCentre1" << QSize(1100, 750) << true << QRect();
    QTest::newRow("2024 drawing wider and taller") << "N2024AcousticCentre1" << QSize(1000, 900) << true << QRect();
    QTest::newRow("IMU drawing narrower") << "V2OZIMUdimensions1" << QSize(500, 600) << true << QRect();
    QTest::newRow("2020 sheet wider") << "N2020Specification1" << QSize(1200, 800) << false << spec;
    QTest::newRow("V2OZ sheet narrower") << "V2OZTypeIII1" << QSize(300, 200) << false << spec;
    QTest::newRow("2020 drawing wider") << "N2020AcousticCentre1" << QSize(1100, 750) << false
                                        << QRect(72, 104, 616, 796);
    QTest::newRow("2026 drawing wider") << "N2026AcousticCentre1" << QSize(1100, 750) << false
                                        << QRect(0, 72, 800, 678);
    // The expected rectangle follows window->height(). If the window takes height 1, it is (0,
    // -669, 1, 670), which hangs above the top edge.
    QTest::newRow("drawing squeezed to nothing") << "N2022AcousticCentre1" << QSize(1, 1) << true << QRect();
}

void TestDocumentWindows::resizing()
{
    QFETCH(QString, item);
    QFETCH(QSize, size);
    QFETCH(bool, bottomAligned);
    QFETCH(QRect, area);

    DocumentWindow *window = open(item);
    QVERIFY(window);
    // Captured before resizing; neither label may move or change size whatever the window does.
    const QRect labels[2] = {window->Label1->geometry(), window->Label2->geometry()};
    const QRect pictureBefore = window->OleContainer1->pictureRect();
    window->resize(size);
    // Delivers the pending resize events before geometry is read.
    QCoreApplication::processEvents();
    // Forces a synchronous paint before pictureRect is read.
    window->repaint();

    const QRect now = window->OleContainer1->geometry();
    if (bottomAligned) {
        // For example, a 1000 x 900 window expects QRect(0, 230, 1000, 670).
        QCOMPARE(now, QRect(0, window->height() - 670, window->width(), 670));
        // Unscaled and centred: same size, centre on the area's centre.
        const QRect picture = window->OleContainer1->pictureRect();
        QCOMPARE(picture.size(), pictureBefore.size());
        QCOMPARE(picture.center(), window->OleContainer1->rect().center());
    } else {
        QCOMPARE(now, area);
        // A fixed area also keeps its picture in exactly the same place and size.
        QCOMPARE(window->OleContainer1->pictureRect(), pictureBefore);
    }
    QCOMPARE(window->Label1->geometry(), labels[0]);
    QCOMPARE(window->Label2->geometry(), labels[1]);
}

void TestDocumentWindows::cachedCopyIsRepaired()
{
    // The first double-click writes the cached PDF to the path the opener receives.
    DocumentWindow *window = open(QStringLiteral("N2026Specification1"));
    QVERIFY(window);
    m_dialogs->opened.clear();
    QTest::mouseDClick(window->OleContainer1, Qt::LeftButton);
    QCOMPARE(m_dialogs->opened.size(), 1);
    const QString path = m_dialogs->opened.first();
    // The bytes the program embeds for this document; the repaired file must equal them exactly.
    const QByteArray original = DocumentArea::documentData(window->OleContainer1->document());
    QVERIFY(original.startsWith("%PDF"));
    {
        QFile damaged(path);
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("%PDF-1.5 cut short");
    }
    QTest::mouseDClick(window->OleContainer1, Qt::LeftButton);
    QCOMPARE(m_dialogs->opened.size(), 2);
    QFile again(path);
    QVERIFY(again.open(QIODevice::ReadOnly));
    // The second double-click must rewrite the damaged copy rather than reuse it.
    QCOMPARE(again.readAll(), original);
}

void TestDocumentWindows::failingOpenerShowsWhereTheFileIs()
{
    struct NoViewer : FakeDialogs {
        // Records the path like the fake, but reports that no viewer could open it.
        bool openWithDesktop(const QString &path) override
        {
            opened << path;
            return false;
        }
    };
    auto *noViewer = new NoViewer;
    // Ownership passes to setDialogs; noViewer stays usable while it is installed, and the
    // previous dialogs are put back at the end.
    auto previous = setDialogs(std::unique_ptr<Dialogs>(noViewer));
    DocumentWindow *window = open(QStringLiteral("N2020AcousticCentre1"));
    QVERIFY(window);
    QTest::mouseDClick(window->OleContainer1, Qt::LeftButton);
    QCOMPARE(noViewer->opened.size(), 1);
    QCOMPARE(noViewer->messages.size(), 1);
    const QString &message = noViewer->messages.first();
    QVERIFY2(message.contains(QStringLiteral("No PDF reader")), qPrintable(message));
    // The message ends with the file's path, so the user can find the PDF by hand.
    QVERIFY2(message.endsWith(noViewer->opened.first()), qPrintable(message));
    // The PDF is written even though no viewer could open it.
    QVERIFY(QFileInfo::exists(noViewer->opened.first()));
    // Reported as a message, not as an error.
    QVERIFY(noViewer->errors.isEmpty());
    setDialogs(std::move(previous));
}

QUILLMAR_TEST_MAIN(TestDocumentWindows)
#include "tst_document_windows.moc"
