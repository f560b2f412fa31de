// Dragging a library entry into the drawing window: the drag loop, the
// pick under the mouse and the two track callbacks (objects, decal faces).
#include "render/dialogs/render_library_drag.h"

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <new>
#include <vector>

#include "base/edition.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "commands/prompt.h"
#include "commands/tools_palette.h"
#include "display/drawing_windows.h"
#include "display/render_options.h"
#include "display/view.h"
#include "entities/core/document_context.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "kernel/kernel.h"
#include "platform/input.h"
#include "platform/windows.h"
#include "document/undo.h"
#include "render/decal.h"
#include "render/material_spec.h"
#include "render/render_material.h"
#include "render/render_props.h"
#include "render/render_spec.h"
#include "render/render_spec_db.h"
#include "ui/dialog.h"

namespace {

// The undo command name's first word ("Apply").
constexpr unsigned kUndoWordText = 6588;
// The kinds a drop may land on: solids, trimmed surfaces, decals.
constexpr short kSolidType = 4, kTrimmedSurfaceType = 15, kDecalType = 36;
// The key code of Shift, held at the drop to give one face alone a material.
constexpr short kShiftKey = 56;

bool inDrawingWindow(short window)
{
    return globals != nullptr && window != -1 && window == globals->curWindowId;
}

// Escape typed during the drag cancels it, as another tool chosen does:
// the key still waiting, or the abort request of a pick that met it.
void takeEscape()
{
    const bool waiting = SYS_AbortKeyHit() != 0;
    if (waiting) SYS_KeyHit();
    if (globals == nullptr) return;
    int32_t& abort = globals->keyState[GlobalClass::abortRequested];
    if (waiting || abort != 0) NewOption = 1;
    abort = 0;
}

// One GetDrawWindowMouse, also saying whether the last poll was over the
// current drawing window (a release elsewhere drops on nothing).
short pollDrawWindow(qozPoint& p, Pt3D& model, bool& over)
{
    if (globals != nullptr) globals->SetExecuteWhenOptionHit(nullptr);
    short button = 0;
    over = false;
    for (;;) {
        qozPoint where{0, 0};
        short window = -1;
        SYS_GetMousePos(where, &button, &window);
        takeEscape();
        // Every poll gives up a tick, so that the loop does not spin.
        SYS_Delay(1);
        over = inDrawingWindow(window);
        if (over) {
            short x = where.x, y = where.y;
            SYS_GlobalToLocal(window, &x, &y);
            p = {x, y};
            if (curview != nullptr) curview->WinToMod(x, y, &model.x, &model.y, &model.z);
        }
        if (button == 0 || NewOption != 0 || over) break;
    }
    return button;
}

void repaintCurrentView()
{
    if (curview != nullptr) curview->Repaint(RenderOptions != nullptr ? RenderOptions->drawMode : 1, 1, 1, nullptr);
}

// The object under the mouse becomes the only selection (none: nothing
// selected).
void selectOnly(EntData* object)
{
    if (gSelect == nullptr) return;
    if (object != nullptr)
        gSelect->SelectOne(object, 1, 1, 1);
    else
        gSelect->DeSelect(1);
}

void backToDrawing()
{
    MENU_SetArrowTool();
    if (globals != nullptr && globals->curWindowId != -1) WINDOW_SetCurrentWindow(globals->curWindowId, 0);
}

// Whether the drop gives one face alone the material: a material dropped
// on a face of a solid with Shift held.
bool faceDrop(const qozRenderSpec& spec, const EntData* target, long faceId)
{
    if (dynamic_cast<const qozMaterialSpec*>(&spec) == nullptr || target == nullptr ||
        target->m_flags.type != kSolidType || faceId <= 0)
        return false;
    const bool shift =
        SYS_KeyStillDown(kShiftKey) != 0 || (globals != nullptr && globals->keyState[GlobalClass::shiftKeyState] > 0);
    return shift;
}

// The material applied to the face alone, as an application to picked
// faces does: the pick's record of that face, the entry's face flag set for
// the while.
short applyToFace(qozRenderSpec& spec, EntData* solid, long faceId)
{
    if (gSelect == nullptr) return 0;
    gSelect->DeSelect(0);
    long parts[kSelectStartPartIds];
    std::fill(std::begin(parts), std::end(parts), -1L);
    SelectInfoStruct record;
    record.partIds = parts;
    record.partCapacity = kSelectStartPartIds;
    SelectClass::InitDefaultInfo(&record);
    record.ent = solid;
    record.kind = PICK_KIND_FACE;
    record.partIds[0] = faceId;
    record.partCount = 1;
    if (gSelect->entsel_AddSelect(0, &record, 1, 0) == 0 || gSelect->Count() == 0) return 0;
    const short saved = spec.FaceApplication();
    const short savedOption = NewOption;
    spec.SetFaceApplication(1);
    spec.Apply(gSelect, &spec);
    spec.SetFaceApplication(saved);
    // The face application ends a running tool; the drop ends the drag
    // itself.
    NewOption = savedOption;
    // Applied when a live face material holds the face.
    EntData* owner = SOLIDU_GetHistoryContainer(solid, 0);
    if (owner == nullptr) owner = solid;
    for (long n = 1;; ++n) {
        EntData* child = nullptr;
        if (LINK_GetCLink(owner->Links(), LINK_RENDER_PROPS, n, &child) == 0) break;
        auto* props = dynamic_cast<qozRenderProps*>(child);
        if (props == nullptr || props->m_flags.deleted != 0 || props->GetMaterial() == nullptr) continue;
        const std::vector<int32_t>& faces = props->GetMaterial()->FaceList();
        if (std::find(faces.begin(), faces.end(), int32_t(faceId)) != faces.end()) return 1;
    }
    return 0;
}

// The fractions across the face's parameter box of the face parameters.
void faceFractions(EntData* body, long faceId, double u, double v, double& fu, double& fv)
{
    fu = u;
    fv = v;
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    if (GEI_FaceParameterBox(body, faceId, &u0, &u1, &v0, &v1) == 0) return;
    fu = u1 > u0 ? std::clamp((u - u0) / (u1 - u0), 0.0, 1.0) : 0.5;
    fv = v1 > v0 ? std::clamp((v - v0) / (v1 - v0), 0.0, 1.0) : 0.5;
}

} // namespace

