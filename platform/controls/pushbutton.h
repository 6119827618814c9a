#pragma once

#include <QPushButton>

// A push button that Enter presses while it has the focus, as Space does, on every
// desktop; it never becomes a window's default button.
class TButton : public QPushButton
{
public:
    explicit TButton(const QString &caption, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
