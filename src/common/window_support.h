#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

// Makes a top-level window exactly this client size, not resizable, with only
// minimise and close (or only close for dialogs) in its title bar.
void setFixedClientSize(QWidget *window, int width, int height, bool dialogStyle = false);

// A font by family with its size in pixels, as the forms give it.
QFont pixelFont(const QString &family, int pixels, bool bold = false);

// A label placed on a form, optionally named.
class QLabel;
QLabel *makeLabel(QWidget *parent, const QString &text, QRect geometry, const char *name = nullptr);

// Centres a window on another (or on the primary screen when reference is null
// or hidden).
void centreOn(QWidget *window, const QWidget *reference);

// The application-wide main window (first window created at start-up), or null.
QWidget *mainWindowReference();
void setMainWindowReference(QWidget *window);

