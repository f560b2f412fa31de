// The modify tool's loop and its event classification.
#include "tools/entities/modify_tool.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/edition.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "base/prefs.h"
#include "base/qoz_list.h"
#include "base/units.h"
#include "commands/prompt.h"
#include "display/drawing_windows.h"
#include "display/view.h"
#include "document/undo.h"
#include "entities/core/construction_plane.h"
#include "entities/core/document_context.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_list_ops.h"
#include "entities/core/group.h"
#include "entities/core/instances.h"
#include "entities/core/link_regen.h"
#include "entities/core/links.h"
#include "entities/core/select_records.h"
#include "input/area_input.h"
#include "input/drop_input.h"
#include "input/event_input.h"
#include "tools/entities/selection_menus.h"
#include "tools/selection/selection_tool.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "platform/windows.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

long extendSelect = 0;
short gCopyFlag = 0;
long lastOptionID = -1;
short dragFlag = 0;

namespace {

// The tool's instruction and the note shown while Shift extends.
constexpr unsigned kModifyInstruction = 892;
constexpr unsigned kDeepSelectInstruction = 5831;
constexpr unsigned kExtendingNote = 891;
constexpr unsigned kCopyingNote = 890;
constexpr unsigned kMoveUndoName = 888;
// The question whether to keep a large move, and its title.
constexpr unsigned kLargeMoveQuestion = 5389, kLargeMoveTitle = 25;
// How a dragged copy is made (the copying preferences' modes).
constexpr short kCopyFull = 0, kCopyFullToo = 1, kCopyInstance = 2;
// Arrow keys of the nudge.
constexpr char kKeyLeft = char(128), kKeyRight = char(129), kKeyUp = char(130), kKeyDown = char(131);
// Mouse steps at most this small in every coordinate are ignored.
constexpr double kMinStep = 1e-4;
// The plain arrow, shown when the tool ends.
constexpr unsigned char kStandardCursor = 1;

// Where the last event of the tool happened, in window pixels: a press
// starts its marquee there.
short pressX = 0, pressY = 0;
// A move's undo command is open (from its first step to its end).
bool moveOpen = false;
// The loop runs as the deep selection: its picks take only solids, by
// their faces.
bool deepSelect = false;
// The cursor of a text being edited on screen.
constexpr unsigned char kTextEditCursor = 10;
// The texts edited in place on screen.
constexpr unsigned char kOnScreenTextSubType = 4;

long optionState() { return globals != nullptr ? globals->keyState[GlobalClass::optionKeyState] : 0; }
long shiftState() { return globals != nullptr ? globals->keyState[GlobalClass::shiftKeyState] : 0; }

void setShiftHook(KeyHook hook)
{
    if (globals != nullptr) globals->SetExecuteWhenShiftHit(hook);
}

// One click or marquee: the objects picked go into the selection, which is
// emptied first unless Shift extends it. A click on nothing therefore
// deselects everything.
void selectAtPress()
{
    if (gSelect == nullptr) return;
    ENTSEL_NotifySelect(1);
    const short window = globals != nullptr ? globals->curWindowId : -1;
    short rect[4] = {};
    const short isClick = EVT_TrackArea(window, pressX, pressY, &rect[0], &rect[1], &rect[2], &rect[3]);
    SelectStruct req = gSelect->defaults;
    req.pickPoints = 1;
    req.pickSegments = 1;
    if (deepSelect) {
        req.pickParts = PICK_PART_FACES;
        ENTSEL_SetMask(req.typeMask, ENT_SOLID, 3);
    }
    if (extendSelect == 0) {
        // Deselecting resets the snap engine's candidates; the pick that
        // follows sets them again.
        const short snaps = SmartCursor != nullptr ? SmartCursor->SnapsEnabled(0) : 0;
        if (SmartCursor != nullptr) SmartCursor->EnableSnaps(0, 0);
        gSelect->DeSelect(1);
        if (SmartCursor != nullptr) SmartCursor->EnableSnaps(0, snaps);
    }
    gSelect->GetSelect(req, rect, isClick, 1, nullptr, "");
    // The numeric entry bar edits the one object now selected.
    ActivateQB();
    // Closing the outermost bracket refreshes the menus and the dialogs
    // that follow the selection.
    ENTSEL_NotifySelect(2);
}

// Whether the window point lies within `slack` pixels of the entity's
// model box as the current view shows it.
bool underPoint(EntData* e, short x, short y, short slack)
{
    if (curview == nullptr) return false;
    Pt3D lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
    e->GetExtents(0, &lo, &hi);
    if (lo.x > hi.x) return false;
    short left = 32767, top = 32767, right = -32768, bottom = -32768;
    for (int corner = 0; corner < 8; ++corner) {
        const Pt3D p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
        short wx = 0, wy = 0;
        curview->ModToWin(p, &wx, &wy);
        left = std::min(left, wx);
        right = std::max(right, wx);
        top = std::min(top, wy);
        bottom = std::max(bottom, wy);
    }
    return x >= left - slack && x <= right + slack && y >= top - slack && y <= bottom + slack;
}

// The selected, shown entity under the press, or one with selected parts
// (a handle picked alone): the object a press drags.
EntData* targetAt(short x, short y)
{
    if (thelist == nullptr || extendSelect != 0) return nullptr;
    constexpr short kSlack = 3;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        const bool chosen = e->m_flags.selected != 0 || e->SelectPIdCount() > 0;
        if (e->CheckFlags() && chosen && underPoint(e, x, y, kSlack)) return e;
    }
    return nullptr;
}

