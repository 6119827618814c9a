// Any AA and any reply numbers without ">": after the numbers went in (typed one by one, or
// put back by RefillAnchors after a page turn), emptying the fields gives the AA back.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzzinput.h"
#include "aalib/aalibrary.h"
#include "aalib/replynumbers.h"
#include "support/fakefields.h"
#include "support/recordingnotifier.h"

namespace {

std::string WithoutAnchorSign(std::string text)
{
    std::erase(text, '>');
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    MakeFuzzDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const bool refill = input.ConsumeBool();
    const int typed = input.ConsumeIntegralInRange<int>(1, kMaxAnchorFields);
    FakeFields fields;
    for (int k = 1; k <= kMaxAnchorFields; ++k)
        fields.texts[k] = WithoutAnchorSign(input.ConsumeRandomLengthString(8));
    WriteFile(FuzzDir() + kDefinitionFileName, input.ConsumeRemainingBytesAsString());

    RecordingNotifier notifier;
    AALibrary library(FuzzDir(), notifier);
    VectorLineList view;
    Check(library.LoadAA(0, view), "the AA loads");
    const std::vector<AnsiString> stored = view.Lines();

    if (refill) {
        RefillAnchors(0, library, view, fields, notifier);
    } else {
        // Typed into one field, keystroke by keystroke.
        const AnsiString text = fields.texts[typed];
        for (std::size_t n = 0; n <= text.size(); ++n) {
            fields.texts[typed] = text.substr(0, n);
            InsertReplyNumber(typed, view, fields, notifier);
        }
    }
    for (int k = 1; k <= kMaxAnchorFields; ++k) {
        if (fields.texts[k].empty())
            continue;
        fields.texts[k].clear();
        InsertReplyNumber(k, view, fields, notifier);
    }
    Check(view.Lines() == stored, "emptying the fields restores the AA");
    Check(notifier.notices.empty(), "nothing fails");
    return 0;
}
