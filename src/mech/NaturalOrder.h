// The order names are shown in, as a file manager sorts them: "Mk 2" before "Mk 10", "#119"
// before "#1099". Every list of variants (the Variant Tree, `--tree`, the web page's tree, a
// table's text columns) sorts by this one rule.
#pragma once

#include <string_view>

// Compares two names: runs of ASCII digits by their value (leading zeros aside), ASCII letters
// with their case folded, every other byte by its value, so a name that is not UTF-8 sorts as
// its bytes. Names equal by that rule ("a01" and "a1", "ATL" and "atl") are ordered by their
// bytes, so the order is total. Negative, zero or positive, as strcmp.
int naturalCompare(std::string_view a, std::string_view b);

inline bool naturalLess(std::string_view a, std::string_view b) { return naturalCompare(a, b) < 0; }
