// Instances: deciding whether a transform needs one, making them, composing
// transforms into them, rebuilding their bodies and naming their kinds.
#include "entities/core/instances.h"

#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/international_strings.h"
#include "base/math/matrix4.h"
#include "entities/core/document_context.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/link_storage.h"
#include "entities/core/links.h"

namespace {

// Derives a copy of a solid or surface from its source through a copy link, keeping the transform
// as a byte image on the copy's record of that link. Commands that transform an entity ask
// INST_NeedInstance first, build through INST_MakeInstance, then record undo and move the
// selection. INST_ModifyInstance multiplies later transforms into the stored image, and
// INST_RegenInstance applies it to the source's body. Readers of the transform find source and
// record through sourceOf, so the link must exist before a matrix can be stored. Entries of
// ENT_Hooks() may be null and are tested before each call.
constexpr unsigned char kPlainSolid = 16;

bool isSolid(const EntData* e) { return e != nullptr && e->m_flags.type == ENT_SOLID; }
bool isSurface(const EntData* e) { return e != nullptr && e->m_flags.type == ENT_FREEFORM_SURFACE; }

// Judged by type and sub-type alone, without a look at the links, so an entity can pass here and
// still have no source or stored transform. Two solid sub-types count, though INST_MakeInstance
// gives out only INST_SolidSubType.
bool isInstance(const EntData* e)
{
    return (isSolid(e) && (e->m_flags.subType == INST_SolidSubType || e->m_flags.subType == 248)) ||
           (isSurface(e) && e->m_flags.subType == INST_SurfaceSubType);
}

// The source of an instance (its first copy-link parent) and the record on
// the instance's side that holds the transform.
EntData* sourceOf(const EntData* e, SmartStruct** record)
{
    // Cleared before any return, so a caller that gets no source also sees a null record.
    if (record != nullptr) *record = nullptr;
    if (e == nullptr) return nullptr;
    EntData* source = LINK_FirstPartnerOfKind(e, LINK_DIR_PARENT, LINK_COPY);
    if (source != nullptr && record != nullptr) *record = LINK_GetLinkFromParent(source, e, LINK_COPY);
    return source;
}

// The new image is allocated before the old one is freed, so a failed allocation returns false
// with the record unchanged. The record owns its data as a new[] array; a record still without
// data works too, since delete[] accepts null.
bool storeMatrix(SmartStruct* record, const Matrix4& m)
{
    auto* image = new (std::nothrow) unsigned char[LINK_MatrixImageSize];
    if (image == nullptr) return false;
    LINK_MatrixToImage(m, image);
    delete[] record->data;
    record->data = image;
    record->dataLength = LINK_MatrixImageSize;
    return true;
}

EntData* historyContainer(EntData* e)
{
    return ENT_Hooks().historyContainer != nullptr ? ENT_Hooks().historyContainer(e) : nullptr;
}

void markPartDue(EntData* instance)
{
    if (!isSolid(instance)) return;
    EntData* container = historyContainer(instance);
    // An entity that is its own container is left alone, as is one without a container.
    if (container != nullptr && container != instance) LINK_SetRegenDue(1, container);
}

void setClassWord(EntData* e, short word)
{
    if (ENT_Hooks().setClassWord != nullptr) ENT_Hooks().setClassWord(e, word);
}

// A new entity's record for undo (undo takes it out again).
void recordNew(EntData* e)
{
    if (isSolid(e)) e->Undo(3, 0);
    else if (ENT_Hooks().undoRemoveEnt != nullptr) ENT_Hooks().undoRemoveEnt(e, 0);
}

bool isPrimitive(EntData* e) { return ENT_Hooks().isPrimitiveSolid != nullptr && ENT_Hooks().isPrimitiveSolid(e); }

// Whether a scaling has unequal diagonal values (a value that is not a
// number counts as unequal).
bool nonUniform(const Matrix4& m)
{
    // The type is tested first: a diagonal of 2, 2, 3 counts only while the matrix is still typed
    // as a scaling, and 2, 2, 2 never does.
    if (m.Type() != MAT_TYPE_SCALING) return false;
    const double a = m.m[0][0], b = m.m[1][1], c = m.m[2][2];
    return !(a == b && b == c);
}

}  // namespace

