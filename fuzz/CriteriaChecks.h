// The criteria parser's fuzz target checks, shared with the test that replays its kept
// inputs. The input is a line of criteria as a user would type it.
#pragma once

#include "Criteria.h"
#include "VariantRow.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace criteriachecks {

// Rows to match against, made once: one of every kind of cell a row can lack or hold.
inline const VariantRow* rowsToMatch(std::size_t& count)
{
    static const VariantRow rows[] = {
        [] {
            VariantRow row;
            row.file = "dir/atl1.mek";
            row.chassis = "ATLAS";
            row.variant = "Atlas \"Mk 2\" Caf\xE9";
            row.readable = true;
            row.tonnage = 100;
            row.freeTons = -5;
            row.run = 5;
            row.noteIds = {"over-tonnage"};
            row.foldedChassis = "atlas";
            row.foldedVariant = "atlas \"mk 2\" caf\xC3\xA9";
            row.foldedFileName = "atl1.mek";
            row.foldedItems = {"gauss", "masc"};
            return row;
        }(),
        [] {
            VariantRow row;
            row.file = "x.mek";
            row.reason = "no such file";
            row.foldedFileName = "x.mek";
            return row;
        }(),
    };
    count = std::size(rows);
    return rows;
}

inline bool sameTerms(const Criteria& a, const Criteria& b)
{
    if (a.terms().size() != b.terms().size())
        return false;
    for (std::size_t i = 0; i < a.terms().size(); ++i) {
        const Criteria::Term& x = a.terms()[i];
        const Criteria::Term& y = b.terms()[i];
        if (x.kind != y.kind || x.word != y.word || x.negated != y.negated || x.text != y.text || x.column != y.column
            || x.comparison != y.comparison || x.low != y.low || x.high != y.high)
            return false;
    }
    return true;
}

inline const char* checkCriteria(const uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Criteria criteria = Criteria::parse(text);

    std::size_t end = 0;
    for (const CriteriaError& error : criteria.errors()) {
        if (error.offset < end || error.length == 0 || error.offset + error.length > text.size())
            return "an error does not mark a term of its own inside the text";
        if (error.message.empty())
            return "an error says nothing";
        end = error.offset + error.length;
    }
    for (const Criteria::Term& term : criteria.terms()) {
        if (term.comparison == Criteria::Comparison::Range && term.high < term.low)
            return "a range runs backwards";
    }

    // Blanks before the text change nothing but where the errors stand (blanks after it
    // would join an unclosed quote's word).
    const std::string padded = " \t" + std::string(text);
    const Criteria again = Criteria::parse(padded);
    if (!sameTerms(criteria, again) || again.errors().size() != criteria.errors().size())
        return "blanks before the text changed what it says";
    for (std::size_t i = 0; i < again.errors().size(); ++i) {
        if (again.errors()[i].offset != criteria.errors()[i].offset + 2
            || again.errors()[i].length != criteria.errors()[i].length)
            return "blanks before the text moved an error by other than their length";
    }

    std::size_t count = 0;
    const VariantRow* rows = rowsToMatch(count);
    for (std::size_t i = 0; i < count; ++i) {
        const bool matched = criteria.matches(rows[i]);
        if (criteria.empty() && !matched)
            return "criteria without a term left a row out";
    }
    return nullptr;
}

} // namespace criteriachecks
