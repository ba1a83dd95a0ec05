#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;

// Converts a pressure from one unit to another on every change of the value or
// of either unit. The value and the two unit factors are shared by every
// pressure window of the process.
class TPressureConvert : public QWidget
{
    Q_OBJECT
public:
    explicit TPressureConvert(QWidget *parent = nullptr);

    // Handlers (one per user action); they throw QuillmarError.
    void MultiplyChange();
    void From_PressureChange();
    void To_PressureChange();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void convert(double value);

    bool m_firstShowDone = false;
    QComboBox *From_Pressure = nullptr;
    QLineEdit *Multiply = nullptr;
    QComboBox *To_Pressure = nullptr;
    QLineEdit *Pressureresult = nullptr;
};

extern TPressureConvert *PressureConvert;

// Forgets the shared value and factors, as at program start (tests only).
void resetSharedPressureConversion();
