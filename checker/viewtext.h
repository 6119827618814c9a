#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/text/ansistring.h"

// For every byte of a text, the view position of the character the byte belongs to, in
// about a bit a byte: which bytes start a character, the position of every 64th byte, and
// where a character's position is more than one past the last one's (characters without
// bytes stood between them).
class BytePositions
{
public:
    size_t size() const { return size_; }
    int operator[](size_t byte) const;
    // Appends `count` bytes of one character at view position `position`, which is past
    // that of the character before.
    void Append(size_t count, int position);
    void Reserve(size_t bytes);
    std::vector<int> ToVector() const;

private:
    struct Jump
    {
        size_t byte;  // the first byte of the character
        int distance; // its position less one past the position before
    };
    size_t size_ = 0;
    int last_ = -1;
    std::vector<uint64_t> starts_; // bit i of word k: byte 64k + i starts a character
    std::vector<int> firsts_;      // per word: the position of its first byte
    std::vector<Jump> jumps_;      // ascending bytes
};

// The text of the checker's view as the code page 932 bytes its rules read, with, for
// every byte, the view position (UTF-16 index) of the character the byte belongs to.
struct ViewText
{
    AnsiString bytes;
    BytePositions positions; // one per byte of `bytes`
};

// Paragraph and line separators become CR LF, both bytes standing for the separator. A
// character the code page cannot hold (U+FFFD included) gives no bytes at all: no word can match it
// and it moves no other character's offset.
ViewText BuildViewText(const QString &text);
