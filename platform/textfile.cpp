/*
 * Reads a text file in chunks and hands them on already in code page 932. Decoding buffers the
 * file's start until the window is full, a NUL arrives or the file ends, and then decides the
 * encoding once. After that it either passes bytes unchanged or streams them through a
 * Utf8ToCp932. Finish must follow the last Feed, to flush a cut-off sequence and fill the info.
 */
#include "platform/textfile.h"

#include <optional>

namespace {

// Holds a file's first bytes until the encoding is decided, then passes the rest on.
class Decoding
{
public:
    explicit Decoding(const std::function<void(std::string_view)> &chunk) : chunk_(chunk) {}

    void Feed(std::string_view bytes)
    {
        if (!encoding_) {
            head_.append(bytes);
            // Only the new bytes are searched: an earlier chunk holding a NUL would already have
            // forced the decision.
            if (head_.size() < kEncodingWindow && bytes.find('\0') == std::string_view::npos)
                return;
            Decide();
            return;
        }
        Pass(bytes);
    }

    void Finish(TextFileInfo *info)
    {
        if (!encoding_)
            Decide();
        if (*encoding_ == TextEncoding::Utf8) {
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
        if (head.starts_with(kUtf8Bom)) {
            bom_ = true;
            encoding_ = TextEncoding::Utf8;
            // The mark itself is not passed on.
            Pass(head.substr(kUtf8Bom.size()));
        } else {
            // Decided as DecideEncoding decides, converting the window on the way.
            const std::string_view window = EncodingWindow(head);
            out_.clear();
            if (converter_.StartIfUtf8(window, out_)) {
                encoding_ = TextEncoding::Utf8;
                if (!out_.empty())
                    chunk_(out_);
                // The window is already converted; only what lay beyond it, if anything, is fed
                // on.
                Pass(head.substr(window.size()));
            } else {
                encoding_ = TextEncoding::Cp932;
                // A fresh converter, so the counts reported for a code page 932 file stay zero.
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
        if (*encoding_ == TextEncoding::Cp932) {
            chunk_(bytes);
            return;
        }
        out_.clear();
        converter_.Feed(bytes, out_);
        // Called even when out_ is empty, as when the bytes only began a sequence.
        chunk_(out_);
    }

    const std::function<void(std::string_view)> &chunk_;
    std::optional<TextEncoding> encoding_;
    bool bom_ = false;
    AnsiString head_;
    AnsiString out_;
    Utf8ToCp932 converter_;
};

} // namespace

ReadStatus ReadTextChunks(const AnsiString &path,
                          const std::function<void(std::string_view)> &chunk, TextFileInfo *info)
{
    Decoding decoding(chunk);
    const ReadStatus status =
        ReadFileChunks(path, [&decoding](std::string_view bytes) {
            decoding.Feed(bytes);
            // The first NUL ends the text: nothing after it is read.
            return bytes.find('\0') == std::string_view::npos;
        });
    // Only after a complete read: a failed read leaves info untouched and flushes nothing.
    if (status == ReadStatus::Ok)
        decoding.Finish(info);
    return status;
}
