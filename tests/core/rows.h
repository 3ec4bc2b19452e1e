// Rows of a parameterised suite carry their name first: it names each test and the failing row.
#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>

struct Named
{
    const char *name;
};

template<std::derived_from<Named> Row>
void PrintTo(const Row &row, std::ostream *out)
{
    *out << row.name;
}

template<typename Row>
class RowSuite : public testing::TestWithParam<Row>
{ };

// For INSTANTIATE_TEST_SUITE_P: the test of a row is called by the row's name.
inline constexpr auto RowName = [](const auto &info) {
    return std::string(info.param.name);
};
