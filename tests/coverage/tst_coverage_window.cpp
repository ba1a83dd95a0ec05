// The coverage window driven as a surveyor drives it: opened from the menu,
// typed into, its radio buttons clicked, its fields read.
#include "app/startup.h"
#include "components/linechart/line_chart.h"
#include "components/updown/updown.h"
#include "coverage/head_tilt_picture.h"
#include "support/test_support.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

// Opens a fresh coverage window for each test and data row and drives it by typing, pasting,
// clicking radio buttons and stepping spin controls. It then reads back the window's fields,
// labels, chart and head-tilt picture, and takes notices and errors from the fake dialogs, which
// init clears.
class TestCoverageWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void defaults();
    void spinButtons_data();
    void spinButtons();
    void modelSwitchToUhrAndBack();
    void fieldRules_data();
    void fieldRules();
    void dualHead();
    void samplingModes();
    void unreadableFields_data();
    void unreadableFields();
    void unreadableAltitudeFallsBack();
    void hostileInput_data();
    void hostileInput();
    void hugeRangeRedrawsChart();
    void windowsAreIndependent();
    void chart();
    void headTiltPicture();

private:
    QLineEdit *edit(const char *name) { return mustFind<QLineEdit>(m_window, QString::fromLatin1(name)); }
    QString text(const char *name) { return edit(name)->text(); }
    QString label(const char *name) { return mustFind<QLabel>(m_window, QString::fromLatin1(name))->text(); }
    UpDown *spin(const char *name) { return mustFind<UpDown>(m_window, QString::fromLatin1(name)); }
    // Unlike QAbstractButton::click, this sends a real press and release, 8 pixels in from the
    // left at half the height, so the click goes through the button's own mouse handling.
    void click(const char *radio)
    {
        auto *button = mustFind<QRadioButton>(m_window, QString::fromLatin1(radio));
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
    QWidget *openWindow()
    {
        // Each menu choice opens another window, and the newest one named V2IdazuCoverage is last.
        chooseMenu(m_main, QStringLiteral("V2CoverageCalculation1"));
        return windowsNamed(QStringLiteral("V2IdazuCoverage")).last();
    }

    FakeDialogs *m_dialogs = nullptr;
    QWidget *m_main = nullptr;
    QWidget *m_window = nullptr;
};

void TestCoverageWindow::initTestCase()
{
    m_dialogs = installFakeDialogs();
    m_main = startUp();
    m_main->show();
}

void TestCoverageWindow::init()
{
    // Drops what earlier tests' dialogs recorded, so each test sees only its own errors and
    // messages.
    m_dialogs->clear();
    m_window = openWindow();
    QVERIFY(m_window->isVisible());
}

void TestCoverageWindow::cleanup()
{
    m_window->close();
}