bool ownerInList(const EntData* e, const std::vector<EntData*>& list)
{
    for (GroupClass* g = GROUP_OwnerOf(e); g != nullptr; g = GROUP_OwnerOf(g))
        if (std::find(list.begin(), list.end(), g) != list.end()) return true;
    return false;
}

Matrix4 translation(const Pt3D& d)
{
    Matrix4 m;
    m.m[3][0] = d.x;
    m.m[3][1] = d.y;
    m.m[3][2] = d.z;
    return m;
}

bool isClipPlane(const EntData* e) { return e->m_flags.type == ENT_SURFACE && e->m_flags.subType == 10; }

// Records an entity of a move before its first step.
void recordMove(EntData* e)
{
    if (undo == nullptr) return;
    if (e->m_flags.type == ENT_GROUP || e->GetNumDefPts() == 0) undo->SavePtr(e);
    else if (e->m_flags.type == ENT_DIMENSION) e->Undo(UNDO_MISC_DATA, 0);
    // A clip plane's parameter block (its frame and angles) with its points.
    else if (isClipPlane(e)) e->Undo(UNDO_MISC_DATA, 0);
    else e->Undo(UNDO_PTS, 0);
}

// The copy mode of a selected entity: solids and free-form surfaces follow
// the copying preferences, everything else is copied in full.
short copyModeOf(const EntData* e)
{
    if (e->m_flags.IsType(ENT_SOLID) != ENT_NONE) return PREFS_Copying().SolidDragCopyMode;
    if (e->m_flags.IsType(ENT_FREEFORM_SURFACE) != ENT_NONE) return PREFS_Copying().SurfaceDragCopyMode;
    return kCopyFull;
}

// The copies of a copy drag: each selected entity of the list is copied in
// place (in full or as an instance), the copy selected and the source
// deselected; an entity moved only for its selected parts goes along
// uncopied.
std::vector<EntData*> copyList(const std::vector<EntData*>& list)
{
    std::vector<EntData*> copies;
    for (EntData* e : list) {
        if (e->m_flags.selected == 0) {
            copies.push_back(e);
            continue;
        }
        const short mode = copyModeOf(e);
        if (mode == kCopyFull || mode == kCopyFullToo) {
            if (EntData* copy = SimpleCopy(e)) copies.push_back(copy);
            continue;
        }
        if (mode == kCopyInstance) {
            if (EntData* copy = CopyAsInstance(e)) copies.push_back(copy);
        } else {
            MSGLOG_AddErrorMsg("CopyDragList: undefined CopyMode", __FILE__, __LINE__);
        }
        if (gSelect != nullptr) gSelect->DeSelectOne(e, 0, 1, 1);
    }
    return copies;
}

bool anyLinked(const std::vector<EntData*>& list)
{
    return std::any_of(list.begin(), list.end(), [](const EntData* e) { return e->Links() != nullptr; });
}

