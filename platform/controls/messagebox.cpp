#include "platform/controls/messagebox.h"

#include <QEvent>
#include <QMessageBox>
#include <QPushButton>

#include "platform/desktop/outerbounds.h"
#include "platform/desktop/screen.h"
#include "platform/desktop/stayontop.h"

namespace {

// Keeps a box centred on the primary screen by its outer frame. The frame is known only
// once the window manager has framed the box: until then the owner's frame stands in.
class CentreByFrame final : public QObject
{
public:
    CentreByFrame(QWidget *box, QMargins guess) : QObject(box), box_(box)
    {
        box->installEventFilter(this);
        Centre(guess);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched == box_ &&
            (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show)) {
            const QMargins frame = FrameMargins(box_);
            if ((!frame.isNull() && frame != frame_) || box_->size() != size_)
                Centre(frame.isNull() ? frame_ : frame);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Centre(QMargins frame)
    {
        frame_ = frame;
        size_ = box_->size();
        const QSize outer = size_.grownBy(frame);
        const QSize screen = PrimaryScreenSize();
        box_->move((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2);
    }

    QWidget *box_;
    QMargins frame_;
    QSize size_;
};

void CentreAndRaise(QMessageBox &box, QWidget *owner)
{
    if (owner != nullptr && IsStayOnTop(owner))
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.adjustSize();
    new CentreByFrame(&box, owner != nullptr ? FrameMargins(owner->window()) : QMargins());
}

} // namespace

bool AskWarningYesNo(QWidget *owner, const QString &title, const QString &text, const QString &yes,
                     const QString &no, DefaultAnswer answer)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, owner);
    // One role for both, so the buttons stand in the order given on every desktop; a
    // Yes/No role pair would let the platform theme swap them.
    QPushButton *yesButton = box.addButton(yes, QMessageBox::ActionRole);
    QPushButton *noButton = box.addButton(no, QMessageBox::ActionRole);
    box.setDefaultButton(answer == DefaultAnswer::Yes ? yesButton : noButton);
    box.setEscapeButton(noButton);
    CentreAndRaise(box, owner);
    box.exec();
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