void TestCoverageWindow::defaults()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Coverage Vevar Sonars/Ping"));
    QCOMPARE(m_window->size(), QSize(1172, 721));
    // Centres are compared, not corners, with a slack of 2 pixels in Manhattan distance; the
    // failure message prints the offset.
    const QPoint offCentre = m_window->frameGeometry().center() - m_main->frameGeometry().center();
    QVERIFY2(offCentre.manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
    // Angle fields carry a leading space and a degree sign after the number.
    QCOMPARE(text("edtAlongbeam"), QStringLiteral(" 1.0 \u00B0"));
    QCOMPARE(text("edtAcrossbeam"), QStringLiteral(" 0.5 \u00B0"));
    QCOMPARE(label("lblCoverage_2"), QStringLiteral("5.5"));
    QCOMPARE(label("lbl_Dual_or_single"), QStringLiteral("(Single Head)"));
    // edtNo_5 and the numeric dual-head results are right-aligned in four characters, as in "  55"
    // or " 200".
    QCOMPARE(text("edtNo_5"), QStringLiteral("  55"));
    QCOMPARE(text("edtNo_6"), QStringLiteral("0.17"));
    QCOMPARE(text("edtNo_7"), QStringLiteral("0.09"));
    QCOMPARE(label("stPingrate"), QStringLiteral("6.6 p/s"));
    QCOMPARE(label("lblW_acrossangle"), QStringLiteral("70"));
    const QStringList hits{text("edt_1along_A1"), text("edt_1across_A2"), text("edt_1x1total_A3"),
                           text("edt_xalong_B1"), text("edt_xacross_B2"), text("edt_xxxtotal_B3")};
    // Along, across and total for the A row, then for the B row. In both sets shown, each total is
    // along times across: 2 × 10 = 20 and 4 × 20 = 80.
    QCOMPARE(hits, (QStringList{"2", "10", "20", "4", "20", "80"}));
    // In single head, the two dual-head result fields stay empty and disabled.
    for (const char *dual : {"edtNo_1", "edtNo_4"}) {
        QCOMPARE(text(dual), QString());
        QVERIFY(!edit(dual)->isEnabled());
    }
    QVERIFY(!edit("edtSelect_distance")->isEnabled());
    QVERIFY(edit("edtRotate")->isEnabled());
    QCOMPARE(label("StaticText33"), QStringLiteral("10 m"));
    QCOMPARE(label("StaticText2"), QStringLiteral("100 m"));
    QCOMPARE(label("StaticText42"), QStringLiteral("140 \u00B0"));
    QCOMPARE(label("lblSonar_type"), QStringLiteral("Vadid 2024 - 170/450 kHz"));
    QCOMPARE(label("lblmissionmode"), QStringLiteral(" Equiangle (EA)"));
    // Rotation room: half the widest sector (160) less half the sector (140).
    QCOMPARE(spin("udbRotate")->minimum(), -10);
    QCOMPARE(spin("udbRotate")->maximum(), 10);
    // The beam angle runs from 0 to the same 70 that lblW_acrossangle shows.
    QCOMPARE(spin("udbSwathangle")->maximum(), 70);
    QCOMPARE(spin("udbSwathangle")->minimum(), 0);
    QCOMPARE(m_dialogs->messages, QStringList());
    QCOMPARE(m_dialogs->errors, QStringList());
}

void TestCoverageWindow::spinButtons_data()
{
    // Each up value is the default plus one increment, for example sector 140 + 10 = 150, range
    // 100 + 10 = 110 and altitude 10 + 5 = 15.
    QTest::addColumn<QString>("spin");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("increment");
    QTest::addColumn<QString>("up"); // the field after one step up
    // Limits as the default model (Vadid 2024, single head, EA) leaves them.
    QTest::newRow("sector") << "udbSonarSectorCoverage"
                            << "edtSector" << 10 << 160 << 10 << "150";
    QTest::newRow("mounting angle") << "udbMountangel"
                                    << "edtmount_ang" << -30 << 30 << 1 << "1";
    QTest::newRow("rotation") << "udbRotate"
                              << "edtRotate" << -10 << 10 << 5 << "5";
    QTest::newRow("range") << "udbRange"
                           << "edtRange_select" << 2 << 500 << 10 << "110";
    // step() is called directly, so head distance moves even though its field is disabled in
    // single head: 1 + 1 = 2.
    QTest::newRow("head distance") << "udbDistance"
                                   << "edtSelect_distance" << 0 << 10 << 1 << "2";
    QTest::newRow("altitude") << "udbAltitude"
                              << "edtAltitude" << 1 << 500 << 5 << "15";
    QTest::newRow("frequency") << "udb_Freq"
                               << "edtFreq" << 170 << 450 << 10 << "410";
    QTest::newRow("speed") << "udbSpeed"
                           << "edtSpeed_input" << 1 << 50 << 1 << "7";
    QTest::newRow("beam angle") << "udbSwathangle"
                                << "edtSelect_Beam_Angle" << 0 << 70 << 5 << "5";
    QTest::newRow("target size") << "udb1x"
                                 << "edtLengthAlong" << 1 << 99 << 1 << "3";
}

