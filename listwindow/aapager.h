#pragma once

// What the AA list needs of the main window: the range it pages through, the AA on
// display, and showing another one the way a page turn does.
class AAPager
{
public:
    virtual ~AAPager() = default;
    // The AA count taken when the main window was first shown; the list holds 0 to it.
    virtual int AACount() const = 0;
    virtual int CurrentAA() const = 0;
    virtual void ShowAAFromList(int index) = 0;
};
