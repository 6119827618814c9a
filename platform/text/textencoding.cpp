#include "platform/text/textencoding.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/text/codepage.h"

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

// What a lead byte starts: the sequence's length and the bounds of its second byte
// (tighter after E0, ED, F0 and F4: no overlong forms, surrogates or values past
// U+10FFFF). Length 0: the byte starts nothing.
struct Lead
{
    int length;
    int lower;
    int upper;
};

constexpr Lead LeadOfByte(int b)
{
    if (b >= 0xC2 && b <= 0xDF)
        return {2, 0x80, 0xBF};
    if (b >= 0xE0 && b <= 0xEF)
        return {3, b == 0xE0 ? 0xA0 : 0x80, b == 0xED ? 0x9F : 0xBF};
    if (b >= 0xF0 && b <= 0xF4)
        return {4, b == 0xF0 ? 0x90 : 0x80, b == 0xF4 ? 0x8F : 0xBF};
    return {0, 0, 0};
}

constexpr std::array<Lead, 256> kLeads = [] {
    std::array<Lead, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[static_cast<std::size_t>(b)] = LeadOfByte(b);
    return t;
}();

inline const Lead &LeadOf(unsigned char b)
{
    return kLeads[b];
}

// The sequence at p: its length with `cp` set when it is complete and valid, 0 when the
// input ends inside a sequence valid so far, -1 when it is invalid.
inline int DecodeAt(const unsigned char *p, const unsigned char *end, char32_t &cp)
{
    if (*p < 0x80) {
        cp = *p;
        return 1;
    }
    // Japanese text is mostly three-byte sequences: E1-EC and EE-EF take any trail bytes.
    if (end - p >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80 &&
        ((*p >= 0xE1 && *p <= 0xEC) || *p >= 0xEE) && *p <= 0xEF) {
        cp = (static_cast<char32_t>(*p & 0x0F) << 12) | (static_cast<char32_t>(p[1] & 0x3F) << 6) |
             (p[2] & 0x3F);
        return 3;
    }
    const Lead &lead = LeadOf(*p);
    if (lead.length == 0)
        return -1;
    cp = *p & (0xFFu >> (lead.length + 1));
    int lower = lead.lower;
    int upper = lead.upper;
    for (int k = 1; k < lead.length; ++k) {
        if (p + k >= end)
            return 0;
        const unsigned char c = p[k];
        if (c < lower || c > upper)
            return -1;
        cp = (cp << 6) | (c & 0x3F);
        lower = 0x80;
        upper = 0xBF;
    }
    return lead.length;
}

// Every BMP character's code page 932 form after the mapping, made once.
struct Form
{
    char bytes[2];
    unsigned char length;
};

struct Forms
{
    Forms()
    {
        for (char32_t cp = 0; cp < 0x10000; ++cp) {
            const std::string_view f = Cp932OfUnicode(MapForCp932(cp));
            Form &form = table[cp];
            form.length = static_cast<unsigned char>(f.size());
            for (std::size_t i = 0; i < f.size(); ++i)
                form.bytes[i] = f[i];
        }
    }
    std::vector<Form> table = std::vector<Form>(0x10000);
};

const Forms &TheForms()
{
    static const Forms forms;
    return forms;
}

// Writes "&#x...;" for `cp` at `out`; returns its length (at most 10).
int WriteReference(char32_t cp, char *out)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    int len = 0;
    out[len++] = '&';
    out[len++] = '#';
    out[len++] = 'x';
    bool started = false;
    for (int shift = 20; shift >= 0; shift -= 4) {
        const unsigned digit = (cp >> shift) & 0xF;
        if (digit != 0 || started || shift == 0) {
            out[len++] = kHex[digit];
            started = true;
        }
    }
    out[len++] = ';';
    return len;
}

} // namespace

std::string_view EncodingWindow(std::string_view head)
{
    head = head.substr(0, kEncodingWindow);
    return head.substr(0, head.find('\0'));
}

const char *UnreadEncodingOf(std::string_view head)
{
    // UTF-32's little-endian mark begins with UTF-16's, so it is asked for first.
    if (head.starts_with(std::string_view("\xFF\xFE\0\0", 4)) ||
        head.starts_with(std::string_view("\0\0\xFE\xFF", 4)))
        return "UTF-32";
    if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF"))
        return "UTF-16";
    return nullptr;
}

TextEncoding DecideEncoding(std::string_view head)
{
    if (head.starts_with(kUtf8Bom))
        return TextEncoding::Utf8;
    Utf8ToCp932 converter;
    AnsiString scratch;
    return converter.StartIfUtf8(EncodingWindow(head), scratch) ? TextEncoding::Utf8
                                                                : TextEncoding::Cp932;
}

std::string_view Cp932OfCodePoint(char32_t cp)
{
    if (cp >= 0x10000)
        return {};
    const Form &form = TheForms().table[cp];
    return std::string_view(form.bytes, form.length);
}

