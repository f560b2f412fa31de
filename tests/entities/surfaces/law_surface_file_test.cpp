// A spline text file's law surface read into the document: one free-form
// surface with its body, which the document's record keeps.
#include "entities/core/entity_list.h"
#include "surface_test_support.h"
#include "tools/curves/spline_file.h"

// Reads a law surface text with SPLINE_ReadText, which inserts into the list thelist points at, so
// the test aims that pointer at its own document and puts the old one back at the end. The single
// surface is then written and read back in record kinds 1 and 2, each into a fresh list.
TEST_F(SurfaceTest, ALawSurfaceOfASplineFileIsOneSurfaceThatASavedDocumentKeepsWithItsBody)
{
    EntListClass* saved = thelist;
    EntListClass document;
    thelist = &document;
    SPLINE_ReadText("LAWSURFACE\n0\n1\n0\n2\nvec(u, v, u*v)\n");
    ASSERT_EQ(document.GetFirst() != nullptr, true) << "nothing was made";
    ASSERT_EQ(document.GetFirst()->Next(), nullptr) << "more than one entity";
    ASurfClass* made = SURF_Cast(document.GetFirst()->Data());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_flags.subType, ASURF_PLAIN);
    ASSERT_NE(GEI_GetEntity(made), nullptr);
    for (char kind : {char(1), char(2)}) {
        RecordStream out;
        ASSERT_EQ(ENTLIST_WriteEntities(out.get(), kind, document, 6), 1);
        out.rewind();
        EntListClass back;
        ASSERT_EQ(ENTLIST_ReadEntities(out.get(), kind, back), 1) << int(kind);
        ASSERT_NE(back.GetFirst(), nullptr);
        ASurfClass* read = SURF_Cast(back.GetFirst()->Data());
        ASSERT_NE(read, nullptr) << "read back as another kind";
        ASSERT_NE(GEI_GetEntity(read), nullptr) << "read back without its body, kind " << int(kind);
        EXPECT_EQ(read->Surf().kernelState, 0);
        Pt3D onSurface, normal;
        double u = 0, v = 0;
        ASSERT_EQ(read->ProjectPt(Pt3D(0.5, 1.0, 3.0), &u, &v, &onSurface, &normal), 1);
        // The law vec(u, v, u*v) puts every point on z = x*y, so the projected point is checked
        // against its own x and y.
        EXPECT_NEAR(onSurface.z, onSurface.x * onSurface.y, 1e-4) << "the body is the law's";
    }
    thelist = saved;
}
