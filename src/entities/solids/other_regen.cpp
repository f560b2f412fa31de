// The regenerator of the remaining solid kinds: plain solids, assemblies,
// imprints, warps, splits and their pieces, pipes, instances, solids from
// surfaces, skins and lofts, the local face operations, parting lines,
// shaves, deformations, thickened sheets, cores and sketches.
#include <cmath>
#include <cstdio>
#include <memory>
#include <unordered_set>
#include <vector>

#include "base/msglog.h"
#include "base/qoz_list.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_memory.h"
#include "entities/core/group.h"
#include "entities/core/instances.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/curves/curve_chains.h"
#include "entities/solids/assembly.h"
#include "entities/solids/feature_params.h"
#include "entities/solids/regen_support.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/profiles.h"
#include "kernel/kernel.h"

namespace {

constexpr unsigned char kPlainSolid = 16;
constexpr unsigned char kProfileSurface = 36;
constexpr unsigned char kAssembly = 45;
constexpr unsigned char kSplitPiece = 204;
constexpr unsigned char kSketch = 237;
constexpr unsigned char kThicken = 242;
constexpr unsigned char kFeatureArrayInstance = 248;
constexpr short kPathLight = 5;
constexpr double kChainTolerance = 0.0001;

// Strings entries of the failures this regenerator reports.
constexpr unsigned kNoCore = 6332;
constexpr unsigned kLightWithoutPath = 6333;
constexpr unsigned kEmptyText = 6334;

bool hasBody(const EntData* e) { return GEI_GetEntity(e) != nullptr; }

// A vector of zero length is returned unchanged, which avoids a division by zero, so callers
// cannot count on length 1. (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8).
Pt3D unit(const Pt3D& a)
{
    const double l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    return l > 0 ? Pt3D(a.x / l, a.y / l, a.z / l) : a;
}

// ---- split results and their pieces

// What identifies a body between two splits: its first face's type, its
// face count and its first edge's ends.
struct BodyPrint {
    short faceType = -1;
    long faces = 0;
    Pt3D start, end;
    // Type and face count must be equal, and each coordinate must differ by less than 1e-6: an end
    // at x = 2.0000005 still matches one at 2.0, one at 2.00001 does not. Start is compared with
    // start and end with end, so the same edge running the other way is no match.
    bool Matches(const BodyPrint& o) const
    {
        auto near = [](const Pt3D& a, const Pt3D& b) {
            return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 && std::fabs(a.z - b.z) < 1e-6;
        };
        return faceType == o.faceType && faces == o.faces && near(start, o.start) && near(end, o.end);
    }
};

// The kernel calls fill many outputs, of which only the four that make up the print are kept. The
// holder may be a real piece or the temporary one of printOfBody, so both sides of a comparison
// are measured in the same way.
BodyPrint printOf(EntData* holder)
{
    BodyPrint p;
    Pt3D point, direction, st, et;
    double r1 = 0, r2 = 0, length = 0;
    long count = 0, curveType = 0, edges = 0;
    p.faceType = GEI_GetFaceType(holder, -1, &point, &direction, &r1, &r2, &count);
    p.faces = count;
    GEI_EdgeProperties(holder, -1, &curveType, &p.start, &p.end, &st, &et, &length, &edges);
    return p;
}

// The kernel queries take an entity, so the loose body is lent to a local solid while it is
// measured. Setting the entity back to null before the probe goes out of scope leaves the body
// with the caller, who still has to give it to a piece.
BodyPrint printOfBody(BODY* body)
{
    SolidClass probe;
    GEI_SetEntity(&probe, body);
    BodyPrint p = printOf(&probe);
    GEI_SetEntity(&probe, nullptr);
    return p;
}

// The dependants of a piece: its ordinary and history children, and
// theirs, each once.
std::vector<EntData*> dependants(EntData* piece)
{
    // An explicit stack replaces recursion, so a long chain of features costs no call depth. The
    // piece itself starts in `seen`: a link leading back to it neither loops nor puts it in the
    // result. If A and B both depend on the piece and C on both, C is listed once.
    std::vector<EntData*> out, stack{piece};
    std::unordered_set<const EntData*> seen{piece};
    while (!stack.empty()) {
        EntData* cur = stack.back();
        stack.pop_back();
        for (const SmartStruct* r = cur->Links(); r != nullptr; r = r->next) {
            EntData* p = r->partner;
            if (p == nullptr || r->direction != LINK_DIR_CHILD) continue;
            if (r->linkClass != LINK_CLASS_ORDINARY && r->linkClass != LINK_CLASS_HISTORY) continue;
            if (!seen.insert(p).second) continue;
            out.push_back(p);
            stack.push_back(p);
        }
    }
    return out;
}

// A piece its split no longer produces is hidden, and its dependants with
// it, each marked so that it comes back when the piece does. The flags go
// into the open undo command, so that undo shows them again too; nothing is
// deleted.
void hideLost(EntData* e)
{
    // The mark shows that an earlier pass hid this entity. Returning here keeps a dependant shared
    // by two lost pieces from being saved for undo twice.
    if (e->m_flags.ChkBitFlag(FLAG_LostSplitPiece, 1)) return;
    if (e->m_flags.shown == 0) return;  // hidden by the user: stays so
    // The flags must be saved before any of them changes, since undo restores what is saved here.
    // CheckFlags is likewise asked while the entity still counts as shown.
    if (undo != nullptr) undo->SaveFlags(e);
    if (e->CheckFlags()) e->DrawAllWindows(5);
    e->m_flags.shown = 0;
    e->m_flags.SetBitFlag(FLAG_LostSplitPiece);
    e->StandingChanged();
}

void showFound(EntData* e)
{
    // Only entities marked by hideLost are shown again. One the user hid never got the mark, so it
    // stays hidden when its piece gets a body.
    if (!e->m_flags.ChkBitFlag(FLAG_LostSplitPiece, 1)) return;
    if (undo != nullptr) undo->SaveFlags(e);
    e->m_flags.shown = 1;
    e->m_flags.ClrBitFlag(FLAG_LostSplitPiece);
    e->StandingChanged();
}

// The body is assigned first, because RegenSplitResult then discards the display data that
// belonged to the former one. Dependants are only made visible here; their own bodies are not
// rebuilt.
void givePiece(SolidClass* piece, BODY* body)
{
    GEI_AssignBody(piece, body, 0);
    showFound(piece);
    for (EntData* d : dependants(piece)) showFound(d);
    RegenSplitResult(piece);
}

// Bodies are handed out in stages: first to the piece whose present body has the same print, then
// to pieces still without one, and last to new pieces. Matching by print first keeps a piece, and
// the features built on it, with its own body even when the kernel returns the bodies in another
// order.
short regenSplit(SolidClass* split)
{
    EntData* source = SOLIDREGEN_Parent(split, LINK_SOLID_SPLIT, 1);
    EntData* tool = SOLIDREGEN_Parent(split, LINK_SOLID_SPLIT, 2);
    if (source == nullptr || tool == nullptr) return 0;
    qozList bodies;
    short made = 0;
    Pt3D point, normal;
    // A surface that yields no plane, or a missing planeData hook, matches none of the later
    // branches either, so `made` stays 0 and the split fails.
    if (tool->m_flags.type == ENT_SURFACE && KERNEL_FeatureFields().planeData != nullptr &&
        KERNEL_FeatureFields().planeData(tool, &point, &normal))
        made = GEI_SolidSplit(source, point, normal, &bodies, 0, 0);
    else if (tool->m_flags.type == ENT_FREEFORM_SURFACE)
        made = GEI_SolidSplitSurface(source, tool, &bodies);
    else if (tool->m_flags.type == ENT_SOLID)
        made = GEI_SolidSplitSolid(source, tool, split->data.options[0], &bodies);
    // A failed split may still have put bodies in the list. They belong to this function, so they
    // are deleted here; no piece has been touched yet, and each keeps its last body.
    if (made == 0) {
        for (long i = 0; i < bodies.Count(); ++i) Delete(static_cast<BODY*>(bodies.Data(i)));
        return 0;
    }
    std::vector<SolidClass*> pieces;
    // Child links are numbered from 1, and the first number without a link ends the loop. Children
    // that are not solids are skipped, so an index in `pieces` need not be the link number less
    // one.
    for (long n = 1;; ++n) {
        EntData* c = nullptr;
        if (LINK_GetCLink(split->Links(), LINK_SOLID_SPLIT, n, &c) == 0) break;
        if (SolidClass* s = SOLID_Cast(c)) pieces.push_back(s);
    }
    // True once a piece has received a body in this run. It prevents a second body from going to
    // the same piece, and whatever is still false at the end counts as lost.
    std::vector<bool> matched(pieces.size(), false);
    std::vector<BODY*> left;
    for (long i = 0; i < bodies.Count(); ++i) {
        auto* body = static_cast<BODY*>(bodies.Data(i));
        bool given = false;
        if (static_cast<size_t>(i) <= pieces.size()) {
            const BodyPrint print = printOfBody(body);
            for (size_t k = 0; k < pieces.size() && !given; ++k) {
                // The `matched` test comes first so that a piece already served is not measured
                // again: it now holds a new body, and its print would no longer describe the one
                // from the last split.
                if (matched[k] || !print.Matches(printOf(pieces[k]))) continue;
                matched[k] = true;
                givePiece(pieces[k], body);
                given = true;
            }
        }
        if (!given) left.push_back(body);
    }
    for (BODY* body : left) {
        // The search starts from the front for each body, so the free pieces are filled in link
        // order. With three pieces of which the second matched, two leftover bodies go to the
        // first and third, and one more body would make a new piece.
        size_t k = 0;
        while (k < pieces.size() && matched[k]) ++k;
        if (k < pieces.size()) {
            matched[k] = true;
            givePiece(pieces[k], body);
            continue;
        }
        // More bodies than pieces: a new piece, drawn like the solid split
        // and in the colour of the current pen.
        auto* piece = new SolidClass();
        piece->m_flags.SetSubType(kSplitPiece);
        ENTU_CopyLayerFonts(source, piece);
        RGB8 colour = ENT_State().linePen.GetRGB();
        piece->m_flags.pen.SetRGB(colour);
        if (thelist != nullptr) thelist->Insert(piece);
        // The child link lets the next regeneration find this piece in the loop that collects
        // `pieces`. It is not added to that list now, so the hiding loop below does not consider
        // it.
        LINK_AddPCLink(split, piece, LINK_SOLID_SPLIT, 0, LINK_CLASS_ORDINARY);
        GEI_AssignBody(piece, body, 0);
        RegenSplitResult(piece);
    }
    // Hiding must come after all bodies are given out. A dependant of both a found and a lost
    // piece is shown by givePiece and then hidden here, because one of its inputs is gone.
    for (size_t k = 0; k < pieces.size(); ++k) {
        if (matched[k]) continue;
        hideLost(pieces[k]);
        for (EntData* d : dependants(pieces[k])) hideLost(d);
    }
    return 1;
}

// ---- pipes, skins, parting lines, bends, imprints

short regenPipe(SolidClass* solid)
{
    // Groups are expanded, entities of class type 1 are taken as they are, and a path light stands
    // for its linked path. Parents of other kinds add nothing, and the pipe fails when no path
    // remains.
    qozList path;
    for (EntData* e : SOLIDREGEN_Parents(solid, LINK_SOLID_PIPE)) {
        if (e->m_flags.type == ENT_GROUP) {
            GROUP_Expand(e, &path, 0, nullptr);
        } else if (e->ClassType() == 1) {
            path.Add(e);
        } else if (e->m_flags.type == ENT_LIGHT && e->m_flags.subType == kPathLight) {
            EntData* lightPath = nullptr;
            if (LINK_GetPLink(e->Links(), LINK_LIGHT_PATH, 1, &lightPath) == 0 || lightPath == nullptr) {
                // A light without its path leaves nothing to run the pipe
                // along: a failure, not an unchanged success.
                SOLIDREGEN_Alert(kLightWithoutPath);
                return 0;
            }
            path.Add(lightPath);
            e->m_flags.SetRegenDue(1);
        }
    }
    if (path.Count() == 0) return 0;
    qozList sorted;
    // The curves are put in chain order first and given consistent directions second, since a
    // direction only has meaning relative to the neighbours in the chain. Both steps use the same
    // tolerance.
    CURVE_SortList(&path, &sorted, kChainTolerance, 1);
    CURVE_SortDirections(&sorted, kChainTolerance);
    return GEI_PipeSolid(&sorted, solid);
}

short regenSkin(SolidClass* solid)
{
    std::vector<EntData*> sections = SOLIDREGEN_Parents(solid, LINK_SOLID_SECTION);
    if (sections.size() < 2) return 0;
    // When the first section is a solid and not a sketch, this is a loft between the first two
    // sections. Further sections and guide curves are not read in that case.
    if (sections[0]->m_flags.type == ENT_SOLID && !SOLIDREGEN_IsSketch(sections[0]))
        return GEI_LoftFaces(sections[0], sections[1], solid);
    qozList list, guides;
    for (EntData* e : sections) list.Add(e);
    for (EntData* e : SOLIDREGEN_Parents(solid, LINK_SOLID_GUIDECURVE)) guides.Add(e);
    if (GEI_SkinSolid(&list, &guides, solid) != 0) return 1;
    // A skin that fails without its second value is tried once with 1.0,
    // which it keeps.
    if (solid->data.values[1] != 0.0) return 0;
    // The value stays at 1.0 even when this second attempt fails. The next regeneration then calls
    // the kernel once with 1.0 and stops at the check above, so there is no repeated retry.
    solid->data.values[1] = 1.0;
    return GEI_SkinSolid(&list, &guides, solid);
}

short regenLoft(SolidClass* solid)
{
    std::vector<EntData*> parents = SOLIDREGEN_Parents(solid, LINK_SOLID_LOFT);
    if (parents.size() < 2) return 0;
    return GEI_LoftFaces(parents[0], parents[1], solid);
}

short regenShave(SolidClass* solid)
{
    EntData* a = SOLIDREGEN_Parent(solid, LINK_SOLID_SHAVE, 1);
    EntData* b = SOLIDREGEN_Parent(solid, LINK_SOLID_SHAVE, 2);
    if (a == nullptr || b == nullptr) return 0;
    return GEI_SolidShave(a, b, solid);
}

// One parent by the kind handed with the solid to the operation.
short onParent(SolidClass* solid, short kind, short (*operation)(EntData*, EntData*))
{
    // The parent is not checked here: when the link is empty the operation receives null, and its
    // answer is returned unchanged.
    return operation(SOLIDREGEN_Parent(solid, kind, 1), solid);
}

short regenDeform(SolidClass* solid)
{
    // Parent 1 is the entity to deform and the rest are targets. Without targets the kernel gets
    // null instead of an empty list.
    qozList targets;
    for (EntData* e : SOLIDREGEN_Parents(solid, LINK_SOLID_DEFORM, 2)) targets.Add(e);
    return GEI_DeformableSurface(SOLIDREGEN_Parent(solid, LINK_SOLID_DEFORM, 1), solid,
                                 targets.Count() > 0 ? &targets : nullptr, 0);
}

}  // namespace

