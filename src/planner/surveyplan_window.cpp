/*
 * Builds the planner window and drives it: inputs on the left and centre panels, a model list that
 * fills them from presets, result fields below, and a drawn diagram with a summary column. Edits,
 * the Calculate button, some focus moves and clicks on bare background all lead to
 * btnCalculateClick. It reads the fields into SurveyplanInputs, runs calculateSurveyplan, then
 * writes the results stage by stage through writeOutputs, and through drawDiagram when the run
 * reached step 19. Between runs, the shared SurveyplanShared keeps the last inputs that read and
 * the chosen preset's beam widths. A field that does not read falls back to its value there.
 */
#include "planner/surveyplan_window.h"

#include "common/dialogs.h"
#include "common/errors.h"
#include "common/field_write.h"
#include "common/number_text.h"
#include "common/window_support.h"
#include "components/updown/updown.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSvgRenderer>
#include <QSvgWidget>

#include <algorithm>

Tsurveyplan *surveyplan = nullptr;

// A function-local static, built on first call, so every caller in the program gets the same last
// inputs and planner state.
SurveyplanShared &surveyplanShared()
{
    static SurveyplanShared shared;
    return shared;
}

namespace
{

const QColor cream(255, 251, 240);
const QColor navy(0, 0, 128);

// A caption label whose text the runs rewrite (an echo of an input or a result).
QLabel *makeEcho(QWidget *parent, const char *name, const QString &startText)
{
    auto *label = new QLabel(startText, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// One caption line built from plain words and echo labels, laid out left to right.
QWidget *captionRow(QWidget *parent, QRect geometry, std::initializer_list<QWidget *> parts)
{
    // Each part is reparented to the row, and the trailing stretch keeps the parts packed to the
    // left. A row built with an empty QRect gets its place later from the item helper in
    // buildResultGroups.
    auto *row = new QWidget(parent);
    row->setGeometry(geometry);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (QWidget *part : parts) {
        part->setParent(row);
        layout->addWidget(part);
    }
    layout->addStretch(1);
    return row;
}

// Made without a parent; captionRow or the item helper gives it one.
QLabel *word(const QString &text)
{
    return new QLabel(text);
}

QLineEdit *makeInput(QWidget *parent, const char *name, const QString &text, QRect geometry)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometry);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

// Read-only result field with click focus only, so tabbing skips it, shown as yellow text on blue.
QLineEdit *makeOutput(QWidget *parent, const char *name, const QString &text, QRect geometry)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometry);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->setFont(pixelFont(QStringLiteral("Arial"), 13, true));
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Base, QColor(0, 0, 255));
    pal.setColor(QPalette::Text, QColor(255, 255, 0));
    edit->setPalette(pal);
    return edit;
}

QFrame *makePanel(QWidget *parent, QRect geometry, const char *name = nullptr)
{
    auto *panel = new QFrame(parent);
    if (name)
        panel->setObjectName(QString::fromLatin1(name));
    panel->setGeometry(geometry);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return panel;
}

// Digits-only fields take only digit keys; editing keys and shortcuts pass, and a
// pasted text is taken as it is (the run then reports it).
class DigitsOnly : public QObject
{
public:
    using QObject::QObject;
    // Returning true swallows the key press. For example "7" passes and "a" is dropped. Ctrl+V
    // passes because of its modifier, and Backspace passes because its text is not printable.
    // Shift is not in the mask, so shifted digits are still checked character by character.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const QString text = key->text();
        if (text.isEmpty() || !text.at(0).isPrint())
            return false;
        for (QChar c : text)
            if (c < QChar('0') || c > QChar('9'))
                return true;
        return false;
    }
};

// The filter is a child of the edit, so it goes when the edit goes.
void digitsOnly(QLineEdit *edit)
{
    edit->installEventFilter(new DigitsOnly(edit));
}

// Result texts marked "cut 8" keep at most eight characters of their number.
QString cut8(const QString &number)
{
    return number.left(8);
}

// Reads a whole-number input; a text that does not read gets the field's replacement
// text and the field's message, and the run goes on with the last value read.
int readIntInput(QLineEdit *edit, const QString &replacement, const char *message, int &last)
{
    int32_t value = 0;
    if (num::tryReadInt(edit->text(), value)) {
        last = value;
        return value;
    }
    field::write(edit, replacement);
    dialogs().showMessage(QString::fromLatin1(message));
    return last;
}

// Same pattern as readIntInput for real numbers, such as the overlap percentage.
double readRealInput(QLineEdit *edit, const QString &replacement, const char *message, double &last)
{
    double value = 0;
    if (num::tryReadReal(edit->text(), value)) {
        last = value;
        return value;
    }
    field::write(edit, replacement);
    dialogs().showMessage(QString::fromLatin1(message));
    return last;
}

} // namespace

// Qt::Window keeps it a separate top-level window even when a parent is given.
Tsurveyplan::Tsurveyplan(QWidget *parent) : QWidget(parent, Qt::Window)
{
    FormCreate();
}