void TestCoverageWindow::spinButtons()
{
    QFETCH(QString, spin);
    QFETCH(QString, field);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, increment);
    QFETCH(QString, up);
    // QFETCH's local variable spin hides the member function of that name, so the call needs
    // this->.
    UpDown *updown = this->spin(spin.toLatin1().constData());
    // associate is the line edit that the UpDown writes into, and it must be this row's field.
    QCOMPARE(updown->associate(), edit(field.toLatin1().constData()));
    QCOMPARE(updown->minimum(), minimum);
    QCOMPARE(updown->maximum(), maximum);
    QCOMPARE(updown->increment(), increment);
    // One step up, called directly instead of through a mouse click.
    updown->step(+1);
    QCOMPARE(updown->associate()->text(), up);
    QCOMPARE(m_dialogs->errors, QStringList());
    QCOMPARE(m_dialogs->messages, QStringList());
}

void TestCoverageWindow::modelSwitchToUhrAndBack()
{
    // Altitude 80 and rotation 5 are set first, so the model switch has values to cap and reset.
    typeInto(edit("edtAltitude"), QStringLiteral("80"));
    typeInto(edit("edtRotate"), QStringLiteral("5"));
    QCOMPARE(m_dialogs->messages, QStringList());
    // Switching to the UHR model sets frequency 700 and sector 60 and zeroes rotation. It also
    // lowers altitude 80 to that model's maximum of 50 and raises one notice.
    click("rbnZirur2020_UHR");
    QCOMPARE(text("edtFreq"), QStringLiteral("700"));
    QCOMPARE(text("edtSector"), QStringLiteral("60"));
    QCOMPARE(text("edtRotate"), QStringLiteral("0"));
    QCOMPARE(text("edtAltitude"), QStringLiteral("50"));
    QCOMPARE(m_dialogs->messages, QStringList{QStringLiteral("Probably no coverage on this altitude!")});
    QCOMPARE(text("edtAlongbeam"), QStringLiteral(" 1.0 \u00B0"));
    QCOMPARE(text("edtAcrossbeam"), QStringLiteral(" 1.0 \u00B0"));
    QCOMPARE(label("lblSonar_type"), QStringLiteral("Zirur 2020 UHR - 700 kHz"));
    QCOMPARE(spin("udbAltitude")->maximum(), 50);
    QCOMPARE(spin("udb_Freq")->minimum(), 700);
    QCOMPARE(spin("udbSonarSectorCoverage")->maximum(), 60);

    // Back on the Vadid model the frequency becomes 400, but sector and altitude keep 60 and 50,
    // and no second notice appears.
    click("rbnVadid2024");
    QCOMPARE(text("edtFreq"), QStringLiteral("400"));
    QCOMPARE(text("edtSector"), QStringLiteral("60"));
    QCOMPARE(text("edtAltitude"), QStringLiteral("50"));
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->errors, QStringList());
}

void TestCoverageWindow::fieldRules_data()
{
    // typed goes in through typeInto; expected is what the field shows once the window has handled
    // it.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty frequency") << "edtFreq"
                                     << ""
                                     << "300";
    QTest::newRow("empty sector") << "edtSector"
                                  << ""
                                  << "130";
    // A sector under the control's minimum of 10 is raised to 10.
    QTest::newRow("sector below 10") << "edtSector"
                                     << "5"
                                     << "10";
    QTest::newRow("empty mounting angle") << "edtmount_ang"
                                          << ""
                                          << "0";
    QTest::newRow("empty rotation") << "edtRotate"
                                    << ""
                                    << "0";
    // Typing into the across length leaves it showing the along length, 2.
    QTest::newRow("across copies along") << "edtLengthAcross"
                                         << "7"
                                         << "2";
    // A range under the default altitude of 10 is raised to 10.
    QTest::newRow("range below altitude") << "edtRange_select"
                                          << "5"
                                          << "10";
    // Altitude 0 becomes 1, and this is the only row that raises a notice.
    QTest::newRow("altitude 0") << "edtAltitude"
                                << "0"
                                << "1";
    // The letter is refused, and the default speed of 6 stays.
    QTest::newRow("letters refused") << "edtSpeed_input"
                                     << "a"
                                     << "6";
}