// The second parent decides the form of the call. A curve means that all parents from 2 on are
// collected as curves; any other entity is passed on itself with an empty curve list. A planar
// surface also refreshes the feature's stored axis and point.
short SOLIDU_RegenPartingLine(SolidClass* solid)
{
    EntData* parent = SOLIDREGEN_Parent(solid, LINK_SOLID_PARTINGLINE, 1);
    EntData* parting = SOLIDREGEN_Parent(solid, LINK_SOLID_PARTINGLINE, 2);
    if (parting == nullptr) return 0;
    qozList curves;
    if (parting->ClassType() == 1) {
        for (EntData* e : SOLIDREGEN_Parents(solid, LINK_SOLID_PARTINGLINE, 2)) curves.Add(e);
        // The curve list already contains this entity, so clearing the pointer keeps it from
        // reaching the kernel twice.
        parting = nullptr;
    } else if (parting->m_flags.type == ENT_SURFACE) {
        Pt3D point, normal;
        if (KERNEL_FeatureFields().planeData != nullptr && KERNEL_FeatureFields().planeData(parting, &point, &normal)) {
            // The plane is copied into the feature at each regeneration, so the feature follows a
            // plane that was moved.
            solid->data.xAxis = normal;
            solid->AssignPts(&point, 1);
        }
    }
    return GEI_SolidPartingLine(parent, &curves, parting, solid);
}

