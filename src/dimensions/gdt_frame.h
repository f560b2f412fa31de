// The feature control frame of a GD&T dimension (kind 104): the frame
// record with its two feature rows, their unit bases and datum references,
// the class that makes a frame, and the frame block of the document. A
// frame read from a document or copied is a plain dimension of kind 104
// holding a frame record: everything a frame does is chosen by the kind.
#pragma once

#include <cstdint>

#include "base/fileio.h"
#include "base/math/pt3d.h"
#include "dimensions/dimension.h"

// The letters of a datum reference: at most 3 and the terminator.
inline constexpr int GDT_DatumRoom = 4;

struct GDTIntervalData {
    int16_t intervalType = -1;
    double length1 = 0;
    double length2 = 0;

    short Write(FileStream file, char kind, short level) const;
    short Read(FileStream file, char kind);
};

struct GDTDatumRefs {
    int16_t layout = -1;
    char ref1[GDT_DatumRoom] = {};
    char ref2[GDT_DatumRoom] = {};
    int16_t matCond1 = -1;
    int16_t matCond2 = -1;

    short Write(FileStream file, char kind, short level) const;
    short Read(FileStream file, char kind);
};

struct GDTFeatureData {
    int16_t geomCharac = -1;
    int16_t tolShape = -1;
    double tolerance = 0;
    GDTIntervalData unitBasis;
    int16_t matCond = -1;
    int16_t modOther = -1;
    int16_t projTolZone = -1;
    double projHeight = 0;
    GDTDatumRefs datums[3];

    short Write(FileStream file, char kind, short level) const;
    short Read(FileStream file, char kind);
};

struct GDTDimData {
    int16_t showLeader = 1;
    int16_t suppress = 0;
    int16_t tolFormat = 13;
    int16_t repeatQty = 0;
    int16_t feature = -1;
    double value = 0;
    double tol1 = 0;
    double tol2 = 0;
    int16_t minMaxAvg = -1;
    int16_t tolType = -1;
    int16_t reference = 0;
    int16_t frmStyle = 1;
    int16_t allAround = 0;
    GDTFeatureData featureRows[2];
    // Layout results, recomputed by every regeneration and never stored.
    Pt3D cellOrigin;
    double symbolWidth = 0;
    double toleranceWidth = 0;
    double modifierWidth = 0;
    double projZoneWidth = 0;
    double datumWidth[3] = {0, 0, 0};
    double rowHeight = 0;

    short Write(FileStream file, char kind, short level) const;
    short Read(FileStream file, char kind);
    // The rows the frame shows: by the style and the rows' characteristics.
    short RowCount() const;
};

// A new frame: a dimension of kind 104 owning a frame record with defaults.
class GDTDim : public DimenClass {
public:
    // The default settings, the plane z = 0.
    GDTDim();
    // The given settings (axes included); the frame record copied from the
    // one the settings point to, when they point to one.
    explicit GDTDim(const DimenStruct* settings);
    ~GDTDim() override = default;

    short WriteGDTData(FileStream file, char kind, short level) { return GDT_WriteFrame(*this, file, kind, level); }
    short ReadGDTData(FileStream file, char kind) { return GDT_ReadFrame(*this, file, kind); }

    // The frame block of any dimension of kind 104: the block version, then
    // the record (defaults when the dimension holds none); the status of the
    // last record written.
    static short GDT_WriteFrame(const DimenClass& dim, FileStream file, char kind, short level);
    // A new record with defaults replaces the dimension's and takes the
    // block; 101 done, 102 for a record cut short or no memory.
    static short GDT_ReadFrame(DimenClass& dim, FileStream file, char kind);
};

// A copy of the record (layout results included), or null.
GDTDimData* GDT_CopyData(const GDTDimData* data);
