#include "checker/viewtext.h"

#include <QList>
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
    out.positions.insert(out.positions.end(), bytes.size(), position);
}

// One encode and one decode of the whole text, walked in step with it: a character is
// held when it decodes back to itself. False when the converter did not give exactly one
// character per code point (it drops a lone surrogate at the end, for one).
bool BuildInStep(const QString &text, ViewText &out)
{
    const AnsiString encoded = ToAnsi(text);
    const QList<uint> back = ToQString(encoded).toUcs4();
    const size_t total = encoded.size();
    // Line breaks take two bytes where the converter gave one: room for a break a line.
    out.bytes.reserve(total + total / 8 + 64);
    out.positions.reserve(total + total / 8 + 64);
    const QChar *units = text.constData();
    const qsizetype size = text.size();
    const uint *decoded = back.constData();
    const qsizetype decodedSize = back.size();
    size_t b = 0;
    qsizetype k = 0;
    for (qsizetype i = 0; i < size;) {
        char32_t c = units[i].unicode();
        int length = 1;
        if (units[i].isHighSurrogate() && i + 1 < size && units[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(units[i], units[i + 1]);
            length = 2;
        }
        if (b >= total || k >= decodedSize)
            return false;
        const size_t bytes = IsLeadByte(static_cast<unsigned char>(encoded[b])) ? 2 : 1;
        if (b + bytes > total)
            return false;
        const int position = static_cast<int>(i);
        if (IsLineBreak(c)) {
            out.bytes.append(kLineBreak);
            out.positions.insert(out.positions.end(), kLineBreak.size(), position);
        } else if (decoded[k] == c && c != kReplacement) {
            out.bytes.push_back(encoded[b]);
            out.positions.push_back(position);
            if (bytes == 2) {
                out.bytes.push_back(encoded[b + 1]);
                out.positions.push_back(position);
            }
        }
        b += bytes;
        ++k;
        i += length;
    }
    return b == total && k == decodedSize;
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

ViewText BuildViewText(const QString &text)
{
    ViewText out;
    if (BuildInStep(text, out))
        return out;
    out = ViewText();
    BuildByCharacter(text, out);
    return out;
}