// A curve of the list tied to the constraint solver: the drag is the
// solver's.
bool constrained(const std::vector<EntData*>& list)
{
    for (const EntData* e : list) {
        if (e->ClassType() != EntType(1)) continue;
        for (const SmartStruct* r = e->Links(); r != nullptr; r = r->next)
            if (r->direction == LINK_DIR_CHILD && r->kind == LINK_CONSTRAINTS) return true;
    }
    return false;
}

} // namespace

namespace {

// A press on a selected object drags the selection; a press released
// without a step is a click on that object, which selects it alone.
void dragOrClick(const Pt3D& point)
{
    EntData* target = targetAt(pressX, pressY);
    if (ModifyDrag(point) != 0 || target == nullptr || gSelect == nullptr || NewOption != 0) return;
    if (gCopyFlag != 0) return;
    ENTSEL_NotifySelect(1);
    gSelect->DeSelect(1);
    gSelect->SelectOne(target, 0, 1, 1);
    ENTSEL_NotifySelect(2);
}

} // namespace

double maxLen(const std::vector<EntData*>& list)
{
    bool any = false;
    Pt3D lo, hi;
    for (EntData* e : list) {
        const EntExtents* x = e->Extents();
        if (x == nullptr) continue;
        if (!any) {
            lo = x->modelMin;
            hi = x->modelMax;
            any = true;
            continue;
        }
        lo = Pt3D(std::min(lo.x, x->modelMin.x), std::min(lo.y, x->modelMin.y), std::min(lo.z, x->modelMin.z));
        hi = Pt3D(std::max(hi.x, x->modelMax.x), std::max(hi.y, x->modelMax.y), std::max(hi.z, x->modelMax.z));
    }
    return any ? (hi - lo).length() : 0.0;
}

bool isLargeMove(const std::vector<EntData*>& list, double distance)
{
    const qozCopyingValues& c = PREFS_Copying();
    if (c.ConfirmMove == 0) return false;
    const short unit = UNIT_GetDefUnits();
    const double minLength = unit == UNIT_Inch ? c.MinLength : UNIT_ConvertFrom(c.MinLength, unit);
    return distance > c.MovePercent / 100.0 * maxLen(list) && distance > minLength;
}

bool keepLargeMove()
{
    const std::string text = ISTR_Text(kLargeMoveQuestion), title = ISTR_Text(kLargeMoveTitle);
    if (ENT_Hooks().confirm != nullptr) return ENT_Hooks().confirm(text.c_str(), title.c_str());
    return DLG_MessageBox(text.c_str(), title.c_str(), MSGBOX_YES_NO) != 0;
}

ModifyToolHooks& MODIFY_Hooks()
{
    static ModifyToolHooks hooks;
    return hooks;
}

EntData* CopyAsInstance(EntData* e)
{
    if (e == nullptr || thelist == nullptr || gSelect == nullptr) return nullptr;
    EntData* instance = nullptr;
    if (INST_MakePCInstance(e, &instance, Matrix4()) == 0 || instance == nullptr || instance == e) return nullptr;
    thelist->Insert(instance);
    gSelect->SelectOne(instance, 0, 1, 1);
    return instance;
}

EntData* SimpleCopy(EntData* e)
{
    if (e == nullptr || thelist == nullptr || gSelect == nullptr) return nullptr;
    EntData* copy = e->Copy(Matrix4());
    gSelect->DeSelectOne(e, 0, 1, 1);
    if (copy == nullptr) return nullptr;
    thelist->Insert(copy);
    if (MODIFY_Hooks().copyAttributes != nullptr) MODIFY_Hooks().copyAttributes(e, copy);
    gSelect->SelectOne(copy, 0, 1, 1);
    return copy;
}

