#pragma once

#include <QCheckBox>
#include <functional>

// A check box that reports every key and mouse-button release on it, after the release
// has had its effect on the box (a click or Space toggles it first).
class TCheckBox : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;

    std::function<void()> OnKeyUp;
    std::function<void()> OnMouseUp;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
