/*
 * Reads a tab-separated table of cipher cases into memory. Each line is split into five fields,
 * decoded from UTF-8 and, for the input field alone, unescaped. The first line that fails ends the
 * reading, and a table without any case is an error too, so a caller needs to look only at the
 * error text.
 */
#include "casetable.h"

#include "utf8.h"

#include <fstream>
#include <sstream>

namespace {

// \u{HEX}, \t and \\; the escapes let a line hold what a text file cannot show.
bool Unescape(const std::u16string &field, std::u16string &text)
{
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != u'\\') {
            text += field[i];
            continue;
        }
        if (i + 1 >= field.size())
            return false;
        const char16_t kind = field[++i];
        if (kind == u'\\') {
            text += u'\\';
        } else if (kind == u't') {
            text += u'\t';
        } else if (kind == u'u' && i + 1 < field.size() && field[i + 1] == u'{') {
            // i stands on the u and i + 1 on the brace, so a closing brace at i + 2 means that
            // there are no digits.
            const std::size_t close = field.find(u'}', i);
            if (close == std::u16string::npos || close == i + 2)
                return false;
            char32_t c = 0;
            for (std::size_t k = i + 2; k < close; ++k) {
                const char16_t h = field[k];
                const int digit = h >= u'0' && h <= u'9' ? h - u'0'
                        : h >= u'A' && h <= u'F'         ? h - u'A' + 10
                        : h >= u'a' && h <= u'f'         ? h - u'a' + 10
                                                         : -1;
                if (digit < 0 || c > 0x10FFFF)
                    return false;
                c = c * 16 + char32_t(digit);
            }
            AppendCodePoint(text, c);
            // Moves to the closing brace; the loop's own step then goes past it.
            i = close;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

CipherCaseTable ReadCipherCases(const std::string &path)
{
    CipherCaseTable table;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        table.error = "cannot read " + path;
        return table;
    }
    std::string line;
    // Blank lines and comments are counted too, so an error names the line as an editor shows it.
    for (int number = 1; std::getline(file, line); ++number) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        // getline yields nothing after a final tab. A case whose last two fields are empty would
        // come out with four, so the fifth is added here.
        if (!line.empty() && line.back() == '\t')
            fields.emplace_back();
        CipherCase row;
        std::u16string input;
        // The count is tested first because the later conditions index fields 1 to 4.
        const bool ok = fields.size() == 5 && FromUtf8(fields[1], row.square)
                && FromUtf8(fields[2], input) && Unescape(input, row.input)
                && FromUtf8(fields[3], row.normalised) && FromUtf8(fields[4], row.cipherText)
                && row.square.size() == 25;
        if (!ok) {
            table.error = path + ":" + std::to_string(number) + ": not a case";
            // Drops the rows read so far, so that a broken table is not run in part.
            table.cases.clear();
            return table;
        }
        row.tag = fields[0];
        table.cases.push_back(std::move(row));
    }
    if (table.cases.empty())
        table.error = path + ": no cases";
    return table;
}
