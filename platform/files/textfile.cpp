/*
 * Streams a text file to a callback after deciding from its first bytes whether it is UTF-8 or
 * code page 932, converting UTF-8 to code page 932 unless asked not to. Decoding gathers the first
 * bytes in head_ until the window is full or a NUL shows up. Decide then picks the encoding, and
 * every later byte goes through Pass. Finish must come after the last Feed to flush the converter
 * and fill the info. ReadText joins ReadFileChunks to Decoding, and UnreadEncodingOfFile reads at
 * most four bytes to look for a wide byte-order mark.
 */
#include "platform/files/textfile.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

// Holds a file's first bytes until the encoding is decided, then passes the rest on.
class Decoding
{
public:
    // `convert` false: a UTF-8 file's bytes pass unconverted too.
    Decoding(const std::function<void(std::string_view)> &chunk, bool convert)
        : chunk_(chunk), convert_(convert)
    {
    }

    void Feed(std::string_view bytes)
    {
        // Undecided: gather bytes. A chunk with a NUL decides at once, because ReadText stops
        // reading after that chunk.
        if (!encoding_) {
            head_.append(bytes);
            if (head_.size() < kEncodingWindow && bytes.find('\0') == std::string_view::npos)
                return;
            Decide();
            return;
        }
        Pass(bytes);
    }

    void Finish(TextFileInfo *info)
    {
        // A file shorter than the window, an empty one included, is decided here on what was
        // gathered.
        if (!encoding_)
            Decide();
        // Only a converting UTF-8 read has fed the converter. Its last output is passed on only
        // when there is some.
        if (*encoding_ == TextEncoding::Utf8 && convert_) {
            out_.clear();
            converter_.Finish(out_);
            if (!out_.empty())
                chunk_(out_);
        }
        if (info) {
            info->encoding = *encoding_;
            info->bom = bom_;
            info->counts = converter_.Counts();
        }
    }

private:
    void Decide()
    {
        std::string_view head(head_);
        // The mark is dropped, and everything after it goes through Pass, converted or not as
        // convert_ says.
        if (head.starts_with(kUtf8Bom)) {
            bom_ = true;
            encoding_ = TextEncoding::Utf8;
            Pass(head.substr(kUtf8Bom.size()));
        } else {
            // Decided as DecideEncoding decides, converting the window on the way.
            const std::string_view window = EncodingWindow(head);
            out_.clear();
            if (converter_.StartIfUtf8(window, out_)) {
                encoding_ = TextEncoding::Utf8;
                if (!convert_) {
                    // Unconverted: the whole head goes out raw, so the window's converted output
                    // in out_ is not used.
                    Pass(head);
                } else {
                    if (!out_.empty())
                        chunk_(out_);
                    // The window was already converted into out_ by StartIfUtf8, so only the bytes
                    // after it still need converting.
                    Pass(head.substr(window.size()));
                }
            } else {
                encoding_ = TextEncoding::Cp932;
                // A fresh converter drops whatever the UTF-8 attempt left in it. It is never fed
                // again, so the Counts that Finish reports come from this fresh one.
                converter_ = Utf8ToCp932();
                Pass(head);
            }
        }
        head_.clear();
    }

    void Pass(std::string_view bytes)
    {
        if (bytes.empty())
            return;
        if (*encoding_ == TextEncoding::Cp932 || !convert_) {
            chunk_(bytes);
            return;
        }
        out_.clear();
        converter_.Feed(bytes, out_);
        chunk_(out_);
    }

    // A reference: the caller's function object must outlive this Decoding, as it does inside
    // ReadText.
    const std::function<void(std::string_view)> &chunk_;
    bool convert_;
    std::optional<TextEncoding> encoding_;
    bool bom_ = false;
    AnsiString head_;
    AnsiString out_;
    Utf8ToCp932 converter_;
};

ReadStatus ReadText(const AnsiString &path, const std::function<void(std::string_view)> &chunk,
                    TextFileInfo *info, bool convert)
{
    Decoding decoding(chunk, convert);
    const ReadStatus status = ReadFileChunks(
        path,
        [&decoding](std::string_view bytes) {
            decoding.Feed(bytes);
            // The first NUL ends the text: nothing after it is read.
            return bytes.find('\0') == std::string_view::npos;
        },
        kNoSizeLimit, info ? &info->sizeAtOpen : nullptr);
    // Finish, and so the encoding, bom and counts in info, only on Ok. On failure only sizeAtOpen
    // may have been set.
    if (status == ReadStatus::Ok)
        decoding.Finish(info);
    return status;
}

} // namespace

ReadStatus ReadTextChunks(const AnsiString &path,
                          const std::function<void(std::string_view)> &chunk, TextFileInfo *info)
{
    return ReadText(path, chunk, info, true);
}

ReadStatus ReadTextUnconverted(const AnsiString &path,
                               const std::function<void(std::string_view)> &chunk,
                               TextFileInfo &info)
{
    return ReadText(path, chunk, &info, false);
}

const char *UnreadEncodingOfFile(const AnsiString &path)
{
    std::string head;
    ReadFileChunks(path, [&head](std::string_view chunk) {
        // Takes only as many bytes as are still missing from four. Chunks of 3 and then 5 bytes
        // add 3 and then 1, and returning false stops the read. The read status is ignored, so an
        // unreadable file gives a short head.
        head.append(chunk.substr(0, 4 - std::min<std::size_t>(head.size(), 4)));
        return head.size() < 4;
    });
    return UnreadEncodingOf(head);
}
