#pragma once

#include <QCollator>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QStatusBar;
class QTabWidget;
class UpDown;

// Converts one value from a chosen unit into every unit of its family, over the
// conversion registry: one tab per family, the family's types in a sorted list,
// and all results listed at once.
class TConversion_tester : public QWidget
{
    Q_OBJECT
public:
    explicit TConversion_tester(QWidget *parent = nullptr);

    void FormShow();
    void ConvFamiliesChange();
    void ConvTypesClick();
    void ConvValueChange();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QTabWidget *ConvFamilies = nullptr;
    QListWidget *ConvTypes = nullptr;
    QLineEdit *ConvValue = nullptr;
    UpDown *ConvValueIncDec = nullptr;
    QListWidget *ConvResults = nullptr;
    QLabel *Label1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QCollator m_collator;
    bool m_placed = false;
};

extern TConversion_tester *Conversion_tester;