void TestCoverageWindow::fieldRules()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    typeInto(edit(field.toLatin1().constData()), typed);
    QCOMPARE(text(field.toLatin1().constData()), expected);
    QCOMPARE(m_dialogs->errors, QStringList());
    // Only the altitude row expects a notice; every other row must leave both lists empty.
    if (field == QLatin1String("edtAltitude"))
        QCOMPARE(m_dialogs->messages, QStringList{QStringLiteral("Invalid altitude - use positive integers!")});
    else
        QCOMPARE(m_dialogs->messages, QStringList());
}

void TestCoverageWindow::dualHead()
{
    // Rotation 5 is set first, to show that dual head resets it to 0.
    typeInto(edit("edtRotate"), QStringLiteral("5"));
    click("rbnDual_h");
    QCOMPARE(text("edtRotate"), QStringLiteral("0"));
    // In dual head, rotation's field, spin control and label are all disabled.
    QVERIFY(!edit("edtRotate")->isEnabled());
    QVERIFY(!spin("udbRotate")->isEnabled());
    QVERIFY(!mustFind<QLabel>(m_window, QStringLiteral("lblRotate"))->isEnabled());
    QVERIFY(edit("edtNo_1")->isEnabled());
    QVERIFY(edit("edtNo_4")->isEnabled());
    QVERIFY(edit("edtSelect_distance")->isEnabled());
    QCOMPARE(label("lbl_Dual_or_single"), QStringLiteral("(Dual Head)"));

    typeInto(edit("edtmount_ang"), QStringLiteral("-20"));
    // The lone "-" on the way is not a number yet.
    QCOMPARE(m_dialogs->errors, QStringList{QStringLiteral("'-' is not a valid integer value.")});
    // At -20 degrees the dual-head results read 200 and 23 and lblCoverage_2 shows 20.0. At +20
    // they read 198 and 25, so the sign of the mounting angle matters.
    QCOMPARE(text("edtNo_1"), QStringLiteral(" 200"));
    QCOMPARE(text("edtNo_4"), QStringLiteral("  23"));
    QCOMPARE(label("lblCoverage_2"), QStringLiteral("20.0"));
    typeInto(edit("edtmount_ang"), QStringLiteral("20"));
    QCOMPARE(text("edtNo_1"), QStringLiteral(" 198"));
    QCOMPARE(text("edtNo_4"), QStringLiteral("  25"));
    // Heads too far apart for the inner halves to meet: no overlap.
    typeInto(edit("edtmount_ang"), QStringLiteral("0"));
    // 99 is typed, well past the head-distance spin control's maximum of 10.
    typeInto(edit("edtSelect_distance"), QStringLiteral("99"));
    QCOMPARE(text("edtNo_4"), QStringLiteral("No Overlap"));

    // Back in single head, the dual fields empty and disable, rotation is enabled again and head
    // distance is disabled.
    click("rbnSingle_h");
    QCOMPARE(text("edtNo_1"), QString());
    QCOMPARE(text("edtNo_4"), QString());
    QVERIFY(!edit("edtNo_1")->isEnabled());
    QVERIFY(edit("edtRotate")->isEnabled());
    QVERIFY(!edit("edtSelect_distance")->isEnabled());
}

