#include "aalib/widthfold.h"

#include <algorithm>
#include <array>

#include "platform/text/codepage.h"

namespace {

constexpr unsigned char kFirstHalfWidth = 0xA1;
constexpr unsigned char kLastHalfWidth = 0xDF;
constexpr unsigned char kVoicedMark = 0xDE;     // ﾞ
constexpr unsigned char kSemiVoicedMark = 0xDF; // ﾟ

// The full-width form of each half-width character from ｡ (0xA1) to ﾟ (0xDF).
constexpr std::array<std::uint16_t, kLastHalfWidth - kFirstHalfWidth + 1> kFullWidth = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342, // 。「」、・ヲァィ
    0x8344, 0x8346, 0x8348, 0x8383, 0x8385, 0x8387, 0x8362, 0x815B, // ゥェォャュョッー
    0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C, 0x834E, // アイウエオカキク
    0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E, // ケコサシスセソタ
    0x8360, 0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B, 0x836C, // チツテトナニヌネ
    0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D, 0x837E, // ノハヒフヘホマミ
    0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389, 0x838A, // ムメモヤユヨラリ
    0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B,         // ルレロワン゛゜
};

bool IsHalfWidth(unsigned char b)
{
    return b >= kFirstHalfWidth && b <= kLastHalfWidth;
}

// The kana that half-width kana `kana` and `mark` make together; 0 when they make none.
// Code page 932 has voiced forms for ｶ to ﾄ and ﾊ to ﾎ (each the code after the plain
// kana), semi-voiced ones for ﾊ to ﾎ (two after it), and ヴ for ｳﾞ.
std::uint16_t Joined(unsigned char kana, unsigned char mark)
{
    const bool ha = kana >= 0xCA && kana <= 0xCE; // ﾊﾋﾌﾍﾎ
    if (mark == kVoicedMark) {
        if (kana == 0xB3) // ｳ
            return 0x8394;
        if ((kana >= 0xB6 && kana <= 0xC4) || ha) // ｶ to ﾄ
            return static_cast<std::uint16_t>(kFullWidth[kana - kFirstHalfWidth] + 1);
    } else if (mark == kSemiVoicedMark && ha) {
        return static_cast<std::uint16_t>(kFullWidth[kana - kFirstHalfWidth] + 2);
    }
    return 0;
}

} // namespace

bool JoinsMark(unsigned char kana, unsigned char mark)
{
    return IsHalfWidth(kana) && Joined(kana, mark) != 0;
}

bool TakesMark(unsigned char kana)
{
    return JoinsMark(kana, kVoicedMark) || JoinsMark(kana, kSemiVoicedMark);
}

FoldedChar FoldChar(std::string_view text, std::size_t p)
{
    const auto b = static_cast<unsigned char>(text[p]);
    if (b < 0x80) {
        const bool upper = b >= 'A' && b <= 'Z';
        return {static_cast<std::uint16_t>(upper ? b + ('a' - 'A') : b), 1};
    }
    if (IsHalfWidth(b)) {
        if (p + 1 < text.size()) {
            const std::uint16_t joined = Joined(b, static_cast<unsigned char>(text[p + 1]));
            if (joined != 0)
                return {joined, 2};
        }
        return {kFullWidth[b - kFirstHalfWidth], 1};
    }
    if (!IsLeadByte(b) || p + 1 >= text.size())
        return {b, 1};
    const auto trail = static_cast<unsigned char>(text[p + 1]);
    if (b == 0x82) {
        if (trail >= 0x4F && trail <= 0x58) // ０ to ９
            return {static_cast<std::uint16_t>('0' + (trail - 0x4F)), 2};
        if (trail >= 0x60 && trail <= 0x79) // Ａ to Ｚ
            return {static_cast<std::uint16_t>('a' + (trail - 0x60)), 2};
        if (trail >= 0x81 && trail <= 0x9A) // ａ to ｚ
            return {static_cast<std::uint16_t>('a' + (trail - 0x81)), 2};
    }
    return {static_cast<std::uint16_t>(b << 8 | trail), 2};
}

std::vector<CharForm> FormsOf(std::uint16_t code)
{
    std::vector<CharForm> forms;
    const auto add = [&](std::string bytes) {
        const FoldedChar c = FoldChar(bytes, 0);
        if (c.code != code || c.bytes != bytes.size())
            return;
        const auto b = static_cast<unsigned char>(bytes[0]);
        const bool letter = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
        CharForm form{letter ? std::string(1, static_cast<char>(code)) : std::move(bytes), letter};
        if (std::find(forms.begin(), forms.end(), form) == forms.end())
            forms.push_back(std::move(form));
    };
    // The text reads no other bytes as `code` than these: single bytes, a half-width kana with
    // its mark, full-width letters and digits, and the character's own two bytes.
    for (int b = 0; b < 0x100; ++b)
        add(std::string(1, static_cast<char>(b)));
    for (int b = kFirstHalfWidth; b <= kLastHalfWidth; ++b) {
        for (const unsigned char mark : {kVoicedMark, kSemiVoicedMark})
            add({static_cast<char>(b), static_cast<char>(mark)});
    }
    for (int trail = 0x40; trail <= 0xFC; ++trail)
        add({'\x82', static_cast<char>(trail)});
    if (code >= 0x8100)
        add({static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)});
    std::sort(forms.begin(), forms.end(),
              [](const CharForm &a, const CharForm &b) { return a.bytes < b.bytes; });
    return forms;
}
