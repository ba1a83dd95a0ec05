#pragma once

#include <QStringList>

// The publisher block used by the About box and the saved reports.
namespace publisher
{

// The company name.
inline const char *name()
{
    return "Quillmar";
}

// The parts of the address, for reports that lay them out line by line.
inline QString street()
{
    return QStringLiteral("12 Harbour Quay");
}
inline QString postcodeAndTown()
{
    return QStringLiteral("4100 Northhaven");
}
inline QString country()
{
    return QStringLiteral("New Zealand");
}
inline QString phone()
{
    return QStringLiteral("+00 555 0100");
}
inline QString email()
{
    return QStringLiteral("info@quillmar.example");
}
inline QString web()
{
    return QStringLiteral("www.quillmar.example");
}

// Six contact lines: name, street, postcode and town, phone, e-mail, web.
inline QStringList contactLines()
{
    return {QStringLiteral("Quillmar Survey Utilities"), street(), postcodeAndTown(),
            QStringLiteral("Phone ") + phone(), email(),  web()};
}

// The closing block of the saved text reports, each line indented by four
// blanks: the heading line given, postal address, country, phone, e-mail, web.
inline QStringList contactBlock(const QString &heading)
{
    const QString in = QStringLiteral("    ");
    return {in + heading,
            in + street() + QStringLiteral(", ") + postcodeAndTown(),
            in + country(),
            in + QStringLiteral("Phone: ") + phone(),
            in + QStringLiteral("Mail: ") + email(),
            in + web()};
}

inline const char *notice()
{
    return "(c) Quillmar Survey Utilities";
}

// One line for report footers: company, address, country, phone, web.
inline QString reportLine()
{
    return QString::fromLatin1(name()) + QStringLiteral(" - ") + street() + QStringLiteral(", ") + postcodeAndTown() + QStringLiteral(" - ") +
           country() + QStringLiteral(" - Phone: ") + phone() + QStringLiteral(" - ") + web();
}

} // namespace publisher
