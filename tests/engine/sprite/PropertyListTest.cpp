/*
 * Parses a small property list held in a string, whose single entry n is one element from the case
 * table, and checks what asInt makes of it. Reals lose their fraction towards zero, so -2.9 gives
 * -2, and numbers too large for int stop at its limits.
 */
#include "engine/sprite/PropertyList.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

using engine::PropertyList;

namespace {

struct IntCase {
    const char* value;  // the element holding the number
    int expected;
};

// Makes googletest name a failing case by its element instead of dumping the struct's bytes.
void PrintTo(const IntCase& c, std::ostream* out) {
    *out << c.value;
}

class PropertyListInt : public testing::TestWithParam<IntCase> {};

TEST_P(PropertyListInt, ReadsTheNumberOrTheNearestIntOrTheDefault) {
    PropertyList list;
    ASSERT_TRUE(
        list.parse("<plist version=\"1.0\"><dict><key>n</key>" + std::string(GetParam().value) + "</dict></plist>",
                   "numbers.plist"));
    // No element in the table converts to -7, so that result means the default was used.
    EXPECT_EQ(list["n"].asInt(-7), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Numbers, PropertyListInt,
                         testing::Values(IntCase{"<integer>12</integer>", 12}, IntCase{"<real>2.9</real>", 2},
                                         IntCase{"<real>-2.9</real>", -2}, IntCase{"<string>40</string>", 40},
                                         // Beyond int's range: the conversion used to be undefined.
                                         IntCase{"<integer>4444444444444</integer>", INT_MAX},
                                         IntCase{"<real>-1e300</real>", INT_MIN}, IntCase{"<real>inf</real>", INT_MAX},
                                         IntCase{"<real>nan</real>", -7}, IntCase{"<string>many</string>", -7},
                                         IntCase{"<true/>", 1}));

}  // namespace
