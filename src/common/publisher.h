#pragma once

#include <QStringList>

// The publisher block used by the About box and the saved reports.
namespace publisher {

inline const char *name() { return "Quillmar Survey Utilities"; }

// Six contact lines: name, street, postcode and town, phone, e-mail, web.
inline QStringList contactLines()
{
    return {QStringLiteral("Quillmar Survey Utilities"), QStringLiteral("12 Harbour Quay"),
            QStringLiteral("4100 Northhaven"),           QStringLiteral("Phone +00 555 0100"),
            QStringLiteral("info@quillmar.example"),     QStringLiteral("www.quillmar.example")};
}

inline const char *notice() { return "(c) Quillmar Survey Utilities"; }

// One line for report footers: company, address, country, phone, web.
inline QString reportLine()
{
    return QStringLiteral("Quillmar - 12 Harbour Quay, 4100 Northhaven - New Zealand - Phone: +00 555 0100 - "
                          "www.quillmar.example");
}

} // namespace publisher
