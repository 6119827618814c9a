/*
 * Passes each of the main window's checker requests straight to the TForm2 it was given.
 */
#include "app/checkeradapter.h"

SettingsWindow &CheckerAdapter::CheckerBounds()
{
    return checker_;
}

void CheckerAdapter::SetCheckerVisible(bool visible)
{
    checker_.setVisible(visible);
}

void CheckerAdapter::RaiseChecker()
{
    checker_.BringToFront();
}
