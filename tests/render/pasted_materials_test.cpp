// Copy and paste of blocks that carry render properties: the pasted block
// keeps every main material, face material and decal of the copied one, on
// the same faces, whether pasted into the same document or into a second
// one, by itself or in a group; the copied block is left as it was, no history container is made
// beyond the one the pasted block needs, and one undo takes the paste back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/edition.h"
#include "document/undo.h"
#include "entities/core/entity_flags.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/group.h"
#include "entities/core/links.h"
#include "entities/solids/regen_fixture.h"
#include "entities/solids/solid_regen.h"
#include "render/decal.h"
#include "render/render_material.h"
#include "render/render_props.h"
#include "render/render_utils.h"
#include "render/role_shaders.h"
#include "render_testing.h"
#include "tools/entities/clipboard.h"

namespace {

using namespace render_testing;

// Containers are solids too, so this sub-type is all that tells them from ordinary blocks:
// containers() counts the solids that have it and blocks() leaves them out.
constexpr unsigned char kContainerSubType = 53;

// One render properties entity, as the renderer reads it.
struct PropsFields {
    // The main flag, the face list and the colour come from the entity's material and keep these
    // defaults when it has none; the fields below them are read from the entity itself.
    bool main = false;
    std::vector<int32_t> faces;
    double red = 0, green = 0, blue = 0;
    short castsShadows = 0, receivesShadows = 0, doubleSided = 0, backdrop = 0, changedMaterial = 0;
    long faceId = 0;
    std::string name;
    // The comparison is exact and takes in each field. A field added here must also be filled in
    // renderingOf, or both sides hold its default and the check passes without looking.
    bool operator==(const PropsFields&) const = default;
};

// One decal: its data block, where it sits and what it hangs on.
struct DecalFields {
    int32_t faceId = -1;
    double u = 0, v = 0, rotation = 0, width = 0, height = 0;
    uint16_t cropMode = 0, wrapMode = 0, maskMode = 0, logoMode = 0;
    Pt3D location;
    bool onContainer = false;
    // Written out because the location alone gets a tolerance; the other fields must match
    // exactly. A new field has to be added here by hand.
    bool operator==(const DecalFields& o) const
    {
        return faceId == o.faceId && u == o.u && v == o.v && rotation == o.rotation && width == o.width &&
               height == o.height && cropMode == o.cropMode && wrapMode == o.wrapMode && maskMode == o.maskMode &&
               logoMode == o.logoMode && V3Dist2Pts(location, o.location) < 1e-18 && onContainer == o.onContainer;
    }
};

// Everything of a block that rendering uses.
struct Rendering {
    bool container = false;
    std::vector<PropsFields> props;
    std::vector<DecalFields> decals;
    // The outward normal of each face a face material or decal names.
    std::vector<Pt3D> normals;
    // Properties and decals are compared in order, so a paste must also keep the order of the
    // links. The normals catch what ids can't: an id may be copied unchanged and yet name another
    // side of the new block.
    bool operator==(const Rendering& o) const
    {
        if (container != o.container || props != o.props || decals != o.decals || normals.size() != o.normals.size())
            return false;
        // The sizes were found equal above, so the index is valid in both lists.
        for (size_t i = 0; i < normals.size(); ++i)
            if (V3Dist2Pts(normals[i], o.normals[i]) > 1e-12) return false;
        return true;
    }
};

// Gives the partners in the order of the links, which the comparison of two blocks relies on.
// Links without a partner are passed over, and so are partners flagged deleted, because a deleted
// entity is only marked and can still be reached.
std::vector<EntData*> liveChildren(EntData* e, short kind)
{
    std::vector<EntData*> out;
    for (const SmartStruct* r = e->Links(); r != nullptr; r = r->next)
        if (r->direction == LINK_DIR_CHILD && r->kind == kind && r->partner != nullptr &&
            r->partner->m_flags.deleted == 0)
            out.push_back(r->partner);
    return out;
}

// What a block is dressed with. With assoc the materials and decals hang on the history container,
// without it on the block itself; main and faces each stand for one render properties entity,
// decal for one decal.
struct Case {
    const char* name;
    bool assoc;
    bool main;
    bool faces;
    bool decal;
    bool grouped = false;
};

// Builds dressed blocks and reads back what rendering would use of them. The clipboard commands
// work on whatever the globals thelist and undo point to, so a test chooses the document to paste
// into by redirecting both, and has to put them back together.
class PastedMaterials : public solid_testing::RegenTest {
protected:
    void SetUp() override
    {
        RegenTest::SetUp();
        modes = std::make_unique<ShaderModes>(Mode::Library);
        // The associativity setting outlives the fixture and each case changes it, so the value
        // found here is restored in TearDown.
        savedAssoc = rtiMgr.HasAssoc();
    }
    void TearDown() override
    {
        ENT_State().clipboard->FreeList(1);
        // A failed ASSERT can leave a test while these still point at the second document and its
        // undo list, which are members of this fixture and die with it.
        thelist = &doc;
        undo = &undoList;
        secondUndo.Clear();
        second.FreeList(1);
        rtiMgr.SetAssoc(savedAssoc);
        doc.FreeList(1);
        // Released before the base class tears down, the reverse of the order in SetUp.
        modes.reset();
        RegenTest::TearDown();
    }
    // The block, with what the case gives it; its materials go where the
    // materials dialog puts them (the history container with associativity).
    SolidClass* dressedBlock(const Case& c)
    {
        SolidClass* block = box(Pt3D(10, 4, 0), 2);
        // The owner is settled before anything is attached, so that all the block's properties and
        // decals hang on the same entity, the one ownerOf finds again later.
        EntData* owner = c.assoc ? static_cast<EntData*>(SOLIDU_GetHistoryContainer(block, 1)) : block;
        if (c.main) {
            qozRenderProps* made = nullptr;
            EXPECT_EQ(RENU_SetEntMaterial(owner, coloured(0.5), &made), 1);
            // Set on the entity and not in its material, so the comparison also notices a paste
            // that carries over the colour but drops the rest.
            made->castsShadows = 0;
            made->backdrop = 1;
            made->SetName("Shiny");
        }
        if (c.faces) {
            // One material on two faces, found by the direction they look in, as ids are not known
            // beforehand. Its 0.75 differs from the main material's 0.5, so swapping the two
            // materials would show in the colours.
            const long top = faceLooking(block, Pt3D(0, 0, 1)), side = faceLooking(block, Pt3D(1, 0, 0));
            EXPECT_EQ(RENU_AddFaceMaterial(owner, coloured(0.75, {int32_t(top), int32_t(side)})), 1);
        }
        if (c.decal) {
            auto* decal = new qozRenderDecal();
            // The decal joins the document first, and is then linked to its owner as a child,
            // which is how liveChildren finds it.
            doc.Insert(decal);
            LINK_AddPCLink(owner, decal, LINK_RENDER_DECAL, 0, LINK_CLASS_ORDINARY);
            decal->Data().faceId = int32_t(faceLooking(block, Pt3D(0, 0, 1)));
            decal->Data().u = decal->Data().v = 1000.5;
            decal->SetWidth(1.5);
            decal->SetHeight(0.75);
            decal->Data().rotation = 30;
            // Regenerated last, once the face, size and rotation it depends on are set.
            EXPECT_EQ(decal->Regen(), 1);
        }
        return block;
    }
    // What holds the block's render properties and decals.
    static EntData* ownerOf(SolidClass* block)
    {
        // Passing 0 only asks for a container, and a block without one is its own owner.
        // dressedBlock passes 1 because it needs a container to hang things on.
        SolidClass* container = SOLIDU_GetHistoryContainer(block, 0);
        return container != nullptr ? container : block;
    }
    // What the case selects: the block, or a group made of it.
    EntData* pickedFor(const Case& c, SolidClass* block)
    {
        if (!c.grouped) return block;
        auto* group = new GroupClass();
        // The group is in the document before it takes its member, and is regenerated once the
        // member is in.
        doc.Insert(group);
        EXPECT_EQ(GROUP_AddMember(group, block), 1);
        group->Regen();
        return group;
    }
    // Reads a block into plain values, so that the result can still be compared after the block
    // has been cut, pasted or undone. Call it before the document is freed, as it follows the
    // block's links.
    static Rendering renderingOf(SolidClass* block)
    {
        Rendering r;
        EntData* owner = ownerOf(block);
        r.container = owner != block;
        for (EntData* e : liveChildren(owner, LINK_RENDER_PROPS)) {
            auto* p = static_cast<qozRenderProps*>(e);
            PropsFields f;
            if (qozRenderMaterial* m = p->GetMaterial()) {
                f.main = m->MainMaterial() != 0;
                f.faces = m->FaceList();
                RGBFloat c;
                m->GetShader(SHADER_Color)->GetArg("colour", c);
                f.red = c.red;
                f.green = c.green;
                f.blue = c.blue;
            }
            f.castsShadows = p->castsShadows;
            f.receivesShadows = p->receivesShadows;
            f.doubleSided = p->doubleSided;
            f.backdrop = p->backdrop;
            f.changedMaterial = p->changedMaterial;
            f.faceId = p->GetFaceId();
            char name[256] = "";
            p->GetName(name, sizeof name);
            f.name = name;
            // The ids are looked up on the block being read, never on the one it was copied from,
            // so equal normals mean that the copied ids fit the new block's own faces.
            for (int32_t id : f.faces) r.normals.push_back(normalOf(block, id));
            r.props.push_back(f);
        }
        for (EntData* e : liveChildren(owner, LINK_RENDER_DECAL)) {
            auto* d = static_cast<qozRenderDecal*>(e);
            const DecalData& data = d->Data();
            r.decals.push_back({data.faceId, data.u, data.v, data.rotation, data.width, data.height, data.cropMode,
                                data.wrapMode, data.maskMode, data.logoMode, d->GetLocation(), r.container});
            // Decal normals follow those of the face materials, so both blocks list them in the
            // same order.
            r.normals.push_back(normalOf(block, data.faceId));
        }
        return r;
    }
    static long containers(EntListClass& list)
    {
        long n = 0;
        list.ForEachData([&](EntData* e) {
            if (e->m_flags.type == ENT_SOLID && e->m_flags.subType == kContainerSubType && e->m_flags.deleted == 0)
                ++n;
        });
        return n;
    }
    // Returns the entities themselves in list order. Two equal results therefore mean the very
    // same entities in the same places, which is stricter than equal counts.
    static std::vector<EntData*> live(EntListClass& list)
    {
        std::vector<EntData*> out;
        list.ForEachData([&](EntData* e) {
            if (e->m_flags.deleted == 0) out.push_back(e);
        });
        return out;
    }
    static std::vector<SolidClass*> blocks(EntListClass& list)
    {
        std::vector<SolidClass*> out;
        list.ForEachData([&](EntData* e) {
            if (e->m_flags.type == ENT_SOLID && e->m_flags.subType != kContainerSubType && e->m_flags.deleted == 0)
                out.push_back(static_cast<SolidClass*>(e));
        });
        return out;
    }

