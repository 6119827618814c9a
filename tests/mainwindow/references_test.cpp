// References drawn as their characters and undefined bytes as U+FFFD in the AA view, while
// the bytes stay what is stored: the clipboard, the view's own Copy and the numbers' places.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <memory>
#include <string>

#include "mainwindow/Unit1.h"
#include "platform/text/qtext.h"
#include "support/tempdir.h"

namespace {

const std::string kSep(38, '-');

class References : public ::testing::Test
{
protected:
    void Start(const std::string &aa)
    {
        dir.Write("zubrik.txt", aa + kSep + "\r\nnext\r\n");
        form = std::make_unique<TForm1>(dir.Dir());
        form->show();
        QApplication::clipboard()->setText("before");
    }
    QString Block(int n) { return form->Memo1->document()->findBlockByNumber(n).text(); }

    TempDir dir;
    std::unique_ptr<TForm1> form;
};

TEST_F(References, TheViewDrawsThemAndTheCopyKeepsThemAsStored)
{
    // A thin space before the anchor, a malformed reference and an undefined byte after it.
    Start("a&#x2009;>>b&#;\x80\r\nc&#x2661;\x82\r\n");
    EXPECT_EQ(Block(0), QString::fromUtf8("a\u2009>>b&#;\uFFFD"));
    EXPECT_EQ(Block(1), QString::fromUtf8("c\u2661\uFFFD"));

    // The number goes right after the anchor's bytes, the reference before it kept.
    QTest::keyClicks(form->FAnchorEdits[1], "12");
    EXPECT_EQ(form->View().Get(0), "a&#x2009;>>12b&#;\x80");
    EXPECT_EQ(Block(0), QString::fromUtf8("a\u2009>>12b&#;\uFFFD"));

    QTest::mouseClick(form->Button5, Qt::LeftButton);
    // The references as written, each undefined byte as the character the view shows.
    EXPECT_EQ(QApplication::clipboard()->text(),
              QString::fromUtf8("a&#x2009;>>12b&#;\uFFFD\r\nc&#x2661;\uFFFD\r\n"));
    EXPECT_EQ(form->View().Get(0), "a&#x2009;>>b&#;\x80");
}

TEST_F(References, TheViewsOwnCopyGivesTheStoredText)
{
    Start("a&#x2009;b\r\n&#x2005;&#x1F600;z\r\n");
    struct Case
    {
        const char *name;
        int from; // document positions: "a" 0, U+2009 1, "b" 2, break 3; U+2005 4,
        int to;   // the surrogate pair 5-6, "z" 7
        QString copied;
    };
    for (const Case &c : std::vector<Case>{
             {"the reference alone", 1, 2, "&#x2009;"},
             {"the whole first line", 0, 3, "a&#x2009;b"},
             {"across the line break", 2, 5, "b\n&#x2005;"},
             {"a character beyond the BMP", 5, 7, "&#x1F600;"},
             {"all", 0, 8, "a&#x2009;b\n&#x2005;&#x1F600;z"},
         }) {
        SCOPED_TRACE(c.name);
        QTextCursor cursor(form->Memo1->document());
        cursor.setPosition(c.from);
        cursor.setPosition(c.to, QTextCursor::KeepAnchor);
        form->Memo1->setTextCursor(cursor);
        form->Memo1->copy();
        EXPECT_EQ(QApplication::clipboard()->text(), c.copied);
    }
    // Ctrl+C in the view does the same.
    form->Memo1->setFocus();
    form->Memo1->selectAll();
    QTest::keyClick(form->Memo1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "a&#x2009;b\n&#x2005;&#x1F600;z");
}

// The rightmost column holding ink in the pixel rows given.
int RightmostInk(const QImage &image, const QRect &rows)
{
    const QRgb paper = image.pixel(image.width() - 1, rows.top());
    int right = -1;
    for (int y = std::max(rows.top(), 0); y <= rows.bottom() && y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != paper)
                right = std::max(right, x);
    return right;
}

// The reference takes its character's width on the screen, not that of the eight
// characters it is written with.
TEST_F(References, AThinSpaceIsDrawnAtItsOwnWidth)
{
    Start("|&#x2009;|\r\n||\r\n|&#x2009;&#x2009;&#x200A;|\r\n");
    form->Memo1->clearFocus();
    const QImage image = form->Memo1->viewport()->grab().toImage();
    // The middle rows of a line, as the cursor stands in it: the ink of "|" reaches into
    // its neighbours' rooms, but not so far.
    const auto rowsOf = [&](int n) {
        const QRect cursor =
            form->Memo1->cursorRect(QTextCursor(form->Memo1->document()->findBlockByNumber(n)));
        return QRect(0, cursor.top() + cursor.height() / 3, image.width(), cursor.height() / 3);
    };
    const int plain = RightmostInk(image, rowsOf(1));

    ASSERT_GT(plain, 0) << "the lines are drawn";
    EXPECT_EQ(RightmostInk(image, rowsOf(0)) - plain, 2);         // U+2009: 2 px
    EXPECT_EQ(RightmostInk(image, rowsOf(2)) - plain, 2 + 2 + 1); // and U+200A: 1 px
}

} // namespace
