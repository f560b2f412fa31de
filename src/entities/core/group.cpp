// Groups: membership through LINK_GROUP links, the group entity's drawing,
// picking, extents, transforms, copies, colour and weight passed on to the
// members, its record, and the group command.
#include "entities/core/group.h"
#include "base/prefs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "base/assertion.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/geometry_utils.h"
#include "base/msglog.h"
#include "base/qoz_list.h"
#include "base/safe_memory.h"
#include "entities/core/entity_display.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/face_list.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/core/read_checks.h"
#include "ui/dialog.h"

// Draw compares this with each member's transparency: at 1 the transparent members are drawn, at
// any other value the opaque ones. The test is skipped in plain render modes and has no effect
// while printing.
short GROUP_Transparent = 0;
// Set by ungroupSelection while it takes a group apart. RemoveLinks leaves the members alone as
// long as this is not null, and the destructor clears it when its own group goes.
GroupClass* gGroup = nullptr;

namespace {

constexpr const char* kSource = "entities/core/group";
// Start value of an extents search: the minimum begins at +1e12 and the maximum at -1e12, so the
// first real box replaces both.
constexpr double kEmpty = 1e12;
// Nesting beyond this is taken as damage: walks stop there rather than
// exhausting the stack.
constexpr int kMaxNesting = 1000;

// Strings-file entries of the group command.
enum : unsigned {
    STR_NothingSelected = 696,
    STR_UndoGroup = 914,
    STR_UndoUngroup = 915,
    STR_UndoLock = 916,
    STR_UndoUnlock = 917,
    STR_PickToUnlock = 918,
    STR_UngroupSolids = 3111,
    STR_GroupTitle = 3112,
    STR_UngroupLayers = 3116,
};

// The text is copied before its entry is released, so the result does not depend on the strings
// file keeping it loaded. Without a strings file or an entry the result is empty.
std::string text(unsigned id)
{
    if (SS == nullptr) return std::string();
    const char* s = SS->Str(id);
    std::string out = s != nullptr ? s : "";
    SS->Release(id);
    return out;
}

bool live(const EntData* e)
{
    return e != nullptr && e->m_flags.deleted == 0;
}

// Both the type flag and the real class must say group. An entity that carries ENT_GROUP but is no
// GroupClass gives null, as does a null pointer.
GroupClass* asGroup(EntData* e)
{
    return e != nullptr && e->m_flags.type == ENT_GROUP ? dynamic_cast<GroupClass*>(e) : nullptr;
}

// The members of a group in link order.
std::vector<EntData*> membersOf(const EntData* group)
{
    // The members are gathered into a separate vector, so a caller may cut links while it loops
    // over the result, as ungroupSelection does. Members marked deleted are included.
    std::vector<EntData*> out;
    LINK_ForEachChild(
        group, LINK_GROUP,
        [](EntData* member, void* user) -> short {
            if (member != nullptr) static_cast<std::vector<EntData*>*>(user)->push_back(member);
            return 1;
        },
        &out);
    return out;
}

// How far ahead walks over many members read them: the members of a big
// group lie in memory as they were made, rarely in cache.
constexpr size_t kReadAhead = 16;

// While a new group is made, it and the live members it was just given, in
// link order: its first extents come from them rather than from a walk of
// its chain.
const GroupClass* g_newGroup = nullptr;
const std::vector<EntData*>* g_newMembers = nullptr;

std::vector<EntData*> liveMembersOf(const EntData* group)
{
    // Filters in place: kept never passes i, so no entry is overwritten before it has been read.
    // Of five members with the second deleted, four remain in their old order.
    std::vector<EntData*> out = membersOf(group);
    size_t kept = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        if (i + kReadAhead < out.size()) __builtin_prefetch(out[i + kReadAhead]);
        if (live(out[i])) out[kept++] = out[i];
    }
    out.resize(kept);
    return out;
}

// Without a layer list no entity counts as hidden.
bool onHiddenLayer(const EntData* e)
{
    return layerlist != nullptr && !layerlist->IsVisible(e->LayerId());
}

// Takes back the two marks that addMember sets. The link itself stays, so the caller has to remove
// it separately.
void releaseMember(EntData* member)
{
    member->SetOwnerKind(0);
    member->m_flags.groupSubType = 0;
}

void deselect(EntData* e)
{
    if (ENT_Hooks().deselectOne != nullptr)
        ENT_Hooks().deselectOne(e, 1, 0, 1);
    else
        e->m_flags.selected = 0;
}

// The tool's instruction on the prompt line (level 2 for a refusal).
void promptMessage(const std::string& message, short level = 0)
{
    DLGC_PromptMessage(1, level, message.c_str());
}

// The string made by text() lives until the end of the whole call expression, so the pointer stays
// valid while the hook runs. Each undoInit is paired with an undoClose.
void undoInit(unsigned entry)
{
    if (ENT_Hooks().undoInitList != nullptr) ENT_Hooks().undoInitList(text(entry).c_str());
}

void undoClose()
{
    if (ENT_Hooks().undoCloseList != nullptr) ENT_Hooks().undoCloseList();
}

// Without the hook the result is empty, and the commands then behave as if nothing were selected.
std::vector<EntData*> selectedEntities()
{
    qozList list;
    if (ENT_Hooks().selectedEntities != nullptr) ENT_Hooks().selectedEntities(&list);
    std::vector<EntData*> out;
    for (long i = 0; i < list.Count(); ++i)
        if (EntData* e = LINK_ListEntity(&list, i)) out.push_back(e);
    return out;
}

// A result of true also means that the refusal has already been shown on the prompt line, so
// callers simply return.
bool nothingSelected()
{
    if (!selectedEntities().empty()) return false;
    promptMessage(text(STR_NothingSelected), 2);
    return true;
}

void addMember(GroupClass* group, EntData* member)
{
    // The member takes over the group's subtype at this moment, so the group's own subtype must be
    // set before its first member is added.
    LINK_AddPCLink(member, group, LINK_GROUP, 0, 1);
    member->m_flags.groupSubType = group->m_flags.subType;
    member->SetOwnerKind(OWNER_GroupMember);
}

// Whether an entity may join a group: not the group, not in a group yet.
bool mayJoin(const EntData* e, const GroupClass* group)
{
    return e != nullptr && e != group && e->m_flags.type != ENT_NONE && GROUP_OwnerOf(e) == nullptr;
}

