// The criteria language: what each term reads as, the faults it names, and which samples a
// line of criteria keeps.
#include "Criteria.h"
#include "SampleRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Turns parsed criteria back into short texts, so that tables of plain strings can state what a
// line should parse to. A row's text goes through Criteria::parse; its terms come back through
// describe() and this lookup, and its errors are checked for message, offset and length. A second
// table runs parsed criteria against the sample rows and compares the names kept. Number fields
// share one kind, so here the column must match as well; for the other kinds the kind alone
// decides.
std::string fieldNameOf(const Criteria::Term& term)
{
    for (const CriteriaField& field : kCriteriaFields) {
        if (field.kind == term.kind && (field.kind != FieldKind::Number || field.column == term.column))
            return std::string(field.name);
    }
    // No expected text holds a "?" for a field, so a term that matches no entry fails its case
    // instead of passing unnoticed.
    return "?";
}

// A term in words: `tons >= 750` (figures in tenths), `has "gauss"`, `not word "atlas"`.
std::string describe(const Criteria::Term& term)
{
    std::string text = term.negated ? "not " : "";
    // A bare word belongs to no field, so it returns before the field lookup.
    if (term.word)
        return text + "word \"" + term.text + "\"";
    text += fieldNameOf(term);
    if (term.kind != FieldKind::Number)
        return text + " \"" + term.text + "\"";
    using Comparison = Criteria::Comparison;
    // One-sided comparisons keep their figure in low; only Range reads high too. `tons:75` gives
    // low 750 and prints `tons = 750`, while `tons:75-75` stays a range and prints `tons
    // 750..750`.
    switch (term.comparison) {
    case Comparison::Equal:
        return text + " = " + std::to_string(term.low);
    case Comparison::Less:
        return text + " < " + std::to_string(term.low);
    case Comparison::LessOrEqual:
        return text + " <= " + std::to_string(term.low);
    case Comparison::Greater:
        return text + " > " + std::to_string(term.low);
    case Comparison::GreaterOrEqual:
        return text + " >= " + std::to_string(term.low);
    case Comparison::Range:
        return text + " " + std::to_string(term.low) + ".." + std::to_string(term.high);
    }
    return text;
}

// One line of criteria with all it should yield. The terms are checked in faulty cases too,
// because the good terms around a fault must survive it.
struct ParseCase {
    std::string text;
    std::vector<std::string> terms{}; // as describe() gives them
    std::string error{};              // a part of the only error's message; empty: none
    // Where the faulty term starts in the text and how far it runs, read only when error is set.
    // In `atlas x2=1 jump>0` the term `x2=1` starts at 6 and is 4 long; an unclosed quote runs to
    // the end of the text, blanks included.
    std::size_t errorOffset = 0;
    std::size_t errorLength = 0;
};

