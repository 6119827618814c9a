// Any text and ticked words: the marks equal what the word-by-word walk leaves on the text.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <string>
#include <vector>

#include "checker/marks.h"
#include "fuzzinput.h"
#include "support/literalmarks.h"

namespace {

// A reference as a text holds it: "&#x" or "&#X", hexadecimal digits of either case, ";".
AnsiString ConsumeReference(FuzzedDataProvider &input)
{
    const bool upperX = input.ConsumeBool();
    const bool upperDigits = input.ConsumeBool();
    char reference[16];
    std::snprintf(reference, sizeof reference, upperDigits ? "&#%c%X;" : "&#%c%x;",
                  upperX ? 'X' : 'x', input.ConsumeIntegralInRange<unsigned>(0, 0x10FFFF));
    return reference;
}

// Where a reference goes: which one, and a place the input picks (taken modulo the length
// of the string it goes into, so it can be chosen before the string is).
struct Insertion
{
    size_t reference;
    size_t at;
};

std::vector<Insertion> ConsumeInsertions(FuzzedDataProvider &input, size_t references, int most)
{
    std::vector<Insertion> insertions;
    if (references == 0)
        return insertions;
    insertions.resize(input.ConsumeIntegralInRange<size_t>(0, static_cast<size_t>(most)));
    for (Insertion &insertion : insertions) {
        insertion.reference = input.ConsumeIntegralInRange<size_t>(0, references - 1);
        insertion.at = input.ConsumeIntegral<uint16_t>();
    }
    return insertions;
}

// Puts each reference, with `prefix` before it, at its place; a place may cut a two-byte
// character, as any byte may.
void Insert(const std::vector<Insertion> &insertions, const std::vector<AnsiString> &references,
            const AnsiString &prefix, AnsiString &s)
{
    for (const Insertion &insertion : insertions)
        s.insert(insertion.at % (s.size() + 1), prefix + references[insertion.reference]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    // Reference units in the words and their references in the text: nine bytes the fuzzer
    // would hardly meet by chance.
    std::vector<AnsiString> references(input.ConsumeIntegralInRange<std::size_t>(0, 3));
    for (AnsiString &reference : references)
        reference = ConsumeReference(input);
    std::vector<AnsiString> words(input.ConsumeIntegralInRange<std::size_t>(0, 4));
    for (AnsiString &word : words) {
        word = input.ConsumeRandomLengthString(12);
        Insert(ConsumeInsertions(input, references.size(), 2), references,
               AnsiString(1, kReferenceUnit), word);
    }
    const std::vector<Insertion> inText = ConsumeInsertions(input, references.size(), 4);
    AnsiString text = input.ConsumeRandomLengthString(2048);
    Insert(inText, references, "", text);

    const std::vector<CharacterMark> walk = literal::Marks(text, words);
    Check(FindCharacterMarks(text, words) == literal::FinalState(walk),
          "the marks differ from the literal walk's");
    auto expected = walk.rbegin();
    bool same = true;
    WalkMarksBackward(text, words, [&](const CharacterMark &mark) {
        same = same && expected != walk.rend() && *expected++ == mark;
        return same;
    });
    Check(same && expected == walk.rend(), "the walk read backwards differs from the literal one");
    return 0;
}
