#pragma once

#include <QWidget>

#include <array>

class LineChart;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QScrollBar;
class QSvgWidget;
class QTabWidget;
class UpDown;

// The IHO S-44 calculator: the allowed TVU and THU of the chosen survey order at
// a depth, each order's sheet, the standard's definitions and the overview
// charts. Start-up creates one hidden, so its controls, sheets, charts and
// pictures are built when it is first shown (or a handler first runs), not at
// creation.
class TIHOForm : public QWidget
{
    Q_OBJECT
public:
    explicit TIHOForm(QWidget *parent = nullptr);

    void FormCreate();
    void IHOGroupClick();
    void DepthChange();
    void DefinitionsClick();
    void Button2Click(); // ScrollBar1 and a click on the window background
    void Button3Click(); // ScrollBar2

    // Whether the controls have been built (they are not at creation).
    bool isBuilt() const { return m_built; }
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void build();
    void buildLeftColumn();
    void buildPages();
    void buildDefinitionsPage(QWidget *page);
    void buildOverviewPage(QWidget *page);
    int selectedOrder() const;
    void showLogoAndLabels(int order);
    void drawOverview(int depth);

    bool m_firstShowDone = false;
    bool m_built = false;
    bool m_emptyingDepth = false;

    QGroupBox *IHOGroup = nullptr;
    std::array<QRadioButton *, 10> m_orderButtons{};
    QLineEdit *Depth = nullptr;
    UpDown *UpDown1 = nullptr;
    QLineEdit *MaxVerterror = nullptr;
    QLineEdit *MaxHorerror = nullptr;
    QLabel *lbl_IHOCalc_1 = nullptr;
    QLabel *lbl_IHOCalc_2 = nullptr;
    QLabel *lbl_scroll = nullptr;
    QLabel *im_arrow = nullptr;
    QSvgWidget *iho_logo = nullptr;
    QSvgWidget *FSIS_logo = nullptr;
    QSvgWidget *linz_logo = nullptr;
    QSvgWidget *NL_Logo = nullptr;
    QTabWidget *IHOPage = nullptr;

    QGroupBox *Definitions = nullptr;
    std::array<QRadioButton *, 6> m_definitionButtons{};
    std::array<QPlainTextEdit *, 6> m_definitionBoxes{}; // Def_0 .. Def_5

    LineChart *Survey_Order_Chart = nullptr;
    LineChart *Survey_order_Chart2 = nullptr;
    QScrollBar *ScrollBar1 = nullptr;
    QScrollBar *ScrollBar2 = nullptr;
    QLabel *lblDepth = nullptr;
    std::array<QLabel *, 6> m_tvuCells{}; // lblIHO_Sv .. lblNL_B_v
    std::array<QLabel *, 6> m_thuCells{}; // lblIHO_Sh .. lblNL_B_h
};

extern TIHOForm *IHOForm;
