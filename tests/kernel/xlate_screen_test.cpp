// The screen a STEP or IGES file passes before OCCT's readers see it: the
// files the translators write pass in every unit and mode, and each kind of
// damage that makes those readers crash is named.
#include <gtest/gtest.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>

#include <regex>
#include <string>
#include <vector>

#include "kernel/step_translator.h"
#include "kernel/xlate_screen.h"
#include "kernel_test_support.h"
#include "support/iges_fields.h"
#include "support/temp_dir.h"

using kernel::xlateScreenIges;
using kernel::xlateScreenStep;
using testing_support::IgesWithParameter;

namespace {

// Fixture that has the real translators write a sample and hands back its text. The tests damage
// that text in memory and pass it straight to the screen, so no damaged file ever reaches a
// reader.
class XlateScreenTest : public KernelTest {
  protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        GEI_SetShowErrorDialog(0);
    }
    // A 4 x 4 x 1 block with a round hole through it, written by the
    // translators (IGES in the unit and mode given).
    std::string written(bool step, const char* unit = "INCH", bool msbo = false)
    {
        // The cylinder has radius 1 and runs from z = -1 to z = 2, past both faces of the block at
        // 0 and 1. The cut therefore has no coinciding end faces, and the hole adds a curved face
        // and inner loops to the sample.
        const TopoDS_Shape block =
            BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(4, 4, 1).Shape(),
                            BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(2, 2, -1), gp::DZ()), 1, 3).Shape())
                .Shape();
        std::vector<ENTITY*> list{KERNEL_MakeBody(block)};
        // Every call for a format writes over the same file, which is why the text is returned and
        // not the path.
        const std::string path = folder.file(step ? "block.stp" : "block.igs");
        XlateWriteOptions options;
        options.unit = unit;
        options.msbo = msbo;
        const outcome result = step ? api_xstep_write(list, path.c_str(), nullptr, StepHeader{})
                                    : api_xiges_write(list, path.c_str(), nullptr, options);
        api_del_entity_list(list);
        // The function returns a value, so an ASSERT, which returns nothing, cannot be used here.
        EXPECT_TRUE(result.ok()) << result.message;
        return testing_support::readFile(path);
    }
    testing_support::TempDir folder;
};

// The text with the first match of `pattern` replaced by `with`.
std::string replaced(const std::string& text, const std::string& pattern, const std::string& with)
{
    // A pattern that matches nothing gives the text back unchanged and raises no error, so callers
    // have to find that out themselves. In `with`, $1 and $2 stand for the groups of the pattern.
    return std::regex_replace(text, std::regex(pattern), with, std::regex_constants::format_first_only);
}


// The IGES text with field `field` of the first parameter line that begins
// with `start` blanked, the columns kept.
std::string blankField(const std::string& text, const std::string& start, int field)
{
    // Walks the text line by line and changes the first fitting line in a copy. Fields count from
    // 0, the entity number: for field 3, "508,4,0,15,1" becomes "508,4,0,  ,1".
    std::string out = text;
    for (size_t at = 0; at < out.size();) {
        const size_t end = out.find('\n', at);
        if (end == std::string::npos) break;
        // Column 73 of an IGES line, index 72 here, holds the section letter. The length is tested
        // first so that a shorter line is not read past its end.
        if (end - at >= 73 && out[at + 72] == 'P' && out.compare(at, start.size(), start) == 0) {
            size_t from = at;
            for (int k = 0; k < field; ++k)
                from = out.find(',', from) + 1;
            // Parameter data ends at column 64, and the directory pointer and sequence number
            // after it must stay. Writing blanks instead of erasing keeps the line at 80 columns,
            // so the screen meets the empty field and not a short line.
            for (size_t k = from; k < at + 64 && out[k] != ',' && out[k] != ';'; ++k)
                out[k] = ' ';
            return out;
        }
        at = end + 1;
    }
    // An empty text tells the caller that no line matched.
    return std::string();
}

TEST_F(XlateScreenTest, TheFilesTheTranslatorsWritePassInEveryUnitAndMode)
{
    // An empty answer means that the file passes; otherwise the answer is the reason for refusing
    // it.
    EXPECT_EQ(xlateScreenStep(written(true)), "");
    // The trimmed surfaces' own writer, whose files the sheets are read from.
    EXPECT_EQ(xlateScreenIges(testing_support::readFile(std::string(KESTRO_TEST_DATA) +
                                                        "/surfaces/iges/bilinear_square_loop.igs")),
              "");
    // Five units in two modes make ten files, as solids and as separate faces, so a rule of the
    // screen that is too strict for one of them is caught.
    for (const char* unit : {"INCH", "MM", "CM", "M", "FT"})
        for (bool msbo : {false, true}) {
            SCOPED_TRACE(std::string(unit) + (msbo ? " solids" : " faces"));
            EXPECT_EQ(xlateScreenIges(written(false, unit, msbo)), "");
        }
}

