#include "tools/entities/clipboard.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/matrix4.h"
#include "base/prefs.h"
#include "commands/menu.h"
#include "display/view.h"
#include "document/undo.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_list_ops.h"
#include "entities/core/entity_memory.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/core/link_regen.h"
#include "entities/core/link_storage.h"
#include "entities/core/links.h"
#include "entities/core/property_commands.h"
#include "host/picture.h"
#include "host/picture_clipboard.h"
#include "host/port.h"
#include "input/area_input.h"
#include "input/selection.h"
#include "platform/clipboard.h"
#include "platform/draw_hooks.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

namespace {

constexpr short kEditMenu = 130;
constexpr short kPasteItem = 7;
constexpr unsigned kCutUndoName = 901;
constexpr unsigned kPasteUndoName = 902;
constexpr unsigned kDependantsText = 904;
constexpr unsigned kDependantsTitle = 905;
constexpr unsigned kDragRectangle = 906;
constexpr unsigned kPickPastePoint = 907;
// The frame of the clipboard picture beyond the entities' window box.
constexpr int kPictureMargin = 10;
// Types and sub-types the cut treats apart.
constexpr unsigned char kDataOnlySolid = 204;
constexpr unsigned char kHistoryContainerSubType = 53;
constexpr unsigned char kOwnedSurfaceSubType = 36;

EntListClass* clipboardList() { return ENT_State().clipboard.get(); }

void enablePaste(bool on)
{
    if (menuBar != nullptr) menuBar->EnableItem(kEditMenu, kPasteItem, on ? 1 : 0);
}

void refreshPaste()
{
    const EntListClass* clip = clipboardList();
    enablePaste(SYS_GetScrap(1, nullptr, true) != 0 || (clip != nullptr && clip->Count() > 0));
}

void prompt(unsigned entry)
{
    if (ENT_Hooks().showStatus != nullptr) ENT_Hooks().showStatus(ISTR_Text(entry).c_str(), 0, 0);
}

// Points `thelist` at another list for the life of the object.
struct ListSwitch {
    explicit ListSwitch(EntListClass* list) : saved(thelist) { thelist = list; }
    ~ListSwitch() { thelist = saved; }
    ListSwitch(const ListSwitch&) = delete;
    ListSwitch& operator=(const ListSwitch&) = delete;
    EntListClass* saved;
};

std::vector<EntData*> selectedAll()
{
    std::vector<EntData*> out;
    if (thelist != nullptr)
        thelist->ForEachData([&](EntData* e) {
            if (e->m_flags.selected != 0) out.push_back(e);
        });
    return out;
}

bool isRenderAttachment(const EntData* e)
{
    return e->m_flags.IsType(ENT_RENDER_DECAL) != ENT_NONE || e->m_flags.IsType(ENT_RENDER_PROPS) != ENT_NONE;
}

// The solid's history container, or null when it has none of its own.
EntData* containerOf(EntData* solid)
{
    const EntHooks& hooks = ENT_Hooks();
    if (solid == nullptr || solid->m_flags.type != ENT_SOLID || hooks.historyContainer == nullptr) return nullptr;
    EntData* container = hooks.historyContainer(solid);
    return container != solid ? container : nullptr;
}

// What carries a solid's materials and decals: its history container when
// it has one, else the solid.
EntData* attachmentOwner(EntData* solid)
{
    EntData* container = containerOf(solid);
    return container != nullptr ? container : solid;
}

std::vector<EntData*> liveChildrenOfKind(const EntData* e, short kind)
{
    std::vector<EntData*> out;
    for (const SmartStruct* r = e->Links(); r != nullptr; r = r->next)
        if (r->direction == LINK_DIR_CHILD && r->kind == kind && r->partner != nullptr && r->partner->m_flags.deleted == 0)
            out.push_back(r->partner);
    return out;
}

// The members of a group, into nested groups, in their order.
std::vector<EntData*> membersOf(EntData* group)
{
    std::vector<EntData*> out;
    qozList members;
    GROUP_Expand(group, &members, 1, nullptr);
    for (long i = 0; i < members.Count(); ++i)
        if (auto* m = static_cast<EntData*>(members.Data(i))) out.push_back(m);
    return out;
}

// The members of each copied group beside their copies: a group's copy
// copies its members in their order. A copy that lost a member pairs none.
std::vector<std::pair<EntData*, EntData*>> memberCopies(EntData* source, EntData* copy)
{
    std::vector<std::pair<EntData*, EntData*>> out;
    if (source->m_flags.type != ENT_GROUP || copy == nullptr || copy->m_flags.type != ENT_GROUP) return out;
    const std::vector<EntData*> from = membersOf(source), to = membersOf(copy);
    if (from.size() != to.size()) return out;
    for (size_t i = 0; i < from.size(); ++i) {
        if (from[i]->m_flags.type != to[i]->m_flags.type) return {};
        out.emplace_back(from[i], to[i]);
    }
    return out;
}

// The decals of the copied solids, and of the solids in copied groups, that
// were not selected with them come along: a solid is copied with everything
// drawn on it.
void addDecalsOfSolids(std::vector<EntData*>& sources)
{
    std::vector<EntData*> solids;
    for (EntData* e : sources) {
        if (e->m_flags.type == ENT_SOLID) solids.push_back(e);
        else if (e->m_flags.type == ENT_GROUP)
            for (EntData* m : membersOf(e))
                if (m->m_flags.type == ENT_SOLID) solids.push_back(m);
    }
    for (EntData* solid : solids)
        for (EntData* decal : liveChildrenOfKind(attachmentOwner(solid), LINK_RENDER_DECAL))
            if (decal->m_flags.type == ENT_RENDER_DECAL &&
                std::find(sources.begin(), sources.end(), decal) == sources.end())
                sources.push_back(decal);
}

// The render properties (main and face materials) below a solid, or below
// its history container, copied whole below its copy: a copy whose source
// keeps them on a container gets a container of its own for them, one
// without any gets none. What is made goes into the current list.
void copyRenderProps(EntData* source, EntData* copy)
{
    if (source->m_flags.type != ENT_SOLID || copy == nullptr || copy->m_flags.type != ENT_SOLID) return;
    EntData* from = containerOf(source);
    const bool onContainer = from != nullptr;
    if (!onContainer) from = source;
    const std::vector<EntData*> props = liveChildrenOfKind(from, LINK_RENDER_PROPS);
    const std::vector<EntData*> decals = liveChildrenOfKind(from, LINK_RENDER_DECAL);
    if (props.empty() && (decals.empty() || !onContainer)) return;
    EntData* to = copy;
    if (onContainer) {
        const EntHooks& hooks = ENT_Hooks();
        EntData* made = hooks.makeHistoryContainer != nullptr ? hooks.makeHistoryContainer(copy) : nullptr;
        if (made != nullptr) to = made;
    }
    const Matrix4 identity;
    for (EntData* p : props) {
        EntData* dup = p->Copy(identity);
        if (dup == nullptr) continue;
        char name[256] = "";
        p->GetName(name, sizeof name);
        dup->SetName(name);
        LINK_AddPCLink(to, dup, LINK_RENDER_PROPS, 0, LINK_CLASS_ORDINARY);
        if (thelist != nullptr) thelist->Insert(dup);
    }
}

// Decals hang below their body by a link only the copied set can make: a
// copied decal whose body was copied too hangs below the body's copy (the
// body, or the body whose history container the decal hung on; the copy's
// container when it has one), and is placed on it again.
void linkDecalsWithin(const std::vector<std::pair<EntData*, EntData*>>& copies)
{
    const EntHooks& hooks = ENT_Hooks();
    for (const auto& [source, copy] : copies) {
        if (copy == nullptr || source->m_flags.type != ENT_RENDER_DECAL) continue;
        EntData* body = LINK_FirstPartnerOfKind(source, LINK_DIR_PARENT, LINK_RENDER_DECAL);
        if (body == nullptr) continue;
        for (const auto& [other, otherCopy] : copies) {
            if (otherCopy == nullptr || other == source) continue;
            const bool holds = other == body || (other->m_flags.type == ENT_SOLID && hooks.historyContainer != nullptr &&
                                                 hooks.historyContainer(other) == body);
            if (!holds) continue;
            if (LINK_AddPCLink(attachmentOwner(otherCopy), copy, LINK_RENDER_DECAL, 0, LINK_CLASS_ORDINARY) != 0)
                copy->Regen();
            break;
        }
    }
}

bool isHistoryContainer(const EntData* e)
{
    return e->m_flags.type == ENT_SOLID && e->m_flags.subType == kHistoryContainerSubType;
}

bool isDataOnlySolid(const EntData* e)
{
    return e->m_flags.IsType(ENT_SOLID) != ENT_NONE && e->m_flags.subType == kDataOnlySolid;
}

std::vector<EntData*> liveChildren(const EntData* e)
{
    std::vector<EntData*> out;
    qozList children;
    LINK_GetLinks(children, e, LINK_DIR_CHILD, 255);
    for (long i = 0; i < children.Count(); ++i) {
        auto* child = static_cast<EntData*>(children.Data(i));
        if (child != nullptr && child->m_flags.deleted == 0 && !isRenderAttachment(child)) out.push_back(child);
    }
    return out;
}

// What the selected entities leave behind when they go: 2 an entity that
// depends on one of them, 1 only links to dissolve, 0 nothing.
short findDependants(const std::vector<EntData*>& selected)
{
    const EntHooks& hooks = ENT_Hooks();
    for (EntData* e : selected) {
        if (e->m_flags.deleted != 0 || isRenderAttachment(e) || isDataOnlySolid(e)) continue;
        if (e->m_flags.IsType(ENT_SOLID) != ENT_NONE && hooks.historyContainer != nullptr)
            if (EntData* container = hooks.historyContainer(e); container != nullptr && !liveChildren(container).empty())
                return 2;
        short found = 0;
        // Constraints and dimensions are cut with their geometry (the undo
        // slot takes them along), so they ask nothing.
        const bool followers = UNDO_Hooks().updateAfterDelete != nullptr;
        for (EntData* child : liveChildren(e)) {
            if (followers && (child->m_flags.type == ENT_CONSTRAINT || child->m_flags.type == ENT_DIMENSION)) continue;
            if (child->m_flags.subType == kHistoryContainerSubType) {
                found = std::max<short>(found, 1);
            } else if (child->m_flags.IsType(ENT_FREEFORM_SURFACE) != ENT_NONE &&
                       child->m_flags.subType == kOwnedSurfaceSubType && child->m_flags.ownerKind != 0) {
                found = std::max<short>(found, liveChildren(child).empty() ? 1 : 2);
            } else {
                found = 2;
            }
        }
        if (found != 0) return found;
    }
    return 0;
}

// The window box of a model box in the current view; false without one.
bool windowBox(const Pt3D& lo, const Pt3D& hi, host::Rect* out)
{
    const EntHooks& hooks = ENT_Hooks();
    if (hooks.modToWin == nullptr || lo.x > hi.x) return false;
    int left = 32767, top = 32767, right = -32768, bottom = -32768;
    for (int i = 0; i < 8; ++i) {
        const Pt3D p((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        short h = 0, v = 0;
        hooks.modToWin(p, &h, &v);
        left = std::min<int>(left, h);
        right = std::max<int>(right, h);
        top = std::min<int>(top, v);
        bottom = std::max<int>(bottom, v);
    }
    left -= kPictureMargin;
    top -= kPictureMargin;
    right += kPictureMargin;
    bottom += kPictureMargin;
    // A picture beyond the window's coordinates is refused rather than wrapped.
    if (left < -32768 || top < -32768 || right > 32767 || bottom > 32767 || right <= left || bottom <= top)
        return false;
    *out = host::Rect{short(left), short(top), short(right), short(bottom)};
    return true;
}

// The entities of a list drawn into a picture framed around the box.
std::unique_ptr<host::Picture> recordEntities(const std::vector<EntData*>& ents, const Pt3D& lo, const Pt3D& hi)
{
    host::Rect frame;
    if (ents.empty() || !windowBox(lo, hi, &frame)) return nullptr;
    std::unique_ptr<host::Port> port = host::Port::createPictureRecorder(frame);
    if (!port) return nullptr;
    host::Port* saved = DRAW_CurrentPort();
    DRAW_SetCurrentPort(port.get());
    for (EntData* e : ents) e->Draw(1);
    DRAW_SetCurrentPort(saved);
    return port->finishPicture();
}

} // namespace

ClipboardPlacement& CLIPBOARD_Placement()
{
    static ClipboardPlacement placement;
    return placement;
}

void CLIPBOARD_FreeList()
{
    if (EntListClass* clip = clipboardList()) clip->FreeList(1);
    CLIPBOARD_Placement().ownContentKnown = false;
}

void CLIPBOARD_Resumed()
{
    // Our own picture of the copied entities is still there: the entities
    // stay, and Paste pastes them rather than their picture.
    ClipboardPlacement& place = CLIPBOARD_Placement();
    if (place.ownContentKnown && host::PictureClipboard::instance().contentSerial() == place.ownContent) return;
    CLIPBOARD_FreeList();
}

std::unique_ptr<host::Picture> CLIPBOARD_RecordPicture()
{
    EntListClass* clip = clipboardList();
    if (clip == nullptr || clip->Count() == 0) return nullptr;
    std::vector<EntData*> ents;
    clip->ForEachData([&](EntData* e) {
        if (e->m_flags.ownerKind == 0) ents.push_back(e);
    });
    Pt3D lo(ENTLIST_EmptyMin, ENTLIST_EmptyMin, ENTLIST_EmptyMin), hi(ENTLIST_EmptyMax, ENTLIST_EmptyMax, ENTLIST_EmptyMax);
    {
        ListSwitch to(clip);
        ENTLIST_Extents(-1, &lo.x, &lo.y, &lo.z, &hi.x, &hi.y, &hi.z, 0);
    }
    return recordEntities(ents, lo, hi);
}

std::unique_ptr<host::Picture> CLIPBOARD_PaintRepaint(bool selected)
{
    if (thelist == nullptr) return nullptr;
    std::vector<EntData*> ents;
    thelist->ForEachData([&](EntData* e) {
        if (e->CheckFlags() && (!selected || e->m_flags.selected != 0)) ents.push_back(e);
    });
    Pt3D lo, hi;
    ENTLIST_Extents(selected ? 3 : 1, &lo.x, &lo.y, &lo.z, &hi.x, &hi.y, &hi.z, 0);
    return recordEntities(ents, lo, hi);
}

void ENTLIST_Copy(short mode)
{
    if (mode == 2) {
        prompt(kDragRectangle);
        short left = 0, top = 0, right = 0, bottom = 0, isPoint = 0;
        if (EVT_GetArea(&left, &top, &right, &bottom, 0, &isPoint) && NewOption == 0) {
            SYS_PutPictScrap(left, top, right, bottom);
            CLIPBOARD_FreeList();
            enablePaste(true);
        }
        return;
    }
    EntListClass* clip = clipboardList();
    if (clip == nullptr || thelist == nullptr) return;
    {
        // The blocks of the copies freed and made come and go in runs,
        // under one hold of the allocator's lock for many.
        ENT_BlockRun blocks;
        clip->FreeList(1);
        std::vector<EntData*> sources = ENTLIST_SelectedShownEntities();
        addDecalsOfSolids(sources);
        const Matrix4 identity;
        // What a copy appends itself (a group's members) lands in the
        // clipboard too.
        ListSwitch to(clip);
        // The copies go into the clipboard in batches, which fill its index
        // in the order of its table rather than at random. What a copy
        // appends itself comes after the copies made before it: it is taken
        // out, the batch put in, and it is put back after them.
        std::vector<EntData*> batch, appended;
        std::vector<std::pair<EntData*, EntData*>> copies;
        try {
            batch.reserve(sources.size());
        } catch (const std::bad_alloc&) {
            // It grows as the copies come.
        }
        // The sources of a large selection have left the caches: each is
        // asked for some steps ahead of its turn, its points half-way.
        constexpr size_t kAhead = 8;
        for (size_t i = 0; i < sources.size(); ++i) {
            if (i + kAhead < sources.size()) {
                const char* ahead = reinterpret_cast<const char*>(sources[i + kAhead]);
                for (int line = 0; line < 3; ++line) __builtin_prefetch(ahead + 64 * line);
            }
            if (i + kAhead / 2 < sources.size()) __builtin_prefetch(sources[i + kAhead / 2]->ReadPts());
            EntData* source = sources[i];
            EntListElement* last = clip->GetLast();
            EntData* copy = source->Copy(identity);
            if (clip->GetLast() != last) {
                appended.clear();
                for (EntListElement* e = last != nullptr ? last->Next() : clip->GetFirst(); e != nullptr;) {
                    EntListElement* next = e->Next();
                    appended.push_back(e->Data());
                    clip->Remove(e);
                    e = next;
                }
                clip->Append(batch);
                clip->Append(appended);
                batch.clear();
            }
            if (copy == nullptr) continue;
            copy->m_workWord = uint32_t(source->m_flags.id);
            copy->m_flags.selected = 0;
            batch.push_back(copy);
            copies.emplace_back(source, copy);
        }
        clip->Append(batch);
        for (size_t i = 0, n = copies.size(); i < n; ++i)
            for (const auto& member : memberCopies(copies[i].first, copies[i].second)) copies.push_back(member);
        for (const auto& [source, copy] : copies) copyRenderProps(source, copy);
        linkDecalsWithin(copies);
    }
    ClipboardPlacement& place = CLIPBOARD_Placement();
    if (clip->Count() > 0) {
        SYS_PutScrap();
        if (globals != nullptr) {
            globals->pasteCount = 1;
            globals->pasteX = -1;
            globals->pasteY = -1;
        }
        // Known by the clipboard's serial: reading our own picture back
        // would make it now.
        place.ownContent = host::PictureClipboard::instance().contentSerial();
        place.ownContentKnown = true;
    } else {
        place.ownContentKnown = false;
    }
    refreshPaste();
}

void ENTLIST_Cut(short copyFirst)
{
    if (thelist == nullptr) return;
    std::vector<EntData*> selected = selectedAll();
    if (selected.empty()) return;
    EntHooks& hooks = ENT_Hooks();
    if (hooks.notifySelect != nullptr) hooks.notifySelect(1);
    if (hooks.undoInitList != nullptr) hooks.undoInitList(ISTR_Text(kCutUndoName).c_str());
    const auto close = [&] {
        if (hooks.undoCloseList != nullptr) hooks.undoCloseList();
        if (hooks.notifySelect != nullptr) hooks.notifySelect(2);
    };
    const bool assoc = hooks.hasAssoc == nullptr || hooks.hasAssoc();
    const short found = assoc ? findDependants(selected) : 0;
    const std::string question = ISTR_Text(kDependantsText), title = ISTR_Text(kDependantsTitle);
    if (found == 2 && !(hooks.confirm != nullptr ? hooks.confirm(question.c_str(), title.c_str())
                                                 : SYS_AlertDialog(2, question.c_str(), title.c_str()) == 1)) {
        close();
        return;
    }
    // The constraints and dimensions of what is cut go with it, recorded
    // before any link is taken away, so that undo brings them back with it.
    if (UndoHooks& u = UNDO_Hooks(); u.updateAfterDelete != nullptr) {
        for (EntData* e : selected) {
            if (isDataOnlySolid(e)) continue;
            u.updateAfterDelete(e, 2, 1);
            u.updateAfterDelete(e, 2, 0);
        }
    }
    // Copied while the solids still hold their history containers, which
    // carry their materials and decals.
    if (copyFirst != 0) ENTLIST_Copy(1);
    // The history containers of the cut parts, with the materials and decals
    // they carry: they go with their parts (their other dependants are only
    // let go), so that nothing is left that belongs to nothing.
    std::vector<EntData*> partsGone;
    if (found != 0) {
        for (EntData* e : selected) {
            e->Draw(0);
            if (isDataOnlySolid(e)) continue;
            if (EntData* container = containerOf(e); container != nullptr && container->m_flags.deleted == 0) {
                for (short kind : {LINK_RENDER_PROPS, LINK_RENDER_DECAL})
                    for (EntData* attached : liveChildrenOfKind(container, kind))
                        if (isRenderAttachment(attached)) partsGone.push_back(attached);
                partsGone.push_back(container);
                container->RemoveLinks(1, 0);
            }
            e->RemoveLinks(1, 0);
        }
        LINK_UpdateNoParents(thelist->GetFirstData(), 1);
    }
    ENTLIST_Delete(nullptr);
    for (EntData* e : selectedAll()) {
        // Out of the table first, while its handles still show: they are
        // drawn in exclusive-or, and taking them away inverts them off.
        // The flag change alone clears only the byte.
        if (hooks.deselectOne != nullptr) hooks.deselectOne(e, 0, 1, 0);
        // Then erased by redrawing its box, so that what it covered (the
        // axes, other objects) shows again, not a gap in the background
        // colour.
        e->DrawAllWindows(0);
        EntData* parent = hooks.firstHistoryParent != nullptr ? hooks.firstHistoryParent(e) : nullptr;
        if (isDataOnlySolid(e) || (e->m_flags.IsType(ENT_SOLID) != ENT_NONE && parent != nullptr &&
                                   parent->m_flags.subType == kDataOnlySolid)) {
            ENTU_SaveWhichFlag(e, 2);
        } else {
            // Deleted so that undo can restore it; deselected through the
            // table on the way.
            ENTU_SaveWhichFlag(e, 1);
            LINK_SetChildDeletePending(e, 1, 1);
        }
        e->m_flags.selected = 0;
    }
    for (EntData* e : partsGone)
        if (e->m_flags.deleted == 0) ENTU_SaveWhichFlag(e, 1);
    if (copyFirst != 0) enablePaste(true);
    close();
    if (hooks.setFileChanged != nullptr) hooks.setFileChanged(1);
    // The dependants follow the cut; when they cannot, the cut is undone.
    if (PREFS_AutoRegen() && LINKUIO_RegenAll(0) == 0) UNDO_UndoCmd(1);
}

ClipboardHooks& ENTLIST_ClipboardHooks()
{
    static ClipboardHooks table;
    return table;
}

void ENTLIST_Paste(short mode)
{
    if (thelist == nullptr) return;
    EntHooks& hooks = ENT_Hooks();
    EntListClass* clip = clipboardList();
    // A drawing view being edited takes the clipboard into itself.
    EntData* editedView = ENT_State().editedDrawingView;
    if (clip != nullptr && clip->Count() > 0 && editedView != nullptr &&
        ENTLIST_ClipboardHooks().pasteIntoView != nullptr) {
        if (hooks.undoInitList != nullptr) hooks.undoInitList(ISTR_Text(kPasteUndoName).c_str());
        ENTLIST_ClipboardHooks().pasteIntoView(editedView);
        if (hooks.undoCloseList != nullptr) hooks.undoCloseList();
        if (hooks.setFileChanged != nullptr) hooks.setFileChanged(1);
        return;
    }
    if (clip != nullptr && clip->Count() > 0) {
        Matrix4 transform;
        bool haveTarget = false;
        Pt3D target;
        if (mode == 2) {
            prompt(kPickPastePoint);
            Pt3D pts[2];
            long count = 1;
            short button = 0;
            EVT_GetModelPts(&count, pts, 2, 1, &button, 0, nullptr);
            if (NewOption != 0 || count < 1) return;
            target = pts[0];
            haveTarget = true;
        } else if (globals != nullptr && globals->pasteCount != 0 && globals->pasteX != -1 &&
                   curview != nullptr) {
            Pt3D model;
            curview->WinToMod(globals->pasteX, globals->pasteY, &model.x, &model.y, &model.z);
            if (cp != nullptr) cp->ModToCon(model, &target);
            else target = model;
            haveTarget = true;
        }
        if (haveTarget) {
            Pt3D lo, hi;
            {
                ListSwitch to(clip);
                ENTLIST_Extents(-1, &lo.x, &lo.y, &lo.z, &hi.x, &hi.y, &hi.z, 0);
            }
            if (lo.x <= hi.x)
                transform.translate(target.x - (lo.x + hi.x) / 2, target.y - (lo.y + hi.y) / 2,
                                    target.z - (lo.z + hi.z) / 2);
        }
        // One bracket for the deselection and the paste: the menus follow once.
        if (hooks.notifySelect != nullptr) hooks.notifySelect(1);
        if (gSelect != nullptr) gSelect->DeSelect(1);
        if (hooks.undoInitList != nullptr) hooks.undoInitList(ISTR_Text(kPasteUndoName).c_str());
        const uint16_t defConstr = layerlist != nullptr ? layerlist->GetDefConstr() : 0;
        const bool constrVisible = layerlist != nullptr && layerlist->IsVisible(defConstr);
        const uint16_t work = layerlist != nullptr ? layerlist->GetWork() : 0;
        std::vector<EntData*> sources;
        clip->ForEachData([&](EntData* e) {
            // Members come with their owner's copy, history containers
            // with their solid's.
            if (e->m_flags.ownerKind == 0 && !isHistoryContainer(e)) sources.push_back(e);
        });
        std::vector<std::pair<EntData*, EntData*>> copies;
        for (EntData* source : sources) {
            EntListElement* before = thelist->GetLast();
            EntData* copy = source->Copy(transform);
            if (copy == nullptr) continue;
            copies.emplace_back(source, copy);
            thelist->Insert(copy);
            if (!(source->LayerId() == defConstr && constrVisible)) copy->ChangeLayer(work, nullptr);
            copyRenderProps(source, copy);
            for (const auto& [member, memberCopy] : memberCopies(source, copy)) {
                copyRenderProps(member, memberCopy);
                copies.emplace_back(member, memberCopy);
            }
            // The copy and what its copy appended (a group's members).
            for (EntListElement* el = before != nullptr ? before->Next() : thelist->GetFirst(); el != nullptr;
                 el = el->Next()) {
                EntData* e = el->Data();
                if (e == nullptr) continue;
                e->m_flags.displayed = 1;
                e->m_flags.owningViewId = 0;
                if (hooks.undoRemoveEnt != nullptr) hooks.undoRemoveEnt(e, UNDO_RemoveCopy);
            }
            if (gSelect != nullptr) gSelect->SelectOne(copy, 0, 1, 0);
            else copy->m_flags.selected = 1;
            copy->Draw(1);
            NewOption = 1;
        }
        linkDecalsWithin(copies);
        if (hooks.undoCloseList != nullptr) hooks.undoCloseList();
        if (hooks.notifySelect != nullptr) hooks.notifySelect(2);
        if (hooks.setFileChanged != nullptr) hooks.setFileChanged(1);
        return;
    }
    EntData* picture = nullptr;
    if (SYS_GetPictureFromClipboard(2, &picture, true) != 0 && picture != nullptr) {
        if (hooks.undoInitList != nullptr) hooks.undoInitList(ISTR_Text(kPasteUndoName).c_str());
        if (hooks.undoRemoveEnt != nullptr) hooks.undoRemoveEnt(picture, UNDO_RemoveCopy);
        if (hooks.undoCloseList != nullptr) hooks.undoCloseList();
        if (gSelect != nullptr) gSelect->SelectOne(picture, 1, 1, 1);
        NewOption = 1;
        if (hooks.setFileChanged != nullptr) hooks.setFileChanged(1);
    }
}