// A counted text of the group record: n, then n bytes with the terminator.
void writeText(FileStream file, char kind, const char* t)
{
    // The count includes the terminator: "AB" is written as 3 and three bytes, an empty text as 1
    // and one byte, and a null pointer as 0 with no bytes. Reading can so tell null from empty.
    const long n = t != nullptr ? static_cast<long>(std::strlen(t)) + 1 : 0;
    FILEIO_write_long(file, kind, n);
    if (n > 0) FILEIO_write_string(file, kind, t, n);
}

bool readText(FileStream file, char kind, char** out)
{
    // The old text is freed and the pointer cleared before anything is read, so every failure
    // below leaves a null pointer and not a freed one.
    SafeFree(reinterpret_cast<long*>(*out));
    *out = nullptr;
    const long n = FILEIO_read_long(file, kind);
    // The short-read test comes first because n means nothing when the file ended inside it.
    if (ENT_ReadFellShort(file, kind) || n < 0) return false;
    if (n == 0) return true;
    // The count is held against the bytes left before memory is requested, so a damaged count
    // cannot ask for a huge block. A negative answer skips this test.
    const long left = FILEIO_BytesLeft(file);
    if (left >= 0 && n > left) return false;
    // One byte more than the count, so that a terminator can be set even if the stored text has
    // none: for n = 3 the block has 4 bytes and t[3] becomes 0.
    char* t = static_cast<char*>(SafeMalloc(n + 1, 12345));
    if (t == nullptr) return false;
    if (FILEIO_read_string(file, kind, t, n) < 0) {
        SafeFree(reinterpret_cast<long*>(t));
        return false;
    }
    t[n] = 0;
    *out = t;
    return true;
}

} // namespace

// Marks a group as walked for the length of one operation; a group that is
// already being walked (it contains itself through its members) or one
// nested too deep is not walked again.
struct GroupWalkGuard {
    explicit GroupWalkGuard(const GroupClass* g) : group(const_cast<GroupClass*>(g))
    {
        // The depth counts all guards now open, on whatever group: the 1000th is still accepted,
        // the next one is refused. Users must test ok before they touch the members.
        ok = !group->m_walking && depth < kMaxNesting;
        if (!ok) {
            MSGLOG_AddWarningMsg("Group: a group contains itself or is nested too deep", kSource, -1);
            return;
        }
        group->m_walking = true;
        ++depth;
    }
    ~GroupWalkGuard()
    {
        // A refused guard must change nothing here: the mark on the group belongs to the outer
        // guard, and clearing it would let the same group be walked again.
        if (!ok) return;
        group->m_walking = false;
        --depth;
    }
    // A copied guard would clear the mark and lower the depth a second time.
    GroupWalkGuard(const GroupWalkGuard&) = delete;
    GroupWalkGuard& operator=(const GroupWalkGuard&) = delete;

    GroupClass* group;
    bool ok = false;
    static inline int depth = 0;
};

// Undo records.

void ENTU_SaveWhichFlag(EntData* entity, short kind)
{
    if (entity == nullptr) return;
    // The hook runs before the change, so that it can record the state that undo has to bring
    // back.
    if (ENT_Hooks().undoSaveWhichFlag != nullptr) ENT_Hooks().undoSaveWhichFlag(entity, kind);
    ENTU_ApplyWhichFlag(entity, kind);
}

void ENTU_ApplyWhichFlag(EntData* entity, short kind)
{
    if (entity == nullptr) return;
    FlagData& f = entity->m_flags;
    switch (kind) {
    // Kinds 1 and 5 share the clearing of the selection. Kind 1 then marks the entity deleted,
    // while kind 5 detaches it from its owner and leaves it in place.
    case 1:
    case 5:
        entity->SetSelectPIds(0, nullptr, 1);
        f.selected = 0;
        if (kind == 1) entity->SetDeleted(2);
        else entity->SetOwnerKind(0);
        break;
    case 2:
        entity->SetOwnerKind(1);
        break;
    case 3:
        f.shown = 0;
        break;
    case 4:
        f.shown = 1;
        break;
    case 6:
        f.selected = 0;
        break;
    case 7:
        f.displayFlags |= DISPLAY_ShowPoints;
        break;
    case 8:
        // The complement is computed as an int, so the cast brings the mask back to the width of
        // the flag byte.
        f.displayFlags &= static_cast<unsigned char>(~DISPLAY_ShowPoints);
        break;
    case 12:
        f.displayFlags |= DISPLAY_ShowDirection;
        break;
    case 13:
        f.displayFlags &= static_cast<unsigned char>(~DISPLAY_ShowDirection);
        break;
    case 16:
        f.displayFlags |= DISPLAY_ShowCurvature;
        break;
    case 17:
        f.displayFlags &= static_cast<unsigned char>(~DISPLAY_ShowCurvature);
        break;
    // Other kinds change nothing here. Kind 11 is one of them: ungroupSelection records it through
    // ENTU_SaveWhichFlag and then sets the new layer itself.
    default:
        break;
    }
}

// Picks the undo hook for the action: points for 1 and 6, all flags for 2, removal for 3, a single
// flag for 5. Without the hook nothing is recorded.
void ENTU_RecordUndo(EntData* entity, UndoActionType action, UndoFlagType flag, bool applyFlag)
{
    const EntHooks& hooks = ENT_Hooks();
    switch (action) {
    case 1:
    case 6:
        if (hooks.undoSavePts != nullptr) hooks.undoSavePts(entity);
        break;
    case 2:
        if (hooks.undoSaveFlags != nullptr) hooks.undoSaveFlags(entity);
        break;
    case 3:
        if (hooks.undoRemoveEnt != nullptr) hooks.undoRemoveEnt(entity, flag);
        break;
    case 5:
        // With applyFlag the flag is recorded and changed in one go, and the change happens even
        // without a hook. Otherwise the state is recorded and the entity is left as it is.
        if (applyFlag)
            ENTU_SaveWhichFlag(entity, flag);
        else if (hooks.undoSaveWhichFlag != nullptr)
            hooks.undoSaveWhichFlag(entity, flag);
        break;
    default:
        break;
    }
}

// The group entity.

GroupClass::GroupClass()
{
    // The type is what asGroup looks for. Subtype 0 keeps the group undrawn and unpickable until
    // its maker sets another value.
    m_flags.SetType(ENT_GROUP);
    m_flags.SetSubType(0);
}

