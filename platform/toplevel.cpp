/*
 * Places and sizes top-level windows by their outer frame, switches their stay-on-top state, and
 * shows centred message boxes. OuterBounds is a child of its window and watches it through an
 * event filter, keeping the outer rectangle asked for. Each setter starts from the current frame
 * geometry, changes one edge or size, and applies the result. The filter applies it once more when
 * a frame first appears.
 */
#include "platform/toplevel.h"
#include "platform/windowfont.h"
#include "platform/windowsystem.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

// Parented to the window, so it is deleted with it.
OuterBounds::OuterBounds(QWidget *window)
    : QObject(window), window_(window), wanted_(window->frameGeometry()),
      reportsPosition_(WindowSystemPlacesWindows()), setPosition_(wanted_.topLeft())
{
    window->installEventFilter(this);
}

int OuterBounds::Height() const
{
    return window_->frameGeometry().height();
}
int OuterBounds::Width() const
{
    return window_->frameGeometry().width();
}
int OuterBounds::Top() const
{
    return reportsPosition_ ? window_->frameGeometry().top() : setPosition_.y();
}
int OuterBounds::Left() const
{
    return reportsPosition_ ? window_->frameGeometry().left() : setPosition_.x();
}

void OuterBounds::SetHeight(int height)
{
    // Re-read each time, so setting the height keeps the width and place the window has now.
    wanted_ = window_->frameGeometry();
    wanted_.setHeight(height);
    Apply();
}
void OuterBounds::SetWidth(int width)
{
    wanted_ = window_->frameGeometry();
    wanted_.setWidth(width);
    Apply();
}
void OuterBounds::SetTop(int top)
{
    wanted_ = window_->frameGeometry();
    wanted_.moveTop(top);
    setPosition_.setY(top);
    Apply();
}
void OuterBounds::SetLeft(int left)
{
    wanted_ = window_->frameGeometry();
    wanted_.moveLeft(left);
    setPosition_.setX(left);
    Apply();
}

namespace {

// The window manager's frame around the client area; none before the window is framed.
QMargins FrameOf(const QWidget *window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

} // namespace

void OuterBounds::Apply()
{
    applied_ = FrameOf(window_);
    // The client size is the outer size less the frame: an outer width of 656 with 4-pixel side
    // frames gives 648. Before framing the margins are zero, and 1 is the floor.
    window_->resize(std::max(1, wanted_.width() - applied_.left() - applied_.right()),
                    std::max(1, wanted_.height() - applied_.top() - applied_.bottom()));
    window_->move(wanted_.topLeft()); // a window's position is its frame's
}

bool OuterBounds::eventFilter(QObject *watched, QEvent *event)
{
    // Once the window manager has framed the window, make the frame fit what was asked.
    if (watched == window_ && !framed_ &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        const QMargins frame = FrameOf(window_);
        // The frame is null before the window manager frames the window. Once framed_ is set,
        // later events are ignored.
        if (!frame.isNull() && frame != applied_) {
            framed_ = true;
            Apply();
        }
    }
    // The event is not consumed.
    return QObject::eventFilter(watched, event);
}

OuterBounds *SetUpDesignedWindow(QWidget *window, const QString &caption, QSize client,
                                 QPoint position)
{
    window->setWindowTitle(caption);
    window->setFont(WindowFont());
    window->setBackgroundRole(QPalette::Button);
    window->setAutoFillBackground(true);
    // Done before OuterBounds exists, so its first wanted rectangle holds the designed client
    // size.
    window->resize(client);
    auto *bounds = new OuterBounds(window);
    // Each setter re-reads the frame, so the left edge set here survives SetTop.
    bounds->SetLeft(position.x());
    bounds->SetTop(position.y());
    return bounds;
}

void SetStayOnTop(QWidget *window, bool on)
{
    // The native window's flags, not the widget's: changing the widget's flags would
    // hide the window.
    window->winId();
    QWindow *handle = window->windowHandle();
    if (handle == nullptr)
        return;
    Qt::WindowFlags flags = handle->flags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    handle->setFlags(flags);
}

bool IsStayOnTop(const QWidget *window)
{
    // A widget without a native window reads as not on top; unlike SetStayOnTop, this does not
    // create one.
    const QWindow *handle = window->windowHandle();
    return handle != nullptr && handle->flags().testFlag(Qt::WindowStaysOnTopHint);
}

QSize PrimaryScreenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

namespace {

void CentreAndRaise(QMessageBox &box, QWidget *owner)
{
    if (owner != nullptr && IsStayOnTop(owner))
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Sized before centring, so the width and height used below are final: a 300x120 box on a
    // 1920x1080 screen goes to (810, 480).
    box.adjustSize();
    const QSize screen = PrimaryScreenSize();
    box.move((screen.width() - box.width()) / 2, (screen.height() - box.height()) / 2);
}

} // namespace

bool AskWarningYesNo(QWidget *owner, const QString &title, const QString &text, const QString &yes,
                     const QString &no)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, owner);
    // One role for both, so the buttons stand in the order given on every desktop; a
    // Yes/No role pair would let the platform theme swap them.
    QPushButton *yesButton = box.addButton(yes, QMessageBox::ActionRole);
    QPushButton *noButton = box.addButton(no, QMessageBox::ActionRole);
    box.setDefaultButton(yesButton);
    box.setEscapeButton(noButton);
    CentreAndRaise(box, owner);
    box.exec();
    // Esc and the close box make the escape button the clicked one, so both give false.
    return box.clickedButton() == yesButton;
}

void ShowMessageOK(QWidget *owner, const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::NoButton, owner);
    QPushButton *ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    CentreAndRaise(box, owner);
    box.exec();
}
