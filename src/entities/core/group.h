// Groups: an entity (GroupClass, type 22) that bundles member entities so
// that they are picked, drawn, moved, copied, recoloured and deleted as one.
// A member stays in the document's list; it is tied to its group by a
// LINK_GROUP link in which the member is the link parent, and carries owner
// kind 2 so that it is never drawn or picked on its own. Also the group
// command (group, ungroup, lock, unlock) and the helpers that build and
// expand groups.
#pragma once

#include <cstdint>

#include "base/math/matrix4.h"
#include "base/math/pt3d.h"
#include "entities/core/entity.h"

class qozList;

inline constexpr unsigned char OWNER_GroupMember = 2;

class GroupClass : public EntData {
  public:
    GroupClass();
    // Leaves the members free: an entity whose group is gone must not stay
    // hidden as a member.
    ~GroupClass() override;

    short WriteOther(FileStream file, char kind, short level) override;
    short ReadOther(FileStream file, char kind) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    void SetResolution(unsigned char level) override;
    void GetExtents(short how, Pt3D* min, Pt3D* max) override;
    void Modify(short kind, Matrix4 m, Pt3D* points) override;
    EntData* Copy(const Matrix4& m) override;
    short EntSelect(const SelectStruct& settings, double* dist, SelectInfoStruct* info) override;
    short Regen() override;
    void Draw(short mode) override;
    short RemoveLinks(short saveUndo, short makePlain) override;
    // The group and each live member move to the layer; each member's flags
    // are recorded for undo first (the caller records the group's).
    uint16_t ChangeLayer(uint16_t layer, EntData* entity) override;
    void Color(const RGB8& colour) override;
    void Color(short r, short g, short b) override;
    RGB8 Color() const override { return EntData::Color(); }
    // A new face list (the caller owns it) with the faces of the live
    // solid, free-form surface and mesh members.
    FaceListClass* GetFaceList() override;

    void SetLineWeight(float w);
    void SetFlagsUndo();
    // Sorts the live curve and point members into connected chains: each
    // chain a new pointer-mode qozList of entities appended to `chains`,
    // which the caller deletes (GROUP_FreeChains). Without a sorter, one
    // chain of those members in member order.
    void GetCurves(qozList& chains);

    // The members in link order, live or not.
    void Members(qozList& out) const;

    // The group record.
    static constexpr int kNameSize = 80;
    static constexpr int kCodeSize = 6;
    Pt3D refPts[4];
    char groupName[kNameSize] = {};
    char code[kCodeSize] = {};
    // When set, members on hidden layers are not drawn with the group.
    int16_t memberVisibility = 0;
    char* text1 = nullptr;
    char* text2 = nullptr;
    int32_t value = 0;
    Matrix4 transform;
    // Set by a reader that made the group and its members together: the
    // members' boxes are current until they are changed (see
    // GROUP_RegenFromMemberBoxes). Only its maker reads it.
    bool memberBoxesCurrent = false;

  private:
    friend struct GroupWalkGuard;
    // Set while an operation walks this group's members: a group reached
    // again through its own members (a damaged file) is not walked twice.
    bool m_walking = false;
};

// The pass of the shaded repaint: 1 transparent entities, 0 opaque ones.
extern short GROUP_Transparent;
// The group being ungrouped; null otherwise.
extern GroupClass* gGroup;

// Recomputes the box of the live members into the group's eight corners and
// returns it in min and max (inverted when there is no live member).
void SetGroupExtents(short how, GroupClass* group, Pt3D* min, Pt3D* max);
// The group's regeneration (as GroupClass::Regen) when the boxes of its
// members are known to be current, their entities just made and not
// changed since (a reader's new group): their boxes are read rather than
// worked out again. A member without a box gets one.
short GROUP_RegenFromMemberBoxes(GroupClass* group);
// 1 group the selection, 2 ungroup selected groups, 3 lock, 4 unlock.
void GROUP_uio(short command);
// A new live group with the entities of the list as members, in list order;
// null entities, groups reached twice and entities already in a group are
// left out. Regenerated; the caller inserts it.
GroupClass* GROUP_CreateFromList(qozList& entities);
// Makes `member` a member of `group` (a group entity) unless it is the
// group or in a group already; 1 when it joined. The caller regenerates.
short GROUP_AddMember(EntData* group, EntData* member);
// Appends the members (recursively into nested groups when asked) to
// `members`, and the group holding each to `owners` when given. Whether
// `members` is not empty.
short GROUP_Expand(EntData* group, qozList* members, short recursive, qozList* owners);
short GROUP_Draw2D(short mode, EntData* group);
short GroupDeSelect(EntData* group);
void GROUP_UpdateSelectFlags(short onlySelected, short selected);
// Deletes the chain lists of GetCurves and empties `chains`.
void GROUP_FreeChains(qozList& chains);
// The group an entity is a member of, or null.
GroupClass* GROUP_OwnerOf(const EntData* member);

// The entity's record of one flag for undo, then the change of that kind
// (ENTU_ApplyWhichFlag).
void ENTU_SaveWhichFlag(EntData* entity, short kind);
// The change a one-flag undo kind makes: 1 deleted so that undo can
// restore it, 5 out of its owner (both also deselected, selected parts
// cleared), 2 owner kind 1, 3 hidden, 4 shown, 6 deselected, 7 and 8
// points, 12 and 13 directions, 16 and 17 curvature shown or not; for the
// other kinds (9, 10, 11, 14, 15) the caller makes the change.
void ENTU_ApplyWhichFlag(EntData* entity, short kind);
// The standard records of the undo actions for one entity: 1 and 6 the
// points, 2 the flags, 3 the removal, 5 the one flag (and, with applyFlag,
// the change ENTU_ApplyWhichFlag makes); the other actions nothing.
void ENTU_RecordUndo(EntData* entity, UndoActionType action, UndoFlagType flag, bool applyFlag = true);
