#pragma once

#include <QDialog>

// The About box: modeless; every "About" command opens one more.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);

    void OKButtonClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_placed = false;
};

extern TAboutBox *AboutBox;
