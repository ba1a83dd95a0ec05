#pragma once

#include <QString>

#include <functional>

class QAbstractButton;
class QAbstractSlider;
class QComboBox;
class QLineEdit;
class QListWidget;
class QObject;

// Change handlers and writes from code.
//
// A field's change handler runs when the user changes the field (entering
// through the guard) and when code writes a different text into it. Code writes
// go through the helpers below: the same text (or state) does nothing; otherwise
// the widget is updated with its signals blocked and the change handler is
// called directly, so a failure in it travels back to the handler that wrote.
namespace field {

using Handler = std::function<void()>;

// Binds the change handler. User changes run it through the guard.
void onChange(QLineEdit *edit, Handler handler);        // any text change
void onChange(QAbstractButton *button, Handler handler); // check boxes: any toggle; radio buttons: becoming checked
void onChange(QAbstractSlider *slider, Handler handler); // value change
void onChange(QComboBox *combo, Handler handler);        // user's choice of an item
void onChange(QListWidget *list, Handler handler);       // current row change

// Calls the bound change handler directly (no guard); nothing when none is bound.
void fireChange(QObject *widget);

void write(QLineEdit *edit, const QString &text);
void setChecked(QAbstractButton *button, bool checked);
void setValue(QAbstractSlider *slider, int value);
void setCurrentIndex(QComboBox *combo, int index);
void setCurrentRow(QListWidget *list, int row);

} // namespace field
