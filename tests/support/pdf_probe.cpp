/*
 * Runs command-line tools for the tests and turns the bounding-box output of pdftotext into words
 * with their coordinates. runProgram collects a process's output and, through an optional pointer,
 * its exit code; pdfWords runs pdftotext -bbox to standard output and scans the result with one
 * regular expression.
 */
#include "support/pdf_probe.h"

#include <QProcess>
#include <QRegularExpression>

QString runProgram(const QString &program, const QStringList &args, int *exitCode)
{
    QProcess p;
    p.start(program, args);
    // Waits at most 30 seconds; whatever the process has written by then is returned.
    p.waitForFinished(30000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Error output is appended after standard output, so a caller counting words in the text sees
    // both streams.
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

QList<PdfWord> pdfWords(const QString &pdfPath)
{
    const QString html = runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")});
    // Compiled once; the attributes must appear in the order xMin, yMin, xMax, yMax; captures 1 to
    // 4 are the box and capture 5 is the word.
    static const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<PdfWord> out;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString text = m.captured(5);
        // &amp; is undone last, so an escaped "&amp;lt;" becomes "&lt;" and not "<".
        text.replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        out << PdfWord{text, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                       m.captured(4).toDouble()};
    }
    return out;
}
