#pragma once

#include <QString>
#include <QStringList>

// The texts of the coverage window that the results file copies, each as the
// control shows it (leading blanks included).
struct CoverageReportTexts {
    QString modelText;
    QString mountAngle;
    QString frequency;
    QString alongBeam;
    QString acrossBeam;
    QString sector;
    QString rotation;
    QString missionMode;
    QString range;
    QString altitude;
    bool dualHead = false;
    QString separation;
    QString dualWidth;
    QString overlap;
    QString singleWidth;
    QString alongFootprint;
    QString acrossFootprint;
    QString worstFootprint;
    QString worstAngle;
    QString coverageRatio;
    QString headConfiguration; // "(Single Head)" or "(Dual Head)"
    QString speed;
    bool speedInKnots = true;
    bool equiangle = true;
    QString beamAngle;
    QString pingRate;
    QString soundings; // "256" or "1024"
    QString hits1, hitsAlong1, hitsAcross1;
    QString targetSize;
    QString hitsL, hitsAlongL, hitsAcrossL;
};

// The lines of the results file, in order.
QStringList coverageReportLines(const CoverageReportTexts &texts);
