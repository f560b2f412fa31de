// Picking objects in the current view: the click pick, which keeps one of
// the objects under a small square around the pointer, the box pick, which
// takes every object the box encloses, and the toggle that turns an object
// already selected off again. Both picks ask the document's spatial index
// for the objects near the pick and test only those, from the most recently
// made back to the first.
#include <algorithm>
#include <vector>

#include "base/globals.h"
#include "base/math/vector_geometry.h"
#include "base/qoz_list.h"
#include "base/prefs.h"
#include "display/drawing_windows.h"
#include "display/view.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_list_ops.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "input/entity_pick_tests.h"
#include "input/event_input.h"
#include "input/selection.h"
#include "input/spatial_index.h"
#include "platform/input.h"
#include "ui/dialog.h"

namespace {

constexpr unsigned char kSketchSolidSubKind = 237;
constexpr short kSketchSolidLink = 115;
constexpr EntType kCurveFamily = static_cast<EntType>(1);

void makeWindowCurrent()
{
    if (globals != nullptr && globals->curWindowId != -1) WINDOW_SetCurrentWindow(globals->curWindowId, 0);
}

bool layerVisible(const EntData* ent) { return layerlist == nullptr || layerlist->IsVisible(ent->LayerId()); }

bool inActiveView(EntData* ent)
{
    const EntHooks& h = ENT_Hooks();
    return h.inActiveDrawingView == nullptr || h.inActiveDrawingView(ent);
}

// The filters every pick applies before an object's own test.
bool passesPickFilters(EntData* ent, const SelectStruct& req)
{
    if (ent == nullptr) return false;
    const FlagData& f = ent->m_flags;
    if (f.shown == 0 && !req.pickHidden) return false;
    if (f.locked && !req.pickLocked) return false;
    if (f.ownerKind != 0 || f.deleted != 0) return false;
    if (!ENTSEL_CheckMask(ent, req, 0)) return false;
    if (!layerVisible(ent)) return false;
    return inActiveView(ent);
}

bool holdsPartId(const EntData* ent, long id)
{
    const SelectedPartId* ids = ent->SelectPIds();
    for (long i = 0; i < ent->SelectPIdCount(); ++i)
        if (ids[i].id == id) return true;
    return false;
}

// The objects of the document near the window rectangle, in document order.
void nearObjects(const short* rect, std::vector<EntData*>* out)
{
    out->clear();
    if (thelist == nullptr || curview == nullptr) return;
    const WinRect r{static_cast<short>(rect[0] - 1), static_cast<short>(rect[1] - 1), static_cast<short>(rect[2] + 1),
                    static_cast<short>(rect[3] + 1)};
    SPATIAL_IndexFor(thelist)->Query(curview, r, out);
}

// The window rectangle of a pick box in view coordinates.
void boxRect(const double* box, short* rect)
{
    short x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    curview->ViewToWin(box[0], box[1], 0.0, &x1, &y1);
    curview->ViewToWin(box[2], box[3], 0.0, &x2, &y2);
    rect[0] = std::min(x1, x2);
    rect[1] = std::min(y1, y2);
    rect[2] = std::max(x1, x2);
    rect[3] = std::max(y1, y2);
}

// The quick test of a click against the object's cached window extents:
// an object of no width or no height always goes on to its own test.
bool nearClick(const EntData* ent, short cx, short cy, short half)
{
    const EntExtents* e = ent->Extents();
    if (e->winMinX == e->winMaxX || e->winMinY == e->winMaxY) return true;
    return e->winMinX - half < cx && cx < e->winMaxX + half && e->winMinY - half < cy && cy < e->winMaxY + half;
}

void refreshWindowExtents()
{
    if (globals != nullptr && globals->extentsDirty != 0) ENTLIST_UpdateWindowExtents(1);
}

bool isSolidLike(const EntData* ent)
{
    const EntType c = ent->ClassType();
    return c == ENT_SOLID || c == ENT_FREEFORM_SURFACE;
}

}  // namespace

