/*
 * Parses a line of criteria into terms and tests variant rows against them. Criteria::parse splits
 * the line at spaces outside quotes, and readTerm makes each piece either a plain word or a
 * field's criterion, or records an error for it. Figures are held in tenths as integers, so
 * comparisons are exact. Texts are folded or lowered once while parsing, and matches then runs
 * each term through holds and applies its negation there.
 */
#include "Criteria.h"

#include "AsciiCase.h"
#include "NoteKinds.h"
#include "TextMatch.h"

#include <algorithm>
#include <optional>

namespace {

// The fields are written out by hand here, while the error messages take theirs from
// kCriteriaFields, so a change to that table needs the same change in this text.
constexpr std::string_view kHelp = "Criteria: a variant is kept when every term holds.\n"
                                   "  WORD          its chassis, its name or its file name holds WORD, letter\n"
                                   "                case ignored\n"
                                   "  \"TEXT\"        TEXT as one word, whatever it holds: \"AS7-D:refit\", \"Mk 2\"\n"
                                   "  FIELD>=N  FIELD<=N  FIELD>N  FIELD<N  FIELD=N  FIELD:N\n"
                                   "                a figure compared with N; FIELD:N-M from N to M, as tons:75-100.\n"
                                   "                FIELD is tons, walk, run, jump, armor (points), free (tons),\n"
                                   "                slots (free critical slots), heat (dissipation) or engine\n"
                                   "                (rating); N may be negative and have one decimal: free>=1.5,\n"
                                   "                armor<-1\n"
                                   "  has:NAME      a weapon or equipment whose shown name holds NAME: has:gauss,\n"
                                   "                has:masc, has:endo\n"
                                   "  note:ID       a construction note of that id (note:over-tonnage); note:any,\n"
                                   "                note:none\n"
                                   "  chassis:WORD  name:WORD  file:WORD\n"
                                   "                that one name holds WORD\n"
                                   "  -TERM         the term does not hold: -has:lrm20, -note:any\n"
                                   "A term is a criterion only when it starts with a field's name and ':', '<', '>'\n"
                                   "or '='; another word with ':' is a word. '<', '>' or '=' after a name that is no\n"
                                   "field is an error. Field names and values ignore letter case.\n";

// These tests know ASCII alone and ignore the locale, so a byte of a non-ASCII character is
// neither a space, a letter nor a digit.
constexpr bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
constexpr bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// One term as typed: its bytes with the quotes taken out, and which of them were quoted.
struct RawTerm {
    // Offset and length span the term in the line as typed, quotes included, so an error can point
    // at it. A typed "Mk 2" with its quotes has length 6 but a text of 4 bytes.
    std::size_t offset = 0;
    std::size_t length = 0;
    std::string text;
    // Runs parallel to text, one entry for each of its bytes; the two must grow together.
    std::vector<char> quoted;
    bool unclosedQuote = false;

    // False past the end as well, so callers may ask about the byte after the last one without
    // checking the size first.
    bool plain(std::size_t i) const { return i < text.size() && !quoted[i]; }
};

// A quote may open or close anywhere in a term, so has:"Mk 2" is one term with the text has:Mk 2.
// A bare pair of quotes still gives a term, with an empty text. A quote left open takes in the
// rest of the line, spaces included, and is flagged for readTerm to refuse.
std::vector<RawTerm> splitTerms(std::string_view line)
{
    std::vector<RawTerm> terms;
    std::size_t i = 0;
    while (i < line.size()) {
        if (isSpace(line[i])) {
            ++i;
            continue;
        }
        RawTerm term;
        term.offset = i;
        bool inQuotes = false;
        for (; i < line.size() && (inQuotes || !isSpace(line[i])); ++i) {
            if (line[i] == '"') {
                inQuotes = !inQuotes;
                continue;
            }
            term.text.push_back(line[i]);
            term.quoted.push_back(inQuotes ? 1 : 0);
        }
        term.length = i - term.offset;
        term.unclosedQuote = inQuotes;
        terms.push_back(std::move(term));
    }
    return terms;
}

// Gives a pointer into the field table, or null for a name that is no field.
const CriteriaField* findField(std::string_view name)
{
    for (const CriteriaField& field : kCriteriaFields) {
        if (equalIgnoringAsciiCase(field.name, name))
            return &field;
    }
    return nullptr;
}

std::string fieldList()
{
    std::string list;
    for (const CriteriaField& field : kCriteriaFields) {
        if (!list.empty())
            list.append(", ");
        list.append(field.name);
    }
    return list;
}

// A number as typed: an optional '-', digits, and at most one decimal. In tenths.
struct NumberRead {
    long long tenths = 0;
    std::size_t length = 0; // bytes read; 0: no number
    bool tooManyDecimals = false;
};

// Reads a number from the start of the text and leaves what follows to the caller: "75-100" gives
// 750 tenths and length 2. The sign is applied after the decimal is added, so "-0.5" gives -5 and
// not 5.
NumberRead readNumber(std::string_view text)
{
    constexpr std::size_t kMostDigits = 15; // far beyond any figure, and still exact in tenths
    NumberRead read;
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative)
        ++i;
    const std::size_t digitsStart = i;
    long long whole = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        // A sixteenth digit makes it no number at all, leading zeros counted too, which keeps the
        // sum and its multiplication by ten well inside a long long.
        if (i - digitsStart >= kMostDigits)
            return {};
        whole = whole * 10 + (text[i] - '0');
    }
    if (i == digitsStart)
        return {};
    long long tenth = 0;
    if (i < text.size() && text[i] == '.') {
        // A point needs a digit after it, so "1." is no number.
        if (i + 1 >= text.size() || !isDigit(text[i + 1]))
            return {};
        tenth = text[i + 1] - '0';
        i += 2;
        // The length stays 0 here as it does for no number, so callers must look at
        // tooManyDecimals first to give the right message.
        if (i < text.size() && isDigit(text[i])) {
            read.tooManyDecimals = true;
            return read;
        }
    }
    read.tenths = (negative ? -1 : 1) * (whole * 10 + tenth);
    read.length = i;
    return read;
}

