// Tells, once, on standard error, when the window opens larger than the free part of its screen
// (a large QT_SCALE_FACTOR on a low screen): its lower part is then out of sight, and nothing in
// the window can say so.
#pragma once

#include <QLoggingCategory>
#include <QMargins>
#include <QSize>
#include <QString>

class QWidget;

// Its own category, not the platform's: the window is fine, the screen is small.
Q_DECLARE_LOGGING_CATEGORY(lcScreen)

void TellWhenWindowDoesNotFit(QWidget *window);

// What is compared, all in the screen's own pixels.
struct ScreenFit
{
    QSize window; // the window's inside
    QMargins frame; // its title bar and border, as far as Qt knows them yet
    QSize free; // the screen less the desktop's panels
};

// What the window says of it: nothing when the window, its frame with it, fits.
QString NotFitting(const ScreenFit &fit);