// The pick box of a window rectangle: the window's top gives ymax.
void SelectClass::pickBox(const short* rect, double* box)
{
    if (curview == nullptr) return;
    double z = 0;
    curview->WinToView(rect[0], rect[3], &box[0], &box[1], &z);
    curview->WinToView(rect[2], rect[1], &box[2], &box[3], &z);
    if (box[0] > box[2]) std::swap(box[0], box[2]);
    if (box[1] > box[3]) std::swap(box[1], box[3]);
}

void SelectClass::ProcessSketchSolids(SelectInfoStruct* recs, unsigned char value)
{
    if (recs == nullptr) return;
    for (short i = 0; i < candidateCount; ++i) {
        EntData* ent = recs[i].ent;
        if (ent != nullptr && ent->m_flags.type == ENT_SOLID && ent->m_flags.subType == kSketchSolidSubKind)
            ent->SetOwnerKind(value);
    }
}

void SelectClass::HandleSelectOnOff(const SelectStruct& req, EntData* ent, SelectInfoStruct* rec, short markBulk)
{
    if (ent == nullptr || rec == nullptr || candidateCount == 0) return;
    const long firstPart = rec->partIds != nullptr && rec->partCapacity > 0 ? rec->partIds[0] : -1;
    if (ent->m_flags.selected != 0) {
        const bool partsPicked = (req.pickParts & (PICK_PART_EDGES | PICK_PART_FACES)) != 0 &&
                                 (ent->m_flags.type == ENT_FREEFORM_SURFACE || ent->m_flags.type == ENT_SOLID);
        if (partsPicked) {
            // A part toggle when one of the object's records starts with
            // that part; else the part is added below.
            bool held = false;
            for (long raw = firstSlotOf(ent); raw >= 0; raw = nextSlotOf(raw)) {
                const SelectInfoStruct& r = records[raw];
                if (r.partIds != nullptr && r.partCapacity > 0 && r.partIds[0] == firstPart) held = true;
            }
            if (held) {
                TurnSelectOff(ent, firstPart);
                return;
            }
        } else {
            TurnSelectOff(ent, -1);
            if (!req.keepSelected) return;
        }
    }
    if (rec->kind == PICK_KIND_DEF_POINTS && (ent->m_flags.displayFlags & DISPLAY_ShowPoints) && selectablePts) {
        if (ent->m_flags.type == ENT_POINT) {
            entsel_AddSelect(0, rec, req.selectLevel, 0);
        } else if (ENTSEL_AddSelectIds(ent, rec->partCount, rec->partIds, rec->drawNow)) {
            entsel_AddSelect(0, rec, 0, 0);
        }
        return;
    }
    entsel_AddSelect(0, rec, req.selectLevel, 0);
    if (markBulk) ent->m_flags.SetBitFlag(FLAG_SelectedWhole);
}

