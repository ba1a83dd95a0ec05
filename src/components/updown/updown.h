#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// Spin buttons bound to an edit field. A step reads the field's number (when it
// holds plain digits), moves it by the increment within the limits and writes
// the new position as plain digits through the field-write helper, so the
// field's change handler runs exactly as if the user had typed the number.
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget *parent = nullptr);
    // Named spin buttons bound to a field, with their limits and increment.
    UpDown(QWidget *parent, const char *name, QLineEdit *associate, int minimum, int maximum, int increment);

    // Binds the field; the buttons sit at the field's right edge. Up and down
    // arrow keys in the field step it too.
    void setAssociate(QLineEdit *edit);
    QLineEdit *associate() const { return m_edit; }

    void setRange(int minimum, int maximum);
    void setMinimum(int minimum) { setRange(minimum, m_max); }
    void setMaximum(int maximum) { setRange(m_min, maximum); }
    int minimum() const { return m_min; }
    int maximum() const { return m_max; }
    void setIncrement(int increment) { m_increment = increment; }
    int increment() const { return m_increment; }

    // The position; setting it writes it into the field.
    int position() const { return m_position; }
    void setPosition(int position);

    // One click: +1 steps up, -1 down.
    void step(int direction);

    // Places the buttons beside the field again (after the field moved).
    void placeBesideAssociate();

signals:
    // A click on either button, after the field was written (direction +1/-1).
    void clicked(int direction);
    void focusEntered();

protected:
    void focusInEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void syncFromAssociate();

    QLineEdit *m_edit = nullptr;
    QToolButton *m_up;
    QToolButton *m_down;
    int m_min = 0;
    int m_max = 100;
    int m_increment = 1;
    int m_position = 0;
};
