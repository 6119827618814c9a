#pragma once

#include <QCheckBox>

// A check box that reports every key and mouse-button release on it, after the release
// has had its effect on the box (a click or Space toggles it first).
class TCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    using QCheckBox::QCheckBox;

signals:
    void KeyReleased();
    void MouseReleased();

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
