// Tells, once, on standard error, when the window opens larger than the free part of its screen
// (a large QT_SCALE_FACTOR on a low screen): its lower part is then out of sight, and nothing in
// the window can say so.
#pragma once

#include <QLoggingCategory>

class QWidget;

// Its own category, not the platform's: the window is fine, the screen is small.
Q_DECLARE_LOGGING_CATEGORY(lcScreen)

void TellWhenWindowDoesNotFit(QWidget *window);
