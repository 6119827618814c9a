/*
 * Compares two names in one walk. Where both hold a digit, whole digit runs compare by value, with
 * leading zeros dropped, first by length and then digit by digit; other bytes compare as unsigned.
 * Leading zeros decide only a full tie.
 */
#include "import/naturalorder.h"

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool NaturalLess(std::string_view a, std::string_view b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    int zerosTieBreak = 0; // fewer leading zeros first, decided only when all else is equal
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            std::size_t ai = i;
            std::size_t bj = j;
            while (ai < a.size() && a[ai] == '0')
                ++ai;
            while (bj < b.size() && b[bj] == '0')
                ++bj;
            std::size_t ae = ai;
            std::size_t be = bj;
            while (ae < a.size() && IsDigit(a[ae]))
                ++ae;
            while (be < b.size() && IsDigit(b[be]))
                ++be;
            const std::string_view av = a.substr(ai, ae - ai);
            const std::string_view bv = b.substr(bj, be - bj);
            // "007" against "10" compares "7" with "10"; the shorter run is the smaller value.
            if (av.size() != bv.size())
                return av.size() < bv.size();
            if (av != bv)
                return av < bv;
            // Only the first run whose zeros differ counts: "a01b1" against "a1b01" records 1, so
            // it comes later.
            if (zerosTieBreak == 0 && (ai - i) != (bj - j))
                zerosTieBreak = (ai - i) < (bj - j) ? -1 : 1;
            i = ae;
            j = be;
            continue;
        }
        if (a[i] != b[j])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        ++i;
        ++j;
    }
    if ((a.size() - i) != (b.size() - j))
        return (a.size() - i) < (b.size() - j);
    return zerosTieBreak < 0;
}
