// A block with a decal on its top face saved with the document writer and
// opened again, in both document forms: the decal comes back as a decal on
// its block, equal field by field, and is placed on the same face again.
#include <string>

#include "entities/core/entity_stream.h"
#include "entities/core/links.h"
#include "entities/solids/document_fixture.h"
#include "render/decal.h"
#include "render/texture_check.h"
#include "render_testing.h"

namespace {

using namespace render_testing;

// Each test works on a document of real solids, with the shader mode, the decal kind and the
// texture check hook set up around it. The kind and the hook are registered outside the fixture,
// so whatever SetUp installs has to be taken back in TearDown, or later tests would run with it.
class DecalDocument : public solid_testing::DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        modes = std::make_unique<ShaderModes>(Mode::Library);
        DECAL_InstallKind();
        // A fixed answer for whatever name is handed to the texture check, so a test's result does
        // not hang on which pictures are installed.
        TEXTURE_CheckHooks().answer = [](const char*) -> short { return 92; };
    }
    void TearDown() override
    {
        // The entities go first, while the decal kind is still registered and the shader mode
        // still stands. The rest is then undone, and the base fixture ends last.
        doc.FreeList(1);
        TEXTURE_CheckHooks().answer = nullptr;
        ENT_RegisterKind(ENT_RENDER_DECAL, nullptr);
        modes.reset();
        DocumentTest::TearDown();
    }
    // Gives the first decal in the document that is not marked deleted. The cast yields null for
    // an entity that carries the decal type but is not a qozRenderDecal, so null means either no
    // decal or one read as something else.
    qozRenderDecal* theDecal()
    {
        for (EntListElement* el = doc.GetFirst(); el != nullptr; el = el->Next())
            if (el->Data()->m_flags.type == ENT_RENDER_DECAL && !el->Data()->m_flags.deleted)
                return dynamic_cast<qozRenderDecal*>(el->Data());
        return nullptr;
    }
    std::unique_ptr<ShaderModes> modes;
};

TEST_F(DecalDocument, ADecalOnABlockComesBackOnItsBlockInBothForms)
{
    for (char kind : {char(1), char(2)}) {
        SCOPED_TRACE(int(kind));
        // Empties the document left by the round before, so theDecal() cannot find the decal of
        // the other form.
        doc.FreeList(1);
        SolidClass* base = box(Pt3D(0, 0, 0), 2);
        // Stays -1 when no face matches, which the ASSERT_GE below turns into a failure.
        long top = -1;
        for (long id : base->data.faceIds) {
            Pt3D p, d;
            double r1 = 0, r2 = 0;
            if (GEI_GetFaceType(base, id, &p, &d, &r1, &r2, nullptr) == 1 && V3Dist2Pts(d, Pt3D(0, 0, 1)) < 1e-9)
                top = id;
        }
        ASSERT_GE(top, 0);
        auto* decal = new qozRenderDecal();
        doc.Insert(decal);
        // The link has to exist before Regen(), which finds the body carrying the face through the
        // decal's parent.
        ASSERT_EQ(LINK_AddPCLink(base, decal, LINK_RENDER_DECAL, 0, LINK_CLASS_ORDINARY), 1);
        decal->SetWidth(1.5);
        decal->SetHeight(0.5);
        decal->SetRotation(20);
        decal->SetMaskAsFactor(0.75);
        decal->SetLogoAsColor();
        decal->SetCropAsTile(0.1, 0.2);
        decal->Data().faceId = top;
        decal->Data().u = decal->Data().v = 1000.5;
        ASSERT_EQ(decal->Regen(), 1);
        // Copies, because the FreeList below ends the life of the decal they are compared for.
        // Neither base nor decal is used after it.
        const DecalData before = decal->Data();
        const Pt3D location = decal->GetLocation(), centre = decal->GetWrapCenter();
        ASSERT_TRUE(save(kind));
        doc.FreeList(1);
        ASSERT_TRUE(load(kind)) << FILEIO_LastDocumentError();
        qozRenderDecal* read = theDecal();
        ASSERT_NE(read, nullptr) << "read as a decal, not as a generic entity";
        EXPECT_EQ(read->Data().faceId, before.faceId);
        // Compared exactly: 1000.5 has an exact binary value, so both forms must give back the
        // same number.
        EXPECT_EQ(read->Data().u, before.u);
        EXPECT_EQ(read->Data().v, before.v);
        EXPECT_EQ(read->Data().rotation, before.rotation);
        EXPECT_EQ(read->Data().width, before.width);
        EXPECT_EQ(read->Data().height, before.height);
        EXPECT_EQ(read->GetWrapMode(), before.wrapMode);
        EXPECT_EQ(read->GetMaskMode(), DECAL_MASK_FACTOR);
        EXPECT_NEAR(read->GetMaskFactor(), 0.75, 1e-9);
        EXPECT_EQ(read->GetCropMode(), DECAL_CROP_TILE);
        EXPECT_EQ(read->GetLogoMode(), DECAL_LOGO_COLOR);
        // Checked before Regen() is called on the read decal, so these points come from the record
        // and not from a new placement.
        EXPECT_LT(V3Dist2Pts(read->GetLocation(), location), 1e-9);
        EXPECT_LT(V3Dist2Pts(read->GetWrapCenter(), centre), 1e-9);
        EntData* parent = LINK_FirstPartnerOfKind(read, LINK_DIR_PARENT, LINK_RENDER_DECAL);
        ASSERT_NE(parent, nullptr) << "its link to the block";
        EXPECT_EQ(parent->m_flags.type, ENT_SOLID);
        // Needs the restored link, the face id and the parameters together. The location must then
        // agree with the stored one.
        ASSERT_EQ(read->Regen(), 1) << "placed on the same face again";
        EXPECT_LT(V3Dist2Pts(read->GetLocation(), location), 1e-9);
    }
}

} // namespace