qozRenderSpec* RENLIBDRAG_Spec(const EVT_DAClass* action)
{
    return action != nullptr ? reinterpret_cast<qozRenderSpec*>(action->userData) : nullptr;
}

std::string RENLIBDRAG_UndoName(const qozRenderSpec& spec)
{
    return ISTR_Text(kUndoWordText) + " " + spec.FullName() + " ";
}

void RENLIB_TellApplied(const qozRenderSpec& spec, long objects)
{
    if (objects <= 0) return;
    constexpr unsigned kAppliedToManyText = 4744, kAppliedText = 4745;
    char told[512];
    if (objects == 1)
        std::snprintf(told, sizeof told, ISTR_Text(kAppliedText).c_str(), spec.Name());
    else
        std::snprintf(told, sizeof told, ISTR_Text(kAppliedToManyText).c_str(), spec.Name(), objects);
    DLGC_PromptMessage(kPromptInformation, 0, told);
}

DragCallback RENLIBDRAG_TrackOfCaps(unsigned caps)
{
    if ((caps & RENSPECDB_Objects) != 0 && (caps & RENSPECDB_Faces) != 0) return _ObjectTrackCB;
    if ((caps & RENSPECDB_Faces) != 0) return _DecalFaceTrackCB;
    if ((caps & (RENSPECDB_Objects | RENSPECDB_Scene)) != 0) return _ObjectTrackCB;
    return nullptr;
}

short GetDrawWindowMouse(qozPoint& p, Pt3D& model)
{
    bool over = false;
    return pollDrawWindow(p, model, over);
}

