#pragma once

#include <QApplication>
#include <QList>
#include <QPointer>

// The application object. It owns every window the program creates; all of
// them are destroyed when it is destroyed.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    ~Application() override;

    // Takes ownership of a top-level window.
    static void adopt(QWidget *window);

    // Last-resort net: an exception escaping a handler that bypassed the guard.
    bool notify(QObject *receiver, QEvent *event) override;
};

// Creates a window of class T, owned by the application, and stores it in the
// class's global reference (the newest instance replaces the previous one).
template <class T>
T *createWindow(T *&reference)
{
    auto *window = new T();
    Application::adopt(window);
    reference = window;
    return window;
}
