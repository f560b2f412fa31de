// The fixture of the dimensions' tests: the annotation's (stick font, fresh
// globals, a port, the entity list) with the shipped strings, preferences
// of the test's own in inches, the built-in defaults and no standards table.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "annotation/annotation_fixture.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_standards.h"
#include "dimensions/dimension_text.h"
#include "dimensions/linear_dimension.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/links.h"

class DimensionTest : public AnnotationTest {
protected:
    void SetUp() override
    {
        AnnotationTest::SetUp();
        m_savedStrings = SS;
        m_strings = std::make_unique<InternationalString>();
        ASSERT_TRUE(m_strings->LoadFile(KESTRO_SHIPPED_STRINGS)) << KESTRO_SHIPPED_STRINGS;
        SS = m_strings.get();
        m_savedPrefs = prefs;
        m_prefs = std::make_unique<UserPrefs>();
        m_prefs->unitGroup->UnitType = 1;
        prefs = m_prefs.get();
        m_savedTable = gDimStdDefs;
        gDimStdDefs = nullptr;
        m_savedDefaults = gDimenData;
        DIMEN_InitDimenStruct(&gDimenData, 3);
        m_savedAuxView = ENT_State().activeAuxView;
        m_dimensionHooks = DIMEN_Hooks();
    }
    void TearDown() override
    {
        DIMEN_Hooks() = m_dimensionHooks;
        ENT_State().activeAuxView = m_savedAuxView;
        gDimenData = m_savedDefaults;
        gDimStdDefs = m_savedTable;
        prefs = m_savedPrefs;
        SS = m_savedStrings;
        AnnotationTest::TearDown();
    }

    void setDocumentUnit(short unit) { m_prefs->unitGroup->UnitType = unit; }

    // The defaults of the measuring kinds' tests: stick-font texts a
    // quarter high, filled chevrons, both witness lines and the value alone.
    static void measuringDefaults(unsigned char placement)
    {
        DimenStruct& s = gDimenData;
        s.witnessGap = 0.0625;
        s.witnessOver = 0.125;
        s.textHeight = 0.25;
        s.textPlacement = placement;
        s.toleranceType = 1;
        s.arrowType = 1;
        s.arrowWidth = 0.125;
        s.arrowHeight = 0.0625;
        s.witnessStart = 1;
        s.witnessEnd = 1;
        s.font = 32000;
    }

    // A linear dimension of `kind` with its three definition points.
    static std::unique_ptr<HVPDim> linear(unsigned char kind, Pt3D p0, Pt3D p1, Pt3D p2)
    {
        auto d = std::make_unique<HVPDim>(&gDimenData);
        d->m_flags.SetSubType(kind);
        const Pt3D pts[3] = {p0, p1, p2};
        d->AssignPts(pts, 3);
        return d;
    }
    // A dimension of any kind from the defaults, without points.
    // Links `child` to `d` as what depends on it, not due yet, and picks
    // definition point `picked` of d unless it is negative.
    static void dependantAndPick(DimenClass& d, EntData& child, long picked)
    {
        LINK_AddPCLink(&d, &child, LINK_DIMENSION, 0, 1);
        child.m_flags.SetRegenDue(0);
        if (picked >= 0) d.SetSelectPIds(1, &picked, 1);
    }
    static std::unique_ptr<DimenClass> ofKind(unsigned char kind)
    {
        auto d = std::make_unique<DimenClass>(&gDimenData);
        d->m_flags.SetSubType(kind);
        return d;
    }

    // Puts entities in a drawing view whose scale is `scale`.
    void inDrawingViewOfScale(double scale)
    {
        static double viewScale = 1;
        viewScale = scale;
        ENT_Hooks().drawingViewScale = [](AuxViewClass*) { return viewScale; };
        ENT_State().activeAuxView = reinterpret_cast<AuxViewClass*>(&viewScale);
    }

private:
    InternationalString* m_savedStrings = nullptr;
    std::unique_ptr<InternationalString> m_strings;
    UserPrefs* m_savedPrefs = nullptr;
    std::unique_ptr<UserPrefs> m_prefs;
    DimStdDefs* m_savedTable = nullptr;
    DimenStruct m_savedDefaults;
    AuxViewClass* m_savedAuxView = nullptr;
    DimensionHooks m_dimensionHooks;
};