GroupClass::~GroupClass()
{
    // Deleted members are released too, as they may come back through undo. A member whose owner
    // kind has since changed is left as it is.
    for (EntData* member : membersOf(this))
        if (member->m_flags.ownerKind == OWNER_GroupMember) releaseMember(member);
    // The texts come from SafeMalloc in readText, so they go back through SafeFree and not delete.
    SafeFree(reinterpret_cast<long*>(text1));
    SafeFree(reinterpret_cast<long*>(text2));
    text1 = text2 = nullptr;
    if (gGroup == this) gGroup = nullptr;
}

void GroupClass::Members(qozList& out) const
{
    for (EntData* member : membersOf(this))
        LINK_ListAdd(out, member);
}

short GroupClass::WriteOther(FileStream file, char kind, short level)
{
    // The start position is kept so that the size of the finished block can be filled in at the
    // end.
    const long position = FILEIO_GetDataPos(file, kind);
    // Levels 0 to 2 get the short version 1 record, which ends after the code field. Any other
    // level, negative ones included, gets version 2 with visibility, texts, value and transform.
    const short version = (level >= 0 && level < 3) ? 1 : 2;
    FILEIO_write_short(file, kind, version);
    for (const Pt3D& p : refPts)
        p.Write(file, kind);
    FILEIO_write_string(file, kind, groupName, kNameSize);
    FILEIO_write_string(file, kind, code, kCodeSize);
    if (version >= 2) {
        FILEIO_write_short(file, kind, memberVisibility);
        writeText(file, kind, text1);
        writeText(file, kind, text2);
        FILEIO_write_long(file, kind, value);
        transform.Write(file, kind);
    }
    FILEIO_SetDataSize(file, kind, position);
    return ENT_IO_DONE;
}

short GroupClass::ReadOther(FileStream file, char kind)
{
    if (kind == 4) return ENT_IO_SKIPPED;
    if (file == nullptr) return ENT_IO_FAILED;
    ENT_SizedBlock block;
    if (!ENT_BeginSizedBlock(file, kind, block)) {
        MSGLOG_AddErrorMsg("Group: damaged record size", kSource, -1);
        return ENT_IO_FAILED;
    }
    // Kinds 1 and 2 carry the block's size: a record of a later version is
    // read as far as this one knows and its end found from the size.
    auto toEnd = [&] { block.SkipToEnd(file); };
    const short version = FILEIO_read_short(file, kind);
    // Tested before the version is looked at: a version left at 0 by a short read would otherwise
    // pass for a record to be skipped, not for a failure.
    if (ENT_ReadFellShort(file, kind)) return ENT_IO_FAILED;
    if (version <= 0) {
        toEnd();
        return ENT_IO_SKIPPED;
    }
    for (Pt3D& p : refPts)
        p.Read(file, kind);
    // Both fields are fixed in the file and need not end there: they are
    // always terminated here.
    if (FILEIO_read_string(file, kind, groupName, kNameSize) < 0) return ENT_IO_FAILED;
    groupName[kNameSize - 1] = 0;
    if (FILEIO_read_string(file, kind, code, kCodeSize) < 0) return ENT_IO_FAILED;
    code[kCodeSize - 1] = 0;
    if (ENT_ReadFellShort(file, kind)) return ENT_IO_FAILED;
    // A version 1 record has none of these fields, so the group keeps the values it had before the
    // read. The order must match WriteOther.
    if (version >= 2) {
        memberVisibility = FILEIO_read_short(file, kind);
        if (!readText(file, kind, &text1) || !readText(file, kind, &text2)) {
            MSGLOG_AddErrorMsg("Group: damaged text", kSource, -1);
            return ENT_IO_FAILED;
        }
        value = static_cast<int32_t>(FILEIO_read_long(file, kind));
        transform.Read(file, kind);
        if (ENT_ReadFellShort(file, kind)) return ENT_IO_FAILED;
    }
    // Passes over whatever a later version has added behind the known fields, so the next record
    // is read from its proper start.
    toEnd();
    return ENT_IO_DONE;
}

void GroupClass::Undo(UndoActionType action, UndoFlagType flag)
{
    // Actions 1 to 15 are accepted. Anything else is reported and recorded nowhere.
    if (!(0 < action && action < 16)) {
        QOZ_AssertionFailed(kSource, __LINE__, "UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE");
        return;
    }
    // For these two actions the links are saved first, then the members, then the group. A nested
    // group repeats this for its own members, and the guard ends the recursion when a group
    // contains itself.
    if (action == 1 || action == 6) {
        if (ENT_Hooks().saveLinksUndo != nullptr) ENT_Hooks().saveLinksUndo(this);
        GroupWalkGuard guard(this);
        if (guard.ok)
            for (EntData* member : liveMembersOf(this)) {
                member->Undo(action, flag);
                member->StandingChanged();
            }
        // Stands outside the guard's test, so the group itself is recorded even when its members
        // could not be walked.
        ENTU_RecordUndo(this, action, flag);
        return;
    }
    ENTU_RecordUndo(this, action, flag);
}

void GroupClass::SetResolution(unsigned char level)
{
    // The group's own level is set before the guard, so it changes even if the walk is refused.
    EntData::SetResolution(level);
    GroupWalkGuard guard(this);
    if (!guard.ok) return;
    for (EntData* member : liveMembersOf(this))
        member->SetResolution(level);
}

void GroupClass::GetExtents(short how, Pt3D* min, Pt3D* max)
{
    // This is more than a query: it also replaces the group's definition points by the eight
    // corners of the new box.
    SetGroupExtents(how, this, min, max);
}

namespace {

// While GROUP_RegenFromMemberBoxes runs: the members' boxes stand as they are.
thread_local bool tMemberBoxesCurrent = false;

}  // namespace

