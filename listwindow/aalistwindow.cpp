#include "listwindow/aalistwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QShowEvent>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <chrono>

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

// A row's text drawn within the row's room: the strokes of an AA's line ("＿" below it)
// never paint into the next row.
class RowInItsRoom final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        painter->save();
        painter->setClipRect(option.rect, Qt::IntersectClip);
        QStyledItemDelegate::paint(painter, option, index);
        painter->restore();
    }
};

} // namespace

AAListWindow::AAListWindow(AnsiString dir, Notifier &notices)
    : FPath(dir + kDefinitionFileName), FDir(std::move(dir)), FNotices(notices)
{
    FBounds = SetUpDesignedWindow(this, Utf8(listtexts::kCaption), kDesignedClient, QPoint(0, 0));
    CreateControls();
    ApplySavedBounds();
}

AAListWindow::~AAListWindow()
{
    StopFilter();
}

void AAListWindow::CreateControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    auto *filterRow = new QHBoxLayout;
    auto *filterLabel = new QLabel(Utf8(listtexts::kFilterLabel), this);
    FilterEdit = new QLineEdit(this);
    FilterEdit->setPlaceholderText(Utf8(listtexts::kFilterHint));
    FilterEdit->setClearButtonEnabled(true);
    filterLabel->setBuddy(FilterEdit);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(FilterEdit, 1);
    layout->addLayout(filterRow);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    AAList = new QListView(splitter);
    FModel = new AAListModel(FIndex, AAList);
    AAList->setModel(FModel);
    AAList->setUniformItemSizes(true); // no per-row layout over a hundred thousand rows
    AAList->setSelectionMode(QAbstractItemView::SingleSelection);
    AAList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AAList->setTextElideMode(Qt::ElideRight);
    AAList->setItemDelegate(new RowInItsRoom(AAList));
    Preview = new QPlainTextEdit(splitter);
    Preview->setReadOnly(true);
    Preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    Preview->setUndoRedoEnabled(false);
    Preview->setFont(WindowFont()); // the AA at its real size, as the main window shows it
    splitter->addWidget(AAList);
    splitter->addWidget(Preview);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    layout->addWidget(splitter, 1);

    StatusLabel = new QLabel(this);
    KeysLabel = new QLabel(Utf8(listtexts::kKeys), this);
    KeysLabel->setWordWrap(true);
    layout->addWidget(StatusLabel);
    layout->addWidget(KeysLabel);

    setTabOrder(FilterEdit, AAList);
    setTabOrder(AAList, Preview);
    // The filter line holds the focus from the start, so that keys which reach the window
    // before the window manager has activated it are typed into the filter, not dropped.
    FilterEdit->setFocus();

    connect(FilterEdit, &QLineEdit::textChanged, this, &AAListWindow::ApplyFilter);
    connect(AAList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &AAListWindow::ShowPreview);
    connect(AAList, &QListView::doubleClicked, this, [this](const QModelIndex &index) {
        ChooseRow(index.row());
        ShowChosenAA();
    });
    for (QWidget *w : {static_cast<QWidget *>(FilterEdit), static_cast<QWidget *>(AAList),
                       static_cast<QWidget *>(Preview)})
        w->installEventFilter(this);
}

void AAListWindow::ApplySavedBounds()
{
    LoadListSettings(FDir, *this, FNotices);
}

// --- the library and the filter ---

void AAListWindow::RefreshIfChanged()
{
    const FileIdentity now = IdentityOf(FPath);
    if (FLoaded && now == FStamp)
        return;
    FLoaded = true;
    FStamp = now; // taken before the read: a change while reading shows next time
    StopFilter(); // it reads through the index read again now
    FModel->SetRows({});
    FModel->ForgetTitles();
    FReadStatus = FIndex.Load(FPath);
    ApplyFilter();
}

void AAListWindow::StopFilter()
{
    if (FCancel)
        FCancel->store(true);
    if (FFilterThread.joinable())
        FFilterThread.join();
    FCancel.reset();
    ++FGeneration; // what it had still on its way is dropped
    FFiltering = false;
}

void AAListWindow::ApplyFilter()
{
    // A filter stopped before its chosen AA came keeps waiting for it.
    const int keep = FFiltering && (FKeepAhead || FModel->rowCount() == 0) ? FKeep : CurrentRowAA();
    StopFilter();
    FKeep = keep;
    FKeepAhead = false;
    FModel->SetRows({});
    if (FLastAA > 0 && FReadStatus == ReadStatus::Ok) { // never rows without their text
        const QString text = FilterEdit->text();
        const AnsiString bytes = ToAnsi(text);
        // A character the code page cannot hold is in no AA.
        if (text.isEmpty()) {
            FModel->SetRows(FIndex.Filter({}, FLastAA));
        } else if (ToQString(bytes) == text) {
            FFiltering = true;
            FCancel = std::make_shared<std::atomic<bool>>(false);
            const int generation = FGeneration;
            const int last = FLastAA;
            FFilterThread = std::thread([this, bytes, last, generation, cancel = FCancel] {
                FIndex.FilterInChunks(bytes, last, cancel.get(),
                                      [this, generation](std::vector<int> &&rows) {
                                          QMetaObject::invokeMethod(
                                              this,
                                              [this, generation, found = std::move(rows)] {
                                                  AddFound(generation, found);
                                              },
                                              Qt::QueuedConnection);
                                      });
                QMetaObject::invokeMethod(
                    this, [this, generation] { FilterDone(generation); }, Qt::QueuedConnection);
            });
        }
    }
    const int row = FModel->RowOfAA(keep);
    ChooseRow(row >= 0 ? row : 0);
    ShowStatus();
}

