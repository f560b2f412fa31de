// A block rounded and bevelled by the blend tools, each a feature made as
// the tool makes it: a variable fillet along its top front edge through
// three positions (their radius labels drawn as the tool draws them), a
// constant fillet on its front left edge, an elliptical fillet on its top
// back edge and two chamfers along its bottom edges, shaded through OpenGL
// and seen from the corner.
//   blend_tools_demo [--png file] [--seconds n] [--elliptical-first]
// --elliptical-first makes the elliptical fillet before the others.
// --png writes the composed screen and ends; otherwise the screen stays up
// for n seconds (10 without --seconds), or until its window is closed.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

#include "entities/core/entity_list.h"
#include "entities/core/select_records.h"
#include "entities/solids/block_solid.h"
#include "entities/solids/feature_params.h"
#include "entities/solids/solid.h"
#include "commands/prompt.h"
#include "input/input_install.h"
#include "input/point_input.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "solid_demo_start.h"
#include "tools/solids/chamfer_tools.h"
#include "tools/solids/blend_options_dialog.h"
#include "tools/solids/blend_support.h"
#include "tools/solids/edge_flip.h"
#include "tools/solids/fillet_tools.h"
#include "tools/solids/solid_tool_values.h"
#include "tools/solids/variable_blends.h"

namespace {

using namespace blendtools;

// The straight edge of the solid passing nearest the point.
long edgeNear(EntData* solid, const Pt3D& p)
{
    qozList ids(sizeof(long), 16);
    GEI_GetEntityIds(solid, 2, &ids);
    long best = -1;
    double bestDistance = 1e30;
    for (long i = 0; i < ids.Count(); ++i) {
        const long id = *static_cast<const long*>(ids.Data(i));
        Pt3D s, e;
        if (GEI_EdgeProperties(solid, id, nullptr, &s, &e, nullptr, nullptr, nullptr, nullptr) == 0) continue;
        const Pt3D d = e - s;
        const double len2 = d.x * d.x + d.y * d.y + d.z * d.z;
        double t = len2 > 0 ? ((p.x - s.x) * d.x + (p.y - s.y) * d.y + (p.z - s.z) * d.z) / len2 : 0;
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        const Pt3D f(s.x + t * d.x, s.y + t * d.y, s.z + t * d.z);
        const double dist = (p - f).length();
        if (dist < bestDistance) bestDistance = dist, best = id;
    }
    return best;
}

// The edge picked as a click on it picks it.
void pickEdge(SolidClass* solid, long edge, const Pt3D& at)
{
    gSelect->DeSelect(1);
    long ids[1] = {edge};
    SelectInfoStruct rec;
    SelectClass::InitDefaultInfo(&rec);
    rec.ent = solid;
    rec.kind = PICK_KIND_EDGE;
    rec.partIds = ids;
    rec.partCapacity = rec.partCount = 1;
    rec.points[0] = at;
    gSelect->entsel_AddSelect(0, &rec, 1, 1);
}

// The last feature made: the newest solid shown, not the part's history
// container (sub-type 53).
SolidClass* newest()
{
    SolidClass* last = nullptr;
    for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next())
        if (e->Data() != nullptr && e->Data()->m_flags.IsType(ENT_SOLID) && e->Data()->m_flags.ownerKind == 0 &&
            SOLID_Cast(e->Data())->SubType() != 53)
            last = SOLID_Cast(e->Data());
    return last;
}

// The variable fillet's positions and radii.
constexpr int kPositions = 3;
const Pt3D kAt[kPositions] = {Pt3D(-10, -7, 8), Pt3D(0, -7, 8), Pt3D(10, -7, 8)};
const double kRadii[kPositions] = {0.75, 2.5, 1.25};

bool variableFillet(SolidClass* solid)
{
    pickEdge(solid, edgeNear(solid, kAt[1]), kAt[1]);
    VARBLEND_Begin();
    for (int i = 0; i < kPositions; ++i) gVarRadius[i] = kRadii[i];
    Pt3D at[kPositions] = {kAt[0], kAt[1], kAt[2]};
    const short made = MakeVariableEdgeFillet(at, kPositions, 236);
    VARBLEND_End();
    gSelect->DeSelect(1);
    return made != 0;
}

bool constantFillet(SolidClass* solid, const Pt3D& on, double radius)
{
    pickEdge(solid, edgeNear(solid, on), on);
    gFilletType = 0;
    SOLIDTOOLS_Values().gFilletRadius1 = radius;
    return MakeEdgeFillet(0) != 0;
}

