#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/text/ansistring.h"

// How a text file of ours is read: as code page 932 (byte for byte) or as UTF-8
// converted to code page 932. One decision and one conversion for the program and
// the importer.

enum class TextEncoding { Cp932, Utf8 };

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// How much of a file's start the decision looks at.
inline constexpr std::size_t kEncodingWindow = 64 * 1024;

// UTF-8 when `head` begins with a byte-order mark, or when it is valid UTF-8 up to its
// first NUL with at least one three- or four-byte sequence; code page 932 otherwise.
// `head` is the file's start (at most kEncodingWindow bytes are looked at); a sequence
// cut off at its end does not count against UTF-8.
TextEncoding DecideEncoding(std::string_view head);

// The name of an encoding the program does not read ("UTF-16", "UTF-32"), told by the
// byte-order mark `head` begins with; nullptr for any other start. Such a file read as
// code page 932 would end at its first NUL, which says nothing true about it.
const char *UnreadEncodingOf(std::string_view head);

// What a conversion had to change.
struct ConversionCounts
{
    std::size_t references = 0; // characters written as "&#x...;" (invalid bytes included)
    std::size_t invalid = 0;    // invalid UTF-8 sequences, each taken as U+FFFD
};

// The code page 932 form of one Unicode character, after the mapping of the characters
// that other systems write in another form (U+301C to U+FF5E and the like); empty when
// the code page cannot hold it.
std::string_view Cp932OfCodePoint(char32_t cp);

// Decodes UTF-8 one byte at a time. Invalid input is taken as the WHATWG decoder takes it:
// each maximal start of a sequence that cannot go on counts as one invalid sequence.
class Utf8Decoder
{
public:
    enum class Step {
        More,        // the byte began or continued a sequence
        Char,        // a character is complete: CodePoint(), Length()
        Invalid,     // an invalid sequence ended with this byte
        InvalidRetry // an invalid sequence ended before this byte: feed it again
    };
    Step Take(unsigned char b);
    bool Pending() const { return needed_ != 0; }
    // Forgets a sequence in progress (after a cut-off end).
    void Reset();
    char32_t CodePoint() const { return cp_; }
    int Length() const { return needed_done_ + 1; }

private:
    char32_t cp_ = 0;
    int needed_ = 0;
    int seen_ = 0;
    int needed_done_ = 0;
    unsigned char lower_ = 0x80;
    unsigned char upper_ = 0xBF;
};

// Converts UTF-8 to code page 932 as it streams by, in chunks cut anywhere. A character
// the code page cannot hold becomes its numeric character reference ("&#x1F600;");
// each invalid sequence becomes U+FFFD, which becomes "&#xFFFD;".
class Utf8ToCp932
{
public:
    void Feed(std::string_view utf8, AnsiString &out);
    // A sequence cut off at the end of the input counts as one invalid sequence.
    void Finish(AnsiString &out);
    // The encoding decision and the start of the conversion in one pass over a file's
    // first bytes (its window, see DecideEncoding): true, with `window` converted, when
    // they are valid UTF-8 holding a three- or four-byte sequence; false (the converter
    // then of no further use) at the first invalid sequence or without such a sequence.
    bool StartIfUtf8(std::string_view window, AnsiString &out);
    const ConversionCounts &Counts() const { return counts_; }
    // From now on, where each reference the conversion writes begins (the offset of its
    // '&' in the `out` it is written to) is appended to `starts`: a reader that must tell
    // the references it wrote from ones the file held as text.
    void RecordReferences(std::vector<std::size_t> *starts) { referenceStarts_ = starts; }

private:
    void Emit(char32_t cp, AnsiString &out);
    void Invalid(AnsiString &out);
    // Feeds one byte to the byte-wise decoder; false when the byte must be fed again.
    bool TakeByte(unsigned char b, AnsiString &out);
    template <bool kStopAtInvalid> bool Convert(std::string_view utf8, AnsiString &out);

    Utf8Decoder decoder_;
    ConversionCounts counts_;
    bool sawLong_ = false; // a three- or four-byte sequence was converted
    std::vector<std::size_t> *referenceStarts_ = nullptr;
};

// A file's first bytes as the decision looks at them: at most kEncodingWindow, up to the
// first NUL.
std::string_view EncodingWindow(std::string_view head);

// A whole UTF-8 text as code page 932; `counts` (optional) receives what was changed,
// `referenceStarts` (optional) where in the result each reference written begins.
AnsiString Cp932FromUtf8(std::string_view utf8, ConversionCounts *counts = nullptr,
                         std::vector<std::size_t> *referenceStarts = nullptr);
