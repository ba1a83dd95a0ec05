#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Runs a program to its end; returns standard output and error together.
QString runProgram(const QString &program, const QStringList &args, int *exitCode = nullptr);

// The words of a PDF with their boxes in points, top-left origin (pdftotext -bbox).
struct PdfWord {
    QString text;
    double xMin, yMin, xMax, yMax;
};
QList<PdfWord> pdfWords(const QString &pdfPath);
