#pragma once

#include "checker/Unit2.h"
#include "mainwindow/checkerlink.h"

// The checker window as the main window needs it. It lives here because app/ is the one
// place that knows both windows: neither includes the other's header.
class CheckerAdapter final : public CheckerLink
{
public:
    explicit CheckerAdapter(TForm2 &checker) : checker_(checker) {}

    SettingsWindow &CheckerBounds() override;
    void SetCheckerVisible(bool visible) override;
    void RaiseChecker() override;

private:
    TForm2 &checker_;
};