// Merges the members' boxes into one box along the axes and stores its corners as the group's
// definition points. Both results are optional, so a caller that only wants the points updated
// passes null twice.
void SetGroupExtents(short how, GroupClass* group, Pt3D* min, Pt3D* max)
{
    if (group == nullptr) return;
    Pt3D lo(kEmpty, kEmpty, kEmpty);
    // If no member has a box, or the walk is refused, these values survive and the caller receives
    // a minimum above the maximum.
    Pt3D hi(-kEmpty, -kEmpty, -kEmpty);
    GroupWalkGuard guard(group);
    if (guard.ok) {
        std::vector<EntData*> walked;
        // GROUP_CreateFromList has its member list at hand and lends it here. Any other group,
        // even one reached while that list is set, is walked through its links.
        const bool known = group == g_newGroup && g_newMembers != nullptr;
        if (!known) walked = liveMembersOf(group);
        const std::vector<EntData*>& members = known ? *g_newMembers : walked;
        for (size_t i = 0; i < members.size(); ++i) {
            // The member's first two lines (flags, points) some steps
            // ahead, and the extents it points at half as far.
            if (i + kReadAhead < members.size()) {
                const char* ahead = reinterpret_cast<const char*>(members[i + kReadAhead]);
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 64);
            }
            if (i + kReadAhead / 2 < members.size()) {
                const char* ahead = reinterpret_cast<const char*>(members[i + kReadAhead / 2]->Extents());
                if (ahead != nullptr) {
                    __builtin_prefetch(ahead);
                    __builtin_prefetch(ahead + 64);
                }
            }
            EntData* member = members[i];
            // During GROUP_RegenFromMemberBoxes a member that already has a box is taken as it
            // stands, nested groups too. Only members without one are calculated.
            if (!tMemberBoxesCurrent || member->Extents() == nullptr) member->CalcExtents(how);
            const EntExtents* box = member->Extents();
            // A minimum above the maximum marks a box that holds nothing; such members add nothing
            // to the result.
            if (box == nullptr || box->modelMin.x > box->modelMax.x) continue;
            // Each axis is widened on its own: x ranges 0 to 2 and 5 to 7 merge to 0 to 7, with
            // the gap included.
            lo = Pt3D(std::min(lo.x, box->modelMin.x), std::min(lo.y, box->modelMin.y),
                      std::min(lo.z, box->modelMin.z));
            hi = Pt3D(std::max(hi.x, box->modelMax.x), std::max(hi.y, box->modelMax.y),
                      std::max(hi.z, box->modelMax.z));
        }
    }
    Pt3D corners[8];
    GEOMU_ExtentsToBox(lo, hi, corners);
    // Modify and Draw rely on this corner order: the corner number serves as part id when a corner
    // is dragged, and corners 0 and 6 lie diagonally opposite.
    group->AssignPts(corners, 8);
    if (min != nullptr) *min = lo;
    if (max != nullptr) *max = hi;
}

short GROUP_RegenFromMemberBoxes(GroupClass* group)
{
    if (group == nullptr) return 0;
    struct Current {
        // The old value is read before the constructor body sets the flag and is put back on every
        // way out. A call inside another one therefore does not switch the flag off for the outer
        // one.
        bool before = tMemberBoxesCurrent;
        Current() { tMemberBoxesCurrent = true; }
        ~Current() { tMemberBoxesCurrent = before; }
    } current;
    return group->Regen();
}

short GroupClass::Regen()
{
    // The box comes first, so that the snap hook already sees the new corners.
    CalcExtents(17);
    if (ENT_Hooks().snapUpdateEntity != nullptr) ENT_Hooks().snapUpdateEntity(this);
    LINK_SetRegenDue(0, this);
    m_flags.regenDue = 0;
    return 1;
}

void GroupClass::Modify(short kind, Matrix4 m, Pt3D*)
{
    // The members move under the guard; the box is recomputed after it.
    auto moveMembers = [this](const Matrix4& step) {
        // The guard must end with this lambda. If it were still held during Regen, SetGroupExtents
        // would refuse the group and leave it with an empty box.
        GroupWalkGuard guard(this);
        if (!guard.ok) return;
        for (EntData* member : liveMembersOf(this))
            member->Modify(2, step, nullptr);
    };
    const bool havePartsAndPoints = m_numPartIds > 0 && m_numDefPts > 0 && m_defPts != nullptr;
    // A corner drag needs kind 1, a picked part with id 0 to 7 and all eight corners. The id is
    // used as an index into both the points and the table of opposite corners.
    if (havePartsAndPoints && kind == 1 && m_numDefPts >= 8 && m_partIds[0].id >= 0 && m_partIds[0].id < 8) {
        // A dragged box corner: the members are scaled about the diagonally
        // opposite corner, each axis by the ratio of the new span to the old.
        static constexpr int kOpposite[8] = {6, 7, 4, 5, 2, 3, 0, 1};
        const int dragged = m_partIds[0].id;
        // Corner 1, for example, is scaled about corner 7. The points are copied because the box
        // is rebuilt further down.
        const Pt3D fixed = m_defPts[kOpposite[dragged]];
        const Pt3D before = m_defPts[dragged];
        // Only the translation row of the matrix counts for a drag; any rotation or scale in it is
        // ignored.
        const Pt3D after = before + Pt3D(m.m[3][0], m.m[3][1], m.m[3][2]);
        auto ratio = [](double oldSpan, double newSpan) {
            // A flat box has no span along one axis. The factor 1 leaves that axis unchanged and
            // avoids a division by zero.
            return std::fabs(oldSpan) > 1e-12 ? newSpan / oldSpan : 1.0;
        };
        Matrix4 toOrigin;
        toOrigin.translate(-fixed.x, -fixed.y, -fixed.z);
        Matrix4 scaling;
        // With the fixed corner at x = 0 and the dragged one moved from 10 to 15, the x factor is
        // 1.5. Dragged to -5 it is -0.5, which mirrors the members.
        scaling.scale(ratio(before.x - fixed.x, after.x - fixed.x),
                      ratio(before.y - fixed.y, after.y - fixed.y),
                      ratio(before.z - fixed.z, after.z - fixed.z));
        Matrix4 back;
        back.translate(fixed.x, fixed.y, fixed.z);
        // Products apply from left to right: the fixed corner goes to the origin, the scaling
        // follows, then the way back. In another order the fixed corner would wander.
        const Matrix4 stretch = toOrigin * scaling * back;
        moveMembers(stretch);
        // The group's transform collects each step at its right end, so it holds the sum of all
        // moves made through Modify.
        transform = transform * stretch;
        kind = 1;
    } else {
        // Without a picked part or without points there is no corner to drag, so the matrix
        // applies to the whole group, whatever kind was asked for.
        if (!havePartsAndPoints) kind = 2;
        if (kind == 2 || kind == 3) {
            if (m_defPts != nullptr) MAT_MultPts(m_numDefPts, AccessPts(0), m);
            moveMembers(m);
            transform = transform * m;
        }
    }
    Regen();
    if (kind != 3) LINK_SetRegenDue(0, this);
}

