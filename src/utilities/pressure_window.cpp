/*
 * Builds the pressure converter window and converts on every change of the value or either unit
 * list. All three handlers end in convert, which stores the value and unit factors in one
 * conversion shared by every window of this class. It then writes the result, or clears it while a
 * side has no recognised unit. For example, 1 from psi to kPa gives 6.894757 / 1 × 1, written as "
 * 6.894757".
 */
#include "utilities/pressure_window.h"

#include "common/dialogs.h"
#include "common/field_write.h"
#include "common/number_text.h"
#include "common/publisher.h"
#include "common/window_support.h"
#include "utilities/pressure_model.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

TPressureConvert *PressureConvert = nullptr;

namespace
{

// Shared by every pressure window: the last value and the two unit factors.
PressureConversion shared;

const QColor navy(0, 0, 128);

// Setting both WindowText and Text lets the same helper colour a label's text and a line edit's
// text.
void setNavyBold(QWidget *widget)
{
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, navy);
    pal.setColor(QPalette::Text, navy);
    widget->setPalette(pal);
}

QComboBox *makeUnitList(QWidget *parent, const char *name, QRect geometry)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setGeometry(geometry);
    list->setEditable(true);
    // The typed text is the unit name as it stands: no completion from the
    // list, and nothing typed is added to it.
    list->setCompleter(nullptr);
    list->setInsertPolicy(QComboBox::NoInsert);
    // All 13 units fit the drop-down without scrolling.
    list->setMaxVisibleItems(static_cast<int>(pressureUnits.size()));
    for (const PressureUnit &unit : pressureUnits)
        list->addItem(QString::fromLatin1(unit.name));
    // Both lists start on "psi", so the first conversion already has a factor of 1 on each side.
    list->setCurrentIndex(0);
    return list;
}

} // namespace

void resetSharedPressureConversion()
{
    shared = PressureConversion();
}

TPressureConvert::TPressureConvert(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("PressureConvert"));
    setWindowTitle(QStringLiteral("PressureConvert"));
    setFixedClientSize(this, 315, 116, true);
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));

    From_Pressure = makeUnitList(this, "From_Pressure", QRect(8, 10, 104, 22));
    makeLabel(this, QStringLiteral("From"), QRect(120, 10, 40, 22), "lblFrom");
    Multiply = new QLineEdit(QStringLiteral("1"), this);
    Multiply->setObjectName(QStringLiteral("Multiply"));
    Multiply->setGeometry(164, 10, 143, 22);

    To_Pressure = makeUnitList(this, "To_Pressure", QRect(8, 44, 104, 22));
    makeLabel(this, QStringLiteral("To"), QRect(120, 44, 40, 22), "lblTo");
    Pressureresult = new QLineEdit(this);
    Pressureresult->setObjectName(QStringLiteral("Pressureresult"));
    Pressureresult->setGeometry(164, 44, 143, 22);
    // The result is output only: read-only, and reached by click rather than by Tab.
    Pressureresult->setReadOnly(true);
    Pressureresult->setFocusPolicy(Qt::ClickFocus);
    setNavyBold(Pressureresult);

    QLabel *company = makeLabel(this, QString::fromLatin1(publisher::name()), QRect(8, 84, 299, 24), "lblPublisher");
    company->setFont(pixelFont(QStringLiteral("Arial"), 16, true));
    setNavyBold(company);

    field::onChange(Multiply, [this] { MultiplyChange(); });
    field::onChange(From_Pressure, [this] { From_PressureChange(); });
    field::onChange(To_Pressure, [this] { To_PressureChange(); });
}

void TPressureConvert::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_firstShowDone)
        return;
    m_firstShowDone = true;
    centreOn(this, mainWindowReference());
}

void TPressureConvert::MultiplyChange()
{
    double value = 0;
    // Text that does not read as a number is replaced and reported instead of converted.
    if (!num::tryReadReal(Multiply->text(), value)) {
        // Writing "1" converts again, with the value 1.
        field::write(Multiply, QStringLiteral("1"));
        dialogs().showMessage(
            QStringLiteral("Invallid input value\nUse positive numbers\nUse points as decimal separator"));
        return;
    }
    convert(value);
}

// A unit change reconverts the value currently shown in Multiply.
void TPressureConvert::From_PressureChange()
{
    convert(num::readReal(Multiply->text()));
}

void TPressureConvert::To_PressureChange()
{
    convert(num::readReal(Multiply->text()));
}

void TPressureConvert::convert(double value)
{
    // The value is stored even when no result can be shown, so a later unit change converts it
    // without reading the field again.
    shared.value = value;
    shared.setUnits(From_Pressure->currentText(), To_Pressure->currentText());
    // A side whose unit has never been recognised has no factor: no number
    // could mean anything yet, so the result stays empty until it has one.
    field::write(Pressureresult, shared.hasUnits() ? pressureResultText(shared.result()) : QString());
}