// A second parent with at least two points sets the bend axis and origin anew: a line from (1, 0,
// 0) to (1, 5, 0) gives the axis (0, 1, 0) through (1, 0, 0). Without one, the values stored in
// the feature are used as they stand.
short SOLIDU_RegenBend(SolidClass* solid)
{
    EntData* parent = SOLIDREGEN_Parent(solid, LINK_SOLID_BEND, 1);
    if (EntData* line = SOLIDREGEN_Parent(solid, LINK_SOLID_BEND, 2); line != nullptr && line->GetNumDefPts() >= 2) {
        solid->data.xAxis = unit(line->GetPts(1) - line->GetPts(0));
        // Only point 0 is overwritten when the feature has points, which leaves any others alone.
        // A feature without points has none to overwrite and is given a list of one.
        if (solid->GetNumDefPts() > 0) solid->SetPts(0, line->GetPts(0));
        else {
            const Pt3D p = line->GetPts(0);
            solid->AssignPts(&p, 1);
        }
    }
    return GEI_BendSolid(parent, solid);
}

short SOLIDU_RegenBendCurve(SolidClass* solid)
{
    return GEI_BendToCurve(SOLIDREGEN_Parent(solid, LINK_SOLID_BEND, 1), SOLIDREGEN_Parent(solid, LINK_SOLID_BEND, 2),
                           solid);
}

