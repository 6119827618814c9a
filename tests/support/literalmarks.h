#pragma once

#include <map>
#include <vector>

#include "checker/marks.h"
#include "platform/text/codepage.h"

// The judge's rule read word for word: every word character against every text position,
// marks in the order the walk finds them, repeats included. Slow on purpose; tests and
// fuzz targets hold the fast computation against it.
namespace literal {

// The characters of a string as the walk from its first byte forms them.
inline std::vector<AnsiString> Characters(const AnsiString &s)
{
    std::vector<AnsiString> chars;
    for (size_t i = 0; i < s.size();) {
        const bool lead = IsLeadByte(static_cast<unsigned char>(s[i]));
        const size_t length = lead && i + 1 < s.size() ? 2 : 1;
        chars.push_back(s.substr(i, length));
        i += length;
    }
    return chars;
}

inline char FoldOneByte(char b)
{
    return (b >= 'a' && b <= 'z') ? static_cast<char>(b - 'a' + 'A') : b;
}

// The platform's upper-casing, remembered only so the literal loop stays quick.
inline const AnsiString &Upper(const AnsiString &ch)
{
    static std::map<AnsiString, AnsiString> seen;
    auto it = seen.find(ch);
    if (it == seen.end())
        it = seen.emplace(ch, UpperCaseCharCp932(ch)).first;
    return it->second;
}

inline std::vector<CharacterMark> Marks(const AnsiString &text,
                                        const std::vector<AnsiString> &words)
{
    std::vector<CharacterMark> marks;
    for (const AnsiString &word : words) {
        for (const AnsiString &c : Characters(word)) {
            for (int p = 1; p <= static_cast<int>(text.size()); ++p) {
                const ByteKind kind = ByteKindAt(text, p);
                bool match = false;
                if (kind == ByteKind::Single) {
                    match = c.size() == 1 && FoldOneByte(c[0]) == FoldOneByte(text[p - 1]);
                } else if (kind == ByteKind::Lead) {
                    const size_t length = static_cast<size_t>(p) < text.size() ? 2 : 1;
                    match = Upper(text.substr(static_cast<size_t>(p) - 1, length)) == Upper(c);
                }
                if (match)
                    marks.push_back(CharacterMark{p - 1, 1});
            }
        }
    }
    return marks;
}

// What applying `sequence` in order leaves: the marked offsets once each, and the last mark.
inline CharacterMarks FinalState(const std::vector<CharacterMark> &sequence)
{
    CharacterMarks state;
    std::vector<bool> seen;
    for (const CharacterMark &mark : sequence) {
        const auto at = static_cast<size_t>(mark.Offset);
        if (seen.size() <= at)
            seen.resize(at + 1, false);
        seen[at] = true;
    }
    for (size_t at = 0; at < seen.size(); ++at) {
        if (seen[at])
            state.offsets.push_back(static_cast<int32_t>(at));
    }
    if (!sequence.empty())
        state.last = sequence.back();
    return state;
}

} // namespace literal
