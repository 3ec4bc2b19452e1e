// A ring around whichever of the given controls has focus, so that every stop of the Tab order
// shows focus clearly, on a projector too. Qt's own focus frame draws it outside the control, so
// nothing of the control itself is drawn differently.
#pragma once

#include <QList>

class QWidget;

void ShowFocusMark(QWidget *window, const QList<QWidget *> &controls);