    // Held by pointer so that it can be made after the base class's SetUp and dropped before its
    // TearDown.
    std::unique_ptr<ShaderModes> modes;
    short savedAssoc = 0;
    EntListClass second;
    UndoList secondUndo;
};

// The columns are assoc, main, faces, decal and grouped. The row without associativity, for
// instance, must give two render properties entities, one decal and no container.
const Case kCases[] = {
    {"main material only", true, true, false, false},
    {"a face material on two faces", true, false, true, false},
    {"a decal", true, false, false, true},
    {"all three", true, true, true, true},
    {"all three, without associativity", false, true, true, true},
    {"all three, the block in a group", true, true, true, true, true},
};

// Runs each row twice, pasting into the same document and into a second one, and starts each run
// from empty documents.
TEST_F(PastedMaterials, APastedBlockKeepsItsMaterialsAndDecalsOnTheSameFacesAndUndoTakesItBack)
{
    ASSERT_NE(ENT_Hooks().historyContainer, nullptr);
    for (const Case& c : kCases) {
        for (const bool intoSecond : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (intoSecond ? ", into a second document" : ", into the same document"));
            rtiMgr.SetAssoc(c.assoc ? 1 : 0);
            ASSERT_EQ(rtiMgr.HasAssoc() != 0, c.assoc);
            SolidClass* block = dressedBlock(c);
            const Rendering original = renderingOf(block);
            // These three make sure the block really was dressed. Otherwise a bare original would
            // equal a bare copy and the checks below would prove nothing.
            ASSERT_EQ(original.container, c.assoc);
            ASSERT_EQ(original.props.size(), size_t(c.main) + size_t(c.faces));
            ASSERT_EQ(original.decals.size(), size_t(c.decal));

            // Only the block, or its group, is selected: what hangs on it
            // comes along.
            EntData* picked = pickedFor(c, block);
            picked->m_flags.selected = 1;
            picked->m_flags.displayed = 1;
            const long docContainers = containers(doc);
            ENTLIST_Copy(0);
            picked->m_flags.selected = 0;
            EXPECT_EQ(containers(doc), docContainers) << "copying makes no container in the document";

            EntListClass& target = intoSecond ? second : doc;
            // The copy was taken from doc; from here on the paste goes to the target, and its undo
            // command to the matching undo list.
            thelist = &target;
            undo = intoSecond ? &secondUndo : &undoList;
            // Counted after the switch, because the starting points differ: the same document
            // already holds the copied block and goes from one block to two, the second goes from
            // none to one.
            const std::vector<EntData*> before = live(target);
            const std::vector<SolidClass*> blocksBefore = blocks(target);
            const long containersBefore = containers(target);
            const long commands = undo->UndoCount();
            ENTLIST_Paste(1);
            EXPECT_EQ(undo->UndoCount(), commands + 1) << "one command";

            const std::vector<SolidClass*> after = blocks(target);
            ASSERT_EQ(after.size(), blocksBefore.size() + 1);
            // In the same document the original may be last in the list, and then the new block is
            // the one before it. In a second document the original is absent, so the last block is
            // the pasted one.
            SolidClass* pasted = after.back() == block ? after[after.size() - 2] : after.back();
            ASSERT_NE(pasted, block);
            EXPECT_TRUE(renderingOf(pasted) == original) << "the pasted block's materials and decals";
            // A decal could hang on the pasted block and compare equal while belonging to another
            // document's list, so membership is checked separately.
            for (EntData* d : liveChildren(ownerOf(pasted), LINK_RENDER_DECAL))
                EXPECT_TRUE(target.Contains(d)) << "the pasted decal is in the document pasted into";
            EXPECT_EQ(containers(target), containersBefore + (c.assoc ? 1 : 0)) << "one container, the pasted block's";
            EXPECT_TRUE(renderingOf(block) == original) << "the copied block is unchanged";

            // Must run while undo still points at the target's list, before the globals are put
            // back.
            UNDO_UndoCmd(0);
            EXPECT_EQ(live(target), before) << "undo takes the whole paste back";
            EXPECT_EQ(containers(target), containersBefore);
            EXPECT_TRUE(renderingOf(block) == original);

            // The globals go back first, then the clipboard and both undo lists are emptied, and
            // the documents are freed last. Pointers such as block and pasted are of no use after
            // this.
            thelist = &doc;
            undo = &undoList;
            ENT_State().clipboard->FreeList(1);
            secondUndo.Clear();
            undoList.Clear();
            second.FreeList(1);
            doc.FreeList(1);
        }
    }
}

} // namespace

