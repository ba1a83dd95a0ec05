/*
 * Builds the HTML sheet shown for one survey order, plus the list of defined terms and their
 * texts. An order index selects, at the same position, the uncertainty figures from ihoOrders(), a
 * title from sheetTitles and the fixed text rows from sheetRows, so all three must keep the same
 * order of eight entries. Indices 0 to 3 are the S-44 columns with every row filled; 4 to 7 carry
 * only a description, and their empty rows show as a dash with a footnote. Definition captions and
 * their line lists also share one index.
 */
#include "iho/iho_documents.h"

#include "common/number_text.h"
#include "iho/iho_model.h"

#include <array>

namespace
{

// The rows of the table of minimum standards that do not follow from the
// uncertainty figures. nullptr: the order's own specification, not this sheet,
// gives the row.
struct SheetRows {
    // Each field feeds one sheet row in the order ihoOrderSheet writes them; the text is inserted
    // as HTML unescaped, so it may hold entities such as &gt;.
    const char *description;
    const char *fullSearch;
    const char *featureDetection;
    const char *lineSpacing;
    const char *fixedAids;
    const char *coastline;
    const char *floatingAids;
};

// Shared by the first two rows, whose line spacing follows from the full search they require.
const char *const notDefined = "Not defined as full sea floor search is required";

// Same order as sheetTitles and ihoOrders(); the last four entries set only the description, the
// rest are nullptr.
const std::array<SheetRows, 8> sheetRows{{
    {"Areas where under-keel clearance is critical", "Required", "Cubic features &gt; 1 metre", notDefined, "2 metres",
     "10 metres", "10 metres"},
    {"Areas shallower than 100 metres where under-keel clearance is less critical but features of concern to "
     "surface shipping may exist",
     "Required", "Cubic features &gt; 2 metres, in depths up to 40 metres; 10% of depth beyond 40 metres", notDefined,
     "2 metres", "20 metres", "10 metres"},
    {"Areas shallower than 100 metres where under-keel clearance is not considered to be an issue for the type of "
     "surface shipping expected to transit the area",
     "Not required", "Not applicable",
     "3 x average depth or 25 metres, whichever is greater; for bathymetric lidar a spot spacing of 5 x 5 metres",
     "2 metres", "20 metres", "10 metres"},
    {"Areas generally deeper than 100 metres where a general description of the sea floor is considered adequate",
     "Not required", "Not applicable", "4 x average depth", "5 metres", "20 metres", "20 metres"},
    {"FSIS-44 is a survey specification built on S-44. Its Exclusive order keeps the horizontal limit of the IHO "
     "Special Order and sets a tighter vertical limit",
     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"The Special Order of the LINZ hydrographic survey specification for New Zealand waters. Its uncertainty "
     "limits are those of the IHO Special Order",
     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"The stricter of the two orders of the Netherlands (NL) hydrographic survey standard: a horizontal limit of "
     "0.4 metres and the smallest fixed part of the vertical uncertainty of all orders here",
     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"The second order of the Netherlands (NL) hydrographic survey standard: the horizontal limit and the "
     "depth-dependent factor of Order A with a larger fixed part of the vertical uncertainty",
     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
}};

const std::array<const char *, 8> sheetTitles{{"IHO S-44 Special Order", "IHO S-44 Order 1a", "IHO S-44 Order 1b",
                                               "IHO S-44 Order 2", "FSIS-44 Exclusive Order", "LINZ Special Order",
                                               "NL Order A", "NL Order B"}};

// Base value plus, when non-zero, the per-metre factor scaled by 100 to a percent, e.g. base 2 and
// factor 0.05 give "2 metres + 5% of depth" (digits as num::general formats them).
QString thuRule(const IhoOrder &o)
{
    QString text = num::general(o.thuBase) + QStringLiteral(" metres");
    // A zero factor means a fixed limit, so no depth term is added.
    if (o.thuPerMetre != 0)
        text += QStringLiteral(" + ") + num::general(o.thuPerMetre * 100) + QStringLiteral("% of depth");
    return text;
}

// All three placeholders are filled in one arg call, so a "%" inside the value, as in the THU
// text, is not substituted again.
QString row(const char *caption, const QString &value, bool shaded)
{
    return QStringLiteral("<tr%1><td width=\"38%\"><b>%2</b></td><td>%3</td></tr>")
        .arg(shaded ? QStringLiteral(" bgcolor=\"#eef3fa\"") : QString(), QString::fromUtf8(caption), value);
}

// A null entry shows as an em dash, which the footnote for non-IHO orders explains.
QString cell(const char *text)
{
    return text ? QString::fromUtf8(text) : QStringLiteral("&mdash;");
}

} // namespace

QString ihoOrderSheet(int order)
{
    const IhoOrder &o = ihoOrders().at(order);
    // std::array::at throws std::out_of_range for an order outside 0 to 7.
    const SheetRows &r = sheetRows.at(order);
    // Only the first four entries are columns of the S-44 table; this picks the intro text and
    // whether the dash footnote is added.
    const bool iho = order <= 3;
    QString html = QStringLiteral("<h2 style=\"color:#14305e\">%1</h2>").arg(QString::fromUtf8(sheetTitles.at(order)));
    html += iho ? QStringLiteral("<p>Column of the table of minimum standards for hydrographic surveys, "
                                 "S-44, 5th edition, February 2008.</p>")
                : QStringLiteral("<p>The order's uncertainty limits as this calculator applies them.</p>");
    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"5\" width=\"100%\" "
                           "style=\"border-color:#8aa0c0\">");
    // "metre" stays singular only when a is exactly 1.0; a = 0.25 reads "0.25 metres".
    const QString tvu = QStringLiteral("a = %1 metre%2<br>b = %3")
                            .arg(num::general(o.a), o.a == 1.0 ? QString() : QStringLiteral("s"), num::general(o.b));
    // n++ % 2 yields 0, 1, 0, 1, so the first row is plain and every second row shaded.
    int n = 0;
    html += row("Order", QString::fromUtf8(o.listText), n++ % 2);
    html += row("Description of areas", cell(r.description), n++ % 2);
    html += row("Maximum allowable THU, 95% confidence level", thuRule(o), n++ % 2);
    html += row("Maximum allowable TVU, 95% confidence level", tvu, n++ % 2);
    html += row("Full sea floor search", cell(r.fullSearch), n++ % 2);
    html += row("Feature detection", cell(r.featureDetection), n++ % 2);
    html += row("Recommended maximum line spacing", cell(r.lineSpacing), n++ % 2);
    html += row("Positioning of fixed aids to navigation and topography significant to navigation, 95% confidence "
                "level",
                cell(r.fixedAids), n++ % 2);
    html += row("Positioning of the coastline and topography less significant to navigation, 95% confidence level",
                cell(r.coastline), n++ % 2);
    html += row("Mean position of floating aids to navigation, 95% confidence level", cell(r.floatingAids), n++ % 2);
    html += QStringLiteral("</table>");
    // Example: a = 0.25, b = 0.0075, d = 40 gives b·d = 0.3 and TVU = √(0.0625 + 0.09) ≈ 0.39
    // metres.
    html += QStringLiteral("<p><small>TVU(d) = &radic;(a&sup2; + (b &middot; d)&sup2;), d the depth in metres.");
    if (!iho)
        html += QStringLiteral(" &mdash;: given by the order's own specification, not by this sheet.");
    html += QStringLiteral("</small></p>");
    return html;
}