// The handlers are bound only after every widget exists, so no run can fire on a half-built
// window. The intro panel is raised last so it stays above the widgets created after it.
void Tsurveyplan::FormCreate()
{
    // From here on the whole program reads and writes numbers with a point.
    num::forceDecimalPoint();

    setObjectName(QStringLiteral("surveyplan"));
    setWindowTitle(QStringLiteral("Survey Line Planner"));
    setFont(pixelFont(QStringLiteral("Tahoma"), 9));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, cream);
    setPalette(pal);
    setAutoFillBackground(true);

    buildTitleAndIntro();
    buildLeftPanel();
    buildCentrePanel();
    buildResultGroups();
    buildSummaryColumn();

    Button2 = new QPushButton(QStringLiteral("Save calculated values to text file"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(536, 405, 265, 29);

    // Raised after every build step, so no later widget covers the intro panel.
    Intropanel->raise();
    bindHandlers();
    setFixedClientSize(this, 805, 673);
}

// The intro panel's event filter sends a click anywhere on it to IntropanelClick, which hides it.
void Tsurveyplan::buildTitleAndIntro()
{
    m_title = makeLabel(this, QStringLiteral("Vevar Multibeam Line Planner "), QRect(225, 14, 575, 40), "Title");
    m_title->setFont(pixelFont(QStringLiteral("Tahoma"), 29, true));
    m_title->setAlignment(Qt::AlignCenter);
    QPalette titlePal = m_title->palette();
    titlePal.setColor(QPalette::WindowText, navy);
    m_title->setPalette(titlePal);

    Intropanel = makePanel(this, QRect(534, 63, 271, 337), "Intropanel");
    Intropanel->setAutoFillBackground(true);
    Intropanel->setCursor(Qt::PointingHandCursor);
    auto *picture = makeLabel(Intropanel, QString(), QRect(30, 20, 211, 156), "IntroLogo");
    picture->setPixmap(QPixmap(QStringLiteral(":/pictures/logo.jpg")));
    picture->setScaledContents(true);
    auto *name = makeLabel(Intropanel, QStringLiteral("Quillmar"), QRect(4, 196, 263, 44), "IntroName");
    name->setFont(pixelFont(QStringLiteral("Tahoma"), 32, true));
    name->setAlignment(Qt::AlignCenter);
    auto *trade =
        makeLabel(Intropanel, QStringLiteral("Hydrographic Consultancy"), QRect(4, 244, 263, 24), "IntroTrade");
    trade->setFont(pixelFont(QStringLiteral("Tahoma"), 16, true));
    trade->setAlignment(Qt::AlignCenter);
    for (QLabel *label : {name, trade}) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, navy);
        label->setPalette(p);
    }
    Intropanel->installEventFilter(this);
}

// Four depth and swath fields take only digit keys. A click on the panel's bare area runs the
// planner through eventFilter.
void Tsurveyplan::buildLeftPanel()
{
    m_leftPanel = makePanel(this, QRect(6, 72, 260, 362), "LeftPanel");
    QWidget *p = m_leftPanel;
    auto *heading = makeLabel(p, QStringLiteral("Mandatory Parameters"), QRect(4, 6, 252, 20));
    heading->setFont(pixelFont(QStringLiteral("Tahoma"), 14, true));
    heading->setAlignment(Qt::AlignCenter);

    makeLabel(p, QStringLiteral("Minimum Depth"), QRect(10, 38, 126, 18));
    edtAltitude = makeInput(p, "edtAltitude", QStringLiteral("50"), QRect(140, 36, 56, 22));
    udbMin_depth = new UpDown(p, "udbMin_depth", edtAltitude, 1, 1200, 5);

    makeLabel(p, QStringLiteral("Maximum Depth"), QRect(10, 72, 126, 18));
    edtMaximum_depth = makeInput(p, "edtMaximum_depth", QStringLiteral("50"), QRect(140, 70, 56, 22));
    udbMax_depth = new UpDown(p, "udbMax_depth", edtMaximum_depth, 1, 1200, 5);
    // The tooltip states what btnCalculateClick enforces: a maximum below the minimum is raised to
    // the minimum.
    udbMax_depth->setToolTip(QStringLiteral("Will always be equal or numerical higher than Minimum Depth"));

    makeLabel(p, QStringLiteral("Line Overlap\n(in percentage)"), QRect(10, 100, 126, 28));
    edtPercent_overlap = makeInput(p, "edtPercent_overlap", QStringLiteral("30"), QRect(140, 104, 56, 22));
    udbOverlap = new UpDown(p, "udbOverlap", edtPercent_overlap, 0, 100, 5);

    makeLabel(p, QStringLiteral("Width of Swath\n(Total width in degrees)"), QRect(10, 134, 126, 28));
    edtSwathwidth = makeInput(p, "edtSwathwidth", QStringLiteral("130"), QRect(140, 138, 56, 22));
    udbSwath = new UpDown(p, "udbSwath", edtSwathwidth, 1, 180, 5);

    for (QLineEdit *edit : {edtAltitude, edtMaximum_depth, edtPercent_overlap, edtSwathwidth})
        digitsOnly(edit);

    auto *start = makeLabel(p, QString(), QRect(216, 36, 40, 24), "StartHere");
    start->setPixmap(QPixmap(QStringLiteral(":/pictures/arrow.png")));
    start->setToolTip(QStringLiteral("Start Here"));

    btnCalculate = new QPushButton(QStringLiteral("Calculate"), p);
    btnCalculate->setObjectName(QStringLiteral("btnCalculate"));
    btnCalculate->setGeometry(40, 190, 180, 34);
    btnCalculate->setFont(pixelFont(QStringLiteral("Tahoma"), 14, true));
    QPalette red = btnCalculate->palette();
    red.setColor(QPalette::ButtonText, Qt::red);
    btnCalculate->setPalette(red);

    Exit = new QPushButton(QStringLiteral("Exit"), p);
    Exit->setObjectName(QStringLiteral("Exit"));
    Exit->setGeometry(40, 236, 180, 26);

    auto *notice = makeLabel(p, QStringLiteral("NOTICE!  Your have to use point \".\" as \ndecimal separator."),
                             QRect(2, 320, 256, 38), "Notice");
    notice->setFont(pixelFont(QStringLiteral("Tahoma"), 11, true));
    notice->setAlignment(Qt::AlignCenter);
    notice->setAutoFillBackground(true);
    QPalette yellow = notice->palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 0));
    notice->setPalette(yellow);

    m_leftPanel->installEventFilter(this);
}

