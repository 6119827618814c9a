#include "checker/marks.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "platform/text/codepage.h"

namespace {

// Keys 0-255 are folded one-byte characters; from kFirstUpperKey on, each key stands for
// one distinct result of the platform's upper-casing.
constexpr uint32_t kFirstUpperKey = 256;
constexpr int kNoSlot = -1;

unsigned char FoldOneByte(unsigned char b)
{
    return (b >= 'a' && b <= 'z') ? static_cast<unsigned char>(b - 'a' + 'A') : b;
}

// A reference's bytes as a key: its letters are one-byte characters and fold as they do.
AnsiString FoldedReference(std::string_view reference)
{
    AnsiString folded(reference);
    for (char &c : folded)
        c = static_cast<char>(FoldOneByte(static_cast<unsigned char>(c)));
    return folded;
}

// Every character the code page can form, upper-cased once: the platform call is far too
// slow to make per text position.
struct UpperKeys
{
    std::vector<uint32_t> pair;             // (lead << 8) | trail -> key of its upper case
    std::array<uint32_t, 256> oneByte = {}; // any byte standing alone -> key of its upper case
    uint32_t count = kFirstUpperKey;        // one past the largest key
};

UpperKeys BuildUpperKeys()
{
    UpperKeys keys;
    keys.pair.assign(size_t{1} << 16, 0);
    // Each distinct upper case gets its key the first time it is met: one-byte results
    // are filed at their byte, two-byte ones after the 256 of those.
    std::vector<uint32_t> interned(256 + (size_t{1} << 16), 0);
    const auto keyOf = [&](const AnsiString &ch) {
        const AnsiString upper = UpperCaseCharCp932(ch);
        const auto byte = [&](size_t i) { return static_cast<unsigned char>(upper[i]); };
        const size_t slot = upper.size() == 1 ? byte(0) : 256 + ((byte(0) << 8) | byte(1));
        if (interned[slot] == 0)
            interned[slot] = keys.count++;
        return interned[slot];
    };
    for (int b = 0; b < 256; ++b)
        keys.oneByte[b] = keyOf(AnsiString(1, static_cast<char>(b)));
    for (int lead = 0; lead < 256; ++lead) {
        if (!IsLeadByte(static_cast<unsigned char>(lead)))
            continue;
        for (int trail = 0; trail < 256; ++trail) {
            const char ch[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            keys.pair[(lead << 8) | trail] = keyOf(AnsiString(ch, 2));
        }
    }
    return keys;
}

const UpperKeys &Keys()
{
    static const UpperKeys keys = BuildUpperKeys();
    return keys;
}

// One character of a string walked from its start: where it begins and how long it is.
struct CharAt
{
    size_t offset;
    size_t length;
};

// The characters of `s` as the byte-kind walk forms them (a lead byte ending `s` alone).
template <typename Visit> void ForEachCharacter(std::string_view s, Visit visit)
{
    for (size_t i = 0; i < s.size();) {
        const bool lead = IsLeadByte(static_cast<unsigned char>(s[i]));
        const size_t length = (lead && i + 1 < s.size()) ? 2 : 1;
        visit(CharAt{i, length}, lead);
        i += length;
    }
}

// The characters of a word: a reference unit is one, its reference (the unit byte left
// out); the others as ForEachCharacter forms them.
template <typename Visit> void ForEachWordCharacter(std::string_view word, Visit visit)
{
    for (size_t i = 0; i < word.size();) {
        const size_t reference =
            word[i] == kReferenceUnit ? ReferenceLength(word.substr(i + 1)) : 0;
        if (reference > 0) {
            visit(CharAt{i + 1, reference}, true);
            i += 1 + reference;
        } else {
            const bool lead = IsLeadByte(static_cast<unsigned char>(word[i]));
            const size_t length = (lead && i + 1 < word.size()) ? 2 : 1;
            visit(CharAt{i, length}, false);
            i += length;
        }
    }
}

// The key a text position is filed under: how it compares is decided by its own kind.
uint32_t TextKey(const UpperKeys &keys, std::string_view text, CharAt ch, bool lead)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    if (!lead)
        return FoldOneByte(byte(ch.offset));
    if (ch.length == 1)
        return keys.oneByte[byte(ch.offset)];
    return keys.pair[(byte(ch.offset) << 8) | byte(ch.offset + 1)];
}

// A word character with the keys of the text positions it matches: one-byte text
// characters (only when it is one byte itself) and two-byte-rule ones, or for a reference
// unit the key of its reference; and the length of its marks.
struct WordChar
{
    uint32_t oneByteKey;
    bool hasOneByteKey;
    uint32_t upperKey;
    int32_t length;
};

WordChar WordCharKeys(const UpperKeys &keys, std::string_view word, CharAt ch)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(word[i]); };
    if (ch.length == 1)
        return {FoldOneByte(byte(ch.offset)), true, keys.oneByte[byte(ch.offset)], 1};
    return {0, false, keys.pair[(byte(ch.offset) << 8) | byte(ch.offset + 1)], 1};
}

} // namespace