// Carries the term and the error list through the parsing helpers. It holds references only, so it
// must not outlive the readTerm call that makes it.
struct TermBuilder {
    const RawTerm& raw;
    std::vector<CriteriaError>& errors;

    std::string quotedTerm() const { return "'" + raw.text + "'"; }
    void fail(std::string message) const { errors.push_back({raw.offset, raw.length, std::move(message)}); }
};

// The value of a figure's criterion: "75", "75-100", "-1.5".
std::optional<Criteria::Term> numberTerm(const TermBuilder& at, const CriteriaField& field,
                                         Criteria::Comparison comparison, std::string_view value)
{
    const std::string examples =
        std::string(field.name) + ">=75, " + std::string(field.name) + ":75 or " + std::string(field.name) + ":75-100";
    const auto notANumber = [&] {
        at.fail(at.quotedTerm() + ": '" + std::string(value) + "' is not a number; write it as " + examples);
        return std::nullopt;
    };
    const auto tooFine = [&] {
        at.fail(at.quotedTerm() + ": a number has at most one decimal, as in 1.5");
        return std::nullopt;
    };
    if (value.empty()) {
        at.fail(at.quotedTerm() + ": a number must follow, as in " + examples);
        return std::nullopt;
    }
    // Until a range is found, only low is set, and compares reads high for a Range alone.
    Criteria::Term term;
    term.kind = FieldKind::Number;
    term.column = field.column;
    term.comparison = comparison;
    const NumberRead first = readNumber(value);
    if (first.tooManyDecimals)
        return tooFine();
    if (first.length == 0)
        return notANumber();
    term.low = first.tenths;
    std::string_view rest = value.substr(first.length);
    if (rest.empty())
        return term;
    // Text left after the first number can only be the '-' of a range, and only after ':' or '=',
    // which both arrive here as Equal. So "tons>75-100" is refused.
    if (comparison != Criteria::Comparison::Equal || rest[0] != '-')
        return notANumber();
    // The second number is read from behind the separating '-', so it may have a sign of its own:
    // "-5--1" is the range from -50 to -10 tenths.
    const NumberRead second = readNumber(rest.substr(1));
    if (second.tooManyDecimals)
        return tooFine();
    // The added one is the separating '-'. Anything still left over, as in "75-100x", refuses the
    // whole value.
    if (second.length == 0 || second.length + 1 != rest.size())
        return notANumber();
    term.comparison = Criteria::Comparison::Range;
    term.high = second.tenths;
    // Equal ends are allowed: "75-75" matches just 75.
    if (term.high < term.low) {
        at.fail(at.quotedTerm() + ": the range runs backwards; write the low end first");
        return std::nullopt;
    }
    return term;
}

// The note id a value names, "any" or "none"; the table's ids are the only ones a sheet can
// give, so another is a typing error.
std::optional<Criteria::Term> noteTerm(const TermBuilder& at, std::string_view value)
{
    if (value.empty()) {
        at.fail(at.quotedTerm() + ": note: takes any, none or a note's id, as in note:over-tonnage");
        return std::nullopt;
    }
    Criteria::Term term;
    term.kind = FieldKind::Note;
    term.text = std::string(value);
    // Lowered here so that the check below and the one in holds can compare ids by plain equality.
    lowerAsciiInPlace(term.text);
    if (term.text != "any" && term.text != "none" && noteKindIndex(term.text) < 0) {
        std::string ids;
        for (const NoteKind& kind : kNoteKinds)
            ids.append(ids.empty() ? "" : ", ").append(kind.id);
        at.fail(at.quotedTerm() + ": no construction note has the id '" + std::string(value)
                + "'; note: takes any, none or one of " + ids);
        return std::nullopt;
    }
    return term;
}