short INST_GetXFormType(const EntData* e, Matrix4* m, EntData** source)
{
    SmartStruct* record = nullptr;
    EntData* from = sourceOf(e, &record);
    // Set before the record is checked, so a caller can receive a source together with a return of
    // 0. In that case *m is left as the caller had it.
    if (source != nullptr) *source = from;
    if (from == nullptr || record == nullptr || record->data == nullptr || record->dataLength < LINK_MatrixImageSize)
        return 0;
    const Matrix4 stored = LINK_ImageToMatrix(record->data);
    if (m != nullptr) *m = stored;
    return stored.Type();
}

Matrix4 INST_GetInstanceMatrix(EntData* e)
{
    Matrix4 m;
    // The result is ignored on purpose: without a usable record m is not written and stays the
    // default matrix.
    INST_GetXFormType(e, &m, nullptr);
    return m;
}

short INST_GetInstanceMatType(EntData* e)
{
    SmartStruct* record = nullptr;
    if (sourceOf(e, &record) == nullptr || record == nullptr || record->dataLength <= 0 || record->data == nullptr)
        return -1;
    // A block shorter than a full matrix image cannot be decoded, so it is treated like a missing
    // one.
    if (record->dataLength < LINK_MatrixImageSize) return -1;
    return LINK_ImageToMatrix(record->data).Type();
}

short AreParentsSelected(EntData* e)
{
    if (e == nullptr) return 0;
    // Link numbers start at 1, and the loop ends at the first number that yields no parent.
    for (long n = 1;; ++n) {
        EntData* parent = nullptr;
        if (LINK_GetPLink(e->Links(), LINK_ALL, n, &parent) == 0 || parent == nullptr) return 0;
        if (parent->m_flags.selected) return 1;
    }
}

short INST_NeedInstance(EntData* e, const Matrix4* m)
{
    if (!isSolid(e) && !isSurface(e)) return 0;
    if (!isInstance(e)) {
        // Without the isPrimitiveSolid hook no solid counts as a primitive, and only the plain
        // sub-type is exempt.
        if (isSolid(e)) return isPrimitive(e) || e->m_flags.subType == kPlainSolid ? 0 : 1;
        EntData* parent = nullptr;
        return LINK_GetPLink(e->Links(), LINK_ALL, 1, &parent) != 0 && parent != nullptr ? 1 : 0;
    }
    // An instance moved by nothing (the default matrix, which callers pass
    // when they apply the transform afterwards through Modify) stays itself.
    if (m == nullptr || m->Type() == MAT_TYPE_IDENTITY) return 0;
    // A moved instance that is moved again needs no new one, as the two moves combine in its
    // record. A rotated instance that is moved answers 1, and the new instance then has the old
    // one as its source.
    const short stored = INST_GetXFormType(e, nullptr, nullptr);
    return stored == MAT_TYPE_TRANSLATION && m->Type() == MAT_TYPE_TRANSLATION ? 0 : 1;
}

short INST_MakeInstance(EntData* source, EntData** out, const Matrix4& m, unsigned char linkClass, short insert)
{
    if (out == nullptr) return 0;
    *out = nullptr;
    if (source == nullptr) return 0;
    EntData* copy = source->Copy(m);
    if (copy == nullptr) return 0;
    copy->AssignPts(nullptr, 0);
    const bool solid = isSolid(source);
    // Anything that is not a solid gets the surface sub-type, so callers must let only solids and
    // surfaces through.
    copy->m_flags.SetSubType(solid ? INST_SolidSubType : INST_SurfaceSubType);
    if (insert != 0 && thelist != nullptr) thelist->Insert(copy);
    LINK_AddPCLink(source, copy, LINK_COPY, 0, solid ? linkClass : static_cast<unsigned char>(LINK_CLASS_ORDINARY));
    if (solid && linkClass == LINK_CLASS_HISTORY && ENT_Hooks().pushDownLinksFonts != nullptr)
        ENT_Hooks().pushDownLinksFonts(source, copy);
    // The record is created by the link call above, so the matrix can be stored only after it.
    if (SmartStruct* record = LINK_GetLinkFromParent(source, copy, LINK_COPY)) storeMatrix(record, m);
    *out = copy;
    return 1;
}

