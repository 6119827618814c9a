#include "favorites/aahash.h"

#include "aalib/aalibrary.h"
#include "aalib/linesplitter.h"

AAHash AAHashOf(std::string_view aaBytes)
{
    Hash64 hash;
    const auto line = [&hash](std::string_view l) {
        hash.Update(l);
        hash.Update("\r\n");
    };
    LineSplitter splitter;
    splitter.Feed(aaBytes, line);
    splitter.Finish(line);
    return hash.Digest();
}

void AAHashStream::EndAA()
{
    found_(next_++, hash_.Digest());
    hash_.Reset();
}

void AAHashStream::CarriedLine(std::string_view line)
{
    if (IsSeparator(line)) {
        EndAA();
        return;
    }
    hash_.Update(line);
    hash_.Update("\r\n");
}

// Lines split as LineSplitter splits them. Lines ended by CR LF are already as the hash
// takes them, so a run of them goes to the hash in one piece; only another break, a
// separator, or the chunk's end cuts the run.
void AAHashStream::Feed(std::string_view chunk)
{
    if (chunk.empty() || finished_)
        return;
    anyBytes_ = true;
    if (stopped_)
        return;
    const char *p = chunk.data();
    const char *const end = p + chunk.size();
    if (skipLF_) {
        skipLF_ = false;
        if (*p == '\n')
            ++p;
    }
    const char *run = p; // bytes from here to p are whole lines ended by CR LF
    const auto flush = [&](const char *upTo) {
        hash_.Update(std::string_view(run, static_cast<std::size_t>(upTo - run)));
    };
    while (p < end) {
        const char *brk = FindLineBreak(p, end);
        if (brk == end || *brk == '\0') {
            flush(p);
            carry_.append(p, static_cast<std::size_t>(brk - p));
            stopped_ = brk != end;
            return;
        }
        const std::string_view line(p, static_cast<std::size_t>(brk - p));
        const char *next = brk + 1;
        const bool crlf = *brk == '\r' && next < end && *next == '\n';
        if (crlf)
            ++next;
        if (!carry_.empty()) {
            carry_.append(line);
            CarriedLine(carry_);
            carry_.clear();
        } else if (line.size() == kSeparator.size() && IsSeparator(line)) {
            flush(p);
            EndAA();
        } else if (crlf) {
            p = next; // the run goes on
            continue;
        } else {
            flush(brk);
            hash_.Update("\r\n");
        }
        p = next;
        run = p;
        if (*brk == '\r' && !crlf && next == end)
            skipLF_ = true; // its LF, if one comes, is the next chunk's first byte
    }
    flush(p);
}

void AAHashStream::Finish()
{
    if (finished_)
        return;
    finished_ = true;
    if (!carry_.empty())
        CarriedLine(carry_);
    carry_.clear();
    if (anyBytes_)
        EndAA();
}
