// Any text and ticked words: the marks equal what the word-by-word walk leaves on the text.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "checker/marks.h"
#include "support/literalmarks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    std::vector<AnsiString> words(input.ConsumeIntegralInRange<std::size_t>(0, 4));
    for (AnsiString &word : words)
        word = input.ConsumeRandomLengthString(12);
    const AnsiString text = input.ConsumeRandomLengthString(2048);

    if (FindCharacterMarks(text, words) != literal::FinalState(literal::Marks(text, words))) {
        std::fprintf(stderr, "broken invariant: the marks differ from the literal walk's\n");
        std::abort();
    }
    return 0;
}