// The copied members are put into the document list here, but the new group is not: the caller
// gets it and has to insert it. Null means that there was no memory for the group.
EntData* GroupClass::Copy(const Matrix4& m)
{
    auto* copy = new (std::nothrow) GroupClass();
    if (copy == nullptr) return nullptr;
    copy->AssignPts(m_defPts, m_numDefPts);
    if (copy->m_defPts != nullptr) MAT_MultPts(copy->m_numDefPts, copy->m_defPts, m);
    // The flags must be in place before the members are added, since addMember hands the subtype
    // on and the members take the copy's layer.
    copy->SetFlags(ENTU_CopyFlags(&m_flags));
    // The source may itself sit in a group; its copy starts outside any.
    copy->m_flags.groupSubType = 0;
    std::memcpy(copy->groupName, groupName, kNameSize);
    GroupWalkGuard guard(this);
    if (guard.ok) {
        for (EntData* member : liveMembersOf(this)) {
            EntData* memberCopy = member->Copy(m);
            // A member that cannot be copied is left out and the rest still follow.
            if (memberCopy == nullptr) continue;
            memberCopy->SetLayerId(copy->m_flags.layerId);
            addMember(copy, memberCopy);
            if (thelist != nullptr) thelist->Insert(memberCopy);
        }
    }
    Pt3D lo, hi;
    // Rebuilds the box from the copied members. The points transformed above would be the corners
    // of a tilted box after a rotation, while a group's box lies along the axes.
    SetGroupExtents(17, copy, &lo, &hi);
    return copy;
}

short GroupClass::EntSelect(const SelectStruct& settings, double* dist, SelectInfoStruct* info)
{
    if (m_flags.subType == 0) return 0;
    const EntHooks& hooks = ENT_Hooks();
    // The group's own points are tried first, but only if the settings ask for points and the
    // group shows them. A hit there ends the search before any member is tested.
    if (hooks.pickDefPoints != nullptr && hooks.pickDefPoints(settings) &&
        (m_flags.displayFlags & DISPLAY_ShowPoints) && hooks.checkDefPtInBox != nullptr) {
        const short hit = hooks.checkDefPtInBox(this, settings, dist, info);
        if (hit != 0) return hit;
    }
    GroupWalkGuard guard(this);
    if (!guard.ok) return 0;
    for (EntData* member : liveMembersOf(this)) {
        // The first member hit in link order decides; later members are not compared for a shorter
        // distance.
        if (member->EntSelect(settings, dist, info) == 0) continue;
        // The record is written again with the group in it, so that the pick stands for the group
        // and not for the member that was hit.
        if (hooks.setPickRecord != nullptr) hooks.setPickRecord(info, 3, this, GetPts(0), 0);
        return 1;
    }
    return 0;
}

void GroupClass::Draw(short mode)
{
    if (m_flags.subType == 0) return;
    // The changed mode is also handed to the members below, so all of them are drawn as selected
    // along with their group.
    if (mode == 1 && m_flags.selected) mode = 10;
    ENTU_SetColor(this, mode, nullptr);
    const EntHooks& hooks = ENT_Hooks();
    // In modes 2 and -2 the box stands in for the members, which are not drawn at all.
    if (mode == 2 || mode == -2) {
        Pt3D normal;
        double width = 0.0;
        const bool haveView =
            hooks.viewNormalAndWidth != nullptr && hooks.viewNormalAndWidth(&normal, &width);
        // The comparison is exact on purpose of the case below: when the view looks straight along
        // an axis the box appears as a rectangle and one outline replaces all its edges.
        auto alongAxis = [](double c) { return c == 1.0 || c == -1.0; };
        if (haveView && m_numDefPts >= 8 &&
            (alongAxis(normal.x) || alongAxis(normal.y) || alongAxis(normal.z)) &&
            hooks.boxViewExtents != nullptr && hooks.viewToMod != nullptr) {
            Pt3D vmin, vmax;
            hooks.boxViewExtents(m_defPts[0], m_defPts[6], &vmin, &vmax);
            // Five points for four corners: the last repeats the first, so that the line closes.
            const double xs[5] = {vmin.x, vmax.x, vmax.x, vmin.x, vmin.x};
            const double ys[5] = {vmin.y, vmin.y, vmax.y, vmax.y, vmin.y};
            Pt3D outline[5];
            for (int i = 0; i < 5; ++i)
                hooks.viewToMod(xs[i], ys[i], vmin.z, &outline[i].x, &outline[i].y, &outline[i].z);
            if (hooks.drawLine != nullptr) hooks.drawLine(5, outline, nullptr, 2);
        } else if (hooks.drawBox != nullptr && m_numDefPts >= 8) {
            hooks.drawBox(m_defPts);
        }
    } else {
        GroupWalkGuard guard(this);
        const short render = hooks.renderMode != nullptr ? hooks.renderMode() : 1;
        // In these cases there is no separate transparent pass, so the members draw with their own
        // selection and transparency.
        const bool plain =
            render == 1 || render == 12 || hooks.transparencyOn == nullptr || !hooks.transparencyOn();
        const bool printing = globals != nullptr && globals->printing != 0;
        if (guard.ok) {
            for (EntData* member : membersOf(this)) {
                if (member->m_flags.deleted != 0) continue;
                // Members on hidden layers are skipped only if memberVisibility is set. At 0 they
                // are drawn with the group regardless of their layer.
                if (memberVisibility && onHiddenLayer(member)) continue;
                if (plain) {
                    member->Draw(mode);
                } else {
                    // The member draws as part of the group: the group's
                    // selection and transparency decide its pass.
                    const unsigned char selected = member->m_flags.selected;
                    const unsigned char transparent = member->m_transparent;
                    member->m_flags.selected = m_flags.selected;
                    member->m_transparent = m_transparent;
                    // The member already carries the group's value here, so all plain members of a
                    // group fall into the same pass: a transparent group draws them while
                    // GROUP_Transparent is 1, an opaque one otherwise.
                    const bool inPass = (member->m_transparent != 0) == (GROUP_Transparent == 1);
                    // A nested group is called in both passes because it makes this choice again
                    // for its own members. Printing draws everything regardless of the pass.
                    if (member->m_flags.type == ENT_GROUP || inPass || printing) member->Draw(mode);
                    // The borrowed values last for this one draw; without putting them back the
                    // member would keep the group's look after ungrouping.
                    member->m_flags.selected = selected;
                    member->m_transparent = transparent;
                }
                member->m_flags.displayed = 1;
                member->SetOwnerKind(OWNER_GroupMember);
            }
        }
    }
    ENT_State().lineDrawnFlag = 1;
    if (m_flags.displayFlags & DISPLAY_ShowPoints) Hilite(2, mode);
    if (!PREFS_SelectMode() && (mode == 10 || m_flags.selected) && hooks.drawEnds != nullptr)
        hooks.drawEnds(this, mode);
    if (m_numPartIds > 0) ENTU_DrawSelectMarkers(this, mode);
}

