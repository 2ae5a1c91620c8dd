// The criteria that pick variants out of many ("tons:75-100 jump>0 has:gauss"): one language
// and one parser for every place that filters variants, so a line typed in one finds the
// same variants in all. Every term must hold; the rules are in criteriaHelp().
#pragma once

#include "VariantRow.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// What a field of the criteria looks at.
enum class FieldKind : uint8_t {
    Number,  // a figure of the row: compared with <, <=, >, >=, = or ':' (a value or a range)
    Has,     // the shown names of the weapons and the equipment
    Note,    // the construction notes' ids
    Chassis, // the chassis' name
    Name,    // the variant's name
    File,    // the file's name
};

struct CriteriaField {
    std::string_view name;
    FieldKind kind;
    VariantColumn column; // Number: the figure it compares
};

inline constexpr std::array<CriteriaField, 14> kCriteriaFields{{
    {"tons", FieldKind::Number, VariantColumn::Tonnage},
    {"walk", FieldKind::Number, VariantColumn::Walk},
    {"run", FieldKind::Number, VariantColumn::Run},
    {"jump", FieldKind::Number, VariantColumn::Jump},
    {"armor", FieldKind::Number, VariantColumn::Armor},
    {"free", FieldKind::Number, VariantColumn::FreeTons},
    {"slots", FieldKind::Number, VariantColumn::FreeSlots},
    {"heat", FieldKind::Number, VariantColumn::Dissipation},
    {"engine", FieldKind::Number, VariantColumn::EngineRating},
    {"has", FieldKind::Has, VariantColumn::Weapons},
    {"note", FieldKind::Note, VariantColumn::Notes},
    {"chassis", FieldKind::Chassis, VariantColumn::Chassis},
    {"name", FieldKind::Name, VariantColumn::Variant},
    {"file", FieldKind::File, VariantColumn::File},
}};

// A term that could not be read, and where it stands, so that a filter line can mark it.
struct CriteriaError {
    std::size_t offset = 0; // the term's first byte in the text
    std::size_t length = 0; // its bytes
    std::string message;    // names the term and the fault: "unknown field 'tonage' in 'tonage>75'; ..."
};

class Criteria {
public:
    // Criteria without a term: every row meets them.
    Criteria() = default;

    // Reads `text` (UTF-8). Terms that cannot be read are left out and each gives an error.
    static Criteria parse(std::string_view text);

    bool valid() const { return m_errors.empty(); }
    const std::vector<CriteriaError>& errors() const { return m_errors; }
    // No term was read: every row meets the criteria.
    bool empty() const { return m_terms.empty(); }

    // Whether the row meets every term read. A term about the figures, the weapons or the
    // notes is not met by a file that holds no variant (and its negation is).
    bool matches(const VariantRow& row) const;

    enum class Comparison : uint8_t { Equal, Less, LessOrEqual, Greater, GreaterOrEqual, Range };

    struct Term {
        FieldKind kind = FieldKind::Name;
        bool word = false; // a free word: the chassis, the variant's or the file's name holds it
        bool negated = false;
        std::string text; // folded (TextMatch.h): the word or the name looked for; Note: the id, "any" or "none"
        VariantColumn column = VariantColumn::Tonnage; // Number
        Comparison comparison = Comparison::Equal;
        long long low = 0;  // tenths: the figure compared with, or the range's low end
        long long high = 0; // Range: its high end
    };
    const std::vector<Term>& terms() const { return m_terms; }

private:
    std::vector<Term> m_terms;
    std::vector<CriteriaError> m_errors;
};

// The language in words, as `--help`, the README and a filter line's tooltip give it.
std::string_view criteriaHelp();
