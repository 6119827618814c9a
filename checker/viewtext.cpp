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
    out.bytes.reserve(encoded.size() + 64);
    out.positions.reserve(encoded.size() + 64);
    size_t b = 0;
    qsizetype k = 0;
    for (qsizetype i = 0; i < text.size();) {
        int units = 1;
        const char32_t c = CodePointAt(text, i, units);
        if (b >= encoded.size() || k >= back.size())
            return false;
        const size_t length = IsLeadByte(static_cast<unsigned char>(encoded[b])) ? 2 : 1;
        if (b + length > encoded.size())
            return false;
        if (IsLineBreak(c))
            Append(out, kLineBreak, static_cast<int>(i));
        else if (back[k] == c && c != kReplacement)
            Append(out, std::string_view(encoded).substr(b, length), static_cast<int>(i));
        b += length;
        ++k;
        i += units;
    }
    return b == encoded.size() && k == back.size();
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
