#include "checker/Unit2.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QSignalBlocker>
#include <QStringList>
#include <QStyledItemDelegate>

#include "aalib/aalibrary.h"
#include "aalib/linelist.h"
#include "checker/marks.h"
#include "checker/texts.h"
#include "platform/checklistbox.h"
#include "platform/codepage.h"
#include "platform/designedwindow.h"
#include "platform/edgelayout.h"
#include "platform/pushbutton.h"
#include "platform/qtext.h"
#include "platform/reported.h"
#include "settings/settings.h"

namespace {

constexpr QSize kDesignedClient(409, 233);
constexpr QPoint kDesignedPosition(460, 543);
constexpr int kItemHeight = 12;
constexpr const char kSearchFileName[] = "search.txt";

QString Utf8(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TForm2::TForm2(AnsiString dir, Notifier &notices, QCheckBox *checkBox2)
    : TForm2(dir, dir, notices, checkBox2)
{
}

TForm2::TForm2(AnsiString libraryDir, AnsiString settingsDir, Notifier &notices,
               QCheckBox *checkBox2)
    : FLibraryDir(std::move(libraryDir)), FSettingsDir(std::move(settingsDir)), FNotices(notices),
      FCheckBox2(checkBox2)
{
    FBounds =
        SetUpDesignedWindow(this, Utf8(checkertexts::kCaption), kDesignedClient, kDesignedPosition);
    CreateControls();
    FormCreate();
}

void TForm2::CreateControls()
{
    auto *layout = new EdgeLayout(this, kDesignedClient);

    CreateWordList();
    layout->Place(CheckListBox1, {2, 0, 121, 185}, Edge::Left | Edge::Top | Edge::Bottom);

    RichEdit1 = new TRichEdit(this);
    layout->Place(RichEdit1, {127, 0, 279, 185},
                  Edge::Left | Edge::Top | Edge::Right | Edge::Bottom);
    FView = std::make_unique<RichView>(RichEdit1);

    auto button = [&](const char *caption, QRect rect) {
        auto *b = new TButton(Utf8(caption), this);
        layout->Place(b, rect, Edge::Right | Edge::Bottom);
        return b;
    };
    Button1 = button(checkertexts::kButton1, {176, 188, 75, 25});
    Button2 = button(checkertexts::kButton2, {254, 188, 75, 25});
    Button3 = button(checkertexts::kButton3, {332, 188, 75, 25});

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setFont(QApplication::font()); // the status bar keeps the system's font
    StatusBar1->setSizeGripEnabled(true);
    layout->Place(StatusBar1, {0, 216, 409, 17}, Edge::Left | Edge::Right | Edge::Bottom);

    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm2::Button3Click);
    SetTabOrder();
}

void TForm2::CreateWordList()
{
    CheckListBox1 = new QListWidget(this);
    SetCheckListItemHeight(CheckListBox1, kItemHeight);
    CheckListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
}

void TForm2::SetTabOrder()
{
    QWidget::setTabOrder(CheckListBox1, Button1);
    QWidget::setTabOrder(Button1, Button2);
    QWidget::setTabOrder(Button2, Button3);
    QWidget::setTabOrder(Button3, RichEdit1);
}

// --- creation ---

void TForm2::FormCreate()
{
    FView->ClearViewText();
    LoadCheckerSettings(FSettingsDir, *this, FNotices);
    FBounds->BringOnScreen();
    LoadWords();
}

void TForm2::LoadWords()
{
    AddWords({AnsiFromUtf8(checkertexts::kDefaultWord)});
    VectorLineList lines; // every line is read before any is added
    switch (ReadFileLines(FLibraryDir + kSearchFileName, lines)) {
    case ReadStatus::Missing:
        return;
    case ReadStatus::Failed:
        FNotices.ShowNotice(AnsiFromUtf8(checkertexts::kSearchReadFailed));
        return;
    case ReadStatus::Ok:
        RunReported(FNotices, checkertexts::kSearchReadFailed, [&] { AddWords(lines.Lines()); });
        return;
    }
}

void TForm2::AddWords(const std::vector<AnsiString> &words)
{
    // The list is filled with its updates suspended and without a signal per item: a word
    // file of 100,000 lines must not cost a layout and a repaint per line.
    CheckListBox1->setUpdatesEnabled(false);
    const int first = CheckListBox1->count();
    QStringList labels;
    labels.reserve(static_cast<qsizetype>(words.size()));
    for (const AnsiString &word : words)
        labels.append(ToQString(word));
    CheckListBox1->addItems(labels); // the view learns of all new rows in one insertion
    {
        // The new rows are not drawn yet, so their set-up needs no change signal each.
        const QSignalBlocker blocker(CheckListBox1->model());
        for (int i = first; i < CheckListBox1->count(); ++i) {
            QListWidgetItem *item = CheckListBox1->item(i);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    // The bytes are kept: decoding loses those the code page does not define.
    FWords.insert(FWords.end(), words.begin(), words.end());
    CheckListBox1->setUpdatesEnabled(true);
}

std::vector<AnsiString> TForm2::TickedWords() const
{
    std::vector<AnsiString> ticked;
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            ticked.push_back(FWords.at(static_cast<size_t>(i)));
    }
    return ticked;
}

// --- the buttons ---

void TForm2::Button1Click()
{
    RunReported(FNotices, checkertexts::kClearFailed, [this] { FView->ClearViewText(); });
}

void TForm2::Button2Click()
{
    RunReported(FNotices, checkertexts::kPasteFailed, [this] {
        FView->SelectAllText();
        FView->SetSelectionStyle({});
        FView->SetSelectionColor(clBlack);
        QString text = QApplication::clipboard()->text();
        const qsizetype nul = text.indexOf(QChar(0));
        if (nul >= 0)
            text.truncate(nul);
        FView->ReplaceViewText(text);
    });
}

void TForm2::Button3Click()
{
    RunReported(FNotices, checkertexts::kJudgeFailed, [this] {
        const AnsiString &text = FView->ReadViewText();
        FView->ApplyMarks(FindCharacterMarks(text, TickedWords()));
    });
}

// --- closing, showing and the settings ---

void TForm2::closeEvent(QCloseEvent *event)
{
    event->ignore(); // the window lives until the program ends
    FormClose();
}

void TForm2::FormClose()
{
    if (FCheckBox2 != nullptr)
        FCheckBox2->setChecked(false); // the box acts on releases only, so nothing runs here
    hide();
}

void TForm2::BringToFront()
{
    if (!isVisible())
        return;
    raise();
    activateWindow();
}
