// A variant carried in a link's fragment, so a design can be shared as an address:
// "v1:NAME:DATA", NAME the file's name percent-encoded (the chassis comes from it) and DATA the
// file's first kMekMaxUsedSize bytes at most (all the reader uses) in base64url without
// padding. The link holds the file's bytes, not item codes, so no later change of the
// catalogue can change what it shows; its version says how the rest is read.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kMekLinkVersion = 1;

struct MekLinkMade {
    std::string fragment; // "v1:NAME:DATA", without the '#'; empty when refused
    std::string refusal;  // why no link is made, to follow "cannot link FILE: "
};

// The link of the file `fileName` (a name, no folder) holding `bytes`. A link carries a whole
// variant only, so that one cut short can be told from a file that ends early: a file that
// ends before its lists and name do is refused.
MekLinkMade makeMekLink(std::string_view fileName, std::span<const unsigned char> bytes);

enum class MekLinkStatus {
    NotALink, // no "v" and a digit at the start: an address's own fragment, left alone
    Variant,  // fileName and bytes, to be opened as a file of that name would be
    Newer,    // a version this build does not know
    Damaged,
};

struct MekLinkRead {
    MekLinkStatus status = MekLinkStatus::NotALink;
    std::string fileName;
    std::vector<unsigned char> bytes;
    std::string reason; // Newer and Damaged: to follow "Unable to open the link: "
};

// Reads a fragment, with or without its leading '#'.
MekLinkRead readMekLink(std::string_view fragment);
