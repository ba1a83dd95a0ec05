/*
 * Shows a window that lists the registry's families as tabs and the selected family's types as a
 * sorted list, then converts the typed value from the current type into every listed type. Each
 * non-spontaneous showing rebuilds the tabs, which rebuilds the type list, which refreshes the
 * results: FormShow, then ConvFamiliesChange, then ConvTypesClick, then ConvValueChange. During
 * each rebuild, signals from the control being rebuilt are blocked, so the next step runs once, by
 * a direct call. One case-insensitive collator orders both the tabs and the type entries.
 */
#include "utilities/conversion_window.h"

#include "common/errors.h"
#include "common/field_write.h"
#include "common/number_text.h"
#include "common/publisher.h"
#include "common/window_support.h"
#include "components/updown/updown.h"
#include "utilities/conv_registry.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

// Starts null.
TConversion_tester *Conversion_tester = nullptr;

namespace
{

// A type list entry; the list keeps its entries in alphabetical order without
// regard to case.
class TypeItem : public QListWidgetItem
{
public:
    // The item keeps a reference to the collator, so the collator must outlive every item; the
    // window's own m_collator member does.
    TypeItem(const QString &name, TConvType type, const QCollator &collator)
        : QListWidgetItem(name), m_collator(collator)
    {
        setData(Qt::UserRole, type);
    }
    // With sorting enabled the list orders entries by this comparison, using the window's
    // case-insensitive collator rather than plain text order.
    bool operator<(const QListWidgetItem &other) const override { return m_collator.compare(text(), other.text()) < 0; }

private:
    const QCollator &m_collator;
};

TConvType typeOf(const QListWidgetItem *item)
{
    // Gives back the type identifier that the constructor stored under Qt::UserRole.
    return static_cast<TConvType>(item->data(Qt::UserRole).toUInt());
}

// Design size; the lists and the value field stretch with the window.
constexpr int designWidth = 695;
constexpr int designHeight = 428;

} // namespace

TConversion_tester::TConversion_tester(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Conversion_tester"));
    setWindowTitle(QStringLiteral("CONVERSIONS  "));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
    resize(designWidth, designHeight);
    setMinimumSize(420, 260);
    // The locale is set in FormShow; case-insensitivity is set once here and applies to both tabs
    // and types.
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);

    ConvFamilies = new QTabWidget(this);
    ConvFamilies->setObjectName(QStringLiteral("ConvFamilies"));

    // The controls belong to no single tab: they sit over the tab control and
    // show the selected family.
    ConvTypes = new QListWidget(this);
    ConvTypes->setObjectName(QStringLiteral("ConvTypes"));
    ConvTypes->setSortingEnabled(true);
    ConvTypes->setSelectionMode(QAbstractItemView::SingleSelection);

    ConvValue = new QLineEdit(QStringLiteral("1"), this);
    ConvValue->setObjectName(QStringLiteral("ConvValue"));
    // This is a starting geometry; resizeEvent sets it again for the actual window size.
    ConvValue->setGeometry(200, 32, designWidth - 200 - 35, 21);
    ConvValueIncDec = new UpDown(this, "ConvValueIncDec", ConvValue, -32000, 32000, 1);
    ConvValueIncDec->setPosition(1);

    ConvResults = new QListWidget(this);
    ConvResults->setObjectName(QStringLiteral("ConvResults"));
    ConvResults->setFocusPolicy(Qt::ClickFocus);
    ConvResults->setUniformItemSizes(true);

    Label1 = makeLabel(this, QString::fromLatin1(publisher::name()), QRect(260, 352, 240, 24), "Label1");
    Label1->setFont(pixelFont(QStringLiteral("Arial"), 16, true));
    QPalette navy = Label1->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    Label1->setPalette(navy);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(true);
    auto *panel = new QLabel(StatusBar1);
    panel->setFixedWidth(50);
    StatusBar1->addWidget(panel);

    // The results are those of the highlighted base, so the view may not take the
    // highlight off it (control-click would): an entry, once chosen, stays chosen.
    connect(ConvTypes, &QListWidget::itemSelectionChanged, this, [this] {
        // When a control-click clears the selection, the current item is selected again.
        if (ConvTypes->selectedItems().isEmpty() && ConvTypes->currentItem())
            ConvTypes->currentItem()->setSelected(true);
    });

    connectGuarded(ConvFamilies, &QTabWidget::currentChanged, this, [this] { ConvFamiliesChange(); });
    field::onChange(ConvTypes, [this] { ConvTypesClick(); });
    field::onChange(ConvValue, [this] { ConvValueChange(); });
}

