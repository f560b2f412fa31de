// The ground of the solid pages' tests: over the object editing dialog's
// fixture, solids made through the kernel, their volumes and extents, the
// document unit, and the value a field shows.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "base/prefs.h"
#include "base/units.h"
#include "entities/solids/primitive_edit.h"
#include "entities/solids/solid.h"
#include "kernel/kernel.h"
#include "edit_object_fixture.h"

namespace edit_object_testing {

class SolidPagesTest : public EditObjectTest {
protected:
    void SetUp() override
    {
        EditObjectTest::SetUp();
        userPrefs->unitGroup->UnitType = UNIT_Inch;
    }
    void millimetres() { userPrefs->unitGroup->UnitType = UNIT_Millimeter; }

    static double volume(SolidClass* s)
    {
        double v = 0;
        EXPECT_EQ(GEI_ClosedVolume(s, &v), 1) << "the body is closed";
        return v;
    }
    // The body's extent along X, Y and Z.
    static Pt3D extent(SolidClass* s)
    {
        Pt3D lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
        GEI_GetExtents(s, 0, &lo, &hi);
        return hi - lo;
    }
    // A solid of the sub-type with its values and first point, built by its
    // regeneration, in the document.
    SolidClass* primitive(unsigned char sub, std::initializer_list<double> values, Pt3D at = Pt3D(), short sides = 0)
    {
        auto* s = new SolidClass();
        s->m_flags.SetSubType(sub);
        s->data.xAxis = Pt3D(1, 0, 0), s->data.yAxis = Pt3D(0, 1, 0);
        s->AssignPts(&at, 1);
        int i = 0;
        for (double v : values)
            s->data.values[i++] = v;
        s->data.options[0] = sides;
        doc.Insert(s);
        EXPECT_EQ(s->Regen(), 1);
        s->SetEdgeFaceIds(0);
        return s;
    }
    // The dialog's page of that class.
    template <class Page>
    Page* page() const
    {
        for (long i = 0; i < pTheEntEditDlg->PageCount(); ++i)
            if (auto* p = dynamic_cast<Page*>(pTheEntEditDlg->PageAt(i)))
                return p;
        return nullptr;
    }
    double value(unsigned id) const { return number(*pTheEntEditDlg, id); }
    std::string shown(unsigned id) const { return field(*pTheEntEditDlg, id); }
    qozFloatControl& numberField(unsigned id) const
    {
        return *dynamic_cast<qozFloatControl*>(pTheEntEditDlg->FindControl(id));
    }
};

} // namespace edit_object_testing
