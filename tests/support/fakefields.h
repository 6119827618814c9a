/*
 * Stands in for AnchorFields with public arrays that tests fill and read directly; FieldCount
 * reports `count`, which starts at the maximum and which a test may lower.
 */
#pragma once

#include <array>
#include <string>

#include "aalib/replynumbers.h"

// Twenty fields as plain strings, labelled "1" to "20" unless a test says otherwise.
class FakeFields final : public AnchorFields
{
public:
    FakeFields()
    {
        for (int k = 1; k <= kMaxAnchorFields; ++k)
            labels[k] = std::to_string(k);
    }
    int FieldCount() const override { return count; }
    AnsiString FieldLabel(int field) const override { return labels.at(field); }
    AnsiString FieldText(int field) const override { return texts.at(field); }
    AnsiString LastInserted(int k) const override { return last.at(k); }
    void SetLastInserted(int k, const AnsiString &text) override { last.at(k) = text; }

    int count = kMaxAnchorFields;
    // Sized one past the maximum so fields index from 1, leaving slot 0 unused; at() throws for
    // any index beyond the maximum.
    std::array<AnsiString, kMaxAnchorFields + 1> labels;
    std::array<AnsiString, kMaxAnchorFields + 1> texts;
    std::array<AnsiString, kMaxAnchorFields + 1> last;
};
