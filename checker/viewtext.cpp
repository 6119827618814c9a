#include "checker/viewtext.h"

#include <QList>
#include <algorithm>
#include <bit>
#include <string_view>

#include "platform/text/codepage.h"
#include "platform/text/qtext.h"

namespace {

constexpr std::string_view kLineBreak = "\r\n";

// The converter's own stand-in for what it cannot convert, never a character of the text.
constexpr char32_t kReplacement = 0xFFFD;

bool IsLineBreak(char32_t c)
{
    return c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// The code point at `i` and how many UTF-16 units it takes; a lone surrogate is its own.
char32_t CodePointAt(const QString &text, qsizetype i, int &units)
{
    units = 1;
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(c, text[i + 1]);
    }
    return c.unicode();
}

void Append(ViewText &out, std::string_view bytes, int position)
{
    out.bytes.append(bytes);
    out.positions.Append(bytes.size(), position);
}

// One encode and one decode of the whole text, walked in step with it: a character is
// held when it decodes back to itself. False when the converter did not give exactly one
// character per code point (it drops a lone surrogate at the end, for one).
bool BuildInStep(const QString &text, ViewText &out)
{
    const AnsiString encoded = ToAnsi(text);
    const QString back = ToQString(encoded);
    const size_t total = encoded.size();
    // Line breaks take two bytes where the converter gave one: room for a break a line.
    out.bytes.reserve(total + total / 8 + 64);
    out.positions.Reserve(total + total / 8 + 64);
    const QChar *units = text.constData();
    const qsizetype size = text.size();
    size_t b = 0;
    qsizetype k = 0;
    for (qsizetype i = 0; i < size;) {
        char32_t c = units[i].unicode();
        int length = 1;
        if (units[i].isHighSurrogate() && i + 1 < size && units[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(units[i], units[i + 1]);
            length = 2;
        }
        if (b >= total || k >= back.size())
            return false;
        const size_t bytes = IsLeadByte(static_cast<unsigned char>(encoded[b])) ? 2 : 1;
        if (b + bytes > total)
            return false;
        const int position = static_cast<int>(i);
        int backUnits = 1;
        const char32_t d = CodePointAt(back, k, backUnits);
        if (IsLineBreak(c)) {
            out.bytes.append(kLineBreak);
            out.positions.Append(kLineBreak.size(), position);
        } else if (d == c && c != kReplacement) {
            out.bytes.append(encoded, b, bytes);
            out.positions.Append(bytes, position);
        }
        b += bytes;
        k += backUnits;
        i += length;
    }
    return b == total && k == back.size();
}

// The same, one character at a time: slow, only for text the in-step walk cannot follow.
void BuildByCharacter(const QString &text, ViewText &out)
{
    for (qsizetype i = 0; i < text.size();) {
        int units = 1;
        const char32_t c = CodePointAt(text, i, units);
        const QString one = text.mid(i, units);
        if (IsLineBreak(c)) {
            Append(out, kLineBreak, static_cast<int>(i));
        } else {
            const AnsiString encoded = ToAnsi(one);
            if (c != kReplacement && !encoded.empty() && ToQString(encoded) == one)
                Append(out, encoded, static_cast<int>(i));
        }
        i += units;
    }
}

} // namespace

int BytePositions::operator[](size_t byte) const
{
    const size_t word = byte / 64;
    const unsigned bit = static_cast<unsigned>(byte % 64);
    // The starts after the word's first byte, up to this one.
    const uint64_t upTo = bit == 63 ? ~uint64_t(0) : (uint64_t(1) << (bit + 1)) - 1;
    int position = firsts_[word] + std::popcount(starts_[word] & upTo & ~uint64_t(1));
    auto jump = std::upper_bound(jumps_.begin(), jumps_.end(), word * 64,
                                 [](size_t b, const Jump &j) { return b < j.byte; });
    for (; jump != jumps_.end() && jump->byte <= byte; ++jump)
        position += jump->distance;
    return position;
}

void BytePositions::Append(size_t count, int position)
{
    for (size_t i = 0; i < count; ++i, ++size_) {
        if (size_ % 64 == 0) {
            starts_.push_back(0);
            firsts_.push_back(position);
        }
        if (i > 0)
            continue;
        starts_.back() |= uint64_t(1) << (size_ % 64);
        if (last_ >= 0 && position != last_ + 1 && size_ % 64 != 0)
            jumps_.push_back({size_, position - last_ - 1});
        last_ = position;
    }
}

void BytePositions::Reserve(size_t bytes)
{
    starts_.reserve(bytes / 64 + 1);
    firsts_.reserve(bytes / 64 + 1);
}

std::vector<int> BytePositions::ToVector() const
{
    std::vector<int> all(size_);
    for (size_t b = 0; b < size_; ++b)
        all[b] = (*this)[b];
    return all;
}

ViewText BuildViewText(const QString &text)
{
    ViewText out;
    if (BuildInStep(text, out))
        return out;
    out = ViewText();
    BuildByCharacter(text, out);
    return out;
}
