// The equation dialog: which variables show for a sketch and a filter, the
// entry row, renames and deletions, value cells selecting their dimension,
// the loop check over the relations (once per variable, however the graph
// is shaped), the layout, and the dialog's life from the Window menu.
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

#include "dimensions/dimension.h"
#include "entities/solids/solid.h"
#include "sketch/constraint_creation.h"
#include "sketch/equation_dialog.h"
#include "sketch_fixture.h"
#include "ui/dialog.h"

namespace sketch_testing {
namespace {

// Holds what the replaced loop report hook received: the number of calls and the text of the
// latest one, so a test can tell one message from several.
struct Reported {
    int shown = 0;
    std::string text;
};
// The hook lambdas capture nothing, so they reach the running test's Reported through this
// pointer. It points at a fixture member and is set only between SetUp and TearDown.
Reported* gReported = nullptr;

class EquationDialogTest : public SketchTest {
protected:
    void SetUp() override
    {
        SketchTest::SetUp();
        reported = Reported{};
        gReported = &reported;
        EQUDLG_Hooks().showLoopReport = [](const char* text, const char*) {
            ++gReported->shown;
            gReported->text = text;
        };
        // The whole hook table is copied before one entry is replaced, so that TearDown can put
        // every entry back in one assignment.
        savedDlgc = DLGC_Hooks();
        DLGC_Hooks().checkMenuItem = [](unsigned menu, unsigned item, bool on) {
            if (gChecks != nullptr) (*gChecks)[{menu, item}] = on;
        };
        gChecks = &checks;
        // Keeps the last value passed, not a count. A test that checks a later step sets gChanged
        // back to 0 first, or it would read the mark left by an earlier edit.
        ENT_Hooks().setFileChanged = [](short c) { gChanged = c; };
        gChanged = 0;
    }
    void TearDown() override
    {
        // The dialog goes first, while the hooks and the pointers they use still refer to live
        // members of the fixture. The base class is torn down last.
        DLG_Equation(0);
        DLGC_Hooks() = savedDlgc;
        gChecks = nullptr;
        gReported = nullptr;
        SketchTest::TearDown();
    }
    // Makes a variable and adds it to the document's list without going through the grid. An owner
    // of 0 makes it global. The strings are copied with strcpy, so both must fit the arrays in
    // VarEquation. The relations an expression implies are not added here; tests that need them
    // add them to varList themselves.
    VarEquation* variable(const char* name, short kind, long owner = 0, const char* expression = "1")
    {
        auto* v = new VarEquation(kind);
        std::strcpy(v->name, name);
        std::strcpy(v->equation, expression);
        v->ownerId = owner;
        v->equType = 2;
        DCM_AddVariable(v);
        return v;
    }
    // A dimension of that name and its length variable.
    DimenClass* dimensionWithVariable(const char* name)
    {
        auto* dim = new DimenClass();
        // The name is the only link set up between the dimension and its variable: both get the
        // same string, and neither gets a pointer to the other.
        dim->SetPartName(name);
        thelist->Insert(dim);
        variable(name, VAR_KIND_DISTANCE);
        return dim;
    }
    // Shows the dialog and refreshes it, then hands out its grid. The pointer is good only until
    // DLG_Equation(0) takes the dialog down.
    qozGridControl* openGrid()
    {
        DLG_Equation(1);
        // ASSERT_NE returns without a value and compiles only in void functions; this helper
        // returns the grid, hence EXPECT_NE.
        EXPECT_NE(_pEquationDlg, nullptr);
        _pEquationDlg->Update(0);
        return _pEquationDlg->grid;
    }
    void setFilter(unsigned value)
    {
        unsigned index = 0;
        // The entry is chosen by its user data, the same filter number that _VarIsDisplayed takes,
        // not by its position. No event is sent, so the change handler is called by hand on the
        // next line.
        _pEquationDlg->filterDD->SetCurItemByUserData(value, index);
        _pEquationDlg->HandleDDNameChange(1);
    }
    // Types `text` into a cell as the in-place editor hands it over.
    bool type(qozGridControl* g, short row, short col, const char* text)
    {
        // _ipeSetText is given only the text, so the target cell has to be made current first. The
        // result tells whether the cell took the text.
        g->_SetCurRowCol(row, col);
        g->EndInPlaceEdit(0);
        // _ipeSetText wants a writable buffer, which the const text is not; the copy lives until
        // the call has returned.
        std::string copy = text;
        return g->_ipeSetText(copy.data());
    }