void BuildModifyList(std::vector<EntData*>& list)
{
    list.clear();
    if (thelist == nullptr) return;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) el->Data()->m_flags.scratchMark = 0;
    std::vector<EntData*> candidates;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (!e->CheckFlags() || (e->m_flags.selected == 0 && e->SelectPIdCount() == 0)) continue;
        if (gCopyFlag == 0) {
            const EntType kind = e->ClassType();
            if ((kind == EntType(1) || e->m_flags.type == ENT_POLYGON) && ENTLIST_ObjectIsChild(e, 1)) {
                list.clear();
                return;
            }
            if ((e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_FREEFORM_SURFACE) && ParentIsSelected(e))
                continue;
        }
        candidates.push_back(e);
    }
    // A member moves with its group: moved on its own too, it would move
    // twice.
    for (EntData* e : candidates)
        if (!ownerInList(e, candidates)) list.push_back(e);
}

void modifyselects(std::vector<EntData*>& ents, const Pt3D& step, short* first, short noDraw, const Pt3D& now,
                   const Pt3D& start)
{
    if (*first != 0 && undo != nullptr) {
        undo->InitList(ISTR_Text(kMoveUndoName).c_str(), 1);
        if (*first == 2)
            for (EntData* e : ents)
                if (e->m_flags.selected != 0) e->Undo(UNDO_REMOVE, UNDO_RemoveCopy);
        moveOpen = true;
    }
    dragFlag = isLargeMove(ents, (now - start).length()) ? 1 : 0;
    if (undo != nullptr) undo->SaveXForm(translation(now - start));
    const Matrix4 m = translation(step);
    for (EntData* e : ents) {
        const unsigned char selected = e->m_flags.selected;
        e->m_flags.selected = 0;
        if (noDraw == 0) DrawModify(e, 0);
        if (*first != 0) recordMove(e);
        Pt3D at = now;
        e->Modify(1, m, &at);
        e->m_flags.selected = selected;
        if (noDraw == 0) DrawModify(e, 0);
    }
    *first = 0;
}

void ModifyCleanUp(const std::vector<EntData*>& list)
{
    // A move always ends as one closed command, also when a new tool ended
    // the drag: the next changes must not merge into it.
    const bool moved = moveOpen;
    if (moveOpen && undo != nullptr) undo->CloseList();
    moveOpen = false;
    const bool large = dragFlag != 0;
    dragFlag = 0;
    if (!moved || NewOption != 0) return;
    // The dependants follow the move; when they cannot, the move is undone.
    if (PREFS_AutoRegen() && anyLinked(list) && LINKUIO_RegenAll(0) == 0) {
        UNDO_UndoCmd(1);
        return;
    }
    if (large && !keepLargeMove()) UNDO_UndoCmd(1);
}

