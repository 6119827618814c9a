#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/text/ansistring.h"

// Which characters of a code page 932 text the checker shows bold red. No toolkit header.

enum class ByteKind { Single, Lead, Trail };

// The kind of the byte at 1-based `position` (1 to s.size()) of `s`; any other
// position holds no byte and reads as Single.
ByteKind ByteKindAt(std::string_view s, int position);

// A character of a word that the UTF-8 reading wrote as its reference ("&#x1F600;" for a
// character code page 932 lacks) stands in the word as kReferenceUnit followed by the
// reference: one character, which marks the same reference in the text (letters in either
// case) as one mark over all its bytes. No word holds the byte otherwise (the first NUL
// ends a file's text), and before anything but a reference it is a byte like any other.
inline constexpr char kReferenceUnit = '\0';

// The length of the reference ("&#x" or "&#X", one to six hexadecimal digits, ";") that
// `s` begins with; 0 when it begins with none.
size_t ReferenceLength(std::string_view s);

// `word` with kReferenceUnit put before each reference at `referenceStarts` (ascending
// offsets of their '&' in `word`).
AnsiString WithReferenceUnits(std::string_view word, const std::vector<size_t> &referenceStarts);

// One mark: the 0-based byte offset of the character's first byte and length 1, or for a
// reference unit the reference's offset and length.
struct CharacterMark
{
    int32_t Offset = 0;
    int32_t Length = 1;

    bool operator==(const CharacterMark &) const = default;
};

// What a judge leaves on the text: every character that equals a character of a ticked
// word (each byte of a reference a unit marks: they are one-byte characters), and the
// mark the word-by-word walk applies last (the selection ends there).
// Marking a character twice looks as marking it once, so each offset appears once and the
// result grows with the text, never with word length times matches.
struct CharacterMarks
{
    std::vector<int32_t> offsets;      // ascending, distinct
    std::optional<CharacterMark> last; // nullopt when nothing matched

    bool empty() const { return offsets.empty(); }
    bool operator==(const CharacterMarks &) const = default;
};

// The marks of `text` for the ticked `words`. The walk it stands for goes word by word,
// character by character, and for each through the text by ascending offset; the last
// match of that walk is `last`. One-byte characters fold a-z only; a text position that
// starts a two-byte character (or is a lead byte ending the text) matches when both
// characters upper-case to the same bytes; a reference unit matches where the text holds
// its reference.
CharacterMarks FindCharacterMarks(std::string_view text, const std::vector<AnsiString> &words);

// The marks of that walk in reverse order, from its last: visit(offset) for each (a
// reference's first byte for its mark), repeats included, until visit returns false or
// the walk's start is reached.
void WalkMarksBackward(std::string_view text, const std::vector<AnsiString> &words,
                       const std::function<bool(int32_t offset)> &visit);
// The same walk with each whole mark: a view that selects each mark as the walk does needs
// a reference's length.
void WalkMarksBackward(std::string_view text, const std::vector<AnsiString> &words,
                       const std::function<bool(const CharacterMark &mark)> &visit);
