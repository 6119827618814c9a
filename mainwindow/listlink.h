#pragma once

#include "settings/settingswindow.h"

// What the main window needs of the AA list window, which is made the first time it is
// asked for: showing it, its stay-on-top state, hiding it, and its bounds for the settings.
class ListLink
{
public:
    virtual ~ListLink() = default;
    // Shows, raises and activates the list, in the stay-on-top band or out of it.
    virtual void ShowList(bool stayOnTop) = 0;
    // Follows CheckBox1; a list not made yet takes it when it is first shown.
    virtual void SetListStayOnTop(bool on) = 0;
    virtual void HideList() = 0;
    // The list's bounds; nullptr while it was never made, so nothing of it is saved.
    virtual const SettingsWindow *ListBounds() const = 0;
};
