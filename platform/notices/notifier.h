#pragma once

#include "platform/text/ansistring.h"

// Where the rules report their fixed failure texts (the main window's notice panel).
class Notifier
{
public:
    virtual ~Notifier() = default;
    virtual void ShowNotice(const AnsiString &text) = 0;
};
