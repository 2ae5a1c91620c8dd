// Chassis identification from the file name.
#include "ChassisTable.h"
#include "MechVariant.h"
#include "MekPaths.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Up to three characters of the file name, A-Z lower-cased.
int chassisRow(const char* path)
{
    // A null path is read as an empty name. substr() stops at the end of a shorter name, so code[]
    // is filled only as far as name.size().
    const std::string_view name = fileNameOf(path ? path : "").substr(0, 3);

    char code[3];
    for (std::size_t i = 0; i < name.size(); ++i)
        code[i] = lowerAscii(name[i]);
    const std::string_view lowered(code, name.size());

    // The whole code must match, so a name of fewer than three characters finds no row.
    for (std::size_t row = 0; row < ChassisTable.size(); ++row) {
        if (ChassisTable[row].code == lowered)
            return static_cast<int>(row);
    }
    return kUnknownChassis;
}

} // namespace

void MechVariant::IdentifyChassis(const char* path)
{
    if (!m_pRecord)
        return;
    const std::string_view name = chassisDisplayName(chassisRow(path));
    char* into = m_pRecord->chassisName;
    // A longer name is cut to leave room for the terminator, which memcpy() does not add because a
    // string_view has none to copy.
    const std::size_t length = std::min(name.size(), sizeof m_pRecord->chassisName - 1);
    std::memcpy(into, name.data(), length);
    into[length] = '\0';
}

int MechVariant::ChassisIndex(const char* path) { return chassisRow(path); }
