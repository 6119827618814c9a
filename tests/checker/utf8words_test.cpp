// A word list written in UTF-8: the words read as written and judge as they read.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QAbstractItemModel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "checker/Unit2.h"
#include "checker/marks.h"
#include "platform/text/codepage.h"
#include "support/markbymark.h"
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

// A checker window whose search.txt holds `file`, with every word of the file ticked.
struct FileWords
{
    explicit FileWords(const std::string &file)
    {
        dir.Write("search.txt", file);
        form = std::make_unique<TForm2>(dir.Dir(), notices);
        for (int i = 1; i < form->WordCount(); ++i)
            form->CheckListBox1->SetChecked(i, true);
    }

    TempDir dir;
    RecordingNotifier notices;
    std::unique_ptr<TForm2> form;
};

// Where the UTF-8 reading wrote a character as its reference, the ticked word holds it as
// one character; a reference a file held as text stays the characters it is written with.
TEST(Utf8WordList, TickedWordsKnowWhereTheReadingWroteReferences)
{
    const AnsiString unit(1, kReferenceUnit);
    struct Case
    {
        const char *name;
        std::string file;
        std::vector<AnsiString> words; // after the default word
    };
    const std::vector<Case> cases = {
        {"written references, and a literal one in the same file",
         "\xEF\xBB\xBF"
         "a\U0001F600b\r\n&#x1F600;\U0001F600\r\n",
         {"a" + unit + "&#x1F600;b", "&#x1F600;" + unit + "&#x1F600;"}},
        {"a file without a byte-order mark",
         "け\U0001F600\n",
         {AnsiFromUtf8("け") + unit + "&#x1F600;"}},
        {"an invalid byte, written as the replacement character's reference",
         "\xEF\xBB\xBF\xFF\r\n",
         {unit + "&#xFFFD;"}},
        {"a code page 932 file's reference is text",
         "&#x1F600;\r\n\x82\xA0\r\n",
         {"&#x1F600;", "\x82\xA0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FileWords words(c.file);
        EXPECT_EQ(words.form->TickedWords(), c.words);
    }
}

// Which characters of the view are bold red ('x') and which not ('.'), one per position.
// Which characters of the view are drawn marked (bold red): 'x', else '.'.
std::string MarkedCharacters(const TRichEdit &view)
{
    std::string marks;
    for (int i = 0; i + 1 < view.document()->characterCount(); ++i) {
        const QTextCharFormat format = view.FormatAt(i);
        const bool marked =
            format.fontWeight() == QFont::Bold && format.foreground().color() == QColor(255, 0, 0);
        marks += marked ? 'x' : '.';
    }
    return marks;
}

// A word from a UTF-8 search.txt holding a character code page 932 lacks marks the
// reference that stands for it as one mark, never the characters it is written with.
TEST(Utf8WordList, ACharacterOutsideTheCodePageMarksItsReferenceAsOneMark)
{
    struct Case
    {
        const char *name;
        std::string file;
        QString text;
        std::string marks; // '?': either, for a character the view cannot mark
        std::optional<std::pair<int, int>> selection;
    };
    const std::vector<Case> cases = {
        {"the sentence with the emoji: none of the characters it is written with", "\U0001F600\r\n",
         QString::fromUtf8("price 100 yen; fox & 6 cats #1 \U0001F600 end"),
         "..............................."
         "??"
         "....",
         std::nullopt},
        {"the sentence as a reply from the library holds it: only its reference", "\U0001F600\r\n",
         QString::fromUtf8("price 100 yen; fox & 6 cats #1 &#x1F600; end"),
         "..............................."
         "xxxxxxxxx"
         "....",
         std::pair(31, 40)},
        {"between two-byte characters", "\U0001F600\r\n", QString::fromUtf8("ぴ&#x1F600;け"),
         ".xxxxxxxxx.", std::pair(1, 10)},
        {"a word mixing characters and the emoji", "け\U0001F600a\r\n",
         QString::fromUtf8("A けx&#x1F600;"), "x.x.xxxxxxxxx", std::pair(0, 1)},
        {"the reference as text in a UTF-8 file is its characters", "\xEF\xBB\xBF&#x1F600;\r\n",
         QString::fromUtf8("fox 1 &#x1F600;"), "x.x.x.xxxxxxxxx", std::pair(14, 15)},
        {"the reference as text in a code page 932 file is its characters", "&#x1F600;\r\n",
         QString::fromUtf8("fox 1 &#x1F600;"), "x.x.x.xxxxxxxxx", std::pair(14, 15)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FileWords words(c.file);
        TForm2 &form = *words.form;
        form.show();
        ASSERT_EQ(form.WordCount(), 2);
        QApplication::clipboard()->setText(c.text);
        QTest::mouseClick(form.Button2, Qt::LeftButton);
        QTest::mouseClick(form.Button3, Qt::LeftButton);
        const std::string marks = MarkedCharacters(*form.RichEdit1);
        ASSERT_EQ(marks.size(), c.marks.size());
        for (size_t i = 0; i < marks.size(); ++i) {
            SCOPED_TRACE("position " + std::to_string(i));
            if (c.marks[i] != '?') {
                EXPECT_EQ(marks[i], c.marks[i]);
            }
        }
        const QTextCursor cursor = form.RichEdit1->textCursor();
        if (c.selection) {
            EXPECT_EQ(std::make_pair(cursor.anchor(), cursor.position()), *c.selection);
        }
        EXPECT_TRUE(words.notices.notices.empty());
    }
}

// The judge with reference units ticked against the operations applied one mark at a time,
// on random texts: the same marks, the same selection, the same scroll down the text. The
// scroll across is left out: the view replays its last marks one byte long, so its caret
// stands after a reference's '&' where the walk's stands after its ';'.
TEST(Utf8WordList, TheJudgeWithReferencesEqualsApplyingEveryMark)
{
    // Emoji words, a word holding a reference as text beside a written one (♡ is outside
    // the code page), and one mixing letters with a reference.
    const std::string file = "\U0001F600\r\nx&#x2661;\u2661\r\na\U0001F600\u2661\r\n";
    const std::vector<QString> pieces = {
        QString::fromUtf8("&#x1F600;"), QString::fromUtf8("&#x2661;"),
        QString::fromUtf8("&#x1f600;"), QString::fromUtf8("\U0001F600"),
        QString::fromUtf8("ぴ"),        QString::fromUtf8("a"),
        QString::fromUtf8("x"),         QString::fromUtf8("A"),
        QString::fromUtf8("&"),         QString::fromUtf8(";"),
        QString::fromUtf8(" "),         QString::fromUtf8("\r\n")};
    struct Shape
    {
        const char *name;
        int runs;
        int maxPieces;
    };
    const std::vector<Shape> shapes = {{"short texts", 40, 30}, {"long texts", 12, 600}};
    std::mt19937 rng(2661);
    for (const Shape &shape : shapes) {
        SCOPED_TRACE(shape.name);
        for (int run = 0; run < shape.runs; ++run) {
            SCOPED_TRACE("run " + std::to_string(run));
            QString text;
            const int n = static_cast<int>(rng() % static_cast<unsigned>(shape.maxPieces));
            for (int i = 0; i < n; ++i)
                text += pieces[rng() % pieces.size()];
            FileWords fast(file);
            FileWords literal(file);
            for (int i = 1; i < fast.form->WordCount(); ++i) {
                const bool ticked = rng() % 2 == 1;
                fast.form->CheckListBox1->SetChecked(i, ticked);
                literal.form->CheckListBox1->SetChecked(i, ticked);
            }
            for (FileWords *words : {&fast, &literal}) {
                words->form->show();
                words->form->resize(409, 233);
                words->form->RichEdit1->insertPlainText(text);
                words->form->RichEdit1->verticalScrollBar()->setValue(0);
                words->form->RichEdit1->horizontalScrollBar()->setValue(0);
            }
            QTest::mouseClick(fast.form->Button3, Qt::LeftButton);
            JudgeMarkByMark(*literal.form);

            EXPECT_EQ(MarkedCharacters(*fast.form->RichEdit1),
                      MarkedCharacters(*literal.form->RichEdit1));
            const QTextCursor a = fast.form->RichEdit1->textCursor();
            const QTextCursor b = literal.form->RichEdit1->textCursor();
            EXPECT_EQ(std::make_pair(a.anchor(), a.position()),
                      std::make_pair(b.anchor(), b.position()));
            EXPECT_EQ(fast.form->RichEdit1->verticalScrollBar()->value(),
                      literal.form->RichEdit1->verticalScrollBar()->value());
        }
    }
}

} // namespace