EntData* SelectFacets(short x, short y, long* faceId)
{
    if (faceId != nullptr) *faceId = -1;
    if (gSelect == nullptr || curview == nullptr) return nullptr;
    SelectStruct settings = gSelect->defaults;
    settings.keepSelected = 1;
    settings.minCount = 0;
    settings.maxCount = 100;
    settings.setCursor = 0;
    settings.nearestToEye = 1;
    ENTSEL_SetMask(settings.typeMask, kSolidType, 3);
    ENTSEL_SetMask(settings.typeMask, kTrimmedSurfaceType, 1);
    ENTSEL_SetMask(settings.typeMask, kDecalType, 1);
    const short half = static_cast<short>((SmartCursor != nullptr ? SmartCursor->hitRadius : 12) / 2);
    short rect[4] = {static_cast<short>(x - half), static_cast<short>(y - half), static_cast<short>(x + half),
                     static_cast<short>(y + half)};
    // The pick writes no status line meanwhile, as around kernel calls.
    const uint8_t savedStatus = globals != nullptr ? globals->statusDisplayEnabled : 0;
    if (globals != nullptr) globals->statusDisplayEnabled = 0;
    gSelect->GetSelect(settings, rect, 1, 1, nullptr, "");
    if (globals != nullptr) globals->statusDisplayEnabled = savedStatus;
    if (gSelect->Count() == 0 || gSelect->Record(0).ent == nullptr) {
        SYS_SetCursor(RENLIBDRAG_NoTargetCursor);
        return nullptr;
    }
    const SelectInfoStruct& first = gSelect->Record(0);
    EntData* picked = first.ent;
    long part = first.partCount > 0 && first.partIds != nullptr ? first.partIds[0] : -1;
    if (SmartCursor != nullptr) {
        SmartCursor->faceSnap.faceId = -1;
        Pt3D model;
        curview->WinToMod(x, y, &model.x, &model.y, &model.z);
        SmartCursor->curSnap.point = model;
        short found[22] = {};
        Pt3D points[22];
        // A face that the ray through the mouse misses is no face hit.
        if (SmartCursor->CheckFaceProjection(x, y, picked, found, points) != 0) {
            if (part <= 0) part = SmartCursor->faceSnap.faceId;
        } else {
            SmartCursor->faceSnap.faceId = -1;
        }
    }
    if (faceId != nullptr) *faceId = part > 0 ? part : -1;
    SYS_SetCursor(RENLIBDRAG_TargetCursor);
    return picked;
}

short HandleDragDrop(qozRenderSpec* spec, DragCallback track)
{
    if (spec == nullptr || track == nullptr) return 0;
    EVT_DAClass action(1, 1);
    action.userData = reinterpret_cast<long>(spec);
    action.dragCB = track;
    action.targetEnt = nullptr;
    Pt3D model{0, 0, 0};
    qozPoint p{0, 0};
    bool over = false;
    // An abort asked before the drag is not the drag's.
    if (globals != nullptr) globals->keyState[GlobalClass::abortRequested] = 0;
    SYS_SetCursor(RENLIBDRAG_TargetCursor);
    short button = pollDrawWindow(p, model, over);
    if (button == 0 || NewOption != 0 || !over) {
        SYS_SetCursor(RENLIBDRAG_ArrowCursor);
        return 0;
    }
    long face = -1;
    action.targetEnt = SelectFacets(p.x, p.y, &face);
    action.hiliteFaceId = face;
    track(&action, model, RENLIBDRAG_Start);
    if (action.targetEnt != nullptr) {
        selectOnly(action.targetEnt);
        repaintCurrentView();
    }
    qozPoint last = p;
    while (NewOption == 0) {
        button = pollDrawWindow(p, model, over);
        if (NewOption != 0) break;
        bool moved = false;
        if (!over) {
            // Outside the drawing window nothing is under the mouse.
            if (action.targetEnt != nullptr) {
                action.targetEnt = nullptr;
                action.hiliteFaceId = -1;
                selectOnly(nullptr);
                repaintCurrentView();
            }
        } else if (!(p == last)) {
            last = p;
            moved = true;
            EntData* before = action.targetEnt;
            action.targetEnt = SelectFacets(p.x, p.y, &face);
            action.hiliteFaceId = face;
            if (action.targetEnt != before) {
                selectOnly(action.targetEnt);
                repaintCurrentView();
            }
        }
        if (moved && action.targetEnt != nullptr) track(&action, model, RENLIBDRAG_Drag);
        if (button == 0) {
            track(&action, model, RENLIBDRAG_Drop);
            break;
        }
    }
    // A drag cancelled before its drop lets the callback clear up.
    if (NewOption != 0 && action.previewEnt != nullptr) track(&action, model, RENLIBDRAG_Drop);
    SYS_SetCursor(RENLIBDRAG_ArrowCursor);
    return 1;
}

