/*
 * Implements the calculator window: a radio group picks a row of ihoOrders(), and a hidden-tab
 * page widget shows the page with the same index. Typing a depth fills the TVU and THU result
 * fields. Every control, sheet, chart and picture is created in build(), which runs once. Each
 * public handler calls build() first, so a handler can run before the window is shown. Writing a
 * field through field::write or field::setValue fires that field's change handler. The group,
 * depth and scroll-bar handlers rely on this to chain a reset, a page switch and a redraw.
 */
#include "iho/iho_window.h"

#include "common/dialogs.h"
#include "common/errors.h"
#include "common/field_write.h"
#include "common/number_text.h"
#include "common/window_support.h"
#include "components/linechart/line_chart.h"
#include "components/updown/updown.h"
#include "iho/iho_documents.h"
#include "iho/iho_model.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSvgWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

TIHOForm *IHOForm = nullptr;

namespace
{

// The last depth that could be read, shared by every IHO window: an unreadable
// depth field falls back on it.
int lastReadableDepth = 0;

// Shown when the depth text cannot be read as an integer; the text is shown exactly as written
// here.
const QString depthMessage = QStringLiteral("Invallid argument for Depth\nUse positive Integers ");

const QColor skyBlue(166, 202, 240);
const QColor paleGreen(192, 220, 192);
const QColor navy(0, 0, 128);

// One tab per ihoOrders() row and in the same order, so a tab's index equals the order index that
// IHOGroupClick passes to setCurrentIndex.
const std::array<const char *, 10> pageTitles{{"Special Order", "Order 1a", "Order 1b", "Order 2", "FSIS-44",
                                               "LINZ Special Order", "NL Order A", "NL Order B", "Definitions",
                                               "Graph Overview"}};

// Overview table rows and their cells, in the order of the overview curves.
struct OverviewRow {
    const char *caption;
    const char *tvuCell;
    const char *thuCell;
};
// Index i matches ihoOverviewCurves()[i]; the two names become the object names of that row's TVU
// and THU cells.
const std::array<OverviewRow, 6> overviewRows{{
    {"IHO - Special", "lblIHO_Sv", "lblIHO_Sh"},
    {"IHO Order 1", "lblIHO_1v", "lblIHO_1h"},
    {"IHO Order 2", "lblIHO_2v", "lblIHO_2h"},
    {"FSIS-44 Exclusive", "lblFSIS_v", "lblFSIS_h"},
    {"NL Order A", "lblNL_A_v", "lblNL_A_h"},
    {"NL Order B", "lblNL_B_v", "lblNL_B_h"},
}};

// Keeps the widget's font family and sets only the pixel size and weight.
void setFontPixels(QWidget *widget, int pixels, bool bold)
{
    widget->setFont(pixelFont(widget->font().family(), pixels, bold));
}

// Copies the palette, changes one role and sets the palette back. It is also used with the Window
// role for the overview page's background.
void setTextColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette pal = widget->palette();
    pal.setColor(role, colour);
    widget->setPalette(pal);
}

QLabel *heading(QWidget *parent, const QString &text, QRect geometry)
{
    QLabel *label = makeLabel(parent, text, geometry);
    setFontPixels(label, 13, true);
    setTextColour(label, QPalette::WindowText, navy);
    return label;
}

// The design text stays visible until the first result is written. Click-only focus keeps the
// field out of the Tab order.
QLineEdit *resultField(QWidget *parent, const char *name, const QString &designText, QRect geometry)
{
    auto *edit = new QLineEdit(designText, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometry);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return edit;
}

// The root sign of the TVU formula: a tick, the long stroke and the bar over
// the radicand, drawn to fill the widget.
class RootSign : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // On the 122×34 widget, h = 32, giving the points (1, 19.84), (5, 16.64), (11, 32), (19, 2)
    // and (120, 2): a short tick, the drop to the bottom, the long stroke up, and the bar across.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const double h = height() - 2;
        const QPointF points[] = {{1, h * 0.62}, {5, h * 0.52}, {11, h}, {19, 2}, {width() - 2.0, 2}};
        p.drawPolyline(points, 5);
    }
};

} // namespace

