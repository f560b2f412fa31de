// Alignments and wake-up points of the drafting assistant: the points the
// cursor touched recently, the guides of the last snapped curve, and the
// alignment segments through them.
#include "input/snap_engine.h"

AlignData::AlignData() = default;

AlignData::AlignData(const AlignData& from)
{
    nAlignAngles = from.nAlignAngles;
    nCreationAngles = from.nCreationAngles;
    for (int i = 0; i < 10; ++i) {
        creationAngles[i] = from.creationAngles[i];
        alignAngles[i] = from.alignAngles[i];
        segStart[i] = from.segStart[i];
        segEnd[i] = from.segEnd[i];
        segValue[i] = from.segValue[i];
        segKind[i] = from.segKind[i];
    }
}

void SCData::AddWakeUpPoint(const Pt3D&, EntData*) {}

short SCData::AddEntAlignments(EntData*) { return 0; }

short SCData::AddCircleWakeUps(const Pt3D&) { return 0; }

short SCData::AddPerpTangents(const Pt3D& base, const Pt3D& d1, const Pt3D& d2)
{
    alignData.guideBase = base;
    alignData.guideTangent = base + d1;
    alignData.guidePerp = base + d2;
    alignData.guides = 1;
    return 1;
}

short SCData::AddPerpTangents() { return 0; }

short SCData::CheckAlignments(short, short, long*) { return 0; }

short SCData::CheckAngles(Point2Struct, double*, short, const Pt3D&, Pt3D*, double*) { return 0; }

Pt3D SCData::ProjectSnapToLine(const Pt3D&, const Pt3D&, const Pt3D& p) { return p; }

void SCData::AddTmpAlignments(const Pt3D&, const Pt3D&, double, short, tmpData*) {}

short SCData::AddAlignSegment(const Pt3D&, const Pt3D&, short, double) { return 0; }
