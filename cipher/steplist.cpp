/*
 * Empties the list together with its selection, and changes the selection only to a valid,
 * different row.
 */
#include "steplist.h"

void StepList::Clear()
{
    m_entries.clear();
    m_selectedRow = NoRow;
}

bool StepList::SetSelectedRow(int row)
{
    // Picking the selected row again also gives false, so true means the selection changed.
    if (row < NoRow || row >= Count() || row == m_selectedRow)
        return false;
    m_selectedRow = row;
    return true;
}
