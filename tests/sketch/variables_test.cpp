// The equation variables: conditional nodes, simplifying a text, the
// record and the variables block of the native file.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "base/fileio.h"
#include "sketch_fixture.h"

namespace sketch_testing {
namespace {

// Checks equation variables from the evaluation of one node, through text simplification and
// lookup by name, to saving and reading the variables block. Most tests fill the shared list
// `variables` with objects made here on the heap; the list owns them from then on and deletes
// them. The block tests write to a temporary stream, rewind it and read it back, clearing the list
// first if it was filled. Damaged or foreign records are written field by field, followed by a
// good one that must still be read.
VarEquation* userVariable(const char* name, const char* expression, double value, long owner = 0)
{
    auto* v = new VarEquation(VAR_KIND_USER);
    std::strcpy(v->name, name);
    std::strcpy(v->equation, expression);
    v->equType = 2;
    v->value = value;
    v->ownerId = owner;
    return v;
}

// A conditional node over constant leaves: a linear leaf answers minus its
// constant.
struct Leaf : VarEquation {
    explicit Leaf(double v)
    {
        equType = 1;
        constant = -v;
    }
};

struct ConditionCase {
    short op;
    bool takesThen;
};

class VariableTest : public SketchTest {};

// The value of the condition `op` (a comparison of left and right) choosing
// between then and otherwise.
double conditional(short op, VarEquation& left, VarEquation& right, VarEquation& then, VarEquation& otherwise)
{
    // The tree is put together by hand, without parsing a text, so only the evaluation is tested.
    // It links to the caller's objects by address, and they must outlive the call.
    VarEquation node;
    node.equType = VAR_EQU_CONDITIONAL;
    node.varKind = op;
    node.leftEqu = &left;
    node.rightEqu = &right;
    node.thenEqu = &then;
    node.elseEqu = &otherwise;
    return node.EvaluateEquation(0);
}

TEST_F(VariableTest, ConditionsWithANaNOperandTakeThenOnlyForDiffers)
{
    // Comparisons with NaN are false except "not equal", so only 102 takes the then branch. An
    // operator coded as the negation of its opposite, such as !(l < r) for "at least", would
    // wrongly come out true here.
    const ConditionCase cases[] = {{101, false}, {102, true}, {103, false}, {104, false},
                                   {107, false}, {108, false}, {109, false}};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const ConditionCase& c : cases) {
        Leaf left(nan), right(1.0), then(10.0), otherwise(20.0);
        EXPECT_EQ(conditional(c.op, left, right, then, otherwise), c.takesThen ? 10.0 : 20.0) << "operator " << c.op;
    }
}

TEST_F(VariableTest, ConditionsCompareTheirOperands)
{
    const struct {
        short op;
        double l, r;
        // The pair 2, 2 separates 101 from 102, which must give opposite answers, and 3, 2 does
        // the same for 107 and 108.
        bool takesThen;
    } cases[] = {{101, 2, 2, true},  {102, 2, 2, false}, {103, 2, 2, true},  {104, 3, 2, false},
                 {105, 1, 0, false}, {106, 1, 0, true},  {107, 3, 2, true},  {108, 3, 2, false}};
    for (const auto& c : cases) {
        Leaf left(c.l), right(c.r), then(1.0), otherwise(-1.0);
        EXPECT_EQ(conditional(c.op, left, right, then, otherwise), c.takesThen ? 1.0 : -1.0) << "operator " << c.op;
    }
}

TEST_F(VariableTest, SimplifyPrintsTheValueOrLeavesTheText)
{
    // The variable's value is 2.0, so "Width*2" becomes 4.000000. The name must match in case,
    // which "width*2" shows by staying as it is.
    variables.AddVariable(userVariable("Width", "2", 2.0));
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"2*3", "6.000000"},
        {"Width*2", "4.000000"},
        {"width*2", "width*2"},      // wrong case: no variable, no function
        {"Nothing+1", "Nothing+1"},  // unknown name
        {"1e300", "1e300"},          // 301 digits do not fit the field
    };
    for (const auto& c : cases) {
        char buffer[VAR_EquationSize] = {};
        std::strcpy(buffer, c.text);
        // Fills the bytes after the terminator with junk, so code that reads past the end of the
        // text is noticed. For "2*3" the terminator is at index 3 and the filling starts at 4; the
        // last byte of the buffer stays zero.
        std::memset(buffer + std::strlen(c.text) + 1, 'x', sizeof buffer - std::strlen(c.text) - 2);
        // The result replaces the text in the same buffer, and a text that cannot be evaluated or
        // does not fit must come back unchanged.
        DCM_Simplify(buffer);
        EXPECT_STREQ(buffer, c.expected) << c.text;
    }
}

