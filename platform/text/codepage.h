#pragma once

#include <string_view>

#include "platform/text/ansistring.h"

// Code page 932 (Shift-JIS as Windows extends it), without any toolkit type.

// The bytes that begin a two-byte character: 0x81-0x9F and 0xE0-0xFC.
constexpr bool IsLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// A trail byte of a two-byte character: 0x40-0xFC but 0x7F.
constexpr bool IsTrailByte(unsigned char b)
{
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

// What a code the code page does not define decodes to here: U+FFFF is no character.
inline constexpr char16_t kNotCp932 = 0xFFFF;

// The Unicode character one code page 932 character decodes to: a single byte (`second`
// 0) or a lead byte and its trail byte; kNotCp932 for a code the code page does not define.
char16_t DecodeCharCp932(unsigned char first, unsigned char second = 0);
// The table behind it, for loops over many characters: a single byte at [byte], a two-byte
// code at [lead << 8 | trail].
const char16_t *Cp932DecodeTable();

// Upper-cases one character's bytes (one byte or two): decodes it, applies the simple
// Unicode upper-case mapping and encodes it back. A character that does not decode
// cleanly, or whose upper case the code page cannot hold, is returned unchanged.
AnsiString UpperCaseCharCp932(std::string_view ch);

// A fixed text of the program, written once in the UTF-8 source, as code page 932 bytes.
AnsiString AnsiFromUtf8(std::string_view utf8);

// Whether the bytes decode as exactly one character of the code page (no substitution).
bool IsValidCharCp932(std::string_view ch);

// The code page's own bytes for a Unicode character (one byte or two), as the code page
// encodes it; empty when the code page has no form that decodes back to it.
std::string_view Cp932OfUnicode(char32_t cp);