void TConversion_tester::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    // Every stretching control grows by the height gained over the design size. Example: a height
    // of 528 gives dh = 100, type list height 459, results height 380, and label y 452. Each size
    // is at least 40.
    const int dh = h - designHeight;
    const int statusHeight = StatusBar1->sizeHint().height();
    StatusBar1->setGeometry(0, h - statusHeight, w, statusHeight);
    ConvFamilies->setGeometry(0, 0, w, h - statusHeight);
    ConvTypes->setGeometry(18, 33, 177, std::max(40, 359 + dh));
    ConvValue->setGeometry(200, 32, std::max(40, w - 200 - 35), 21);
    ConvResults->setGeometry(203, 64, std::max(40, w - 203 - 18), std::max(40, 280 + dh));
    Label1->move(260, 352 + dh);
}

void TConversion_tester::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Restoring a minimised window is not a new showing.
    if (event->spontaneous())
        return;
    // The window is centred only on its first showing; later showings keep the place the user left
    // it.
    if (!m_placed) {
        m_placed = true;
        centreOn(this, mainWindowReference());
    }
    // Runs on every non-spontaneous showing, so families added or removed while the window was
    // hidden show up.
    runGuarded([this] { FormShow(); });
}

void TConversion_tester::FormShow()
{
    const ConvRegistry &registry = ConvRegistry::instance();
    struct Tab {
        QString name;
        TConvFamily family;
    };
    QList<Tab> tabs;
    for (const TConvFamily family : registry.ListConvFamilies())
        tabs.append({registry.ConvFamilyName(family), family});
    // Alphabetical without regard to case, by the user's locale.
    m_collator.setLocale(QLocale());
    // A stable sort keeps names that compare equal in registration order.
    std::stable_sort(tabs.begin(), tabs.end(),
                     [this](const Tab &a, const Tab &b) { return m_collator.compare(a.name, b.name) < 0; });
    {
        // Blocking the signals keeps currentChanged from rebuilding the type list for each tab as
        // it is removed or added.
        const QSignalBlocker blocker(ConvFamilies);
        while (ConvFamilies->count() > 0) {
            QWidget *page = ConvFamilies->widget(0);
            ConvFamilies->removeTab(0);
            // removeTab does not delete the page, so it is freed here.
            delete page;
        }
        for (const Tab &tab : tabs) {
            const int index = ConvFamilies->addTab(new QWidget, tab.name);
            // The family identifier rides on the tab, because the tab order is alphabetical rather
            // than by identifier.
            ConvFamilies->tabBar()->setTabData(index, tab.family);
        }
        // This index change happens while signals are blocked, so the type list is filled by the
        // direct call below.
        ConvFamilies->setCurrentIndex(tabs.isEmpty() ? -1 : 0);
    }
    ConvFamiliesChange();
}

void TConversion_tester::ConvFamiliesChange()
{
    const ConvRegistry &registry = ConvRegistry::instance();
    const int tab = ConvFamilies->currentIndex();
    // With no tabs the family is 0, which owns no types, so the list comes out empty and the
    // results show "No base type".
    const TConvFamily family = tab < 0 ? 0 : static_cast<TConvFamily>(ConvFamilies->tabBar()->tabData(tab).toUInt());
    {
        const QSignalBlocker blocker(ConvTypes);
        ConvTypes->clear();
        for (const TConvType type : registry.ListConvTypes(family))
            ConvTypes->addItem(new TypeItem(registry.ConvTypeName(type), type, m_collator));
        // Sorting is on, so row 0 is the alphabetically first type, which becomes the base.
        if (ConvTypes->count() > 0)
            ConvTypes->setCurrentRow(0);
    }
    ConvTypesClick();
}

void TConversion_tester::ConvTypesClick()
{
    ConvValueChange();
}

void TConversion_tester::ConvValueChange()
{
    const ConvRegistry &registry = ConvRegistry::instance();
    QStringList lines;
    try {
        double value = 0;
        // Text that does not parse converts as 0.
        if (!num::tryReadReal(ConvValue->text(), value))
            value = 0;
        // The current entry: the list makes an entry current before it selects it.
        const QListWidgetItem *base = ConvTypes->currentItem();
        if (!base) {
            lines << QStringLiteral("No base type");
        } else {
            // Every row is converted, the base included, so the base's own line repeats the value.
            // Example: value 2 with base Feet gives 0.6096 on the Meters line.
            for (int row = 0; row < ConvTypes->count(); ++row) {
                const QListWidgetItem *entry = ConvTypes->item(row);
                // ConvertValue can throw, for example for a Julian Date out of range.
                const double converted = registry.ConvertValue(value, typeOf(base), typeOf(entry));
                lines << num::grouped(converted) + QChar(' ') + entry->text();
            }
        }
    } catch (...) {
        // Whatever failed (a date out of range, a type gone from the registry),
        // the lines so far stay.
        lines << QStringLiteral("Cannot parse value");
    }
    // One batch: the list repaints once, after the handler.
    ConvResults->clear();
    ConvResults->addItems(lines);
}
