// Shared by the tests of regeneration, undo, feature histories, instances
// and the utilities: a document list that is `thelist`, an undo list with
// its slots, the shipped strings, a note catcher, and chains of boxes and
// plain solids made through the bridge.
#pragma once

#include <string>
#include <vector>

#include "base/international_strings.h"
#include "base/math/matrix4.h"
#include "display/window_hooks.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/curves/point.h"
#include "entities/solids/feature_params.h"
#include "entities/solids/feature_regen.h"
#include "entities/solids/solid_regen.h"
#include "solid_fixture.h"

namespace solid_testing {

// A feature kind that no regenerator knows: its regeneration keeps the body
// it has, so a chain of them stands for any history.
inline constexpr unsigned char kStandIn = 199;

class RegenTest : public SolidTest {
protected:
    void SetUp() override
    {
        SolidTest::SetUp();
        savedList = thelist;
        thelist = &doc;
        savedUndo = undo;
        undo = &undoList;
        layerHooks = LAYER_Hooks();
        windowHooks = WINDOW_Hooks();
        UNDO_InstallHooks();
        ASSERT_TRUE(strings.LoadFile(KESTRO_SHIPPED_STRINGS));
        savedStrings = SS;
        SS = &strings;
        for (int i = 0; i < SOLID_RegeneratorCount; ++i) regenerators[i] = SOLID_Regenerators()[i];
        notes().clear();
        ENT_Hooks().alertNote = [](const char* text, const char*) { notes().push_back(text); };
        savedBatch = ENT_State().linkBatchState;
    }
    void TearDown() override
    {
        for (int i = 0; i < SOLID_RegeneratorCount; ++i) SOLID_Regenerators()[i] = regenerators[i];
        undoList.Clear();
        doc.FreeList(1);
        thelist = savedList;
        undo = savedUndo;
        SS = savedStrings;
        LAYER_Hooks() = layerHooks;
        WINDOW_Hooks() = windowHooks;
        ENT_State().linkBatchState = savedBatch;
        ENT_State().linkRegenEnabled = 1;
        SolidTest::TearDown();
    }

    static std::vector<std::string>& notes()
    {
        static std::vector<std::string> list;
        return list;
    }

    // A box (block 120) with its body, in the document.
    SolidClass* box(Pt3D centre = Pt3D(0, 0, 0), double size = 2)
    {
        SolidClass* s = block(centre, size, size, size).release();
        doc.Insert(s);
        return s;
    }
    // A solid of a sub-type without a body, in the document.
    SolidClass* add(unsigned char sub, const char* name = nullptr)
    {
        auto* s = new SolidClass();
        s->m_flags.SetSubType(sub);
        if (name != nullptr) s->SetName(name);
        doc.Insert(s);
        return s;
    }
    // A solid of a sub-type carrying a copy of another's body.
    SolidClass* withBodyOf(unsigned char sub, const SolidClass* from, const char* name = nullptr)
    {
        SolidClass* s = add(sub, name);
        GEI_CopyEntity(from, s, 0);
        s->SetEdgeFaceIds(0);
        return s;
    }
    static void history(EntData* parent, EntData* child)
    {
        LINK_AddPCLink(parent, child, LINK_SOLID_UNION, 0, LINK_CLASS_HISTORY);
    }
    // The normal of the face of the id at its middle.
    static Pt3D normalOf(EntData* e, long id)
    {
        Pt3D p, n;
        GEI_SolidPtNorm(e, id, 0.5, 0.5, &p, &n);
        return n;
    }
    // The id of the face of a box that looks along the direction.
    static long faceLooking(EntData* e, const Pt3D& d)
    {
        qozList ids(sizeof(long), 10);
        GEI_GetEntityIds(e, 1, &ids);
        for (long i = 0; i < ids.Count(); ++i) {
            const long id = *static_cast<long*>(ids.Data(i));
            const Pt3D n = normalOf(e, id);
            if (n.x * d.x + n.y * d.y + n.z * d.z > 0.999) return id;
        }
        return -1;
    }
    // A through-all hole of diameter 2 at the point, in the document, on
    // the base when one is given (its first parent, as the hole tool links
    // them); the point entity goes to `point` when asked for.
    HoleClass* throughHole(SolidClass* base, Pt3D at, PointClass** point = nullptr)
    {
        auto* hole = new HoleClass(212, 1, 0);
        doc.Insert(hole);
        hole->SetDiameter(2, 0);
        hole->SetDepth(5, 0);
        if (base != nullptr) LINK_AddPCLink(base, hole, LINK_SOLID_HOLE, 0, LINK_CLASS_HISTORY);
        auto* p = new PointClass(at);
        doc.Insert(p);
        LINK_AddPCLink(p, hole, LINK_FEATURE_LOCATION, 0, LINK_CLASS_ORDINARY);
        if (point != nullptr) *point = p;
        return hole;
    }
    // A chain: a box, then features of `sub` each with a copy of the box's
    // body, named "F2", "F3", ... in order.
    std::vector<SolidClass*> chain(int n, unsigned char sub = kStandIn)
    {
        std::vector<SolidClass*> out{box()};
        out.front()->SetName("F1");
        for (int i = 1; i < n; ++i) {
            const std::string name = "F" + std::to_string(i + 1);
            out.push_back(withBodyOf(sub, out.front(), name.c_str()));
            history(out[i - 1], out[i]);
        }
        return out;
    }
    static Matrix4 translation(double x, double y, double z)
    {
        Matrix4 m;
        m.translate(x, y, z);
        m.Type(MAT_TYPE_TRANSLATION);
        m.Origin(Pt3D(x, y, z));
        return m;
    }
    // The rotation by 90 degrees about the z axis through the origin.
    static Matrix4 quarterTurn()
    {
        Matrix4 m;
        m.m[0][0] = 0, m.m[0][1] = 1, m.m[1][0] = -1, m.m[1][1] = 0;
        m.Type(MAT_TYPE_ROTATION);
        m.Angle(90);
        return m;
    }
    static std::string entry(unsigned n) { return ISTR_Text(n); }

    EntListClass doc;
    UndoList undoList;
    InternationalString strings;
    EntListClass* savedList = nullptr;
    UndoList* savedUndo = nullptr;
    InternationalString* savedStrings = nullptr;
    LayerHooks layerHooks;
    WindowHooks windowHooks;
    SolidRegeneratorRow regenerators[SOLID_RegeneratorCount];
    short savedBatch = 0;
};

}  // namespace solid_testing