void AAListWindow::AddFound(int generation, const std::vector<int> &rows)
{
    if (generation != FGeneration)
        return;
    const bool first = FModel->rowCount() == 0;
    const int chosenBefore = CurrentRowAA();
    FModel->AppendRows(rows);
    const int keepRow = FModel->RowOfAA(FKeep);
    // Found in order: once the AAs found pass the one kept, it is not among them.
    if (FKeepAhead && keepRow < 0 && FModel->AAOfRow(FModel->rowCount() - 1) > FKeep)
        FKeepAhead = false;
    if (keepRow >= 0 && (first || (FKeepAhead && chosenBefore == FModel->AAOfRow(0)))) {
        FKeepAhead = false;
        ChooseRow(keepRow);
    } else if (first) {
        FKeepAhead = FKeep >= 0 && FKeep > FModel->AAOfRow(FModel->rowCount() - 1);
        ChooseRow(0);
    }
    ShowStatus();
}

void AAListWindow::FilterDone(int generation)
{
    if (generation != FGeneration)
        return;
    if (FFilterThread.joinable())
        FFilterThread.join();
    FCancel.reset();
    FFiltering = false;
    FKeepAhead = false;
    if (FModel->rowCount() == 0)
        ChooseRow(-1);
    ShowStatus();
}

void AAListWindow::ShowStatus()
{
    if (FLastAA < 0) {
        StatusLabel->setText(Utf8(listtexts::kNoFile));
    } else if (FLastAA == 0) {
        StatusLabel->setText(Utf8(listtexts::kNoAA));
    } else if (FReadStatus != ReadStatus::Ok) {
        StatusLabel->setText(
            Utf8(FIndex.RefusedAsTooBig() ? listtexts::kTooBig : listtexts::kReadFailed));
    } else {
        const int aasInRange = FLastAA + 1;
        StatusLabel->setText(Utf8(listtexts::kCount).arg(FModel->rowCount()).arg(aasInRange));
    }
}

// --- choosing and showing ---

void AAListWindow::ChooseRow(int row)
{
    if (row < 0 || row >= FModel->rowCount()) {
        AAList->setCurrentIndex(QModelIndex());
        Preview->clear();
        return;
    }
    const QModelIndex index = FModel->index(row);
    AAList->setCurrentIndex(index);
    AAList->scrollTo(index);
}

int AAListWindow::ChosenAA()
{
    SettleChoice();
    return CurrentRowAA();
}

int AAListWindow::CurrentRowAA() const
{
    return FModel->AAOfRow(AAList->currentIndex().row());
}

void AAListWindow::ShowPreview()
{
    const int aa = CurrentRowAA();
    if (aa < 0) {
        Preview->clear();
        return;
    }
    VectorLineList lines;
    FIndex.AppendLines(aa, lines);
    AnsiString text;
    for (int i = 0; i < lines.Count(); ++i) {
        if (i > 0)
            text += '\n';
        text += lines.Lines()[static_cast<std::size_t>(i)];
    }
    Preview->setPlainText(ToQString(text));
}

void AAListWindow::SettleChoice()
{
    // What the filter found so far waits in the queue; the rest may still be coming.
    while (FFiltering && (FModel->rowCount() == 0 || FKeepAhead)) {
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        if (FFiltering && (FModel->rowCount() == 0 || FKeepAhead))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void AAListWindow::ShowChosenAA(bool stay)
{
    SettleChoice(); // Enter typed right after the filter chooses the row it will choose
    const int aa = ChosenAA();
    if (aa < 0)
        return;
    emit AAChosen(aa, !stay);
}

// --- showing, hiding, keys ---

void AAListWindow::BringToFront()
{
    show();
    raise();
    activateWindow();
    FilterEdit->setFocus(Qt::OtherFocusReason);
    FilterEdit->selectAll();
}

void AAListWindow::SetStayOnTop(bool on)
{
    ::SetStayOnTop(this, on);
}

void AAListWindow::SetAARange(int lastAA)
{
    if (lastAA == FLastAA)
        return;
    FLastAA = lastAA;
    // Taken again while the list was filled (F5): the list follows at once.
    if (FLoaded) {
        RefreshIfChanged();
        ApplyFilter();
    }
}

void AAListWindow::SetCurrentAA(int index)
{
    FCurrentAA = index;
}

void AAListWindow::showEvent(QShowEvent *event)
{
    RefreshIfChanged();
    const int row = FModel->RowOfAA(FCurrentAA);
    if (row >= 0)
        ChooseRow(row);
    QWidget::showEvent(event);
}

bool AAListWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        RefreshIfChanged();
    return QWidget::event(event);
}

bool AAListWindow::eventFilter(QObject *watched, QEvent *event)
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
        if (watched == Preview)
            break;
        ShowChosenAA((key->modifiers() & Qt::ShiftModifier) != 0);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (watched == FilterEdit) {
            // The filter line has no use for them: they move through the list.
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
            QCoreApplication::sendEvent(AAList, &copy);
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void AAListWindow::closeEvent(QCloseEvent *event)
{
    event->ignore(); // the window lives until the program ends
    hide();
}