// The direction runs from the feature's first point to its second and keeps its length. The curves
// come from a sketch, from the profile links of a profile surface, or directly from the parents
// from 2 on.
short SOLIDU_RegenImprint(SolidClass* solid)
{
    const Pt3D direction = solid->GetPts(1) - solid->GetPts(0);
    EntData* target = SOLIDREGEN_Parent(solid, LINK_BODY_IMPRINT, 1);
    EntData* second = SOLIDREGEN_Parent(solid, LINK_BODY_IMPRINT, 2);
    qozList curves;
    if (SOLIDREGEN_IsSketch(second)) {
        SOLIDREGEN_SketchCurves(second, curves);
    } else if (second != nullptr && second->m_flags.type == ENT_FREEFORM_SURFACE &&
               second->m_flags.subType == kProfileSurface) {
        for (EntData* e : SOLIDREGEN_Parents(second, LINK_PROFILE)) curves.Add(e);
    } else {
        for (EntData* e : SOLIDREGEN_Parents(solid, LINK_BODY_IMPRINT, 2)) curves.Add(e);
    }
    return GEI_ImprintCurves(target, solid, direction, 0, &curves);
}

short SOLIDU_RegenCore(SolidClass* core)
{
    EntData* solid = SOLIDREGEN_Parent(core, LINK_SOLID_SHELL_CORE, 1);
    EntData* shell = SOLIDREGEN_Parent(core, LINK_SOLID_SHELL_CORE, 2);
    if (solid == nullptr || shell == nullptr) return 0;
    qozList pieces;
    // As with a split, bodies left by a failed call are owned here and must be deleted before
    // returning.
    if (GEI_SolidSplitSolid(solid, shell, 1, &pieces) == 0) {
        for (long i = 0; i < pieces.Count(); ++i) Delete(static_cast<BODY*>(pieces.Data(i)));
        return 0;
    }
    double whole = 0, wall = 0;
    GEI_ClosedVolume(solid, &whole);
    GEI_ClosedVolume(shell, &wall);
    // The core is the piece whose volume is the solid's less the shell's;
    // when none is, the core fails and keeps its body.
    BODY* found = nullptr;
    for (long i = 0; i < pieces.Count(); ++i) {
        auto* body = static_cast<BODY*>(pieces.Data(i));
        double volume = 0;
        SolidClass probe;
        GEI_SetEntity(&probe, body);
        const short measured = GEI_ClosedVolume(&probe, &volume);
        GEI_SetEntity(&probe, nullptr);
        // With a solid of 1000 and a shell of 300, a piece is taken when its volume lies between
        // 690 and 710: the margin is one percent of the whole solid, not of the core. The first
        // that fits is kept; the others, a second fit or an unmeasured piece included, are
        // deleted, so no body is left without an owner.
        if (found == nullptr && measured != 0 && std::fabs(volume - (whole - wall)) < 0.01 * std::fabs(whole))
            found = body;
        else
            Delete(body);
    }
    if (found == nullptr) {
        SOLIDREGEN_Alert(kNoCore);
        return 0;
    }
    return GEI_AssignBody(core, found, 0) != 0 ? 1 : 0;
}