short INST_MakePCInstance(EntData* e, EntData** out, const Matrix4& m)
{
    if (e == nullptr || out == nullptr) return 0;
    *out = e;
    const bool solid = isSolid(e);
    if (!solid && !isSurface(e)) return 0;
    const EntHooks& h = ENT_Hooks();
    EntData* container = nullptr;
    // The hook that can make a container is preferred; without it only an existing one is looked
    // up. A surface leaves this null and is instanced directly.
    if (solid) container = h.makeHistoryContainer != nullptr ? h.makeHistoryContainer(e) : historyContainer(e);
    EntData* instance = nullptr;
    if (container != nullptr) {
        // Regenerated before the copy, which is taken from the container's present state.
        container->Regen();
        INST_MakeInstance(container, &instance, m, LINK_CLASS_ORDINARY, 0);
        // The container is not drawn; its instance is.
        if (instance != nullptr) instance->SetOwnerKind(0);
    } else {
        INST_MakeInstance(e, &instance, m, LINK_CLASS_ORDINARY, 0);
    }
    *out = instance;
    return 1;
}

short INST_GetNewInstance(EntData* e, EntData** out, const Matrix4& m, short checkParents, short replace,
                          short force)
{
    if (out == nullptr) return 0;
    *out = e;
    if (e == nullptr) return 0;
    EntData* instance = nullptr;
    if (isSurface(e)) {
        if ((checkParents && AreParentsSelected(e)) || !INST_NeedInstance(e, &m)) return 0;
        INST_MakeInstance(e, &instance, m, LINK_CLASS_ORDINARY, 1);
    } else if (e->m_flags.type == ENT_GROUP) {
        // The group does its work member by member; the 0 that follows, with *out still the group,
        // tells the caller to carry on with the group itself.
        GROUP_AddInstance(e, m, checkParents);
        return 0;
    } else if (isSolid(e)) {
        if (checkParents && AreParentsSelected(e)) return 0;
        // A nonzero force waives only this test; the selected-parent test above still applies.
        if (force == 0 && !INST_NeedInstance(e, &m)) return 0;
        INST_MakeInstance(e, &instance, m, LINK_CLASS_HISTORY, 1);
    } else {
        return 0;
    }
    if (instance == nullptr) return 0;
    recordNew(instance);
    if (replace) ENTU_SaveWhichFlag(e, 2);
    instance->m_flags.selected = 1;
    if (replace) ENTU_SaveWhichFlag(e, 6);
    e->m_flags.selected = 0;
    setClassWord(instance, force);
    *out = instance;
    return 1;
}

short INST_GetNewGInstance(EntData* member, EntData** out, const Matrix4& m, short, short nonUniformScale)
{
    if (out == nullptr) return 0;
    *out = member;
    EntData* instance = nullptr;
    if (isSolid(member) || isSurface(member)) {
        // An unequal scaling such as 1, 1, 2 skips the need test, so even a primitive or plain
        // solid becomes an instance.
        if (nonUniformScale == 0 && !INST_NeedInstance(member, &m)) return 0;
        INST_MakeInstance(member, &instance, m, isSolid(member) ? LINK_CLASS_HISTORY : LINK_CLASS_ORDINARY, 1);
    }
    if (instance == nullptr) return 0;
    *out = instance;
    instance->m_flags.selected = 0;
    const EntHooks& h = ENT_Hooks();
    if (h.undoSaveFlags != nullptr) h.undoSaveFlags(member);
    if (h.saveLinksUndo != nullptr) h.saveLinksUndo(instance);
    // Recorded hidden and deleted, so that undo takes the instance away.
    const unsigned char groupSubType = instance->m_flags.groupSubType;
    instance->m_flags.groupSubType = 0;
    instance->SetOwnerKind(1);
    instance->SetDeleted(1);
    if (h.undoSaveFlags != nullptr) h.undoSaveFlags(instance);
    // The live state returns only after the flags were saved above; setting it earlier would save
    // the instance as present. The instance keeps its groupSubType, while the member's is cleared.
    instance->SetOwnerKind(2);
    instance->SetDeleted(0);
    instance->m_flags.groupSubType = groupSubType;
    member->m_flags.groupSubType = 0;
    setClassWord(instance, nonUniformScale);
    return 1;
}