// The preset list, a group box, is built after the beam width fields and raised over them. It
// hides the sonar label and those fields until a model is chosen and the list is hidden.
void Tsurveyplan::buildCentrePanel()
{
    auto *p = makePanel(this, QRect(271, 72, 258, 362), "CentrePanel");

    Button1 = new QPushButton(QStringLiteral("Select System"), p);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(8, 6, 242, 24);

    // Under the model list: what a preset sets and shows.
    lblSonar_type = makeLabel(p, QStringLiteral("Sonar type"), QRect(4, 38, 250, 24), "lblSonar_type");
    lblSonar_type->setFont(pixelFont(QStringLiteral("Tahoma"), 16, true));
    lblSonar_type->setAlignment(Qt::AlignCenter);
    lblSonar_type->setToolTip(QStringLiteral("Select a sonar system on the centre panel - or input free values."));
    QPalette purple = lblSonar_type->palette();
    purple.setColor(QPalette::WindowText, QColor(128, 0, 128));
    lblSonar_type->setPalette(purple);
    lblSonar_type->hide();

    makeLabel(p, QStringLiteral("Along track beamwidth"), QRect(10, 78, 150, 18));
    edtAlongbeam = makeInput(p, "edtAlongbeam", QStringLiteral("1"), QRect(176, 76, 56, 22));
    makeLabel(p, QStringLiteral("Across track beamwidth\n(Centre)"), QRect(10, 104, 150, 28));
    edtAcrossbeam = makeInput(p, "edtAcrossbeam", QStringLiteral("1"), QRect(176, 106, 56, 22));
    for (QLineEdit *edit : {edtAlongbeam, edtAcrossbeam}) {
        // The beam widths are written by each run from surveyplanBeamWidths, never typed in.
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::ClickFocus);
    }

    rg_Select_system_group = new QGroupBox(QStringLiteral("Select System"), p);
    rg_Select_system_group->setObjectName(QStringLiteral("rg_Select_system_group"));
    rg_Select_system_group->setGeometry(6, 34, 246, 136);
    rg_Select_system_group->setAutoFillBackground(true);
    m_models = new QButtonGroup(this);
    const auto &presets = systemPresets();
    for (int row = 0; row < int(presets.size()); ++row) {
        auto *button = new QRadioButton(QString::fromLatin1(presets[row].listText), rg_Select_system_group);
        button->setObjectName(QStringLiteral("rg_Select_system_group_%1").arg(row));
        // The rows are 14 px apart, so the eight presets end at 16 + 8 × 14 = 128, inside the
        // box's 136 px height.
        button->setGeometry(10, 16 + row * 14, 230, 14);
        // Each button's id is its row in systemPresets, which idClicked passes straight to
        // rg_Select_system_groupClick.
        m_models->addButton(button, row);
    }

    makeLabel(p, QStringLiteral("Max Range Setting"), QRect(10, 178, 160, 18));
    Max_range = makeInput(p, "Max_range", QStringLiteral("450"), QRect(176, 176, 56, 22));
    makeLabel(p, QStringLiteral("Max Ping Rate setting"), QRect(10, 204, 160, 18));
    Max_pingrate = makeInput(p, "Max_pingrate", QStringLiteral("40"), QRect(176, 202, 56, 22));
    makeLabel(p, QStringLiteral("Min Along track Coverage\nDefault 100 %"), QRect(10, 226, 160, 28));
    Min_alongtrack_coverage = makeInput(p, "Min_alongtrack_coverage", QStringLiteral("100"), QRect(176, 229, 56, 22));
    makeLabel(p, QStringLiteral("Soundvelocity\nDefault is 1500 m/sec"), QRect(10, 256, 160, 28));
    Soundvelocity = makeInput(p, "Soundvelocity", QStringLiteral("1500"), QRect(176, 259, 56, 22));

    makeLabel(p, QStringLiteral("Sonar Frequency"), QRect(10, 290, 120, 18));
    edtFreq = makeInput(p, "edtFreq", QStringLiteral("400"), QRect(136, 288, 56, 22));
    udb_Freq = new UpDown(p, "udb_Freq", edtFreq, 200, 400, 10);
    makeLabel(p, QStringLiteral("(kHz)"), QRect(214, 290, 40, 18));

    makeLabel(p, QStringLiteral("Speed\nDefault 6 knots"), QRect(10, 314, 120, 28));
    edtSpeed_input = makeInput(p, "edtSpeed_input", QStringLiteral("6"), QRect(136, 317, 56, 22));
    udbSpeed = new UpDown(p, "udbSpeed", edtSpeed_input, 1, 50, 1);
    knots = new QRadioButton(QStringLiteral("knots"), p);
    knots->setObjectName(QStringLiteral("knots"));
    knots->setGeometry(136, 342, 56, 16);
    knots->setChecked(true);
    m_per_s = new QRadioButton(QStringLiteral("m/sec"), p);
    m_per_s->setObjectName(QStringLiteral("m_per_s"));
    m_per_s->setGeometry(196, 342, 58, 16);

    rg_Select_system_group->raise();
    // A click on the ping rate field runs the planner; see eventFilter.
    Max_pingrate->installEventFilter(this);
}

