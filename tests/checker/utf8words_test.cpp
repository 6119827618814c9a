// A word list written in UTF-8: the words read as written and judge as they read.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QAbstractItemModel>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

#include "checker/Unit2.h"
#include "support/recordingnotifier.h"
#include "support/tempdir.h"

namespace {

TEST(Utf8WordList, WordsShowAsWrittenAndMarkTheirCharacters)
{
    TempDir dir;
    dir.Write("search.txt", "\xEF\xBB\xBF"
                            "〜ﾉ\r\nけら\r\n\U0001F600\r\n");
    RecordingNotifier notices;
    TForm2 form(dir.Dir(), notices);
    form.show();
    TCheckListBox *list = form.CheckListBox1;
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->Text(0), QString::fromUtf8("ぴけら"));
    EXPECT_EQ(list->Text(1), QString::fromUtf8("～ﾉ"));
    EXPECT_EQ(list->Text(2), QString::fromUtf8("けら"));
    EXPECT_EQ(list->Text(3), QString::fromUtf8("&#x1F600;"));
    EXPECT_TRUE(notices.notices.empty());

    list->setFocus();
    list->setCurrentIndex(list->model()->index(2, 0));
    QTest::keyClick(list, Qt::Key_Space);
    ASSERT_TRUE(list->IsChecked(2));

    QApplication::clipboard()->setText(QString::fromUtf8("ぴけらー"));
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QTest::mouseClick(form.Button3, Qt::LeftButton);
    std::string marks;
    for (int i = 0; i < 4; ++i)
        marks += form.RichEdit1->FormatAt(i).fontWeight() == QFont::Bold ? 'x' : '.';
    EXPECT_EQ(marks, ".xx.");
}

} // namespace