// Sets only window properties; no child widget exists until build() runs.
TIHOForm::TIHOForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("IHOForm"));
    setWindowTitle(QStringLiteral("Quillmar IHO Calculator"));
    setFixedClientSize(this, 754, 652);
    setFont(pixelFont(QStringLiteral("Tahoma"), 12));
}

// m_built is set before anything is created, so a handler that fires during construction, and the
// FormCreate call at the end, return from build() at once instead of building twice.
void TIHOForm::build()
{
    if (m_built)
        return;
    m_built = true;
    buildLeftColumn();
    IHOPage = new QTabWidget(this);
    IHOPage->setObjectName(QStringLiteral("IHOPage"));
    IHOPage->setGeometry(306, 8, 440, 636);
    // The order list chooses the page; ten tabs would not fit across the page.
    IHOPage->tabBar()->hide();
    // The pages start empty and buildPages fills them. Object names drop the spaces, for example
    // "LINZSpecialOrder".
    for (const char *title : pageTitles) {
        auto *page = new QWidget;
        page->setObjectName(QString::fromLatin1(title).remove(QLatin1Char(' ')));
        IHOPage->addTab(page, QString::fromLatin1(title));
    }

    // The handlers are connected only after buildLeftColumn has checked the first button and set
    // the depth to "1", so neither step runs a handler during the build.
    for (int i = 0; i < kIhoOrderCount; ++i)
        field::onChange(m_orderButtons[i], [this] { IHOGroupClick(); });
    field::onChange(Depth, [this] { DepthChange(); });
    buildPages();
    // FormCreate's own build() call returns at once here, so FormCreate only selects page 0 and
    // shows the Special Order logo.
    FormCreate();
}

