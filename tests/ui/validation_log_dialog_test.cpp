// The object validation log: the lines listed per object, stepping between
// objects, repairing failed bodies and saving the log, over fake objects.
#include "ui/validation_log_dialog.h"

#include <gtest/gtest.h>

#include <map>

#include "base/globals.h"
#include "base/international_strings.h"
#include "support/temp_dir.h"
#include "ui/ui_fixture.h"

namespace {

using kestro_test::UiTest;

// Stands in for a drawing object. The hooks answer from these fields, so a test steers the outcome
// of a check by setting passes, closed and report.
struct FakeObject {
    long id;
    short kind;
    std::string name;
    bool passes = true;
    bool closed = true;
    std::string report; // the kernel's check report
    int repairs = 0;
};

FakeObject object(long id, short kind, std::string name, bool passes = true, bool closed = true,
                  std::string report = "")
{
    return {id, kind, std::move(name), passes, closed, std::move(report), 0};
}

// Pointers into this map are handed out as EntData. A std::map keeps its elements in place when
// others are added, so these stay valid until the map is cleared.
std::map<long, FakeObject> objects;
std::vector<long> selectionIds;
// Logs each selectOne call in order, so repeated selections of one object show up as well.
std::vector<long> selectedInDrawing;
int boxAnswer = 0;
std::vector<std::string> boxTexts;

// The pointer is only a disguise and must never be read as an EntData; fake() turns it back before
// any field is used.
EntData* ent(FakeObject& o) { return reinterpret_cast<EntData*>(&o); }
FakeObject& fake(EntData* e) { return *reinterpret_cast<FakeObject*>(e); }

void installFakes()
{
    ValidationHooks& h = VALOBJ_Hooks();
    // Starting from empty hooks drops what an earlier test may have added, such as a file chooser.
    h = ValidationHooks{};
    h.objectKind = [](EntData* e) { return fake(e).kind; };
    h.objectId = [](EntData* e) { return fake(e).id; };
    h.objectName = [](EntData* e) { return fake(e).name; };
    h.curveProperties = [](EntData* e, std::string* text) {
        *text = "Length 2.5";
        return short(fake(e).passes);
    };
    // The report stream may be null, in which case just the verdict is given.
    h.checkBody = [](EntData* e, short* warnings, FILE* report) {
        *warnings = 0;
        if (report)
            std::fputs(fake(e).report.c_str(), report);
        return short(fake(e).passes);
    };
    h.closedVolume = [](EntData* e, double*) { return fake(e).closed; };
    // Marks the object as passing, so the check that follows a repair sees it as mended. The count
    // rises before the comparison, so the result is true.
    h.repairBody = [](EntData* e) {
        fake(e).passes = true;
        return ++fake(e).repairs > 0;
    };
    // Uses find because indexing the map would create an object for an unknown id; here such an id
    // gives null.
    h.findById = [](long id) -> EntData* {
        auto it = objects.find(id);
        return it == objects.end() ? nullptr : ent(it->second);
    };
    // Keeps the order of selectionIds. Indexing would add a blank entry for an id not yet in the
    // map, so tests fill objects first.
    h.selection = [] {
        std::vector<EntData*> out;
        for (long id : selectionIds)
            out.push_back(ent(objects[id]));
        return out;
    };
    h.selectOne = [](EntData* e) { selectedInDrawing.push_back(fake(e).id); };
}

class ValidationLogTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        objects.clear();
        selectionIds.clear();
        selectedInDrawing.clear();
        boxTexts.clear();
        installFakes();
        // Must follow the base set-up, which resets these hooks. The box is answered at once with
        // whatever boxAnswer holds at that moment.
        DLGC_Hooks().messageBox = [](const char* text, const char*, short) {
            boxTexts.push_back(text);
            return short(boxAnswer);
        };
    }
    void TearDown() override
    {
        // The base class resets its own hooks but not these, so they are cleared here.
        VALOBJ_Hooks() = ValidationHooks{};
        UiTest::TearDown();
    }
    static std::vector<std::string> texts(const qozValidateObjLogDlgC& d)
    {
        std::vector<std::string> out;
        for (long i = 0; i < d.MsgCount(); ++i)
            out.push_back(d.GetMsg(i).text);
        return out;
    }
    // Reads the state from the platform's record of the native control, not from the dialog. The
    // id must exist in the dialog, since the result of FindControl is used directly.
    static bool enabled(const qozDialog& d, unsigned id)
    {
        ControlClass* c = SYS_ControlRecord(d.FindControl(id)->GetSysObj());
        return c && c->control && c->control->enabled;
    }
};

const std::string kRule(33, '-');

TEST_F(ValidationLogTest, CurveListsItsNameBetweenRulesAndItsProperties)
{
    objects[7] = object(7, VALOBJ_CURVE, "Arc 1");
    objects[8] = object(8, VALOBJ_OTHER, "Point");
    selectionIds = {7, 8};
    qozValidateObjLogDlgC dialog(0x8000009);
    dialog.ValidateSelection(true);
    EXPECT_EQ(texts(dialog), (std::vector<std::string>{kRule, "     Arc 1", kRule, "Length 2.5"}));
    EXPECT_EQ(dialog.SelectedMsg(), 1);
    EXPECT_EQ(selectedInDrawing, std::vector<long>{7});
    // There is one listed object and it passed, so there is nothing to step to and nothing to
    // repair.
    EXPECT_FALSE(enabled(dialog, qozValidateObjLogDlgC::kNextObj));
    EXPECT_FALSE(enabled(dialog, qozValidateObjLogDlgC::kRepair));
    EXPECT_TRUE(enabled(dialog, qozValidateObjLogDlgC::kSaveAs));
}

