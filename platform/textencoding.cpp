/*
 * Decides whether a file's start is UTF-8 or code page 932, and converts UTF-8 to code page 932 as
 * it streams by. A byte-wise decoder checks each sequence, rejecting overlong forms, surrogates
 * and values above U+10FFFF. DecideEncoding and Utf8ToCp932 both drive it through Take and act on
 * the Step it returns. Each decoded character goes through MapForCp932 and the code page table;
 * those the table lacks are written as hexadecimal references.
 */
#include "platform/textencoding.h"

#include "platform/codepage.h"

namespace {

// Characters that text from other systems writes in a form code page 932 holds only as
// another character that looks the same.
char32_t MapForCp932(char32_t cp)
{
    switch (cp) {
    case 0x301C: // WAVE DASH
        return 0xFF5E;
    case 0x2016: // DOUBLE VERTICAL LINE
        return 0x2225;
    case 0x2212: // MINUS SIGN
        return 0xFF0D;
    case 0x00A2: // CENT SIGN
        return 0xFFE0;
    case 0x00A3: // POUND SIGN
        return 0xFFE1;
    case 0x00AC: // NOT SIGN
        return 0xFFE2;
    case 0x2014: // EM DASH
        return 0x2015;
    default:
        return cp;
    }
}

} // namespace

TextEncoding DecideEncoding(std::string_view head)
{
    // The mark is checked before the window and NUL cuts, so it decides alone, whatever follows
    // it.
    if (head.starts_with(kUtf8Bom))
        return TextEncoding::Utf8;
    head = head.substr(0, kEncodingWindow);
    // Without a NUL, find gives npos and substr keeps the whole window.
    head = head.substr(0, head.find('\0'));
    Utf8Decoder decoder;
    bool longSequence = false;
    for (const char c : head) {
        const Utf8Decoder::Step step = decoder.Take(static_cast<unsigned char>(c));
        if (step == Utf8Decoder::Step::Invalid || step == Utf8Decoder::Step::InvalidRetry)
            return TextEncoding::Cp932;
        // Two-byte sequences alone leave the answer at Cp932: C3 A9 gives Length 2, while E3 81 82
        // gives Length 3 and decides UTF-8.
        if (step == Utf8Decoder::Step::Char && decoder.Length() >= 3)
            longSequence = true;
    }
    // A sequence cut off where we stop looking is no fault of the file.
    return longSequence ? TextEncoding::Utf8 : TextEncoding::Cp932;
}

std::string_view Cp932OfCodePoint(char32_t cp)
{
    return Cp932OfUnicode(MapForCp932(cp));
}

void Utf8ToCp932::Emit(char32_t cp, AnsiString &out)
{
    const std::string_view bytes = Cp932OfCodePoint(cp);
    if (!bytes.empty()) {
        out.append(bytes);
        return;
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    char ref[16];
    int len = 0;
    ref[len++] = '&';
    ref[len++] = '#';
    ref[len++] = 'x';
    bool started = false;
    // Six digits from bit 20 down cover U+10FFFF. Leading zeros are skipped, and shift 0 always
    // writes one digit, so U+1F600 gives "1F600" and U+0000 gives "0". At most 10 characters are
    // written into ref.
    for (int shift = 20; shift >= 0; shift -= 4) {
        const unsigned digit = (cp >> shift) & 0xF;
        if (digit != 0 || started || shift == 0) {
            ref[len++] = kHex[digit];
            started = true;
        }
    }
    ref[len++] = ';';
    out.append(ref, static_cast<std::size_t>(len));
    ++counts_.references;
}

Utf8Decoder::Step Utf8Decoder::Take(unsigned char b)
{
    if (needed_ == 0) {
        // Cleared here so that Length() reports 1 for an ASCII character.
        needed_done_ = 0;
        if (b < 0x80) {
            cp_ = b;
            return Step::Char;
        }
        if (b >= 0xC2 && b <= 0xDF) {
            needed_ = 1;
            cp_ = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            needed_ = 2;
            cp_ = b & 0x0F;
            if (b == 0xE0)
                lower_ = 0xA0; // no overlong forms
            if (b == 0xED)
                upper_ = 0x9F; // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            needed_ = 3;
            cp_ = b & 0x07;
            if (b == 0xF0)
                lower_ = 0x90;
            if (b == 0xF4)
                upper_ = 0x8F; // nothing above U+10FFFF
        } else {
            return Step::Invalid;
        }
        return Step::More;
    }
    // The narrowed bounds set for E0, ED, F0 and F4 apply to the first continuation byte only and
    // are widened again just below. On failure the byte is not consumed: Reset lets it be tried as
    // a new start.
    if (b < lower_ || b > upper_) {
        Reset();
        return Step::InvalidRetry;
    }
    lower_ = 0x80;
    upper_ = 0xBF;
    cp_ = (cp_ << 6) | (b & 0x3F);
    if (++seen_ < needed_)
        return Step::More;
    needed_done_ = needed_;
    needed_ = 0;
    seen_ = 0;
    return Step::Char;
}

void Utf8Decoder::Reset()
{
    needed_ = 0;
    seen_ = 0;
    lower_ = 0x80;
    upper_ = 0xBF;
}

void Utf8ToCp932::Invalid(AnsiString &out)
{
    ++counts_.invalid;
    Emit(0xFFFD, out);
}

void Utf8ToCp932::Feed(std::string_view utf8, AnsiString &out)
{
    const char *p = utf8.data();
    const char *const end = p + utf8.size();
    while (p < end) {
        if (!decoder_.Pending()) {
            // Runs of ASCII are the same bytes in both encodings.
            const char *q = p;
            // Taken only between sequences, because a pending sequence must see each byte.
            while (q < end && static_cast<unsigned char>(*q) < 0x80)
                ++q;
            out.append(p, static_cast<std::size_t>(q - p));
            p = q;
            if (p == end)
                return;
        }
        switch (decoder_.Take(static_cast<unsigned char>(*p))) {
        case Utf8Decoder::Step::More:
            break;
        case Utf8Decoder::Step::Char:
            Emit(decoder_.CodePoint(), out);
            break;
        case Utf8Decoder::Step::Invalid:
            Invalid(out);
            break;
        case Utf8Decoder::Step::InvalidRetry:
            Invalid(out);
            // Without ++p. For C3 41: C3 is pending, 41 ends it as invalid, and then the loop
            // restarts, sending 41 out unchanged as 'A'.
            continue; // the byte starts afresh
        }
        ++p;
    }
}

void Utf8ToCp932::Finish(AnsiString &out)
{
    if (decoder_.Pending()) {
        // Reset first so that a later Feed starts clean; the cut-off sequence counts once,
        // whatever its length.
        decoder_.Reset();
        Invalid(out);
    }
}

AnsiString Cp932FromUtf8(std::string_view utf8, ConversionCounts *counts)
{
    Utf8ToCp932 converter;
    AnsiString out;
    // Only a first guess: references make the result longer, and three-byte characters come out
    // shorter.
    out.reserve(utf8.size());
    converter.Feed(utf8, out);
    converter.Finish(out);
    if (counts)
        *counts = converter.Counts();
    return out;
}
