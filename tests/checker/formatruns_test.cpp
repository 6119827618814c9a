#include <gtest/gtest.h>

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QTextCharFormat>
#include <random>
#include <string>
#include <vector>

#include "checker/formatruns.h"

namespace {

// The runs against one format per position, on random merges, edits and assignments: every
// position's format, and the ranges a block of the text is laid out with.
TEST(FormatRuns, EqualsOneFormatPerPosition)
{
    std::vector<QTextCharFormat> pieces(4);
    pieces[1].setFontWeight(QFont::Bold);
    pieces[2].setForeground(QBrush(QColor(255, 0, 0)));
    pieces[3].setFontWeight(QFont::Normal);
    pieces[3].setForeground(QBrush(QColor(0, 0, 0)));
    constexpr int kLength = 40; // positions the model holds; past them the last format goes on
    std::mt19937 rng(25);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        FormatRuns runs;
        std::vector<QTextCharFormat> model(kLength);
        std::string trace;
        for (int step = 0; step < 12; ++step) {
            const int kind = static_cast<int>(rng() % 4);
            const int from = static_cast<int>(rng() % kLength);
            const int to = from + static_cast<int>(rng() % (kLength - from + 1));
            const QTextCharFormat &piece = pieces[rng() % pieces.size()];
            if (kind == 0) {
                runs.Merge(from, to, piece);
                for (int p = from; p < to; ++p)
                    model[static_cast<size_t>(p)].merge(piece);
                trace += " merge";
            } else if (kind == 1) {
                std::vector<int> marked;
                for (int p = 0; p < kLength; ++p)
                    if (rng() % 3 == 0)
                        marked.push_back(p);
                runs.Assign(pieces[3], pieces[1], marked);
                model.assign(kLength, pieces[3]);
                for (const int p : marked)
                    model[static_cast<size_t>(p)] = pieces[1];
                trace += " assign";
            } else {
                // Remove and add the same count, so the model keeps its length.
                const int count = to - from;
                const int formatOf = static_cast<int>(rng() % kLength);
                const QTextCharFormat taken = model[static_cast<size_t>(formatOf)];
                runs.Edit(from, count, count, formatOf);
                for (int p = from; p < to; ++p)
                    model[static_cast<size_t>(p)] = taken;
                trace += " edit";
            }
            SCOPED_TRACE(trace);
            for (int p = 0; p < kLength; ++p)
                ASSERT_EQ(runs.At(p), model[static_cast<size_t>(p)]) << "position " << p;
            const int blockFrom = static_cast<int>(rng() % kLength);
            const int blockLength = static_cast<int>(rng() % (kLength - blockFrom + 1));
            std::vector<QTextCharFormat> laidOut(static_cast<size_t>(blockLength));
            for (const QTextLayout::FormatRange &range : runs.Within(blockFrom, blockLength)) {
                ASSERT_GE(range.start, 0);
                ASSERT_LE(range.start + range.length, blockLength);
                ASSERT_GT(range.length, 0);
                for (int i = range.start; i < range.start + range.length; ++i)
                    laidOut[static_cast<size_t>(i)] = range.format;
            }
            for (int i = 0; i < blockLength; ++i)
                ASSERT_EQ(laidOut[static_cast<size_t>(i)],
                          model[static_cast<size_t>(blockFrom + i)])
                    << "block position " << i;
        }
    }
}

// Text inserted and removed moves the formats after it.
TEST(FormatRuns, EditsMoveTheFormatsAfterThem)
{
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    FormatRuns runs;
    runs.Assign(QTextCharFormat(), bold, {2, 3});
    runs.Edit(1, 0, 2, 0); // two positions before the marks, formatted as position 0
    EXPECT_EQ(runs.At(3), QTextCharFormat());
    EXPECT_EQ(runs.At(4), bold);
    EXPECT_EQ(runs.At(5), bold);
    EXPECT_EQ(runs.At(6), QTextCharFormat());
    runs.Edit(0, 5, 0, 0); // the first five go, the second mark comes first
    EXPECT_EQ(runs.At(0), bold);
    EXPECT_EQ(runs.At(1), QTextCharFormat());
    runs.Edit(1, 0, 3, 0); // inserted after the mark, formatted as it
    EXPECT_EQ(runs.At(3), bold);
    EXPECT_EQ(runs.At(4), QTextCharFormat());
}

} // namespace