void TIHOForm::buildLeftColumn()
{
    heading(this, QStringLiteral("IHO Survey Specifications - February 2008 "), QRect(8, 6, 296, 20));

    IHOGroup = new QGroupBox(this);
    IHOGroup->setObjectName(QStringLiteral("IHOGroup"));
    IHOGroup->setGeometry(8, 28, 290, 118);
    // Two columns of five: i / 5 picks the column at x 10 or 150, and i % 5 picks the row.
    // Example: i = 7 is placed at (150, 48).
    for (int i = 0; i < kIhoOrderCount; ++i) {
        auto *b = new QRadioButton(QString::fromLatin1(ihoOrders()[i].listText), IHOGroup);
        b->setObjectName(QStringLiteral("IHOGroup_%1").arg(i));
        b->setGeometry(10 + 140 * (i / 5), 6 + 21 * (i % 5), 136, 20);
        m_orderButtons[i] = b;
    }
    m_orderButtons[0]->setChecked(true);

    makeLabel(this, QStringLiteral("Input minimum water depth"), QRect(8, 156, 170, 22));
    Depth = new QLineEdit(QStringLiteral("1"), this);
    Depth->setObjectName(QStringLiteral("Depth"));
    Depth->setGeometry(180, 156, 64, 22);
    Depth->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    UpDown1 = new UpDown(this, "UpDown1", Depth, 1, 15000, 5);

    heading(this, QStringLiteral("Calculation of Vertical Tolerance"), QRect(8, 190, 296, 20));
    auto *root = new RootSign(this);
    root->setObjectName(QStringLiteral("im_root"));
    root->setGeometry(24, 214, 122, 34);
    const QFont formulaFont = pixelFont(QStringLiteral("Arial"), 16, true);
    const QFont powerFont = pixelFont(QStringLiteral("Arial"), 11, true);
    makeLabel(this, QStringLiteral("a"), QRect(46, 222, 12, 22))->setFont(formulaFont);
    makeLabel(this, QStringLiteral("2"), QRect(57, 216, 10, 14))->setFont(powerFont);
    makeLabel(this, QStringLiteral("+ (b * d)"), QRect(68, 222, 90, 22))->setFont(formulaFont);
    makeLabel(this, QStringLiteral("2"), QRect(130, 216, 10, 14))->setFont(powerFont);

    makeLabel(this, QStringLiteral("Maximum allowable error"), QRect(8, 262, 150, 22));
    MaxVerterror = resultField(this, "MaxVerterror", QStringLiteral(" xx.x m"), QRect(160, 256, 138, 34));
    setFontPixels(MaxVerterror, 22, true);
    setTextColour(MaxVerterror, QPalette::Text, Qt::red);
    setTextColour(MaxVerterror, QPalette::Base, paleGreen);

    heading(this, QStringLiteral("Calculation of Horizontal Tolerance"), QRect(8, 302, 296, 20));
    const QFont thuFormulaFont = pixelFont(QStringLiteral("Arial"), 14, true);
    // Both THU formula labels share one place; showLogoAndLabels shows at most one of them, Calc1
    // for Orders 1a and 1b and Calc2 for Order 2.
    lbl_IHOCalc_1 = makeLabel(this, QStringLiteral(" X + (d * 0.05)"), QRect(24, 326, 200, 20), "lbl_IHOCalc_1");
    lbl_IHOCalc_2 = makeLabel(this, QStringLiteral(" X + (d * 0.1)"), QRect(24, 326, 200, 20), "lbl_IHOCalc_2");
    lbl_IHOCalc_1->setFont(thuFormulaFont);
    lbl_IHOCalc_2->setFont(thuFormulaFont);
    makeLabel(this, QStringLiteral("Maximum allowable error"), QRect(8, 358, 150, 22));
    MaxHorerror = resultField(this, "MaxHorerror", QStringLiteral(" 2.0 m"), QRect(160, 352, 138, 34));
    setFontPixels(MaxHorerror, 18, true);

    // The four logos share one place; their pictures are loaded on first show.
    auto logo = [this](const char *name) {
        auto *w = new QSvgWidget(this);
        w->setObjectName(QString::fromLatin1(name));
        w->setGeometry(64, 404, 180, 120);
        return w;
    };
    iho_logo = logo("iho_logo");
    FSIS_logo = logo("FSIS_logo");
    linz_logo = logo("linz_logo");
    NL_Logo = logo("NL_Logo");
    // The scroll hint and its arrow are shown only for the "Graph Overview" row.
    lbl_scroll = makeLabel(this, QStringLiteral("Scroll Depth"), QRect(150, 452, 100, 24), "lbl_scroll");
    setFontPixels(lbl_scroll, 14, true);
    im_arrow = makeLabel(this, QString(), QRect(254, 452, 40, 24), "im_arrow");

    const QStringList note{QStringLiteral("The Calculations in this program are based on"),
                           QStringLiteral("the International Hydrographic Organization's"),
                           QStringLiteral("Standards for Hydrographic Surveys,"),
                           QStringLiteral("Special Publication 44, Fifth Edition, February 2008")};
    QLabel *noteLabel = makeLabel(this, note.join(QLatin1Char('\n')), QRect(8, 566, 296, 76), "lblNote");
    setFontPixels(noteLabel, 11, false);
}

void TIHOForm::buildPages()
{
    // One read-only sheet for each order page, 0 to 7. With link opening off, clicking a link in a
    // sheet does not replace the sheet's text.
    for (int i = 0; i < kIhoDefinitionsIndex; ++i) {
        auto *layout = new QVBoxLayout(IHOPage->widget(i));
        layout->setContentsMargins(0, 0, 0, 0);
        auto *sheet = new QTextBrowser;
        sheet->setObjectName(QStringLiteral("Sheet_%1").arg(i));
        sheet->setOpenLinks(false);
        sheet->setHtml(ihoOrderSheet(i));
        layout->addWidget(sheet);
    }
    buildDefinitionsPage(IHOPage->widget(kIhoDefinitionsIndex));
    buildOverviewPage(IHOPage->widget(kIhoOverviewIndex));

    // The pictures come from Qt resource paths.
    iho_logo->load(QStringLiteral(":/pictures/logo_s44.svg"));
    FSIS_logo->load(QStringLiteral(":/pictures/logo_fsis.svg"));
    linz_logo->load(QStringLiteral(":/pictures/logo_linz.svg"));
    NL_Logo->load(QStringLiteral(":/pictures/logo_nl.svg"));
    im_arrow->setPixmap(QPixmap(QStringLiteral(":/pictures/arrow.png")));
}