// Builds three result panels. Echo labels start with placeholder texts such as "xx %" and keep
// them until a run writes them.
void Tsurveyplan::buildResultGroups()
{
    const int fieldH = 22;
    // Line spacing, speed, range, along-track coverage, ping rate.
    {
        auto *g = makePanel(this, QRect(6, 440, 260, 191), "SpacingGroup");
        const int fx = 170, fw = 84;
        auto title = [&](const QString &caption, int y) {
            makeLabel(g, caption, QRect(6, y, 160, 12))->setFont(pixelFont(QStringLiteral("Tahoma"), 9, true));
        };
        title(QStringLiteral("Max Line Spacing"), 3);
        StaticText27 = makeEcho(g, "StaticText27", QStringLiteral("xx %"));
        captionRow(g, QRect(6, 15, 162, 12),
                   {word(QStringLiteral("For")), StaticText27, word(QStringLiteral("Swath Overlap"))});
        Max_linespacing = makeOutput(g, "Max_linespacing", QString(), QRect(fx, 4, fw, fieldH));

        title(QStringLiteral("Maximum Speed"), 33);
        StaticText30 = makeEcho(g, "StaticText30", QStringLiteral("xxx %"));
        captionRow(g, QRect(6, 45, 162, 12),
                   {word(QStringLiteral("For")), StaticText30, word(QStringLiteral("Along Track Coverage "))});
        Max_speed = makeOutput(g, "Max_speed", QString(), QRect(fx, 34, fw, fieldH));

        title(QStringLiteral("Suggested Range Setting"), 63);
        makeLabel(g, QStringLiteral("For selected Min and Max Depth"), QRect(6, 75, 162, 12));
        Suggested_rangesetting = makeOutput(g, "Suggested_rangesetting", QString(), QRect(fx, 64, fw, fieldH));

        title(QStringLiteral("Along Track Coverage: "), 93);
        makeLabel(g, QStringLiteral("Calculated for NADIR point"), QRect(6, 105, 162, 12));
        StaticText11 = makeEcho(g, "StaticText11", QStringLiteral("xxxx metres"));
        captionRow(g, QRect(6, 117, 250, 12), {word(QStringLiteral("For range setting")), StaticText11});
        StaticText38 = makeEcho(g, "StaticText38", QStringLiteral("x Knots"));
        captionRow(g, QRect(6, 129, 250, 12), {word(QStringLiteral("selected speed ")), StaticText38});
        No_17 = makeOutput(g, "No_17", QString(), QRect(fx, 94, fw, fieldH));

        title(QStringLiteral("Max Ping Rate:"), 147);
        Dynamic_SV_text = makeEcho(g, "Dynamic_SV_text", QStringLiteral("xxxx m/s"));
        captionRow(g, QRect(6, 159, 162, 12), {word(QStringLiteral("At S/V =")), Dynamic_SV_text});
        Maxrangesetting = makeEcho(g, "Maxrangesetting", QStringLiteral("xxxx metres"));
        captionRow(g, QRect(6, 171, 162, 12), {word(QStringLiteral("For range setting")), Maxrangesetting});
        No_16 = makeOutput(g, "No_16", QString(), QRect(fx, 150, fw, fieldH));
    }
    // Swath and footprints.
    {
        auto *g = makePanel(this, QRect(271, 440, 258, 191), "SwathGroup");
        const int fx = 186, fw = 66;
        // Each entry has a bold caption at y, its second line at y + 14 and the result field at y
        // + 3; entries are 31 px apart.
        auto item = [&](int y, const QString &caption, QWidget *second, QLineEdit *field) {
            makeLabel(g, caption, QRect(6, y, 178, 14))->setFont(pixelFont(QStringLiteral("Tahoma"), 9, true));
            second->setParent(g);
            second->setGeometry(6, y + 14, 178, 13);
            field->setGeometry(fx, y + 3, fw, fieldH);
        };
        StaticText33 = makeEcho(g, "StaticText33", QStringLiteral("xxxx metres"));
        // Made with an empty rectangle because the item helper places it.
        No_5 = makeOutput(g, "No_5", QString(), QRect());
        item(3, QStringLiteral("Maximum Swath Coverage"),
             captionRow(g, QRect(), {word(QStringLiteral("At Depth ")), StaticText33}), No_5);
        No_14 = makeOutput(g, "No_14", QString(), QRect());
        item(34, QStringLiteral("Maximum Swath Width"), word(QStringLiteral("At selected Depth and Range Setting")),
             No_14);
        StaticText41 = makeEcho(g, "StaticText41", QStringLiteral("xxxx metres"));
        No_7 = makeOutput(g, "No_7", QString(), QRect());
        No_7->setToolTip(QStringLiteral("Measured 0° from centre of array! "));
        item(65, QStringLiteral("Across track footprint at NADIR"),
             captionRow(g, QRect(), {word(QStringLiteral("At Depth ")), StaticText41}), No_7);
        StaticText45 = makeEcho(g, "StaticText45", QStringLiteral("xxxx metres"));
        No_6 = makeOutput(g, "No_6", QString(), QRect());
        item(96, QStringLiteral("Along track footprint  at NADIR"),
             captionRow(g, QRect(), {word(QStringLiteral("At Depth ")), StaticText45}), No_6);
        StaticText47 = makeEcho(g, "StaticText47", QStringLiteral("xxxx metres"));
        StaticText42 = makeEcho(g, "StaticText42", QStringLiteral("xx °"));
        No_15 = makeOutput(g, "No_15", QString(), QRect());
        item(
            127, QStringLiteral("Worst Case Across Track Footprint"),
            captionRow(g, QRect(),
                       {word(QStringLiteral("At Depth")), StaticText47, word(QStringLiteral("at beam")), StaticText42}),
            No_15);
        StaticText61 = makeEcho(g, "StaticText61", QStringLiteral("xxxx metres"));
        StaticText62 = makeEcho(g, "StaticText62", QStringLiteral("xx °"));
        Worst_along = makeOutput(g, "Worst_along", QString(), QRect());
        item(
            158, QStringLiteral("Worst Case Along Track Footprint"),
            captionRow(g, QRect(),
                       {word(QStringLiteral("At Depth")), StaticText61, word(QStringLiteral("at beam")), StaticText62}),
            Worst_along);
    }
    // Coverage of a chosen line spacing.
    {
        auto *g = makePanel(this, QRect(534, 440, 265, 191), "LinespaceGroup");
        auto *heading =
            makeLabel(g, QStringLiteral("Calculation of coverage at a given line spacing"), QRect(4, 4, 257, 14));
        heading->setFont(pixelFont(QStringLiteral("Tahoma"), 9, true));
        heading->setAlignment(Qt::AlignCenter);
        makeLabel(g, QStringLiteral("(For the selected system and max/min depth)"), QRect(4, 18, 257, 12))
            ->setAlignment(Qt::AlignCenter);
        makeLabel(g, QStringLiteral("Select Line spacing\nIn metres"), QRect(8, 38, 120, 28));
        edtLinespace = makeInput(g, "edtLinespace", QStringLiteral("100"), QRect(140, 41, 60, 22));
        digitsOnly(edtLinespace);
        udbLinespace = new UpDown(g, "udbLinespace", edtLinespace, 1, 25000, 5);

        // The swath width and coverage columns share the same x positions for the maximum and
        // minimum depth rows.
        const int sx = 110, sw = 74, cx = 188, cw = 72;
        makeLabel(g, QStringLiteral("Swath width"), QRect(sx, 76, sw, 14))->setAlignment(Qt::AlignCenter);
        makeLabel(g, QStringLiteral("%Coverage"), QRect(cx, 76, cw, 14))->setAlignment(Qt::AlignCenter);

        makeLabel(g, QStringLiteral("Maximum Coverage"), QRect(8, 94, 102, 14))->setFont(pixelFont(QStringLiteral("Tahoma"), 9, true));
        Swath_maxdepth = makeOutput(g, "Swath_maxdepth", QStringLiteral("Max Swath"), QRect(sx, 92, sw, fieldH));
        Cover_maxdepth = makeOutput(g, "Cover_maxdepth", QStringLiteral("Max Cover"), QRect(cx, 92, cw, fieldH));
        StaticText23 = makeEcho(g, "StaticText23", QStringLiteral("xxxx m"));
        captionRow(g, QRect(8, 116, 250, 13),
                   {word(QStringLiteral("For")), StaticText23, word(QStringLiteral("Maximum depth"))});

        makeLabel(g, QStringLiteral("Minimum Coverage"), QRect(8, 142, 102, 14))->setFont(pixelFont(QStringLiteral("Tahoma"), 9, true));
        Swath_mindepth = makeOutput(g, "Swath_mindepth", QStringLiteral("Min Swath"), QRect(sx, 140, sw, fieldH));
        Cover_mindepth = makeOutput(g, "Cover_mindepth", QStringLiteral("Min Cover"), QRect(cx, 140, cw, fieldH));
        StaticText65 = makeEcho(g, "StaticText65", QStringLiteral("xxxx m"));
        captionRow(g, QRect(8, 164, 250, 13),
                   {word(QStringLiteral("For")), StaticText65, word(QStringLiteral("Minimum depth "))});
    }
}

