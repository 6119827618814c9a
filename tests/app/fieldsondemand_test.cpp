// The reply-number fields are built when first shown: whatever the order in which AAs with
// more anchors come, the fields a user sees stand, read, tab and keep their texts as if
// all twenty had been there from the start.
#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "mainwindow/Unit1.h"
#include "support/tempdir.h"

namespace {

std::string Anchors(int n)
{
    std::string line;
    for (int i = 0; i < n; ++i)
        line += ">>x";
    return line + "\r\n";
}

// AA k (k of 1 or more) has kAnchors[k] anchors; each test gives AA 0 its own count.
const std::vector<int> kAnchors = {0, 2, 20, 5, 1, 3};

class FieldsOnDemand : public ::testing::Test
{
protected:
    void Start(int anchorsOfAA0)
    {
        std::string library = Anchors(anchorsOfAA0);
        for (size_t k = 1; k < kAnchors.size(); ++k)
            library += std::string(38, '-') + "\r\n" + Anchors(kAnchors[k]);
        dir.Write("zubrik.txt", library);
        form = std::make_unique<TForm1>(dir.Dir());
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // The next control Tab reaches from `w`.
    QWidget *NextTabStop(QWidget *w) const
    {
        for (QWidget *next = w->nextInFocusChain(); next != w; next = next->nextInFocusChain()) {
            if ((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(form.get()) &&
                next->isEnabled())
                return next;
        }
        return w;
    }

    // Fields 1 to m are shown, labelled and placed, the rest hidden with their labels, and
    // Tab runs from ">>" through the shown fields in order to "ClipBoard".
    void ExpectShown(int m)
    {
        QWidget *previous = form->Button4;
        for (int k = 1; k <= kMaxAnchorFields; ++k) {
            SCOPED_TRACE("field " + std::to_string(k));
            TLabeledEdit *edit = form->FAnchorEdits[k];
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->isVisibleTo(form->GroupBox1), k <= m);
            EXPECT_EQ(edit->EditLabel()->isVisibleTo(form->GroupBox1), k <= m);
            if (k > m)
                continue;
            EXPECT_EQ(edit->pos(), QPoint(k % 2 == 1 ? 30 : 100, 30 + 20 * ((k - 1) / 2)));
            EXPECT_EQ(edit->EditLabel()->text(), QString::number(k));
            EXPECT_EQ(edit->EditLabel()->geometry().right() + 1 + 3, edit->x());
            EXPECT_EQ(NextTabStop(previous), edit);
            previous = edit;
        }
        EXPECT_EQ(NextTabStop(previous), form->Button5);
        if (m > 0) {
            EXPECT_EQ(form->focusWidget(), form->FAnchorEdits[1]);
        }
    }

    TempDir dir;
    std::unique_ptr<TForm1> form;
};

TEST_F(FieldsOnDemand, ShownFieldsAreThereAtTheFirstFrame)
{
    Start(3);
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        // Looked at without asking for a field, which would build it.
        const auto fields = form->GroupBox1->findChildren<QLineEdit *>();
        ASSERT_GE(fields.size(), 3);
        const auto *field = static_cast<TLabeledEdit *>(fields[k - 1]);
        EXPECT_TRUE(field->isVisible());
        EXPECT_EQ(field->EditLabel()->text(), QString::number(k));
    }
    EXPECT_EQ(form->focusWidget(), form->FAnchorEdits[1]);
    ExpectShown(3);
}

TEST_F(FieldsOnDemand, FieldsBuiltLaterStandAndTabInTheirPlaces)
{
    struct Case
    {
        const char *name;
        int anchorsOfAA0;
        std::vector<int> pages;
    };
    const std::vector<Case> cases = {
        {"no anchors at first, then one", 0, {4}},
        {"growing", 0, {4, 1, 5, 3, 2}},
        {"twenty at once", 0, {2}},
        {"shrinking", 3, {2, 4, 0}},
        {"one, then five", 1, {3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.anchorsOfAA0);
        ExpectShown(c.anchorsOfAA0);
        for (int page : c.pages) {
            SCOPED_TRACE("AA " + std::to_string(page));
            form->GoToAA(page);
            const int anchors = page == 0 ? c.anchorsOfAA0 : kAnchors[static_cast<size_t>(page)];
            ExpectShown(std::min(anchors, kMaxAnchorFields));
        }
    }
}

TEST_F(FieldsOnDemand, ATextTypedKeepsItsFieldAcrossFieldsBuiltAfterIt)
{
    Start(0);
    form->GoToAA(3); // five anchors
    QTest::keyClicks(form->FAnchorEdits[3], "33");
    form->GoToAA(1); // two: field 3 hidden, keeping its text
    form->GoToAA(2); // twenty: fields 6 to 20 built now, empty
    EXPECT_EQ(form->FAnchorEdits[3]->text(), "33");
    EXPECT_EQ(form->View().Text(), ">>x>>x>>33x" + Anchors(17).substr(0, 3 * 17) + "\r\n");
    for (int k = 6; k <= kMaxAnchorFields; ++k)
        EXPECT_TRUE(form->FAnchorEdits[k]->text().isEmpty()) << k;
}

} // namespace
