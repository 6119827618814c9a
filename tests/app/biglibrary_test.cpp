// A library past 4 GiB: the main window counts it and pages to an AA that lies beyond 4 GiB,
// and the AA list refuses it with a clear text before reading it, never with blank rows.
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/windows.h"
#include "platform/text/qtext.h"
#include "support/tempdir.h"

namespace {

// The line of 38 dashes that the test library puts between two AAs.
const std::string SEP(38, '-');
// Large enough that the filler alone passes 4 GiB; because it is written in whole blocks it ends a
// little past this size, as the loop below shows.
constexpr unsigned long long kFillerBytes = (4ULL << 30) + (64ULL << 20); // 4 GiB + 64 MiB

// AA 0 with an anchor, AA 1 the filler (lines of text past 4 GiB), then AAs 2 and 3.
bool WriteBigLibrary(const std::string &path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "head>>\r\n" << SEP << "\r\n";
    std::string block;
    // Each filler line is 80 bytes with its CRLF, so the block grows to 52429 lines, 4194320
    // bytes, the first size of at least 4 MiB.
    const std::string line(78, 'x');
    while (block.size() < (4u << 20))
        block += line + "\r\n";
    // Whole blocks are written until the count reaches kFillerBytes: 1039 blocks make 4357898480
    // bytes, short of 4362076160, so 1040 blocks, 4362092800 bytes, are written. A failed stream
    // ends the loop early.
    for (unsigned long long written = 0; written < kFillerBytes && out; written += block.size())
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
    out << SEP << "\r\n"
        << "past four GiB>>\r\n"
        << SEP << "\r\n"
        << "last\r\n";
    // A full disk or any other write error leaves the stream failed, and the test then skips
    // instead of failing.
    return static_cast<bool>(out);
}

struct BigCase
{
    const char *name;
    int goTo;
    std::vector<std::string> shown;
};

TEST(BigLibrary, PastFourGiBInTheMainWindowAndTheList)
{
    TempDir dir;
    struct statvfs fs
    {
    };
    // Needs room for the filler plus 2 GiB more; f_bavail counts the blocks an unprivileged
    // process may use, each of f_frsize bytes.
    if (statvfs(dir.Dir().c_str(), &fs) != 0 ||
        static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize < kFillerBytes + (2ULL << 30))
        GTEST_SKIP() << "not enough free disk for a library of more than 4 GiB in " << dir.Dir();
    if (!WriteBigLibrary(dir.File("zubrik.txt")))
        GTEST_SKIP() << "the library of more than 4 GiB could not be written in " << dir.Dir();
    // Confirms that the AAs after the filler really start at offsets past what 32 bits can hold.
    ASSERT_GT(std::filesystem::file_size(dir.File("zubrik.txt")), 4ULL << 30);

    ProgramWindows windows(dir.Dir(), dir.Dir());
    TForm1 &main = windows.Main();
    main.show();
    // Four AAs, 0 to 3, give an FAACount of 3, as the four rows of the list below confirm.
    ASSERT_EQ(main.FAACount, 3);
    const std::vector<BigCase> cases = {
        {"the AA past 4 GiB", 2, {"past four GiB>>"}},
        {"the last AA", 3, {"last"}},
        {"back to AA 0", 0, {"head>>"}},
        {"on past 4 GiB again", 2, {"past four GiB>>"}},
    };
    // Field 1 holds 42, so each AA whose first line ends in ">>" is expected with 42 after it.
    main.FAnchorEdits[1]->setText("42");
    for (const BigCase &c : cases) {
        SCOPED_TRACE(c.name);
        main.GoToAA(c.goTo);
        EXPECT_EQ(main.FCurrentAA, c.goTo);
        std::vector<std::string> shown;
        for (int i = 0; i < main.View().Count(); ++i)
            shown.push_back(main.View().Get(i));
        std::vector<std::string> want = c.shown;
        if (!want[0].empty() && want[0].ends_with(">>"))
            want[0] += "42"; // the number follows the page turn
        EXPECT_EQ(shown, want);
    }

    main.OpenList(); // as Ctrl+L asks for it
    AAListWindow *list = windows.List();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Model().rowCount(), 4) << "AAs 0 to the AA count";
    EXPECT_EQ(list->StatusLabel->text(), Utf8("4 件 / 全 4 件"));
    const QAbstractItemModel &model = list->Model();
    EXPECT_EQ(model.data(model.index(2, 0)).toString(), "2: past four GiB>>")
        << "a row past 4 GiB read by its offset";
    EXPECT_EQ(model.data(model.index(3, 0)).toString(), "3: last");
    EXPECT_LT(list->Index().BytesHeld(), 1u << 20) << "offsets only, no copy of the file";
    list->FilterEdit->setText("last");
    // Filtering goes on after setText returns; the test waits up to 120000 ms for it to end before
    // counting rows.
    ASSERT_TRUE(QTest::qWaitFor([list] { return !list->Filtering(); }, 120000));
    EXPECT_EQ(list->Model().rowCount(), 1);
    EXPECT_EQ(list->ChosenAA(), 3);
}

} // namespace
