/*
 * Checks NaturalLess: runs of digits compare by numeric value, while other bytes compare by byte
 * value. Each pair from a list written in sorted order is checked, then the reversed list is
 * sorted with it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "import/naturalorder.h"

namespace {

TEST(NaturalOrder, NumbersByValueTheRestByByte)
{
    // "1.txt" before "01.txt": names of equal value still get a fixed order.
    const std::vector<std::string> sorted = {
        "",          "1.txt",      "01.txt",  "2.txt",        "10.txt", "10a.txt",
        "10b.txt",   "11.txt",     "100.txt", "a.txt",        "a2.txt", "a10.txt",
        "a10b2.txt", "a10b10.txt", "b.txt",   "\x82\xa0.txt",
    };
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        for (std::size_t j = 0; j < sorted.size(); ++j) {
            SCOPED_TRACE(sorted[i] + " vs " + sorted[j]);
            // The diagonal is included, so no name may come before itself.
            EXPECT_EQ(NaturalLess(sorted[i], sorted[j]), i < j);
        }
    }
    std::vector<std::string> shuffled = sorted;
    std::reverse(shuffled.begin(), shuffled.end());
    std::sort(shuffled.begin(), shuffled.end(), NaturalLess);
    EXPECT_EQ(shuffled, sorted);
}

TEST(NaturalOrder, LongNumbersDoNotOverflow)
{
    // These values lie beyond 64-bit range, yet the order must still follow their value.
    EXPECT_TRUE(NaturalLess("x99999999999999999999999", "x100000000000000000000000"));
    EXPECT_FALSE(NaturalLess("x100000000000000000000000", "x99999999999999999999999"));
}

} // namespace
