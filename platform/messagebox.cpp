/*
 * Shows modal message boxes, a warning with two answers and a plain OK note, centred on the
 * primary screen and kept above a stay-on-top owner. Each box gets its buttons first, then
 * CentreAndRaise, then exec, so adjustSize measures the box with its buttons.
 */
#include "platform/messagebox.h"

#include <QMessageBox>
#include <QPushButton>

#include "platform/screen.h"
#include "platform/stayontop.h"

namespace {

void CentreAndRaise(QMessageBox &box, QWidget *owner)
{
    // Without the same hint, the box could open behind an owner that stays on top.
    if (owner != nullptr && IsStayOnTop(owner))
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.adjustSize();
    const QSize screen = PrimaryScreenSize();
    // Screen 1920 wide and box 400 wide: x = (1920 - 400) / 2 = 760.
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
    // Esc counts as clicking noButton, so only a click on yes gives true.
    return box.clickedButton() == yesButton;
}

void ShowMessageOK(QWidget *owner, const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::NoButton, owner);
    QPushButton *ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    // Esc closes the box as OK does.
    box.setEscapeButton(ok);
    CentreAndRaise(box, owner);
    box.exec();
}
