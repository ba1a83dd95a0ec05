/*
 * A spinner of two arrow buttons that steps an integer within a minimum and maximum and writes
 * each new value into an associated line edit, placed against that edit's right edge. Arrow
 * clicks, and Up or Down keys pressed in the edit, all go through step, which first rereads the
 * edit's text so a typed number counts, then adds the increment, clamps and writes back. An event
 * filter on the edit catches those keys and keeps the control beside the edit when it moves or
 * resizes.
 */
#include "components/updown/updown.h"

#include "common/errors.h"
#include "common/field_write.h"
#include "common/number_text.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

UpDown::UpDown(QWidget *parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    setFocusPolicy(Qt::StrongFocus);
    // The buttons never take focus; pressing one gives focus to the control instead, so
    // focusEntered fires. A held button repeats clicked after 400 ms, then every 80 ms.
    for (QToolButton *b : {m_up, m_down}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
        b->setAutoRepeatDelay(400);
        b->setAutoRepeatInterval(80);
        b->setIconSize(QSize(7, 7));
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setObjectName(QStringLiteral("up"));
    m_down->setObjectName(QStringLiteral("down"));
    connect(m_up, &QToolButton::pressed, this, [this] { setFocus(Qt::MouseFocusReason); });
    connect(m_down, &QToolButton::pressed, this, [this] { setFocus(Qt::MouseFocusReason); });
    connect(m_up, &QToolButton::clicked, this, [this] { runGuarded([this] { step(+1); }); });
    connect(m_down, &QToolButton::clicked, this, [this] { runGuarded([this] { step(-1); }); });
    resize(17, 21);
}

UpDown::UpDown(QWidget *parent, const char *name, QLineEdit *associate, int minimum, int maximum, int increment)
    : UpDown(parent)
{
    setObjectName(QString::fromLatin1(name));
    setRange(minimum, maximum);
    setIncrement(increment);
    setAssociate(associate);
}

void UpDown::setAssociate(QLineEdit *edit)
{
    // The previous edit's filter is removed, so its keys no longer step this control.
    if (m_edit)
        m_edit->removeEventFilter(this);
    m_edit = edit;
    if (m_edit) {
        m_edit->installEventFilter(this);
        placeBesideAssociate();
        int32_t v = 0;
        if (num::tryReadInt(m_edit->text(), v))
            m_position = std::clamp<int>(v, m_min, m_max);
    }
}

void UpDown::placeBesideAssociate()
{
    // The edit's coordinates are relative to its parent, so placement only works when both share a
    // parent.
    if (!m_edit || m_edit->parentWidget() != parentWidget())
        return;
    setGeometry(m_edit->x() + m_edit->width(), m_edit->y(), 17, m_edit->height());
}

void UpDown::setRange(int minimum, int maximum)
{
    m_min = minimum;
    m_max = maximum;
    // The field keeps its text; only the next step is held within the new range.
    m_position = std::clamp(m_position, m_min, std::max(m_min, m_max));
}

void UpDown::setPosition(int position)
{
    // With a reversed range, such as minimum 10 and maximum 5, the upper bound becomes 10, so the
    // position is pinned to the minimum.
    m_position = std::clamp(position, m_min, std::max(m_min, m_max));
    if (m_edit)
        field::write(m_edit, num::integer(m_position));
}

void UpDown::syncFromAssociate()
{
    int32_t v = 0;
    // Only plain digits move the position; anything else keeps the last one.
    if (m_edit && num::tryReadInt(m_edit->text().trimmed(), v) &&
        !m_edit->text().contains(QChar('$')) && !m_edit->text().contains(QChar('x'), Qt::CaseInsensitive))
        m_position = std::clamp<int>(v, m_min, std::max(m_min, m_max));
}

void UpDown::step(int direction)
{
    syncFromAssociate();
    // The sum is taken in long long: position 2147483647 plus increment 10 gives 2147483657, which
    // is clamped rather than overflowing an int.
    const long long next = static_cast<long long>(m_position) + static_cast<long long>(direction) * m_increment;
    setPosition(static_cast<int>(std::clamp<long long>(next, m_min, std::max(m_min, m_max))));
    emit clicked(direction);
}

void UpDown::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Focus coming back with the window (after a message box, say) is not the
    // user entering the control; reacting to it would show the box again.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit focusEntered();
}

bool UpDown::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress && isEnabled()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            const int dir = key->key() == Qt::Key_Up ? +1 : -1;
            runGuarded([this, dir] { step(dir); });
            // Returning true consumes the key, so the edit does not also act on it.
            return true;
        }
    }
    if (watched == m_edit && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placeBesideAssociate();
    return QWidget::eventFilter(watched, event);
}

void UpDown::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // With an odd height the down button takes the extra pixel: a height of 21 gives 10 and 11.
    const int h = height() / 2;
    m_up->setGeometry(0, 0, width(), h);
    m_down->setGeometry(0, h, width(), height() - h);
}