// A '-' can be a negation, a sign or a range's middle, depending on where it stands. In
// `free:-2--0.5` the first and third are signs and the second parts the ends, giving -20..-5; in
// `-5`, with no field before it, it negates the word "5". Quotes that open a term make it a word
// even with a ':' after them, so `"tons":75` is no figure.
const ParseCase kParseCases[] = {
    {"", {}},
    {"  \t ", {}},
    {"Atlas  AS7", {"word \"atlas\"", "word \"as7\""}},
    {"CAF\xC3\x89 \xCE\xA3\xD0\x96", {"word \"caf\xC3\xA9\"", "word \"\xCF\x83\xD0\xB6\""}}, // É, Σ, Ж folded
    // Each figure and each comparison; numbers in tenths.
    {"tons:75", {"tons = 750"}},
    {"tons=75", {"tons = 750"}},
    {"TONS>=75", {"tons >= 750"}},
    {"walk<=4", {"walk <= 40"}},
    {"run>8", {"run > 80"}},
    {"jump<1", {"jump < 10"}},
    {"armor<-1", {"armor < -10"}},
    {"armor:-5", {"armor = -50"}},
    {"free>=1.5", {"free >= 15"}},
    {"slots:0", {"slots = 0"}},
    {"heat>=20", {"heat >= 200"}},
    {"engine:300-400", {"engine 3000..4000"}},
    {"tons:75-100", {"tons 750..1000"}},
    {"free:-2--0.5", {"free -20..-5"}},
    {"tons:75-75", {"tons 750..750"}},
    // Names.
    {"has:Gauss", {"has \"gauss\""}},
    {"has:\"Artemis IV\"", {"has \"artemis iv\""}},
    {"note:any note:NONE note:Over-Tonnage", {"note \"any\"", "note \"none\"", "note \"over-tonnage\""}},
    {"chassis:Wolf name:Prime file:tbr", {"chassis \"wolf\"", "name \"prime\"", "file \"tbr\""}},
    // Negation, quotes, and words that hold a ':'.
    {"-has:lrm20 -atlas", {"not has \"lrm20\"", "not word \"atlas\""}},
    {"-\"Mk 2\"", {"not word \"mk 2\""}},
    {"\"AS7-D:refit\"", {"word \"as7-d:refit\""}},
    {"AS7-D:refit", {"word \"as7-d:refit\""}},
    {"foo:bar :x", {"word \"foo:bar\"", "word \":x\""}},
    {"\"tons\":75 \"-x\"", {"word \"tons:75\"", "word \"-x\""}},
    {"-5", {"not word \"5\""}},
    // Faults: each names the term, the fault and what would do; the term is left out.
    {"tonage>75",
     {},
     "unknown field 'tonage' in 'tonage>75'; the fields are tons, walk, run, jump, armor, free, "
     "slots, heat, engine, has, note, chassis, name, file",
     0,
     9},
    {"atlas x2=1 jump>0", {"word \"atlas\"", "jump > 0"}, "unknown field 'x2' in 'x2=1'", 6, 4},
    {"<3", {}, "'<3': a comparison needs a field before it; the fields are tons,", 0, 2},
    {"tons:heavy", {}, "'tons:heavy': 'heavy' is not a number; write it as tons>=75, tons:75 or tons:75-100", 0, 10},
    {"tons>=", {}, "'tons>=': a number must follow", 0, 6},
    {"tons:100-75", {}, "'tons:100-75': the range runs backwards", 0, 11},
    {"tons=75-100", {}, "'tons=75-100': a range is written with ':', as in tons:75-100", 0, 11},
    {"tons>=75-100", {}, "'75-100' is not a number", 0, 12},
    {"free>=1.25", {}, "'free>=1.25': a number has at most one decimal", 0, 10},
    {"tons:1.", {}, "'1.' is not a number", 0, 7},
    {"tons<9999999999999999", {}, "is not a number", 0, 21},
    {"has>2", {}, "'has>2': has takes ':' and a name, as in has:gauss", 0, 5},
    {"has:", {}, "'has:': a name must follow, as in has:gauss", 0, 4},
    {"note:", {}, "note: takes any, none or a note's id", 0, 5},
    {"note:overtonnage",
     {},
     "'note:overtonnage': no construction note has the id 'overtonnage'; note: takes any, "
     "none or one of over-tonnage, armor-over-max,",
     0,
     16},
    {"ok \"AS7 x", {"word \"ok\""}, "a '\"' opens a word that no '\"' closes", 3, 6},
    {"jump>0 -", {"jump > 0"}, "'-' alone", 7, 1},
    {"--x", {}, "one '-' negates a term", 0, 3},
};

TEST(Criteria, ParsesEachKindOfTerm)
{
    for (const ParseCase& c : kParseCases) {
        const Criteria criteria = Criteria::parse(c.text);
        std::vector<std::string> terms;
        for (const Criteria::Term& term : criteria.terms())
            terms.push_back(describe(term));
        // Compares whole lists, so a missing, extra or reordered term fails. Being an EXPECT, it
        // lets the remaining cases run.
        EXPECT_EQ(terms, c.terms) << c.text;
        if (c.error.empty()) {
            // The streamed message is evaluated only when the check fails, so front() is not
            // called for a valid line with no errors.
            EXPECT_TRUE(criteria.valid()) << c.text << ": " << criteria.errors().front().message;
            continue;
        }
        // Must be an ASSERT: front() below needs an error to be there. A wrong count ends the
        // whole test, not just this case.
        ASSERT_EQ(criteria.errors().size(), 1u) << c.text;
        const CriteriaError& error = criteria.errors().front();
        EXPECT_NE(error.message.find(c.error), std::string::npos) << c.text << ": " << error.message;
        EXPECT_EQ(error.offset, c.errorOffset) << c.text;
        EXPECT_EQ(error.length, c.errorLength) << c.text;
    }
}

