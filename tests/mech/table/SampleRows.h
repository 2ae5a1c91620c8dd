// Rows of the samples, each read once for all the tests of a program.
#pragma once

#include "MechVariant.h"
#include "VariantRow.h"

#include <map>
#include <string>

// The row of samples/NAME.mek ("atl1"); a name that is no sample gives its unreadable row.
inline const VariantRow& sampleRow(const std::string& name)
{
    static std::map<std::string, VariantRow> rows;
    auto found = rows.find(name);
    if (found == rows.end()) {
        const std::string path = std::string(TALLY_SAMPLES_DIR) + "/" + name + ".mek";
        MechVariant variant;
        VariantRow row = variant.Open(path.c_str()) == 1 ? variantRowOf(name + ".mek", variant)
                                                         : unreadableRow(name + ".mek", variant.m_refusal);
        found = rows.emplace(name, std::move(row)).first;
    }
    return found->second;
}
