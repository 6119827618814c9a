#include "checker/Unit2.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <exception>

#include "checker/marks.h"
#include "checker/texts.h"
#include "platform/controls/checklistbox.h"
#include "platform/text/codepage.h"
#include "platform/controls/designedwindow.h"
#include "platform/controls/edgelayout.h"
#include "platform/controls/pushbutton.h"
#include "platform/text/qtext.h"
#include "platform/notices/reported.h"
#include "settings/settings.h"

namespace {

constexpr QSize kDesignedClient(409, 233);
constexpr QPoint kDesignedPosition(460, 543);
constexpr int kItemHeight = 12;
constexpr const char kSearchFileName[] = "search.txt";

} // namespace

TForm2::TForm2(AnsiString dir, Notifier &notices) : TForm2(dir, dir, notices) {}

TForm2::TForm2(AnsiString libraryDir, AnsiString settingsDir, Notifier &notices)
    : FLibraryDir(std::move(libraryDir)), FSettingsDir(std::move(settingsDir)), FNotices(notices)
{
    FBounds =
        SetUpDesignedWindow(this, Utf8(checkertexts::kCaption), kDesignedClient, kDesignedPosition);
    FWordModel = new CheckListModel([this](int row) { return ToQString(FWords.Word(row)); }, this);
    connect(FWordModel, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &row) { PrepareTheJudge(row.row()); });
    FormCreate();
}

void TForm2::PrepareTheJudge(int tickedRow)
{
    // A ticked box means a judge is coming, which will draw the word's characters bold
    // red: their glyphs are measured in both weights now, so the first judge costs what
    // every later one does.
    if (!FWordModel->IsChecked(tickedRow))
        return;
    QTextCharFormat bold = StyleFormat(FontStyle::Bold);
    bold.merge(ColourFormat(clRed));
    TRichEdit::PrepareGlyphs(ToQString(FWords.Word(tickedRow)), TRichEdit::TextFont(font()),
                             {StyleFormat({}), bold});
    // The marks fold letters through a table of every character the code page can form,
    // made the first time any marks are asked for: it is made now too.
    if (FJudgePrepared)
        return;
    // Nothing may leave a slot: when the table cannot be made now, the judge makes it and
    // reports what went wrong.
    try {
        FindCharacterMarks("a", {AnsiString("a")});
        FJudgePrepared = true;
    } catch (const std::exception &) {
    }
}

void TForm2::setVisible(bool visible)
{
    if (visible)
        EnsureControls();
    QWidget::setVisible(visible);
}

void TForm2::EnsureControls()
{
    if (FControlsBuilt)
        return;
    FControlsBuilt = true;
    CreateControls();
}

void TForm2::CreateControls()
{
    auto *layout = new EdgeLayout(this, kDesignedClient);

    CheckListBox1.control_ = new TCheckListBox(FWordModel, kItemHeight, this);
    layout->Place(CheckListBox1.control_, {2, 0, 121, 185}, Edge::Left | Edge::Top | Edge::Bottom);

    RichEdit1.control_ = new TRichEdit(this);
    layout->Place(RichEdit1.control_, {127, 0, 279, 185},
                  Edge::Left | Edge::Top | Edge::Right | Edge::Bottom);
    FView = std::make_unique<RichView>(RichEdit1.control_);

    auto button = [&](Control<QPushButton> &b, const char *caption, QRect rect) {
        b.control_ = new TButton(Utf8(caption), this);
        layout->Place(b.control_, rect, Edge::Right | Edge::Bottom);
    };
    button(Button1, checkertexts::kButton1, {176, 188, 75, 25});
    button(Button2, checkertexts::kButton2, {254, 188, 75, 25});
    button(Button3, checkertexts::kButton3, {332, 188, 75, 25});

    auto *statusBar = new QStatusBar(this);
    StatusBar1.control_ = statusBar;
    statusBar->setFont(QApplication::font()); // the status bar keeps the system's font
    statusBar->setSizeGripEnabled(true);
    layout->Place(statusBar, {0, 216, 409, 17}, Edge::Left | Edge::Right | Edge::Bottom);

    connect(Button1.control_, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(Button2.control_, &QPushButton::clicked, this, &TForm2::Button2Click);
    connect(Button3.control_, &QPushButton::clicked, this, &TForm2::Button3Click);
    SetTabOrder();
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
    // The view starts empty: it is built empty the first time it is needed.
    LoadCheckerSettings(FSettingsDir, *this, FNotices);
    FBounds->BringOnScreen();
    LoadWords();
}

void TForm2::LoadWords()
{
    FWords.Append(AnsiFromUtf8(checkertexts::kDefaultWord));
    FWordModel->Append(1);
    // The list takes the file's words only once the whole file has been read; a failed
    // read leaves the default word alone.
    switch (ReadWordFile(FLibraryDir + kSearchFileName, FWords)) {
    case ReadStatus::Missing:
        return;
    case ReadStatus::Failed:
        FNotices.ShowNotice(AnsiFromUtf8(checkertexts::kSearchReadFailed));
        return;
    case ReadStatus::Ok:
        if (!RunReported(FNotices, checkertexts::kSearchReadFailed,
                         [this] { FWordModel->Append(FWords.Count() - FWordModel->Count()); }))
            FWords.Truncate(FWordModel->Count()); // the list keeps what it held
        return;
    }
}

std::vector<AnsiString> TForm2::TickedWords() const
{
    std::vector<AnsiString> ticked;
    for (int i = 0; i < FWordModel->Count(); ++i) {
        if (FWordModel->IsChecked(i))
            ticked.push_back(WithReferenceUnits(FWords.Word(i), FWords.ReferenceStarts(i)));
    }
    return ticked;
}

// --- the buttons ---

void TForm2::Button1Click()
{
    RunReported(FNotices, checkertexts::kClearFailed, [this] { View().ClearViewText(); });
}

void TForm2::Button2Click()
{
    RunReported(FNotices, checkertexts::kPasteFailed, [this] {
        RichView &view = View();
        view.SelectAllText();
        view.SetSelectionStyle({});
        view.SetSelectionColor(clBlack);
        QString text = QApplication::clipboard()->text();
        const qsizetype nul = text.indexOf(QChar(0));
        if (nul >= 0)
            text.truncate(nul);
        view.ReplaceViewText(text);
    });
}

void TForm2::Button3Click()
{
    RunReported(FNotices, checkertexts::kJudgeFailed, [this] {
        RichView &view = View();
        const AnsiString &text = view.ReadViewText();
        const std::vector<AnsiString> words = TickedWords();
        const CharacterMarks marks = FindCharacterMarks(text, words);
        view.ApplyMarks(marks, words);
        // The view replays its last marks one byte long: the judge ends with a reference's
        // mark selected over all its bytes.
        if (marks.last && marks.last->Length > 1) {
            view.SetSelectionStart(marks.last->Offset);
            view.SetSelectionLength(marks.last->Length);
        }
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
    emit HiddenByCloseBox();
    hide();
}

void TForm2::BringToFront()
{
    if (!isVisible())
        return;
    raise();
    activateWindow();
}
