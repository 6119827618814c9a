// The AA view as the screen shows it after a line changes: the ink of every line stays,
// whatever of it reaches into a neighbouring line's room.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <memory>
#include <string>

#include "mainwindow/Unit1.h"
#include "platform/text/codepage.h"
#include "support/tempdir.h"

namespace {

// What the window system shows of the AA view's viewport: the window's backing store as
// the last repaints left it, not a fresh rendering of the widget.
QImage OnScreen(TForm1 &form)
{
    // The window system asks for a repaint on a timer of its own after an update.
    QTest::qWait(50);
    QWidget *viewport = form.Memo1->viewport();
    const QPoint at = viewport->mapTo(&form, QPoint(0, 0));
    return form.screen()
        ->grabWindow(form.windowHandle()->winId(), at.x(), at.y(), viewport->width(),
                     viewport->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Strokes above and below a line with an anchor: "＿" reaches below its line, "￣" above.
// A second AA follows, so that the library counts one AA past the first.
std::string StrokedAA()
{
    return AnsiFromUtf8("　＿＿＿＿＿＿＿＿＿＿\r\n"
                        "＿＿／>>　　＼＿＿＿\r\n"
                        "￣￣￣￣￣￣￣￣￣￣\r\n"
                        "　　＿＿>>＿＿\r\n"
                        "￣￣￣￣￣￣￣￣￣￣\r\n") +
           std::string(38, '-') + "\r\nb\r\n";
}

TEST(Strokes, AfterACopyTheViewShowsWhatItShowedBeforeTheNumbers)
{
    TempDir dir;
    dir.Write("zubrik.txt", StrokedAA());
    TForm1 form(dir.Dir());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QImage before = OnScreen(form);
    ASSERT_FALSE(before.isNull()) << "the screen can be read";

    QTest::keyClicks(form.FAnchorEdits[1], "123");
    QTest::keyClicks(form.FAnchorEdits[2], "4567");
    const QImage typed = OnScreen(form);
    ASSERT_NE(typed, before) << "the numbers are drawn";

    QApplication::clipboard()->clear();
    QTest::mouseClick(form.Button5, Qt::LeftButton);
    ASSERT_TRUE(form.FieldText(1).empty()) << "the copy empties the fields";
    const QImage after = OnScreen(form);
    if (after != before) {
        after.save("/tmp/after.png");
        int differ = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                differ += after.pixel(x, y) != before.pixel(x, y) ? 1 : 0;
        ADD_FAILURE() << differ << " pixels differ from the view before the numbers";
    }
}

} // namespace