size_t ReferenceLength(std::string_view s)
{
    constexpr size_t kDigitsFrom = 3; // after "&#x"
    constexpr size_t kMostDigits = 6;
    if (!s.starts_with("&#x") && !s.starts_with("&#X"))
        return 0;
    // One more byte than the longest reference needs: where its ';' would stand.
    s = s.substr(0, kDigitsFrom + kMostDigits + 1);
    const size_t end =
        std::min(s.find_first_not_of("0123456789ABCDEFabcdef", kDigitsFrom), s.size());
    if (end == kDigitsFrom || end == s.size() || s[end] != ';')
        return 0;
    return end + 1;
}

AnsiString WithReferenceUnits(std::string_view word, const std::vector<size_t> &referenceStarts)
{
    AnsiString out;
    out.reserve(word.size() + referenceStarts.size());
    size_t from = 0;
    for (const size_t start : referenceStarts) {
        out.append(word.substr(from, start - from));
        out += kReferenceUnit;
        from = start;
    }
    out.append(word.substr(from));
    return out;
}

ByteKind ByteKindAt(std::string_view s, int position)
{
    if (position < 1 || static_cast<size_t>(position) > s.size())
        return ByteKind::Single;
    const size_t p = static_cast<size_t>(position) - 1;
    // Lead-valued bytes directly before p pair up from the left; an odd run leaves p a trail.
    size_t run = 0;
    while (run < p && IsLeadByte(static_cast<unsigned char>(s[p - run - 1])))
        ++run;
    if (run % 2 == 1)
        return ByteKind::Trail;
    return IsLeadByte(static_cast<unsigned char>(s[p])) ? ByteKind::Lead : ByteKind::Single;
}

namespace {

// The word characters of `words` in walk order, and the slot of every key one of them asks
// for; a character repeated among the words asks once. The references of reference units
// get keys from the upper-casing's count on.
struct WalkKeys
{
    std::vector<WordChar> wordChars;
    std::vector<int> slotOf;
    int slotCount = 0;
    std::map<AnsiString, uint32_t> referenceKeys; // folded reference -> key
};

WalkKeys WordKeys(const UpperKeys &keys, const std::vector<AnsiString> &words)
{
    WalkKeys walk;
    walk.slotOf.assign(keys.count, kNoSlot);
    const auto want = [&](uint32_t key) {
        if (walk.slotOf[key] == kNoSlot)
            walk.slotOf[key] = walk.slotCount++;
    };
    const auto referenceKey = [&](std::string_view reference) {
        const auto [it, added] = walk.referenceKeys.try_emplace(
            FoldedReference(reference), static_cast<uint32_t>(walk.slotOf.size()));
        if (added)
            walk.slotOf.push_back(kNoSlot);
        return it->second;
    };
    for (const AnsiString &word : words) {
        ForEachWordCharacter(word, [&](CharAt ch, bool reference) {
            const WordChar wc =
                reference
                    ? WordChar{0, false,
                               referenceKey(std::string_view(word).substr(ch.offset, ch.length)),
                               static_cast<int32_t>(ch.length)}
                    : WordCharKeys(keys, word, ch);
            if (wc.hasOneByteKey)
                want(wc.oneByteKey);
            want(wc.upperKey);
            walk.wordChars.push_back(wc);
        });
    }
    return walk;
}

// A reference some reference unit asks for, standing in the text at `ch`.
struct TextReference
{
    int slot = kNoSlot;
    size_t length = 0;
};

TextReference ReferenceAt(const WalkKeys &walk, std::string_view text, CharAt ch, bool lead)
{
    if (lead || text[ch.offset] != '&')
        return {};
    const size_t length = ReferenceLength(text.substr(ch.offset));
    if (length == 0)
        return {};
    const auto it = walk.referenceKeys.find(FoldedReference(text.substr(ch.offset, length)));
    if (it == walk.referenceKeys.end())
        return {};
    return {walk.slotOf[it->second], length};
}

// Every match of a text character, by ascending offset: onMatch(slot, offset, length) for
// the character's slot, then for a reference it begins. The check for references is made
// only when a word asks for one: the plain walk stays as quick as it was.
template <bool kReferences, typename OnMatch>
void ForEachMatchOf(const UpperKeys &keys, const WalkKeys &walk, std::string_view text,
                    OnMatch onMatch)
{
    ForEachCharacter(text, [&](CharAt ch, bool lead) {
        if (const int slot = walk.slotOf[TextKey(keys, text, ch, lead)]; slot != kNoSlot)
            onMatch(slot, ch.offset, size_t{1});
        if constexpr (kReferences) {
            if (const TextReference reference = ReferenceAt(walk, text, ch, lead);
                reference.slot != kNoSlot)
                onMatch(reference.slot, ch.offset, reference.length);
        }
    });
}

template <typename OnMatch>
void ForEachMatch(const UpperKeys &keys, const WalkKeys &walk, std::string_view text,
                  OnMatch onMatch)
{
    if (walk.referenceKeys.empty())
        ForEachMatchOf<false>(keys, walk, text, onMatch);
    else
        ForEachMatchOf<true>(keys, walk, text, onMatch);
}

bool Matches(const WalkKeys &walk, const WordChar &wc, int slot)
{
    return slot == walk.slotOf[wc.upperKey] ||
           (wc.hasOneByteKey && slot == walk.slotOf[wc.oneByteKey]);
}

} // namespace