void SelectClass::SelectSingleObject(short* rect, double* box, const SelectStruct& req, short mode,
                                     std::vector<EntData*>* group, std::string label)
{
    makeWindowCurrent();
    candidateCount = 0;
    if (rect == nullptr || box == nullptr || candidateBlock == nullptr) return;
    const short half = static_cast<short>(PREFS_PickBoxSize() / 2);
    const short cx = static_cast<short>(rect[0] + half), cy = static_cast<short>(rect[1] + half);

    // 1. Candidates, the most recently made first.
    std::vector<EntData*> near;
    nearObjects(rect, &near);
    for (auto it = near.rbegin(); it != near.rend() && candidateCount < kSelectCandidateCount; ++it) {
        EntData* ent = *it;
        if (!passesPickFilters(ent, req)) continue;
        if (ent->Extents() == nullptr) continue;
        if (mode == 2 && ent->m_flags.selected == 1) continue;
        SelectInfoStruct* cand = candidateBlock + candidateCount;
        InitDefaultInfo(cand);
        cand->clickPick = 1;
        if (!nearClick(ent, cx, cy, half)) continue;
        if (ent->EntSelect(req, box, cand)) {
            cand->ent = ent;
            ++candidateCount;
        }
    }

    // 2. Ranking.
    const bool faces = (req.pickParts & PICK_PART_FACES) != 0;
    const bool dialogAvailable = SELECT_Hooks().pickObjectDialog != nullptr;
    if (req.nearestToEye && candidateCount > 0 && curview != nullptr) {
        double best = 10000000.0;
        short keep = 0;
        for (short i = 0; i < candidateCount; ++i) {
            const double d = V3Dist2Pts(candidateBlock[i].points[0], curview->data.eyePt);
            if (d < best) {
                best = d;
                keep = i;
            }
        }
        if (keep != 0) CopySelectRecord(candidateBlock + keep, candidateBlock);
        candidateCount = 1;
        // The facets hit give every face of a solid under the pointer,
        // nearest first; the click means the one the user sees, so the
        // faces behind it leave the record and the solid's own selection
        // (a tool taking all of a record's faces would take them too).
        SelectInfoStruct& c = candidateBlock[0];
        if (faces && c.ent->ClassType() == ENT_SOLID && c.kind == PICK_KIND_FACE && c.partCount > 1) {
            for (long k = 1; k < c.partCount; ++k) c.ent->RemoveSelectPId(c.partIds[k], PICK_KIND_FACE);
            c.partCount = 1;
        }
    } else if (PREFS_AmbPopup() && dialogAvailable) {
        chooseCandidate(req, group, label);
    } else if (candidateCount > 0) {
        candidateCount = 1;
        SelectInfoStruct& c = candidateBlock[0];
        // As above: only the face the user sees stays, in the record as on
        // the solid; left in the record, the faces behind it were taken by
        // a tool that takes all of a record's faces.
        if (faces && c.ent->ClassType() == ENT_SOLID && c.kind == PICK_KIND_FACE && c.partCount > 1) {
            for (long k = 1; k < c.partCount; ++k) c.ent->RemoveSelectPId(c.partIds[k], PICK_KIND_FACE);
            c.partCount = 1;
        }
    }

    // 3. Apply.
    if (mode == 4) {
        // A preview marks the candidates only; the table stays as it is and
        // the candidates' kinds and part ids are read from the candidate
        // block.
        for (short i = 0; i < candidateCount; ++i) {
            EntData* ent = candidateBlock[i].ent;
            if (ent != nullptr) ent->m_flags.selected = ent->m_flags.selected != 0 ? 5 : 4;
        }
        return;
    }
    if (candidateCount > 0) HandleSelectOnOff(req, candidateBlock[0].ent, candidateBlock, 0);
    for (short i = 0; i < candidateCount; ++i)
        if (candidateBlock[i].ent != nullptr) candidateBlock[i].ent->DrawAllWindows(5);
    SYS_ButtonHit();
}

