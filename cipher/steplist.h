// One column of the encryption steps: texts in the order they were appended, and at most one
// selected row.
#pragma once

#include <QString>
#include <QStringList>

class StepList
{
public:
    static constexpr int NoRow = -1;

    int Count() const { return int(m_entries.size()); }
    const QString &Entry(int row) const { return m_entries.at(row); }
    const QStringList &Entries() const { return m_entries; }
    int SelectedRow() const { return m_selectedRow; }

    void Append(const QString &entry) { m_entries.append(entry); }
    void Clear();
    // Rows outside the list are refused, so the selection always names an entry or nothing.
    bool SetSelectedRow(int row);

private:
    QStringList m_entries;
    int m_selectedRow = NoRow;
};
