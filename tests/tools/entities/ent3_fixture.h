// The fixture of the entity commands' tests over a document of curves: the
// input pump's windows and script, the shipped strings, the curve kinds
// with the kernel, the selection hooks and an undo list for the drawing.
#pragma once

#include <gtest/gtest.h>

#include "base/international_strings.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_stream.h"
#include "entities/curves/curve_install.h"
#include "input/curve_document_fixture.h"
#include "kernel/kernel.h"

namespace ent3_testing {

class Ent3CurvesTest : public pump_testing::CurveDocumentTest {
protected:
    void SetUp() override
    {
        CurveDocumentTest::SetUp();
        savedPen = ENT_State().linePen;
    }
    void TearDown() override
    {
        CurveDocumentTest::TearDown();
        ENT_State().linePen = savedPen;
    }
    // A drag from a model point through a middle point to the end point,
    // released there; with `readOn`, one more event after the release, so
    // that the script ends only when the tool asks again.
    void dragFrom(const Pt3D& from, const Pt3D& to, bool readOn = false)
    {
        const auto [x1, y1] = at(from);
        const auto [x2, y2] = at(to);
        press(x1, y1);
        move(static_cast<short>((x1 + x2) / 2), static_cast<short>((y1 + y2) / 2));
        move(x2, y2);
        release(x2, y2);
        if (readOn) move(x2, y2);
    }
    template <typename T>
    T* add(T* e)
    {
        thelist->Insert(e);
        return e;
    }

    kxLineFont savedPen;
};

} // namespace ent3_testing
