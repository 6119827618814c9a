#pragma once

// The primary screen's full size in pixels, the taskbar included.
struct ScreenSize
{
    int width = 0;
    int height = 0;
};

// All the settings touch of a window: its outer bounds (frame and caption included), set and
// read back, and the primary screen's size for centring.
class SettingsWindow
{
public:
    virtual ~SettingsWindow() = default;

    virtual int Height() const = 0;
    virtual int Width() const = 0;
    virtual int Top() const = 0;
    virtual int Left() const = 0;
    // The window system may adjust a size; the getters then report what it made of it.
    virtual void SetHeight(int height) = 0;
    virtual void SetWidth(int width) = 0;
    virtual void SetTop(int top) = 0;
    virtual void SetLeft(int left) = 0;

    virtual ScreenSize PrimaryScreenSize() const = 0;
};

// The main window adds its stay-on-top box CheckBox1.
class MainSettingsWindow : public SettingsWindow
{
public:
    virtual bool StayOnTopChecked() const = 0;
    // Must run none of the box's handlers; the caller puts the state into effect afterwards.
    virtual void SetStayOnTopChecked(bool checked) = 0;
};
