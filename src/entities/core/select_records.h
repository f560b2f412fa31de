// The records of picking: the settings of one selection request
// (SelectStruct), which tools copy from the selection's defaults and adjust,
// and one selection record (SelectInfoStruct), which is also what every
// entity's pick test fills.
#pragma once

#include <cstdint>

#include "base/math/pt3d.h"

class EntData;

// Entity types 0 to 40 have an entry in the type mask; colour-table
// indexes 0 to 512 in the colour mask.
inline constexpr int kSelectTypeCount = 41;
inline constexpr int kSelectColourCount = 513;

// Parts a request picks (SelectStruct::pickParts).
enum : uint32_t {
    PICK_PART_VERTICES = 0x1,
    PICK_PART_EDGES = 0x2,
    PICK_PART_FACES = 0x4,
    PICK_PART_SOLIDS_BY_FACES = 0x8,
    PICK_PART_FEATURES = 0x10,
    PICK_PART_OBJECTS = 0x20,
};

// Pick kinds of a selection record (SelectInfoStruct::kind).
enum : unsigned char {
    PICK_KIND_OBJECT = 0,
    PICK_KIND_DEF_POINTS = 1,
    PICK_KIND_SEGMENT = 2,
    PICK_KIND_EXTENTS = 3,
    PICK_KIND_VERTEX = 4,
    PICK_KIND_EDGE = 5,
    PICK_KIND_FACE = 6,
    PICK_KIND_LIST_CURVE = 7,
};

struct SelectStruct {
    SelectStruct()
    {
        for (auto& on : typeMask) on = 1;
        for (auto& on : colorMask) on = 1;
    }

    unsigned char typeMask[kSelectTypeCount];
    unsigned char colorMask[kSelectColourCount];
    unsigned char pickHidden = 0;
    unsigned char multiHit = 0;
    unsigned char clearAtEnd = 0;
    unsigned char usePreselected = 0;
    unsigned char pickLocked = 0;
    unsigned char selectLevel = 1;
    unsigned char subKindFilter = 0;
    uint32_t pickParts = PICK_PART_OBJECTS;
    unsigned char keepSelected = 0;
    short minCount = 1;
    short maxCount = 32000;
    unsigned char pickPoints = 0;
    unsigned char pickSegments = 1;
    unsigned char pickCurveListA = 0;
    unsigned char shiftExtends = 1;
    unsigned char setCursor = 1;
    unsigned char nearestToEye = 0;
    unsigned char singlePass = 0;
    unsigned char pickCurveListB = 0;
    unsigned char constraintMode = 1;
    unsigned char addSketchSolids = 0;
    unsigned char enclosingMode = 0;
    unsigned char snapsWhilePicking = 0;
    unsigned char searchAll = 0;
};

// A selection record. The part-id array belongs to the table or the
// candidate block that made the record (partCapacity slots, -1 = no part);
// a pick test writes at most partCapacity ids and the first ten points.
// A record whose array came from SafeMalloc and may be grown says so in
// ownsPartIds; an array the caller lent (on its stack) is never grown.
struct SelectInfoStruct {
    static constexpr int kPointCount = 10;

    EntData* ent = nullptr;
    long* partIds = nullptr;
    Pt3D points[kPointCount];
    double params[2] = {0, 0};
    long partCount = 0;
    unsigned char kind = PICK_KIND_OBJECT;
    unsigned char drawNow = 1;
    long partCapacity = 0;
    unsigned char clickPick = 0;
    unsigned char ownsPartIds = 0;
};
