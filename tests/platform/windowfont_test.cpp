#include <gtest/gtest.h>

#include <QFontInfo>
#include <QStringList>

#include "platform/windowfont.h"

namespace {

TEST(WindowFont, ResolvesToASubstituteWithTheSameWidths)
{
    const QFontInfo info(WindowFont());
    const QStringList substitutes = {"MS PGothic",     "Monapo", "Mona",
                                     "IPAMonaPGothic", "Textar", "IPAPGothic"};
    EXPECT_TRUE(substitutes.contains(info.family())) << info.family().toStdString();
    EXPECT_EQ(info.pixelSize(), 12);
    EXPECT_FALSE(WindowFont().kerning());
}

} // namespace