// Placed from the diagram origin x0, y0 and hidden until showSummary first runs. The width 805 −
// x0 − 6 keeps the column inside the window's fixed width.
void Tsurveyplan::buildSummaryColumn()
{
    // Laid out in the free bands of the diagram: above and below the ping footprints,
    // and between the divider and the survey lines.
    m_summary = new QWidget(this);
    m_summary->setObjectName(QStringLiteral("SummaryColumn"));
    m_summary->setGeometry(x0 + 4, y0 + 2, 805 - x0 - 6, 156);
    QWidget *s = m_summary;
    auto *coverage = word(QStringLiteral("Along Track Coverage: "));
    coverage->setFont(pixelFont(QStringLiteral("Tahoma"), 11, true));
    QPalette red = coverage->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    coverage->setPalette(red);
    StaticText56 = makeEcho(s, "StaticText56", QStringLiteral("xx %"));
    StaticText56->setFont(pixelFont(QStringLiteral("Tahoma"), 11, true));
    captionRow(s, QRect(2, 2, 262, 16), {coverage, StaticText56});

    StaticText51 = makeEcho(s, "StaticText51", QStringLiteral("xxxx m"));
    captionRow(s, QRect(2, 80, 262, 13),
               {word(QStringLiteral("Calculated for NADIR point for Range Setting: ")), StaticText51});
    StaticText52 = makeEcho(s, "StaticText52", QStringLiteral("x Knots"));
    captionRow(s, QRect(2, 94, 262, 13), {word(QStringLiteral("And selected speed")), StaticText52});

    auto *spacing = word(QStringLiteral("Max Line Spacing:"));
    spacing->setFont(pixelFont(QStringLiteral("Tahoma"), 11, true));
    // Reuses the red palette from the coverage caption, so both headings match.
    spacing->setPalette(red);
    StaticText58 = makeEcho(s, "StaticText58", QStringLiteral("xxx metres"));
    StaticText58->setFont(pixelFont(QStringLiteral("Tahoma"), 11, true));
    captionRow(s, QRect(2, 118, 262, 16), {spacing, StaticText58});
    StaticText55 = makeEcho(s, "StaticText55", QStringLiteral("xx %"));
    StaticText49 = makeEcho(s, "StaticText49", QStringLiteral("xxxx metres"));
    captionRow(
        s, QRect(2, 136, 262, 13),
        {word(QStringLiteral("For")), StaticText55, word(QStringLiteral("Swath Overlap at Depth")), StaticText49});
    m_summary->hide();
}

