/*
 * Builds the gyro speed error window and recomputes its results whenever the user edits an input.
 * The constructor creates the three inputs, the error group and quote, the results group and the
 * pictures, then wires the Calculate button and every input edit to Calculate_errorClick. That
 * handler reads the three fields, passes them to computeGyroError, and writes the rounded error
 * and one offset per entry of gyroRanges. For example, latitude 60, speed 10 and course 0 give an
 * error of 1.27 and an offset of 22.2 at 1000 m. showEvent centres the window only the first time
 * it is shown.
 */
#include "utilities/gyro_window.h"

#include "common/errors.h"
#include "common/field_write.h"
#include "common/number_text.h"
#include "common/window_support.h"
#include "components/updown/updown.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSvgWidget>

TGyrospeederror *Gyrospeederror = nullptr;

namespace
{

// The error is followed by the masculine ordinal indicator U+00BA, not the
// degree sign: that is how this window has always written it.
const QString errorUnit = QStringLiteral("\u00BA");

const QStringList quoteLines{
    QStringLiteral("Ref.:  ISO 8728  Quote  The Course "),
    QStringLiteral("error in degrees for a gyrocompass "),
    QStringLiteral("aligned north-south is determined by "),
    QStringLiteral("the "),
    QStringLiteral("formula V / 5 pi  x the secant of the "),
    QStringLiteral("latitude, where V is the North "),
    QStringLiteral("component "),
    QStringLiteral("of the speed in knots  Unquote"),
};

// Every input starts at "0" and is right-aligned. The hint appears as its tooltip.
QLineEdit *makeInput(QWidget *parent, const char *name, const QString &hint, QRect geometry)
{
    auto *edit = new QLineEdit(QStringLiteral("0"), parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometry);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setToolTip(hint);
    return edit;
}

// A group: its heading as a label above an untitled frame, as a titled group
// box shows it. A titled group box lays out its title again whenever any label
// inside it repaints, which alone would cost more than the recomputation.
QGroupBox *makeGroup(QWidget *parent, const char *name, const QString &heading, QRect geometry)
{
    // The heading sits in the 16 pixels at the top of the given rectangle. The frame starts 18
    // pixels lower, so children placed inside the frame measure from below the heading.
    makeLabel(parent, heading, QRect(geometry.x() + 2, geometry.y(), geometry.width() - 2, 16));
    auto *frame = new QGroupBox(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setGeometry(geometry.adjusted(0, 18, 0, 0));
    return frame;
}

constexpr int rowHeight = 21;
constexpr int resultRowStep = 22;

} // namespace

TGyrospeederror::TGyrospeederror(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Gyrospeederror"));
    setWindowTitle(QStringLiteral("Gyro Speed Error"));
    setFixedClientSize(this, 688, 452, true);
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));

    // buildInputs must run before the loop at the end of this constructor, because that loop
    // dereferences the three edit pointers it sets.
    buildInputs();
    buildResults();
    buildPictures();

    auto *calculate = new QPushButton(QStringLiteral("Calculate"), this);
    calculate->setObjectName(QStringLiteral("Calculate_error"));
    calculate->setGeometry(548, 314, 132, 28);
    auto *exitButton = new QPushButton(QStringLiteral("Exit"), this);
    exitButton->setObjectName(QStringLiteral("Button1"));
    exitButton->setGeometry(548, 414, 132, 28);
    connectGuarded(calculate, &QPushButton::clicked, this, [this] { Calculate_errorClick(); });
    connectGuarded(exitButton, &QPushButton::clicked, this, [this] { Button1Click(); });

    // Editing any of the three fields recomputes at once, so the Calculate button only repeats
    // what a change has already done.
    for (QLineEdit *edit : {Positioninput, Speedinput, Courseinput})
        field::onChange(edit, [this] { Calculate_errorClick(); });
}

