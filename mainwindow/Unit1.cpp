#include "mainwindow/Unit1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFontInfo>
#include <QMenu>
#include <QShortcut>
#include <QShowEvent>
#include <algorithm>
#include <exception>
#include <string>

#include "aalib/rowtitle.h"
#include "mainwindow/texts.h"
#include "platform/desktop/clipboard.h"
#include "platform/text/codepage.h"
#include "platform/controls/designedwindow.h"
#include "platform/controls/edgelayout.h"
#include "platform/files/filebytes.h"
#include "platform/files/textfile.h"
#include "platform/controls/hideselection.h"
#include "platform/controls/messagebox.h"
#include "platform/controls/pushbutton.h"
#include "platform/text/qtext.h"
#include "platform/notices/notices.h"
#include "platform/notices/reported.h"
#include "platform/desktop/screen.h"
#include "platform/controls/statusbar.h"
#include "platform/trace/starttrace.h"
#include "platform/desktop/stayontop.h"
#include "platform/controls/windowfont.h"
#include "platform/desktop/windowsystem.h"
#include "settings/settings.h"

namespace {

constexpr QSize kDesignedClient(643, 318);
constexpr QPoint kDesignedPosition(386, 623); // kept where the settings cannot be read
constexpr int kNoticeMs = 10000;

} // namespace

TForm1::TForm1(AnsiString dir) : TForm1(dir, dir) {}

TForm1::TForm1(AnsiString libraryDir, AnsiString settingsDir)
    : FSettingsDir(std::move(settingsDir)), FLibrary(std::move(libraryDir), *this)
{
    FBounds = SetUpDesignedWindow(this, Utf8(texts::kCaption), kDesignedClient, kDesignedPosition);
    CreateControls();
    FormCreate();
}

TForm1::~TForm1()
{
    // A window torn down by a failure that is still on its way out is an abnormal end,
    // which writes nothing; and nothing a failed save throws may leave a destructor.
    if (std::uncaught_exceptions() > 0)
        return;
    try {
        FormDestroy();
    } catch (...) {
        // The program is ending; there is nothing left to tell the user through.
    }
}

void TForm1::CreateControls()
{
    auto *layout = new EdgeLayout(this, kDesignedClient);
    const Edges all = Edge::Left | Edge::Top | Edge::Right | Edge::Bottom;

    Memo1 = new AAMemo(this);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setUndoRedoEnabled(false);
    HideSelectionWhileUnfocused(Memo1); // the copy selects all of it
    layout->Place(Memo1, {176, 0, 463, 262}, all);
    FView = std::make_unique<AAView>(Memo1);

    auto button = [&](const char *caption, QRect rect, Edges edges) {
        auto *b = new TButton(Utf8(caption), this);
        layout->Place(b, rect, edges);
        return b;
    };
    Button1 = button(texts::kButton1, {176, 269, 57, 25}, Edge::Left | Edge::Bottom);
    Button2 = button(texts::kButton2, {240, 269, 57, 25}, Edge::Left | Edge::Bottom);
    Button3 = button(texts::kButton3, {518, 269, 57, 25}, Edge::Right | Edge::Bottom);
    Button4 = button(texts::kButton4, {582, 269, 57, 25}, Edge::Right | Edge::Bottom);

    GroupBox1 = new QGroupBox(Utf8(texts::kGroupBox1), this);
    layout->Place(GroupBox1, {0, 0, 173, 201}, Edge::Left | Edge::Top | Edge::Bottom);

    Button5 = button(texts::kButton5, {304, 269, 207, 25}, Edge::Left | Edge::Right | Edge::Bottom);

    GroupBox2 = new QGroupBox(Utf8(texts::kGroupBox2), this);
    layout->Place(GroupBox2, {0, 208, 173, 87}, Edge::Left | Edge::Bottom);
    CheckBox1 = new TCheckBox(Utf8(texts::kCheckBox1), GroupBox2);
    CheckBox1->setGeometry(9, 20, 152, 17);
    CheckBox2 = new TCheckBox(Utf8(texts::kCheckBox2), GroupBox2);
    CheckBox2->setGeometry(10, 48, 135, 17);

    CreateStatusBar();
    layout->Place(StatusBar1, {0, 300, 643, 18}, Edge::Left | Edge::Right | Edge::Bottom);

    Timer1 = new QTimer(this);
    Timer1->setInterval(kNoticeMs);

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(CheckBox1, &TCheckBox::KeyReleased, this, &TForm1::CheckBox1KeyUp);
    connect(CheckBox1, &TCheckBox::MouseReleased, this, &TForm1::CheckBox1MouseUp);
    connect(CheckBox2, &TCheckBox::KeyReleased, this, &TForm1::CheckBox2KeyUp);
    connect(CheckBox2, &TCheckBox::MouseReleased, this, &TForm1::CheckBox2MouseUp);
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo1, &QWidget::customContextMenuRequested, this, &TForm1::ShowMemo1Menu);
    CreateKeys();
    SetTabOrder();
}

