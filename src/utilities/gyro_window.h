#pragma once

#include "utilities/gyro_model.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class UpDown;

// The course error of a gyrocompass from latitude, speed and gyro course, and
// the horizontal offset it causes at eleven example ranges. Every change of an
// input recomputes.
class TGyrospeederror : public QWidget
{
    Q_OBJECT
public:
    explicit TGyrospeederror(QWidget *parent = nullptr);

    // Handlers (one per user action); they throw QuillmarError.
    void Calculate_errorClick();
    void Button1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildInputs();
    void buildResults();
    void buildPictures();

    bool m_firstShowDone = false;
    QLineEdit *Positioninput = nullptr;
    QLineEdit *Speedinput = nullptr;
    QLineEdit *Courseinput = nullptr;
    UpDown *UpDown1 = nullptr;
    UpDown *UpDown2 = nullptr;
    UpDown *UpDown3 = nullptr;
    QLabel *Error = nullptr;
    std::array<QLabel *, gyroRanges.size()> m_offsets{};
};

extern TGyrospeederror *Gyrospeederror;
