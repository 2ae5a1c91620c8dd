// Chassis identification from the file name.
#include "ChassisTable.h"
#include "MechVariant.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Up to three characters after the last directory separator, A-Z lower-cased. Both '/' and
// '\' separate directories, so paths from either kind of system name the same chassis.
int chassisRow(const char* path)
{
    std::string_view full(path ? path : "");
    const std::size_t separator = full.find_last_of("/\\");
    std::string_view name = separator == std::string_view::npos ? full : full.substr(separator + 1);
    name = name.substr(0, 3);

    char code[3];
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        code[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    const std::string_view lowered(code, name.size());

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
    const std::size_t length = std::min(name.size(), sizeof m_pRecord->chassisName - 1);
    std::memcpy(into, name.data(), length);
    into[length] = '\0';
}

int MechVariant::ChassisIndex(const char* path) { return chassisRow(path); }
