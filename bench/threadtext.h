#pragma once

#include <random>
#include <string>
#include <vector>

#include "platform/text/ansistring.h"
#include "platform/text/codepage.h"

// A generated thread of `bytes` bytes of code page 932: pieces (UTF-8 here) drawn at
// random into lines of `minWidth` to `minWidth + widthRange - 1` bytes, each ended by CR LF.
inline AnsiString ThreadText(const std::vector<const char *> &utf8Pieces, size_t bytes,
                             unsigned seed, size_t minWidth, size_t widthRange)
{
    std::vector<AnsiString> pieces;
    for (const char *piece : utf8Pieces)
        pieces.push_back(AnsiFromUtf8(piece));
    std::mt19937 rng(seed);
    AnsiString text;
    text.reserve(bytes + minWidth + widthRange + 64);
    while (text.size() < bytes) {
        const size_t end = text.size() + minWidth + (widthRange > 1 ? rng() % widthRange : 0);
        while (text.size() < end)
            text += pieces[rng() % pieces.size()];
        text += "\r\n";
    }
    return text;
}

// A pasted thread of a bulletin board: Japanese posts with ASCII, names, IDs and anchors.
inline AnsiString PastedThread(size_t bytes, unsigned seed, size_t minWidth, size_t widthRange)
{
    return ThreadText({"ぴけら", "名無しさん", "それな", "けらけら", "ピケラ", "ﾜﾛﾀ",
                       "（´・ω・｀）", "です。", "ＡＢＣ", "abc ", "ABC ", ">>42 ", "ID:Qw3rTy ",
                       "2024/06/05(水) ", "www ", "http://x.jp/ "},
                      bytes, seed, minWidth, widthRange);
}