void SelectClass::chooseCandidate(const SelectStruct& req, std::vector<EntData*>* group, const std::string& label)
{
    const bool faces = (req.pickParts & PICK_PART_FACES) != 0;
    const bool edges = (req.pickParts & PICK_PART_EDGES) != 0;
    const bool features = (req.pickParts & PICK_PART_FEATURES) != 0;
    SelectInfoStruct* c = candidateBlock;

    // a. Several faces or edges of one solid become one candidate each.
    if (faces || edges || features) {
        const short held = candidateCount;
        for (short i = 0; i < held; ++i) {
            EntData* ent = c[i].ent;
            if (ent == nullptr || c[i].partCount <= 1) continue;
            const EntType cls = ent->ClassType();
            const bool split = (cls == ENT_SOLID && (c[i].kind == PICK_KIND_FACE || c[i].kind == PICK_KIND_EDGE)) ||
                               ((edges || features) && cls == ENT_FREEFORM_SURFACE && c[i].kind == PICK_KIND_EDGE);
            if (!split) continue;
            for (long k = 1; k < c[i].partCount && candidateCount < kSelectCandidateCount; ++k) {
                SelectInfoStruct& n = c[candidateCount++];
                InitDefaultInfo(&n);
                n.ent = ent;
                n.kind = c[i].kind;
                n.params[0] = c[i].params[0];
                n.params[1] = c[i].params[1];
                n.partIds[0] = c[i].partIds[k];
                if (k < SelectInfoStruct::kPointCount) n.points[0] = c[i].points[k];
                n.partCount = 1;
                n.clickPick = 1;
            }
            c[i].partCount = 1;
        }
    }

    // b. The choices.
    long choices = 0;
    for (short i = 0; i < candidateCount; ++i) {
        EntData* ent = c[i].ent;
        if (ent == nullptr) continue;
        if (ent->ClassType() == kCurveFamily)
            choices += ent->SelectPIdCount() > 0 ? 0 : 1;
        else if ((edges || features) && c[i].kind == PICK_KIND_EDGE)
            choices += c[i].partCount;
        else if ((faces || features) && c[i].kind == PICK_KIND_FACE)
            choices += c[i].partCount;
        else
            choices += 1;
    }

    // c. Sketch solids linked to a picked curve.
    if (req.addSketchSolids) {
        for (short i = 0; i < candidateCount && i < choices && candidateCount < kSelectCandidateCount; ++i) {
            EntData* curve = c[i].ent;
            if (curve == nullptr || curve->ClassType() != kCurveFamily) continue;
            EntData* child = nullptr;
            for (long n = 1; LINK_GetCLink(curve->Links(), kSketchSolidLink, n, &child); ++n) {
                if (child != nullptr && child->m_flags.type == ENT_SOLID && child->m_flags.deleted == 0 &&
                    child->m_flags.subType == kSketchSolidSubKind) {
                    SelectInfoStruct& s = c[candidateCount++];
                    InitDefaultInfo(&s);
                    s.ent = child;
                    s.kind = PICK_KIND_FACE;
                    s.partIds[0] = 0;
                    s.partCount = 1;
                    s.params[0] = s.params[1] = 0.5;
                    s.points[0] = c[i].points[0];
                    ++choices;
                    break;
                }
            }
        }
    }

    // d. to f. The pick-object dialog when the choice is open.
    ProcessSketchSolids(c, 0);
    if (group != nullptr || choices > 1) {
        input_internal::waitButtonUp();
        // The dialog restores the candidates' (and the group's) selected
        // states from their scratch shorts.
        auto save = [](EntData* ent) {
            ent->m_flags.scratchMark =
                ent->m_flags.selected != 0 ? ent->m_flags.selected : (ent->SelectPIdCount() > 0 ? 1 : 0);
        };
        for (short i = 0; i < candidateCount; ++i)
            if (c[i].ent != nullptr) save(c[i].ent);
        if (group != nullptr)
            for (EntData* g : *group)
                if (g != nullptr) save(g);
        SelectStruct copy = req;
        const bool accepted = SELECT_Hooks().pickObjectDialog(copy, group, label);
        if (!accepted) {
            ProcessSketchSolids(c, 1);
            candidateCount = 0;
        }
        pickDialogShown = 1;
    }
    ProcessSketchSolids(c, 1);

    // g. Nothing to choose: parts already selected are turned off.
    if (choices == 0) {
        for (short i = 0; i < candidateCount; ++i) {
            EntData* ent = c[i].ent;
            if (ent != nullptr && ent->SelectPIdCount() > 0) TurnSelectOff(ent, c[i].partIds[0]);
        }
    }

    // h. The chosen candidate is the one the dialog left flagged selected.
    if (candidateCount > 1) {
        short chosen = -1;
        for (short i = 0; i < candidateCount && chosen < 0; ++i) {
            EntData* ent = c[i].ent;
            if (ent == nullptr) continue;
            if (isSolidLike(ent) && (faces || edges)) {
                if ((c[i].kind == PICK_KIND_EDGE || c[i].kind == PICK_KIND_FACE) && holdsPartId(ent, c[i].partIds[0]))
                    chosen = i;
            } else if (ent->m_flags.selected != 0) {
                chosen = i;
            }
        }
        for (short i = 0; i < candidateCount; ++i) {
            EntData* ent = c[i].ent;
            if (ent == nullptr) continue;
            ent->m_flags.selected = static_cast<unsigned char>(ent->m_flags.scratchMark);
            ent->DrawAllWindows(5);
        }
        if (chosen < 0) {
            candidateCount = 0;
        } else {
            if (chosen != 0) CopySelectRecord(c + chosen, c);
            candidateCount = 1;
            c[0].ent->m_flags.selected = 0;
        }
    }
}

