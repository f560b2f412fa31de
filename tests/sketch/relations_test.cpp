// Variable relations: recording, the file block per document, renames and
// deletions, and the walk over dependants that a cycle cannot trap.
#include <cstring>

#include "sketch_fixture.h"

namespace sketch_testing {
namespace {

// These tests fill the fixture's variable list, evaluate, rename and delete in it, and read the
// resulting name pairs back through `variables.relations`. In each pair the first name is the
// variable whose expression uses the second, so C = A+B*2 gives (C, A) and (C, B). The block
// reader and writer take no list argument: they work on the list `varList` points at, which the
// fixture sets to `variables`. Streams must be rewound between writing and reading.
VarEquation* variable(const char* name, const char* expression)
{
    auto* v = new VarEquation(VAR_KIND_USER);
    std::strcpy(v->name, name);
    std::strcpy(v->equation, expression);
    v->equType = 2;
    return v;
}

class RelationsTest : public SketchTest {
protected:
    // A relations block holding the pairs, in the form given.
    static void writeBlock(TempStream& s, char kind, const std::vector<std::pair<std::string, std::string>>& pairs)
    {
        // The block is a leading short of 1, the number of pairs, then two strings for each pair,
        // the dependent name first.
        FILEIO_write_short(s.f, kind, 1);
        FILEIO_write_short(s.f, kind, static_cast<short>(pairs.size()));
        for (const auto& p : pairs) {
            FILEIO_write_string(s.f, kind, p.first);
            FILEIO_write_string(s.f, kind, p.second);
        }
        std::rewind(s.f);
    }
};

TEST_F(RelationsTest, EvaluatingAVariableRecordsTheNamesItUses)
{
    variables.AddVariable(variable("A", "2"));
    variables.AddVariable(variable("B", "3"));
    variables.AddVariable(variable("C", "A+B*2"));
    // List order matters here: A and B must have their values before C is evaluated, which then
    // gives 2 + 3 * 2 = 8.
    for (long i = 0; i < variables.Count(); ++i) DCM_EvaluateVariable(static_cast<VarEquation*>(variables.At(i)));
    EXPECT_EQ(DCM_FindVariable("C")->value, 8.0);
    EXPECT_EQ(variables.relations.UsedBy("C"), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(variables.relations.Count(), 2);
    DCM_EvaluateVariable(DCM_FindVariable("C"));
    EXPECT_EQ(variables.relations.Count(), 2) << "evaluating again records no pair twice";
}

TEST_F(RelationsTest, ABlockReadOnceOrTwiceHoldsEachPairOnce)
{
    for (char kind : {char(1), char(2)}) {
        variables.relations.Clear();
        TempStream s;
        writeBlock(s, kind, {{"B", "A"}, {"C", "A"}, {"C", "B"}});
        EXPECT_EQ(DLG_EQU_ReadVarRelations(s.f, kind), 1);
        // The second read meets a list already holding the three pairs, so the count stays 3
        // instead of growing to 6.
        std::rewind(s.f);
        EXPECT_EQ(DLG_EQU_ReadVarRelations(s.f, kind), 1);
        EXPECT_EQ(variables.relations.Count(), 3) << "kind " << int(kind);
        EXPECT_EQ(variables.relations.DependentsOf("A"), (std::vector<std::string>{"B", "C"}));
    }
}

TEST_F(RelationsTest, RelationsBelongToTheirDocument)
{
    TempStream s;
    writeBlock(s, 2, {{"B", "A"}});
    DLG_EQU_ReadVarRelations(s.f, 2);
    VarListClass other;
    VarListClass* mine = varList;
    // Only the global pointer changes; the pair read above stays in `variables`. The pointer must
    // be put back before `other` goes out of scope.
    varList = &other;  // another document is active
    TempStream written;
    DLG_EQU_WriteVarRelations(written.f, 2);
    std::rewind(written.f);
    EXPECT_EQ(FILEIO_read_short(written.f, 2), 1);
    EXPECT_EQ(FILEIO_read_short(written.f, 2), 0) << "the other document holds none of them";
    varList = mine;
    EXPECT_EQ(variables.relations.Count(), 1);
}

TEST_F(RelationsTest, RelationsRoundTripInBothForms)
{
    for (char kind : {char(1), char(2)}) {
        variables.relations.Clear();
        variables.relations.Add("Len2", "Len");
        variables.relations.Add("Area", "Len");
        variables.relations.Add("Area", "Len2");
        TempStream s;
        EXPECT_EQ(DLG_EQU_WriteVarRelations(s.f, kind), 1);
        // This is a copy, so it outlives the Clear() below and can be compared with what the
        // reader brings back.
        const auto pairs = variables.relations.Pairs();
        variables.relations.Clear();
        std::rewind(s.f);
        EXPECT_EQ(DLG_EQU_ReadVarRelations(s.f, kind), 1);
        EXPECT_EQ(variables.relations.Pairs(), pairs) << "kind " << int(kind);
    }
}

TEST_F(RelationsTest, ACycleReadFromAFileIsReadAndUpdatingEnds)
{
    variables.AddVariable(variable("A", "B+1"));
    variables.AddVariable(variable("B", "A+1"));
    TempStream s;
    // The block holds only names, so a cycle can be written directly, without evaluating either
    // variable.
    writeBlock(s, 2, {{"A", "B"}, {"B", "A"}});
    EXPECT_EQ(DLG_EQU_ReadVarRelations(s.f, 2), 1);
    EXPECT_EQ(variables.relations.Count(), 2);
    EXPECT_TRUE(variables.relations.InCycle("A"));
    EXPECT_EQ(DCM_UpdateRelatedEquations("A"), 1) << "B once, not A again through it: the walk ends";
}

TEST_F(RelationsTest, RenamesAndDeletionsFollowTheVariable)
{
    variables.AddVariable(variable("A", "1"));
    VarEquation* b = variable("B", "A*2");
    variables.AddVariable(b);
    variables.relations.Add("B", "A");
    variables.relations.Add("C", "B");
    // The new name goes into the variable first; Renamed() then gets the old and the new name and
    // changes the pairs on both sides: (B, A) becomes (Bee, A) and (C, B) becomes (C, Bee). No
    // variable C exists, so a pair may name one that is not in the list.
    std::strcpy(b->name, "Bee");
    variables.Renamed("B", "Bee");
    EXPECT_TRUE(variables.relations.Holds("Bee", "A"));
    EXPECT_TRUE(variables.relations.Holds("C", "Bee"));
    EXPECT_EQ(DCM_FindVariable("Bee"), b);
    EXPECT_EQ(DCM_FindVariable("B"), nullptr);
    variables.RemoveVariable(b);
    // Bee is the dependent in one pair and the name used in the other, so both go.
    EXPECT_EQ(variables.relations.Count(), 0) << "deleting a variable drops the pairs that name it";
}

TEST_F(RelationsTest, ACountLargerThanTheBlockIsRefused)
{
    TempStream s;
    FILEIO_write_short(s.f, 2, 1);
    // The count promises 30000 pairs, but a single string follows. The reader must return 0 and
    // leave no partly read pair behind.
    FILEIO_write_short(s.f, 2, 30000);
    FILEIO_write_string(s.f, 2, std::string("A"));
    std::rewind(s.f);
    EXPECT_EQ(DLG_EQU_ReadVarRelations(s.f, 2), 0);
    EXPECT_EQ(variables.relations.Count(), 0);
}

}  // namespace
}  // namespace sketch_testing