// Reads the value by the field's kind. An empty result means that an error has already been
// recorded.
std::optional<Criteria::Term> criterionTerm(const TermBuilder& at, const CriteriaField& field,
                                            std::string_view comparisonText, std::string_view value)
{
    using Comparison = Criteria::Comparison;
    if (field.kind == FieldKind::Number) {
        // Stays Equal for both ':' and '='.
        Comparison comparison = Comparison::Equal;
        if (comparisonText == "<")
            comparison = Comparison::Less;
        else if (comparisonText == "<=")
            comparison = Comparison::LessOrEqual;
        else if (comparisonText == ">")
            comparison = Comparison::Greater;
        else if (comparisonText == ">=")
            comparison = Comparison::GreaterOrEqual;
        // numberTerm sees the same Equal for ':' and '=', so a range typed with '=' can only be
        // told apart here, by the comparison text.
        std::optional<Criteria::Term> term = numberTerm(at, field, comparison, value);
        // '=' takes a single figure: a range is written with ':'.
        if (term && term->comparison == Comparison::Range && comparisonText != ":") {
            at.fail(at.quotedTerm() + ": a range is written with ':', as in " + std::string(field.name) + ":75-100");
            return std::nullopt;
        }
        return term;
    }
    const std::string example = field.kind == FieldKind::Has    ? "has:gauss"
                                : field.kind == FieldKind::Note ? "note:over-tonnage"
                                                                : std::string(field.name) + ":atlas";
    if (comparisonText != ":") {
        at.fail(at.quotedTerm() + ": " + std::string(field.name) + " takes ':' and a name, as in " + example);
        return std::nullopt;
    }
    // Goes before the check for an empty value because noteTerm has its own message for that, and
    // its value is an id to be looked up rather than a text to be folded.
    if (field.kind == FieldKind::Note)
        return noteTerm(at, value);
    if (value.empty()) {
        at.fail(at.quotedTerm() + ": a name must follow, as in " + example);
        return std::nullopt;
    }
    Criteria::Term term;
    term.kind = field.kind;
    term.text = foldedForMatch(value);
    return term;
}

// The comparison after a field's name: ":", "<", "<=", ">", ">=" or "=".
std::string_view comparisonAt(const RawTerm& raw, std::size_t at)
{
    // A quoted character is no comparison, which keeps a term such as tons":"75 a plain word.
    if (!raw.plain(at))
        return {};
    const std::string_view text(raw.text);
    const char c = text[at];
    if (c == ':' || c == '=')
        return text.substr(at, 1);
    // The '=' must be unquoted too to join the '<' or '>'. The result's length tells readTerm
    // where the value starts.
    if (c == '<' || c == '>')
        return text.substr(at, raw.plain(at + 1) && text[at + 1] == '=' ? 2 : 1);
    return {};
}