short GroupClass::RemoveLinks(short saveUndo, short makePlain)
{
    // When ungroupSelection is at work it releases and redraws the members itself, so this part is
    // left out.
    if (gGroup == nullptr) {
        for (EntData* member : liveMembersOf(this)) {
            releaseMember(member);
            member->m_flags.displayed = 1;
            member->DrawAllWindows(1);
            member->CalcExtents(17);
        }
    }
    // The links go after the loop, since the members are found through them.
    LINK_RemoveLinks(this, saveUndo, makePlain);
    if (saveUndo) Undo(5, 10);
    // From here on Draw and EntSelect pass the group over.
    m_flags.subType = 0;
    SetDeleted(2);
    return 1;
}

uint16_t GroupClass::ChangeLayer(uint16_t layer, EntData* entity)
{
    // The group's layer changes first, and its former layer is the result even if the members
    // cannot be walked.
    const uint16_t previous = EntData::ChangeLayer(layer, entity);
    GroupWalkGuard guard(this);
    if (!guard.ok) return previous;
    for (EntData* member : liveMembersOf(this)) {
        // A member already on the layer is skipped, so it gets no needless undo record.
        if (member->LayerId() == layer) continue;
        if (ENT_Hooks().undoSaveFlags != nullptr) ENT_Hooks().undoSaveFlags(member);
        member->ChangeLayer(layer, nullptr);
    }
    return previous;
}

void GroupClass::Color(const RGB8& colour)
{
    EntData::Color(colour);
    GroupWalkGuard guard(this);
    if (!guard.ok) return;
    for (EntData* member : liveMembersOf(this))
        member->Color(colour);
}

void GroupClass::Color(short r, short g, short b)
{
    // Only the low byte of each component counts: 255 stays 255, 256 becomes 0 and 300 becomes 44.
    Color(
        RGB8{static_cast<uint8_t>(r & 0xFF), static_cast<uint8_t>(g & 0xFF), static_cast<uint8_t>(b & 0xFF)});
}

void GroupClass::SetLineWeight(float w)
{
    // The same number is a width for the group and a factor for its members: w = 2 sets the group
    // to 2 and turns a member's 0.5 into 1.0. Calling it twice therefore doubles the members
    // twice.
    m_flags.pen.SetWidth(w);
    GroupWalkGuard guard(this);
    if (!guard.ok) return;
    for (EntData* member : liveMembersOf(this)) {
        if (GroupClass* nested = asGroup(member))
            nested->SetLineWeight(w);
        else
            member->m_flags.pen.SetWidth(member->m_flags.pen.GetWidth() * w);
    }
}

void GroupClass::SetFlagsUndo()
{
    GroupWalkGuard guard(this);
    if (!guard.ok) return;
    for (EntData* member : liveMembersOf(this)) {
        // Action 2 records the flags of one entity and does not reach a group's members, which is
        // why nested groups are entered explicitly below.
        member->Undo(2, 0);
        member->StandingChanged();
        // A nested group's members take its colour and pen as well.
        if (GroupClass* nested = asGroup(member)) nested->SetFlagsUndo();
    }
}

// Takes curves and points among the direct members; nested groups are not searched. The chains put
// into the list are released with GROUP_FreeChains.
void GroupClass::GetCurves(qozList& chains)
{
    qozList curves;
    for (EntData* member : liveMembersOf(this))
        if (member->ClassType() == 1 || member->m_flags.type == ENT_POINT) LINK_ListAdd(curves, member);
    if (ENT_Hooks().sortCurves != nullptr) {
        ENT_Hooks().sortCurves(curves, chains, 0.0001, 0);
        return;
    }
    // Without the sorting hook all curves form a single chain in link order, and no chain is made
    // if there are none.
    if (curves.Count() == 0) return;
    auto* chain = new (std::nothrow) qozList(curves);
    if (chain != nullptr) chains.Add(chain);
}

void GROUP_FreeChains(qozList& chains)
{
    // Only the chain lists are deleted; the curves in them remain entities of the document. The
    // reset then drops the pointers to the deleted lists.
    for (long i = 0; i < chains.Count(); ++i) delete static_cast<qozList*>(chains.Data(i));
    chains.Reset();
}

// The caller owns the new list. It is empty when no member has faces, and null only when there was
// no memory.
FaceListClass* GroupClass::GetFaceList()
{
    auto* faces = new (std::nothrow) FaceListClass();
    if (faces == nullptr) return nullptr;
    for (EntData* member : liveMembersOf(this)) {
        const EntType type = member->m_flags.type;
        if (type != ENT_SOLID && type != ENT_FREEFORM_SURFACE && type != ENT_MESH) continue;
        // A group answers a new list of its own, not one it keeps: a member
        // whose type says otherwise is no body to take faces from.
        if (dynamic_cast<const GroupClass*>(member) != nullptr) continue;
        // Solids and surfaces are faceted before their list is fetched; a mesh is used with the
        // faces it has.
        if (type != ENT_MESH && ENT_Hooks().calcFacets != nullptr) ENT_Hooks().calcFacets(member);
        // A solid or a mesh keeps its own list; a free-form surface answers a
        // copy, which is freed once its faces are copied.
        const FaceListClass* own = member->GetFaceList();
        if (own == nullptr) continue;
        // The pointer is filled only for a surface's copy, which is freed at the end of this pass.
        // For solids and meshes it stays null, so their own lists are not deleted.
        const std::unique_ptr<const FaceListClass> copy(type == ENT_FREEFORM_SURFACE ? own : nullptr);
        // The copies keep their ids, so faces of two members may share one. In the merged list
        // FindFace then gives the first, and going by index reaches them all.
        for (long i = 0; i < own->NumFaces(); ++i)
            faces->AddFaceCopy(*own->FaceAt(i));
    }
    return faces;
}

// Free functions.

