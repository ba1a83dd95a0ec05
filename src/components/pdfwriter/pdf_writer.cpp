/*
 * Builds a one-page A4 PDF in memory and writes it to disk only when finished. beginDoc() creates
 * a buffer, a QPdfWriter on that buffer and a QPainter on the writer, and must run before any
 * drawing call, since those calls use that painter and writer. endDoc() tears them down in reverse
 * order, takes the bytes, can patch the page layout into the catalogue, writes the file through
 * writeFileSafely(), and can hand it to the desktop viewer.
 */
#include "components/pdfwriter/pdf_writer.h"

#include "common/dialogs.h"
#include "common/errors.h"
#include "common/safe_file.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>


PdfWriter::PdfWriter(const QString &fileName) : m_fileName(fileName)
{
    m_font.setFamily(QStringLiteral("Arial"));
    m_font.setPointSizeF(12);
}

PdfWriter::~PdfWriter()
{
    // Ends an unfinished painting if endDoc() never ran.
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

void PdfWriter::beginDoc()
{
    m_buffer = std::make_unique<QBuffer>();
    m_buffer->open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(m_buffer.get());
    // At 72 dots per inch one unit is one point, so the A4 page is about 595 by 842 units.
    m_writer->setResolution(72);
    m_writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    m_writer->setCreator(QStringLiteral("Quillmar Survey Utilities"));
    m_painter = std::make_unique<QPainter>(m_writer.get());
    m_painter->setPen(QPen(Qt::black, 1));
    m_painter->setBrush(Qt::NoBrush);
    m_painter->setFont(m_font);
}

void PdfWriter::setFont(const QString &family, double points, int style)
{
    m_font = QFont(family);
    m_font.setPointSizeF(points);
    m_font.setBold(style & Bold);
    m_font.setUnderline(style & Underline);
    if (m_painter)
        m_painter->setFont(m_font);
}

void PdfWriter::textOut(double x, double y, const QString &text)
{
    // Metrics are taken on the writer so they match its 72 dpi. drawText() places the baseline, so
    // the ascent is added: with an ascent of 11, y=100 puts the baseline at 111.
    const QFontMetricsF fm(m_font, m_writer.get());
    m_painter->drawText(QPointF(x, y + fm.ascent()), text);
}

void PdfWriter::drawImageFile(const QString &path, const QRectF &rect)
{
    QImage image(path);
    if (image.isNull())
        return;
    // Without an alpha channel Qt's PDF engine stores the picture as JPEG.
    image = image.convertToFormat(QImage::Format_RGB32);
    // Smooths the bitmap as it is scaled into the rectangle.
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter->drawImage(rect, image);
}

void PdfWriter::drawRect(const QRectF &rect) { m_painter->drawRect(rect); }

void PdfWriter::drawLine(const QPointF &from, const QPointF &to) { m_painter->drawLine(from, to); }

void PdfWriter::endDoc()
{
    // The painter must end before the writer is destroyed, so that the PDF is complete in the
    // buffer.
    m_painter->end();
    m_painter.reset();
    m_writer.reset();
    QByteArray pdf = m_buffer->data();
    m_buffer.reset();
    if (m_oneColumn)
        pdf = withOneColumnLayout(pdf);

    writeFileSafely(m_fileName, pdf, SaveFailure::CreateMessage);
    if (m_openWhenWritten)
        dialogs().openWithDesktop(m_fileName);
}

QByteArray PdfWriter::withOneColumnLayout(const QByteArray &pdf)
{
    const QByteArray marker("/Type /Catalog");
    const qsizetype at = pdf.indexOf(marker);
    // The PDF comes back unchanged when it has no catalogue or already sets a layout.
    if (at < 0 || pdf.contains("/PageLayout"))
        return pdf;
    const QByteArray insert("\n/PageLayout /OneColumn");
    const qsizetype insertAt = at + marker.size();
    QByteArray out = pdf.left(insertAt) + insert + pdf.mid(insertAt);
    // The insert is 23 bytes, so an object at offset 500 moves to 523.
    const qsizetype shift = insert.size();

    // Shift every cross-reference entry that lies after the insertion point.
    const qsizetype xref = out.lastIndexOf("\nxref\n");
    // Without a table, the unpatched input is returned.
    if (xref < 0)
        return pdf;
    // Skips the six characters of "\nxref\n" to reach the subsection header.
    qsizetype pos = xref + 6;
    const qsizetype header = out.indexOf('\n', pos); // "0 N"
    pos = header + 1;
    // Each entry is 20 bytes: a 10-digit offset, a space, a 5-digit generation, a space, the type
    // and two end-of-line bytes. The loop stops at the first line that does not fit this pattern.
    while (pos + 20 <= out.size() && out.at(pos + 10) == ' ' && out.at(pos + 16) == ' ') {
        const qlonglong offset = out.mid(pos, 10).toLongLong();
        // Only in-use entries past the insertion point move; for example, 0000000500 becomes
        // 0000000523.
        if (offset > insertAt && out.at(pos + 17) == 'n')
            out.replace(pos, 10, QByteArray::number(offset + shift).rightJustified(10, '0'));
        pos += 20;
    }
    // And the pointer to the table itself.
    const qsizetype sx = out.lastIndexOf("startxref\n");
    if (sx >= 0) {
        const qsizetype numStart = sx + 10;
        const qsizetype numEnd = out.indexOf('\n', numStart);
        // xref points at the newline before "xref", so the keyword starts one byte later; it was
        // found in the patched bytes, so it is already shifted.
        out.replace(numStart, numEnd - numStart, QByteArray::number(xref + 1));
    }
    return out;
}
