#pragma once

#include <algorithm>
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

inline AnsiString FoldOneBytes(AnsiString s)
{
    for (char &c : s)
        c = FoldOneByte(c);
    return s;
}

// One character of a word: its bytes, and whether it is a reference unit (then its bytes
// are the reference, without the unit byte).
struct WordCharacter
{
    AnsiString bytes;
    bool reference = false;
};

inline std::vector<WordCharacter> WordCharacters(const AnsiString &word)
{
    std::vector<WordCharacter> chars;
    for (size_t i = 0; i < word.size();) {
        const size_t reference =
            word[i] == kReferenceUnit ? ReferenceLength(std::string_view(word).substr(i + 1)) : 0;
        if (reference > 0) {
            chars.push_back({word.substr(i + 1, reference), true});
            i += 1 + reference;
        } else {
            const AnsiString c = Characters(word.substr(i, 2)).front();
            chars.push_back({c, false});
            i += c.size();
        }
    }
    return chars;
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
        for (const auto &[c, reference] : WordCharacters(word)) {
            for (int p = 1; p <= static_cast<int>(text.size()); ++p) {
                const ByteKind kind = ByteKindAt(text, p);
                if (reference) {
                    // The same reference from a character's start, letters in either case.
                    if (kind == ByteKind::Single &&
                        FoldOneBytes(text.substr(static_cast<size_t>(p) - 1, c.size())) ==
                            FoldOneBytes(c))
                        marks.push_back(CharacterMark{p - 1, static_cast<int32_t>(c.size())});
                    continue;
                }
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

// What applying `sequence` in order leaves: the marked offsets once each (every byte a
// mark covers), and the last mark.
inline CharacterMarks FinalState(const std::vector<CharacterMark> &sequence)
{
    CharacterMarks state;
    std::vector<bool> seen;
    for (const CharacterMark &mark : sequence) {
        const auto end = static_cast<size_t>(mark.Offset + mark.Length);
        if (seen.size() < end)
            seen.resize(end, false);
        std::fill(seen.begin() + mark.Offset, seen.begin() + static_cast<std::ptrdiff_t>(end),
                  true);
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
