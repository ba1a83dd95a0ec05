#pragma once

#include <QMainWindow>

class QMenu;
class QMenuBar;

// The main window: the seabed picture, the emblem, the title labels and the
// menu bar from which every tool window is opened.
class Tutility_main : public QMainWindow {
    Q_OBJECT
public:
    explicit Tutility_main(QWidget *parent = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildMenu();
    QMenu *addSubMenu(QWidget *parent, const QString &caption, const QString &itemName);
    QAction *addItem(QWidget *menu, const QString &caption, const QString &itemName, std::function<void()> onClick);

    QMenuBar *m_menu;
    bool m_placed = false;
};

extern Tutility_main *utility_main;