GroupClass* GROUP_OwnerOf(const EntData* member)
{
    return asGroup(LINK_FirstPartnerOfKind(member, LINK_DIR_CHILD, LINK_GROUP));
}

// Gives 0 if the first entity is no group, or if the second is null, the group itself or already
// in a group. The group's box is not recomputed here.
short GROUP_AddMember(EntData* group, EntData* member)
{
    auto* g = dynamic_cast<GroupClass*>(group);
    if (g == nullptr || !mayJoin(member, g)) return 0;
    addMember(g, member);
    return 1;
}

GroupClass* GROUP_CreateFromList(qozList& entities)
{
    auto* group = new (std::nothrow) GroupClass();
    if (group == nullptr) return nullptr;
    // Set before the members join, because each of them copies it.
    group->m_flags.subType = 1;
    const long count = entities.Count();
    std::vector<EntData*> joined;
    try {
        // Room for the largest possible result is taken now, while no entity has joined and the
        // group can simply be deleted. Later additions then need no new memory.
        joined.reserve(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        delete group;
        return nullptr;
    }
    for (long i = 0; i < count; ++i) {
        // The entity ahead is fetched for writing, as joining changes its flags.
        if (i + static_cast<long>(kReadAhead) < count)
            __builtin_prefetch(LINK_ListEntity(&entities, i + static_cast<long>(kReadAhead)), 1);
        EntData* e = LINK_ListEntity(&entities, i);
        // An entity belongs to one group at most; one listed twice joins once.
        if (!mayJoin(e, group)) continue;
        addMember(group, e);
        e->m_flags.selected = 0;
        if (live(e)) joined.push_back(e);
    }
    // The group's regeneration, without walking its chain: the extents come
    // from the members just joined, and a new group has no dependants to
    // mark (its chain holds only its members, its parents).
    g_newGroup = group;
    // Points at a local vector, so both globals must be cleared before this function returns.
    g_newMembers = &joined;
    group->CalcExtents(17);
    g_newGroup = nullptr;
    g_newMembers = nullptr;
    if (ENT_Hooks().snapUpdateEntity != nullptr) ENT_Hooks().snapUpdateEntity(group);
    group->m_flags.regenDue = 0;
    return group;
}

// The result tells whether the list holds anything at the end, entries from before the call
// included. Deleted members are listed too.
short GROUP_Expand(EntData* group, qozList* members, short recursive, qozList* owners)
{
    if (members == nullptr) return 0;
    GroupClass* top = asGroup(group);
    if (top == nullptr) return members->Count() != 0 ? 1 : 0;
    // Depth first in link order, with an explicit stack; a group met again
    // (one that contains itself) is not expanded twice.
    struct Frame {
        GroupClass* group;
        std::vector<EntData*> members;
        size_t next = 0;
    };
    // The top group counts as expanded from the start, so a link back to it further down does not
    // begin the walk again.
    std::set<const EntData*> expanded{top};
    std::vector<Frame> stack;
    stack.push_back(Frame{top, membersOf(top)});
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next >= frame.members.size()) {
            stack.pop_back();
            continue;
        }
        // The position moves on before a new frame is pushed: the push may move the stack's
        // storage, and the frame reference is not used after it.
        EntData* member = frame.members[frame.next++];
        GroupClass* nested = asGroup(member);
        // For a group A with a line and a group B that holds an arc, a recursive call lists line
        // and arc with owners A and B. Otherwise it lists the line and B, both with owner A.
        if (nested != nullptr && recursive) {
            if (expanded.insert(nested).second) stack.push_back(Frame{nested, membersOf(nested)});
            continue;
        }
        LINK_ListAdd(*members, member);
        if (owners != nullptr) LINK_ListAdd(*owners, frame.group);
    }
    return members->Count() != 0 ? 1 : 0;
}

short GROUP_Draw2D(short mode, EntData* group)
{
    GroupClass* g = asGroup(group);
    if (g == nullptr) return 1;
    GroupWalkGuard guard(g);
    if (!guard.ok) return 1;
    for (EntData* member : liveMembersOf(g)) {
        const EntType type = member->m_flags.type;
        // Only texts, polygons and nested groups are drawn here; a nested group then draws itself
        // through its normal Draw.
        if (type != ENT_TEXT && type != ENT_POLYGON && type != ENT_GROUP) continue;
        if (g->memberVisibility && onHiddenLayer(member)) continue;
        member->Draw(mode);
        member->m_flags.displayed = 1;
        member->SetOwnerKind(OWNER_GroupMember);
    }
    return 1;
}

short GroupDeSelect(EntData* group)
{
    for (EntData* member : liveMembersOf(group)) {
        member->m_flags.selected = 0;
        member->DrawAllWindows(0);
    }
    return 1;
}

void GROUP_UpdateSelectFlags(short onlySelected, short selected)
{
    if (thelist == nullptr) return;
    const unsigned char value = static_cast<unsigned char>(selected);
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        GroupClass* g = asGroup(el->Data());
        // With onlySelected set, groups that are not selected are passed over as starting points,
        // though they can still be reached as members of a selected one.
        if (g == nullptr || (onlySelected && !g->m_flags.selected)) continue;
        // Members and, through nested groups, their members; each group once.
        std::vector<GroupClass*> pending{g};
        std::set<GroupClass*> seen{g};
        while (!pending.empty()) {
            GroupClass* at = pending.back();
            pending.pop_back();
            for (EntData* m : membersOf(at)) {
                // Entities without an owner kind keep their selection, even if a link still names
                // them as members.
                if (m->m_flags.ownerKind != 0) m->m_flags.selected = value;
                if (GroupClass* inner = asGroup(m); inner != nullptr && seen.insert(inner).second)
                    pending.push_back(inner);
            }
        }
    }
}

// The group command.