    static inline std::map<std::pair<unsigned, unsigned>, bool>* gChecks = nullptr;
    static inline short gChanged = 0;
    std::map<std::pair<unsigned, unsigned>, bool> checks;
    Reported reported;
    DialogUiHooks savedDlgc;
};

TEST_F(EquationDialogTest, VariablesShowBySketchAndFilter)
{
    VarEquation length(VAR_KIND_DISTANCE), angle(VAR_KIND_ANGLE), diameter(VAR_KIND_DIAMETER),
        radius(VAR_KIND_RADIUS), user(VAR_KIND_USER), global(VAR_KIND_USER);
    // Five variables belong to sketch 7 and one, with owner 0, to none. The two lines below stand
    // in as sketches 7 and 8, since the check needs just an entity with an id.
    length.ownerId = angle.ownerId = diameter.ownerId = radius.ownerId = user.ownerId = 7;
    global.ownerId = 0;
    LineClass* other = line(Pt3D(), Pt3D(1, 0, 0));
    other->SetId(8);
    LineClass* own = line(Pt3D(), Pt3D(1, 0, 0));
    own->SetId(7);
    struct Case {
        const VarEquation* v;
        const EntData* sketch;
        unsigned filter;
        bool shown;
    };
    // With filter 0 every kind passes, 1 takes distances, 2 diameters and radii, 3 angles and 4
    // user variables. Ownership is checked as well: the user variable of sketch 7 is hidden for
    // sketch 8, while the global one shows there under filter 4 but not under 1.
    const Case cases[] = {
        {&length, nullptr, 0, true},  {&length, own, 1, true},    {&length, own, 3, false},
        {&angle, own, 3, true},       {&diameter, own, 2, true},  {&radius, own, 2, true},
        {&user, own, 4, true},        {&user, other, 4, false},   {&global, other, 4, true},
        {&global, other, 1, false},   {&length, other, 0, false}, {nullptr, nullptr, 0, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(_VarIsDisplayed(k.v, k.sketch, k.filter, 1), k.shown)
            << (k.v != nullptr ? k.v->varKind : -1) << " filter " << k.filter;
}

TEST_F(EquationDialogTest, AngleFilterShowsOnlyAngleRowsNumberedAmongThemselves)
{
    // The kinds alternate so that rows and list places differ once filtered: A1 and A2 stand at
    // places 1 and 3 but become rows 0 and 1. A row used directly as a list index would give D1.
    variable("D1", VAR_KIND_DISTANCE);
    VarEquation* a1 = variable("A1", VAR_KIND_ANGLE);
    variable("D2", VAR_KIND_DISTANCE);
    VarEquation* a2 = variable("A2", VAR_KIND_ANGLE);
    qozGridControl* g = openGrid();
    EXPECT_EQ(g->RowCount(), 4);
    setFilter(3);
    EXPECT_EQ(g->RowCount(), 2);
    EXPECT_EQ(g->RowToEquation(0), a1);
    EXPECT_EQ(g->RowToEquation(1), a2);
    EXPECT_EQ(g->RowToEquation(2), nullptr);
    EXPECT_EQ(g->RowToEquation(-1), nullptr);
}

TEST_F(EquationDialogTest, RowsPastAShortAreCountedAndFound)
{
    VarEquation* last = nullptr;
    // A signed 16-bit row number ends at 32767, so 40000 variables put the last row, 39999, well
    // beyond it.
    for (int i = 0; i < 40000; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "v%d", i);
        last = variable(name, VAR_KIND_USER);
    }
    qozGridControl* g = openGrid();
    EXPECT_EQ(g->RowCount(), 40000);
    EXPECT_EQ(g->RowToEquation(39999), last);
    EXPECT_EQ(g->NameToIndex("v39999", 0), 39999);
}

TEST_F(EquationDialogTest, ANameInTheEntryRowMakesAUserVariable)
{
    qozGridControl* g = openGrid();
    // With no variables, row 0 is the entry row. Once a name is accepted there it becomes the
    // variable's row and the entry row moves to row 1, which is why the blank names below are
    // typed into row 1.
    ASSERT_EQ(g->RowCount(), 0);
    EXPECT_TRUE(type(g, 0, 0, "width"));
    ASSERT_EQ(g->RowCount(), 1);
    VarEquation* v = DCM_FindVariable("width");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->varKind, VAR_KIND_USER);
    EXPECT_STREQ(v->equation, "0");
    EXPECT_EQ(v->value, 0.0);
    EXPECT_EQ(gChanged, 1) << "the document is changed";

    g->_SetCurRowCol(0, 1);
    qozRect r;
    EXPECT_FALSE(g->_ipeGetBounds(r)) << "the value column opens no editor";
    EXPECT_FALSE(g->InPlaceEditIsActive());

    EXPECT_TRUE(type(g, 0, 2, "2*3"));
    EXPECT_NEAR(v->value, 6.0, 1e-12);
    EXPECT_FALSE(type(g, 5, 2, "1")) << "a cell without a variable refuses";

    // A blank name is refused in the entry row and for a rename.
    for (const char* blank : {"", "  "}) {
        SCOPED_TRACE(std::string("\"") + blank + "\"");
        EXPECT_FALSE(type(g, 1, 0, blank));
        EXPECT_EQ(g->RowCount(), 1) << "no variable made";
        EXPECT_FALSE(type(g, 0, 0, blank));
        EXPECT_STREQ(v->name, "width") << "the name kept";
    }
}

TEST_F(EquationDialogTest, LoopIsReportedForBothAndNothingPropagates)
{
    VarEquation* a = variable("A", VAR_KIND_USER, 0, "0");
    VarEquation* b = variable("B", VAR_KIND_USER, 0, "0");
    VarEquation* c = variable("C", VAR_KIND_USER, 0, "0");
    qozGridControl* g = openGrid();
    ASSERT_EQ(g->RowCount(), 3);
    // C is made to depend on B before B changes, so that a wrong propagation would show in C. B is
    // still 0 here, which gives C the value 10 and, on the next line, A the value 1.
    EXPECT_TRUE(type(g, 2, 2, "B + 10"));  // C uses B
    EXPECT_TRUE(type(g, 0, 2, "B + 1"));
    EXPECT_EQ(reported.shown, 0);
    EXPECT_NEAR(a->value, 1.0, 1e-12);
    // This closes the loop, as A uses B and B now uses A. B is still evaluated once, from A = 1,
    // to 2. Had the change travelled on, A would have become 3 and C 12.
    EXPECT_TRUE(type(g, 1, 2, "A * 2"));
    EXPECT_EQ(reported.shown, 1) << "one message";
    EXPECT_NE(reported.text.find("A = B + 1"), std::string::npos) << reported.text;
    EXPECT_NE(reported.text.find("( B , A )"), std::string::npos) << reported.text;
    EXPECT_NE(reported.text.find("B = A * 2"), std::string::npos);
    EXPECT_NE(reported.text.find("( A , B )"), std::string::npos);
    EXPECT_STREQ(b->equation, "A * 2") << "B keeps its expression";
    EXPECT_NEAR(b->value, 2.0, 1e-12) << "and its value";
    EXPECT_NEAR(c->value, 10.0, 1e-12) << "nothing propagated to C";
    EXPECT_NEAR(a->value, 1.0, 1e-12);
}

TEST_F(EquationDialogTest, LatticeAndChainAreCheckedOnceAndCyclesFromAFileEnd)
{
    VarRelations relations;
    std::vector<std::unique_ptr<VarEquation>> vars;
    auto user = [&](const std::string& name) {
        // The vector may move its unique_ptrs as it grows, but the variables stay where they are,
        // so the raw pointers gathered in users remain valid.
        vars.push_back(std::make_unique<VarEquation>(VAR_KIND_USER));
        std::strcpy(vars.back()->name, name.c_str());
        return vars.back().get();
    };
    // A diamond lattice of 20 levels: each level's two names use both of the
    // level below, 2^20 paths from the top.
    std::vector<const VarEquation*> users;
    for (int level = 0; level < 20; ++level)
        for (const char* side : {"l", "r"}) {
            const std::string name = side + std::to_string(level);
            users.push_back(user(name));
            // The first name given to Add is the user, the second the one it uses. The lowest
            // level uses nothing. That makes only 76 relations, but a search that does not
            // remember finished names doubles its work at each level.
            if (level + 1 < 20)
                for (const char* below : {"l", "r"}) relations.Add(name, below + std::to_string(level + 1));
        }
    // A chain 30 deep.
    for (int i = 0; i < 30; ++i) {
        users.push_back(user("c" + std::to_string(i)));
        if (i + 1 < 30) relations.Add("c" + std::to_string(i), "c" + std::to_string(i + 1));
    }
    EXPECT_EQ(DCM_EquationLoopReport(users, relations), "") << "no loop";

    // Relations read from a file may hold a cycle the grid never made.
    relations.Add("c29", "c0");
    const std::string report = DCM_EquationLoopReport(users, relations);
    EXPECT_NE(report.find("c0 = "), std::string::npos);

    VarEquation* x = variable("x", VAR_KIND_USER, 0, "y + 1");
    VarEquation* y = variable("y", VAR_KIND_USER, 0, "x + 1");
    // DCM_UpdateRelatedEquations works on the document's own list, so this cycle goes into varList
    // and not into the local relations above.
    varList->relations.Add("x", "y");
    varList->relations.Add("y", "x");
    EXPECT_EQ(DCM_UpdateRelatedEquations("x"), 1) << "y once, then the walk ends at x";
    (void)x;
    (void)y;
}

TEST_F(EquationDialogTest, RenamingAVariableRenamesItsDimension)
{
    DimenClass* dim = dimensionWithVariable("D1");
    qozGridControl* g = openGrid();
    EXPECT_TRUE(type(g, 0, 0, "depth"));
    char name[256] = {};
    dim->GetPartName(name, 255);
    EXPECT_STREQ(name, "depth");
    EXPECT_NE(DCM_FindVariable("depth"), nullptr);
    EXPECT_EQ(gChanged, 1) << "the document is changed";

    // One undo command brings back both names; redo renames them again.
    gChanged = 0;
    UNDO_UndoCmd(0);
    dim->GetPartName(name, 255);
    EXPECT_STREQ(name, "D1");
    EXPECT_NE(DCM_FindVariable("D1"), nullptr);
    EXPECT_EQ(DCM_FindVariable("depth"), nullptr);
    // gChanged was cleared before the undo, so this 1 comes from the undo itself: taking an edit
    // back also counts as a change to the document.
    EXPECT_EQ(gChanged, 1);
    UNDO_RedoCmd(0);
    dim->GetPartName(name, 255);
    EXPECT_STREQ(name, "depth");
    EXPECT_NE(DCM_FindVariable("depth"), nullptr);
}

TEST_F(EquationDialogTest, ValueClickSelectsTheDimensionAndDeleteClearsTheLastHighlight)
{
    DimenClass* dim = dimensionWithVariable("D1");
    qozGridControl* g = openGrid();
    qozRect c;
    ASSERT_TRUE(g->GetClientBounds(c));
    qozEvent click(EVT_MOUSEBTN, 0, g);
    click.modifiers = EVTMOD_LBUTTON_DOWN;
    // The pointer comes in screen coordinates, as the dialog hands it on.
    qozPoint at{static_cast<short>(g->col1Left + 10), static_cast<short>(c.top + 5)};
    const qozPoint inDialog = at;
    ASSERT_TRUE(_pEquationDlg->ClientToScreen(at));
    // Without an offset between client and screen coordinates, a click handler that forgot to
    // convert the point would pass unnoticed.
    ASSERT_NE(at.y, inDialog.y) << "the dialog stands away from the screen's corner";
    click.position = at;
    g->_OnMouseBtn(_pEquationDlg, click);
    EXPECT_EQ(g->Hilite(), 0) << "the row highlighted";
    EXPECT_EQ(dim->m_flags.selected != 0, true) << "the dimension of that name selected";

    gChanged = 0;
    qozEvent del(EVT_KEYDOWN, 0, g);
    // Key 8 is the ASCII backspace. It deletes the highlighted row, here the one the click has
    // just chosen.
    del.key = 8;
    g->_OnKeyDown(_pEquationDlg, del);
    EXPECT_EQ(DCM_FindVariable("D1"), nullptr) << "variable removed";
    EXPECT_EQ(g->RowCount(), 0);
    EXPECT_EQ(g->Hilite(), -1) << "highlight cleared";
    EXPECT_EQ(gChanged, 1);

    UNDO_UndoCmd(0);
    EXPECT_NE(DCM_FindVariable("D1"), nullptr) << "undo brings the variable back";
    EXPECT_EQ(g->RowCount(), 1);
    UNDO_RedoCmd(0);
    EXPECT_EQ(DCM_FindVariable("D1"), nullptr);
}

// Undoing a deletion puts the variable back at its place in the list, with
// the relations that named it; redo takes it out again.
TEST_F(EquationDialogTest, UndoingADeletionPutsTheVariableBackInItsPlaceWithItsRelations)
{
    variable("A", VAR_KIND_USER, 0, "2");
    VarEquation* b = variable("B", VAR_KIND_USER, 0, "A + 1");
    variable("C", VAR_KIND_USER, 0, "B * 2");
    varList->relations.Add("B", "A");
    varList->relations.Add("C", "B");
    // Joins the names in list order, so that one string shows both which variables exist and where
    // they stand.
    const auto names = [] {
        std::string out;
        for (long i = 0; i < varList->Count(); ++i) out += static_cast<VarEquation*>(varList->At(i))->name;
        return out;
    };
    qozGridControl* g = openGrid();
    g->SetHilite(1);
    qozEvent del(EVT_KEYDOWN, 0, g);
    del.key = 8;
    g->_OnKeyDown(_pEquationDlg, del);
    ASSERT_EQ(names(), "AC");
    EXPECT_EQ(varList->relations.Count(), 0) << "the relations that named B went with it";

    UNDO_UndoCmd(0);
    EXPECT_EQ(names(), "ABC") << "back in its place, not last";
    // The undo gives back the very same object, so pointers to B taken before the deletion match
    // again.
    EXPECT_EQ(g->RowToEquation(1), b);
    EXPECT_TRUE(varList->relations.Holds("B", "A"));
    EXPECT_TRUE(varList->relations.Holds("C", "B"));
    UNDO_RedoCmd(0);
    EXPECT_EQ(names(), "AC");
    // A second undo after the redo shows that the place in the list survives a full round trip.
    UNDO_UndoCmd(0);
    EXPECT_EQ(names(), "ABC");
}

TEST_F(EquationDialogTest, LayoutFollowsTheClientSize)
{
    qozRect r[8];
    // The rectangles read left, top, right, bottom. Several follow the client size: 285 is 290
    // less a margin of 5, 320 is 325 less 5, and the last one, 88 wide, is centred, as (290 - 88)
    // / 2 = 101.
    EQU_CtrlRects(290, 325, r);
    const qozRect expected[8] = {{5, 5, 123, 320},  {167, 5, 285, 320}, {129, 8, 164, 21}, {5, 30, 65, 43},
                                 {67, 30, 127, 43}, {129, 30, 285, 43}, {5, 44, 285, 295}, {101, 300, 189, 320}};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(r[i], expected[i]) << "rectangle " << i;
    EQU_CtrlRects(100, 100, r);
    // This heading starts at 129, already beyond a client width of 100, so no valid rectangle is
    // left for it.
    EXPECT_FALSE(r[5].IsValid()) << "a heading past the right edge is not made";
}

TEST_F(EquationDialogTest, WindowCommandShowsAndHidesWithItsCheck)
{
    const std::pair<unsigned, unsigned> item{138, 21};
    // The argument -2 toggles: it creates the dialog when there is none, hides it when shown and
    // shows it again when hidden. Only 0 destroys it and clears _pEquationDlg.
    DLG_Equation(-2);
    ASSERT_NE(_pEquationDlg, nullptr);
    EXPECT_TRUE(_pEquationDlg->IsManaged());
    EXPECT_TRUE(checks[item]) << "the Window menu item is checked";
    DLG_Equation(-2);
    EXPECT_FALSE(_pEquationDlg->IsManaged()) << "hidden, kept";
    EXPECT_FALSE(checks[item]);
    DLG_Equation(-2);
    EXPECT_TRUE(_pEquationDlg->IsManaged());
    DLG_Equation(0);
    EXPECT_EQ(_pEquationDlg, nullptr);
}

TEST_F(EquationDialogTest, ApplyMarksTheSketchesDue)
{
    Pt3D n(0, 0, 1), x(1, 0, 0);
    EntData* plane = nullptr;
    SolidClass* s = Create2DSketchEntity(Pt3D(), n, x, &plane);
    ASSERT_NE(s, nullptr);
    // Cleared after the sketch is made, so that a set flag below can only come from
    // DCM_UpdateAllSketches.
    s->m_flags.regenDue = 0;
    DCM_UpdateAllSketches(nullptr);
    EXPECT_NE(s->m_flags.regenDue, 0) << "due for regeneration";
}

}  // namespace
}  // namespace sketch_testing