CharacterMarks FindCharacterMarks(std::string_view text, const std::vector<AnsiString> &words)
{
    CharacterMarks marks;
    if (text.empty() || words.empty())
        return marks;
    const UpperKeys &keys = Keys();
    const WalkKeys walk = WordKeys(keys, words);
    if (walk.wordChars.empty())
        return marks;

    // One pass over the text: the marked offsets, and per slot its last match.
    std::vector<int32_t> lastOf(static_cast<size_t>(walk.slotCount), -1);
    size_t covered = 0; // the offsets below it are marked already
    ForEachMatch(keys, walk, text, [&](int slot, size_t offset, size_t length) {
        lastOf[static_cast<size_t>(slot)] = static_cast<int32_t>(offset);
        for (size_t at = std::max(offset, covered); at < offset + length; ++at)
            marks.offsets.push_back(static_cast<int32_t>(at));
        covered = std::max(covered, offset + length);
    });

    // The walk ends with the last word character that matched anything, at its last match.
    for (auto wc = walk.wordChars.rbegin(); wc != walk.wordChars.rend(); ++wc) {
        int32_t last = lastOf[static_cast<size_t>(walk.slotOf[wc->upperKey])];
        if (wc->hasOneByteKey)
            last = std::max(last, lastOf[static_cast<size_t>(walk.slotOf[wc->oneByteKey])]);
        if (last >= 0) {
            marks.last = CharacterMark{last, wc->length};
            break;
        }
    }
    return marks;
}

void WalkMarksBackward(std::string_view text, const std::vector<AnsiString> &words,
                       const std::function<bool(const CharacterMark &mark)> &visit)
{
    if (text.empty() || words.empty())
        return;
    const UpperKeys &keys = Keys();
    const WalkKeys walk = WordKeys(keys, words);
    // Every text character some word character matches, with its slot, by ascending offset;
    // a reference's first byte can stand twice, as a character and as the reference.
    struct Match
    {
        CharacterMark mark;
        int slot;
    };
    std::vector<Match> matched;
    ForEachMatch(keys, walk, text, [&](int slot, size_t offset, size_t length) {
        matched.push_back({{static_cast<int32_t>(offset), static_cast<int32_t>(length)}, slot});
    });
    for (auto wc = walk.wordChars.rbegin(); wc != walk.wordChars.rend(); ++wc) {
        for (auto m = matched.rbegin(); m != matched.rend(); ++m) {
            if (Matches(walk, *wc, m->slot) && !visit(m->mark))
                return;
        }
    }
}

void WalkMarksBackward(std::string_view text, const std::vector<AnsiString> &words,
                       const std::function<bool(int32_t offset)> &visit)
{
    WalkMarksBackward(text, words,
                      [&visit](const CharacterMark &mark) { return visit(mark.Offset); });
}
