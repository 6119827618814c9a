#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>
#include <QWidget>

// A top-level window's outer bounds (frame and caption included), as the settings keep
// them. Until the window manager has framed the window its frame is unknown, so the
// wanted outer size is kept and applied again once the frame is known: a run that
// changes nothing then writes back what it read. The bounds read are the window
// system's; where it reports no position (Wayland), Top and Left stay the ones last set.
// A size is kept between 120 x 60 and the virtual desktop's size.
// The window manager's frame around a top-level window's client area; none before the
// window is framed.
QMargins FrameMargins(const QWidget *window);

class OuterBounds : public QObject
{
public:
    explicit OuterBounds(QWidget *window);

    int Height() const;
    int Width() const;
    int Top() const;
    int Left() const;
    void SetHeight(int height);
    void SetWidth(int width);
    void SetTop(int top);
    void SetLeft(int left);

    // Moves a window that lies wholly outside every screen so that it stands, title bar
    // first, on the primary screen; a window on any screen, even partly, stays put.
    void BringOnScreen();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Apply();
    QRect Reported() const;

    QWidget *window_;
    QRect wanted_; // outer rectangle asked for
    QMargins applied_;
    bool framed_ = false;
    bool reportsPosition_;
    QPoint setPosition_; // Top and Left as last set
};