TEST_F(XlateScreenTest, EachDamageThatCrashesTheStepReaderIsNamed)
{
    const std::string step = written(true);
    // Each case damages its own copy of the sound text in one place. The ring, for example, gives
    // record #2 a reference to #1, which already refers to #2. The open string is cut 11
    // characters after the start of FILE_NAME(', just behind the opening quote.
    struct Case {
        const char* damage;
        std::string text;
        const char* said;
    } cases[] = {
        {"a missing reference", replaced(step, R"((AXIS2_PLACEMENT_3D\('[^']*',)#\d+)", "$1#1000000002"),
         "which the file does not hold"},
        {"an oriented edge of itself",
         replaced(step, R"(#(\d+)(\s*=\s*ORIENTED_EDGE\('[^']*',\*,\*,)#\d+)", "#$1$2#$1"),
         "refers to itself"},
        // The first record refers to the second.
        {"a ring of two records", replaced(step, R"(#2\s*=\s*([A-Z_]+\()\s*'[^']*')", "#2=$1#1"),
         "refers to itself through"},
        {"100,000 nested lists",
         replaced(step, R"((CARTESIAN_POINT\('[^']*',)\([^)]*\))",
                  "$1" + std::string(100000, '(') + "0." + std::string(100000, ')')),
         "nested more than"},
        {"a 20-digit reference", replaced(step, R"((EDGE_CURVE\('[^']*',)#\d+)", "$1#12345678901234567890"),
         "too large"},
        {"a 20-digit integer", replaced(step, R"(CALENDAR_DATE\(\d+)", "CALENDAR_DATE(12345678901234567890"),
         "too large"},
        {"a nan", replaced(step, R"((CARTESIAN_POINT\('[^']*',\()[^,]*)", "$1nan"), "the word nan"},
        {"a cut file", step.substr(0, step.size() / 2), "cut short"},
        {"a header of words that are none",
         replaced(step, "FILE_DESCRIPTION\\(\\('", "FILE_DESCSCADE Model'),('"), "the word FILE_DESCSCADE"},
        {"no STEP file at all", "HEADER;" + step, "does not begin"},
        {"a control character", replaced(step, "#1 =", std::string("#1 =\x10", 5)), "control character"},
        {"an open string", step.substr(0, step.find("FILE_NAME('") + 11), "not closed"},
        {"a header entity among the records", replaced(step, "DATA;", "DATA;FILE_NAME('x');"),
         "stands in the data section"},
        {"a number that starts no record", replaced(step, "DATA;", "DATA;\n#5;"), "is not followed by ="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        // Catches a pattern that no longer matches what the writer produces. Comparing inside
        // ASSERT_TRUE keeps both whole texts out of the failure report, where ASSERT_NE would
        // print them.
        ASSERT_TRUE(c.text != step) << "the damage found no place";
        const std::string why = xlateScreenStep(c.text);
        EXPECT_NE(why, "");
        EXPECT_NE(why.find(c.said), std::string::npos) << why;
    }
}

TEST_F(XlateScreenTest, EachDamageThatCrashesTheIgesReaderIsNamed)
{
    for (bool msbo : {false, true}) {
        const std::string iges = written(false, "INCH", msbo);
        // Dividing by 81 and multiplying again rounds a cut down to whole lines: for 101 lines,
        // 8181 * 3 / 10 = 2454, which becomes 2430 or 30 lines. The screen then has to notice the
        // missing sections, since no line is short.
        struct Case {
            const char* damage;
            std::string text;
            const char* said;
        } cases[] = {
            {"cut in the global section", iges.substr(0, 100), "cut short in line 2"},
            {"a line cut short", iges.substr(0, 120) + "\n" + iges.substr(162), "line 2 is shorter than"},
            {"cut after the directory", iges.substr(0, iges.size() * 3 / 10 / 81 * 81), "cut short"},
            {"cut in the parameters", iges.substr(0, iges.size() * 3 / 4 / 81 * 81), "cut short"},
            {"cut before the terminate line", iges.substr(0, iges.size() - 81), "terminate line is missing"},
            {"a nan", IgesWithParameter(iges, 0, true, "nan"), "the value nan"},
            {"a 20-digit count", IgesWithParameter(iges, 1, false, "12345678901234567890"), "too large"},
            {"a real past the doubles", IgesWithParameter(iges, 0, true, "1.0D999"), "too large"},
            {"a loop's edge left out", msbo ? blankField(iges, "508,", 3) : std::string(),
             "a loop names no edge"},
            {"a face of no loops", msbo ? replaced(iges, "510,([0-9]+),1,", "510,$1,0,") : std::string(),
             "a face has no loop"},
            {"a global section of no delimiters", replaced(iges, "\n,,", "\n,$"), "names no delimiters"},
            {"a NUL after a record", IgesWithParameter(iges, 0, true, std::string("0.;\0", 4)), "control character"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.damage) + (msbo ? " solids" : " faces"));
            // The two cases on loops have no text when faces are written, and are passed over. For
            // solids an empty text means that blankField found no line, which fails the next
            // check.
            if (c.text.empty() && !msbo) continue; // solids' topology only
            ASSERT_FALSE(c.text.empty()) << "the damage found no place";
            const std::string why = xlateScreenIges(c.text);
            // This also catches a pattern of replaced that matched nothing: the sound text gives
            // an empty answer, in which no reason is found.
            EXPECT_NE(why.find(c.said), std::string::npos) << why;
        }
    }
}

} // namespace