TEST_F(ValidationLogTest, NextObjectStepsToTheSecondNameLineAndWraps)
{
    objects[1] = object(1, VALOBJ_SOLID, "Block", true, false, "Checked\tfine\n");
    objects[2] = object(2, VALOBJ_SOLID, "Shaft", true, true, "ok\n");
    selectionIds = {1, 2};
    qozValidateObjLogDlgC dialog(0x8000009);
    dialog.ValidateSelection(true);
    auto lines = texts(dialog);
    ASSERT_EQ(lines.size(), 10u);
    // A tab in the report is widened to four spaces and the line feed is dropped.
    EXPECT_EQ(lines[3], "Checked    fine");
    EXPECT_EQ(lines[4], ISTR_Text(3684)) << "an open solid says so";
    EXPECT_EQ(lines[5], "   ");
    EXPECT_TRUE(enabled(dialog, qozValidateObjLogDlgC::kNextObj));
    dialog.NextObject();
    EXPECT_EQ(dialog.SelectedMsg(), 7);
    EXPECT_EQ(dialog.GetMsg(7).text, "     Shaft");
    dialog.NextObject();
    EXPECT_EQ(dialog.SelectedMsg(), 1);
    // The first entry comes from the validation itself, the other two from the two steps.
    EXPECT_EQ(selectedInDrawing, (std::vector<long>{1, 2, 1}));
}

TEST_F(ValidationLogTest, RepairAsksOnceForAllFailedSolidsAndChecksAgain)
{
    for (long id : {1, 2, 3})
        objects[id] = object(id, VALOBJ_SOLID, "S" + std::to_string(id), false);
    selectionIds = {1, 2, 3};
    for (int answer : {1, 0}) {
        // The previous pass repaired some of the solids, so each pass starts again with all three
        // failing.
        for (auto& [id, o] : objects)
            o.passes = false, o.repairs = 0;
        boxTexts.clear();
        boxAnswer = answer;
        qozValidateObjLogDlgC dialog(0x8000009);
        dialog.ValidateSelection(true);
        EXPECT_TRUE(enabled(dialog, qozValidateObjLogDlgC::kRepair));
        EXPECT_EQ(dialog.GetMsg(1).passed, 0);
        dialog.Repair();
        // Two boxes appear: the question, which opens with the number of failed solids, and the
        // result, which opens with the number repaired.
        ASSERT_EQ(boxTexts.size(), 2u);
        EXPECT_EQ(boxTexts[0].substr(0, 2), "3 ");
        int repaired = objects[1].repairs + objects[2].repairs + objects[3].repairs;
        // The answer covers the other failed solids, so 1 repairs all three and 0 just the
        // selected one.
        EXPECT_EQ(repaired, answer ? 3 : 1);
        EXPECT_EQ(objects[1].repairs, 1) << "the selected one always";
        EXPECT_EQ(boxTexts[1].substr(0, 2), std::to_string(repaired) + " ");
        EXPECT_EQ(dialog.ValidatedCount(), 3);
        EXPECT_EQ(dialog.GetMsg(1).passed, 1) << "listed anew after the repair";
    }
}

TEST_F(ValidationLogTest, SaveAsWritesEveryNonEmptyLineWithALineFeed)
{
    // Static, so the lambda below can reach the target path without a capture.
    static testing_support::TempDir dir;
    static std::string target;
    target = dir.file("log.txt");
    // The comma expression stores the path and then yields true, which reports that a file was
    // chosen.
    VALOBJ_Hooks().chooseSaveFile = [](std::string* path) { return *path = target, true; };
    objects[1] = object(1, VALOBJ_SOLID, "A", true, true, "r1\n");
    objects[2] = object(2, VALOBJ_CURVE, "B");
    selectionIds = {1, 2};
    qozValidateObjLogDlgC dialog(0x8000009);
    dialog.ValidateSelection(true);
    dialog._MsgBtnSaveAs();
    // The spacer between the objects holds three blanks, so it is not empty and is written too.
    EXPECT_EQ(testing_support::readFile(target),
              kRule + "\n     A\n" + kRule + "\nr1\n   \n" + kRule + "\n     B\n" + kRule + "\nLength 2.5\n");
}

TEST_F(ValidationLogTest, NullTextOrObjectAddsNothing)
{
    objects[1] = object(1, VALOBJ_CURVE, "A");
    qozValidateObjLogDlgC dialog(0x8000009);
    // Each call has one null and one usable argument, so either null alone is enough to have the
    // line ignored.
    dialog.AddMsg(nullptr, ent(objects[1]), 1);
    dialog.AddMsg("x", nullptr, 1);
    EXPECT_EQ(dialog.MsgCount(), 0);
}

} // namespace
