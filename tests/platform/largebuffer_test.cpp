#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/largebuffer.h"

namespace {

TEST(LargeBuffer, KeepsEveryByteAcrossGrowthTruncationAndRelease)
{
    LargeBuffer buffer;
    EXPECT_EQ(buffer.View(), "");
    std::string expected;
    // Appends that cross the first large page, so the buffer moves to a bigger one.
    const std::string piece(300 * 1024, 'x');
    for (int i = 0; i < 10; ++i) {
        std::string chunk = piece;
        chunk[0] = static_cast<char>('a' + i);
        buffer.Append(chunk);
        expected += chunk;
    }
    ASSERT_EQ(buffer.Size(), expected.size());
    EXPECT_TRUE(buffer.View() == expected);
    EXPECT_GE(buffer.Capacity(), buffer.Size());
    buffer.Truncate(5);
    EXPECT_EQ(buffer.View(), expected.substr(0, 5));
    buffer.Truncate(50);
    EXPECT_EQ(buffer.Size(), 5u) << "truncating never adds bytes";
    buffer.Reserve(1);
    EXPECT_EQ(buffer.View(), expected.substr(0, 5)) << "a smaller reserve keeps what is held";
    buffer.Release();
    EXPECT_EQ(buffer.Size(), 0u);
    EXPECT_EQ(buffer.Capacity(), 0u);
    buffer.Append("again");
    EXPECT_EQ(buffer.View(), "again");
}

TEST(LargeBuffer, TablesInLargePagesHoldTheirValues)
{
    std::vector<int, LargePageAllocator<int>> table;
    for (int i = 0; i < 1000000; ++i)
        table.push_back(i);
    long long sum = 0;
    for (const int v : table)
        sum += v;
    EXPECT_EQ(sum, 999999LL * 1000000 / 2);
}

} // namespace