void Tsurveyplan::bindHandlers()
{
    // Every trigger below funnels into the same full run.
    auto run = [this] { btnCalculateClick(); };
    for (QLineEdit *edit : {edtAltitude, edtMaximum_depth, edtPercent_overlap, edtSwathwidth, Min_alongtrack_coverage,
                            Soundvelocity, edtFreq, edtSpeed_input, edtLinespace})
        field::onChange(edit, run);
    field::onChange(knots, run);
    field::onChange(m_per_s, run);
    connectGuarded(btnCalculate, &QPushButton::clicked, this, run);
    connect(m_models, &QButtonGroup::idClicked, this,
            [this](int row) { runGuarded([this, row] { rg_Select_system_groupClick(row); }); });
    connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connectGuarded(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connectGuarded(Exit, &QPushButton::clicked, this, [this] { ExitClick(); });
    // Application-wide focus changes, filtered down in onFocusChanged.
    connect(qApp, &QApplication::focusChanged, this, &Tsurveyplan::onFocusChanged);
}

void Tsurveyplan::onFocusChanged(QWidget *old, QWidget *now)
{
    // Only a move from one control of this window to another counts: focus that comes
    // back after a message box or another window would otherwise run the planner
    // again, and a run that shows a message would then never end.
    if (m_hidingList || !old || !now || old->window() != this || now->window() != this)
        return;
    // Moving the focus into the maximum depth or overlap up-down runs the planner, as does leaving
    // the preset list for any control outside it. m_hidingList skips the focus move that hiding
    // the list causes.
    const bool enteringSpin = now == udbMax_depth || now == udbOverlap;
    const bool leavingList = rg_Select_system_group->isAncestorOf(old) && !rg_Select_system_group->isAncestorOf(now);
    if (enteringSpin || leavingList)
        runGuarded([this] { btnCalculateClick(); });
}

// A click on Max_pingrate runs the planner but still passes on, so the field takes the focus and
// cursor. Clicks on the left panel's bare area and on the intro panel are consumed.
bool Tsurveyplan::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (watched == Max_pingrate) {
            runGuarded([this] { btnCalculateClick(); });
        } else if (watched == m_leftPanel && !m_leftPanel->childAt(mouse->position().toPoint())) {
            runGuarded([this] { btnCalculateClick(); });
            return true;
        } else if (watched == Intropanel) {
            runGuarded([this] { IntropanelClick(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Tsurveyplan::mousePressEvent(QMouseEvent *event)
{
    // Only the bare background: clicks that labels pass on do not count.
    if (!childAt(event->position().toPoint()))
        runGuarded([this] { btnCalculateClick(); });
    QWidget::mousePressEvent(event);
}

// The logo is made on the first call only. Its width keeps the emblem's proportions at 57 px high,
// capped at 163 and centred. For example, a 200 × 100 emblem gives w = 114 at x = 56 + 24 = 80,
// while a 400 × 100 one is capped at 163 at x = 56.
void Tsurveyplan::showSummary()
{
    if (!m_logo) {
        auto *logo = new QSvgWidget(QStringLiteral(":/pictures/emblem.svg"), this);
        logo->setObjectName(QStringLiteral("Logo"));
        // The emblem keeps its proportions inside the logo's place (56, 8), 163 x 57.
        const QSizeF natural = logo->renderer()->defaultSize();
        const int w = qMin(163, int(57 * natural.width() / natural.height()));
        logo->setGeometry(56 + (163 - w) / 2, 8, w, 57);
        m_logo = logo;
    }
    m_logo->show();
    m_summary->show();
    // Keeps the intro panel above the logo and summary while it is shown.
    Intropanel->raise();
}

// Reads the fields in a fixed order, showing one message per unreadable field in that order, then
// computes and writes. A run that ends early leaves the fields it did not reach with their
// previous texts.
void Tsurveyplan::btnCalculateClick()
{
    SurveyplanShared &shared = surveyplanShared();
    SurveyplanInputs &last = shared.last;
    SurveyplanInputs in;

    // Frequency first: the beam widths depend on it.
    if (edtFreq->text().isEmpty())
        field::write(edtFreq, QStringLiteral("300"));
    // last.f takes the frequency unconditionally, unlike the other fields, which update last only
    // when they read.
    in.f = num::readInt(edtFreq->text());
    last.f = in.f;

    // The beam widths are written before the other inputs are read, so they are current even if a
    // later step ends the run.
    const BeamWidths beams = surveyplanBeamWidths(in.f, shared.state);
    field::write(edtAlongbeam, beams.aText);
    field::write(edtAcrossbeam, beams.cText);

    // The summary column and logo appear on every run, even one that ends before the diagram.
    showSummary();

    in.dmin = readIntInput(edtAltitude, QString(), "Invallid argument for Altitude\nUse positive Integers ", last.dmin);
    in.overlap = readRealInput(edtPercent_overlap, QString(),
                               "Invallid argument for Line Overlap\nUse positive numbers ", last.overlap);
    in.dmax =
        readIntInput(edtMaximum_depth, QString(), "Invallid argument for Max Depth\nUse positive integers", last.dmax);
    if (in.dmax < in.dmin) {
        // The maximum depth is never below the minimum depth; the corrected text runs once more.
        in.dmax = in.dmin;
        field::write(edtMaximum_depth, num::integer(in.dmin));
    }
    in.swath =
        readIntInput(edtSwathwidth, QString(), "Invallid argument for Swathe Width\nUse positive integers", last.swath);
    // The replacement texts differ from the field defaults; a bad coverage text, for example,
    // becomes "25" although the field starts at "100".
    in.Rmax = readIntInput(Max_range, QStringLiteral("450"),
                           "Invallid argument for Max Range Setting\nUse positive integers", last.Rmax);
    in.PRmax = readIntInput(Max_pingrate, QStringLiteral("40"),
                            "Invallid argument for Ping Rate\nUse positive integers", last.PRmax);
    in.Cmin = readIntInput(Min_alongtrack_coverage, QStringLiteral("25"),
                           "Invallid argument for Along Track Coverage\nUse positive integers", last.Cmin);
    in.SV = readIntInput(Soundvelocity, QStringLiteral("1460"),
                         "Invallid argument for Soundvelocity\nUse positive integers", last.SV);
    // The beam widths go on as read back from their texts (the model does the same
    // reading); a width that is no number ("+Inf" at 0 kHz) ends the run here.
    num::readReal(edtAlongbeam->text());
    num::readReal(edtAcrossbeam->text());
    in.LS = readIntInput(edtLinespace, QStringLiteral("100"),
                         "Invallid argument for Line Space\nUse positive Integers ", last.LS);

    // The speed is only needed from the range setting on; a speed that does not read
    // ends the run there, after the swath and footprint results are written.
    const QString speedText = edtSpeed_input->text();
    double speed = 0;
    const bool speedRead = num::tryReadReal(speedText, speed);
    // The model gets a speed even when the text does not read. writeOutputs then ends the run with
    // the text's reading error after the swath and footprint results.
    in.speed = speedRead ? speed : last.speed;
    in.knots = knots->isChecked();

    const SurveyplanResults r = calculateSurveyplan(in, shared.state);

    // Both warnings are shown before any result is written; each uses the depth field's text.
    if (r.lowFlag)
        dialogs().showMessage(edtAltitude->text() + QStringLiteral("m  -  No coverage at this altitude!"));
    if (r.highFlag)
        dialogs().showMessage(edtMaximum_depth->text() + QStringLiteral("m  -  No coverage at this altitude!"));

    writeOutputs(r, speedRead, speedText);
    // Stored only after writeOutputs returns, so a speed that does not read never replaces the
    // stored one.
    if (speedRead)
        last.speed = speed;
    // The diagram is drawn only for a run that got through step 19.
    if (r.lastStep == 19)
        drawDiagram(r);
}

// Writes results in stages by r.lastStep. Below 5 nothing is written, as in a run that ended at
// step 3. Step 5 adds the swath coverage, 6 the nadir footprints and 7 the worst-case figures. A
// run that ended at 6 for lack of coverage stops after the footprints.
void Tsurveyplan::writeOutputs(const SurveyplanResults &r, bool speedRead, const QString &speedText)
{
    // Depth echoes use the field texts, so a corrected maximum depth shows its new text.
    const QString minDepth = edtAltitude->text();
    const QString maxDepth = edtMaximum_depth->text();
    if (r.lastStep < 5)
        return;
    No_5->setText(cut8(num::fixed(r.Wmin, 4, 0)));
    StaticText33->setText(minDepth + QStringLiteral(" metres"));
    if (r.lastStep < 6)
        return;
    No_6->setText(cut8(num::fixed(r.Fa, 4, 2)));
    No_7->setText(cut8(num::fixed(r.Fc, 4, 2)));
    StaticText41->setText(minDepth + QStringLiteral(" metres"));
    StaticText45->setText(minDepth + QStringLiteral(" metres"));
    if (r.lastStep < 7)
        return;
    // One beam angle text goes to both worst-case captions.
    const QString beam = num::fixed(r.betaMax, 4, 0) + QStringLiteral(" °");
    StaticText47->setText(maxDepth + QStringLiteral(" metres"));
    StaticText61->setText(maxDepth + QStringLiteral(" metres"));
    StaticText42->setText(beam);
    StaticText62->setText(beam);
    No_15->setText(cut8(num::fixed(r.Xw, 4, 2)));
    Worst_along->setText(cut8(num::fixed(r.Aw, 4, 2)));
    No_14->setText(cut8(num::fixed(r.Smax, 4, 0)) + QStringLiteral(" °"));

    // Thrown after the swath and footprint results are on screen; range, ping rate, speed and
    // coverage fields keep their previous texts.
    if (!speedRead)
        throw QuillmarError(num::realErrorMessage(speedText));

    const QString range = cut8(num::fixed(r.Rs, 4, 0)) + QStringLiteral(" metres");
    Suggested_rangesetting->setText(range);
    StaticText11->setText(range);
    Maxrangesetting->setText(range);
    No_16->setText(cut8(num::fixed(r.P, 4, 2)) + QStringLiteral(" p/sec"));
    Dynamic_SV_text->setText(Soundvelocity->text() + QStringLiteral(" m/s"));
    const bool inKnots = knots->isChecked();
    // Echoes the speed as typed, with the unit of the checked radio button.
    StaticText38->setText(speedText + (inKnots ? QStringLiteral(" Knots") : QStringLiteral(" m/s")));
    No_17->setText(num::general(r.C) + QStringLiteral(" %"));
    Max_linespacing->setText(num::general(r.L) + QStringLiteral(" metres"));
    StaticText27->setText(edtPercent_overlap->text() + QStringLiteral(" %"));
    Max_speed->setText(inKnots ? num::general(r.Vmaxkn) + QStringLiteral(" Knots")
                               : num::general(r.Vmax) + QStringLiteral(" m/s"));
    StaticText30->setText(Min_alongtrack_coverage->text() + QStringLiteral(" %"));
    Swath_maxdepth->setText(cut8(num::fixed(r.Wmax, 5, 0)) + QStringLiteral(" m"));
    if (r.lastStep < 19)
        return;
    Cover_maxdepth->setText(cut8(num::fixed(r.Kmax, 3, 0)) + QStringLiteral(" %"));
    Swath_mindepth->setText(cut8(num::fixed(r.Wmin, 4, 0)) + QStringLiteral(" m"));
    Cover_mindepth->setText(cut8(num::fixed(r.Kmin, 3, 0)) + QStringLiteral(" %"));
    StaticText23->setText(maxDepth + QStringLiteral(" m"));
    StaticText65->setText(minDepth + QStringLiteral(" m"));
}

// Resets every drawing flag first, so a run that throws partway paints only the stages set before
// the throw. update only schedules the repaint, which reads the flags as they stand when it
// happens.
void Tsurveyplan::drawDiagram(const SurveyplanResults &r)
{
    // The frame, divider and direction of travel come first; a pixel figure that is
    // not a number ends the run with what was drawn so far.
    m_diagram = Diagram{};
    m_diagram.shown = true;
    update(QRect(QPoint(x0, y0), QPoint(x1, y1)));
    // If this throws, lines stays false and the summary texts below keep their previous values.
    m_diagram.p = diagramLineSpacingPixels(r);
    m_diagram.lines = true;

    StaticText56->setText(num::general(r.C) + QStringLiteral(" %"));
    StaticText51->setText(cut8(num::fixed(r.Rs, 4, 0)) + QStringLiteral(" m"));
    StaticText52->setText(edtSpeed_input->text() +
                          (knots->isChecked() ? QStringLiteral(" Knots   ") : QStringLiteral(" m/s         ")));
    StaticText58->setText(num::general(r.L) + QStringLiteral(" metres      "));
    StaticText55->setText(edtPercent_overlap->text() + QStringLiteral(" %"));
    StaticText49->setText(edtAltitude->text() + QStringLiteral(" metres"));

    // A throw here leaves the survey lines drawn but no footprints.
    const FootprintPixels footprint = diagramFootprintPixels(r);
    m_diagram.footprintLength = footprint.length;
    m_diagram.footprintSpacing = footprint.spacing;
    m_diagram.footprints = true;
}

// Centres the window on the main window only at its first show; later shows keep the place the
// user left it at.
void Tsurveyplan::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        centreOn(this, mainWindowReference());
    }
}

void Tsurveyplan::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!m_diagram.shown)
        return;
    QPainter painter(this);
    paintDiagram(painter);
}

// area(0, 0, 10, 10) is a 10 × 10 rectangle. outline shrinks it by one pixel right and bottom, so
// a one-pixel pen outline stays inside the same 10 × 10 pixels.
void Tsurveyplan::paintDiagram(QPainter &painter) const
{
    // Rectangles and ellipses cover their corner points up to, not including, the
    // right and bottom coordinates; outlines lie inside them.
    auto area = [](int left, int top, int right, int bottom) {
        return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    };
    auto outline = [](const QRect &r) { return r.adjusted(0, 0, -1, -1); };
    const QRect frame = area(x0, y0, x1, y1);
    // Everything after this is clipped to the frame, including survey lines and footprints pushed
    // far out by large pixel figures.
    painter.setClipRect(frame);
    painter.fillRect(frame, cream);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // The frame reaches past the window's right edge; its outline closes at the edge.
    painter.drawRect(outline(frame.intersected(rect())));

    // The divider at y0 + 115 separates the footprint view above it from the survey lines below
    // it; the line at y0 + 50 with its arrowhead shows the direction of travel.
    painter.drawLine(x0, y0 + 115, x1, y0 + 115);
    painter.drawLine(x0 + 25, y0 + 50, x1 - 25, y0 + 50);
    const QPoint travelHead[] = {
        {x1 - 25, y0 + 50}, {x1 - 35, y0 + 45}, {x1 - 30, y0 + 50}, {x1 - 35, y0 + 55}, {x1 - 25, y0 + 50}};
    painter.drawPolyline(travelHead, 5);

    // Figures far outside the frame are drawn clipped; held to a range where the
    // coordinate sums cannot overflow.
    const auto held = [](int v) { return std::clamp(v, -100000, 100000); };
    if (m_diagram.lines) {
        const int p = held(m_diagram.p);
        // Two survey lines, p pixels apart, each with an arrowhead at its top. Each swath edge
        // lies 50 px either side of its line, red for the first and blue for the second.
        for (int x : {x0 + 75, x0 + 75 + p}) {
            painter.drawLine(x, y1 - 15, x, y0 + 160);
            const QPoint head[] = {{x, y0 + 160}, {x - 5, y0 + 170}, {x, y0 + 165}, {x + 5, y0 + 170}, {x, y0 + 160}};
            painter.drawPolyline(head, 5);
        }
        painter.setPen(Qt::red);
        painter.drawLine(x0 + 25, y1 - 15, x0 + 25, y0 + 160);
        painter.drawLine(x0 + 125, y1 - 15, x0 + 125, y0 + 160);
        painter.setPen(Qt::blue);
        painter.drawLine(x0 + 25 + p, y1 - 15, x0 + 25 + p, y0 + 160);
        painter.drawLine(x0 + 125 + p, y1 - 15, x0 + 125 + p, y0 + 160);
        // The swaths overlap only when p < 100. For example, p = 70 fills x0 + 96 up to x0 + 124,
        // from one pixel right of the left blue edge up to the right red edge.
        if (x0 + 25 + p < x0 + 125) {
            // Where the two swaths overlap.
            const QRect overlap = area(x0 + 26 + p, y0 + 160, x0 + 125, y1 - 15);
            painter.fillRect(overlap, QBrush(Qt::yellow, Qt::DiagCrossPattern));
            // A cream outline merges the hatched area's border into the background.
            painter.setPen(cream);
            painter.drawRect(outline(overlap));
        }
    }

    if (m_diagram.footprints) {
        painter.setPen(Qt::black);
        painter.setBrush(QBrush(Qt::yellow, Qt::DiagCrossPattern));
        const int h = held(m_diagram.footprintLength), g = held(m_diagram.footprintSpacing);
        // Four footprints 50 px high and h px long, one every g px along the track. For example, h
        // = 30 and g = 20 gives overlapping ellipses, while g > h leaves gaps between them.
        for (int i = 0; i < 4; ++i)
            painter.drawEllipse(outline(area(x0 + 25 + i * g, y0 + 25, x0 + 25 + h + i * g, y0 + 75)));
        painter.setBrush(Qt::NoBrush);
    }
}

// Runs the planner once with the current texts, then writes the preset into the fields and into
// the shared state. From then on surveyplanBeamWidths works from the preset's a0 and c0. A final
// run uses all of the model's values.
void Tsurveyplan::rg_Select_system_groupClick(int row)
{
    const SystemPreset &preset = systemPresets().at(row);
    btnCalculateClick();
    Intropanel->hide();

    field::write(edtAltitude, num::integer(preset.dmin));
    field::write(edtMaximum_depth, num::integer(preset.dmax));
    udbSwath->setMaximum(preset.swathMax);
    udbSwath->setMinimum(preset.swathMin);
    field::write(edtSwathwidth, num::integer(preset.swath));
    field::write(Max_range, num::integer(preset.Rmax));
    field::write(Max_pingrate, num::integer(preset.PRmax));
    udb_Freq->setMinimum(preset.fMin);
    udb_Freq->setMaximum(preset.fMax);
    field::write(edtFreq, num::integer(preset.f));

    // model records the chosen row; a0 and c0 are what later runs read.
    PlannerState &state = surveyplanShared().state;
    state.a0 = preset.a0;
    state.c0 = preset.c0;
    state.model = row;
    // The next run overwrites these texts with the widths from surveyplanBeamWidths for the
    // current frequency.
    field::write(edtAlongbeam, num::fixed(preset.a0, 0, 1) + QStringLiteral("°"));
    field::write(edtAcrossbeam, num::fixed(preset.c0, 0, 1) + QStringLiteral("°"));

    lblSonar_type->setText(QString::fromLatin1(preset.caption));
    lblSonar_type->show();
    // Hiding the list takes the focus out of it, which runs the planner once more
    // with all of the model's values; that run happens here whether or not the list
    // held the focus.
    m_hidingList = true;
    rg_Select_system_group->hide();
    m_hidingList = false;
    btnCalculateClick();
}

// Shows the list again above the sonar label and beam fields, and resets the range field's text to
// "500".
void Tsurveyplan::Button1Click()
{
    rg_Select_system_group->show();
    rg_Select_system_group->raise();
    field::write(Max_range, QStringLiteral("500"));
}

void Tsurveyplan::IntropanelClick()
{
    Intropanel->hide();
}

void Tsurveyplan::ExitClick()
{
    close();
}
