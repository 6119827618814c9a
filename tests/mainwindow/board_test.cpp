// The board's question before the copy: with a SETTING.TXT beside the settings, ClipBoard
// asks when the reply with its numbers does not fit the board or will not look there as
// here; "いいえ" copies nothing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mainwindow/Unit1.h"
#include "platform/text/codepage.h"
#include "platform/text/qtext.h"
#include "support/tempdir.h"

namespace {

// Separator line that ends AA 0 in the library Start writes; `aa` must end in "\r\n" so the
// separator stands on a line of its own and "next" becomes a second AA.
const std::string kSep(38, '-');

// Answers every message box the next action opens, in order, and remembers each one's
// title and text; `answer` gets the box and its number from 0.
class Boxes
{
public:
    explicit Boxes(std::function<void(QMessageBox *, int)> answer) : answer_(std::move(answer))
    {
        timer_.setInterval(0);
        // A zero-interval timer keeps firing while a box's modal loop runs, so the lambda can find
        // the open box through activeModalWidget.
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // Without `last_`, a box still open on the next tick after being answered would be
            // recorded and answered a second time.
            if (box == nullptr || box == last_)
                return;
            last_ = box;
            titles.push_back(box->windowTitle());
            texts.push_back(box->text());
            // An empty string stands for a box with no default button, so a test can compare
            // button texts either way.
            defaults.push_back(box->defaultButton() ? box->defaultButton()->text() : QString());
            // The box's number is its place in the record: the first box seen gets 0.
            answer_(box, static_cast<int>(titles.size()) - 1);
        });
        timer_.start();
    }
    std::vector<QString> titles, texts, defaults;

private:
    std::function<void(QMessageBox *, int)> answer_;
    QTimer timer_;
    QMessageBox *last_ = nullptr;
};

// Matches the button's whole text, mnemonic included, so "いいえ" alone would not match "いいえ(&N)";
// when nothing matches, a non-fatal failure is recorded and the box stays unanswered.
void ClickButton(QMessageBox *box, const char *utf8)
{
    for (QAbstractButton *b : box->buttons()) {
        if (b->text() == Utf8(utf8)) {
            b->click();
            return;
        }
    }
    ADD_FAILURE() << "no button " << utf8;
}

const auto kNo = [](QMessageBox *box, int) { ClickButton(box, "いいえ(&N)"); };
const auto kYes = [](QMessageBox *box, int) { ClickButton(box, "はい(&Y)"); };

class Board : public ::testing::Test
{
protected:
    // AA 0 is `aa`; `profile` is the SETTING.TXT beside Zubrik.ini (none when null).
    void Start(const std::string &aa, const char *profile)
    {
        dir.Write("zubrik.txt", aa + kSep + "\r\nnext\r\n");
        if (profile != nullptr)
            dir.Write("SETTING.TXT", profile);
        // Both files are written before the form is built on the directory, so the new form sees
        // this case's library and profile.
        form = std::make_unique<TForm1>(dir.Dir());
        form->show();
        // A copy that sets nothing leaves "before", which is how the tests tell a refused copy
        // from an empty one.
        QApplication::clipboard()->setText("before");
    }
    void Type(int field, const char *keys) { QTest::keyClicks(form->FAnchorEdits[field], keys); }
    void Copy() { QTest::mouseClick(form->Button5, Qt::LeftButton); }
    // The clipboard text is converted back with ToAnsi so it can be compared with the view's
    // lines.
    std::string Clipboard() { return ToAnsi(QApplication::clipboard()->text()); }

    TempDir dir;
    std::unique_ptr<TForm1> form;
};

struct QuestionCase
{
    const char *name;
    std::string aa; // one anchor, filled with "12"
    const char *profile;
    const char *says; // UTF-8, a part of the question's text
};

