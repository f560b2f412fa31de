// The feature fields the kernel's profile, array, lip and rib, local face,
// warp, deformation, skin, loft and stitch operations read from a solid:
// which option word, value, axis and record of the solid holds each of
// them.
#include <vector>

#include "entities/solids/solid.h"
#include "entities/solids/solid_install.h"
#include "entities/solids/solid_regen.h"
#include "entities/solids/solid_utilities.h"
#include "kernel/kernel.h"

namespace {

// The warp fields' answer before the solids filled the slot (the bent
// surfaces'), for every entity that is not a solid.
bool (*gEarlierWarpData)(EntData*, KernelWarpData*) = nullptr;

Pt3D storedDirection(const SolidStruct& d) { return Pt3D(d.values[4], d.values[5], d.values[6]); }

// Extrusion (4) and the general sweep: distance and draft in values 1 and
// 2, the direction in values 5 to 7, the extent kind in option word 2.
bool extrusionData(EntData* e, KernelExtrusionData* out)
{
    const SolidClass* s = SOLID_Cast(e);
    if (s == nullptr || out == nullptr) return false;
    out->distance = s->data.values[0];
    out->draftDegrees = s->data.values[1];
    out->direction = storedDirection(s->data);
    out->extentKind = s->data.options[1];
    return true;
}

// Path sweep (3): twist and draft in values 1 and 2, the orientation in
// option word 1 (2 rigid), the extent in option word 2.
bool pathSweepData(EntData* e, KernelPathSweepData* out)
{
    const SolidClass* s = SOLID_Cast(e);
    if (s == nullptr || out == nullptr) return false;
    out->twistDegrees = s->data.values[0];
    out->draftDegrees = s->data.values[1];
    out->orientationKind = s->data.options[0];
    out->extentKind = s->data.options[1];
    return true;
}

// Arrays: the counts in option words 1 and 2, the lengths and angles in
// values 1 on, the directions and points in the axes or the point
// parameters, flags in option words 3 and 4 (the cylinder's stagger in
// option word 4), the face in long 5 (else option word 5) with its u and
// v in values 4 and 5.
bool arrayData(EntData* e, KernelArrayData* out)
{
    const SolidClass* s = SOLID_Cast(e);
    if (s == nullptr || out == nullptr) return false;
    const SolidStruct& d = s->data;
    *out = KernelArrayData();
    out->counts[0] = d.options[0];
    out->counts[1] = d.options[1];
    for (int i = 0; i < 4; ++i) out->lengths[i] = d.values[i];
    switch (s->SubType()) {
    case 208:
    case 209:
        out->vectors[0] = d.xAxis;
        out->vectors[1] = d.yAxis;
        break;
    case 251:
        out->vectors[0] = d.points[0];
        out->vectors[1] = d.points[1];
        out->flags[0] = d.options[3];
        break;
    case 252:
        // The centre in point 3, the pole (the reference point) in point 4,
        // the meridian point in point 2: the meridian normal is the pole's
        // direction crossed with the meridian point's.
        out->vectors[0] = d.points[2];
        out->vectors[1] = d.points[3];
        out->vectors[2] = d.points[1];
        out->lengths[2] = out->lengths[3] = 0;
        break;
    case 253:
    case 254:
        for (int i = 0; i < 4; ++i) out->vectors[i] = d.points[i];
        if (s->SubType() == 253) out->lengths[2] = 0;
        out->lengths[3] = 0;
        out->flags[0] = d.options[2];
        out->flags[1] = d.options[3];
        out->faceId = d.longs[2];
        out->shortFaceId = d.options[4];
        out->u = d.values[3];
        out->v = d.values[4];
        break;
    default: break;
    }
    return true;
}

// The edges an instance's copy made in a general feature array: its new
// edge ids.
void setInstanceEdgeIds(EntData* e, const std::vector<long>& ids)
{
    if (SolidClass* s = SOLID_Cast(e)) s->data.newEdgeIds = ids;
}

// Lip (206): the kind in option word 1 (0 a groove), the chain in option
// word 2, the face path in option word 3, the reference in the first axis
// vector, the picked parts in the per-edge records.
bool lipData(EntData* e, KernelLipData* out)
{
    const SolidClass* s = SOLID_Cast(e);
    if (s == nullptr || out == nullptr || s->SubType() != 206) return false;
    out->add = s->data.options[0];
    out->chain = s->data.options[1];
    out->face = s->data.options[2];
    out->reference = s->data.xAxis;
    out->ids.clear();
    if (s->data.misc != nullptr)
        for (const SolidMiscClass& m : *s->data.misc) out->ids.push_back(m.id);
    return true;
}

// Rib (227): the option, flip and extend words 1 to 3, the thicknesses and
// draft in values 1 to 3.
bool ribData(EntData* e, KernelRibData* out)
{
    const SolidClass* s = SOLID_Cast(e);
    if (s == nullptr || out == nullptr || s->SubType() != 227) return false;
    out->thicknessKind = s->data.options[0];
    out->flip = s->data.options[1];
    out->extend = s->data.options[2];
    out->thickness = s->data.values[0];
    out->second = s->data.values[1];
    out->third = s->data.values[2];
    return true;
}

// Warps, tapers, offsets, removals, shells, thickenings, thin walls and
// parting lines: the side or kind in option word 1, values 1 to 3, the
// draft or pull direction in the first axis vector, the thin wall's sweep
// vector in values 5 to 7.
bool localOpData(EntData* e, KernelLocalOpData* out)
{
    const SolidClass* s = SOLID_Cast(e);
    if (s == nullptr || out == nullptr) return false;
    out->kind = s->data.options[0];
    for (int i = 0; i < 3; ++i) out->values[i] = s->data.values[i];
    out->direction = s->data.xAxis;
    out->sweep = storedDirection(s->data);
    return true;
}

// Bend (50): the neutral axis and bend direction in the two axis vectors,
// radius and angle in values 1 and 2, the mode in option word 1. Twist
// (51): the angles in values 1 and 2, the continuity plus one in value 3.
// Stretch (52): the stretch in value 2, the continuity plus one in value 3.
bool warpData(EntData* e, KernelWarpData* out)
{
    const SolidClass* s = SOLID_Cast(e);
    if (s == nullptr) return gEarlierWarpData != nullptr && gEarlierWarpData(e, out);
    if (out == nullptr) return false;
    const SolidStruct& d = s->data;
    switch (s->SubType()) {
    case 50:
        out->xAxis = d.xAxis;
        out->yAxis = d.yAxis;
        out->radius = d.values[0];
        out->angleDegrees = d.values[1];
        out->mode = d.options[0];
        return true;
    case 51:
        out->startDegrees = d.values[0];
        out->endDegrees = d.values[1];
        out->continuity = d.values[2];
        return true;
    case 52:
        out->stretch = d.values[1];
        out->continuity = d.values[2];
        return true;
    case 54: return true;
    default: return false;
    }
}

// Deform (244): the face in the first reference id, the kind in option
// word 1, the tangent flag and resolution in option words 2 and 3, the
// multi-face mode in option word 4, the magnitude and resistances in values
// 1 to 3.
bool deformData(EntData* e, KernelDeformData* out)
{
    const SolidClass* s = SOLID_Cast(e);
    if (s == nullptr || out == nullptr || s->SubType() != 244) return false;
    const SolidStruct& d = s->data;
    out->faceId = d.firstRefId;
    out->kind = d.options[0];
    out->tangent = d.options[1];
    out->resolution = d.options[2];
    out->multiFaceMode = d.options[3];
    out->magnitude = d.values[0];
    out->stretchResistance = d.values[1];
    out->bendResistance = d.values[2];
    return true;
}

// Skin (224): the arc-length, no-twist, align and simplify flags in values
// 1 to 4, the drafts in values 5 and 6, the perpendicular flag in value 7,
// the draft magnitudes in values 8 and 9, the closure in option word 2,
// the guide mode in option word 1.
bool skinSolidData(EntData* e, KernelSkinSolidData* out)
{
    const SolidClass* s = SOLID_Cast(e);
    if (s == nullptr || out == nullptr) return false;
    const SolidStruct& d = s->data;
    out->arcLength = d.values[0];
    out->noTwist = d.values[1];
    out->align = d.values[2];
    out->simplify = d.values[3];
    out->startDraft = d.values[4];
    out->endDraft = d.values[5];
    out->sectionNormals = d.values[6];
    out->startMagnitude = d.values[7];
    out->endMagnitude = d.values[8];
    out->closure = d.options[1];
    out->mode = d.options[0];
    return true;
}

// Loft (226): the two faces in the reference ids, the weights in values 1
// and 2.
bool loftData(EntData* e, KernelLoftData* out)
{
    const SolidClass* s = SOLID_Cast(e);
    if (s == nullptr || out == nullptr) return false;
    out->firstFaceId = s->data.firstRefId;
    out->secondFaceId = s->data.secondRefId;
    out->firstWeight = s->data.values[0];
    out->secondWeight = s->data.values[1];
    return true;
}

// Solid from faces (223): simplify, single attempt and tolerant edges in
// option words 1, 2 and 4; the stitch gap, the heal-gap switch, the heal
// gap and the volume-check switch in values 1 to 4; the result kind goes
// to option word 3.
bool solidFromFacesData(EntData* e, KernelSolidFromFacesData* out)
{
    const SolidClass* s = SOLID_Cast(e);
    if (s == nullptr || out == nullptr) return false;
    const SolidStruct& d = s->data;
    out->simplify = d.options[0];
    out->noSecondTry = d.options[1];
    out->tolerantEdges = d.options[3];
    out->gap = d.values[0];
    out->useHealValue = d.values[1] != 0.0 ? 1 : 0;
    out->healValue = d.values[2];
    out->sheetSwitch = d.values[3] != 0.0 ? 1 : 0;
    return true;
}

void setSolidFromFacesKind(EntData* e, short kind)
{
    if (SolidClass* s = SOLID_Cast(e)) s->data.options[2] = kind;
}

// Move (234): the move kind in option word 4.
short moveKind(EntData* e)
{
    const SolidClass* s = SOLID_Cast(e);
    return s != nullptr ? s->data.options[3] : 0;
}

short multiWallShell(EntData* e) { return SOLIDU_MultiWallShellThickness(SOLID_Cast(e)); }

}  // namespace

void SOLIDS_InstallFeatureFields()
{
    KernelFeatureFields& fields = KERNEL_FeatureFields();
    fields.extrusionData = &extrusionData;
    fields.pathSweepData = &pathSweepData;
    fields.arrayData = &arrayData;
    fields.setInstanceEdgeIds = &setInstanceEdgeIds;
    fields.placeFrame = &SOLIDU_SampleFrame;
    fields.lipData = &lipData;
    fields.ribData = &ribData;
    fields.localOpData = &localOpData;
    fields.multiWallShell = &multiWallShell;
    if (fields.warpData != &warpData) {
        gEarlierWarpData = fields.warpData;
        fields.warpData = &warpData;
    }
    fields.deformData = &deformData;
    fields.skinSolidData = &skinSolidData;
    fields.loftData = &loftData;
    fields.solidFromFacesData = &solidFromFacesData;
    fields.setSolidFromFacesKind = &setSolidFromFacesKind;
    fields.moveKind = &moveKind;
}