// Parsing goes on after a fault: an unknown field, a comparison that `has` does not take and an
// unclosed quote are reported together, in the order of the text.
TEST(Criteria, EveryFaultIsReported)
{
    const Criteria criteria = Criteria::parse("x<1 has>2 \"open");
    ASSERT_EQ(criteria.errors().size(), 3u);
    EXPECT_EQ(criteria.errors()[0].offset, 0u);
    EXPECT_EQ(criteria.errors()[1].offset, 4u);
    EXPECT_EQ(criteria.errors()[2].offset, 10u);
    // All three terms were faulty and left out, so no term remains.
    EXPECT_TRUE(criteria.empty());
}

struct MatchCase {
    std::string text;
    std::vector<std::string> kept; // of kSamples, in its order
};

// Every sample, and a file that is not there (atl9).
const char* const kSamples[] = {"atl1", "atl2", "awe1", "cmd1", "drw1", "hch1", "jen1", "mdg1", "tbr1", "xyz1", "atl9"};

// A file without figures meets no comparison, so atl9 fails `tons>50` and its negation `-tons>50`
// keeps it. `note:none` still leaves it out: having no notes read is not the same as having none.
const MatchCase kMatchCases[] = {
    {"", {"atl1", "atl2", "awe1", "cmd1", "drw1", "hch1", "jen1", "mdg1", "tbr1", "xyz1", "atl9"}},
    {"atlas", {"atl1", "atl2", "atl9"}}, // the unreadable file's chassis comes from its name
    {"ATLAS gauss", {"atl2"}},
    {"unknown chassis", {"xyz1"}},
    {"\"as7-d gauss\"", {"atl2"}},
    {"tbr1.MEK", {"tbr1"}},
    {"tons:75-100", {"atl1", "atl2", "awe1", "drw1", "tbr1"}},
    {"-tons>50", {"cmd1", "hch1", "jen1", "xyz1", "atl9"}}, // a file without figures is not over 50 tons
    {"tons<50 jump>0", {"jen1"}},
    {"walk=3", {"atl1", "atl2", "awe1", "drw1"}},
    {"run>=11", {"jen1", "xyz1"}},
    {"armor>300", {"atl1", "atl2", "drw1"}},
    {"free<0", {"atl2", "tbr1"}},
    {"free:-0.5", {"tbr1"}},
    {"free>=1", {"cmd1"}},
    {"slots>40", {"cmd1", "xyz1"}},
    {"heat>=30", {"drw1", "tbr1"}},
    {"engine:300", {"atl1", "atl2", "drw1", "mdg1"}},
    {"has:gauss", {"atl2"}},
    {"has:MLAS", {"atl1", "atl2", "cmd1", "hch1", "jen1", "tbr1", "xyz1"}}, // tbr1's cerMLAS too
    {"has:masc", {"cmd1"}},
    {"has:case", {"hch1"}},
    {"has:endo", {"tbr1"}},
    {"has:ferro", {"mdg1", "tbr1"}},
    {"-has:lrm", {"awe1", "cmd1", "hch1", "jen1", "xyz1", "atl9"}},
    {"note:any", {"atl2", "tbr1"}},
    {"note:over-tonnage", {"atl2", "tbr1"}},
    {"note:none", {"atl1", "awe1", "cmd1", "drw1", "hch1", "jen1", "mdg1", "xyz1"}},
    {"chassis:wolf", {"drw1", "tbr1"}},
    {"name:prime", {"drw1", "mdg1", "tbr1"}},
    {"file:2", {"atl2"}},
    {"name:atl", {"atl1", "atl2"}}, // the names alone: not atl9's chassis
};

TEST(Criteria, KeepsTheVariantsThatMeetEveryTerm)
{
    for (const MatchCase& c : kMatchCases) {
        const Criteria criteria = Criteria::parse(c.text);
        // A faulty term is dropped from the criteria, so matching on with the rest could keep the
        // wrong rows; the test stops here instead.
        ASSERT_TRUE(criteria.valid()) << c.text;
        std::vector<std::string> kept;
        for (const char* sample : kSamples) {
            // Samples are tried in the order of kSamples, which is why each expected list must
            // follow that order.
            if (criteria.matches(sampleRow(sample)))
                kept.push_back(sample);
        }
        EXPECT_EQ(kept, c.kept) << c.text;
    }
}

} // namespace
