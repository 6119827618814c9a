// A library written in UTF-8, driven as a user drives it: paging, fields, the copy.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>

#include "mainwindow/Unit1.h"
#include "support/modal.h"
#include "support/tempdir.h"

namespace {

QString U(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

class Utf8Library : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string sep = std::string(38, '-') + "\r\n";
        // A mark, full-width and half-width forms, a wave dash written as other systems
        // write it, a character the code page lacks and a reference the board decodes.
        dir.Write("zubrik.txt", "\xEF\xBB\xBF"
                                "ぴけら>>\r\n(´･ω･`)>>\r\n" +
                                    sep + "〜>>\U0001F600&#x2009;\r\n" + sep + sep +
                                    "＼(^o^)／\r\n");
        form = std::make_unique<TForm1>(dir.Dir());
        form->show();
        QApplication::clipboard()->setText("before");
    }
    QString View() const { return form->Memo1->toPlainText(); }
    void Click(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    TempDir dir;
    std::unique_ptr<TForm1> form;
};

TEST_F(Utf8Library, PagesFieldsAndCopyShowTheTextAsWritten)
{
    EXPECT_EQ(form->PositionPanel->text(), "0:2");
    EXPECT_EQ(View(), U("ぴけら>>\n(´･ω･`)>>"));
    EXPECT_EQ(form->FAnchorEdits[2]->isVisibleTo(form.get()), true);
    EXPECT_EQ(form->FAnchorEdits[3]->isVisibleTo(form.get()), false);

    QTest::keyClicks(form->FAnchorEdits[1], "12");
    QTest::keyClicks(form->FAnchorEdits[2], "34");
    EXPECT_EQ(View(), U("ぴけら>>12\n(´･ω･`)>>34"));

    Click(form->Button3);
    EXPECT_EQ(form->PositionPanel->text(), "1:2");
    // The references the UTF-8 reading wrote are drawn as their characters.
    EXPECT_EQ(View(), U("～>>12\U0001F600\u2009"));
    Click(form->Button5);
    EXPECT_EQ(QApplication::clipboard()->text(), U("～>>12&#x1F600;&#x2009;\r\n"));
    EXPECT_FALSE(QApplication::clipboard()->text().contains(QChar(0x1A)));
    EXPECT_EQ(form->NoticePanel->text(), U("ぴけら"));
    EXPECT_EQ(View(), U("～>>\U0001F600\u2009")) << "the copy empties the fields";

    Click(form->Button3); // the empty AA after the doubled separator ends the range
    EXPECT_EQ(form->PositionPanel->text(), "2:2");
    EXPECT_EQ(View(), "");
    EXPECT_FALSE(form->Button3->isEnabled());

    Click(form->Button1);
    EXPECT_EQ(form->PositionPanel->text(), "0:2");
    QTest::keyClicks(form->FAnchorEdits[1], "5");
    ModalAnswer yes([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); });
    Click(form->Button5);
    EXPECT_TRUE(yes.Seen()) << "field 2 is empty: the warning asks";
    EXPECT_EQ(QApplication::clipboard()->text(), U("ぴけら>>5\r\n(´･ω･`)>>\r\n"));
}

} // namespace
