#include "checker/marks.h"

#include <algorithm>
#include <array>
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
// characters (only when it is one byte itself) and two-byte-rule ones.
struct WordChar
{
    uint32_t oneByteKey;
    bool hasOneByteKey;
    uint32_t upperKey;
};

WordChar WordCharKeys(const UpperKeys &keys, std::string_view word, CharAt ch)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(word[i]); };
    if (ch.length == 1)
        return {FoldOneByte(byte(ch.offset)), true, keys.oneByte[byte(ch.offset)]};
    return {0, false, keys.pair[(byte(ch.offset) << 8) | byte(ch.offset + 1)]};
}

} // namespace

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
// for; a character repeated among the words asks once.
struct WalkKeys
{
    std::vector<WordChar> wordChars;
    std::vector<int> slotOf;
    int slotCount = 0;
};

WalkKeys WordKeys(const UpperKeys &keys, const std::vector<AnsiString> &words)
{
    WalkKeys walk;
    walk.slotOf.assign(keys.count, kNoSlot);
    const auto want = [&](uint32_t key) {
        if (walk.slotOf[key] == kNoSlot)
            walk.slotOf[key] = walk.slotCount++;
    };
    for (const AnsiString &word : words) {
        ForEachCharacter(word, [&](CharAt ch, bool) {
            const WordChar wc = WordCharKeys(keys, word, ch);
            if (wc.hasOneByteKey)
                want(wc.oneByteKey);
            want(wc.upperKey);
            walk.wordChars.push_back(wc);
        });
    }
    return walk;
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
    ForEachCharacter(text, [&](CharAt ch, bool lead) {
        const int slot = walk.slotOf[TextKey(keys, text, ch, lead)];
        if (slot == kNoSlot)
            return;
        const auto offset = static_cast<int32_t>(ch.offset);
        marks.offsets.push_back(offset);
        lastOf[static_cast<size_t>(slot)] = offset;
    });

    // The walk ends with the last word character that matched anything, at its last match.
    for (auto wc = walk.wordChars.rbegin(); wc != walk.wordChars.rend(); ++wc) {
        int32_t last = lastOf[static_cast<size_t>(walk.slotOf[wc->upperKey])];
        if (wc->hasOneByteKey)
            last = std::max(last, lastOf[static_cast<size_t>(walk.slotOf[wc->oneByteKey])]);
        if (last >= 0) {
            marks.last = CharacterMark{last, 1};
            break;
        }
    }
    return marks;
}

void WalkMarksBackward(std::string_view text, const std::vector<AnsiString> &words,
                       const std::function<bool(int32_t offset)> &visit)
{
    if (text.empty() || words.empty())
        return;
    const UpperKeys &keys = Keys();
    const WalkKeys walk = WordKeys(keys, words);
    // Every text character some word character matches, with its slot, by ascending offset.
    std::vector<std::pair<int32_t, int>> matched;
    ForEachCharacter(text, [&](CharAt ch, bool lead) {
        const int slot = walk.slotOf[TextKey(keys, text, ch, lead)];
        if (slot != kNoSlot)
            matched.emplace_back(static_cast<int32_t>(ch.offset), slot);
    });
    for (auto wc = walk.wordChars.rbegin(); wc != walk.wordChars.rend(); ++wc) {
        for (auto m = matched.rbegin(); m != matched.rend(); ++m) {
            if (Matches(walk, *wc, m->second) && !visit(m->first))
                return;
        }
    }
}
