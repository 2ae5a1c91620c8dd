// How a typed word is found in a name: letter case ignored, the word anywhere in the name.
// The one rule of every filter (the Variant Tree's filter line, the criteria of a table, the
// web page and `--where`), so a word finds the same variants everywhere.
#pragma once

#include <string>
#include <string_view>

// UTF-8 text with its letter case folded: ASCII, Latin-1 and Latin Extended-A (which hold
// every letter of Windows-1252), Greek and Cyrillic capitals become small letters. Bytes that
// are not UTF-8 (a file name from an old folder) stay as they are, ASCII among them folded.
std::string foldedForMatch(std::string_view utf8);

// True when `foldedWord` (foldedForMatch of the typed word) lies anywhere in `foldedText`
// (foldedForMatch of the name). An empty word is in every text.
inline bool holdsWord(std::string_view foldedText, std::string_view foldedWord)
{
    return foldedText.find(foldedWord) != std::string_view::npos;
}

// The free-word rule of every filter: a typed word is found when it lies in the chassis', the
// variant's or the file's name (each foldedForMatch).
inline bool namesHoldWord(std::string_view foldedChassis, std::string_view foldedVariant,
                          std::string_view foldedFileName, std::string_view foldedWord)
{
    return holdsWord(foldedChassis, foldedWord) || holdsWord(foldedVariant, foldedWord)
           || holdsWord(foldedFileName, foldedWord);
}
