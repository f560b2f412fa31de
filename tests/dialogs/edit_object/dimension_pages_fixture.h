// The ground of the tests of the dimension pages of the object editing
// dialog: the stick font for the dimensions' texts, dimension defaults of the
// tests' own in inches, the drawing-view scale and a linear dimension maker.
#pragma once

#include <string>

#include "annotation/text.h"
#include "annotation/text_outlines.h"
#include "base/prefs.h"
#include "base/units.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_standards.h"
#include "dimensions/linear_dimension.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_stream.h"
#include "edit_object_fixture.h"

namespace edit_object_testing {

class DimensionPagesTest : public EditObjectTest {
protected:
    void SetUp() override
    {
        EditObjectTest::SetUp();
        prefs->unitGroup->UnitType = UNIT_Inch;
        ASSERT_TRUE(TEXT_LoadStickFont(std::string(KESTRO_RESOURCES) + "/plotter.txt"));
        TEXT_InstallKind();
        savedDefaults = gDimenData;
        savedTable = gDimStdDefs;
        gDimStdDefs = nullptr;
        DIMEN_InitDimenStruct(&gDimenData, 3);
        DimenStruct& s = gDimenData;
        s.witnessGap = 0.0625;
        s.witnessOver = 0.125;
        s.textHeight = 0.25;
        s.textOffset = 0.1;
        s.arrowLeader = 0.2;
        s.firstOffset = 0.5;
        s.tolUpper = 0.01;
        s.tolLower = 0.02;
        s.tolTextPercent = 0.6;
        s.toleranceType = 1;
        s.arrowType = 1;
        s.arrowWidth = 0.125;
        s.arrowHeight = 0.0625;
        s.witnessStart = 1;
        s.witnessEnd = 1;
        s.font = 32000;
        s.displayUnits = -1;
        savedEnt = ENT_Hooks();
        savedAuxView = ENT_State().activeAuxView;
        open();
    }
    void TearDown() override
    {
        DLG_EditEntity(0);
        selection.DeSelect(0);
        doc.FreeList(1);
        ENT_State().activeAuxView = savedAuxView;
        ENT_Hooks() = savedEnt;
        gDimenData = savedDefaults;
        gDimStdDefs = savedTable;
        ENT_RegisterKind(ENT_TEXT, nullptr);
        TEXT_CleanUp();
        EditObjectTest::TearDown();
    }

    // A horizontal dimension of the segment from (0, 0) to (x, 0), in the
    // document and regenerated.
    HVPDim* dimension(double x = 2)
    {
        auto* d = new HVPDim(&gDimenData);
        d->m_flags.SetSubType(77);
        const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(x, 0, 0), Pt3D(x / 2, 1, 0)};
        d->AssignPts(pts, 3);
        add(d);
        EXPECT_EQ(d->Regen(), 1);
        return d;
    }
    static Pt3D valueAt(const DimenClass* d)
    {
        const TextClass* t = d->GetTextPtr(DIMEN_ItemValue);
        return t != nullptr ? t->GetPts(0) : Pt3D(-99, -99, -99);
    }
    // The value text put off where a regeneration would not leave it.
    static void displaceValue(DimenClass* d)
    {
        TextClass* t = d->GetTextPtr(DIMEN_ItemValue);
        ASSERT_NE(t, nullptr);
        t->SetPts(0, Pt3D(50, 50, 0));
    }
    static bool regenerated(const DimenClass* d) { return valueAt(d).x != 50 || valueAt(d).y != 50; }
    // Puts the dimensions in a drawing view of this scale.
    void inViewOfScale(double scale, std::initializer_list<DimenClass*> dims)
    {
        static double viewScale = 1;
        viewScale = scale;
        ENT_Hooks().drawingViewScale = [](AuxViewClass*) { return viewScale; };
        ENT_State().activeAuxView = reinterpret_cast<AuxViewClass*>(&viewScale);
        for (DimenClass* d : dims)
            d->m_flags.owningViewId = 7;
    }
    std::string shown(unsigned id) const { return field(*pTheEntEditDlg, id); }
    // The value behind a number field: the narrow fields show fewer digits.
    double shownNumber(unsigned id) const
    {
        return dynamic_cast<qozFloatControl*>(pTheEntEditDlg->FindControl(id))->CurrentValue();
    }
    bool enabled(unsigned id) const { return controlEnabled(*pTheEntEditDlg, id); }

    DimenStruct savedDefaults;
    DimStdDefs* savedTable = nullptr;
    EntHooks savedEnt;
    AuxViewClass* savedAuxView = nullptr;
};

} // namespace edit_object_testing