void GROUP_AddInstance(EntData* group, const Matrix4& m, short kind)
{
    if (group == nullptr) return;
    // The members as they stand: the walk changes the group's records.
    std::vector<EntData*> members;
    for (const SmartStruct* r = group->Links(); r != nullptr; r = r->next)
        if (r->kind == LINK_GROUP && r->direction == LINK_DIR_PARENT && r->partner != nullptr)
            members.push_back(r->partner);
    const short unequal = nonUniform(m) ? 1 : 0;
    for (EntData* member : members) {
        EntData* instance = nullptr;
        INST_GetNewGInstance(member, &instance, m, kind, unequal);
        // Getting the member itself back means it needed no instance, and its links stay as they
        // are.
        if (instance == nullptr || instance == member) continue;
        // The records about to change, so that undo puts the member back in
        // its place.
        if (ENT_Hooks().saveLinksUndo != nullptr) {
            ENT_Hooks().saveLinksUndo(group);
            ENT_Hooks().saveLinksUndo(member);
        }
        LINK_RemoveOneWayLink(group, member);
        // The group's record is redirected instead of replaced, so it keeps its place in the chain
        // and its order number: the third member's instance is third again. Pointer and id must
        // change together, and the instance gets a matching record back to the group.
        for (SmartStruct* r = group->Links(); r != nullptr; r = r->next) {
            if (r->partner != member) continue;
            ENT_LinksEdited();
            r->partner = instance;
            r->partnerId = instance->m_flags.id;
            LINK_AddOneLink(instance, group, r->order, LINK_GROUP);
            break;
        }
    }
}

short INST_ModifyInstance(EntData* instance, const Matrix4* m)
{
    SmartStruct* record = nullptr;
    EntData* source = sourceOf(instance, &record);
    if (source == nullptr || record == nullptr || m == nullptr) return 0;
    // Stays the default matrix when the record has no usable data, so the product is then simply
    // m.
    Matrix4 stored;
    if (record->data != nullptr && record->dataLength >= LINK_MatrixImageSize)
        stored = LINK_ImageToMatrix(record->data);
    // The entries are always the whole product, which regeneration
    // applies; the description follows the rules of the transform types.
    Matrix4 product = stored * *m;
    const short a = stored.Type();
    const short b = m->Type();
    if (b == MAT_TYPE_TRANSLATION) {
        // The stored description stays (a translation or the default matrix
        // becomes a translation) with the origin moved; a general one stays
        // general.
        product.Type(a == MAT_TYPE_IDENTITY ? static_cast<short>(MAT_TYPE_TRANSLATION) : a);
        // A stored origin of (10, 0, 0) moved by (0, 5, 0) becomes (10, 5, 0), and a rotation is
        // still typed as a rotation.
        product.Origin(stored.Origin() + m->Origin());
    } else if (b != MAT_TYPE_ROTATION && b != MAT_TYPE_SCALING && b != MAT_TYPE_MIRROR && b != MAT_TYPE_IDENTITY) {
        // Reached when m has none of the named types, for instance when it is itself general. Onto
        // a default matrix it keeps its own type; onto anything else the result is general. For
        // the named types other than translation, the type the multiplication gave is kept.
        product.Type(a == MAT_TYPE_IDENTITY ? b : INST_TypeGeneral);
    }
    // On failure the old transform is still stored, and the part is not marked due.
    if (!storeMatrix(record, product)) return 0;
    markPartDue(instance);
    return 1;
}

short INST_RegenInstance(EntData* instance)
{
    if (instance == nullptr) return 0;
    Matrix4 m;
    EntData* source = nullptr;
    INST_GetXFormType(instance, &m, &source);
    short result = 1;
    const EntHooks& h = ENT_Hooks();
    // Without the hasKernelBody hook, any source is taken to have a body.
    const bool sourceBody = source != nullptr && (h.hasKernelBody == nullptr || h.hasKernelBody(source));
    if (sourceBody && h.copyBodyTransformed != nullptr) result = h.copyBodyTransformed(source, instance, m);
    // Done whatever the result, so a failed or skipped body copy also marks the part.
    markPartDue(instance);
    return result;
}

void INST_GetInstanceName(EntData* e, char* text, std::size_t length)
{
    if (e == nullptr || text == nullptr || length == 0) return;
    // The name used when no case below matches, such as the -1 of an entity without a stored
    // transform.
    unsigned entry = 3975;
    switch (INST_GetInstanceMatType(e)) {
    case MAT_TYPE_TRANSLATION:
        entry = 3970;
        break;
    case MAT_TYPE_ROTATION:
        entry = 3972;
        break;
    case MAT_TYPE_SCALING:
        entry = 3971;
        break;
    case MAT_TYPE_MIRROR:
        entry = 3973;
        break;
    case INST_TypeGeneral:
        entry = 3974;
        break;
    default:
        break;
    }
    const std::string name = SS != nullptr ? ISTR_Text(entry) : std::string();
    // strncpy fills the rest with zeros, so text must really hold length bytes. It adds no
    // terminator to a name that is too long, hence the next line: with length 4, "Moved" becomes
    // "Mov".
    std::strncpy(text, name.c_str(), length - 1);
    text[length - 1] = 0;
}
