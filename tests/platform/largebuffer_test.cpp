#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/largebuffer.h"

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

// A text that grows from a few bytes past the large block size and shrinks back moves
// between the heap and large pages; every byte survives each move, and each block goes
// back the way it came (the address sanitizer tells a mismatch).
TEST(LargeBuffer, TextsMoveBetweenHeapAndLargePagesIntact)
{
    using Text = std::basic_string<char, std::char_traits<char>, LargeBlockAllocator<char>>;
    Text text = "start";
    std::string expected = "start";
    while (text.size() < 3 * kLargePage) {
        const std::string piece(text.size() / 2 + 1, static_cast<char>('a' + text.size() % 26));
        text.append(piece);
        expected += piece;
    }
    ASSERT_GE(text.capacity(), kLargePage);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(text.data()) % kLargePage, 0u)
        << "a large block begins on a large page";
    EXPECT_TRUE(std::string_view(text) == expected);
    Text moved = std::move(text);
    moved.resize(100);
    moved.shrink_to_fit();
    EXPECT_LT(moved.capacity(), kLargePage);
    EXPECT_EQ(std::string_view(moved), std::string_view(expected).substr(0, 100));
    const std::size_t sizes[] = {1, kLargePage - 1, kLargePage, kLargePage + 1};
    for (const std::size_t size : sizes) {
        SCOPED_TRACE(size);
        Text t(size, 'q');
        EXPECT_EQ(t.size(), size);
        EXPECT_EQ(t.front(), 'q');
        EXPECT_EQ(t.back(), 'q');
    }
}

} // namespace
