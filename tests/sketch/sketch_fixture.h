// The fixture of the sketch tests: a headless drawing window with its
// document (entities, layers, construction plane, variables and an undo
// list), the shipped strings, the kernel and the curves, the sketch slots
// installed, and the process-wide state of sketches put back between tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/edition.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/upcalls.h"
#include "display/render_options.h"
#include "display/window_hooks.h"
#include "document/document_file.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/document_variables.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_stream.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "entities/solids/solid_install.h"
#include "entities/solids/solid_regen.h"
#include "entities/surfaces/surface_hooks.h"
#include "entities/surfaces/surface_install.h"
#include "input/pump_fixture.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "dimensions/dimension_text.h"
#include "edit/corner_operations.h"
#include "sketch/constraint.h"
#include "sketch/constraint_colours.h"
#include "sketch/constraint_kit.h"
#include "sketch/equation_dialog.h"
#include "sketch/relations.h"
#include "sketch/sketch_geometry.h"
#include "sketch/sketch_install.h"
#include "sketch/sketch_mode.h"
#include "sketch/variables.h"
#include "tools/context/context_menus.h"
#include "tools/entities/selection_menus.h"

namespace sketch_testing {

// Each test runs against real hook implementations and a document whose undo list and variables
// are members of the fixture. SetUp() copies the hook tables first, installs the modules, attaches
// the two members to the drawing and makes it current. TearDown() goes the other way: it leaves
// sketch mode, empties the document while the hooks still work, puts the tables back and clears
// the pointers to the members before they are destroyed. The helpers below create entities and
// constraints in the current document, and TempStream gives the file tests a stream that closes
// itself.
class SketchTest : public pump_testing::PumpTest {
protected:
    void SetUp() override
    {
        PumpTest::SetUp();
        ASSERT_TRUE(shipped.LoadFile(KESTRO_SHIPPED_STRINGS)) << KESTRO_SHIPPED_STRINGS;
        savedStrings = SS;
        SS = &shipped;
        // The tables are copied whole and before the first install call below, since afterwards
        // they would already hold the slots of this fixture.
        savedEnt = ENT_Hooks();
        savedDoc = DOC_Hooks();
        savedBase = BASE_Upcalls();
        savedLayer = LAYER_Hooks();
        savedInput = INPUT_Hooks();
        savedView = VIEW_Upcalls();
        savedWindow = WINDOW_Hooks();
        savedContext = CTX_Hooks();
        savedSelMenu = SELMENU_Hooks();
        savedReaders = KERNEL_CurveReaders();
        savedMakers = KERNEL_EntityMakers();
        savedSurf = SURF_Hooks();
        savedUndoHooks = UNDO_Hooks();
        savedCorner = CORNER_Hooks();
        savedSelect = SELECT_Hooks();
        savedDimen = DIMEN_Hooks();
        savedEquDlg = EQUDLG_Hooks();
        // Cleaning up before starting gives each test a fresh kernel, whatever ran earlier in the
        // process.
        GEI_CleanUp();
        GEI_Init();
        // Nobody can answer an error dialog in a headless run, so kernel errors must show only as
        // return values.
        GEI_SetShowErrorDialog(0);
        CURVE_InstallHooks();
        SURF_InstallHooks();
        SOLIDS_InstallHooks();
        SKETCH_InstallHooks();
        UNDO_InstallHooks();
        ENT_State().linkRegenEnabled = 1;
        // Both members must be attached before makeCurrent(), which sets the globals `undo` and
        // `varList` from the drawing. The two assertions below check that it did.
        drawing->Undo = &undoList;
        drawing->VarList = &variables;
        makeCurrent(drawing);
        ASSERT_EQ(undo, &undoList);
        ASSERT_EQ(varList, &variables);
        cp = plane.get();
        // The render options are created once if there are none and are kept for later tests.
        if (RenderOptions == nullptr) RenderOptions = new RenderClass(false);
        // Sketch state, the variable check and the colours are global, so they are reset here as
        // well as in TearDown(). A test then does not depend on the one before it.
        SKETCH_ResetState();
        DCM_EndCheckVariable();
        DCM_ResetColours();
    }
    void TearDown() override
    {
        // A test that stopped early may still be in sketch mode. It is left first, while the hooks
        // and the document are in place.
        if (sketchData.active != 0) ExitSketchMode();
        DLG_Equation(0);
        DCM_EndSketchSystem();
        SKETCH_ResetState();
        DCM_EndCheckVariable();
        DCM_ResetColours();
        // This pops until nothing is left, so tests may push editions without popping them.
        while (rtiMgr.PopRuntimeFlavor() != 0) {}
        undoList.Clear();
        variables.Clear();
        // The document's objects go while the hook that frees the solver
        // nodes they carry is still installed.
        doc.entities->FreeList(1);
        ENT_Hooks() = savedEnt;
        DOC_Hooks() = savedDoc;
        BASE_Upcalls() = savedBase;
        LAYER_Hooks() = savedLayer;
        VIEW_Upcalls() = savedView;
        WINDOW_Hooks() = savedWindow;
        CTX_Hooks() = savedContext;
        SELMENU_Hooks() = savedSelMenu;
        SURF_Hooks() = savedSurf;
        UNDO_Hooks() = savedUndoHooks;
        CORNER_Hooks() = savedCorner;
        SELECT_Hooks() = savedSelect;
        DIMEN_Hooks() = savedDimen;
        EQUDLG_Hooks() = savedEquDlg;
        // The accessor returns the slot itself, which is emptied here rather than put back from a
        // saved copy.
        SOLID_SketchRegenerator() = nullptr;
        // The window does not own the test's variables and undo list.
        drawing->VarList = nullptr;
        drawing->Undo = nullptr;
        // The globals would otherwise point at members that are destroyed with the fixture.
        varList = nullptr;
        undo = nullptr;
        // `shipped` is a member too, so the global string table must stop pointing at it.
        SS = savedStrings;
        PumpTest::TearDown();
        // This table and the kernel readers and makers are put back only after the base class has
        // finished, so nothing its teardown does to them remains.
        INPUT_Hooks() = savedInput;
        KERNEL_CurveReaders() = savedReaders;
        KERNEL_EntityMakers() = savedMakers;
        for (EntType t : {ENT_LINE, ENT_POINT, ENT_CIRCLE, ENT_ELLIPSE, ENT_CONIC, ENT_KERNEL_CURVE, ENT_CONSTRAINT,
                          ENT_SOLID, ENT_FREEFORM_SURFACE})
            ENT_RegisterKind(t, nullptr);
        GEI_CleanUp();
    }

