// A list that shows its selected row as plainly when another control has the focus. Qt paints the
// selection of a view without focus in the inactive colours, which the Windows style makes all but
// white; the four step lists must all show the picked step. A focused list's current row that is
// not picked is ringed plainly too.
#pragma once

class QAbstractItemView;

void ShowSelectionWithoutFocus(QAbstractItemView *view);
