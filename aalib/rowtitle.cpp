/*
 * Names an AA by its first line that carries a word. HoldsAWord walks a line one code page 932
 * character at a time, joining a lead byte and the byte after it into one code, and looks for two
 * word characters in a row. TitleOfText cuts the AA's bytes at each line break and returns the
 * first line that HoldsAWord accepts.
 */
#include "aalib/rowtitle.h"

#include "aalib/linesplitter.h"
#include "platform/text/codepage.h"

namespace {

bool IsWordCharacter(unsigned code)
{
    return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') ||
           (code >= 0xA6 && code <= 0xDD && code != 0xB0) || // half-width katakana
           (code >= 0x8260 && code <= 0x8279) ||             // full-width Latin capitals
           (code >= 0x8281 && code <= 0x829A) ||             // full-width Latin small letters
           (code >= 0x829F && code <= 0x82F1) ||             // hiragana
           (code >= 0x8340 && code <= 0x8396) ||             // katakana
           (code >= 0x839F && code <= 0x83D6) ||             // Greek
           (code >= 0x8440 && code <= 0x8491) ||             // Cyrillic
           (code >= 0x889F && code <= 0x9FFC) ||             // kanji, first and second levels
           (code >= 0xE040 && code <= 0xEAA4) ||             // kanji, second level
           (code >= 0xED40 && code <= 0xEEEC) ||             // NEC's selected IBM kanji
           (code >= 0xFA5C && code <= 0xFC4B);               // IBM's kanji
}

bool IsProlongedSoundMark(unsigned code)
{
    return code == 0x815B || code == 0xB0;
}

} // namespace

bool HoldsAWord(std::string_view line)
{
    int run = 0;
    for (std::size_t i = 0; i < line.size();) {
        unsigned code = static_cast<unsigned char>(line[i]);
        // A lead byte that is the line's last byte has no trail byte to join, so it is read on its
        // own.
        if (IsLeadByte(static_cast<unsigned char>(code)) && i + 1 < line.size()) {
            code = code << 8 | static_cast<unsigned char>(line[i + 1]);
            i += 2;
        } else {
            ++i;
        }
        // The mark only lengthens a run already begun, so it never starts one: a kana then the
        // mark gives run 1, then 2, and true, while the mark then a kana gives 0, then 1.
        if (IsWordCharacter(code) || (run > 0 && IsProlongedSoundMark(code))) {
            if (++run >= 2)
                return true;
        } else {
            run = 0;
        }
    }
    return false;
}

std::string TitleOfText(std::string_view aaText)
{
    const char *p = aaText.data();
    const char *const end = p + aaText.size();
    while (p < end) {
        const char *brk = FindLineBreak(p, end);
        const std::string_view line(p, static_cast<std::size_t>(brk - p));
        if (HoldsAWord(line))
            return std::string(line);
        p = brk;
        // Steps over the break. CR LF counts as one break, and a lone CR or LF as one. A break at
        // the very end stops the loop.
        if (p < end && *p++ == '\r' && p < end && *p == '\n')
            ++p;
    }
    // Empty text also ends here, with an empty title.
    return {};
}
