/*
 * Runs the AA list window: a filter line, a list view over AAListModel backed by FIndex, a
 * read-only preview and a status line. Showing or activating the window reads the index again when
 * the definition file's stamp has changed. Each filter edit rebuilds the model's rows and tries to
 * keep the chosen AA. Choosing a row sets off the preview through the selection model, and Enter
 * or a double-click hands the AA to the pager. The model's rows point into FIndex, so they are
 * emptied before every reload.
 */
#include "listwindow/Unit3.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShowEvent>
#include <QSplitter>
#include <QVBoxLayout>

#include "aalib/aalibrary.h"
#include "aalib/linelist.h"
#include "listwindow/texts.h"
#include "platform/controls/designedwindow.h"
#include "platform/text/qtext.h"
#include "platform/desktop/stayontop.h"
#include "platform/controls/windowfont.h"
#include "settings/settings.h"

namespace {

constexpr QSize kDesignedClient(552, 452);

QString Utf8(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// FPath is built from dir before FDir takes it by move; FPath is declared first, so it is
// initialised first.
TForm3::TForm3(AnsiString dir, AAPager &pager, Notifier &notices)
    : FPath(dir + kDefinitionFileName), FDir(std::move(dir)), FPager(pager), FNotices(notices)
{
    FBounds = SetUpDesignedWindow(this, Utf8(listtexts::kCaption), kDesignedClient, QPoint(0, 0));
    // The controls must exist before FormCreate hands the window to LoadListSettings.
    CreateControls();
    FormCreate();
}

void TForm3::CreateControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    auto *filterRow = new QHBoxLayout;
    auto *filterLabel = new QLabel(Utf8(listtexts::kFilterLabel), this);
    Edit1 = new QLineEdit(this);
    Edit1->setPlaceholderText(Utf8(listtexts::kFilterHint));
    Edit1->setClearButtonEnabled(true);
    filterLabel->setBuddy(Edit1);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(Edit1, 1);
    layout->addLayout(filterRow);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    ListView1 = new QListView(splitter);
    FModel = new AAListModel(FIndex, ListView1);
    ListView1->setModel(FModel);
    ListView1->setUniformItemSizes(true); // no per-row layout over a hundred thousand rows
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setTextElideMode(Qt::ElideRight);
    Memo1 = new QPlainTextEdit(splitter);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setUndoRedoEnabled(false);
    Memo1->setFont(WindowFont()); // the AA at its real size, as the main window shows it
    splitter->addWidget(ListView1);
    splitter->addWidget(Memo1);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    layout->addWidget(splitter, 1);

    StatusLabel = new QLabel(this);
    KeysLabel = new QLabel(Utf8(listtexts::kKeys), this);
    KeysLabel->setWordWrap(true);
    layout->addWidget(StatusLabel);
    layout->addWidget(KeysLabel);

    setTabOrder(Edit1, ListView1);
    setTabOrder(ListView1, Memo1);
    // The filter line holds the focus from the start, so that keys which reach the window
    // before the window manager has activated it are typed into the filter, not dropped.
    Edit1->setFocus();

    connect(Edit1, &QLineEdit::textChanged, this, &TForm3::ApplyFilter);
    connect(ListView1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TForm3::ShowPreview);
    // A double-click passes no stay, so the main window takes the keyboard.
    connect(ListView1, &QListView::doubleClicked, this, [this](const QModelIndex &index) {
        ChooseRow(index.row());
        ShowChosenAA();
    });
    // The window filters key presses from all three controls, for Escape, Enter and the moving
    // keys.
    for (QWidget *w : {static_cast<QWidget *>(Edit1), static_cast<QWidget *>(ListView1),
                       static_cast<QWidget *>(Memo1)})
        w->installEventFilter(this);
}

void TForm3::FormCreate()
{
    LoadListSettings(FDir, *this, FNotices);
}

// --- the library and the filter ---

void TForm3::RefreshIfChanged()
{
    const FileStamp now = StampOf(FPath);
    // The first call always reads, because FLoaded starts false.
    if (FLoaded && now == FStamp)
        return;
    FLoaded = true;
    FStamp = now;        // taken before the read: a change while reading shows next time
    FModel->SetRows({}); // the rows point into what is read again
    FReadStatus = FIndex.Load(FPath);
    ApplyFilter();
}

void TForm3::ApplyFilter()
{
    // The chosen AA is kept across refiltering. If the new rows lack it, row 0 is chosen, and with
    // no rows at all the selection and the preview are cleared.
    const int keep = ChosenAA();
    std::vector<int> rows;
    if (FPager.AACount() > 0) {
        const QString text = Edit1->text();
        // The text is converted to the code page and back; text that does not survive the round
        // trip leaves the rows empty.
        const AnsiString bytes = ToAnsi(text);
        // A character the code page cannot hold is in no AA.
        if (ToQString(bytes) == text)
            rows = FIndex.Filter(bytes, FPager.AACount());
    }
    FModel->SetRows(std::move(rows));
    const int row = FModel->RowOfAA(keep);
    ChooseRow(row >= 0 ? row : 0);
    ShowStatus();
}

void TForm3::ShowStatus()
{
    if (FPager.AACount() < 0) {
        StatusLabel->setText(Utf8(listtexts::kNoFile));
    } else if (FPager.AACount() == 0) {
        StatusLabel->setText(Utf8(listtexts::kNoAA));
    } else if (FReadStatus != ReadStatus::Ok) {
        StatusLabel->setText(Utf8(listtexts::kReadFailed));
    } else {
        StatusLabel->setText(
            Utf8(listtexts::kCount).arg(FModel->rowCount()).arg(FPager.AACount() + 1));
    }
}

// --- choosing and showing ---

void TForm3::ChooseRow(int row)
{
    if (row < 0 || row >= FModel->rowCount()) {
        // Memo1 is cleared here as well, since clearing the current index emits no change when
        // none was set.
        ListView1->setCurrentIndex(QModelIndex());
        Memo1->clear();
        return;
    }
    const QModelIndex index = FModel->index(row);
    ListView1->setCurrentIndex(index);
    ListView1->scrollTo(index);
}

int TForm3::ChosenAA() const
{
    return FModel->AAOfRow(ListView1->currentIndex().row());
}

void TForm3::ShowPreview()
{
    const int aa = ChosenAA();
    if (aa < 0) {
        Memo1->clear();
        return;
    }
    VectorLineList lines;
    FIndex.AppendLines(aa, lines);
    AnsiString text;
    // The lines are joined by LF, with none after the last.
    for (int i = 0; i < lines.Count(); ++i) {
        if (i > 0)
            text += '\n';
        text += lines.Lines()[static_cast<std::size_t>(i)];
    }
    Memo1->setPlainText(ToQString(text));
}

void TForm3::ShowChosenAA(bool stay)
{
    const int aa = ChosenAA();
    if (aa < 0)
        return;
    FPager.ShowAAFromList(aa);
    // Unless stay is set, control goes back to the main window once it shows the AA.
    if (!stay)
        FPager.ReturnToMain();
}

// --- showing, hiding, keys ---

void TForm3::BringToFront()
{
    show();
    raise();
    activateWindow();
    // The filter gets the focus with all its text selected, so typing replaces it.
    Edit1->setFocus(Qt::OtherFocusReason);
    Edit1->selectAll();
}

void TForm3::SetStayOnTop(bool on)
{
    ::SetStayOnTop(this, on);
}

void TForm3::showEvent(QShowEvent *event)
{
    // The index is reloaded first, so the main window's current AA is looked up in fresh rows;
    // when the filter hides that AA, the earlier choice stands.
    RefreshIfChanged();
    const int row = FModel->RowOfAA(FPager.CurrentAA());
    if (row >= 0)
        ChooseRow(row);
    QWidget::showEvent(event);
}

bool TForm3::event(QEvent *event)
{
    // Activation also checks the file, so coming back from the main window picks up a changed
    // library.
    if (event->type() == QEvent::WindowActivate)
        RefreshIfChanged();
    return QWidget::event(event);
}

bool TForm3::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Escape:
        hide();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // In the preview, Enter is left to its default handling.
        if (watched == Memo1)
            break;
        ShowChosenAA((key->modifiers() & Qt::ShiftModifier) != 0);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (watched == Edit1) {
            // The filter line has no use for them: they move through the list.
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
            // A copy goes to the list because the original is addressed to the filter; returning
            // true keeps the line edit from acting on it.
            QCoreApplication::sendEvent(ListView1, &copy);
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm3::closeEvent(QCloseEvent *event)
{
    // Closing only hides the window, so the index, filter and choice are still there at the next
    // BringToFront.
    event->ignore(); // the window lives until the program ends
    hide();
}
