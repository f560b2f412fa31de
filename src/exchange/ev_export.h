// The EV point-list export (file type 61, "esx"): one record per exported
// entity of the model, each a big-endian version 1, a has-data flag, a
// point count and that many single-precision x, y, z triples. No header,
// no trailer.
#pragma once

#include <cstdio>
#include <vector>

#include "base/file_name_spec.h"
#include "base/math/dpt3d.h"
#include "base/math/pt3d.h"

class EntData;

// One record in memory.
class eData {
public:
    // A copy of the points replaces the record's; the record then has data.
    void AddVector(const DPt3D* pts, long n);
    void AddVector(const Pt3D* pts, long n);
    // A line by its sub-kind: a line or polyline (1, 8) its defining
    // points; any other sub-kind nothing. Separate segments (sub-kind 2)
    // are written by EV_WriteEntity as one record each.
    void AddLine(EntData* line);
    // False when the file refused the bytes.
    bool WriteData(std::FILE* f) const;

    long Count() const { return long(points.size()); }
    short HasData() const { return hasData; }

private:
    std::vector<DPt3D> points;
    short hasData = 0;
};

// The records of one entity written to the file: usually one, one per
// segment for a line of separate segments, one per edge polyline for a
// solid (an empty record for a solid without edges). False on a write
// error.
bool EV_WriteEntity(std::FILE* f, EntData* e);
// Writes the model's entities (the selected ones for mode 3); 1 when
// written and closed, 0 with string 3994 on the prompt line when the file
// could not be opened, written or closed.
short EV_Write(const FileNameSpec& spec, short selectedOnly);
