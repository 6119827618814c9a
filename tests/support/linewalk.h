#pragma once

#include <string_view>
#include <vector>

#include "aalib/aalibrary.h"
#include "platform/text/ansistring.h"

// The AA rules read literally over the definition file's lines in file order: the AA count,
// and the lines of one AA collected into `wanted` (when given). What the separator scan must
// agree with.
class AAWalk
{
public:
    explicit AAWalk(long long index = -1, std::vector<AnsiString> *wanted = nullptr)
        : index_(index), wanted_(wanted)
    {
    }
    void Line(std::string_view line)
    {
        if (IsSeparator(line)) {
            afterSeparator_ = true;
            ++block_;
            return;
        }
        if (afterSeparator_) {
            ++count_;
            afterSeparator_ = false;
        }
        if (wanted_ != nullptr && block_ == index_)
            wanted_->emplace_back(line);
    }
    int Count() const { return count_; }

private:
    long long index_;
    std::vector<AnsiString> *wanted_;
    long long block_ = 0;
    int count_ = 0;
    bool afterSeparator_ = false;
};
