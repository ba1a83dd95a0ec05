// The PDF writer checked with real PDF tools: qpdf, pdftotext -bbox, pdfimages, pdffonts.
#include "common/errors.h"
#include "components/pdfwriter/pdf_writer.h"
#include "support/pdf_probe.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {
// One word's bounding box as reported by pdfWords.
struct Word {
    double xMin, yMin, xMax, yMax;
};

// The first box of each word.
QMap<QString, Word> words(const QString &pdf)
{
    // Keyed by the word's text; a later word with the same text is skipped, so lookups below see
    // the first occurrence.
    QMap<QString, Word> out;
    for (const PdfWord &w : pdfWords(pdf))
        if (!out.contains(w.text))
            out.insert(w.text, {w.xMin, w.yMin, w.xMax, w.yMax});
    return out;
}
} // namespace

class TestPdfWriter : public QObject {
    Q_OBJECT
private slots:
    void arialIsMetricCompatible();
    void pageTextImageAndLayout();
    void uncreatableFileMessage();
};

void TestPdfWriter::arialIsMetricCompatible()
{
    // Passes only where font lookup resolves Arial to Liberation Sans, whose widths match Arial's.
    // The pdffonts check below depends on the same substitution.
    QFont arial(QStringLiteral("Arial"));
    QCOMPARE(QFontInfo(arial).family(), QStringLiteral("Liberation Sans"));
}

void TestPdfWriter::pageTextImageAndLayout()
{
    QTemporaryDir dir;
    const QString bmp = dir.filePath(QStringLiteral("pic.bmp"));
    // Red pixels at y = (x * x / 400) mod 200 on white, so the picture is not one flat colour.
    QImage pic(400, 200, QImage::Format_RGB32);
    pic.fill(Qt::white);
    for (int x = 0; x < 400; ++x)
        pic.setPixel(x, (x * x / 400) % 200, qRgb(200, 0, 0));
    QVERIFY(pic.save(bmp, "BMP"));

    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    // Writing twice to one path checks that the second document replaces the first.
    for (int pass = 0; pass < 2; ++pass) { // the second pass overwrites
        PdfWriter pdf(path);
        pdf.setOneColumnLayout(true);
        pdf.beginDoc();
        pdf.setFont(QStringLiteral("Arial"), 20, PdfWriter::Bold | PdfWriter::Underline);
        pdf.textOut(190, 20, QStringLiteral("Heading"));
        pdf.setFont(QStringLiteral("Arial"), 12);
        pdf.textOut(470, 175, QStringLiteral("\u00B1 0.091"));
        pdf.textOut(60, 385, QStringLiteral("Swath:          140 \u00B0"));
        pdf.drawImageFile(bmp, QRectF(70, 150, 380, 200));
        pdf.drawRect(QRectF(50, 70, 500, 30));
        pdf.drawLine(QPointF(300, 70), QPointF(300, 130));
        pdf.endDoc();
    }

    int code = -1;
    // qpdf --check exits with 0 only when it finds the file's structure sound.
    runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}, &code);
    QCOMPARE(code, 0);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().contains("/PageLayout /OneColumn"));

    const auto w = words(path);
    QVERIFY(w.contains("Heading"));
    // The word box puts Heading within 1 unit of the x given to textOut, and within 5 of its y.
    QVERIFY(qAbs(w["Heading"].xMin - 190) < 1);
    QVERIFY(qAbs(w["Heading"].yMin - 20) < 5);
    // The ± is followed by a space, so it is its own word with its own box.
    QVERIFY(qAbs(w["\u00B1"].xMin - 470) < 1);
    QVERIFY(qAbs(w["\u00B1"].yMin - 175) < 4);
    QVERIFY(w.contains("\u00B0"));
    QVERIFY(qAbs(w["Swath:"].xMin - 60) < 1);

    const QString images = runProgram(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    // The BMP ends up as exactly one embedded image, which pdfimages lists as jpeg.
    QCOMPARE(images.count(QStringLiteral("jpeg")), 1);
    QVERIFY(runProgram(QStringLiteral("pdffonts"), {path}).contains(QStringLiteral("LiberationSans")));
    // 595 x 842 points is the A4 page size.
    QCOMPARE(runProgram(QStringLiteral("pdfinfo"), {path}).contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 842")), true);
}

void TestPdfWriter::uncreatableFileMessage()
{
    QTemporaryDir dir;
    // The subfolder missing does not exist, so the file cannot be created there.
    const QString path = dir.filePath(QStringLiteral("missing/TPU_Report.pdf"));
    PdfWriter pdf(path);
    pdf.beginDoc();
    pdf.textOut(10, 10, QStringLiteral("x"));
    try {
        // The failure surfaces only at endDoc; construction and beginDoc did not throw.
        pdf.endDoc();
        QFAIL("no error");
    } catch (const QuillmarError &e) {
        QCOMPARE(e.message(), QStringLiteral("Cannot create file \"%1\". No such file or directory").arg(path));
    }
    QVERIFY(!QFile::exists(path));
}

QUILLMAR_TEST_MAIN(TestPdfWriter)
#include "tst_pdf_writer.moc"
