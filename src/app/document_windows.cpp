/*
 * Windows that each show one page of a PDF embedded in the resources. DocumentArea renders page 0
 * into an image, centred in its rectangle, and on a double-click copies the PDF into the cache
 * folder and asks the desktop to open it. DocumentWindow places a title, a hint and one
 * DocumentArea as a DocumentLayout describes. The twelve window classes differ only in the layout
 * they pass, most of them built by sheet() or bottomDrawing(). Rendering waits for the first paint
 * and label sizing for the first show, so hidden windows cost little until they are used.
 */
#include "app/document_windows.h"

#include "common/dialogs.h"
#include "common/errors.h"
#include "common/safe_file.h"
#include "common/window_support.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QStandardPaths>

TSpec2020 *Spec2020 = nullptr;
TSpec2022 *Spec2022 = nullptr;
TSpec2024 *Spec2024 = nullptr;
TSpec2026 *Spec2026 = nullptr;
TSpecV2OZ_I *SpecV2OZ_I = nullptr;
TSpecV2OZ_II *SpecV2OZ_II = nullptr;
TSpecV2OZ_III *SpecV2OZ_III = nullptr;
TDraw2020 *Draw2020 = nullptr;
TDraw2022 *Draw2022 = nullptr;
TDraw2024 *Draw2024 = nullptr;
TDraw2026 *Draw2026 = nullptr;
TDrawV2OZ *DrawV2OZ = nullptr;

// The PDFs are embedded by the build (cmake/documents.cmake) into the static
// library, whose resources need registering before use.
static void initDocumentResources()
{
    // A function-local static is initialised once, so the registration runs on the first call
    // only, however many areas ask for data.
    static const bool done = [] {
        Q_INIT_RESOURCE(documents);
        return true;
    }();
    (void)done;
}

namespace
{

// The hint texts; each drawing window picks one and passes it through its layout.
constexpr const char *kReaderHint = "(Double-click in the text field to open in your PDF reader) ";
constexpr const char *kAdobeHint = "(Double-click in the text field to open in Adobe Reader) ";

// Specification windows: the hint wraps in a narrow column left of the sheet.
constexpr QPoint kSpecTitle(24, 32);
// 127 px wide and 76 px high: Label2 wraps the hint within this box.
constexpr QRect kSpecHint(24, 112, 127, 76);
constexpr QRect kSpecArea(184, 8, 616, 796);
// Drawing windows: a one-line hint (width 0: as wide as its text).
constexpr QRect kDrawHint(152, 37, 0, 19);
// 80 + 670 = 750, the window's initial height, so the area starts out flush with the bottom edge;
// resizeEvent keeps it there.
constexpr QRect kBottomArea(0, 80, 800, 670);

// A specification sheet: title, wrapped hint and the sheet scaled into its place.
constexpr DocumentLayout sheet(const char *instance, const char *caption, const char *title, const char *document)
{
    // A framed area that stays where it is placed, with the page scaled to fit it.
    return {instance,  caption, title, kSpecTitle,      kReaderHint, kSpecHint,
            kSpecArea, false,   true,  PageFit::Scaled, document};
}

// A drawing on an area along the bottom edge, as wide as the window.
constexpr DocumentLayout bottomDrawing(const char *instance, const char *caption, const char *title, QPoint titlePlace,
                                       const char *hint, const char *document)
{
    // An unframed area that is kept along the bottom edge, with the page drawn at its point size.
    return {instance,    caption, title, titlePlace,        hint,    kDrawHint,
            kBottomArea, true,    false, PageFit::Unscaled, document};
}

QLabel *placeLabel(QWidget *parent, const char *name, const char *text, QPoint place, const QFont &font,
                   const QColor &colour)
{
    // An empty size: the label only gets its place here, and DocumentWindow sizes it later.
    auto *label = makeLabel(parent, QString::fromLatin1(text), QRect(place, QSize()), name);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    return label;
}

} // namespace

DocumentArea::DocumentArea(const QString &document, PageFit fit, bool framed, QWidget *parent)
    : QWidget(parent), m_document(document), m_fit(fit), m_framed(framed)
{
    setObjectName(QStringLiteral("OleContainer1"));
    setToolTip(QStringLiteral("Double-click to open the PDF"));
}

// Returns an empty array when no embedded PDF has this name.
QByteArray DocumentArea::documentData(const QString &document)
{
    initDocumentResources();
    QFile file(QStringLiteral(":/documents/%1.pdf").arg(document));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The cached copy is rewritten only when it is missing or its bytes differ from the embedded ones,
// so repeated double-clicks reuse one file. The path is returned whatever writeFileSafely did.
QString DocumentArea::cachedDocumentPath(const QString &document)
{
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/documents");
    const QString path = folder + QLatin1Char('/') + document + QStringLiteral(".pdf");
    const QByteArray data = documentData(document);
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.size() == data.size() && existing.readAll() == data)
        return path;
    existing.close();
    QDir().mkpath(folder);
    writeFileSafely(path, data, SaveFailure::CreateMessage);
    return path;
}

