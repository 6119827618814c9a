#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

// A top-level window's outer bounds (frame and caption included), as the settings keep
// them. Until the window manager has framed the window its frame is unknown, so the
// wanted outer size is kept and applied again once the frame is known: a run that
// changes nothing then writes back what it read. Where the window system reports no
// position (Wayland), Top and Left stay the ones last set, so that they are kept as read.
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Apply();

    QWidget *window_;
    QRect wanted_; // outer rectangle asked for
    QMargins applied_;
    bool framed_ = false;
    bool reportsPosition_;
    QPoint setPosition_; // Top and Left as last set
};

// Gives a top-level window its caption, the window font, the button-face background, the
// designed client size and the designed place of its frame; returns its outer bounds.
OuterBounds *SetUpDesignedWindow(QWidget *window, const QString &caption, QSize client,
                                 QPoint position);

// Puts the window in the window system's stay-on-top band, or takes it out, without
// hiding, moving or resizing it. Only this window is affected.
void SetStayOnTop(QWidget *window, bool on);
bool IsStayOnTop(const QWidget *window);

// The primary screen's full size, the taskbar or panels not subtracted.
QSize PrimaryScreenSize();

// A modal warning with two buttons, centred on the screen and in front of `owner` even
// while that stays on top. True only when `yes` was pressed; Esc and the close box answer
// `no`.
bool AskWarningYesNo(QWidget *owner, const QString &title, const QString &text, const QString &yes,
                     const QString &no);

// A modal box without icon and with a single "OK" button, centred on the screen.
void ShowMessageOK(QWidget *owner, const QString &caption, const QString &text);
