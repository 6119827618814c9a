/*
 * Recognizes numeric character references and builds on the header's ForEachDrawnChar: ReferenceAt
 * checks digits and the named character through DigitValue and IsDrawable, DrawnChars collects the
 * drawn characters, and HoldsReference tries ReferenceAt at each '&'.
 */
#include "platform/text/drawntext.h"

namespace {

// The digit's value, or -1 when c is no digit; letters count only when hex.
int DigitValue(char c, bool hex)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hex && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Controls and the line and paragraph separators would break the line or draw nothing.
bool IsDrawable(char32_t c)
{
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    const bool separator = c == 0x2028 || c == 0x2029;
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    return c <= 0x10FFFF && !control && !separator && !surrogate;
}

} // namespace

std::optional<NumericReference> ReferenceAt(std::string_view text)
{
    if (text.size() < 4 || text[0] != '&' || text[1] != '#')
        return std::nullopt;
    const bool hex = text[2] == 'x' || text[2] == 'X';
    const std::size_t first = hex ? 3 : 2;
    // U+10FFFF is seven decimal digits and six hexadecimal ones.
    const std::size_t maxDigits = hex ? 6 : 7;
    char32_t value = 0;
    std::size_t i = first;
    // One digit past the limit is read, so too many show as digits > maxDigits: "&#00000065;"
    // reads eight and is refused.
    for (; i < text.size() && i - first <= maxDigits; ++i) {
        const int digit = DigitValue(text[i], hex);
        if (digit < 0)
            break;
        value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    }
    const std::size_t digits = i - first;
    // The digits must end at ';'; for "&#12", i reaches the size.
    if (digits == 0 || digits > maxDigits || i >= text.size() || text[i] != ';' ||
        !IsDrawable(value))
        return std::nullopt;
    return NumericReference{value, i + 1};
}

std::vector<DrawnChar> DrawnChars(std::string_view bytes, References references)
{
    std::vector<DrawnChar> chars;
    chars.reserve(bytes.size());
    ForEachDrawnChar(bytes, references, [&](const DrawnChar &c) { chars.push_back(c); });
    return chars;
}

bool HoldsReference(std::string_view bytes)
{
    // Each '&' is tried, so "&&#65;" holds one at its second '&'.
    for (std::size_t at = bytes.find('&'); at != std::string_view::npos;
         at = bytes.find('&', at + 1)) {
        if (ReferenceAt(bytes.substr(at)))
            return true;
    }
    return false;
}