namespace {

// Cut takes the block out of the document; what it pastes back is the
// block as it was, materials and decals and all.
TEST_F(PastedMaterials, ACutBlockPastedBackKeepsItsMaterialsAndDecals)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        rtiMgr.SetAssoc(c.assoc ? 1 : 0);
        SolidClass* block = dressedBlock(c);
        // Read before the cut, since the block may be gone from the document afterwards.
        const Rendering original = renderingOf(block);
        EntData* picked = pickedFor(c, block);
        picked->m_flags.selected = 1;
        picked->m_flags.displayed = 1;
        ENTLIST_Cut(1);
        // Cutting flags the entity as deleted but does not free it, so the pointer can still be
        // read.
        ASSERT_NE(picked->m_flags.deleted, 0) << "cut";
        // Taken after the cut, so that only what the paste adds is counted.
        const long before = containers(doc);
        // Not empty in each case: a group's member stays in the document when the group is cut.
        // The pasted block is therefore found as the one not in this list.
        const std::vector<SolidClass*> left = blocks(doc);
        ENTLIST_Paste(1);
        std::vector<SolidClass*> pasted;
        for (SolidClass* s : blocks(doc))
            if (std::find(left.begin(), left.end(), s) == left.end()) pasted.push_back(s);
        ASSERT_EQ(pasted.size(), 1u);
        EXPECT_TRUE(renderingOf(pasted[0]) == original) << "the pasted block's materials and decals";
        EXPECT_EQ(containers(doc), before + (c.assoc ? 1 : 0)) << "one container, the pasted block's";
        ENT_State().clipboard->FreeList(1);
        undoList.Clear();
        doc.FreeList(1);
    }
}

} // namespace