void TestCoverageWindow::samplingModes()
{
    // At beam angle 30 the across counts drop from 10 to 8 for A and from 20 to 17 for B.
    typeInto(edit("edtSelect_Beam_Angle"), QStringLiteral("30"));
    // Further out the box subtends a smaller angle: fewer beams cross it.
    QCOMPARE(text("edt_1across_A2"), QStringLiteral("8"));
    QCOMPARE(text("edt_xacross_B2"), QStringLiteral("17"));
    // ED resets the beam angle to 0, and totals stay along times across: 2 × 4 = 8 and 4 × 9 = 36.
    click("rbnED");
    QCOMPARE(text("edtSelect_Beam_Angle"), QStringLiteral("0"));
    QCOMPARE(label("lblmissionmode"), QStringLiteral(" Equidistant (ED)"));
    const QStringList hits{text("edt_1along_A1"), text("edt_1across_A2"), text("edt_1x1total_A3"),
                           text("edt_xalong_B1"), text("edt_xacross_B2"), text("edt_xxxtotal_B3")};
    QCOMPARE(hits, (QStringList{"2", "4", "8", "4", "9", "36"}));
    // Switching the speed unit to m/s changes the A along count from 2 to 1.
    click("rbnm_per_s");
    QCOMPARE(text("edt_1along_A1"), QStringLiteral("1"));
    // Speed 0 is accepted without an error and zeroes both the A along count and the B3 total.
    typeInto(edit("edtSpeed_input"), QStringLiteral("0"));
    QCOMPARE(text("edt_1along_A1"), QStringLiteral("0"));
    QCOMPARE(text("edt_xxxtotal_B3"), QStringLiteral("0"));
    QCOMPARE(m_dialogs->errors, QStringList());

    // EA: the box can be placed from the outer edge in to the outer edge less
    // the sector, when that is at least 1. A 12 m range pulls the outer edge in
    // from 40 to 33.6 degrees.
    click("rbnEA");
    // The same whole-text replacement as a paste, so each value arrives in one edit.
    const auto paste = [this](const char *field, const char *value) {
        edit(field)->selectAll();
        edit(field)->insert(QString::fromLatin1(value));
    };
    paste("edtRange_select", "12");
    paste("edtmount_ang", "30");
    paste("edtSector", "20");
    // 33.6 degrees appears as a maximum of 33, and with a 20 degree sector the minimum is 13.
    QCOMPARE(spin("udbSwathangle")->maximum(), 33);
    QCOMPARE(spin("udbSwathangle")->minimum(), 13);
    // With sector 60 the outer edge less the sector falls below 1, so the minimum drops to 0.
    paste("edtSector", "60");
    QCOMPARE(spin("udbSwathangle")->maximum(), 33);
    QCOMPARE(spin("udbSwathangle")->minimum(), 0);
    QCOMPARE(m_dialogs->errors, QStringList());
}

void TestCoverageWindow::unreadableFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("swath"); // as the last readable inputs gave it
    // The error text for an emptied field.
    const QString empty = QStringLiteral("'' is not a valid integer value.");
    // Each row starts from altitude 20, where the swath reads " 110", and an emptied field leaves
    // it there.
    QTest::newRow("range") << "edtRange_select"
                           << "" << empty << " 110";
    QTest::newRow("speed") << "edtSpeed_input"
                           << "" << empty << " 110";
    QTest::newRow("target size") << "edtLengthAlong"
                                 << "" << empty << " 110";
    QTest::newRow("beam angle") << "edtSelect_Beam_Angle"
                                << "" << empty << " 110";
    // Typing -5- passes through -5, which is readable, so the swath shows that angle's 118 before
    // the last character fails.
    QTest::newRow("mounting angle") << "edtmount_ang"
                                    << "-5-"
                                    << "'-5-' is not a valid integer value."
                                    << " 118";
    // Eleven digits do not fit an int and are refused like any other text.
    QTest::newRow("overflow") << "edtSpeed_input"
                              << "99999999999"
                              << "'99999999999' is not a valid integer value."
                              << " 110";
}

void TestCoverageWindow::unreadableFields()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, swath);
    // Altitude 20 is set and the dialogs are cleared, so only the tested typing is checked.
    typeInto(edit("edtAltitude"), QStringLiteral("20"));
    m_dialogs->clear();
    typeInto(edit(field.toLatin1().constData()), typed);
    QVERIFY(!m_dialogs->errors.isEmpty());
    // Only the last error is compared, because intermediate text can raise earlier ones; -5- also
    // raises one at the lone -.
    QCOMPARE(m_dialogs->errors.last(), message);
    QCOMPARE(m_dialogs->messages, QStringList());
    // The window keeps what it showed, and the next change recomputes.
    QCOMPARE(text("edtNo_5"), swath);
}