short _ObjectTrackCB(EVT_DAClass* action, Pt3D, short phase)
{
    qozRenderSpec* spec = RENLIBDRAG_Spec(action);
    if (spec == nullptr) return 0;
    if (phase != RENLIBDRAG_Drop) {
        SYS_SetCursor(RENLIBDRAG_TargetCursor);
        return 1;
    }
    EntData* target = action->targetEnt;
    // A drop on nothing opens a command that stays empty: it is dropped.
    const bool recording = undo != nullptr && undo->InitList(RENLIBDRAG_UndoName(*spec).c_str(), 1) != 0;
    short applied = 0;
    if (faceDrop(*spec, target, action->hiliteFaceId))
        applied = applyToFace(*spec, target, action->hiliteFaceId);
    else
        applied = spec->Apply(target);
    if (applied != 0) {
        selectOnly(target);
        backToDrawing();
    }
    if (recording) undo->CloseList();
    RENLIB_TellApplied(*spec, applied != 0 ? 1 : 0);
    SYS_SetCursor(RENLIBDRAG_NoTargetCursor);
    return applied;
}

short _DecalFaceTrackCB(EVT_DAClass* action, Pt3D, short phase)
{
    if (action == nullptr) return 0;
    auto* decal = static_cast<qozRenderDecal*>(action->previewEnt);
    bool made = false;
    if (phase == RENLIBDRAG_Start && decal == nullptr) {
        qozRenderSpec* spec = RENLIBDRAG_Spec(action);
        if (spec == nullptr) return 0;
        decal = new (std::nothrow) qozRenderDecal(spec->GetPath());
        if (decal == nullptr) return 0;
        // The preview is drawn black until it is placed.
        decal->Color(0, 0, 0);
        action->previewEnt = decal;
        made = true;
    }
    if (phase == RENLIBDRAG_Start || phase == RENLIBDRAG_Drag) {
        if (decal == nullptr) return 0;
        EntData* target = action->targetEnt;
        if (target == nullptr || SmartCursor == nullptr) return 1;
        const snapData_tag& hit = SmartCursor->faceSnap;
        if (hit.faceId < 0) return 1;
        if (decal->DataIsValid() && !made) decal->DrawAllWindows(-2);
        decal->Data().faceId = hit.faceId;
        decal->Data().u = hit.u;
        decal->Data().v = hit.v;
        double k1 = 0.0, k2 = 0.0;
        if (decal->Data().autoWrap != 0) {
            double fu = 0, fv = 0;
            faceFractions(target, hit.faceId, hit.u, hit.v, fu, fv);
            if (GEI_CurvatureAtUV(target, hit.faceId, fu, fv, &k1, &k2) == 0) k1 = k2 = 0.0;
        }
        Pt3D normal = hit.normal;
        decal->Regen(hit.point, normal, k1, k2, decal->GetWrapRadius());
        if (decal->DataIsValid()) decal->DrawAllWindows(2);
        return 1;
    }
    // The drop.
    action->previewEnt = nullptr;
    if (decal == nullptr) return 0;
    if (decal->DataIsValid()) decal->DrawAllWindows(-2);
    EntData* target = action->targetEnt;
    if (NewOption != 0 || target == nullptr || decal->Data().faceId < 0 || thelist == nullptr) {
        delete decal;
        return 0;
    }
    qozRenderSpec* spec = RENLIBDRAG_Spec(action);
    const bool recording = undo != nullptr && spec != nullptr &&
                           undo->InitList(RENLIBDRAG_UndoName(*spec).c_str(), 1) != 0;
    EntData* body = target;
    if (rtiMgr.HasAssoc() && body->m_flags.type == kSolidType)
        if (EntData* container = SOLIDU_GetHistoryContainer(body, 1)) body = container;
    decal->Color(ENT_State().linePen.GetRGB());
    LINK_AddPCLink(body, decal, LINK_RENDER_DECAL, 0, LINK_CLASS_ORDINARY);
    thelist->Insert(decal);
    decal->Regen();
    selectOnly(decal);
    if (recording) {
        decal->Undo(UNDO_REMOVE, 0);
        undo->CloseList();
    }
    backToDrawing();
    return 0;
}
