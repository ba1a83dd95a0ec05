/*
 * Declares the swath coverage window: a widget holding pointers to its input fields with their
 * UpDown spinners, its output fields, a LineChart and a HeadTiltPicture. Construction goes through
 * separate steps that build the inputs, the outputs and the target-hit fields, then bind the
 * handlers. Computed figures come back as one CoverageResults and are written to the output
 * widgets in one call. The public slots-style methods cover calculating, saving to text and
 * closing.
 */
#pragma once

#include <QWidget>

#include <array>

// Forward declarations are enough because the class holds only pointers to these types.
class HeadTiltPicture;
class LineChart;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class UpDown;
// Only passed by const reference, so the full definition is needed only where writeResults is
// implemented.
struct CoverageResults;

// The swath coverage calculator. Every input change recomputes everything:
// normalised inputs are written back into their fields, results into the output
// fields, the swath-width chart and the head-tilt sketch.
class TV2IdazuCoverage : public QWidget
{
    Q_OBJECT
public:
    explicit TV2IdazuCoverage(QWidget *parent = nullptr);

    // Public so the buttons and the global window pointer can trigger these actions directly.
    void CalculateClick();
    void btnSavetoTxtClick();
    void ExitClick();

protected:
    // Overridden together with m_firstShowDone, which starts false and so lets the first show be
    // told apart from later ones.
    void showEvent(QShowEvent *event) override;

private:
    void buildInputs();
    void buildOutputs();
    void buildTargetHits();
    void bindHandlers();
    // Takes every computed figure at once, so the outputs are filled from one result object.
    void writeResults(const CoverageResults &r);
    // One bool picks the dual-head or the single-head layout.
    void applyHeadConfiguration(bool dualHead);

    bool m_firstShowDone = false;

    // Model choice, in the order of the presets table.
    std::array<QRadioButton *, 8> m_modelButtons{};
    // Each widget pointer stays null until the build step that creates it has run.
    QRadioButton *rbnDual_h = nullptr;
    QRadioButton *rbnSingle_h = nullptr;
    QLineEdit *edtSector = nullptr;
    UpDown *udbSonarSectorCoverage = nullptr;
    QLineEdit *edtmount_ang = nullptr;
    UpDown *udbMountangel = nullptr;
    QLabel *lblRotate = nullptr;
    QLineEdit *edtRotate = nullptr;
    UpDown *udbRotate = nullptr;
    QLineEdit *edtRange_select = nullptr;
    UpDown *udbRange = nullptr;
    QLabel *lblDistance = nullptr;
    QLineEdit *edtSelect_distance = nullptr;
    UpDown *udbDistance = nullptr;
    QLineEdit *edtAltitude = nullptr;
    UpDown *udbAltitude = nullptr;
    QLineEdit *edtFreq = nullptr;
    UpDown *udb_Freq = nullptr;
    QLineEdit *edtSpeed_input = nullptr;
    UpDown *udbSpeed = nullptr;
    QRadioButton *rbnknots = nullptr;
    QRadioButton *rbnm_per_s = nullptr;
    QRadioButton *rbnEA = nullptr;
    QRadioButton *rbnED = nullptr;
    QLineEdit *edtSelect_Beam_Angle = nullptr;
    UpDown *udbSwathangle = nullptr;
    QGroupBox *rgp_Number_of_beams = nullptr;
    QRadioButton *m_beams256 = nullptr;
    QRadioButton *m_beams1024 = nullptr;
    QLineEdit *edtLengthAlong = nullptr;
    UpDown *udb1x = nullptr;
    QLineEdit *edtLengthAcross = nullptr;

    QLineEdit *edtAlongbeam = nullptr;
    QLineEdit *edtAcrossbeam = nullptr;
    QLabel *lblCoverage_2 = nullptr;
    QLabel *lbl_Dual_or_single = nullptr;
    QLabel *StaticText33 = nullptr;
    QLabel *StaticText2 = nullptr;
    QLabel *StaticText42 = nullptr;
    QLabel *lblNo_1 = nullptr;
    QLineEdit *edtNo_1 = nullptr;
    QLabel *lblNo_4 = nullptr;
    QLineEdit *edtNo_4 = nullptr;
    QLineEdit *edtNo_5 = nullptr;
    QLineEdit *edtNo_6 = nullptr;
    QLineEdit *edtNo_7 = nullptr;
    QLineEdit *edtNo_14 = nullptr;
    QLabel *lblW_acrossangle = nullptr;
    QLabel *stPingrate = nullptr;
    QLineEdit *edt_1along_A1 = nullptr;
    QLineEdit *edt_1across_A2 = nullptr;
    QLineEdit *edt_1x1total_A3 = nullptr;
    QLineEdit *edt_xalong_B1 = nullptr;
    QLineEdit *edt_xacross_B2 = nullptr;
    QLineEdit *edt_xxxtotal_B3 = nullptr;
    QLabel *lblSonar_type = nullptr;
    QLabel *lblmissionmode = nullptr;

    // The swath-width chart; drawn from the same recomputation as the output fields.
    LineChart *Coverage = nullptr;
    HeadTiltPicture *m_picture = nullptr;
};

// A single global window pointer; extern here, so exactly one source file must define it.
extern TV2IdazuCoverage *V2IdazuCoverage;
