// One mech variant: the owner of its MechRecord, the .mek reader, the chassis lookup, the
// item names, the slot queries and the loadout report.
#pragma once

#include "MekFormat.h"
#include "ReportGeometry.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

struct LoadoutReport;
class ReportSurface;

// Why a file holds no variant: what Load (or the open rule before it) refused it for. Plain
// data, so a refusal costs no allocation until its text is asked for.
struct LoadRefusal {
    enum class Kind {
        None,                  // the load succeeded
        NotMekName,            // the open rule: the name's extension is not "mek"
        NoSuchFile,            // nothing by that name, or a link to nothing
        Folder,                // a directory
        NotPlainFile,          // a FIFO, a device, a socket
        CannotOpen,            // the system refused: `error` says why
        ReadError,             // `error` says why
        Empty,                 // no byte at all
        EndsEarly,             // `figure` bytes, fewer than the header and the eight locations take
        WeaponCountOutOfRange, // the weapon count `figure` is outside 0..32
        AmmoCountOutOfRange,   // the ammunition count `figure` is outside 0..32
    };
    Kind kind = Kind::None;
    long long figure = 0;
    std::error_code error;

    bool refused() const { return kind != Kind::None; }
};

// The reason, as it follows the message of the surface: "no such file", "the file is empty",
// "it ends after 120 bytes; a variant needs at least 344", ...
std::string refusalReason(const LoadRefusal& refusal);

// "Unable to open FILE: <reason>", the one message every surface shows for a file that holds
// no variant; `file` as the surface shows names.
std::string unableToOpenMessage(std::string_view file, const LoadRefusal& refusal);

class MechVariant {
public:
    // ItemName flag: round the code down to a multiple of 50 before naming it, which drops a
    // weapon's instance number and a component's side.
    static constexpr unsigned NAME_NO_INSTANCE = 4;

    MechVariant();
    ~MechVariant();
    MechVariant(const MechVariant&) = delete;
    MechVariant& operator=(const MechVariant&) = delete;

    // Reads a .mek file (UTF-8 path) into the record. Returns 1 on success, 0 on failure, with
    // the reason in m_refusal. Only plain files are read.
    int Load(const char* path);
    // Reads a .mek file's bytes by the same rules: an input that ends before the eight
    // locations are whole, or a list count outside 0..32, fails and clears the record; one
    // that ends later leaves the rest zero; the name is trimmed. `path` names the chassis, as
    // the file's path does.
    int Load(std::span<const unsigned char> bytes, const char* path);
    // Reads the first kMekMaxUsedSize bytes of a plain file (all of a shorter one), what Load
    // reads, into `into`, by the open rule of Open. Returns how many, or -1 when the name is
    // refused or the file cannot be read, with the reason in `refusal` (Kind::None otherwise).
    static long readHead(const char* path, std::span<unsigned char, kMekMaxUsedSize> into, LoadRefusal& refusal);

    // The open rule of every surface: a name whose extension is not "mek" (any case) is
    // refused before its contents are read, then Load.
    int Open(const char* path);
    int Open(std::span<const unsigned char> bytes, const char* path);

    int ReportHeight() const;
    int LineHeight() const;

    // Chassis from the first three characters of the file name.
    void IdentifyChassis(const char* path);
    static int ChassisIndex(const char* path);

    // Names a code in one of four rotating buffers of the calling thread: a name stays valid
    // for three more calls on that thread.
    static const char* ItemName(int16_t code, unsigned flags);

    // Slot queries over the first slotCount slots of each location (at most 12).
    static int CountItem(const MechRecord& record, int code);
    static int FindItem(const MechRecord& record, int code);
    static int IsClanTech(const MechRecord& record);

    // Draws the loadout report; returns 0 (drawing nothing) when nothing has been loaded.
    // Draws the rows of report(), so it allocates nothing once a file was loaded.
    int DrawReport(ReportSurface& dc);

    // The loadout summary and the report's rows of the record, made when it was loaded (and
    // made again when the record was changed by hand since). Valid while m_pRecord is set.
    const LoadoutReport& report() const;

    std::unique_ptr<MechRecord> m_pRecord;
    int32_t m_nLineCount = 0;
    // Bytes the last Load took from its input: less than the record's layout asks for when
    // the file ended early (which the zeros of the record alone cannot tell).
    int32_t m_nBytesRead = 0;
    // Why the last Load or Open failed; Kind::None after one that succeeded.
    LoadRefusal m_refusal;

private:
    mutable std::unique_ptr<LoadoutReport> m_pReport;
};
