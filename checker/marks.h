#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/ansistring.h"

// Which characters of a code page 932 text the checker shows bold red. No toolkit header.

enum class ByteKind { Single, Lead, Trail };

// The kind of the byte at 1-based `position` (1 to s.size()) of `s`; any other
// position holds no byte and reads as Single.
ByteKind ByteKindAt(std::string_view s, int position);

// One character to mark: the 0-based byte offset of its first byte, and always length 1.
struct CharacterMark
{
    int32_t Offset = 0;
    int32_t Length = 1;

    bool operator==(const CharacterMark &) const = default;
};

// Every text character equal to a character of a word, grouped by word character in
// word order, ascending offsets within one; a character found twice among the words
// gives its marks twice. One-byte characters fold a-z only; a text position that
// starts a two-byte character (or is a lead byte ending the text) matches when both
// characters upper-case to the same bytes.
std::vector<CharacterMark> FindCharacterMarks(std::string_view text,
                                              const std::vector<AnsiString> &words);