// The caller owns the result. Only the first value is taken over from the feature; everything else
// keeps its default.
SolidClass* GetThickSolid(SolidClass* thicken)
{
    auto* s = new SolidClass();
    s->m_flags.SetSubType(kThicken);
    if (thicken != nullptr) s->data.values[0] = thicken->data.values[0];
    return s;
}

namespace {

// One glyph of a thickened text: its curves made a planar profile, the
// profile thickened, each of its faces thickened again when it has more;
// each thickening combined into the feature (the first glyph copied).
short thickenGlyph(SolidClass* feature, EntData* group, bool first)
{
    qozList curves;
    GROUP_Expand(group, &curves, 0, nullptr);
    ASurfClass surface;
    surface.m_flags.SetSubType(kProfileSurface);
    // The first thickening runs with this index at 0; the loop below sets it to 1, 2 and so on to
    // address further faces of the same profile.
    surface.Block().I2 = 0;
    long id = 0;
    if (PROF_MakePlanarSurface(&curves, &surface, &id, 0) == 0) return 0;
    std::unique_ptr<SolidClass> thick(GetThickSolid(feature));
    if (GEI_SheetThicken(&surface, thick.get()) == 0) return 0;
    // The first glyph is copied over the feature so that the result starts from this run's shape.
    // Combining it instead would join it to the body left by the last regeneration.
    if (first) GEI_CopyEntity(thick.get(), feature, 0);
    else GEI_CombineBodies(thick.get(), feature, feature);
    long faces = 0;
    GEI_GetFaceCounts(&surface, &faces);
    // The face count only decides whether the loop runs at all. It ends when the kernel refuses an
    // index, which is the normal end and no failure; the limit of 10000 stops it if that never
    // happens.
    for (long index = 1; faces > 1 && index < 10000; ++index) {
        surface.Block().I2 = static_cast<int32_t>(index);
        std::unique_ptr<SolidClass> face(GetThickSolid(feature));
        if (GEI_SheetThicken(&surface, face.get()) == 0) break;
        GEI_CombineBodies(face.get(), feature, feature);
    }
    return 1;
}

}  // namespace