short ModifyDrag(const Pt3D& start)
{
    std::vector<EntData*> list;
    BuildModifyList(list);
    if (list.empty()) return 0;
    if (rtiMgr.HasDCM() != 0 && MODIFY_Hooks().constraintDrag != nullptr && constrained(list)) {
        MODIFY_Hooks().constraintDrag(start);
        return 1;
    }
    ENTSEL_NotifySelect(1);
    // While the selection is dragged the pointer snaps only to other
    // objects: the dragged ones lie under it at every step, and a snap to
    // them, or an alignment with the points where the press found them,
    // would pull the point off the pointer. The hints start afresh.
    const unsigned char savedFilter = SmartCursor != nullptr ? SmartCursor->selFilter : 0;
    if (SmartCursor != nullptr) {
        SmartCursor->selFilter = 1;
        SmartCursor->InitCursor(1);
    }
    // A single clip plane is dragged by its handles: the pointer does not
    // snap (but for the origin handle), and the plane shows in its pen
    // colour while it moves.
    EntData* plane = list.size() == 1 && isClipPlane(list[0]) ? list[0] : nullptr;
    const short userSnaps = SmartCursor != nullptr ? SmartCursor->SnapsEnabled(1) : 0;
    unsigned char planeSelected = 0;
    bool filtersPushed = false;
    if (plane != nullptr) {
        const short handle = MODIFY_Hooks().clipPlaneDrag != nullptr ? MODIFY_Hooks().clipPlaneDrag(plane, 1) : -1;
        if (SmartCursor != nullptr) SmartCursor->EnableSnaps(1, 0);
        planeSelected = plane->m_flags.selected;
        if (planeSelected != 0) plane->m_flags.selected = 2;
        if (handle == 0 && SmartCursor != nullptr) {
            SmartCursor->EnableSnaps(1, userSnaps);
            SmartCursor->pushFilterSettings();
            filtersPushed = true;
        }
    }
    bool stepped = false;
    Pt3D last = start;
    std::vector<EntData*> copies;
    bool copied = false;
    short first = 1;
    while (true) {
        short x = 0, y = 0, button = kNoButton, window = -1;
        char key = kNoInputKey;
        EVT_GetMouse(&x, &y, &key, &button, 0, &window);
        if (NewOption != 0) break;
        const bool down = EVT_ButtonHit() != 0;
        const Pt3D point = SmartCursor != nullptr ? SmartCursor->GetCurSnap() : last;
        const Pt3D d = point - last;
        if (std::fabs(d.x) > kMinStep || std::fabs(d.y) > kMinStep || std::fabs(d.z) > kMinStep) {
            // The copies come with the first step, inside its undo command:
            // an Option-click that never moves leaves no unrecorded copies.
            if (gCopyFlag != 0 && !copied) {
                copies = copyList(list);
                copied = true;
                first = 2;
            }
            modifyselects(copied ? copies : list, d, &first, 0, point, start);
            last = point;
            stepped = true;
        }
        if (!down) break;
    }
    if (SmartCursor != nullptr) SmartCursor->selFilter = savedFilter;
    ActivateQB();
    ModifyCleanUp(copied ? copies : list);
    ENTSEL_NotifySelect(2);
    if (plane != nullptr) {
        if (SmartCursor != nullptr) {
            if (filtersPushed) SmartCursor->popFilterSettings();
            SmartCursor->EnableSnaps(1, userSnaps);
        }
        if (MODIFY_Hooks().clipPlaneDrag != nullptr) MODIFY_Hooks().clipPlaneDrag(plane, 2);
        if (planeSelected != 0) plane->m_flags.selected = 1;
        if (curDrawView != nullptr) curDrawView->Change(1);
    }
    return stepped ? 1 : 0;
}

void ModifyFace()
{
    if (gSelect == nullptr || gSelect->Count() == 0 || MODIFY_Hooks().moveFace == nullptr) return;
    const SelectInfoStruct& picked = gSelect->Record(0);
    EntData* solid = picked.ent;
    if (solid == nullptr || solid->m_flags.type != ENT_SOLID) return;
    const long face =
        picked.kind == PICK_KIND_FACE && picked.partIds != nullptr && picked.partCount > 0 ? picked.partIds[0] : -1;
    if (face <= 0) return;
    long count = 1;
    short pressed = kNoButton;
    Pt3D from;
    EVT_GetModelPts(&count, &from, 1, 1, &pressed, 0, nullptr);
    if (NewOption != 0 || count < 1) return;
    // The pointer is followed while the button is held; the face moves once,
    // at the release, so that the whole drag is one command to undo.
    Pt3D to = from;
    while (true) {
        short x = 0, y = 0, button = kNoButton, window = -1;
        char key = kNoInputKey;
        EVT_GetMouse(&x, &y, &key, &button, 0, &window);
        if (NewOption != 0) return;
        if (SmartCursor != nullptr) to = SmartCursor->GetCurSnap();
        if (EVT_ButtonHit() == 0) break;
    }
    const Pt3D d = to - from;
    if (std::fabs(d.x) <= kMinStep && std::fabs(d.y) <= kMinStep && std::fabs(d.z) <= kMinStep) return;
    MODIFY_Hooks().moveFace(solid, face, from, to);
}