TEST_F(VariableTest, TheEquationOfADimensionIsItsDisplayedText)
{
    // The hook ignores the dimension it is given and returns a fixed text. The result can
    // therefore only be that text passed on, with prefix and unit kept.
    VAR_DimensionHooks().displayedText = [](DimenClass*) { return std::string("R 2.500 mm"); };
    std::string out;
    EXPECT_EQ(DCM_GetEquFromDim(reinterpret_cast<DimenClass*>(&variables), out), 1);
    EXPECT_EQ(out, "R 2.500 mm");
    // The hooks are global, so they are reset to keep this text out of later tests.
    VAR_DimensionHooks() = VarDimensionHooks{};
}

// The parameter is the stream kind passed to every read and write call, so each test of this suite
// covers both forms of the file.
class VariablesBlock : public SketchTest, public ::testing::WithParamInterface<char> {};

TEST_P(VariablesBlock, UserVariablesSurviveSavingAndReading)
{
    const char kind = GetParam();
    variables.AddVariable(userVariable("Width", "10", 10.0, 7));
    variables.AddVariable(userVariable("Height", "Width/2", 5.0));
    // Set on the second variable only and checked after reading, since userVariable does not set
    // it.
    static_cast<VarEquation*>(variables.At(1))->readOnly = 1;
    TempStream s;
    EXPECT_EQ(DCM_WriteEquations(s.f, kind, 0), 101);
    // With the list emptied, everything found below must have come from the stream.
    variables.Clear();
    std::rewind(s.f);
    EXPECT_EQ(DCM_ReadEquations(s.f, kind, nullptr), 101);
    ASSERT_EQ(variables.Count(), 2);
    auto* w = static_cast<VarEquation*>(variables.At(0));
    auto* h = static_cast<VarEquation*>(variables.At(1));
    EXPECT_STREQ(w->name, "Width");
    EXPECT_STREQ(w->equation, "10");
    EXPECT_EQ(w->value, 10.0);
    EXPECT_EQ(w->ownerId, 7) << "read into an empty document, the stored owner is kept";
    EXPECT_EQ(w->varKind, VAR_KIND_USER);
    EXPECT_STREQ(h->equation, "Width/2");
    EXPECT_EQ(h->readOnly, 1);
    // Reading must also make the variables known by name, not just append them to the list.
    EXPECT_EQ(DCM_FindVariable("Height"), h);
}

TEST_P(VariablesBlock, OwnersAreMappedWhenReadIntoADocumentWithEntities)
{
    const char kind = GetParam();
    // This entity marks the end of the old document. It is passed to the reader, so that only
    // entities added after it count as part of this load.
    LineClass* before = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* owner = line(Pt3D(0, 1, 0), Pt3D(1, 1, 0));
    // The stored owner 40 is matched against this file id and replaced by the entity's id in the
    // document. Owner 41 matches nothing and becomes 0.
    owner->m_fileId = 40;  // its id in the file being read
    variables.AddVariable(userVariable("A", "1", 1.0, 40));
    variables.AddVariable(userVariable("B", "2", 2.0, 41));
    TempStream s;
    DCM_WriteEquations(s.f, kind, 0);
    variables.Clear();
    std::rewind(s.f);
    EXPECT_EQ(DCM_ReadEquations(s.f, kind, before), 101);
    ASSERT_EQ(variables.Count(), 2);
    EXPECT_EQ(static_cast<VarEquation*>(variables.At(0))->ownerId, owner->m_flags.id);
    EXPECT_EQ(static_cast<VarEquation*>(variables.At(1))->ownerId, 0) << "no entity of this load has id 41";
}

TEST_P(VariablesBlock, ARecordOfAnotherVersionIsSkippedAndTheRestRead)
{
    const char kind = GetParam();
    TempStream s;
    // The block begins with the number of records: the foreign one written here and the good one
    // after it.
    FILEIO_write_short(s.f, kind, 2);
    // The position is kept so that the record's size can be filled in once its body is written.
    const long at = FILEIO_GetDataPos(s.f, kind);
    FILEIO_write_short(s.f, kind, 2);  // version 2
    FILEIO_write_long(s.f, kind, 99);
    FILEIO_write_double(s.f, kind, 1.5);
    // The size lets the reader step over a body it cannot interpret and land exactly on the next
    // record.
    FILEIO_SetDataSize(s.f, kind, at);
    VarEquation after;
    std::strcpy(after.name, "After");
    after.WriteOther(s.f, kind, 0);
    std::rewind(s.f);
    EXPECT_EQ(DCM_ReadEquations(s.f, kind, nullptr), 101);
    ASSERT_EQ(variables.Count(), 1);
    EXPECT_STREQ(static_cast<VarEquation*>(variables.At(0))->name, "After");
}

