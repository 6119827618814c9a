#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How the AA list's filter reads code page 932 text so that it matches what an IME types in
// either width: each character is read as a code that both its forms share.
// - Half-width katakana read as the full-width ones, a half-width kana and the ﾞ or ﾟ after
//   it as the one voiced or semi-voiced kana ("ｶﾞ" is "ガ", "ﾊﾟ" is "パ", "ｳﾞ" is "ヴ"). A
//   mark after a kana that has no such form (or anywhere else) stays a character of its own,
//   the same as the full-width "゛" and "゜".
// - The half-width punctuation that goes with them ("｡｢｣､･ｰ") reads as its full-width form.
// - Full-width ASCII letters and digits read as the ASCII ones, and letters of either case
//   and width as the lower-case ASCII letter.
// - Hiragana are not read as katakana: a half-width form exists only for katakana, so a
//   poster never gets hiragana where they typed katakana by way of the width; and in AAs the
//   two say different things (katakana mostly sound effects and names, hiragana speech), so
//   "ドン" should not find every "どんな". An IME gives either script on request.
// Everything else (kanji, hiragana, symbols, ASCII punctuation) reads as its own bytes.
struct FoldedChar
{
    // Below 0x100: an ASCII character (letters in lower case) or a single byte of its own;
    // from 0x8100: the two bytes of a full-width character, lead byte first.
    std::uint16_t code = 0;
    // The bytes of the text it was read from: 1 or 2.
    std::uint8_t bytes = 0;
};

// The character of `text` that starts at byte `p` (a character start before its end). A
// lead byte at the very end reads as a single byte.
FoldedChar FoldChar(std::string_view text, std::size_t p);

// Whether the half-width kana `kana` and the ﾞ or ﾟ `mark` after it read as one character.
bool JoinsMark(unsigned char kana, unsigned char mark);
// Whether some mark after the half-width kana `kana` would read as one character with it.
bool TakesMark(unsigned char kana);

// One way of writing a character in the text: its bytes, and for an ASCII letter whether
// either case of it is meant (the byte then holds the lower-case letter).
struct CharForm
{
    std::string bytes;
    bool eitherCase = false;
    bool operator==(const CharForm &) const = default;
};

// Every way of writing the character that FoldChar reads as `code`, in order of their bytes.
std::vector<CharForm> FormsOf(std::uint16_t code);