namespace {

void groupSelection()
{
    const std::vector<EntData*> selection = selectedEntities();
    if (selection.empty()) {
        promptMessage(text(STR_NothingSelected), 2);
        return;
    }
    // Held by a smart pointer until it is placed, so the group disappears by itself if no selected
    // entity may join.
    auto group = std::unique_ptr<GroupClass>(new (std::nothrow) GroupClass());
    if (group == nullptr) return;
    undoInit(STR_UndoGroup);
    group->m_flags.subType = 1;
    std::vector<EntData*> members;
    for (EntData* e : selection) {
        // Left out are entities that fail CheckFlags, are selected only in part, or already belong
        // to a group.
        if (!e->CheckFlags() || !e->m_flags.selected || e->SelectPIdCount() > 0 || !mayJoin(e, group.get()))
            continue;
        // The flags are recorded before joining, since that changes the owner kind, the subtype
        // and the selection.
        e->Undo(2, 0);
        e->StandingChanged();
        addMember(group.get(), e);
        e->m_flags.selected = 0;
        members.push_back(e);
        // The group takes the first transparency other than 0 that it meets among its members.
        if (group->m_transparent == 0) group->m_transparent = e->m_transparent;
    }
    if (!members.empty()) {
        // The group takes over the members' colour only if all of them share it; otherwise its pen
        // keeps the colour it has.
        const RGB8 first = members.front()->Color();
        bool same = true;
        for (EntData* e : members)
            same = same && e->Color() == first;
        if (same) group->m_flags.pen.SetRGB(first);
        SetGroupExtents(17, group.get(), nullptr, nullptr);
        // Ownership ends here, before the document list receives the pointer.
        GroupClass* placed = group.release();
        if (thelist != nullptr) thelist->Insert(placed);
        if (ENT_Hooks().selectOne != nullptr)
            ENT_Hooks().selectOne(placed, 0, 1, 0);
        else
            placed->m_flags.selected = 1;
        placed->Undo(3, 0);
        placed->StandingChanged();
    }
    undoClose();
}

bool confirm(unsigned textEntry)
{
    // Without a dialog hook the answer counts as yes, so the command goes on.
    if (ENT_Hooks().confirm == nullptr) return true;
    return ENT_Hooks().confirm(text(textEntry).c_str(), text(STR_GroupTitle).c_str());
}

bool hasSolidDependants(const GroupClass* group)
{
    EntData* child = nullptr;
    // The links are counted from 1 and the loop ends at the first number for which there is none.
    // Deleted children do not count.
    for (long n = 1; LINK_GetCLink(group->Links(), LINK_ALL, n, &child); ++n) {
        if (!live(child)) continue;
        if (child->m_flags.type == ENT_FREEFORM_SURFACE || child->m_flags.type == ENT_SOLID) return true;
    }
    return false;
}

void ungroupSelection()
{
    if (nothingSelected() || thelist == nullptr) return;
    bool started = false;
    bool onGroupLayer = false;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        GroupClass* group = asGroup(el->Data());
        if (group == nullptr || !group->CheckFlags() || !group->m_flags.selected) continue;
        // A refusal leaves this group intact and the command goes on with the next one.
        if (hasSolidDependants(group) && !confirm(STR_UngroupSolids)) continue;
        // The undo list is opened at the first group really taken apart, so a command that changes
        // nothing leaves no empty entry.
        if (!started) {
            if (ENT_Hooks().notifySelect != nullptr) ENT_Hooks().notifySelect(1);
            undoInit(STR_UndoUngroup);
            started = true;
        }
        // The list is taken once, before any link is cut, and serves all the steps below.
        const std::vector<EntData*> members = liveMembersOf(group);
        const uint16_t layer = group->LayerId();
        // The layer question is put for each group whose members lie on other layers until it is
        // answered yes. From then on the answer holds for all further groups of this command.
        if (!onGroupLayer) {
            bool otherLayer = false;
            for (EntData* m : members)
                otherLayer = otherLayer || m->LayerId() != layer;
            if (otherLayer && confirm(STR_UngroupLayers)) onGroupLayer = true;
        }
        if (onGroupLayer) {
            for (EntData* m : members) {
                if (m->LayerId() == layer) continue;
                // The member's own layer is recorded before it changes, so
                // that undo puts it back.
                ENTU_SaveWhichFlag(m, 11);
                m->SetLayerId(layer);
            }
        }
        group->Undo(5, 1);
        group->StandingChanged();
        deselect(group);
        for (EntData* m : members) {
            if (ENT_Hooks().selectOne != nullptr)
                ENT_Hooks().selectOne(m, 0, 1, 0);
            else
                m->m_flags.selected = 1;
        }
        // Announces the group while its links are cut, so that RemoveLinks would not release the
        // members a second time. It is cleared right after the loop.
        gGroup = group;
        for (EntData* m : members) {
            releaseMember(m);
            m->m_flags.displayed = 1;
            m->DrawAllWindows(1);
            m->CalcExtents(17);
            LINK_RemovePCLink(m, group);
            if (ENT_Hooks().undoSaveUnGroup != nullptr) ENT_Hooks().undoSaveUnGroup(group, m);
        }
        gGroup = nullptr;
        LINK_SetChildDeletePending(group, 0, 0);
        LINK_RemoveLinks(group, 0, 0);
    }
    if (started) {
        undoClose();
        if (ENT_Hooks().notifySelect != nullptr) ENT_Hooks().notifySelect(2);
    }
}

// Sets the locked byte of every selected entity that passes CheckFlags,
// each recorded for undo, in one command named by the entry.
void setLockedOnSelection(unsigned undoEntry, unsigned char locked)
{
    // Callers must have checked that the document list exists, as it is used below without a test.
    undoInit(undoEntry);
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (e == nullptr || !e->CheckFlags() || !e->m_flags.selected) continue;
        // Recorded before the locked byte changes, so that undo restores the former state.
        e->Undo(2, 0);
        e->StandingChanged();
        e->m_flags.locked = locked;
        // A locked entity cannot stay selected.
        if (locked) deselect(e);
    }
    undoClose();
}

void lockSelection()
{
    if (nothingSelected() || thelist == nullptr) return;
    setLockedOnSelection(STR_UndoLock, 1);
}

void unlockPicked()
{
    const EntHooks& hooks = ENT_Hooks();
    // A copy of the prompt is kept because the next message replaces it; it is shown again at the
    // end, whether or not anything was picked.
    const std::string kept = hooks.promptInstruction != nullptr ? hooks.promptInstruction() : std::string();
    promptMessage(text(STR_PickToUnlock));
    if (hooks.pickAllowingLocked != nullptr && hooks.pickAllowingLocked() && thelist != nullptr)
        setLockedOnSelection(STR_UndoUnlock, 0);
    promptMessage(kept);
}

} // namespace

void GROUP_uio(short command)
{
    switch (command) {
    case 1:
        groupSelection();
        break;
    case 2:
        ungroupSelection();
        break;
    case 3:
        lockSelection();
        break;
    case 4:
        unlockPicked();
        break;
    default:
        break;
    }
}