TEST_P(VariablesBlock, ANameLongerThanItsFieldIsRefusedAndTheRestRead)
{
    const char kind = GetParam();
    TempStream s;
    FILEIO_write_short(s.f, kind, 2);
    const long at = FILEIO_GetDataPos(s.f, kind);
    // Version 1 is accepted, unlike the 2 of the test above, so the reader goes into the body and
    // meets the long name there.
    FILEIO_write_short(s.f, kind, 1);
    FILEIO_write_start(s.f, kind, "Equation");
    FILEIO_write_long(s.f, kind, 0);
    FILEIO_write_short(s.f, kind, 2);
    FILEIO_write_short(s.f, kind, 5);
    FILEIO_write_double(s.f, kind, 0.0);
    FILEIO_write_short(s.f, kind, 0);
    FILEIO_write_bool(s.f, kind, false);
    FILEIO_write_bool(s.f, kind, false);
    // The length comes before the characters, so the reader can refuse 400 before copying anything
    // into the fixed name field.
    FILEIO_write_short(s.f, kind, 400);
    const std::string longName(400, 'n');
    FILEIO_write_rawdata(s.f, kind, longName.data(), 400);
    // The length counts the terminator: "0" is one character and its null, two bytes in all.
    FILEIO_write_short(s.f, kind, 2);
    FILEIO_write_rawdata(s.f, kind, "0", 2);
    FILEIO_write_end(s.f, kind);
    // The size is correct although the name is refused, so the reader can still find the record
    // that follows.
    FILEIO_SetDataSize(s.f, kind, at);
    VarEquation after;
    std::strcpy(after.name, "After");
    after.WriteOther(s.f, kind, 0);
    std::rewind(s.f);
    EXPECT_EQ(DCM_ReadEquations(s.f, kind, nullptr), 101);
    // On failure the start of the stream is printed, to show what was written.
    ASSERT_EQ(variables.Count(), 1) << s.contents().substr(0, 300);
    EXPECT_STREQ(static_cast<VarEquation*>(variables.At(0))->name, "After");
}

INSTANTIATE_TEST_SUITE_P(TextAndBinary, VariablesBlock, ::testing::Values(char(1), char(2)));

TEST_F(VariableTest, TheEvaluatorFindsDocumentVariablesByExactName)
{
    variables.AddVariable(userVariable("Len", "3", 3.0));
    double inches = 0;
    // The evaluator reaches the document's variables through this table of upcalls, so the test
    // calls the same entry.
    EXPECT_TRUE(BASE_Upcalls().documentVariable("Len", &inches));
    EXPECT_EQ(inches, 3.0);
    // Neither another case nor a mere beginning of the name may match.
    EXPECT_FALSE(BASE_Upcalls().documentVariable("len", &inches));
    EXPECT_FALSE(BASE_Upcalls().documentVariable("Le", &inches));
}

// A list of many names, two of them twice (409 in all, which fill the
// name table to just under four fifths): each name finds the first of it
// in list order, a name not there finds none, a renamed one answers to its
// new name only, and the one of the same name after it takes its place.
TEST_F(VariableTest, ANameFindsTheFirstVariableOfItInListOrder)
{
    // Keeps the address of each variable in order, so that a lookup can be checked for identity
    // and not just for an equal name. The list remains the owner.
    std::vector<VarEquation*> made;
    for (int i = 0; i < 407; ++i) {
        const std::string name = "N" + std::to_string(i);
        made.push_back(userVariable(name.c_str(), "1", 1.0));
        variables.AddVariable(made.back());
    }
    // Both doubles are added after all the others, so the first loop of lookups must still find
    // the original N7 and N200.
    VarEquation* secondN7 = userVariable("N7", "2", 2.0);
    VarEquation* secondN200 = userVariable("N200", "3", 3.0);
    variables.AddVariable(secondN7);
    variables.AddVariable(secondN200);
    for (int i = 0; i < 407; ++i)
        EXPECT_EQ(DCM_FindVariable(("N" + std::to_string(i)).c_str()), made[static_cast<size_t>(i)]) << i;
    // N407 is one past the last name made, and N2000 merely begins like N200.
    EXPECT_EQ(DCM_FindVariable("N407"), nullptr);
    EXPECT_EQ(DCM_FindVariable("N2000"), nullptr);
    // The name is changed in the object first, then the list is told the old and the new name so
    // that its lookup follows.
    std::strcpy(made[7]->name, "Renamed");
    variables.Renamed("N7", "Renamed");
    EXPECT_EQ(DCM_FindVariable("N7"), secondN7);
    EXPECT_EQ(DCM_FindVariable("Renamed"), made[7]);
    // Removing the first N200 must uncover the second, which until now was hidden behind it.
    variables.RemoveVariable(made[200]);
    EXPECT_EQ(DCM_FindVariable("N200"), secondN200);
}

TEST_F(VariableTest, DeletingTheListDeletesItsVariables)
{
    // A local class cannot have static data members, so the counter is a static of the test. It
    // ends at 0 again, which lets the test be repeated in one process.
    static int alive = 0;
    struct Counted : VarEquation {
        Counted() { ++alive; }
        // The destructor overrides a virtual one, so deleting through a VarEquation pointer is
        // counted too.
        ~Counted() override { --alive; }
    };
    {
        // The inner block ends the list's life before the last check.
        VarListClass list;
        list.AddVariable(new Counted);
        list.AddVariable(new Counted);
        EXPECT_EQ(alive, 2);
    }
    EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace sketch_testing
