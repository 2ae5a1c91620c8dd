// The figures of a variant's loadout, worked out once from its record: what the report draws
// and the record sheet shows, so the two can never disagree. Fixed-size, allocates nothing.
#pragma once

#include "MekFormat.h"

#include <cstdint>

// The critical slots of a complete mech: 6 in the head and each leg, 12 in each torso and arm.
inline constexpr int kCompleteMechSlots = 78;

// One weapon or ammunition line of the report: list entries of one weapon row.
struct LoadoutGroup {
    int16_t code = 0;                          // the first entry's code (low 16 bits)
    int key = 0;                               // the weapon row the group is keyed by
    int members = 0;                           // entries taken into the group
    int16_t memberCodes[kMaxListEntries] = {}; // their codes, low 16 bits
    char name[48] = {};                        // the name without the count suffix
    int16_t weight = 0;                        // tenths of a ton
    int slots = 0;
};

struct LoadoutSummary {
    int16_t tonnage = 0; // low 16 bits of the file's tonnage
    int16_t rating = 0;  // low 16 bits of tonnage x walkMP

    int actuators = 0;

    int endoSteelSlots = 0; // 0: standard structure
    int16_t structureWeight = 0;

    bool engineXl = false;
    int16_t engineWeight = 0;
    int engineSlots = 0;

    int16_t gyroTons = 0;

    int16_t armorPoints = 0;
    int ferroFibrousSlots = 0; // 0: standard armour
    int16_t armorWeight = 0;

    int16_t jumpJets = 0; // shown only when above 0
    int16_t jumpJetWeight = 0;

    bool doubleHeatSinks = false;
    int16_t heatSinkFigure = 0; // the file's figure, in single-sink units
    int heatSinks = 0;          // counted as the report counts them
    int16_t heatSinkWeight = 0; // negative below the ten that come free
    int heatSinkSlots = 0;

    bool masc = false;
    int mascSlots = 0;
    int16_t mascWeight = 0;

    int caseFitted = 0; // CASE codes present, one per protected location
    int16_t caseWeight = 0;

    LoadoutGroup weapons[kMaxListEntries];
    int weaponGroups = 0;
    LoadoutGroup ammo[kMaxListEntries];
    int ammoGroups = 0;

    int16_t totalWeight = 0; // tenths, summed in signed 16 bits as the report does
    int emptySlots = 0;
    int totalSlots = 0;
    int32_t freeTenths = 0; // tonnage x 10 - total, 32-bit; negative when over
};

// Fills `summary` from `record`; the record is not changed.
void summarizeLoadout(const MechRecord& record, LoadoutSummary& summary);
