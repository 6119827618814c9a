#pragma once

#include <string_view>
#include <vector>

#include "platform/text/ansistring.h"

// An ordered list of byte lines: what the AA view offers, and what scratch lists are.
class LineList
{
public:
    virtual ~LineList() = default;
    virtual int Count() const = 0;
    virtual AnsiString Get(int index) const = 0;
    virtual void Append(std::string_view line) = 0;
    virtual void Replace(int index, const AnsiString &line) = 0;
    // Appends every line in order; a list that shows its lines does it in one operation.
    virtual void AppendAll(const std::vector<AnsiString> &lines)
    {
        for (const AnsiString &line : lines)
            Append(line);
    }
};

class VectorLineList final : public LineList
{
public:
    VectorLineList() = default;
    explicit VectorLineList(std::vector<AnsiString> lines) : lines_(std::move(lines)) {}

    int Count() const override { return static_cast<int>(lines_.size()); }
    AnsiString Get(int index) const override { return lines_.at(static_cast<size_t>(index)); }
    void Append(std::string_view line) override { lines_.emplace_back(line); }
    void Replace(int index, const AnsiString &line) override
    {
        lines_.at(static_cast<size_t>(index)) = line;
    }
    const std::vector<AnsiString> &Lines() const { return lines_; }

private:
    std::vector<AnsiString> lines_;
};