namespace {

// Cut takes the block out with everything that dresses it: no history
// container, render properties or decal of it is left in the document, and
// one undo brings them all back as they were. (A cut group keeps its
// members, as groups do.)
TEST_F(PastedMaterials, ACutBlockLeavesNoContainerOrMaterialsBehindAndUndoBringsThemBack)
{
    for (const Case& c : kCases) {
        if (c.grouped) continue;
        SCOPED_TRACE(c.name);
        rtiMgr.SetAssoc(c.assoc ? 1 : 0);
        SolidClass* block = dressedBlock(c);
        const Rendering original = renderingOf(block);
        // Holds all the live entities, which means the block, its container if any, and the
        // properties and decals on them.
        const std::vector<EntData*> before = live(doc);
        block->m_flags.selected = 1;
        block->m_flags.displayed = 1;
        ENTLIST_Cut(1);
        // The failures are not fatal, so each leftover is reported with its type and the undo is
        // still tested.
        for (EntData* e : live(doc))
            ADD_FAILURE() << "left after the cut: type " << int(e->m_flags.type) << " sub-type "
                          << int(e->m_flags.subType);
        UNDO_UndoCmd(0);
        // Compares pointers, so undo has to revive the cut entities in their old places; equal new
        // ones would not do.
        EXPECT_EQ(live(doc), before) << "undo brings back all the cut took";
        EXPECT_TRUE(renderingOf(block) == original) << "the block's materials and decals, back where they were";
        ENT_State().clipboard->FreeList(1);
        undoList.Clear();
        doc.FreeList(1);
    }
}

} // namespace
