// The order names are listed in: digits by value, letters without case, ties by bytes.
#include "NaturalOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The test checks a pair in both directions, so its two names must differ: equal ones would
// compare as 0 and fail both checks.
struct OrderCase {
    std::string before; // sorts before `after`
    std::string after;
    const char* why;
};

// Bytes from 0x80 up are written as escapes. The last row splits its literals because a hex escape
// swallows any hex digits after it: "\xFF1" would be read as one escape, not as a byte and a '1'.
const OrderCase kOrderCases[] = {
    {"Mk 2", "Mk 10", "digits by value, not by their first digit"},
    {"#119", "#1099", "a shorter run is the smaller value"},
    {"a9b", "a10a", "the number decides before what follows it"},
    {"a007", "a8", "leading zeros do not make a run larger"},
    {"a01", "a1", "equal values: the bytes decide, '0' before '1'"},
    {"a1", "a1b", "a name that ends first comes first"},
    {"abc", "ABD", "letter case folded: c before D"},
    {"ABC", "abc", "equal but for case: the bytes decide, capitals first"},
    {"a_d", "abc", "'_' is below the small letters, as case folded to small letters puts it"},
    {"1", "a", "digits before letters"},
    {"x99999999999999999999999", "x100000000000000000000000", "runs longer than any integer"},
    {"atl1", "atl1 ", "a trailing byte comes after"},
    {"caf\xC3\xA9", "caf\xE9", "UTF-8 and Latin-1 bytes compare as bytes: 0xC3 before 0xE9"},
    {"z", "\xE9", "a byte from 0x80 up after every ASCII letter"},
    {"\xFF"
     "1",
     "\xFF"
     "02",
     "digits by value after bytes that are not UTF-8"},
};

TEST(NaturalOrder, OrdersEachPair)
{
    for (const OrderCase& c : kOrderCases) {
        EXPECT_LT(naturalCompare(c.before, c.after), 0) << c.why << ": '" << c.before << "' < '" << c.after << "'";
        EXPECT_GT(naturalCompare(c.after, c.before), 0) << c.why << ": '" << c.after << "' > '" << c.before << "'";
        EXPECT_TRUE(naturalLess(c.before, c.after)) << c.why;
    }
}

TEST(NaturalOrder, OnlyTheSameBytesAreEqual)
{
    // std::sort needs an order in which no name is less than itself; the samples cover the empty
    // name, leading zeros and bytes that are not UTF-8.
    for (const std::string name : {"", "atl1.mek", "Mk 007", "\xE9\xFF"}) {
        EXPECT_EQ(naturalCompare(name, name), 0) << name;
        EXPECT_FALSE(naturalLess(name, name)) << name;
    }
}

TEST(NaturalOrder, SortsAFolderAsAFileManagerDoes)
{
    std::vector<std::string> names{"Mk 10", "mk 2", "#1099", "Mk 1", "#119", "MK 2", "#2", "Mk 02"};
    // std::sort is not stable, so the three names of value 2 need the tie on bytes for one fixed
    // result: "MK 2" precedes "Mk 02" as 'K' is below 'k', and "mk 2" is last as 'M' is below 'm'.
    std::sort(names.begin(), names.end(), naturalLess);
    EXPECT_EQ(names, (std::vector<std::string>{"#2", "#119", "#1099", "Mk 1", "MK 2", "Mk 02", "mk 2", "Mk 10"}));
}

} // namespace
