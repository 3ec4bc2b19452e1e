// Works around Qt 6.4 (still so in 6.8): entering a list whose current row is set as the focus
// arrives, Qt tells a screen reader of focus on the row first and on the list itself after, and
// Orca speaks the last, the list, without the picked step. Focus on the row is told again once
// the focus event is over. Not on Windows: there Qt's UI Automation tells focus on a list as focus
// on its current row, which the list sets before the focus is told.
#pragma once

class QAbstractItemView;

// From the list's focusInEvent, when it has a picked row.
void TellPickedRowFocusAfterList(QAbstractItemView *list);