void TestCoverageWindow::unreadableAltitudeFallsBack()
{
    typeInto(edit("edtAltitude"), QStringLiteral("20"));
    // Pasted: too large for a whole number.
    edit("edtAltitude")->selectAll();
    // Pasted into altitude, the too-large number empties the field without an error or a notice,
    // unlike the overflowing speed row.
    edit("edtAltitude")->insert(QStringLiteral("99999999999"));
    QCOMPARE(text("edtAltitude"), QString());
    QCOMPARE(m_dialogs->errors, QStringList());
    QCOMPARE(m_dialogs->messages, QStringList());
    // Results keep using the 20 m read last; the range still recomputes.
    edit("edtRange_select")->selectAll();
    edit("edtRange_select")->insert(QStringLiteral("200"));
    QCOMPARE(text("edtNo_5"), QStringLiteral(" 110"));
    // The ping rate follows the new range and reads 3.4 p/s, while the swath still uses the 20 m.
    QCOMPARE(label("stPingrate"), QStringLiteral("3.4 p/s"));
    // StaticText33 shows the altitude field's text before " m", "10 m" by default, so the emptied
    // field leaves only " m".
    QCOMPARE(label("StaticText33"), QStringLiteral(" m"));
}

void TestCoverageWindow::hostileInput_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");    // the field's text afterwards
    QTest::addColumn<QString>("error");   // default error box, if any
    QTest::addColumn<QString>("message"); // notice, if any
    QTest::addColumn<QString>("swath");
    // Signed fields take any text; whole-number readings accept a hex prefix.
    QTest::newRow("hex angle") << "edtmount_ang"
                               << "$1F"
                               << "$1F"
                               << ""
                               << ""
                               << "  60";
    QTest::newRow("exponent") << "edtmount_ang"
                              << "1e5"
                              << "1e5"
                              << "'1e5' is not a valid integer value."
                              << ""
                              << "  55";
    // A leading blank is read, giving a swath of 87. The same digits with a trailing blank are
    // refused, and the swath stays 55.
    QTest::newRow("leading blank") << "edtRotate"
                                   << " 12"
                                   << " 12"
                                   << ""
                                   << ""
                                   << "  87";
    QTest::newRow("trailing blank") << "edtRotate"
                                    << "12 "
                                    << "12 "
                                    << "'12 ' is not a valid integer value."
                                    << ""
                                    << "  55";
    // Every field holds one line: the results file copies it into one.
    QTest::newRow("line break pasted") << "edtmount_ang"
                                       << "5\r\n6"
                                       << "0"
                                       << ""
                                       << ""
                                       << "  55";
    // Digit fields refuse anything but digits, pasted or typed.
    QTest::newRow("letters pasted") << "edtAltitude"
                                    << "12abc"
                                    << "10"
                                    << ""
                                    << ""
                                    << "  55";
    // In digit fields the pasted text is dropped whole: speed keeps 6 here, and range keeps 100 in
    // the next row.
    QTest::newRow("exponent pasted") << "edtSpeed_input"
                                     << "1e5"
                                     << "6"
                                     << ""
                                     << ""
                                     << "  55";
    QTest::newRow("sign pasted") << "edtRange_select"
                                 << "-5"
                                 << "100"
                                 << ""
                                 << ""
                                 << "  55";
    // 2147483648 is one past the largest int, so it stays in the field but is refused as a value.
    QTest::newRow("beam angle overflow") << "edtSelect_Beam_Angle"
                                         << "2147483648"
                                         << "2147483648"
                                         << "'2147483648' is not a valid integer value."
                                         << ""
                                         << "  55";
    // The largest whole number: capped like any altitude beyond the model; the
    // range is raised to it, which leaves no swath.
    QTest::newRow("altitude at the integer limit") << "edtAltitude"
                                                   << "2147483647"
                                                   << "500"
                                                   << ""
                                                   << "Probably no coverage on this altitude!"
                                                   << "   0";
}