void Utf8ToCp932::Emit(char32_t cp, AnsiString &out)
{
    const std::string_view bytes = Cp932OfCodePoint(cp);
    if (!bytes.empty()) {
        out.append(bytes);
        return;
    }
    if (referenceStarts_)
        referenceStarts_->push_back(out.size());
    char ref[16];
    out.append(ref, static_cast<std::size_t>(WriteReference(cp, ref)));
    ++counts_.references;
}

Utf8Decoder::Step Utf8Decoder::Take(unsigned char b)
{
    if (needed_ == 0) {
        needed_done_ = 0;
        if (b < 0x80) {
            cp_ = b;
            return Step::Char;
        }
        const Lead &lead = LeadOf(b);
        if (lead.length == 0)
            return Step::Invalid;
        needed_ = lead.length - 1;
        cp_ = b & (0xFFu >> (lead.length + 1));
        lower_ = static_cast<unsigned char>(lead.lower);
        upper_ = static_cast<unsigned char>(lead.upper);
        return Step::More;
    }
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

bool Utf8ToCp932::TakeByte(unsigned char b, AnsiString &out)
{
    switch (decoder_.Take(b)) {
    case Utf8Decoder::Step::More:
        return true;
    case Utf8Decoder::Step::Char:
        sawLong_ = sawLong_ || decoder_.Length() >= 3;
        Emit(decoder_.CodePoint(), out);
        return true;
    case Utf8Decoder::Step::Invalid:
        Invalid(out);
        return true;
    case Utf8Decoder::Step::InvalidRetry:
        Invalid(out);
        return false; // the byte starts afresh
    }
    return true;
}

void Utf8ToCp932::Feed(std::string_view utf8, AnsiString &out)
{
    Convert<false>(utf8, out);
}

bool Utf8ToCp932::StartIfUtf8(std::string_view window, AnsiString &out)
{
    // A sequence cut off where the window ends is no fault of the file.
    return Convert<true>(window, out) && sawLong_;
}

template <bool kStopAtInvalid> bool Utf8ToCp932::Convert(std::string_view utf8, AnsiString &out)
{
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const auto *const end = p + utf8.size();
    const std::size_t invalidBefore = counts_.invalid;
    // A sequence begun in the previous chunk goes on byte by byte.
    while (p < end && decoder_.Pending()) {
        if (TakeByte(*p, out))
            ++p;
    }
    if (kStopAtInvalid && counts_.invalid != invalidBefore)
        return false;
    // Made at the first character beyond ASCII: a file of code page 932 bytes or of ASCII
    // alone is decided without it.
    const Forms *forms = nullptr;
    char buffer[4096];
    std::size_t n = 0;
    constexpr std::size_t kRoom = sizeof buffer - 16; // a reference takes at most 10 bytes
    while (p < end) {
        if (n >= kRoom) {
            out.append(buffer, n);
            n = 0;
        }
        if (*p < 0x80) {
            // Runs of ASCII in AAs are short: a plain loop beats a call.
            const unsigned char *limit =
                p + std::min<std::size_t>(static_cast<std::size_t>(end - p), kRoom - n);
            do {
                buffer[n++] = static_cast<char>(*p++);
            } while (p < limit && *p < 0x80);
            continue;
        }
        char32_t cp;
        const int len = DecodeAt(p, end, cp);
        if (len > 0) {
            p += len;
            sawLong_ = sawLong_ || len >= 3;
            if (forms == nullptr)
                forms = &TheForms();
            if (cp < 0x10000 && forms->table[cp].length != 0) {
                const Form &form = forms->table[cp];
                buffer[n] = form.bytes[0];
                buffer[n + 1] = form.bytes[1];
                n += form.length;
            } else {
                if (referenceStarts_)
                    referenceStarts_->push_back(out.size() + n);
                n += static_cast<std::size_t>(WriteReference(cp, buffer + n));
                ++counts_.references;
            }
            continue;
        }
        // A cut-off or invalid sequence: the byte-wise decoder takes it as it comes.
        out.append(buffer, n);
        n = 0;
        if (len == 0) {
            while (p < end)
                TakeByte(*p++, out);
            return true;
        }
        if (kStopAtInvalid)
            return false;
        do {
            if (TakeByte(*p, out))
                ++p;
        } while (p < end && decoder_.Pending());
    }
    out.append(buffer, n);
    return true;
}

void Utf8ToCp932::Finish(AnsiString &out)
{
    if (decoder_.Pending()) {
        decoder_.Reset();
        Invalid(out);
    }
}

AnsiString Cp932FromUtf8(std::string_view utf8, ConversionCounts *counts,
                         std::vector<std::size_t> *referenceStarts)
{
    Utf8ToCp932 converter;
    converter.RecordReferences(referenceStarts);
    AnsiString out;
    out.reserve(utf8.size());
    converter.Feed(utf8, out);
    converter.Finish(out);
    if (counts)
        *counts = converter.Counts();
    return out;
}