// The bool insets the rectangle by 1 px on each side when framed. For example, a framed 616×796
// area leaves 614×794; a 612×792 pt page scales by height to 613.5×794, which rounds to 614×794.
// An unscaled or empty page size is used as points converted to pixels.
QSize DocumentArea::pictureSize(QSizeF pagePoints) const
{
    const QRect inside = rect().adjusted(m_framed, m_framed, -m_framed, -m_framed);
    if (m_fit == PageFit::Unscaled || pagePoints.isEmpty())
        return pagePoints.toSize();
    return pagePoints.scaled(inside.size(), Qt::KeepAspectRatio).toSize();
}

// The stored picture is reused after a failed load, which is never retried, or while the screen
// scale is unchanged. A change of scale renders the page again.
const QImage &DocumentArea::pagePicture()
{
    // Rendered once, and again on a screen of another scale.
    if (m_rendered && (m_picture.isNull() || m_picture.devicePixelRatio() == devicePixelRatioF()))
        return m_picture;
    m_rendered = true;
    QByteArray data = documentData(m_document);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument pdf;
    pdf.load(&buffer);
    // On a load failure the picture is left as it stands; after resizeEvent cleared it, that is a
    // null image, so nothing is drawn.
    if (pdf.status() != QPdfDocument::Status::Ready || pdf.pageCount() < 1)
        return m_picture;
    const qreal ratio = devicePixelRatioF();
    const QSize size = pictureSize(pdf.pagePointSize(0));
    // Rendered in device pixels and tagged with the ratio. For example, 614×794 at ratio 2 gives a
    // 1228×1588 image that draws at 614×794.
    m_picture = pdf.render(0, size * ratio);
    m_picture.setDevicePixelRatio(ratio);
    return m_picture;
}

QRect DocumentArea::pictureRect()
{
    const QImage &picture = pagePicture();
    // The logical size, centred on the area; an unscaled page larger than the area overflows
    // equally on every side and is clipped.
    QRect placed(QPoint(), picture.deviceIndependentSize().toSize());
    placed.moveCenter(rect().center());
    return placed;
}

void DocumentArea::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect placed = pictureRect();
    // pictureRect() has just brought m_picture up to date, so drawing the member directly is
    // correct.
    painter.drawImage(placed, m_picture);
    if (m_framed) {
        painter.setPen(palette().color(QPalette::Dark));
        // The rectangle is shrunk by 1 px so that its right and bottom lines fall inside the
        // widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// Only scaled pictures depend on the area's size; an unscaled page keeps its image.
void DocumentArea::resizeEvent(QResizeEvent *)
{
    // A picture scaled to the area is rendered again for its new size.
    if (m_fit == PageFit::Scaled && m_rendered) {
        m_rendered = false;
        m_picture = QImage();
    }
}

void DocumentArea::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    runGuarded([this] { OleContainer1DblClick(); });
}

void DocumentArea::OleContainer1DblClick()
{
    const QString path = cachedDocumentPath(m_document);
    // When no reader starts, the user gets the file's native path so it can be opened by hand.
    if (!dialogs().openWithDesktop(path))
        dialogs().showMessage(QStringLiteral("No PDF reader could be started to open this document.\n"
                                             "The file is here:\n%1")
                                  .arg(QDir::toNativeSeparators(path)));
}

DocumentWindow::DocumentWindow(const DocumentLayout &layout, QWidget *parent)
    : QWidget(parent, Qt::Window), m_bottomAligned(layout.bottomAligned), m_areaHeight(layout.area.height())
{
    setObjectName(QString::fromLatin1(layout.instanceName));
    setWindowTitle(QString::fromLatin1(layout.caption));
    resize(800, 750);
    setFont(pixelFont(QStringLiteral("Tahoma"), 11));
    QPalette pal = palette();
    // The window background uses the menu palette's window colour.
    pal.setColor(QPalette::Window, QApplication::palette("QMenu").color(QPalette::Window));
    setPalette(pal);
    setAutoFillBackground(true);

    Label1 = placeLabel(this, "Label1", layout.title, layout.titlePlace, pixelFont(QStringLiteral("Tahoma"), 21, true),
                        QColor(0, 0, 128));
    // Only the hint's top-left corner is used here; its size is applied after word wrap is on.
    Label2 = placeLabel(this, "Label2", layout.hint, layout.hintPlace.topLeft(),
                        pixelFont(QStringLiteral("Tahoma"), 16, true), QColor(0, 128, 128));
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A width of 0 is left as it is here; showEvent widens the label to fit its text.
    Label2->resize(layout.hintPlace.size());
    OleContainer1 = new DocumentArea(QString::fromLatin1(layout.document), layout.fit, layout.framed, this);
    OleContainer1->setGeometry(layout.area);
}

void DocumentWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_labelsSized)
        return;
    // Measuring text loads the fonts: left until a window is first shown, as
    // start-up makes thirteen of these windows that stay hidden.
    m_labelsSized = true;
    Label1->adjustSize();
    // One line as wide as the text's advance plus 2 px, keeping the height from the layout.
    if (Label2->width() == 0)
        Label2->resize(Label2->fontMetrics().horizontalAdvance(Label2->text()) + 2, Label2->height());
}

void DocumentWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The area keeps its height and spans the full width at the bottom. For example, a 900×800
    // window puts it at y 130, 900 px wide.
    if (m_bottomAligned)
        OleContainer1->setGeometry(0, height() - m_areaHeight, width(), m_areaHeight);
}

TSpec2020::TSpec2020(QWidget *parent)
    : DocumentWindow(sheet("Spec2020", "Zirur 2020 Specifications", "Zirur 2020", "Zirur_2020_specification"), parent)
{
}
TSpec2022::TSpec2022(QWidget *parent)
    : DocumentWindow(sheet("Spec2022", "Zedav 2022 Specifications", "Zedav 2022", "Zedav_2022_specification"), parent)
{
}
TSpec2024::TSpec2024(QWidget *parent)
    : DocumentWindow(sheet("Spec2024", "Vadid 2024 Specifications", "Vadid 2024", "Vadid_2024_specification"), parent)
{
}
TSpec2026::TSpec2026(QWidget *parent)
    : DocumentWindow(sheet("Spec2026", "Duziv 2026 Specifications", "Duziv 2026", "Duziv_2026_specification"), parent)
{
}
TSpecV2OZ_I::TSpecV2OZ_I(QWidget *parent)
    : DocumentWindow(sheet("SpecV2OZ_I", "V2OZ Type I Specification", "V2OZ - Type I", "V2OZ_Type_I_specification"),
                     parent)
{
}
TSpecV2OZ_II::TSpecV2OZ_II(QWidget *parent)
    : DocumentWindow(sheet("SpecV2OZ_II", "V2OZ Type II Specification", "V2OZ - Type II", "V2OZ_Type_II_specification"),
                     parent)
{
}
TSpecV2OZ_III::TSpecV2OZ_III(QWidget *parent)
    : DocumentWindow(
          sheet("SpecV2OZ_III", "V2OZ Type III Specifications", "V2OZ - Type III", "V2OZ_Type_III_specification"),
          parent)
{
}
// Spelled out in full rather than through a helper: a fixed, framed area at (72, 104) with the
// page drawn unscaled.
TDraw2020::TDraw2020(QWidget *parent)
    : DocumentWindow({"Draw2020", "Zirur 2020 - Acoustic Centre", "Zirur 2020", QPoint(32, 32), kReaderHint, kDrawHint,
                      QRect(72, 104, 616, 796), false, true, PageFit::Unscaled, "Zirur_2020_acoustic_centre"},
                     parent)
{
}
TDraw2022::TDraw2022(QWidget *parent)
    : DocumentWindow(bottomDrawing("Draw2022", "Zedav 2022 - Acoustic Centre", "Zedav 2022", QPoint(24, 32), kAdobeHint,
                                   "Zedav_2022_acoustic_centre"),
                     parent)
{
}
TDraw2024::TDraw2024(QWidget *parent)
    : DocumentWindow(bottomDrawing("Draw2024", "Vadid 2024 - Acoustic Centre", "Vadid 2024", QPoint(24, 32),
                                   kReaderHint, "Vadid_2024_acoustic_centre"),
                     parent)
{
}
// Spelled out in full: a one-line hint at x 272, and an unframed area at y 72 (72 + 678 = 750)
// with the page scaled to it, not moved on resize.
TDraw2026::TDraw2026(QWidget *parent)
    : DocumentWindow({"Draw2026", "Duziv 2026 Acoustic Centre", "Acoustic Centre 2026", QPoint(24, 32), kAdobeHint,
                      QRect(272, 32, 0, 19), QRect(0, 72, 800, 678), false, false, PageFit::Scaled,
                      "Duziv_2026_acoustic_centre"},
                     parent)
{
}
TDrawV2OZ::TDrawV2OZ(QWidget *parent)
    : DocumentWindow(bottomDrawing("DrawV2OZ", "V2OZ IMU dimensions and centre", "V2OZ IMU", QPoint(32, 32),
                                   kReaderHint, "V2OZ_IMU_dimensions"),
                     parent)
{
}