void TestCoverageWindow::hostileInput()
{
    QFETCH(QString, field);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    QFETCH(QString, error);
    QFETCH(QString, message);
    QFETCH(QString, swath);
    QLineEdit *e = edit(field.toLatin1().constData());
    e->selectAll();
    e->insert(pasted);
    QCOMPARE(e->text(), kept);
    // An empty column means no dialog is expected.
    QCOMPARE(m_dialogs->errors, error.isEmpty() ? QStringList() : QStringList{error});
    QCOMPARE(m_dialogs->messages, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(text("edtNo_5"), swath);
}

void TestCoverageWindow::hugeRangeRedrawsChart()
{
    // A range far beyond any setting must neither stall the chart's axes nor
    // leave them behind; back at a real range the chart follows again.
    auto *chart = mustFind<LineChart>(m_window, QStringLiteral("Coverage"));
    // Huge, then real, then huge again, so the chart is checked both leaving and returning to the
    // huge range.
    for (const char *range : {"2147483647", "100", "2147483647"}) {
        edit("edtRange_select")->selectAll();
        edit("edtRange_select")->insert(QString::fromLatin1(range));
        // The last point of series 1 sits exactly at the range.
        QCOMPARE(chart->seriesPoints(1).last().x(), QString::fromLatin1(range).toDouble());
        // The axis must reach the last point without running out to twice its value.
        QVERIFY(chart->xMax() >= chart->seriesPoints(1).last().x());
        QVERIFY(chart->xMax() < 2 * chart->seriesPoints(1).last().x());
        // Laid out and painted, as on screen.
        QVERIFY(!chart->grab().isNull());
    }
    QCOMPARE(m_dialogs->errors, QStringList());
}

void TestCoverageWindow::windowsAreIndependent()
{
    QWidget *first = m_window;
    QWidget *second = openWindow();
    // A second menu choice opens a separate window.
    QVERIFY(first != second);
    typeInto(mustFind<QLineEdit>(second, QStringLiteral("edtAltitude")), QStringLiteral("30"));
    mustFind<QRadioButton>(second, QStringLiteral("rbnDual_h"))->click();
    // Altitude 30 in dual head gives the second window a swath of 165. The first window keeps
    // altitude 10, swath 55 and single head.
    QCOMPARE(mustFind<QLineEdit>(second, QStringLiteral("edtNo_5"))->text(), QStringLiteral(" 165"));
    QCOMPARE(text("edtAltitude"), QStringLiteral("10"));
    QCOMPARE(text("edtNo_5"), QStringLiteral("  55"));
    QVERIFY(mustFind<QRadioButton>(m_window, QStringLiteral("rbnSingle_h"))->isChecked());
    // Exit closes only the window it belongs to.
    QTest::mouseClick(mustFind<QPushButton>(second, QStringLiteral("btnExit")), Qt::LeftButton);
    QVERIFY(!second->isVisible());
    QVERIFY(first->isVisible());
}

void TestCoverageWindow::chart()
{
    auto *chart = mustFind<LineChart>(m_window, QStringLiteral("Coverage"));
    QCOMPARE(chart->title(), QStringLiteral("Swath Width vs. Depth"));
    QCOMPARE(chart->bottomAxisTitle(), QStringLiteral("Depth (m)"));
    QCOMPARE(chart->leftAxisTitle(), QStringLiteral("Swath Width (m)"));
    QVERIFY(!chart->isLegendVisible());
    QCOMPARE(chart->seriesColour(0), QColor(Qt::red));
    QCOMPARE(chart->seriesPenStyle(0), Qt::SolidLine);
    QCOMPARE(chart->seriesColour(1), QColor(Qt::blue));
    QCOMPARE(chart->seriesPenStyle(1), Qt::DashLine);
    QCOMPARE(chart->seriesPenWidth(1), 2);
    QCOMPARE(chart->textLabel(0), QStringLiteral("Dual Head Coverage"));
    QCOMPARE(chart->textLabel(1), QStringLiteral("Single Head Coverage"));
    // At range 100 the single-head series has 100 points and ends at swath 0 at depth 100.
    QCOMPARE(chart->seriesPoints(1).size(), 100);
    QCOMPARE(chart->seriesPoints(1).last(), QPointF(100, 0));
    // One step down gives range 90 and 90 points in each series, one per metre in both cases
    // shown.
    spin("udbRange")->step(-1);
    QCOMPARE(text("edtRange_select"), QStringLiteral("90"));
    QCOMPARE(chart->seriesPoints(0).size(), 90);
    QCOMPARE(chart->seriesPoints(1).size(), 90);
}

void TestCoverageWindow::headTiltPicture()
{
    auto *picture = mustFind<HeadTiltPicture>(m_window, QStringLiteral("imgHeadTilt"));
    // The picture spans x 385 to 885 inclusive, 501 pixels, and the fan outlines below end on
    // those walls. Angles go in as radians, degrees divided by 57.29577951308232, and a steep fan
    // repeats each floor point at y 645.
    QCOMPARE(picture->geometry(), QRect(385, 460, 501, 200));
    QCOMPARE(picture->toolTip(), QStringLiteral("Just to visualize the head-tilt position NOT the swath!!"));

    // The single head's fan reaches both walls at 70 degrees.
    QCOMPARE(HeadTiltPicture::fanOutline(635, 70 / 57.29577951308232, 70 / 57.29577951308232, 250, 250),
             (QPolygon{{635, 480}, {385, 570}, {385, 645}, {885, 645}, {885, 570}}));
    // A steep fan ends on the floor.
    QCOMPARE(HeadTiltPicture::fanOutline(635, 0.5, 0.25, 250, 250),
             (QPolygon{{635, 480}, {548, 645}, {548, 645}, {675, 645}, {675, 645}}));
    // 635 - 22.4 cos 0.46 = 614.93 truncates to 614.
    QCOMPARE(HeadTiltPicture::headOutline(635, 0, false), (QPolygon{{655, 480}, {655, 470}, {614, 470}, {615, 480}}));
    // The mirrored head is the same four points in reverse order.
    QCOMPARE(HeadTiltPicture::headOutline(635, 0, true), (QPolygon{{615, 480}, {614, 470}, {655, 470}, {655, 480}}));

    // Paints onto a white image the size of the window, so pixels outside the picture show whether
    // paint touched them.
    auto render = [](const HeadTiltView &view) {
        QImage image(1172, 721, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        HeadTiltPicture::paint(p, view);
        return image;
    };
    const QImage single = render({false, 0, 140, 0});
    QCOMPARE(single.pixelColor(400, 470), QColor(215, 228, 242)); // water beside the fan
    QCOMPARE(single.pixelColor(400, 652), QColor(192, 220, 192)); // sea floor
    QCOMPARE(single.pixelColor(385, 500), QColor(Qt::black));     // outline
    QCOMPARE(single.pixelColor(635, 475), QColor(Qt::black));     // head
    // x 886 is one past the picture's right edge and must stay white.
    QCOMPARE(single.pixelColor(886, 500), QColor(Qt::white));     // nothing beyond the area
    for (int a : {20, -20}) {
        // At either sign of the mounting angle the heads sit at 585 and 685, 50 pixels either side
        // of 635, with water between them.
        const QImage dual = render({true, a, 140, 0});
        QCOMPARE(dual.pixelColor(585, 477), QColor(Qt::black));
        QCOMPARE(dual.pixelColor(685, 477), QColor(Qt::black));
        QCOMPARE(dual.pixelColor(635, 475), QColor(215, 228, 242)); // between the heads
    }

    // The window shows what it computed: two heads after choosing dual head.
    click("rbnDual_h");
    // The angle typed into the window reaches the picture's view unchanged.
    typeInto(edit("edtmount_ang"), QStringLiteral("15"));
    QCOMPARE(picture->view().dualHead, true);
    QCOMPARE(picture->view().mountAngle, 15);
}

QUILLMAR_TEST_MAIN(TestCoverageWindow)
#include "tst_coverage_window.moc"
