/*
 * Keeps one change handler per widget as a hidden child object and routes both user edits and code
 * writes to it. User-driven signals reach the handler through runGuarded, so a failure there
 * becomes an error box. Code writes block the widget's signals, update the widget and then call
 * fireChange directly, so an exception goes back to the writing code. Binding again on the same
 * widget replaces the stored handler.
 */
#include "common/field_write.h"

#include "common/errors.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>

namespace field {

namespace {

// Holds a widget's change handler as a child object, so it lives and dies with it.
class HandlerHolder : public QObject {
public:
    // Making the widget its parent lets Qt delete the holder together with the widget.
    HandlerHolder(QObject *owner, Handler h) : QObject(owner), handler(std::move(h))
    {
        setObjectName(QStringLiteral("qm_change_handler"));
    }
    Handler handler;
};

HandlerHolder *holderOf(QObject *widget)
{
    // Returns the first HandlerHolder among the direct children, or null when nothing was bound.
    for (QObject *child : widget->children())
        if (auto *h = dynamic_cast<HandlerHolder *>(child))
            return h;
    return nullptr;
}

HandlerHolder *bindHandler(QObject *widget, Handler handler)
{
    // An existing holder is reused, so the widget keeps a single handler object.
    if (HandlerHolder *old = holderOf(widget)) {
        old->handler = std::move(handler);
        return old;
    }
    return new HandlerHolder(widget, std::move(handler));
}

void fireGuarded(QObject *widget)
{
    runGuarded([widget] { fireChange(widget); });
}

} // namespace

void onChange(QLineEdit *edit, Handler handler)
{
    bindHandler(edit, std::move(handler));
    // The widget itself is the connection context, so the connection ends when the widget is
    // destroyed.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] { fireGuarded(edit); });
}

void onChange(QAbstractButton *button, Handler handler)
{
    bindHandler(button, std::move(handler));
    // In an exclusive group, a radio switch toggles two buttons. Only the one becoming checked
    // runs its handler, while check boxes fire on both directions.
    const bool radio = qobject_cast<QRadioButton *>(button) != nullptr;
    QObject::connect(button, &QAbstractButton::toggled, button, [button, radio](bool checked) {
        if (!radio || checked)
            fireGuarded(button);
    });
}

void onChange(QAbstractSlider *slider, Handler handler)
{
    bindHandler(slider, std::move(handler));
    QObject::connect(slider, &QAbstractSlider::valueChanged, slider, [slider] { fireGuarded(slider); });
}

void onChange(QComboBox *combo, Handler handler)
{
    bindHandler(combo, std::move(handler));
    // activated fires for a user's pick, even of the current item, and editTextChanged covers
    // typing in an editable combo.
    QObject::connect(combo, &QComboBox::activated, combo, [combo] { fireGuarded(combo); });
    QObject::connect(combo, &QComboBox::editTextChanged, combo, [combo] { fireGuarded(combo); });
}

void onChange(QListWidget *list, Handler handler)
{
    bindHandler(list, std::move(handler));
    QObject::connect(list, &QListWidget::currentRowChanged, list, [list] { fireGuarded(list); });
}

void fireChange(QObject *widget)
{
    if (HandlerHolder *h = holderOf(widget)) {
        // Copy: the handler may rebind itself while it runs.
        const Handler handler = h->handler;
        if (handler)
            handler();
    }
}

void write(QLineEdit *edit, const QString &text)
{
    // Identical text returns at once, without touching the widget or running the handler.
    if (edit->text() == text)
        return;
    {
        // Blocking keeps textChanged from reaching the guarded path, so the handler runs once,
        // unguarded, after the update.
        const QSignalBlocker blocker(edit);
        edit->setText(text);
    }
    fireChange(edit);
}

void setChecked(QAbstractButton *button, bool checked)
{
    if (button->isChecked() == checked)
        return;
    {
        const QSignalBlocker blocker(button);
        button->setChecked(checked);
    }
    // Unchecking a radio button from code runs no handler, matching the user-change rule in
    // onChange.
    const bool radio = qobject_cast<QRadioButton *>(button) != nullptr;
    if (!radio || checked)
        fireChange(button);
}

void setValue(QAbstractSlider *slider, int value)
{
    const int before = slider->value();
    {
        const QSignalBlocker blocker(slider);
        slider->setValue(value);
    }
    // Compared after the write because the slider clamps to its range. Setting 150 on a 0..100
    // slider already at 100 leaves 100 and fires nothing.
    if (slider->value() != before)
        fireChange(slider);
}

void setCurrentIndex(QComboBox *combo, int index)
{
    if (combo->currentIndex() == index)
        return;
    {
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(index);
    }
    fireChange(combo);
}

void setCurrentRow(QListWidget *list, int row)
{
    if (list->currentRow() == row)
        return;
    {
        const QSignalBlocker blocker(list);
        list->setCurrentRow(row);
    }
    fireChange(list);
}

} // namespace field