void SelectClass::SelectMultipleObjects(double* box, const SelectStruct& req)
{
    makeWindowCurrent();
    if (box == nullptr || curview == nullptr || candidateBlock == nullptr) return;
    short rect[4];
    boxRect(box, rect);
    std::vector<EntData*> near;
    nearObjects(rect, &near);
    SelectInfoStruct* cand = candidateBlock;
    const bool entire = PREFS_EntireExtents();
    for (auto it = near.rbegin(); it != near.rend(); ++it) {
        EntData* ent = *it;
        if (entire && ent->m_flags.selected == 1 && req.selectLevel == 2) continue;
        if (!passesPickFilters(ent, req)) continue;
        if (entire) {
            if (!ENTSEL_CheckObjExtents(req, ent, box, cand)) continue;
            candidateCount = 1;
            HandleSelectOnOff(req, ent, cand, 1);
        } else {
            InitDefaultInfo(cand);
            bool hit = ENTSEL_CheckObjExtents(req, ent, box, cand) != 0;
            if (!hit) {
                InitDefaultInfo(cand);
                hit = ent->EntSelect(req, box, cand) != 0 && cand->kind != PICK_KIND_DEF_POINTS;
            }
            if (!hit) continue;
            cand->ent = ent;
            candidateCount = 1;
            HandleSelectOnOff(req, ent, cand, 0);
        }
    }

    // Defining points inside the box, as parts of their objects.
    if (!req.pickPoints || !selectablePts) return;
    SelectStruct points = req;
    points.pickSegments = 0;
    for (auto it = near.rbegin(); it != near.rend(); ++it) {
        EntData* ent = *it;
        if (ent->m_flags.type == ENT_POINT || ent->m_flags.selected != 0) continue;
        if (!passesPickFilters(ent, points)) continue;
        InitDefaultInfo(cand);
        if (!ent->EntSelect(points, box, cand) || cand->kind != PICK_KIND_DEF_POINTS) continue;
        // A box over every point of an object takes the object itself.
        if (ent->GetNumDefPts() > 1 && cand->partCount >= ent->GetNumDefPts()) continue;
        cand->ent = ent;
        if (ENTSEL_AddSelectIds(ent, cand->partCount, cand->partIds, cand->drawNow))
            entsel_AddSelect(0, cand, 0, 0);
    }
}

short SelectClass::GetSelect(SelectStruct& req, short* rect, short single, short mode, std::vector<EntData*>* group,
                             std::string label)
{
    if (busy || NewOption != 0 || rect == nullptr) return 0;
    busy = 1;
    if (mode != 4) ENTSEL_NotifySelect(1);
    const short savedActive = selectActive;
    beginPick(req);
    if (curview != nullptr) {
        double box[4];
        pickBox(rect, box);
        if (single) SelectSingleObject(rect, box, req, mode, group, label);
        else SelectMultipleObjects(box, req);
    }
    endPick(req, savedActive);
    if (mode != 4) ENTSEL_NotifySelect(2);
    busy = 0;
    return 1;
}

short SelectClass::GetSelect(const SelectStruct& req, short* rect, qozList* list, long* firstPartId)
{
    if (busy) return 0;
    busy = 1;
    pickDialogShown = 0;
    refreshWindowExtents();
    if (rect != nullptr && list != nullptr && curview != nullptr && candidateBlock != nullptr) {
        double box[4];
        pickBox(rect, box);
        const short half = static_cast<short>(PREFS_PickBoxSize() / 2);
        const short cx = static_cast<short>(rect[0] + half), cy = static_cast<short>(rect[1] + half);
        std::vector<EntData*> near;
        nearObjects(rect, &near);
        SelectInfoStruct* cand = candidateBlock;
        for (auto it = near.rbegin(); it != near.rend(); ++it) {
            EntData* ent = *it;
            if (!passesPickFilters(ent, req) || ent->Extents() == nullptr) continue;
            InitDefaultInfo(cand);
            cand->clickPick = 1;
            if (!nearClick(ent, cx, cy, half) || !ent->EntSelect(req, box, cand)) continue;
            list->Add(ent);
            if (firstPartId != nullptr) *firstPartId = cand->partIds[0];
        }
    }
    busy = 0;
    return 1;
}
