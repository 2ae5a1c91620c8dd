// One mech variant: the owner of its MechRecord, the .mek reader, the chassis lookup, the
// item names, the slot queries and the loadout report.
#pragma once

#include "MekFormat.h"

#include <cstdint>
#include <memory>
#include <span>

class ReportSurface;

class MechVariant {
public:
    // ItemName flag: round the code down to a multiple of 50 before naming it, which drops a
    // weapon's instance number and a component's side.
    static constexpr unsigned NAME_NO_INSTANCE = 4;

    // Report geometry, in surface units.
    static constexpr int kReportLeft = 10;
    static constexpr int kReportTop = 10;
    static constexpr int kLinePitch = 16;
    static constexpr int kReportTabStops[4] = {30, 200, 295, 350};

    MechVariant() = default;
    ~MechVariant();
    MechVariant(const MechVariant&) = delete;
    MechVariant& operator=(const MechVariant&) = delete;

    // Reads a .mek file (UTF-8 path) into the record. Returns 1 on success, 0 on failure.
    // Only plain files are read.
    int Load(const char* path);
    // Reads a .mek file's bytes by the same rules: a short input leaves the rest zero, a list
    // count outside 0..32 fails and clears the record, the name is trimmed. `path` names the
    // chassis, as the file's path does.
    int Load(std::span<const unsigned char> bytes, const char* path);
    // Reads the first kMekMaxUsedSize bytes of a plain file (all of a shorter one), what Load
    // reads, into `into`. Returns how many, or -1 when it cannot be read.
    static long readHead(const char* path, std::span<unsigned char, kMekMaxUsedSize> into);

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
    int DrawReport(ReportSurface& dc);

    std::unique_ptr<MechRecord> m_pRecord;
    int32_t m_nLineCount = 0;
    // Bytes the last Load took from its input: less than the record's layout asks for when
    // the file ended early (which the zeros of the record alone cannot tell).
    int32_t m_nBytesRead = 0;
};
