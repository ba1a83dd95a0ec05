#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRectF>
#include <QString>

#include <memory>

class QBuffer;

// One-page PDF documents laid out in points (1 unit = 1/72 inch), y downwards
// from the top edge. The document is built in memory and written to its file
// only by endDoc(), through a temporary file that replaces the old one when
// complete, so a failed report never leaves a truncated PDF behind.
class PdfWriter {
public:
    enum Style { Regular = 0, Bold = 1, Underline = 2 };

    explicit PdfWriter(const QString &fileName);
    ~PdfWriter();

    // /PageLayout /OneColumn in the document catalogue.
    void setOneColumnLayout(bool oneColumn) { m_oneColumn = oneColumn; }
    // Hand the file to the desktop's default viewer once written.
    void setOpenWhenWritten(bool open) { m_openWhenWritten = open; }

    // Starts the document with one A4 portrait page.
    void beginDoc();
    // Font by family name (e.g. "Arial"), size in points, Style flags.
    void setFont(const QString &family, double points, int style = Regular);
    const QFont &font() const { return m_font; }
    // Text with the top of its line at y.
    void textOut(double x, double y, const QString &text);
    // A bitmap file drawn scaled into the rectangle, stored JPEG-compressed.
    void drawImageFile(const QString &path, const QRectF &rect);
    void drawRect(const QRectF &rect);
    void drawLine(const QPointF &from, const QPointF &to);
    // Finishes the page and writes the file. Throws QuillmarError
    // "Cannot create file "<name>". <reason>" when the file cannot be written.
    void endDoc();

    const QString &fileName() const { return m_fileName; }

    // Inserts "/PageLayout /OneColumn" into a PDF's catalogue, keeping the
    // cross-reference table right.
    static QByteArray withOneColumnLayout(const QByteArray &pdf);

private:
    QString m_fileName;
    bool m_oneColumn = false;
    bool m_openWhenWritten = false;
    QFont m_font;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
};