// Decides whether a term is a word or a criterion. Each empty result comes with one recorded
// error, so a bad term is reported once.
std::optional<Criteria::Term> readTerm(const RawTerm& raw, std::vector<CriteriaError>& errors)
{
    const TermBuilder at{raw, errors};
    if (raw.unclosedQuote) {
        at.fail(at.quotedTerm() + ": a '\"' opens a word that no '\"' closes");
        return std::nullopt;
    }
    std::size_t start = 0;
    // Only an unquoted '-' negates, so a quoted "-x" looks for the text -x, and -"-x" negates that
    // word.
    const bool negated = raw.plain(0) && raw.text[0] == '-';
    if (negated) {
        start = 1;
        if (start == raw.text.size()) {
            at.fail("'-' alone: a '-' goes right before the term it negates, as in -has:lrm20");
            return std::nullopt;
        }
        if (raw.plain(start) && raw.text[start] == '-') {
            at.fail(at.quotedTerm() + ": one '-' negates a term; put a word that starts with '-' in quotes");
            return std::nullopt;
        }
    }
    // The field's name: a letter, then letters and digits, none of them quoted.
    std::size_t end = start;
    // The name stays empty when the term does not start with a letter. In "AS7-D:refit" it ends at
    // the '-', which is no comparison, so the whole term becomes a word.
    if (raw.plain(end) && isLetter(raw.text[end])) {
        while (raw.plain(end) && (isLetter(raw.text[end]) || isDigit(raw.text[end])))
            ++end;
    }
    const std::string_view name = std::string_view(raw.text).substr(start, end - start);
    const std::string_view comparison = comparisonAt(raw, end);

    std::optional<Criteria::Term> term;
    if (!comparison.empty()) {
        // An unknown name before ':' records no error and leaves term empty, so the code below
        // takes it as a word; before any other comparison it is an error.
        const CriteriaField* field = name.empty() ? nullptr : findField(name);
        if (field) {
            term = criterionTerm(at, *field, comparison, std::string_view(raw.text).substr(end + comparison.size()));
            // Without this return, a criterion that failed would go on as a word below, besides
            // its error.
            if (!term)
                return std::nullopt;
        } else if (comparison != ":") {
            if (name.empty())
                at.fail(at.quotedTerm() + ": a comparison needs a field before it; the fields are " + fieldList());
            else
                at.fail("unknown field '" + std::string(name) + "' in " + at.quotedTerm() + "; the fields are "
                        + fieldList());
            return std::nullopt;
        }
    }
    if (!term) {
        // A word, with any ':' it holds: a name like "AS7-D:refit" is no criterion.
        term.emplace();
        term->word = true;
        term->text = foldedForMatch(std::string_view(raw.text).substr(start));
    }
    term->negated = negated;
    return term;
}

// Both sides are in tenths: "tons:75" has low 750 and holds for the value 750 alone. A range
// includes both its ends.
bool compares(const Criteria::Term& term, long long value)
{
    using Comparison = Criteria::Comparison;
    switch (term.comparison) {
    case Comparison::Equal:
        return value == term.low;
    case Comparison::Less:
        return value < term.low;
    case Comparison::LessOrEqual:
        return value <= term.low;
    case Comparison::Greater:
        return value > term.low;
    case Comparison::GreaterOrEqual:
        return value >= term.low;
    case Comparison::Range:
        return value >= term.low && value <= term.high;
    }
    return false;
}

// Tells whether the term holds as if it were not negated; matches does the rest.
bool holds(const Criteria::Term& term, const VariantRow& row)
{
    // Tested before the switch because readTerm sets no kind for a word.
    if (term.word)
        return namesHoldWord(row.foldedChassis, row.foldedVariant, row.foldedFileName, term.text);
    switch (term.kind) {
    case FieldKind::Number: {
        const std::optional<long long> value = cellNumber(row, term.column);
        // A row without this figure fails every comparison, so the negated term keeps it: -tons>50
        // keeps a row that has no tons value.
        if (!value)
            return false;
        // Brings the cell to the term's unit: a cell in tenths is compared as it stands, while a
        // whole 75 becomes 750.
        const bool inTenths = columnSpec(term.column).kind == CellKind::Tenths;
        return compares(term, inTenths ? *value : *value * 10);
    }
    case FieldKind::Has:
        return std::any_of(row.foldedItems.begin(), row.foldedItems.end(),
                           [&](const std::string& item) { return holdsWord(item, term.text); });
    case FieldKind::Note:
        // An unreadable row fails note:none as well as note:any. The two are thus not opposites:
        // -note:any keeps such a row and note:none drops it.
        if (!row.readable)
            return false;
        if (term.text == "any")
            return !row.noteIds.empty();
        if (term.text == "none")
            return row.noteIds.empty();
        return std::find(row.noteIds.begin(), row.noteIds.end(), term.text) != row.noteIds.end();
    case FieldKind::Chassis:
        return holdsWord(row.foldedChassis, term.text);
    case FieldKind::Name:
        return holdsWord(row.foldedVariant, term.text);
    case FieldKind::File:
        return holdsWord(row.foldedFileName, term.text);
    }
    return false;
}

} // namespace

// Goes on after a bad term, so the errors cover the whole line in the order typed. A bad term adds
// nothing to m_terms, and matches then judges by the good ones alone, so a caller that wants a
// faulty line refused must look at the errors first.
Criteria Criteria::parse(std::string_view text)
{
    Criteria criteria;
    for (const RawTerm& raw : splitTerms(text)) {
        if (std::optional<Term> term = readTerm(raw, criteria.m_errors))
            criteria.m_terms.push_back(std::move(*term));
    }
    return criteria;
}

// With no terms, as from an empty line, every row matches. The inequality flips the result of a
// negated term and leaves the others as they are.
bool Criteria::matches(const VariantRow& row) const
{
    return std::all_of(m_terms.begin(), m_terms.end(),
                       [&](const Term& term) { return holds(term, row) != term.negated; });
}

std::string_view criteriaHelp() { return kHelp; }