short SOLIDU_RegenThicken(SolidClass* solid)
{
    EntData* sheet = SOLIDREGEN_Parent(solid, LINK_SOLID_THICKEN, 1);
    if (sheet == nullptr) return 0;
    if (sheet->m_flags.type != ENT_TEXT) return GEI_SheetThicken(sheet, solid);
    qozList curves, groups;
    // Without the hook both lists stay empty, and the feature fails below in the same way as for a
    // text without glyphs.
    if (SOLID_RegenHooks().textToCurves != nullptr) SOLID_RegenHooks().textToCurves(sheet, &curves, &groups);
    // The destructor deletes the temporary groups and then the curves on each way out, including a
    // return after a failed glyph. Being declared after the two lists, `gone` is destroyed while
    // they still exist.
    struct Gone {
        qozList& a;
        qozList& b;
        ~Gone()
        {
            DeleteCurveList(b);
            DeleteCurveList(a);
        }
    } gone{curves, groups};
    // A text without a glyph gives nothing to thicken: a failure that keeps
    // the last body, not a success with a stale one.
    if (groups.Count() == 0) {
        SOLIDREGEN_Alert(kEmptyText);
        return 0;
    }
    for (long i = 0; i < groups.Count(); ++i)
        if (thickenGlyph(solid, static_cast<EntData*>(groups.Data(i)), i == 0) == 0) return 0;
    return 1;
}

// Answers 1 as soon as two remaining faces have different walls. With a general wall of 2, a face
// without its own entry counts as 2 and a removed face is skipped; a third face of 3 then gives 1,
// while another of 2 would leave the answer at 0.
short SOLIDU_MultiWallShellThickness(SolidClass* shell)
{
    if (shell == nullptr || shell->data.misc == nullptr || shell->data.faceIds.empty()) return 0;
    double first = 0;
    for (long face : shell->data.faceIds) {
        double thickness = 0;
        short removed = 0;
        double wall = shell->data.values[0];
        if (SHELL_GetFaceProperties(*shell, face, &thickness, &removed) != 0) wall = removed != 0 ? 0.0 : thickness;
        if (wall == 0) continue;
        if (first == 0) first = wall;
        else if (wall != first) return 1;
    }
    return 0;
}

