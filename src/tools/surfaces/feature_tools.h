// The surface feature tools of the features palette (palette 18): offset
// surfaces of surfaces and solid faces and offset copies of planes, draft
// surfaces standing on an edge or a curve, blends, surface fillets and
// tangent covers. Every result is a history surface linked to what was
// picked and enters the document in one undo command; the last result
// stays in the QuickBar, whose callbacks change it. The builders take what
// was picked, so that the picking loops and the tests share them.
#pragma once

#include <vector>

#include "base/math/pt3d.h"

class ASurfClass;
class EntData;

// One picked object: the entity, its picked part ids (faces or edges) and
// the picked point.
struct SurfacePick {
    EntData* ent = nullptr;
    std::vector<long> parts;
    Pt3D point;
    long firstPart() const { return parts.empty() ? 0 : parts.front(); }
};
// The current selection as picks, in record order.
std::vector<SurfacePick> SURFFEAT_Picked();

// The family tool of surface item 2: the features palette's current item.
// (Declared with the palettes: SURF_FeatureUIO.)
void surf_offsetuio();
void DraftSurfUIO();
void SURFFEAT_BlendUIO();
void SURFFEAT_FilletUIO();
void SURFFEAT_TangentCoverUIO();

// Offsets every picked face of a surface or solid (one surface per face)
// and copies every picked plane, gOffsetRadius away, in one undo command;
// the results join SrfList. The number made.
long SURFFEAT_Offset(const std::vector<SurfacePick>& picks);
// A draft surface on the base's edge (`curve` null: the base's part is the
// edge) or along `curve` lying on the base (the part is the face). Inserted
// and regenerated: the surface, or null (a surface that failed stays in
// the document marked deleted).
ASurfClass* SURFFEAT_Draft(EntData* base, long part, EntData* curve);
// A blend through the picked objects' edges with gBulge; the face ids of
// solid ends given. Null when gBulge is 0 or the blend cannot be built.
ASurfClass* SURFFEAT_Blend(const std::vector<SurfacePick>& picks, long firstFace, long lastFace);
// A fillet of gFilletRadius between the first two picks, trimming both
// when gBlendTrim is set (both parents then become derived in its
// command). Null when it cannot be built.
ASurfClass* SURFFEAT_Fillet(const SurfacePick& first, const SurfacePick& second);
// A tangent cover over the picked edges (at least one of a surface); the
// part ids of the first five picks are stored, every pick is linked. Null,
// after alert 1508, when it cannot be built; null without a message when
// no surface edge was picked.
ASurfClass* SURFFEAT_TangentCover(const std::vector<SurfacePick>& picks);
// The tangent cover's surface with its links and parameters, not yet
// regenerated (the caller's, in no list); null without a surface edge.
ASurfClass* SURFFEAT_TangentCoverSurface(const std::vector<SurfacePick>& picks);

// The QuickBar callbacks of the offset, draft, blend and fillet tools.
void surfoffset_QBCreate(char (*fields)[255], const unsigned char* types, unsigned char lastEdited, short takeOnly);
void QBDraftSurface(char (*fields)[255], const unsigned char* types, unsigned char lastEdited, short takeOnly);
void surfbulge_QBCreate(char (*fields)[255], const unsigned char* types, unsigned char lastEdited, short takeOnly);
void surfFillet_QBCreate(char (*fields)[255], const unsigned char* types, unsigned char lastEdited, short takeOnly);

// Forgets the offset tool's plane copies and where they came from.
void SURFFEAT_ForgetOffsets();