    template <typename T>
    T* add(T* e)
    {
        // The entity is regenerated before the document sees it. The same pointer comes back, so a
        // test can create and keep it in one expression; the document frees it in TearDown().
        e->Regen();
        thelist->Insert(e);
        return e;
    }
    LineClass* line(Pt3D a, Pt3D b) { return add(new LineClass(a, b)); }
    void select(EntData* e) { gSelect->SelectOne(e, 0, 1, 0); }
    // A constraint of the kind on one or two entities (first parent first),
    // with its point ids and value, in the document.
    DCMClass* constrain(short kind, EntData* a, EntData* b, long id1 = -10, long id2 = -10, double value = 0)
    {
        auto* c = new DCMClass(kind);
        c->pointId1 = id1;
        c->pointId2 = id2;
        c->value = value;
        // The order of the links is the order of the parents: `a` can later be fetched as parent 1
        // and `b` as parent 2. A null entity is skipped, which gives a constraint on one curve.
        if (a != nullptr) LINK_AddPCLink(a, c, LINK_CONSTRAINTS, 0, 1);
        if (b != nullptr) LINK_AddPCLink(b, c, LINK_CONSTRAINTS, 0, 1);
        thelist->Insert(c);
        return c;
    }

    static std::string text(unsigned n) { return ISTR_Text(n); }

    InternationalString shipped;
    InternationalString* savedStrings = nullptr;
    UndoList undoList;
    VarListClass variables;
    EntHooks savedEnt;
    DocumentHooks savedDoc;
    BaseUpcalls savedBase;
    LayerHooks savedLayer;
    InputHooks savedInput;
    ViewUpcalls savedView;
    WindowHooks savedWindow;
    ContextHooks savedContext;
    SelectionMenuHooks savedSelMenu;
    KernelCurveReaders savedReaders;
    KernelEntityMakers savedMakers;
    SurfaceHooks savedSurf;
    UndoHooks savedUndoHooks;
    CornerHooks savedCorner;
    SelectHooks savedSelect;
    DimensionHooks savedDimen;
    EquationDialogHooks savedEquDlg;
};

// A temporary stream, closed with the holder.
struct TempStream {
    // tmpfile() opens the stream for both writing and reading and returns null on failure, which
    // the destructor allows for. The C library needs a rewind or seek between writing and reading.
    TempStream() : f(std::tmpfile()) {}
    ~TempStream()
    {
        if (f != nullptr) std::fclose(f);
    }
    // Two holders of one stream would close it twice, so copying is ruled out.
    TempStream(const TempStream&) = delete;
    TempStream& operator=(const TempStream&) = delete;
    std::string contents() const
    {
        std::string out;
        std::rewind(f);
        // `c` is an int so that a byte of 255 is not taken for EOF.
        for (int c; (c = std::fgetc(f)) != EOF;) out.push_back(static_cast<char>(c));
        std::rewind(f);
        return out;
    }
    std::FILE* f;
};

}  // namespace sketch_testing