// As the elliptical method of the fillet tool builds its feature.
bool ellipticalFillet(SolidClass* solid, const Pt3D& on, double r1, double r2)
{
    pickEdge(solid, edgeNear(solid, on), on);
    SOLIDTOOLS_Values().gFilletRadius1 = r1, SOLIDTOOLS_Values().gFilletRadius2 = r2;
    BlendSolidClass* blend = newBlend();
    if (blend == nullptr) return false;
    SOLIDU_ResolveBlendEdges(solid, blend, [&](long edge) {
        long face1 = 0, face2 = 0;
        edgeFaces(solid, edge, &face1, &face2);
        blend->SetLinearEdgeProperties(edge, face1, face2, r1, r2, gGetTangents);
    });
    blend->m_flags.SetSubType(235);
    blend->data.options[2] = gFeaturesInside;
    blend->data.values[0] = r1, blend->data.values[1] = 0, blend->data.values[2] = 0.5;
    blend->data.options[1] = 0;
    return commitBlend(solid, blend, 1159, true, true) != 0;
}

// As the one-length method of the chamfer tool builds its feature.
bool lengthChamfer(SolidClass* solid, const Pt3D& on, double length)
{
    pickEdge(solid, edgeNear(solid, on), on);
    SOLIDTOOLS_Values().gChamfer1 = length;
    SOLIDTOOLS_Values().gSetBack = 0;
    return CHAMFERTOOL_CommitLength(solid);
}

// As the two-lengths method of the chamfer tool builds its feature.
bool twoLengthChamfer(SolidClass* solid, const Pt3D& on, double a, double b)
{
    pickEdge(solid, edgeNear(solid, on), on);
    BlendSolidClass* chamfer = newBlend();
    if (chamfer == nullptr) return false;
    SOLIDU_ResolveBlendEdges(solid, chamfer, [&](long edge) {
        long face1 = 0, face2 = 0;
        edgeFaces(solid, edge, &face1, &face2);
        chamfer->SetLinearEdgeProperties(edge, face1, face2, a, b, gGetTangents);
    });
    chamfer->m_flags.SetSubType(211);
    chamfer->data.options[2] = gFeaturesInside;
    chamfer->data.options[1] = 20, chamfer->data.values[0] = a, chamfer->data.values[1] = b;
    chamfer->data.values[4] = static_cast<double>(firstPartId());
    return commitBlend(solid, chamfer, 1164, false, true) != 0;
}

bool step(const char* what, bool made)
{
    if (!made) std::fprintf(stderr, "blend_tools_demo: the %s made no feature\n", what);
    return made;
}

void fillDocument(bool ellipticalFirst)
{
    gGetTangents = 1, gOrientation = 0, gFeaturesInside = 0;
    auto* block = new BlockClass(Pt3D(0, 0, 0), 24, 14, 8);
    block->m_flags.pen.SetRGB(RGB8{90, 130, 190});
    thelist->Insert(block);
    block->Regen();
    if (ellipticalFirst) step("elliptical fillet", ellipticalFillet(newest(), Pt3D(0, 7, 8), 1.5, 3));
    step("variable fillet", variableFillet(newest()));
    step("constant fillet", constantFillet(newest(), Pt3D(-12, -7, 3), 2));
    if (!ellipticalFirst) step("elliptical fillet", ellipticalFillet(newest(), Pt3D(0, 7, 8), 1.5, 3));
    step("length chamfer", lengthChamfer(newest(), Pt3D(0, -7, 0), 1));
    step("two-length chamfer", twoLengthChamfer(newest(), Pt3D(12, 0, 0), 1, 2));
    gSelect->DeSelect(1);
}

// The radius labels at the variable fillet's positions, drawn over the
// shaded picture by the tool's own position test (as each click draws them).
void drawRadiusLabels(SolidClass* block)
{
    pickEdge(block, edgeNear(block, kAt[1]), kAt[1]);
    VARBLEND_Begin();
    EVT_DAClass input{1, 100};
    input.InitPts(120);
    for (int i = 0; i < kPositions; ++i) {
        SOLIDTOOLS_Values().gFilletRadius1 = kRadii[i];
        input.SetPts(input.numPts, kAt[i]);
        ++input.numPts;
        UpdateVarBlend(&input, kAt[i], 1);
    }
    VARBLEND_End();
    gSelect->DeSelect(1);
}

}  // namespace

int main(int argc, char** argv)
{
    const demo::Options opts = demo::options(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::startSolids("blend_tools_demo", screen, strings, "Kestro blend tools")) return 1;
    INPUT_Install();
    Prompt = new PromptMenuClass;
    bool ellipticalFirst = false;
    for (int i = 1; i < argc; ++i) ellipticalFirst = ellipticalFirst || std::strcmp(argv[i], "--elliptical-first") == 0;
    fillDocument(ellipticalFirst);
    constexpr int kShaded = 3;
    demo::Options still = opts;
    still.png = nullptr, still.seconds = 0;
    demo::showIsometric(screen, still, kShaded, Pt3D(-14, -9, 0), Pt3D(14, 9, 10));
    SolidClass* block = nullptr;
    for (EntListElement* e = thelist->GetFirst(); e != nullptr && block == nullptr; e = e->Next())
        if (e->Data() != nullptr && e->Data()->m_flags.IsType(ENT_SOLID)) block = SOLID_Cast(e->Data());
    if (block != nullptr) drawRadiusLabels(block);
    return demo::showOrWrite(screen, opts);
}