const QStringList &ihoDefinitionItems()
{
    // A function-local static is built once on first call, and the returned reference stays valid
    // for the program's lifetime.
    static const QStringList items{
        QStringLiteral("Feature detection"),
        QStringLiteral("Full sea floor search"),
        QStringLiteral("Reduced depths "),
        QStringLiteral("Total horizontal uncertainty (THU) "),
        QStringLiteral("Total propagated uncertainty (TPU "),
        QStringLiteral("Total vertical uncertainty (TVU)"),
    };
    return items;
}

const QStringList &ihoDefinitionLines(int item)
{
    // Entry i holds the text for caption i of ihoDefinitionItems; each fragment ends in a space so
    // that joined lines read on, and every list ends with an empty string.
    static const std::array<QStringList, 6> lines{{
        {QStringLiteral("Feature detection: The capability of a "),
         QStringLiteral("survey system to find features of a stated "),
         QStringLiteral("size on the sea floor. The orders name the "),
         QStringLiteral("smallest features that must be found for "), QStringLiteral("the safety of navigation. "),
         QString()},
        {QStringLiteral("Full sea floor search: A methodical "),
         QStringLiteral("examination of the sea floor, with suitable "),
         QStringLiteral("detection systems, procedures and trained "),
         QStringLiteral("staff, made to find the features that the "),
         QStringLiteral("order requires. Complete coverage of every "),
         QStringLiteral("square metre cannot be achieved in practice. "), QString()},
        {QStringLiteral("Reduced depths: Observed depths including "),
         QStringLiteral("all corrections related to the survey and "),
         QStringLiteral("post processing and reduction to the used "), QStringLiteral("vertical datum. "), QString()},
        {QStringLiteral("Total horizontal uncertainty (THU): The "),
         QStringLiteral("component of total propagated uncertainty "),
         QStringLiteral("(TPU) in the horizontal plane. It is given "),
         QStringLiteral("as one figure, yet it is a 2 Dimensional "),
         QStringLiteral("quantity, taken to be the same in every "),
         QStringLiteral("direction (isotropic): errors in latitude "),
         QStringLiteral("and longitude are assumed uncorrelated. "), QString()},
        {QStringLiteral("Total propagated uncertainty (TPU): The "),
         QStringLiteral("uncertainty of a sounding obtained by "),
         QStringLiteral("propagating every contributing measurement "),
         QStringLiteral("uncertainty, random and systematic, into "),
         QStringLiteral("the derived position and depth. "), QString()},
        {QStringLiteral("Total vertical uncertainty (TVU): The "),
         QStringLiteral("component of total propagated uncertainty "),
         QStringLiteral("(TPU) calculated in the vertical dimension. "),
         QStringLiteral("TVU is a 1 Dimensional quantity."), QString()},
    }};
    // std::array::at throws std::out_of_range for an item outside 0 to 5.
    return lines.at(item);
}