void TGyrospeederror::buildInputs()
{
    // edit and updown are references to the window's own members, so assigning through a row sets
    // Positioninput, UpDown1 and the others directly.
    struct Row {
        const char *caption;
        const char *name;
        const char *hint;
        const char *spin;
        int minimum, maximum, increment;
        QLineEdit *&edit;
        UpDown *&updown;
    };
    const Row rows[] = {
        {"Input Latitude in degrees (max 89 )", "Positioninput", "Example:  58.5", "UpDown1", -89, 89, 5, Positioninput,
         UpDown1},
        {"Input Vessel Speed in knots", "Speedinput", "Example \" 9.5 \"", "UpDown2", 0, 50, 1, Speedinput, UpDown2},
        {"Input Gyro Course in degrees", "Courseinput", "Example \" 91 \" or  \" 091 \"", "UpDown3", 0, 360, 5,
         Courseinput, UpDown3},
    };
    int y = 12;
    for (const Row &row : rows) {
        makeLabel(this, QString::fromLatin1(row.caption), QRect(8, y, 222, rowHeight))
            ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        row.edit = makeInput(this, row.name, QString::fromLatin1(row.hint), QRect(234, y, 67, rowHeight));
        // Each spin control is tied to its row's edit and gets that row's minimum, maximum and
        // increment, e.g. -89 to 89 in steps of 5 for the latitude.
        row.updown = new UpDown(this, row.spin, row.edit, row.minimum, row.maximum, row.increment);
        // The rows are 30 pixels apart: 12, 42 and 72. That leaves room for the error group
        // starting at 104.
        y += 30;
    }

    QGroupBox *errorGroup =
        makeGroup(this, "GroupBox1", QStringLiteral("Calculated Gyro Error "), QRect(8, 104, 310, 70));
    // The label is a child of the frame, so its geometry is relative to the frame, not to the
    // window.
    Error = makeLabel(errorGroup, QStringLiteral("Error"), QRect(10, 4, 290, 42), "Error");
    Error->setAlignment(Qt::AlignCenter);
    Error->setFont(pixelFont(QStringLiteral("Tahoma"), 27));
    QPalette red = Error->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Error->setPalette(red);

    // The quote's lines are joined with line breaks and shown with wrapping off, so each line
    // stays as written. ClickFocus keeps Tab from stopping in it.
    auto *quote = new QPlainTextEdit(quoteLines.join(QChar('\n')), this);
    quote->setObjectName(QStringLiteral("Memo1"));
    quote->setGeometry(8, 184, 310, 120);
    quote->setReadOnly(true);
    quote->setLineWrapMode(QPlainTextEdit::NoWrap);
    quote->setFocusPolicy(Qt::ClickFocus);
}

void TGyrospeederror::buildResults()
{
    const int rows = static_cast<int>(gyroRanges.size());
    // The height is 46 + 11 × 22 = 288. That leaves the frame 270 pixels, enough for the last row
    // at y 246 with its 18-pixel height.
    QGroupBox *group = makeGroup(this, "GroupBox2", QStringLiteral("Exampel Resulting Horizontal Error"),
                                 QRect(328, 8, 210, 46 + rows * resultRowStep));
    makeLabel(group, QStringLiteral("At Range (m)"), QRect(10, 4, 80, 18), "lblAtRange");
    makeLabel(group, QStringLiteral("Horizontal Error (m)"), QRect(96, 4, 106, 18), "lblHorizontalError");
    for (int i = 0; i < rows; ++i) {
        const GyroRange &range = gyroRanges[static_cast<size_t>(i)];
        const int y = 26 + i * resultRowStep;
        makeLabel(group, QString::number(range.metres) + QStringLiteral(" m"), QRect(10, y, 80, 18))
            ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Each offset label is named after its range and kept in m_offsets at the range's index.
        // Calculate_errorClick writes into it through that index.
        QLabel *offset = makeLabel(group, QStringLiteral("0.0 m"), QRect(96, y, 96, 18), range.name);
        offset->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_offsets[static_cast<size_t>(i)] = offset;
    }
}

void TGyrospeederror::buildPictures()
{
    auto *sphere = new QSvgWidget(QStringLiteral(":/pictures/gyrosphere.svg"), this);
    sphere->setObjectName(QStringLiteral("Image1"));
    sphere->setGeometry(548, 8, 132, 288);
    auto *illustration = new QSvgWidget(QStringLiteral(":/pictures/course_error.svg"), this);
    illustration->setObjectName(QStringLiteral("Image2"));
    illustration->setGeometry(8, 314, 530, 128);
}

void TGyrospeederror::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Later shows keep the window where the user left it; only the first show centres it.
    if (m_firstShowDone)
        return;
    m_firstShowDone = true;
    centreOn(this, mainWindowReference());
}

void TGyrospeederror::Button1Click()
{
    close();
}

void TGyrospeederror::Calculate_errorClick()
{
    GyroInputs in;
    in.latitude = num::readReal(Positioninput->text());
    in.speed = num::readReal(Speedinput->text());
    in.course = num::readReal(Courseinput->text());
    // The window passes the numbers through unchecked. Any limiting of the latitude is left to
    // computeGyroError, whose results hold the values actually used.
    const GyroResults r = computeGyroError(in);

    Error->setText(num::general(r.error) + errorUnit);
    for (size_t i = 0; i < gyroRanges.size(); ++i)
        m_offsets[i]->setText(num::general(r.offsets[i]) + QStringLiteral(" m"));
}