// Call this after the piece has its new body, as both callers here do. It clears the due flags on
// the piece and its links and frees the display lists, facets and extents, which still describe
// the former body.
void RegenSplitResult(SolidClass* piece)
{
    if (piece == nullptr) return;
    piece->m_flags.SetRegenDue(0);
    LINK_SetRegenDue(0, piece);
    piece->FreeDisplayLists();
    piece->FreeFacets();
    piece->SetEdgeFaceIds(1);
    piece->FreeExtents();
    piece->data.regenBusy = 0;
    if (piece->data.featureState == 3) piece->data.featureState = 0;
    piece->AttachFeatureClues();
}

// Each kind answers 1 for success and 0 for failure. An unknown sub-type also answers 1, unlike
// SOLIDU_RegenFeature, which returns -1 for kinds it does not handle.
short SOLIDU_RegenOther(SolidClass* solid)
{
    if (solid == nullptr) return 0;
    switch (solid->SubType()) {
    // A plain solid has no inputs to rebuild from, so regenerating it only confirms that a body is
    // present.
    case kPlainSolid: return hasBody(solid) ? 1 : 0;
    case kAssembly: return ASSEMBLY_Regen(solid) != 0 && hasBody(solid) ? 1 : 0;
    case 46: return SOLIDU_RegenImprint(solid);
    case 50: return SOLIDU_RegenBend(solid);
    case 51: return onParent(solid, LINK_SOLID_TWIST, &GEI_TwistSolid);
    case 52: return onParent(solid, LINK_SOLID_STRETCH, &GEI_StretchSolid);
    case 54: return SOLIDU_RegenBendCurve(solid);
    // A piece is given its body when its split regenerates, so there is nothing to build here.
    case kSplitPiece: return 1;
    case 205: return regenSplit(solid);
    case 217: return regenPipe(solid);
    case INST_SolidSubType:
    case kFeatureArrayInstance: return INST_RegenInstance(solid);
    case 223: return GEI_SolidFromFaces(solid);
    case 224: return regenSkin(solid);
    case 225: return onParent(solid, LINK_SOLID_REPLACE_FACE, &GEI_SolidTweakFace);
    case 226: return regenLoft(solid);
    case 228: return regenShave(solid);
    case 230: return onParent(solid, LINK_SOLID_SHELL, &GEI_ShellSolid);
    case 231: return onParent(solid, LINK_SOLID_TAPER, &GEI_SolidTaper);
    case 232: return SOLIDU_RegenPartingLine(solid);
    case 233: return onParent(solid, LINK_SOLID_REMOVE_FACE, &GEI_SolidRemoveFace);
    case 234: return onParent(solid, LINK_SOLID_MOVE_FACE, &GEI_SolidMoveFace);
    // While no sketch regenerator is registered, a sketch counts as regenerated, so features built
    // on it are not stopped by it.
    case kSketch: return SOLID_SketchRegenerator() != nullptr ? SOLID_SketchRegenerator()(solid) : 1;
    case 238: return onParent(solid, LINK_SOLID_WARP, &GEI_SolidWarp);
    case 239: return onParent(solid, LINK_SOLID_OFFSET_FACE, &GEI_SolidOffsetFace);
    case kThicken: return SOLIDU_RegenThicken(solid);
    // This kind shares its link kind with 225 but calls a different kernel operation, so the
    // sub-type alone tells the two apart.
    case 243: return onParent(solid, LINK_SOLID_REPLACE_FACE, &GEI_SolidReplaceFace);
    case 244: return regenDeform(solid);
    case 246: return SOLIDU_RegenCore(solid);
    default: {
        // No regenerator knows the kind: the body stays as it is, and the
        // log says so.
        char text[96];
        std::snprintf(text, sizeof text, "A solid of sub-type %d has no regenerator; its body is kept",
                      static_cast<int>(solid->SubType()));
        MSGLOG_AddErrorMsg(text, nullptr, -1);
        return 1;
    }
    }
}
