#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <memory>
#include <optional>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "mainwindow/Unit1.h"
#include "mainwindow/texts.h"
#include "platform/notices/notices.h"
#include "platform/desktop/qttranslations.h"
#include "platform/seams/testseams.h"
#include "support/failureseams.h"
#include "support/standinbounds.h"
#include "support/standinbounds.h"
#include "support/tempdir.h"

namespace {

const std::string kLibrary = "A>>\r\n" + std::string(38, '-') + "\r\nB\r\n";
const std::string kSettings = "[zubrik]\r\nHeight=300\r\nWidth=656\r\nTop=123\r\nLeft=77\r\n"
                              "StayOnTop=0\r\n";

// Runs the rest of a test as if on a window system that does or does not place windows.
class WindowSystemAs
{
public:
    explicit WindowSystemAs(bool places) { testseams::SetWindowSystemPlacesWindows(places); }
    ~WindowSystemAs() { testseams::SetWindowSystemPlacesWindows(std::nullopt); }
    WindowSystemAs(const WindowSystemAs &) = delete;
    WindowSystemAs &operator=(const WindowSystemAs &) = delete;
};

std::string ValueOf(const std::string &ini, const std::string &key)
{
    const auto at = ini.find("\n" + key + "=");
    if (at == std::string::npos)
        return "";
    const auto start = at + key.size() + 2;
    return ini.substr(start, ini.find('\r', start) - start);
}

struct PlacementCase
{
    const char *name;
    bool places;
    const char *top; // saved at the end after the window was put at (400, 300)
    const char *left;
};

void PrintTo(const PlacementCase &c, std::ostream *os)
{
    *os << c.name;
}

class SavedPosition : public ::testing::TestWithParam<PlacementCase>
{
};

TEST_P(SavedPosition, IsTheWindowsOnlyWhereTheWindowSystemReportsIt)
{
    const PlacementCase &c = GetParam();
    WindowSystemAs system(c.places);
    TempDir dir;
    dir.Write("zubrik.txt", kLibrary);
    dir.Write("Zubrik.ini", kSettings);
    TForm1 form(dir.Dir());
    form.show();
    form.move(400, 300); // where the desktop put it, or the user dragged it
    StandInBounds checker;
    form.SetCheckerBounds(&checker);
    form.FormDestroy();
    const std::string ini = dir.Read("Zubrik.ini");
    EXPECT_EQ(ValueOf(ini, "Top"), c.top) << ini;
    EXPECT_EQ(ValueOf(ini, "Left"), c.left) << ini;
    EXPECT_EQ(ValueOf(ini, "Height"), "300") << ini;
}

INSTANTIATE_TEST_SUITE_P(WindowSystems, SavedPosition,
                         ::testing::ValuesIn(std::vector<PlacementCase>{
                             {"X11", true, "300", "400"},
                             {"NativeWayland", false, "123", "77"},
                         }),
                         [](const auto &info) { return std::string(info.param.name); });

struct NoticeCase
{
    const char *name;
    bool places;
    bool library;
    bool settingsBreakOff; // the settings read fails part way: its notice is there first
    const char *notice;    // what the panel shows right after the first show
    bool timerRuns;
};

void PrintTo(const NoticeCase &c, std::ostream *os)
{
    *os << c.name;
}

class DesktopNotice : public ::testing::TestWithParam<NoticeCase>
{
};

TEST_P(DesktopNotice, IsGivenOnceOnNativeWaylandIntoAnEmptyPanel)
{
    const NoticeCase &c = GetParam();
    WindowSystemAs system(c.places);
    TempDir dir;
    if (c.library)
        dir.Write("zubrik.txt", kLibrary);
    std::unique_ptr<TForm1> form;
    if (c.settingsBreakOff) {
        dir.Write("Zubrik.ini", kSettings);
        ScopedReadFailure failure(4);
        form = std::make_unique<TForm1>(dir.Dir());
    } else {
        form = std::make_unique<TForm1>(dir.Dir());
    }
    form->show();
    EXPECT_EQ(form->NoticePanel->text(), QString::fromUtf8(c.notice));
    EXPECT_EQ(form->Timer1->isActive(), c.timerRuns) << "a notice goes away like the others";
    // A second show gives no second notice.
    form->Timer1Timer();
    form->hide();
    form->show();
    EXPECT_EQ(form->NoticePanel->text(), QString());
}

INSTANTIATE_TEST_SUITE_P(StartUps, DesktopNotice,
                         ::testing::ValuesIn(std::vector<NoticeCase>{
                             {"X11", true, true, false, "", false},
                             {"NativeWayland", false, true, false, texts::kDesktopPlacesWindows,
                              true},
                             {"NativeWaylandNoLibraryKeepsTheNotFoundText", false, false, false,
                              texts::kNotFound, false},
                             {"NativeWaylandKeepsTheStartUpNotice", false, true, true,
                              notices::kSettingsReadFailed, true},
                         }),
                         [](const auto &info) { return std::string(info.param.name); });

// Qt draws some texts itself, such as the AA view's standard context menu: with its Japanese
// catalogue loaded they speak Japanese as the window does, whatever the locale.
TEST(QtsOwnTexts, SpeakJapaneseInTheAAViewsMenu)
{
    ASSERT_TRUE(LoadQtJapaneseTexts()) << "qtbase_ja.qm (qt6-translations-l10n) is missing";
    TempDir dir;
    dir.Write("zubrik.txt", kLibrary);
    TForm1 form(dir.Dir());
    form.show();
    std::unique_ptr<QMenu> menu(form.Memo1->createStandardContextMenu());
    QStringList entries;
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            entries << a->text();
    ASSERT_FALSE(entries.isEmpty());
    for (const QString &entry : entries) {
        SCOPED_TRACE(entry.toStdString());
        EXPECT_FALSE(entry.contains(QStringLiteral("Copy")) ||
                     entry.contains(QStringLiteral("Select")))
            << "an English entry";
        bool japanese = false;
        for (const QChar c : entry)
            japanese = japanese || c.unicode() >= 0x3000;
        EXPECT_TRUE(japanese);
    }
}

// The settings are written when the main window goes at the end of a run, but not when a
// failure tears it down on its way out: an abnormal end leaves the file as it was.
TEST(EndOfARun, SavesOnANormalEndOnly)
{
    struct Case
    {
        const char *name;
        bool failure;
        bool written;
    };
    const std::vector<Case> cases = {{"normal end", false, true},
                                     {"a failure on its way out", true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.Write("zubrik.txt", kLibrary);
        StandInBounds checker;
        try {
            TForm1 form(dir.Dir());
            form.SetCheckerBounds(&checker);
            form.show();
            if (c.failure)
                throw std::runtime_error("escaped");
        } catch (const std::runtime_error &) {
        }
        EXPECT_EQ(std::filesystem::exists(dir.File("Zubrik.ini")), c.written);
    }
}

// A library saved as UTF-16 or UTF-32 is there, so "not found" would be untrue: the main
// window says which encoding it cannot read, at the start and after F5, and pages nowhere.
TEST(UnreadEncoding, IsNamedInsteadOfNotFound)
{
    using namespace std::string_literals;
    struct Case
    {
        const char *name;
        std::string bytes;
        const char *notice;
    };
    const std::string sep(38, '-');
    const std::vector<Case> cases = {
        {"UTF-16 little-endian",
         "\xFF\xFE"
         "A\0>\0>\0\r\0\n\0"s,
         "定義ファイル \"zubrik.txt\" は UTF-16 のため読めません（コードページ 932 か UTF-8 "
         "で保存してください）"},
        {"UTF-32 big-endian", "\0\0\xFE\xFF\0\0\0A"s,
         "定義ファイル \"zubrik.txt\" は UTF-32 のため読めません（コードページ 932 か UTF-8 "
         "で保存してください）"},
        {"code page 932 without an AA", "A\r\n"s, "定義ファイル \"zubrik.txt\" が見つかりません"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.Write("zubrik.txt", c.bytes);
        TForm1 form(dir.Dir());
        form.show();
        QApplication::setActiveWindow(&form);
        EXPECT_EQ(form.NoticePanel->text(), QString::fromUtf8(c.notice));
        EXPECT_FALSE(form.Timer1->isActive()) << "it stays, as the not-found text does";
        EXPECT_FALSE(form.Button3->isEnabled());
        // F5 takes the count again and says the same.
        form.NoticePanel->clear();
        QTest::keyClick(form.Memo1, Qt::Key_F5);
        EXPECT_EQ(form.NoticePanel->text(), QString::fromUtf8(c.notice));
        // Saved again as code page 932, F5 shows the library.
        dir.Write("zubrik.txt", "A>>\r\n" + sep + "\r\nB\r\n");
        QTest::keyClick(form.Memo1, Qt::Key_F5);
        EXPECT_EQ(form.FAACount, 1);
        EXPECT_TRUE(form.NoticePanel->text().isEmpty()) << form.NoticePanel->text().toStdString();
    }
}

} // namespace