void ModifyKeyHit(char key)
{
    std::vector<EntData*> list;
    BuildModifyList(list);
    if (list.empty() || key == kNoInputKey) return;
    const double distance = PREFS_NudgeDistance();
    if (distance == 0.0) return;
    const double stepLength = shiftState() != 0 ? 10.0 * distance : distance;
    Pt3D xAxis(1, 0, 0), yAxis(0, 1, 0);
    if (cp != nullptr) {
        xAxis = cp->CurXAxis();
        yAxis = cp->CurYAxis();
    }
    Pt3D offset;
    switch (key) {
    case kKeyLeft: offset = xAxis * -stepLength; break;
    case kKeyRight: offset = xAxis * stepLength; break;
    case kKeyUp: offset = yAxis * stepLength; break;
    case kKeyDown: offset = yAxis * -stepLength; break;
    default: return;
    }
    ENTSEL_NotifySelect(1);
    short before[4] = {};
    GetModifyExtents(list, before);
    short first = 1;
    modifyselects(list, offset, &first, 1, offset, Pt3D());
    // Drawn once by the window: what the move left and where it went.
    if (globals != nullptr && globals->curWindowId >= 0) {
        short after[4] = {};
        GetModifyExtents(list, after);
        EVT_SetCursor(1, kStandardCursor, -1);
        SYS_InvalidRect(globals->curWindowId, before[0], before[1], before[2], before[3]);
        SYS_InvalidRect(globals->curWindowId, after[0], after[1], after[2], after[3]);
        EVT_ButtonHit();
    }
    ModifyCleanUp(list);
    ENTSEL_NotifySelect(2);
}

void GetModifyExtents(const std::vector<EntData*>& list, short rect[4])
{
    rect[0] = rect[1] = rect[2] = rect[3] = 0;
    if (curview == nullptr) return;
    const ViewData& d = curview->data;
    // Curvature combs and normals reach beyond the boxes: the whole window.
    for (const EntData* e : list)
        if ((e->m_flags.displayFlags & (DISPLAY_ShowCurvature | DISPLAY_ShowDirection)) != 0) {
            rect[0] = d.sMinX;
            rect[1] = d.sMinY;
            rect[2] = d.sMaxX;
            rect[3] = d.sMaxY;
            return;
        }
    qozList ents;
    for (EntData* e : list) ents.Add(e);
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    ENTLIST_ListExtents(&ents, 2, &lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2]);
    constexpr short kMargin = 4;
    short left = 0, top = 0, right = 0, bottom = 0;
    // The view's y grows upwards, the window's downwards.
    curview->ViewToWin(lo[0], hi[1], 0, &left, &top);
    curview->ViewToWin(hi[0], lo[1], 0, &right, &bottom);
    rect[0] = static_cast<short>(std::max(-32768, left - kMargin));
    rect[1] = static_cast<short>(std::max(-32768, top - kMargin));
    rect[2] = static_cast<short>(std::min(32767, right + kMargin));
    rect[3] = static_cast<short>(std::min(32767, bottom + kMargin));
}

void DrawModify(EntData* e, short)
{
    if (e == nullptr) return;
    // Erased in black, whatever its colour: the area is cleared, not drawn
    // in the colour. A group's members keep theirs.
    if (e->m_flags.type == ENT_GROUP) {
        e->DrawAllWindows(5);
        return;
    }
    const RGB8 colour = e->Color();
    e->Color(RGB8{0, 0, 0});
    e->DrawAllWindows(5);
    e->Color(colour);
}

short VerifyInfoDoubleClick(long)
{
    EntData* only = nullptr;
    if (gSelect != nullptr && gSelect->Count() == 1 && thelist != nullptr)
        for (EntListElement* el = thelist->GetFirst(); el != nullptr && only == nullptr; el = el->Next())
            if (el->Data()->m_flags.selected != 0) only = el->Data();
    if (only != nullptr && only->m_flags.type == ENT_TEXT && only->m_flags.subType == kOnScreenTextSubType &&
        MODIFY_Hooks().editTextOnScreen != nullptr) {
        EVT_SetCursor(1, kTextEditCursor, -1);
        MODIFY_Hooks().editTextOnScreen(only);
        gSelect->DeSelect(1);
        return 1;
    }
    return EVT_DblClickVerify() ? 1 : 0;
}

short ModifyCopyOptions(short)
{
    const long state = optionState();
    if (state == -1) {
        gCopyFlag = 0;
        lastOptionID = -1;
        DLGC_PromptMessage(kPromptRestore, 0, nullptr);
        return 0;
    }
    if (state == 0 || state == lastOptionID) return 0;
    lastOptionID = state;
    gCopyFlag = 1;
    const std::string note = ISTR_Text(kCopyingNote);
    DLGC_PromptMessage(kPromptInformation, 0, note.c_str());
    return 2;
}

