#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "favorites/hash64.h"

// What finds an AA again in a library that changed: the hash of its bytes as the copy puts
// them on the clipboard when no reply number is typed, that is its lines as the definition
// file splits them, each followed by CR LF. A library saved again with LF or CR line ends,
// or as UTF-8, keeps its AAs' hashes.
using AAHash = std::uint64_t;

// The hash of one AA's bytes, its line breaks as in the file (or as the view holds them).
AAHash AAHashOf(std::string_view aaBytes);

// The hashes of every AA of a library, from its code page 932 bytes fed in chunks cut
// anywhere: AA k follows the k-th separator line, as the definition file numbers them; the
// first NUL ends the text, and bytes after it still make the AA they fall in.
class AAHashStream
{
public:
    // Called with each AA's number and hash as soon as the AA is complete.
    using Found = std::function<void(int aa, AAHash hash)>;
    explicit AAHashStream(Found found) : found_(std::move(found)) {}

    void Feed(std::string_view chunk);
    // The end of the input: hands on the last AA (none for no bytes at all).
    void Finish();
    // AAs handed on so far.
    int Count() const { return next_; }

private:
    // A whole line (without its break) that did not lie in one chunk.
    void CarriedLine(std::string_view line);
    void EndAA();

    Found found_;
    Hash64 hash_;
    std::string carry_;   // the unfinished line of earlier chunks
    bool skipLF_ = false; // the previous chunk ended with CR
    bool stopped_ = false;
    int next_ = 0;
    bool anyBytes_ = false;
    bool finished_ = false;
};
