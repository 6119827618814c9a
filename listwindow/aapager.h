#pragma once

// What the AA list needs of the main window: the range it pages through, the AA on
// display, showing another one the way a page turn does, and handing the keyboard back.
class AAPager
{
public:
    virtual ~AAPager() = default;
    // The AA count taken when the main window was first shown; the list holds 0 to it.
    virtual int AACount() const = 0;
    virtual int CurrentAA() const = 0;
    virtual void ShowAAFromList(int index) = 0;
    // Brings the main window forward and activates it, ready for the reply number.
    virtual void ReturnToMain() = 0;
};
