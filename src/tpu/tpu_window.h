#pragma once

#include "tpu/tpu_model.h"

#include <QList>
#include <QPointF>
#include <QWidget>

#include <array>
#include <optional>

class LineChart;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class UpDown;

// The TPU calculator: every input of the uncertainty model on seven tab pages,
// presets for the multibeam, motion and heading sensors, the depth slider, and
// TVU/THU across the swath against six standards in two charts. One instance
// lives for the whole program run; closing only hides it.
class TTPU_Calculator : public QWidget
{
    Q_OBJECT
public:
    explicit TTPU_Calculator(QWidget *parent = nullptr);

    // "RTK (Accurate height)" or "Differential (Unreliable height)".
    QString positioningDescription() const { return m_positioning; }
    bool isRtk() const;

    // Handlers (one per user action). They throw QuillmarError; entry from Qt
    // goes through the guard.
    void FormCreate();
    void Button2Click(); // the recomputation
    void TrackBar1Change();
    void edt_DepthChange();
    void edt_Depth_mainChange();
    void udb_DepthClick();
    void udb_frqClick();
    void cbo_Select_sonarChange();
    void cbo_Select_MotionChange();
    void cbo_Select_HeadingChange();
    void rdg_gnss_modeClick();
    void rdg_GNSS_AidingClick();
    void rdg_Antenna_separationClick();
    void Button4Click();
    void ckb_IHO_SpecialClick();
    void ckb_IHO_1Click();
    void ckb_IHO_2Click();
    void ckb_FSIS44Click();
    void ckb_NL_AClick();
    void ckb_NL_BClick();
    void Button1Click();
    void Button5Click();
    void Button6Click();       // save settings (tpu_settings.cpp)
    void Button7Click();       // load settings (tpu_settings.cpp)
    void btn_Print_PDFClick(); // PDF report (tpu_report.cpp)

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildSetupTabs();
    void buildSideControls();
    void buildCharts();
    void bindHandlers();
    void depthEditChanged(QLineEdit *edit);
    void setDepthMaximum(int maximum);
    void showStandard(int standard);
    void refillCharts(const TPU_Result &result);
    void setChartSeries(int chart, int series, QList<QPointF> &&points);
    void clearCharts();

    // Multibeam preset state that no field shows.
    int m_nominalFrequency = 400;
    double m_alongBeamWidth0 = 1.0;
    double m_acrossBeamWidth0 = 0.5;
    QString m_positioning;
    // The inputs whose results the fields and charts show, if they show any.
    std::optional<TPU_Inputs> m_shownInputs;

    QTabWidget *TPU_Setup;
    // Multibeam System
    QComboBox *cbo_Select_sonar;
    QLineEdit *edt_Selected_sonar;
    QLineEdit *edt_Swath_width;
    UpDown *udb_Swath;
    QLineEdit *edtAcrossbeam;
    QLineEdit *edtAlongbeam;
    QLineEdit *edt_Pulse_duration;
    UpDown *udb_Pulse_duration;
    QLineEdit *edt_frq;
    UpDown *udb_frq;
    QLineEdit *edt_sonar_x_off, *edt_sonar_y_off, *edt_sonar_z_off;
    QLineEdit *edt_Patch_roll, *edt_Patch_pitch, *edt_Patch_yaw;
    // Position System
    QGroupBox *rdg_gnss_mode;
    QRadioButton *m_gnssRtk, *m_gnssDgnss;
    QLineEdit *edt_pos_horizontal, *edt_pos_vertical;
    QLineEdit *edt_pos_x_off, *edt_pos_y_off, *edt_pos_z_off;
    // Motion Sensor
    QLineEdit *edt_SD_Roll, *edt_SD_Pitch, *edt_SD_Heave;
    QLineEdit *edt_motion_x_off, *edt_motion_y_off, *edt_motion_z_off;
    QComboBox *cbo_Select_Motion;
    QLineEdit *edt_Selected_Motion;
    QGroupBox *rdg_GNSS_Aiding;
    QRadioButton *m_aidingRtk, *m_aidingDgnss;
    // Heading/Gyro system
    QLineEdit *edt_SD_Heading;
    QComboBox *cbo_Select_Heading;
    QLineEdit *edt_Selected_Heading;
    QGroupBox *rdg_Antenna_separation;
    QRadioButton *m_separation2m, *m_separation4m;
    // Vessel Parameters
    QLineEdit *edt_SD_Draft, *edt_SD_Settlement, *edt_SD_Load, *edt_SD_Squat;
    QPushButton *Button4;
    // Environmental Parameters
    QLineEdit *edt_Depth;
    UpDown *udb_Depth;
    QLineEdit *edt_Max_heave, *edt_tidal_SD, *edt_Soundvelocity, *edt_SD_SVS, *edt_SD_SVP;
    // Project Information
    QLineEdit *edt_Contractor, *edt_Client, *edt_Project, *edt_Operator;
    QLabel *lbl_Date;

    // Outside the tabs
    QPushButton *Button1;
    QFrame *Panel11;
    QPushButton *Button7, *Button6, *Button5;
    QPushButton *Button2; // hidden: recomputes
    std::array<QCheckBox *, 6> m_standardChecks{};
    QPushButton *btn_Print_PDF;
    QSlider *TrackBar1;
    QLineEdit *edt_Depth_main;
    UpDown *udb_Depth_main;
    QLabel *lbl_Max_Depth;
    QLabel *lbl_scroll_depth;
    QLineEdit *edt_Max_TVU, *edt_Min_TVU, *edt_Max_THU, *edt_Min_THU;
    std::array<QLabel *, 6> m_tvuLimitLabels{}; // lbl_v1 .. lbl_v6
    std::array<QLabel *, 6> m_thuLimitLabels{}; // lbl_h1 .. lbl_h6
    QTabWidget *TPU_Graphs;
    LineChart *TVU_Calc_Chart;
    LineChart *THU_Calc_Chart;

    // What each of the 28 series shows now, so that a recomputation that
    // changes nothing leaves the charts alone.
};

extern TTPU_Calculator *TPU_Calculator;
