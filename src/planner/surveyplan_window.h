#pragma once

#include "planner/planner_model.h"

#include <QWidget>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class UpDown;

// What every planner window of the process shares: the chosen sonar model and the
// last value read successfully from each input field (a field that does not read
// leaves its input at that value).
struct SurveyplanShared {
    PlannerState state;
    SurveyplanInputs last{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, true, 0};
};
SurveyplanShared &surveyplanShared();

// The survey line planner window.
class Tsurveyplan : public QWidget
{
    Q_OBJECT
public:
    explicit Tsurveyplan(QWidget *parent = nullptr);

    // One run: reads the inputs, computes and writes every result as soon as its step is done.
    void btnCalculateClick();
    void rg_Select_system_groupClick(int row);
    void Button1Click();
    void IntropanelClick();
    void Button2Click();
    void ExitClick();

    // The diagram as the last completed run left it; it is painted on every repaint.
    struct Diagram {
        bool shown = false;      // frame, divider and direction of travel
        bool lines = false;      // the two survey lines and their swaths
        int p = 0;               // line spacing, pixels
        bool footprints = false; // the four ping footprints
        int footprintLength = 0;
        int footprintSpacing = 0;
    };
    const Diagram &diagram() const { return m_diagram; }
    // The frame the diagram is painted in (client pixels).
    static constexpr int x0 = 535, y0 = 72, x1 = 809, y1 = 392;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void buildTitleAndIntro();
    void buildLeftPanel();
    void buildCentrePanel();
    void buildResultGroups();
    void buildSummaryColumn();
    void bindHandlers();
    void showSummary();
    void writeOutputs(const SurveyplanResults &r, bool speedRead, const QString &speedText);
    void drawDiagram(const SurveyplanResults &r);
    void paintDiagram(class QPainter &painter) const;
    void onFocusChanged(QWidget *old, QWidget *now);

    Diagram m_diagram;
    bool m_hidingList = false;
    bool m_placed = false;

    // Title row
    QWidget *m_logo = nullptr;
    QLabel *m_title = nullptr;
    QFrame *Intropanel = nullptr;

    // Mandatory parameters
    QFrame *m_leftPanel = nullptr;
    QLineEdit *edtAltitude = nullptr;
    QLineEdit *edtMaximum_depth = nullptr;
    QLineEdit *edtPercent_overlap = nullptr;
    QLineEdit *edtSwathwidth = nullptr;
    UpDown *udbMin_depth = nullptr;
    UpDown *udbMax_depth = nullptr;
    UpDown *udbOverlap = nullptr;
    UpDown *udbSwath = nullptr;
    QPushButton *btnCalculate = nullptr;
    QPushButton *Exit = nullptr;

    // Sonar settings
    QPushButton *Button1 = nullptr;
    QGroupBox *rg_Select_system_group = nullptr;
    QButtonGroup *m_models = nullptr;
    QLabel *lblSonar_type = nullptr;
    QLineEdit *Max_range = nullptr;
    QLineEdit *Max_pingrate = nullptr;
    QLineEdit *Min_alongtrack_coverage = nullptr;
    QLineEdit *Soundvelocity = nullptr;
    QLineEdit *edtAlongbeam = nullptr;
    QLineEdit *edtAcrossbeam = nullptr;
    QLineEdit *edtFreq = nullptr;
    UpDown *udb_Freq = nullptr;
    QLineEdit *edtSpeed_input = nullptr;
    UpDown *udbSpeed = nullptr;
    QRadioButton *knots = nullptr;
    QRadioButton *m_per_s = nullptr;

    // Results
    QLineEdit *No_5 = nullptr, *No_14 = nullptr, *No_7 = nullptr, *No_6 = nullptr, *No_15 = nullptr,
              *Worst_along = nullptr;
    QLineEdit *Max_linespacing = nullptr, *Max_speed = nullptr, *Suggested_rangesetting = nullptr, *No_17 = nullptr,
              *No_16 = nullptr;
    QLineEdit *Swath_maxdepth = nullptr, *Cover_maxdepth = nullptr, *Swath_mindepth = nullptr,
              *Cover_mindepth = nullptr;
    QLineEdit *edtLinespace = nullptr;
    UpDown *udbLinespace = nullptr;
    QLabel *StaticText33 = nullptr, *StaticText41 = nullptr, *StaticText45 = nullptr, *StaticText47 = nullptr,
           *StaticText61 = nullptr, *StaticText42 = nullptr, *StaticText62 = nullptr, *StaticText27 = nullptr,
           *StaticText30 = nullptr, *StaticText11 = nullptr, *StaticText38 = nullptr, *Dynamic_SV_text = nullptr,
           *Maxrangesetting = nullptr, *StaticText23 = nullptr, *StaticText65 = nullptr;

    // Summary column
    QWidget *m_summary = nullptr;
    QLabel *StaticText56 = nullptr, *StaticText51 = nullptr, *StaticText52 = nullptr, *StaticText58 = nullptr,
           *StaticText55 = nullptr, *StaticText49 = nullptr;

    QPushButton *Button2 = nullptr;
};

extern Tsurveyplan *surveyplan;
