#pragma once

#include <vector>

#include "platform/notices/notifier.h"

// Keeps every notice, so a test can say exactly what the user was told.
class RecordingNotifier final : public Notifier
{
public:
    void ShowNotice(const AnsiString &text) override { notices.push_back(text); }
    std::vector<AnsiString> notices;
};
