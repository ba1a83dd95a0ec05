#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;

// The document viewer windows: specification sheets and drawings of the sonar
// heads and the inertial unit. Each shows the page picture of one PDF that is
// embedded in the program; a double-click hands the PDF to the desktop.

// How the page picture sits in its area: scaled to fit with its aspect kept,
// or unscaled (one point of the page to one pixel); centred either way.
enum class PageFit { Scaled, Unscaled };

struct DocumentLayout {
    const char *instanceName;
    const char *caption;
    const char *title; // Label1
    QPoint titlePlace;
    const char *hint; // Label2
    QRect hintPlace;
    QRect area;         // OleContainer1 at the design size 800 x 750
    bool bottomAligned; // area stays on the bottom edge, stretched to the width
    bool framed;
    PageFit fit;
    const char *document; // embedded PDF, without ".pdf"
};

// The document area. Nothing is read or rendered until it is first painted,
// so the hidden windows made at start-up cost next to nothing.
class DocumentArea : public QWidget
{
    Q_OBJECT
public:
    DocumentArea(const QString &document, PageFit fit, bool framed, QWidget *parent);

    const QString &document() const { return m_document; }
    // The page picture (rendered on first use) and where it is drawn.
    const QImage &pagePicture();
    bool isRendered() const { return m_rendered; }
    QRect pictureRect();

    // The embedded PDF's bytes and the copy of it in the user's cache folder,
    // written there when missing or different; throws QuillmarError when the
    // file cannot be written.
    static QByteArray documentData(const QString &document);
    static QString cachedDocumentPath(const QString &document);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void OleContainer1DblClick();
    QSize pictureSize(QSizeF pagePoints) const;

    QString m_document;
    PageFit m_fit;
    bool m_framed;
    bool m_rendered = false;
    QImage m_picture;
};

class DocumentWindow : public QWidget
{
    Q_OBJECT
public:
    explicit DocumentWindow(const DocumentLayout &layout, QWidget *parent = nullptr);

    QLabel *Label1;
    QLabel *Label2;
    DocumentArea *OleContainer1;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_labelsSized = false;
    bool m_bottomAligned;
    int m_areaHeight;
};

class TSpec2020 : public DocumentWindow
{
    Q_OBJECT
public:
    explicit TSpec2020(QWidget *parent = nullptr);
};
extern TSpec2020 *Spec2020;

class TSpec2022 : public DocumentWindow
{
    Q_OBJECT
public:
    explicit TSpec2022(QWidget *parent = nullptr);
};
extern TSpec2022 *Spec2022;

class TSpec2024 : public DocumentWindow
{
    Q_OBJECT
public:
    explicit TSpec2024(QWidget *parent = nullptr);
};
extern TSpec2024 *Spec2024;

class TSpec2026 : public DocumentWindow
{
    Q_OBJECT
public:
    explicit TSpec2026(QWidget *parent = nullptr);
};
extern TSpec2026 *Spec2026;

class TSpecV2OZ_I : public DocumentWindow
{
    Q_OBJECT
public:
    explicit TSpecV2OZ_I(QWidget *parent = nullptr);
};
extern TSpecV2OZ_I *SpecV2OZ_I;

class TSpecV2OZ_II : public DocumentWindow
{
    Q_OBJECT
public:
    explicit TSpecV2OZ_II(QWidget *parent = nullptr);
};
extern TSpecV2OZ_II *SpecV2OZ_II;

class TSpecV2OZ_III : public DocumentWindow
{
    Q_OBJECT
public:
    explicit TSpecV2OZ_III(QWidget *parent = nullptr);
};
extern TSpecV2OZ_III *SpecV2OZ_III;

class TDraw2020 : public DocumentWindow
{
    Q_OBJECT
public:
    explicit TDraw2020(QWidget *parent = nullptr);
};
extern TDraw2020 *Draw2020;

class TDraw2022 : public DocumentWindow
{
    Q_OBJECT
public:
    explicit TDraw2022(QWidget *parent = nullptr);
};
extern TDraw2022 *Draw2022;

class TDraw2024 : public DocumentWindow
{
    Q_OBJECT
public:
    explicit TDraw2024(QWidget *parent = nullptr);
};
extern TDraw2024 *Draw2024;

class TDraw2026 : public DocumentWindow
{
    Q_OBJECT
public:
    explicit TDraw2026(QWidget *parent = nullptr);
};
extern TDraw2026 *Draw2026;

class TDrawV2OZ : public DocumentWindow
{
    Q_OBJECT
public:
    explicit TDrawV2OZ(QWidget *parent = nullptr);
};
extern TDrawV2OZ *DrawV2OZ;