short ExtendSelectOptions(short)
{
    const long state = shiftState();
    if (state == -1) {
        if (SmartCursor != nullptr) SmartCursor->EnableSnaps(0, 1);
        DLGC_PromptMessage(kPromptRestore, 0, nullptr);
        extendSelect = 0;
        return 0;
    }
    if (state == extendSelect) return 0;
    if (SmartCursor != nullptr) SmartCursor->EnableSnaps(0, 0);
    const std::string note = ISTR_Text(kExtendingNote);
    DLGC_PromptMessage(kPromptInformation, 0, note.c_str());
    extendSelect = state;
    return 2;
}

short ModifyProcessEvent(char* key, Pt3D* point)
{
    short x = 0, y = 0, button = kNoButton, window = -1;
    *key = kNoInputKey;
    EVT_GetMouse(&x, &y, key, &button, 0, &window);
    if (SmartCursor != nullptr) *point = SmartCursor->GetCurSnap();
    if (NewOption != 0 || globals == nullptr || window != globals->curWindowId) return MODIFY_Nothing;
    pressX = x;
    pressY = y;
    if (optionState() != 0) ModifyCopyOptions(1);
    if (*key != kNoInputKey) return MODIFY_Key;
    const SelectionToolHooks& tool = ENTSEL_SelectionToolHooks();
    // Drawing views take the presses that activate, switch, leave or drag
    // them before anything is picked.
    if (button == kPrimaryButton && tool.activateDrawingView != nullptr &&
        tool.activateDrawingView(x, y, window, button) != 0)
        return MODIFY_Nothing;
    if (button != kPrimaryButton) return MODIFY_Moved;
    const bool target = extendSelect == 0 && targetAt(x, y) != nullptr;
    // Without a target, a press on the page origin drags it.
    if (!target && tool.moveOrigin != nullptr && tool.moveOrigin(x, y)) return MODIFY_Origin;
    // A press on a selected object drags the selection; any other press
    // selects.
    if (target) return MODIFY_Drag;
    return MODIFY_Select;
}

namespace {

// The tool's loop, as the standard or the deep selection.
void modifyLoop(bool deep)
{
    // 1. Starting: the modify flag, the hooks, the instruction.
    if (gSelect != nullptr) gSelect->modifyActive = 1;
    extendSelect = 0;
    gCopyFlag = 0;
    lastOptionID = -1;
    moveOpen = false;
    deepSelect = deep;
    setShiftHook(ExtendSelectOptions);
    if (globals != nullptr) {
        globals->SetExecuteWhenOptionHit(ModifyCopyOptions);
        globals->SetExecuteWinDblClick(VerifyInfoDoubleClick);
    }
    if (SELECT_Hooks().setMenus != nullptr) SELECT_Hooks().setMenus(1);
    const std::string instruction = ISTR_Text(deep ? kDeepSelectInstruction : kModifyInstruction);
    DLGC_PromptMessage(kPromptInstruction, 0, instruction.c_str());
    // The deep selection starts from nothing: what it picks are faces of
    // solids, not the objects the standard selection left.
    if (deep && gSelect != nullptr) gSelect->DeSelect(1);

    // 2. The events until a new tool is chosen.
    while (NewOption == 0) {
        char key = kNoInputKey;
        Pt3D point;
        const short what = ModifyProcessEvent(&key, &point);
        if (NewOption != 0) break;
        if (what == MODIFY_Select) selectAtPress();
        else if (what == MODIFY_Drag) dragOrClick(point);
        else if (what == MODIFY_Key) ModifyKeyHit(key);
        else if (what == MODIFY_Origin) ModifyFace();
    }

    // 3. Leaving.
    EVT_SetCursor(1, kStandardCursor, -1);
    setShiftHook(nullptr);
    if (globals != nullptr) {
        globals->SetExecuteWhenOptionHit(nullptr);
        globals->SetExecuteWinDblClick(nullptr);
    }
    extendSelect = 0;
    gCopyFlag = 0;
    deepSelect = false;
    if (gSelect != nullptr) gSelect->modifyActive = 0;
}

} // namespace

void ENTLIST_Modify() { modifyLoop(false); }

void ENTLIST_ModifyDeepSelect() { modifyLoop(true); }
