// The table of cases that every platform's build of the rules runs alike (tests/cases/).
#pragma once

#include <string>
#include <vector>

struct CipherCase
{
    std::string tag;
    std::u16string square; // 25 letters, row by row
    std::u16string input;
    std::u16string normalised;
    std::u16string cipherText;
};

// Reads the table; an unreadable file or a malformed line gives an error text instead of rows.
struct CipherCaseTable
{
    std::vector<CipherCase> cases;
    std::string error;
};
CipherCaseTable ReadCipherCases(const std::string &path);