TEST_F(Board, EachReasonIsAskedAndNoCopiesNothing)
{
    // BBS_LINE_NUMBER=1 allows two lines (see AReplyThatFitsIsNotAsked), so ">>12", "b", "c" reads
    // "3 / 2 行".
    const std::vector<QuestionCase> cases = {
        // "a>>12" is 1 + 4 + 4 + 2 = 11 bytes, over 10.
        {"over the byte limit", "a>>\r\n", "BBS_MESSAGE_COUNT=10\r\n", "11 / 10 バイト"},
        // ">>12" is 10 bytes, the break 6, "<b>" 4 + 1 + 4: the escapes count.
        {"over the byte limit by its escapes", ">>\r\n<b>\r\n", "BBS_MESSAGE_COUNT=20\r\n",
         "25 / 20 バイト"},
        {"over the line limit", ">>\r\nb\r\nc\r\n", "BBS_LINE_NUMBER=1\r\n", "3 / 2 行"},
        {"a run of half-width spaces", ">>\r\nb c\r\nd  e\r\nf  g\r\n", "BBS_UNICODE=pass\r\n",
         "3 行目に半角スペースが続いています"},
        {"a leading half-width space", ">>\r\nb\r\n c\r\n", "BBS_UNICODE=pass\r\n",
         "3 行目が半角スペースで始まっています"},
        {"a reference where the board changes them", ">>&#x2009;\r\n", "BBS_UNICODE=change\r\n",
         "BBS_UNICODE=change"},
    };
    // Each case rewrites zubrik.txt and SETTING.TXT in the same directory and replaces the form,
    // so no case inherits the last one's answers or fields.
    for (const QuestionCase &c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.aa, c.profile);
        Type(1, "12");
        // Taken before any copy, because a confirmed copy empties the anchor field.
        const std::vector<std::string> lines = {form->View().Get(0)};
        {
            // Each Boxes lives in its own block, so its timer stops before the next copy.
            Boxes boxes(kNo);
            Copy();
            ASSERT_EQ(boxes.titles.size(), 1u);
            EXPECT_EQ(boxes.titles[0], Utf8("掲示板の制限"));
            EXPECT_TRUE(boxes.texts[0].contains(Utf8(c.says))) << boxes.texts[0].toStdString();
            EXPECT_TRUE(boxes.texts[0].endsWith(Utf8("このままコピーしますか？")));
            EXPECT_EQ(boxes.defaults[0], Utf8("いいえ(&N)"));
        }
        EXPECT_EQ(Clipboard(), "before");
        EXPECT_EQ(form->FAnchorEdits[1]->text(), "12") << "the number is kept";
        EXPECT_TRUE(form->NoticePanel->text().isEmpty()) << "no ぴけら";
        {
            Boxes boxes(kYes);
            Copy();
            EXPECT_EQ(boxes.titles.size(), 1u);
        }
        EXPECT_EQ(Clipboard().substr(0, lines[0].size()), lines[0]) << "はい copies";
        EXPECT_EQ(form->NoticePanel->text(), Utf8("ぴけら"));
        EXPECT_TRUE(form->FAnchorEdits[1]->text().isEmpty());
    }
}

TEST_F(Board, EnterAnswersNo)
{
    Start(">>\r\n", "BBS_MESSAGE_COUNT=5\r\n");
    Type(1, "12");
    // Return presses the box's default button, いいえ, so the copy is dropped as in the click cases.
    Boxes boxes([](QMessageBox *box, int) { QTest::keyClick(box, Qt::Key_Return); });
    Copy();
    ASSERT_EQ(boxes.titles.size(), 1u);
    EXPECT_EQ(Clipboard(), "before");
}

TEST_F(Board, AReplyThatFitsIsNotAsked)
{
    // 8 + 4 + 4 + 2 bytes, one break (6), two lines: exactly at both limits.
    Start("&#x2009;>>\r\nb\r\n",
          "BBS_MESSAGE_COUNT=25\r\nBBS_LINE_NUMBER=1\r\nBBS_UNICODE=pass\r\n");
    Type(1, "12");
    Boxes boxes(kNo);
    Copy();
    // The reply sits exactly at both limits, so no box opens and the reference is copied as it was
    // typed.
    EXPECT_TRUE(boxes.titles.empty());
    EXPECT_EQ(Clipboard(), "&#x2009;>>12\r\nb\r\n");
}

TEST_F(Board, WithoutAProfileNothingIsAsked)
{
    // With no SETTING.TXT there are no limits, so the run of spaces, the reference and the leading
    // space all go through unasked.
    Start(">>  &#x2009;\r\n a\r\n", nullptr);
    Type(1, "12");
    Boxes boxes(kNo);
    Copy();
    EXPECT_TRUE(boxes.titles.empty());
    EXPECT_EQ(Clipboard(), ">>12  &#x2009;\r\n a\r\n");
}

TEST_F(Board, TheEmptyAnchorWarningComesFirst)
{
    // Two anchors with only field 1 filled: the empty-anchor warning opens first, and はい to both
    // boxes copies the second anchor as a bare ">>".
    Start(">>\r\n>>\r\n", "BBS_MESSAGE_COUNT=5\r\n");
    Type(1, "12");
    Boxes boxes(kYes);
    Copy();
    ASSERT_EQ(boxes.titles.size(), 2u);
    EXPECT_EQ(boxes.titles[0], Utf8("警告"));
    EXPECT_EQ(boxes.titles[1], Utf8("掲示板の制限"));
    EXPECT_EQ(Clipboard(), ">>12\r\n>>\r\n");
}

TEST_F(Board, AProfileThatCannotBeReadIsToldBesideTheCopy)
{
    Start(">>\r\n", nullptr);
    dir.Write("SETTING.TXT", std::string("\xff\xfe"
                                         "B\0",
                                         4)); // UTF-16
    Type(1, "12");
    Boxes boxes(kYes);
    Copy();
    // A SETTING.TXT that exists but cannot be read gives no limits; the copy goes ahead, and the
    // panel adds the failure after ぴけら with a full-width space.
    EXPECT_TRUE(boxes.titles.empty()) << "nothing to measure against";
    EXPECT_EQ(Clipboard(), ">>12\r\n") << "a broken profile never keeps the poster from copying";
    EXPECT_EQ(form->NoticePanel->text(),
              Utf8("ぴけら　掲示板の設定 \"SETTING.TXT\" が読めません"));
    EXPECT_TRUE(form->FAnchorEdits[1]->text().isEmpty());
}

} // namespace
