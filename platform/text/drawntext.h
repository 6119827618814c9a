#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/text/codepage.h"

// How code page 932 bytes are drawn, as the board draws them, without any toolkit type.

// A numeric character reference: its character and how many bytes it takes.
struct NumericReference
{
    char32_t character = 0;
    std::size_t length = 0;
};

// The well-formed numeric character reference that `text` begins with, if any: "&#", one to
// seven decimal digits, ";" or "&#x" (or "&#X"), one to six hexadecimal digits in either
// case, ";", naming a character from U+0001 to U+10FFFF that is neither a surrogate
// (U+D800-U+DFFF), a control character (U+0001-U+001F, U+007F-U+009F) nor the line or
// paragraph separator (U+2028, U+2029), which would break the line. Anything else
// ("&#;", "&#x;", "&#12" without ";", "&#x110000;", "&#xD800;", "&#0;", "&#00000065;",
// "& #1;", "&#x 41;") is no reference and stays text.
std::optional<NumericReference> ReferenceAt(std::string_view text);

// One drawn character: `length` bytes from `byte` drawn as `character`.
struct DrawnChar
{
    std::size_t byte = 0;
    std::size_t length = 0;
    char32_t character = 0;

    bool operator==(const DrawnChar &) const = default;
};

// What becomes of a numeric character reference: drawn as its character, or kept as the
// characters it is written with (what the clipboard gets).
enum class References { Drawn, Kept };

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Calls `each(DrawnChar)` for the characters the bytes are drawn as, in order. The bytes are
// read character by character from the first, so a trail byte never begins anything: a
// lead byte followed by a trail byte is one character of the code page; each byte the code
// page does not define (a lead byte without its trail byte, a two-byte code the code page
// lacks, 0x80, 0xA0, 0xFD-0xFF) is drawn as U+FFFD, a two-byte code taking both bytes, a lead
// byte before a byte that cannot trail it only itself; with References::Drawn each
// well-formed reference is its character.
template <class Each>
void ForEachDrawnChar(std::string_view bytes, References references, Each &&each)
{
    const char16_t *table = Cp932DecodeTable();
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == '&' && references == References::Drawn) {
            if (const std::optional<NumericReference> ref = ReferenceAt(bytes.substr(i))) {
                each(DrawnChar{i, ref->length, ref->character});
                i += ref->length;
                continue;
            }
        }
        if (IsLeadByte(b)) {
            const auto trail = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
            if (IsTrailByte(trail)) {
                const char16_t u = table[std::size_t{b} << 8 | trail];
                each(DrawnChar{i, 2, u == kNotCp932 ? kReplacementCharacter : u});
                i += 2;
                continue;
            }
            each(DrawnChar{i, 1, kReplacementCharacter});
            ++i;
            continue;
        }
        const char16_t u = table[b];
        each(DrawnChar{i, 1, u == kNotCp932 ? kReplacementCharacter : u});
        ++i;
    }
}

// The same as a list, for those who look at the characters more than once.
std::vector<DrawnChar> DrawnChars(std::string_view bytes, References references);

// Whether the bytes hold a well-formed numeric character reference.
bool HoldsReference(std::string_view bytes);
