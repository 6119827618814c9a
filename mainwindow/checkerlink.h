#pragma once

#include "settings/settingswindow.h"

// What the main window needs of the checker window: its bounds for the settings, and
// showing, hiding and raising it from CheckBox2.
class CheckerLink
{
public:
    virtual ~CheckerLink() = default;
    virtual SettingsWindow &CheckerBounds() = 0;
    virtual void SetCheckerVisible(bool visible) = 0;
    virtual void RaiseChecker() = 0;
};
