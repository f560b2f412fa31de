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
#include "platform/controls.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"
#include "ui/user_objects.h"
#include "edit_object_fixture.h"

namespace edit_object_testing {

class SolidPagesTest : public EditObjectTest {
protected:
    void SetUp() override
    {
        EditObjectTest::SetUp();
        userPrefs->unitGroup->UnitType = UNIT_Inch;
    }
    void TearDown() override
    {
        // Features made without their profiles cannot be built: the marks
        // the pages left on them go before anything regenerates.
        doc.ForEachData([](EntData* e) { e->m_flags.SetRegenDue(0); });
        EditObjectTest::TearDown();
    }
    void millimetres() { userPrefs->unitGroup->UnitType = UNIT_Millimeter; }

    qozSliderControl& slider(unsigned id) const
    {
        return *dynamic_cast<qozSliderControl*>(pTheEntEditDlg->FindControl(id));
    }
    double sliderValue(unsigned id) const
    {
        double v = -1;
        slider(id).GetValue(v);
        return v;
    }
    // The user drags the slider to the value.
    void slide(unsigned id, double v)
    {
        slider(id).SetValue(v);
        qozEventSlider moved(EVT_SLIDER_VALCHANGE, &slider(id));
        pTheEntEditDlg->SysDispatchEvent(pTheEntEditDlg, id, moved);
    }
    // The user chooses a radio button.
    void chooseRadio(unsigned id)
    {
        auto* radio = dynamic_cast<qozRadioBtnControl*>(pTheEntEditDlg->FindControl(id));
        ASSERT_NE(radio, nullptr);
        radio->SetChecked(1);
        qozEventRadioBtn hit(EVT_RADIOBTN_HIT, radio);
        pTheEntEditDlg->SysDispatchEvent(pTheEntEditDlg, id, hit);
    }
    bool radioChecked(unsigned id) const
    {
        auto* radio = dynamic_cast<qozRadioBtnControl*>(pTheEntEditDlg->FindControl(id));
        return radio != nullptr && radio->IsChecked();
    }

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
    // A feature solid of the sub-type with its values and option words, not
    // built: the pages' writes are checked by what they store and mark.
    SolidClass* feature(unsigned char sub, std::initializer_list<double> values, std::initializer_list<short> options = {})
    {
        auto* s = new SolidClass();
        s->m_flags.SetSubType(sub);
        int i = 0;
        for (double v : values)
            s->data.values[i++] = v;
        i = 0;
        for (short o : options)
            s->data.options[i++] = o;
        doc.Insert(s);
        return s;
    }
    // The page's own Apply in an undo command of its own, without the
    // dialog's regeneration; the marks it leaves are cleared first.
    void applyOnly(qozEntEditCtlPage* page)
    {
        doc.ForEachData([](EntData* e) { e->m_flags.SetRegenDue(0); });
        undoList.InitList("page", 1);
        page->ApplyChanges();
        undoList.CloseList();
    }
    static bool controlVisible(qozDialog& d, unsigned id)
    {
        qozControl* c = d.FindControl(id);
        return c != nullptr && SYS_IsVisible(c->GetSysObj()) != 0;
    }
    unsigned current(unsigned id) const
    {
        unsigned index = QOZ_LIST_NONE;
        auto* l = dynamic_cast<qozDropDownControl*>(pTheEntEditDlg->FindControl(id));
        if (l == nullptr || !l->GetCurItem(&index))
            return QOZ_LIST_NONE;
        return index;
    }
    // The user picks an item of a list.
    void choose(unsigned id, unsigned index)
    {
        auto* l = dynamic_cast<qozDropDownControl*>(pTheEntEditDlg->FindControl(id));
        ASSERT_NE(l, nullptr);
        l->SetCurItem(index);
        qozEventDropDown picked(EVT_LIST_SELCHANGE, l);
        pTheEntEditDlg->SysDispatchEvent(pTheEntEditDlg, id, picked);
    }
    static bool due(const EntData* e) { return e->m_flags.regenDue != 0; }
    std::string shown(unsigned id) const { return field(*pTheEntEditDlg, id); }
    qozFloatControl& numberField(unsigned id) const
    {
        return *dynamic_cast<qozFloatControl*>(pTheEntEditDlg->FindControl(id));
    }
};

} // namespace edit_object_testing
