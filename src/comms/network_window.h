#pragma once

#include <QPointer>
#include <QWidget>

#include <deque>

class CommLog;
class IpSocket;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;

// Network tester: one IPv4 server socket on a port, a TCP listener whose
// clients each get a tab with their own terminal, or a UDP receiver that
// answers the last sender from the terminal area; a time-stamped log below.
class TMarvo_network : public QWidget
{
    Q_OBJECT
public:
    // Shown in the log only: the socket always binds to all local addresses.
    static constexpr const char *DefaultHost = "192.168.1.51";

    explicit TMarvo_network(QWidget *parent = nullptr);

    void chOnlineClick();
    void btn_TCPIPClick();
    void btn_UDPClick();
    void eHostChange();
    void ePortChange();
    void btn_Clear_Memo2Click();

    // A tab for an accepted client, holding that client's terminal.
    void AddConnectionTab(IpSocket *socket);
    // Removes the tab of a client; the socket may already be gone, it only
    // serves as the tab's tag.
    void DeleteConnectionTab(IpSocket *socket);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Tabs to add or remove, in the order the socket reported the clients.
    struct TabChange {
        IpSocket *socket;         // a removal: may be freed already, only a tag then
        QPointer<IpSocket> alive; // an addition: null once the client is gone
        bool add;
    };
    void queueTabChange(TabChange change);
    void applyTabChanges();

    std::deque<TabChange> m_tabChanges;
    QTimer *m_tabTimer;

    QLabel *Label5;
    QLabel *Image2;
    QLabel *Image1;
    QLabel *lbl_Host;
    QLineEdit *eHost;
    QLabel *lbl_Port;
    QLineEdit *ePort;
    QCheckBox *chOnline;
    QPushButton *btn_UDP;
    QPushButton *btn_TCPIP;
    QPushButton *btn_Clear_Memo2;
    QTabWidget *pgConnections;
    QPlainTextEdit *Memo2;
    QPlainTextEdit *Memo1;
    IpSocket *nrSocket1;
    CommLog *nrLogFile1;
};

extern TMarvo_network *Marvo_network;