// Keys beside the designed controls, whichever control has the focus: paging as the four
// buttons do (a disabled button's key does nothing), the AA list and reading the library
// again.
void TForm1::CreateKeys()
{
    const auto key = [this](QKeySequence sequence, auto handler) {
        auto *shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, handler);
    };
    key(QKeySequence(Qt::CTRL | Qt::Key_PageUp), [this] { Button1->click(); });
    key(QKeySequence(Qt::Key_PageUp), [this] { Button2->click(); });
    key(QKeySequence(Qt::Key_PageDown), [this] { Button3->click(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { Button4->click(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_L), &TForm1::OpenList);
    key(QKeySequence(Qt::Key_F3), &TForm1::OpenList);
    key(QKeySequence(Qt::Key_F5), &TForm1::ReloadLibrary);
    // Ctrl+Enter in a reply-number field copies the reply, as ClipBoard does.
    for (const QKeySequence &sequence :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        key(sequence, [this] {
            if (ShownFieldOf(focusWidget()) > 0)
                Button5->click();
        });
}

void TForm1::ShowMemo1Menu(const QPoint &pos)
{
    QMenu *menu = Memo1->createStandardContextMenu(pos);
    menu->addSeparator();
    menu->addAction(Utf8(texts::kListMenuEntry), this, &TForm1::OpenList);
    menu->exec(Memo1->viewport()->mapToGlobal(pos));
    delete menu;
}

void TForm1::CreateStatusBar()
{
    StatusBar1 = new TStatusBar(this);
    StatusBar1->setFont(QApplication::font()); // the status bar keeps the system's font
    StatusBar1->setSizeGripEnabled(true);
    PositionPanel = new QLabel(StatusBar1);
    PositionPanel->setFixedWidth(50);
    PositionPanel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    NoticePanel = new QLabel(StatusBar1);
    NoticePanel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StatusBar1->AddPanel(PositionPanel);
    StatusBar1->AddPanel(NoticePanel, 1); // the last panel reaches the right end
}

void TForm1::SetTabOrder()
{
    QWidget::setTabOrder(Memo1, Button1);
    QWidget::setTabOrder(Button1, Button2);
    QWidget::setTabOrder(Button2, Button3);
    QWidget::setTabOrder(Button3, Button4);
    QWidget::setTabOrder(Button4, Button5);
    QWidget::setTabOrder(Button5, CheckBox1);
    QWidget::setTabOrder(CheckBox1, CheckBox2);
}

void TForm1::SetCheckerBounds(const SettingsWindow *checker)
{
    FCheckerBounds = checker;
}

void TForm1::SetListBounds(const SettingsWindow *list)
{
    FListBounds = list;
}

void TForm1::OpenList()
{
    emit ListRequested(CheckBox1->isChecked());
}

void TForm1::ActivateForReply()
{
    raise();
    activateWindow();
    if (FBuiltCount >= 1 && FBuiltEdits[1]->isVisibleTo(GroupBox1)) {
        FBuiltEdits[1]->setFocus(Qt::OtherFocusReason);
        FBuiltEdits[1]->selectAll(); // the number typed next replaces the one shown
    } else {
        Button5->setFocus(Qt::OtherFocusReason);
    }
}

// --- start-up and shut-down ---

void TForm1::FormCreate()
{
    LoadSettings(FSettingsDir, *this, *this);
    TracePhase("settings-read");
    FBounds->BringOnScreen();
    ApplyStayOnTop();
}

void TForm1::showEvent(QShowEvent *event)
{
    if (!FShown) {
        FShown = true;
        FormShow();
        GiveAddedNotices();
        WatchLibrary();
        emit AACountTaken(FAACount);
        emit AAShown(FCurrentAA);
    }
    QWidget::showEvent(event);
}

void TForm1::FormShow()
{
    FView->Clear();
    const AAReading first = FLibrary.Read(0); // the count and AA 0 from one read
    FAACount = FLibrary.CountAA(first);
    TracePhase("library-counted", "aa_count=" + std::to_string(FAACount));
    if (FAACount > 0) {
        SetupView(first);
        TracePhase("view-set-up");
        return;
    }
    // A file that is there but could not be read keeps its read-failure notice, which
    // its timer clears; the not-found text would tell the user the wrong thing.
    if (FAACount == 0 || !FileExists(FLibrary.Path()))
        ShowNoLibrary(); // set directly: the timer is not restarted
    FCurrentAA = 0;
    UpdateNavButtons();
}

// The not-found text, or for a library that is there in UTF-16 or UTF-32 a notice that says
// so: "not found" would be untrue of a file the user can see. No timer clears it.
void TForm1::ShowNoLibrary()
{
    const char *encoding =
        FileExists(FLibrary.Path()) ? UnreadEncodingOfFile(FLibrary.Path()) : nullptr;
    FNoLibraryText = encoding != nullptr
                         ? Utf8(texts::kUnreadEncoding).arg(QString::fromUtf8(encoding))
                         : Utf8(texts::kNotFound);
    NoticePanel->setText(FNoLibraryText);
}

// Notices beside the designed ones, each only into an empty panel so that no earlier notice
// is displaced. Without an AA font nothing lines up, so the user is told once which font
// stands in and what to install; on native Wayland, that the desktop places the windows.
void TForm1::GiveAddedNotices()
{
    if (!ChosenWindowFamily().aaFont)
        AddNotice(Utf8(texts::kFontFallback).arg(QFontInfo(Memo1->font()).family()));
    if (!WindowSystemPlacesWindows())
        AddNotice(Utf8(texts::kDesktopPlacesWindows));
}

void TForm1::SetupView(const AAReading &first)
{
    Button1->setToolTip(Utf8(texts::kHintButton1));
    Button2->setToolTip(Utf8(texts::kHintButton2));
    Button3->setToolTip(Utf8(texts::kHintButton3));
    Button4->setToolTip(Utf8(texts::kHintButton4));
    Button5->setToolTip(Utf8(texts::kHintButton5));
    GroupBox1->setToolTip(Utf8(texts::kHintGroupBox1));
    PositionPanel->setFixedWidth(172);
    PositionPanel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    NoticePanel->setAlignment(Qt::AlignCenter);
    CreateAnchorEdits();
    ShowAA(0, first);
    ShowPosition();
    UpdateNavButtons();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit Closed();
    QCoreApplication::quit();
}

void TForm1::FormDestroy()
{
    if (FDestroyed)
        return;
    FDestroyed = true;
    if (FCheckerBounds != nullptr &&
        (!SaveSettings(FSettingsDir, *this, *FCheckerBounds) ||
         (FListBounds != nullptr && !SaveListSettings(FSettingsDir, *FListBounds))))
        ShowMessageOK(this, Utf8(texts::kCaption), Utf8(texts::kSettingsSaveFailed));
    FreeAnchorEdits();
}

// --- showing AAs and paging ---

void TForm1::ShowPosition()
{
    PositionPanel->setText(QString::number(FCurrentAA) + ':' + QString::number(FAACount));
}

void TForm1::ShowAA(int index)
{
    ShowAA(index, FLibrary.Read(index));
}

void TForm1::ShowAA(int index, const AAReading &reading)
{
    FCurrentAA = index;
    FView->Clear();
    if (!FLibrary.LoadAA(reading, *FView))
        return;
    ShowPosition();
    UpdateNavButtons();
    ShowAnchorEdits(FLibrary.CountAnchors(reading));
}

void TForm1::UpdateNavButtons()
{
    Button1->setEnabled(FCurrentAA > 0);
    Button2->setEnabled(FCurrentAA > 0);
    Button3->setEnabled(FCurrentAA < FAACount);
    Button4->setEnabled(FCurrentAA < FAACount);
}

void TForm1::Page(int index)
{
    RunReported(*this, texts::kShowAAFailed, [this, index] {
        const int target = std::clamp(index, 0, std::max(FAACount, 0));
        const AAReading reading = FLibrary.Read(target); // the AA and its anchors
        // A library gone or unreadable since the start: the view and the fields keep what
        // they show, for the file may come back.
        if (reading.status != ReadStatus::Ok) {
            ShowFixedNotice(texts::kLibraryUnreadable);
            return;
        }
        ShowAA(target, reading);
        RefillAnchors(reading, FLibrary, *FView, *this, *this);
        NoteLibraryChange(reading);
    });
}

void TForm1::NoteLibraryChange(const AAReading &reading)
{
    FChangePending = FChangePending || reading.changed;
    if (!FChangePending || FChangeTold)
        return;
    FChangePending = false;
    FChangeTold = true;
    ShowFixedNotice(texts::kLibraryChanged);
}

void TForm1::WatchLibrary()
{
    FWatchedIdentity = IdentityOf(FLibrary.Path());
    if (FWatcher == nullptr) {
        FWatcher = new QFileSystemWatcher(this);
        connect(FWatcher, &QFileSystemWatcher::fileChanged, this, &TForm1::LibraryTouched);
        connect(FWatcher, &QFileSystemWatcher::directoryChanged, this, &TForm1::LibraryTouched);
        const QString path = QFile::decodeName(QByteArray::fromStdString(FLibrary.Path()));
        const int slash = static_cast<int>(path.lastIndexOf('/'));
        FWatcher->addPath(slash > 0 ? path.left(slash) : QStringLiteral("."));
    }
    if (FWatchedIdentity.present && FWatcher->files().isEmpty())
        FWatcher->addPath(QFile::decodeName(QByteArray::fromStdString(FLibrary.Path())));
}

// Something happened to the library or in its folder: told once when the library is not
// the one the count was taken from.
void TForm1::LibraryTouched()
{
    const FileIdentity now = IdentityOf(FLibrary.Path());
    if (now.present && FWatcher->files().isEmpty())
        FWatcher->addPath(QFile::decodeName(
            QByteArray::fromStdString(FLibrary.Path()))); // a file replaced is watched anew
    if (now == FWatchedIdentity || FChangeTold)
        return;
    FChangeTold = true;
    FChangePending = false;
    ShowFixedNotice(texts::kLibraryChanged);
}

void TForm1::ReloadLibrary()
{
    if (!FShown)
        return; // the count is first taken when the window is shown
    RunReported(*this, texts::kShowAAFailed, [this] {
        FChangeTold = false;
        FChangePending = false;
        AAReading reading = FLibrary.Read(std::max(FCurrentAA, 0));
        FAACount = FLibrary.CountAA(reading);
        const bool notFoundShown = NoticePanel->text() == FNoLibraryText;
        if (FAACount <= 0) {
            FView->Clear();
            HideAnchorEdits(); // their numbers stay for a library that comes back
            FCurrentAA = 0;
            if (FFieldsCreated)
                ShowPosition();
            Timer1->stop();
            ShowNoLibrary(); // as at the start: no timer
            UpdateNavButtons();
        } else {
            if (notFoundShown)
                NoticePanel->clear();
            if (!FFieldsCreated) {
                FCurrentAA = 0; // the empty state shows AA 0, read above
                SetupView(reading);
            } else {
                const int target = std::min(FCurrentAA, FAACount);
                if (target != FCurrentAA)
                    reading = FLibrary.Read(target);
                if (reading.status != ReadStatus::Ok) {
                    ShowFixedNotice(texts::kLibraryUnreadable);
                } else {
                    ShowAA(target, reading);
                    RefillAnchors(reading, FLibrary, *FView, *this, *this);
                }
                ShowPosition();
                UpdateNavButtons();
            }
        }
    });
    WatchLibrary();
    emit AACountTaken(FAACount);
    emit AAShown(FCurrentAA);
}

void TForm1::TurnTo(int index)
{
    Page(index);
    emit AAShown(FCurrentAA);
}

void TForm1::GoToAA(int index)
{
    if (FAACount > 0) // without a library there are no fields to refill
        TurnTo(index);
}

void TForm1::Button1Click()
{
    TurnTo(FCurrentAA - 10);
}
void TForm1::Button2Click()
{
    TurnTo(FCurrentAA - 1);
}
void TForm1::Button3Click()
{
    TurnTo(FCurrentAA + 1);
}
void TForm1::Button4Click()
{
    TurnTo(FCurrentAA + 10);
}

// --- notices ---

void TForm1::ShowNotice(const AnsiString &text)
{
    ShowNoticeText(ToQString(text));
}

void TForm1::ShowFixedNotice(const char *utf8)
{
    ShowNoticeText(Utf8(utf8));
}

void TForm1::AddNotice(const QString &text)
{
    if (NoticePanel->text().isEmpty())
        ShowNoticeText(text);
}

void TForm1::ShowNoticeText(const QString &text)
{
    NoticePanel->setText(text);
    RestartNoticeTimer();
}

void TForm1::RestartNoticeTimer()
{
    if (Timer1->isActive())
        Timer1->stop();
    Timer1->start(kNoticeMs);
}

void TForm1::Timer1Timer()
{
    NoticePanel->clear();
    Timer1->stop();
}

// --- stay on top and the checker toggle ---

void TForm1::ApplyStayOnTop()
{
    SetStayOnTop(this, CheckBox1->isChecked());
    emit StayOnTopChanged(CheckBox1->isChecked());
}

void TForm1::CheckBox1KeyUp()
{
    ApplyStayOnTop();
}
void TForm1::CheckBox1MouseUp()
{
    ApplyStayOnTop();
}

void TForm1::CheckBox2KeyUp()
{
    emit CheckerBoxToggled(CheckBox2->isChecked());
}
void TForm1::CheckBox2MouseUp()
{
    CheckBox2KeyUp();
}

void TForm1::UntickCheckBox2()
{
    CheckBox2->setChecked(false); // the box acts on releases only, so nothing runs here
}

// --- the copy ---

void TForm1::Button5Click()
{
    RunReported(*this, texts::kCopyFailed, [this] {
        // Without a library no AA is shown and no field exists: the clipboard is left alone.
        if (FieldCount() == 0) {
            ShowFixedNotice(texts::kNothingToCopy);
            return;
        }
        // The library gone or unreadable: nothing is copied and no number is lost.
        const AAReading reading = FLibrary.Read(FCurrentAA);
        if (reading.status != ReadStatus::Ok) {
            ShowFixedNotice(texts::kLibraryUnreadable);
            return;
        }
        FChangePending = FChangePending || reading.changed; // told at the next page turn
        if (!AllAnchorsFilled(reading, FLibrary, *this) &&
            !AskWarningYesNo(this, Utf8(texts::kWarningTitle), Utf8(texts::kWarningText),
                             Utf8(texts::kYes), Utf8(texts::kNo))) {
            FocusField(FirstEmptyShownField()); // where the missing number goes
            return;
        }
        Memo1->selectAll();
        // An AA without lines copies nothing: the clipboard keeps what it holds, and the
        // notice and the emptying of the fields follow all the same. Otherwise the numbers
        // stay in their fields unless the clipboard really holds the reply.
        const AnsiString text = FView->Text();
        if (!text.empty() && !CopyToClipboard(ToQString(text))) {
            ShowFixedNotice(texts::kCopyFailed);
            return;
        }
        ShowFixedNotice(texts::kCopied);
        RememberCopy(reading.text, texts::kCopied);
        ClearAnchorEdits();
        FocusField(1); // the next reply's number goes in first
    });
}

void TForm1::SetFavorites(FavoritesStore *favorites)
{
    FFavorites = favorites;
}

void TForm1::RememberCopy(const AnsiString &aaBytes, const char *copied)
{
    if (FFavorites == nullptr)
        return;
    FFavorites->RecordCopy(FCurrentAA, aaBytes, TitleOfText(aaBytes));
    if (!SaveFavorites(*FFavorites, FSettingsDir)) // the copy's own notice stays, ours beside it
        ShowNoticeText(Utf8(copied) + QStringLiteral("　") + Utf8(notices::kFavoritesSaveFailed));
    emit FavoritesChanged();
}

// --- reply-number fields ---

void TForm1::CreateAnchorEdits()
{
    FFieldsCreated = true;
    for (int k = 1; k <= kMaxAnchorFields; ++k)
        FLastInserted[k].clear();
}

TLabeledEdit *TForm1::AnchorEdit(int k)
{
    if (!FFieldsCreated || k < 1 || k > kMaxAnchorFields)
        return nullptr;
    BuildAnchorEdits(k);
    return FBuiltEdits[k];
}

// Builds fields FBuiltCount + 1 to `upTo`, in order, each as the designed loop makes it; a
// field built after the fields were first shown starts hidden, its label with it.
void TForm1::BuildAnchorEdits(int upTo)
{
    for (int k = FBuiltCount + 1; k <= upTo; ++k) {
        auto *edit = new TLabeledEdit(GroupBox1);
        edit->EditLabel()->setText(QString::number(k));
        connect(edit, &TLabeledEdit::Changed, this,
                [this, k] { InsertReplyNumber(k, *FView, *this, *this); });
        edit->resize(50, edit->sizeHint().height());
        edit->move(k % 2 == 1 ? 30 : 100, 30 + 20 * ((k - 1) / 2));
        edit->setVisible(false);
        edit->EditLabel()->setVisible(false);
        edit->PlaceLabel();
        // Fields join the tab order in their numbers' order, between ">>" and "ClipBoard".
        QWidget::setTabOrder(k == 1 ? static_cast<QWidget *>(Button4) : FBuiltEdits[k - 1], edit);
        FBuiltEdits[k] = edit;
        FBuiltCount = k;
    }
}

void TForm1::ShowAnchorEdits(int count)
{
    const int m = std::min(count, kMaxAnchorFields);
    BuildAnchorEdits(m);
    for (int k = 1; k <= m; ++k) {
        FBuiltEdits[k]->setVisible(true);
        FLastInserted[k].clear();
    }
    for (int k = m + 1; k <= FBuiltCount; ++k)
        FBuiltEdits[k]->setVisible(false);
    if (count != 0) {
        FBuiltEdits[1]->setFocus(Qt::TabFocusReason);
        FBuiltEdits[1]->selectAll();
    }
}

void TForm1::HideAnchorEdits()
{
    for (int k = 1; k <= FBuiltCount; ++k)
        FBuiltEdits[k]->setVisible(false);
}

void TForm1::ClearAnchorEdits()
{
    // A field not built yet holds no text, so emptying it would change nothing.
    for (int k = 1; k <= FBuiltCount; ++k)
        FBuiltEdits[k]->setText(QString());
}

int TForm1::ShownFieldOf(const QWidget *widget) const
{
    for (int k = 1; k <= FBuiltCount; ++k) {
        if (FBuiltEdits[k] == widget && FBuiltEdits[k]->isVisibleTo(GroupBox1))
            return k;
    }
    return 0;
}

int TForm1::FirstEmptyShownField() const
{
    for (int k = 1; k <= FBuiltCount; ++k) {
        if (FBuiltEdits[k]->isVisibleTo(GroupBox1) && FBuiltEdits[k]->text().isEmpty())
            return k;
    }
    return 0;
}

void TForm1::FocusField(int k)
{
    if (k >= 1 && k <= FBuiltCount && FBuiltEdits[k]->isVisibleTo(GroupBox1))
        FBuiltEdits[k]->setFocus(Qt::OtherFocusReason);
}

void TForm1::FreeAnchorEdits()
{
    for (int k = 1; k <= FBuiltCount; ++k) {
        delete FBuiltEdits[k]->EditLabel();
        delete FBuiltEdits[k];
        FBuiltEdits[k] = nullptr;
    }
    FBuiltCount = 0;
    FFieldsCreated = false;
}

int TForm1::FieldCount() const
{
    return FFieldsCreated ? kMaxAnchorFields : 0;
}

// A field not built yet reads as it would once built: its number on its label, no text.
AnsiString TForm1::FieldLabel(int field) const
{
    const TLabeledEdit *edit = FBuiltEdits.at(field);
    return edit != nullptr ? ToAnsi(edit->EditLabel()->text()) : std::to_string(field);
}

AnsiString TForm1::FieldText(int field) const
{
    const TLabeledEdit *edit = FBuiltEdits.at(field);
    return edit != nullptr ? ToAnsi(edit->text()) : AnsiString();
}

AnsiString TForm1::LastInserted(int k) const
{
    return FLastInserted.at(k);
}

void TForm1::SetLastInserted(int k, const AnsiString &text)
{
    FLastInserted.at(k) = text;
}

bool TForm1::StayOnTopChecked() const
{
    return CheckBox1->isChecked();
}

void TForm1::SetStayOnTopChecked(bool checked)
{
    CheckBox1->setChecked(checked); // handlers run on releases only, never here
}
