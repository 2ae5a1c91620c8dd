// The construction notes a record sheet can carry: each one's stable id and how grave it is.
// The one table every surface reads a note's severity from.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

enum class NoteSeverity {
    BreaksRule,  // the variant breaks a construction rule
    Caution,     // the rules cannot judge it, or a figure is not what it seems
    DamagedFile, // only a damaged file holds this
};

struct NoteKind {
    std::string_view id;
    NoteSeverity severity;
};

inline constexpr std::array<NoteKind, 16> kNoteKinds{{
    {"over-tonnage", NoteSeverity::BreaksRule},
    {"armor-over-max", NoteSeverity::BreaksRule},
    {"too-few-heat-sinks", NoteSeverity::BreaksRule},
    {"jump-over-walk", NoteSeverity::BreaksRule},
    {"slots-over", NoteSeverity::BreaksRule},
    {"weapon-not-mounted", NoteSeverity::BreaksRule},
    {"weapon-not-listed", NoteSeverity::BreaksRule},
    {"tonnage-odd", NoteSeverity::Caution},
    {"structure-unknown", NoteSeverity::Caution},
    {"engine-odd", NoteSeverity::Caution},
    {"movement-odd", NoteSeverity::Caution},
    {"armor-total-wraps", NoteSeverity::Caution},
    {"file-short", NoteSeverity::DamagedFile},
    {"armor-negative", NoteSeverity::DamagedFile},
    {"unknown-item", NoteSeverity::DamagedFile},
    {"slot-count-odd", NoteSeverity::DamagedFile},
}};

// Where the note `id` stands in the table; -1 for an id that is not in it.
constexpr int noteKindIndex(std::string_view id)
{
    for (std::size_t i = 0; i < kNoteKinds.size(); ++i) {
        if (kNoteKinds[i].id == id)
            return static_cast<int>(i);
    }
    return -1;
}

// How grave a severity is, for "the worst note" of a variant and a table sorted by it: a broken
// rule above a damaged file above a caution.
constexpr int severityRank(NoteSeverity severity)
{
    switch (severity) {
    case NoteSeverity::BreaksRule:
        return 3;
    case NoteSeverity::DamagedFile:
        return 2;
    case NoteSeverity::Caution:
        return 1;
    }
    return 1;
}

// How the severity is named in `--json` and on the web page.
constexpr std::string_view severityName(NoteSeverity severity)
{
    switch (severity) {
    case NoteSeverity::BreaksRule:
        return "breaks-rule";
    case NoteSeverity::Caution:
        return "caution";
    case NoteSeverity::DamagedFile:
        return "damaged-file";
    }
    return "caution";
}

// The kind of a note named in the code: an id that is not in the table does not compile.
consteval NoteKind noteKind(std::string_view id)
{
    const int index = noteKindIndex(id);
    if (index < 0)
        throw "no construction note has this id";
    return kNoteKinds[static_cast<std::size_t>(index)];
}
