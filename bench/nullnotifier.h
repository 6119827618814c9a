#pragma once

#include "platform/notices/notifier.h"

// Where a benchmark sends the notices it has no use for.
class NullNotifier final : public Notifier
{
public:
    void ShowNotice(const AnsiString &) override {}
};