void TIHOForm::buildDefinitionsPage(QWidget *page)
{
    Definitions = new QGroupBox(QStringLiteral("Fundamental Definitions"), page);
    Definitions->setObjectName(QStringLiteral("Definitions"));
    Definitions->setGeometry(12, 12, 410, 170);
    setFontPixels(Definitions, 13, true);
    const QStringList &items = ihoDefinitionItems();
    // Reads items[0..5], so ihoDefinitionItems() must hold at least six entries. All six text
    // boxes share one rectangle, and only the first starts visible.
    for (int i = 0; i < 6; ++i) {
        auto *b = new QRadioButton(items[i], Definitions);
        b->setObjectName(QStringLiteral("Definitions_%1").arg(i));
        b->setGeometry(12, 24 + 23 * i, 380, 22);
        // font() here is the window's font, so the family is Tahoma.
        b->setFont(pixelFont(font().family(), 13));
        m_definitionButtons[i] = b;

        auto *box = new QPlainTextEdit(page);
        box->setObjectName(QStringLiteral("Def_%1").arg(i));
        box->setGeometry(12, 196, 410, 200);
        box->setReadOnly(true);
        box->setFont(pixelFont(QStringLiteral("Arial"), 15));
        box->setPlainText(ihoDefinitionLines(i).join(QLatin1Char('\n')));
        box->setVisible(i == 0);
        m_definitionBoxes[i] = box;
    }
    m_definitionButtons[0]->setChecked(true);
    // Connected after the first button is checked, so that check does not call DefinitionsClick.
    for (QRadioButton *b : m_definitionButtons)
        field::onChange(b, [this] { DefinitionsClick(); });
}

void TIHOForm::buildOverviewPage(QWidget *page)
{
    // Without auto fill the page does not paint its Window colour, so the sky-blue background
    // would not show.
    page->setAutoFillBackground(true);
    setTextColour(page, QPalette::Window, skyBlue);

    auto makeChart = [page](const char *name, const QString &title, int y, bool horizontal) {
        auto *chart = new LineChart(page);
        chart->setObjectName(QString::fromLatin1(name));
        chart->setGeometry(4, y, 428, 222);
        // In points: the component scales the legend font from the chart's.
        QFont small = chart->chartFont();
        small.setPointSizeF(7.5);
        chart->setChartFont(small);
        QFont titleFont = small;
        titleFont.setPointSizeF(9);
        titleFont.setBold(true);
        chart->setTitleFont(titleFont); // before the title: its margin follows the font
        chart->setTitle(title, Qt::AlignHCenter, LineChart::TitlePlace::Left);
        chart->setAxisTitles(QString(), QString());
        for (const IhoOverviewCurve &c : ihoOverviewCurves()) {
            // Only the horizontal chart uses dots, and only for curves marked dottedThu (FSIS
            // Exclusive).
            const Qt::PenStyle style = horizontal && c.dottedThu ? Qt::DotLine : Qt::SolidLine;
            chart->addSeries(QString::fromLatin1(c.legend), QColor(c.red, c.green, c.blue), 2, style);
        }
        chart->setLegendVisible(true);
        chart->setLegendPlace(LineChart::LegendPlace::Above);
        chart->setLegendTextColoured(true);
        return chart;
    };
    auto makeScrollBar = [page](const char *name, int y) {
        auto *bar = new QScrollBar(Qt::Horizontal, page);
        bar->setObjectName(QString::fromLatin1(name));
        bar->setGeometry(4, y, 428, 16);
        // Depths 1 to 200 m. The start value of 10 matches the "10 metres" text of lblDepth, but
        // the cells stay empty until drawOverview first runs.
        bar->setRange(1, 200);
        bar->setValue(10);
        return bar;
    };
    Survey_Order_Chart = makeChart("Survey_Order_Chart", QStringLiteral("Vertical Tolerance"), 4, false);
    ScrollBar1 = makeScrollBar("ScrollBar1", 228);
    Survey_order_Chart2 = makeChart("Survey_order_Chart2", QStringLiteral("Horizontal Tolerance"), 248, true);
    ScrollBar2 = makeScrollBar("ScrollBar2", 472);
    // Each bar's handler brings the other bar to its value; see Button2Click.
    field::onChange(ScrollBar1, [this] { Button2Click(); });
    field::onChange(ScrollBar2, [this] { Button3Click(); });

    const QFont bold = pixelFont(font().family(), 12, true);
    makeLabel(page, QStringLiteral("TVU and THU for Waterdepth:    "), QRect(12, 494, 200, 18))->setFont(bold);
    lblDepth = makeLabel(page, QStringLiteral("10 metres"), QRect(212, 494, 120, 18), "lblDepth");
    lblDepth->setFont(bold);
    makeLabel(page, QStringLiteral("TVU"), QRect(200, 514, 60, 16))->setFont(bold);
    makeLabel(page, QStringLiteral("THU"), QRect(290, 514, 60, 16))->setFont(bold);
    for (int i = 0; i < 6; ++i) {
        const OverviewRow &r = overviewRows[i];
        // Rows 16 px apart: row 0 at y 532, row 5 at y 612.
        const int y = 532 + 16 * i;
        makeLabel(page, QString::fromLatin1(r.caption), QRect(12, y, 170, 16));
        m_tvuCells[i] = makeLabel(page, QString(), QRect(200, y, 60, 16), r.tvuCell);
        m_thuCells[i] = makeLabel(page, QString(), QRect(290, y, 60, 16), r.thuCell);
    }
}

