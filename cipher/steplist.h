// One column of the encryption steps: texts in the order they were appended, and at most one
// selected row.
#pragma once

#include <string>
#include <vector>

class StepList
{
public:
    static constexpr int NoRow = -1;

    int Count() const { return int(m_entries.size()); }
    const std::u16string &Entry(int row) const { return m_entries.at(std::size_t(row)); }
    const std::vector<std::u16string> &Entries() const { return m_entries; }
    int SelectedRow() const { return m_selectedRow; }

    void Append(std::u16string entry) { m_entries.push_back(std::move(entry)); }
    void Clear();
    // Rows outside the list are refused, so the selection always names an entry or nothing.
    bool SetSelectedRow(int row);

private:
    std::vector<std::u16string> m_entries;
    int m_selectedRow = NoRow;
};
