// Feature patterns of solids: a feature (a set of faces of a solid) repeated
// at other places of the same solid, kept as a step of its history. The
// duplicate tools store their dialog's values in a pattern solid (sub-kinds
// 251 cylindrical, 252 spherical, 253 linear, 254 polar) through the slots
// below; the solid's regeneration builds the body from them.
#pragma once

#include <cstdint>

#include "base/math/pt3d.h"
#include "entities/core/links.h"

class EntData;
class Matrix4;
class SolidClass;

// Sub-kinds of the pattern solids.
enum : unsigned char {
    FA_SubKindBySamples = 247,
    FA_SubKindSample = 248,
    FA_SubKindCylindrical = 251,
    FA_SubKindSpherical = 252,
    FA_SubKindLinear = 253,
    FA_SubKindPolar = 254,
};
// Link kinds: a sample sphere to its pattern (a place of the pattern); the
// parent solid to the pattern.
constexpr short kLinkFeatureArrayLocation = LINK_FEATURE_LOCATION;
constexpr short kLinkSolidFeatureArray = LINK_SOLID_FEATURE_ARRAY;
// The per-face record kind that names a face of the feature.
constexpr short kFaFaceRecord = 9;

// The generic feature slots of a pattern solid, over the solid's general
// fields: counts 1 and 2 and flags 1 and 2 are option words 1 to 4, reals 1
// to 5 values 1 to 5, points 1 to 4 the four points, the source part id
// long 4 and the face of the work plane long 5 (where the regeneration reads
// it, with its u and v in values 4 and 5). Indices from 0.
class FaSlots {
public:
    explicit FaSlots(SolidClass& solid) : m_solid(solid) {}
    short& count(int i);
    short& flag(int i);
    double& real(int i);
    Pt3D& point(int i);
    int32_t& faceId();
    int32_t& sourcePartId();

private:
    SolidClass& m_solid;
};

// A count as the 16-bit slot holds it: capped at kDupMaxSlotCount.
short FA_SlotCount(unsigned n);

// True when the selection is a feature picked in the design explorer,
// which names the feature's faces.
bool FA_SelectionHoldsExplorerFaces();
// True when the selection can give a feature: one solid ("Not solid" when
// the first entity is not one).
bool _CheckFeatureForFA();
// Fills the source part id and the face ids from the selection (the
// explorer's face list for a feature picked there); false when
// the selection does not qualify or gives no face (an empty face list of a
// design-explorer feature is refused with a message).
bool _GetSelectedFacesIds();
// The face operand's feature in the selection: the run makes a pattern,
// the last step of the first selected solid's history is its parent, and
// the face ids are gathered (_GetSelectedFacesIds). False when the
// selection gives no feature.
bool FA_TakeSelectedFeature();
// Links the parent to a pattern solid that the caller has filled, stores
// the source part id and the face records, inserts and builds it. On
// success it is recorded as added and drawn; on failure it is unlinked and
// marked deleted. Whether the body was built.
bool _FA_Create_Spec(SolidClass* pattern);
// Forgets the parent and the sample (the document changed or closed, an
// undo ran): they are held by id and looked up again when used.
void FA_ForgetEntities();
// The parent solid of this run, looked up by its id; null when gone.
EntData* FA_Parent();
void FA_SetParent(EntData* parent);

// The sample of a run by samples: a sphere of radius 0.1 at the model
// origin (sub-kind 248), inserted, recorded as added and made the only
// selected entity. The run's sample (FaToolsData.pEtalon).
EntData* _FA_Prepare_Etalon();
// Makes a pattern solid by samples (sub-kind 247) whose places are the
// sample when given and every selected entity: linked to the parent (kind
// 125) and to each place (kind 124), the palette item in count 1. On
// success it is recorded as added and drawn and the sample is owned by it;
// when its body cannot be built it and its places are marked deleted and
// the open command is undone. Whether the body was built.
bool _FA_Create(EntData* sample);
// The transform of the queue by `matrix` that every transform tool makes
// inside its open command: the entities of the queue moved or copied; with
// the face operand the sample stands for the feature, made first, moved or
// copied, and its places make the pattern (a move leaves one place, a copy
// keeps the sample as a place). TransformList's result.
short XFORM_TransformQueue(const Matrix4& matrix, short copy);
