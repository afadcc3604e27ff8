#pragma once

// Tables of cases: each case struct derives from NamedCase, prints as its
// name in failure messages and names its test through CaseName. Texts print
// as texts.

#include <QString>

#include <concepts>
#include <ostream>
#include <string>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace casetable {

struct NamedCase
{
    std::string name;
};

template <std::derived_from<NamedCase> Case> void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

// The name generator of INSTANTIATE_TEST_SUITE_P.
inline constexpr auto CaseName = [](const auto &info) { return info.param.name; };

} // namespace casetable