void TIHOForm::FormCreate()
{
    build();
    IHOPage->setCurrentIndex(0);
    showLogoAndLabels(0);
}

// Falls back on 0 (Special Order) when no button is checked.
int TIHOForm::selectedOrder() const
{
    for (int i = 0; i < kIhoOrderCount; ++i)
        if (m_orderButtons[i]->isChecked())
            return i;
    return 0;
}

void TIHOForm::showLogoAndLabels(int order)
{
    // at() throws std::out_of_range for an index outside 0..9. The "Definitions" row matches no
    // logo and no label, so all of them are hidden.
    const IhoOrder &o = ihoOrders().at(order);
    iho_logo->setVisible(o.logo == IhoLogo::Iho);
    FSIS_logo->setVisible(o.logo == IhoLogo::Fsis);
    linz_logo->setVisible(o.logo == IhoLogo::Linz);
    NL_Logo->setVisible(o.logo == IhoLogo::Nl);
    lbl_IHOCalc_1->setVisible(o.extraLabel == IhoExtraLabel::Calc1);
    lbl_IHOCalc_2->setVisible(o.extraLabel == IhoExtraLabel::Calc2);
    lbl_scroll->setVisible(o.extraLabel == IhoExtraLabel::Scroll);
    im_arrow->setVisible(o.extraLabel == IhoExtraLabel::Scroll);
}

void TIHOForm::DepthChange()
{
    build();
    // Emptying the field below fires this handler again; that nested run would
    // only repeat the message.
    if (m_emptyingDepth)
        return;
    // lastReadableDepth is shared by every window: a depth read in one window becomes the fallback
    // in another.
    int32_t depth = 0;
    if (num::tryReadInt(Depth->text(), depth)) {
        lastReadableDepth = depth;
    } else {
        {
            // The rollback sets the flag back to false when this inner scope closes, even if the
            // write throws. The scope ends before the message box, so the flag is clear while the
            // box is shown.
            const QScopedValueRollback<bool> emptying(m_emptyingDepth, true);
            field::write(Depth, QString());
        }
        dialogs().showMessage(depthMessage);
        // Example: after "12" was read, the text "12x" empties the field, shows the message and
        // still computes the results for 12 m.
        depth = lastReadableDepth;
    }
    const int order = selectedOrder();
    const IhoOrder &o = ihoOrders().at(order);
    // For the "Definitions" and "Graph Overview" rows the depth is still read and stored, but the
    // result fields keep what they hold.
    if (!o.isOrder)
        return;
    field::write(MaxVerterror, tvuText(o, depth));
    field::write(MaxHorerror, thuText(o, depth));
}

