#pragma once

#include "platform/desktop/outerbounds.h"
#include "platform/desktop/screen.h"

// Implements a window interface of outer bounds and screen size (`Base`, such as the
// settings' view of a window) over a top-level window's OuterBounds, so that every window
// answers the same way. The owner sets FBounds before the first call.
template <class Base> class OuterBoundsWindow : public Base
{
public:
    int Height() const override { return FBounds->Height(); }
    int Width() const override { return FBounds->Width(); }
    int Top() const override { return FBounds->Top(); }
    int Left() const override { return FBounds->Left(); }
    void SetHeight(int height) override { FBounds->SetHeight(height); }
    void SetWidth(int width) override { FBounds->SetWidth(width); }
    void SetTop(int top) override { FBounds->SetTop(top); }
    void SetLeft(int left) override { FBounds->SetLeft(left); }
    auto PrimaryScreenSize() const -> decltype(Base::PrimaryScreenSize()) override
    {
        const QSize s = ::PrimaryScreenSize();
        return {s.width(), s.height()};
    }

protected:
    OuterBounds *FBounds = nullptr;
};
