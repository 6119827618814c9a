#pragma once

#include <QString>
#include <QWidget>

// Which button Enter presses and the focus starts on.
enum class DefaultAnswer { Yes, No };

// A modal warning with two buttons, centred on the screen and in front of `owner` even
// while that stays on top. True only when `yes` was pressed; Esc and the close box answer
// `no`.
bool AskWarningYesNo(QWidget *owner, const QString &title, const QString &text, const QString &yes,
                     const QString &no, DefaultAnswer answer = DefaultAnswer::Yes);

// A modal box without icon and with a single "OK" button, centred on the screen.
void ShowMessageOK(QWidget *owner, const QString &caption, const QString &text);