void TIHOForm::IHOGroupClick()
{
    build();
    const int order = selectedOrder();
    // Each depth write fires DepthChange for the newly checked order. The results of depth 1 are
    // then cleared, so for an order only the run for "10" fills the fields; the other rows leave
    // them empty.
    field::write(Depth, QStringLiteral("1"));
    field::write(MaxVerterror, QString());
    field::write(MaxHorerror, QString());
    Depth->setFocus();
    if (order < kIhoDefinitionsIndex) {
        field::write(Depth, QStringLiteral("10"));
        IHOPage->setCurrentIndex(order);
    } else if (order == kIhoDefinitionsIndex) {
        IHOPage->setCurrentIndex(order);
    } else {
        // Moving the bar to 1 and back to 10 redraws the overview at 10 m each time this row is
        // chosen, including when the bar already stood at 10.
        field::setValue(ScrollBar1, 1);
        IHOPage->setCurrentIndex(order);
        field::setValue(ScrollBar1, 10);
    }
    showLogoAndLabels(order);
}

void TIHOForm::DefinitionsClick()
{
    build();
    for (int i = 0; i < 6; ++i)
        m_definitionBoxes[i]->setVisible(m_definitionButtons[i]->isChecked());
}

// Example: ScrollBar1 moved to 25 while ScrollBar2 stands at 10 sets ScrollBar2 to 25.
// ScrollBar2's handler then finds both bars equal and draws once, so the return here avoids a
// second draw. A background click finds the bars equal and redraws at the current depth.
void TIHOForm::Button2Click()
{
    build();
    const int depth = ScrollBar1->value();
    if (ScrollBar2->value() != depth) {
        field::setValue(ScrollBar2, depth); // its handler redraws for this depth
        return;
    }
    drawOverview(depth);
}

// Same as Button2Click with the bars swapped.
void TIHOForm::Button3Click()
{
    build();
    const int depth = ScrollBar2->value();
    if (ScrollBar1->value() != depth) {
        field::setValue(ScrollBar1, depth);
        return;
    }
    drawOverview(depth);
}

// Both charts are refilled between beginRefill and endRefill. Each curve gets one point per whole
// metre from 1 to depth, and the table shows the values at depth. Example: at 10 m the Special row
// shows 0.26 and 2.00, because THU here comes from thuBase and not from the fixed text.
void TIHOForm::drawOverview(int depth)
{
    const auto &curves = ihoOverviewCurves();
    LineChart *charts[2] = {Survey_Order_Chart, Survey_order_Chart2};
    for (LineChart *chart : charts)
        chart->beginRefill();
    for (int i = 0; i < 6; ++i) {
        const IhoOrder &o = ihoOrders().at(curves[i].order);
        QList<QPointF> tvu, thu;
        // depth is at least 1 from the bars' range, so the reserve is never negative.
        tvu.reserve(depth);
        thu.reserve(depth);
        for (int d = 1; d <= depth; ++d) {
            tvu.append(QPointF(d, allowedTvu(o, d)));
            thu.append(QPointF(d, allowedThu(o, d)));
        }
        Survey_Order_Chart->setSeriesPoints(i, tvu);
        Survey_order_Chart2->setSeriesPoints(i, thu);
        m_tvuCells[i]->setText(overviewCellText(allowedTvu(o, depth)));
        m_thuCells[i]->setText(overviewCellText(allowedThu(o, depth)));
    }
    for (LineChart *chart : charts)
        chart->endRefill();
    lblDepth->setText(num::integer(depth) + QStringLiteral(" metres"));
}

// build() runs inside runGuarded before the base call; hiding never builds.
void TIHOForm::setVisible(bool visible)
{
    // Built before the first show, so the new controls are shown with the window.
    if (visible)
        runGuarded([this] { build(); });
    QWidget::setVisible(visible);
}

void TIHOForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show centres the window on the main window; later shows keep where the user
    // left it.
    if (m_firstShowDone)
        return;
    m_firstShowDone = true;
    centreOn(this, mainWindowReference());
}

void TIHOForm::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    // Only the bare window: clicks that labels, group boxes or pages pass on to
    // their parent are not on the background.
    if (event->button() == Qt::LeftButton && !childAt(event->position().toPoint()))
        runGuarded([this] { Button2Click(); });
}
