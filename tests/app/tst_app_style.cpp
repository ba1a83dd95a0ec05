// The application's style draws line-edit panels from kept pixmaps: they must
// look exactly like the base style's own drawing, for every look, and a new
// look (colours, size, state) must never reuse another's pixmap.
#include "app/app_style.h"
#include "support/test_support.h"

#include <QLineEdit>
#include <QPainter>
#include <QStyleFactory>

class TestAppStyle : public QObject
{
    Q_OBJECT
private slots:
    void panelsLookAsDrawnDirectly_data();
    void panelsLookAsDrawnDirectly();
};

namespace
{

QImage render(QLineEdit &edit)
{
    QImage image(edit.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(200, 220, 240)); // a coloured window behind the edit
    QPainter painter(&image);
    edit.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Largest difference of a colour channel between the two pictures.
int difference(const QImage &a, const QImage &b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return worst;
}

} // namespace

void TestAppStyle::panelsLookAsDrawnDirectly_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("base"); // invalid: the palette's own
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("frame");
    // The same size in different looks, one after the other: each must get its own pixmap.
    QTest::newRow("plain") << QSize(110, 26) << QColor() << true << false << true;
    QTest::newRow("read-only result") << QSize(110, 26) << QColor() << true << true << true;
    QTest::newRow("pale green result") << QSize(110, 26) << QColor(200, 240, 200) << true << true << true;
    QTest::newRow("pale red") << QSize(110, 26) << QColor(255, 200, 200) << true << false << true;
    QTest::newRow("disabled") << QSize(110, 26) << QColor() << false << false << true;
    QTest::newRow("no frame") << QSize(110, 26) << QColor() << true << false << false;
    QTest::newRow("small") << QSize(40, 20) << QColor() << true << false << true;
    QTest::newRow("large") << QSize(320, 48) << QColor(255, 255, 200) << true << false << true;
}

void TestAppStyle::panelsLookAsDrawnDirectly()
{
    QFETCH(QSize, size);
    QFETCH(QColor, base);
    QFETCH(bool, enabled);
    QFETCH(bool, readOnly);
    QFETCH(bool, frame);
    QStyle *plainStyle = QStyleFactory::create(QStringLiteral("Fusion"));
    AppStyle cachedStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QLineEdit plain, cached;
    plain.setStyle(plainStyle);
    cached.setStyle(&cachedStyle);
    for (QLineEdit *edit : {&plain, &cached}) {
        edit->resize(size);
        edit->setText(QStringLiteral("± 0.091"));
        edit->setEnabled(enabled);
        edit->setReadOnly(readOnly);
        edit->setFrame(frame);
        if (base.isValid()) {
            QPalette p = edit->palette();
            p.setColor(QPalette::Base, base);
            edit->setPalette(p);
        }
    }
    const QImage expected = render(plain);
    QVERIFY(difference(render(cached), expected) <= 1); // drawn into the pixmap
    QVERIFY(difference(render(cached), expected) <= 1); // from the kept pixmap
    delete plainStyle;
}

QUILLMAR_TEST_MAIN(TestAppStyle)
#include "tst_app_style.moc"
