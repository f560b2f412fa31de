/*
 * Drives DIMEN_ArrowSizeDialog with scripted answers and checks the field texts as well as the pen
 * that comes back. A test hands its steps to answer() before it opens the dialog, because they run
 * while that call is in progress; the readFields() steps copy the texts into `shown`, which is
 * examined afterwards. The expected numbers treat the arrowhead as an isosceles triangle: the
 * length runs from base to tip, the width is the base, the side is a slanted edge and the angle is
 * the one at the tip.
 */
#include "dimensions/arrow_size_dialog.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ui/dialog_answerer.h"

using namespace kestro_test;

namespace {

using Id = qozArrowSizeDlgC;
// The opening test looks its texts up with at(), which throws for an id that is missing from this
// list.
constexpr unsigned kFields[] = {Id::kDotId, Id::kLengthId, Id::kHeightId, Id::kSideId, Id::kAngleId};

class ArrowSizeDialogTest : public DialogAnswerTest {
protected:
    // Records what every field shows, under `name`.
    Step readFields(const std::string& name)
    {
        // The step runs later, when the dialog is open, so `name` is captured by value; a
        // reference to the caller's temporary string would dangle by then.
        return [this, name](qozDialog& d) {
            for (unsigned id : kFields) {
                char text[65] = "";
                d.GetControlText(id, text, sizeof text);
                shown[name][id] = text;
            }
        };
    }
    static kxLineFont pen(float length, float width)
    {
        kxLineFont p;
        p.SetArrowLength(length);
        p.SetArrowWidth(width);
        return p;
    }
    std::map<std::string, std::map<unsigned, std::string>> shown;
};

}  // namespace

TEST_F(ArrowSizeDialogTest, OpensWithTheSideAndAngleOfTheArrowhead)
{
    kxLineFont p = pen(0.125f, 0.0625f);
    answer({readFields("open"), pressButton(SYS_OID_OK)});
    EXPECT_TRUE(DIMEN_ArrowSizeDialog(p, "Pen"));
    const auto& f = shown["open"];
    EXPECT_EQ(f.at(Id::kDotId), "0.125");
    EXPECT_EQ(f.at(Id::kLengthId), "0.125");
    EXPECT_EQ(f.at(Id::kHeightId), "0.0625");
    // Half the width is the short leg: sqrt(0.125² + 0.03125²) = 0.1288 for the side, and
    // 2·atan(0.03125 / 0.125) = 28.07 degrees for the angle.
    EXPECT_EQ(f.at(Id::kSideId), "0.1288");
    EXPECT_EQ(f.at(Id::kAngleId), "28.07");
    // With start position 0, rfind can match only at the front, so the title must begin with the
    // name but may go on after it.
    EXPECT_EQ(shownTitle.rfind("Pen", 0), 0u) << shownTitle;
}

TEST_F(ArrowSizeDialogTest, EachFieldRecomputesTheOthers)
{
    // Typing 90 degrees keeps the side of 0.1288, so the length becomes 0.1288·cos 45 = 0.0911 and
    // the height 2·0.1288·sin 45 = 0.1822. Typing 0.2577 doubles the side at the same angle, which
    // doubles length and height.
    const struct {
        unsigned typed;
        const char* text;
        std::map<unsigned, std::string> after;
        float length, width;
    } cases[] = {
        // A new angle keeps the side.
        {Id::kAngleId, "90", {{Id::kDotId, "0.0911"}, {Id::kLengthId, "0.0911"}, {Id::kHeightId, "0.1822"}, {Id::kSideId, "0.1288"}}, 0.0911f, 0.1822f},
        // A new length updates the dot, side and angle, not the height.
        {Id::kLengthId, "0.25", {{Id::kDotId, "0.25"}, {Id::kHeightId, "0.0625"}, {Id::kSideId, "0.2519"}, {Id::kAngleId, "14.25"}}, 0.25f, 0.0625f},
        {Id::kHeightId, "0.25", {{Id::kDotId, "0.125"}, {Id::kLengthId, "0.125"}, {Id::kAngleId, "90"}}, 0.125f, 0.25f},
        {Id::kDotId, "0.2", {{Id::kLengthId, "0.2"}, {Id::kHeightId, "0.0625"}}, 0.2f, 0.0625f},
        // A new side keeps the angle.
        {Id::kSideId, "0.2577", {{Id::kLengthId, "0.25"}, {Id::kHeightId, "0.125"}, {Id::kAngleId, "28.07"}}, 0.25f, 0.125f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        kxLineFont p = pen(0.125f, 0.0625f);
        shown.clear();
        answer({typeInto(c.typed, c.text), readFields("after"), pressButton(SYS_OID_OK)});
        EXPECT_TRUE(DIMEN_ArrowSizeDialog(p, nullptr));
        for (const auto& [id, text] : c.after) EXPECT_EQ(shown["after"][id], text) << "field " << id;
        // The expected sizes are written to four decimals, hence the tolerance of 1e-4.
        EXPECT_NEAR(p.GetArrowLength(), c.length, 1e-4);
        EXPECT_NEAR(p.GetArrowWidth(), c.width, 1e-4);
    }
}

TEST_F(ArrowSizeDialogTest, AnUndeterminedSizeOpensItsFieldsEmpty)
{
    // Value 2 leaves the width undetermined and 1 the length. Side and angle need both sizes, so
    // they are empty in either case, while the dot goes with the length.
    const struct {
        unsigned char mixed;
        std::map<unsigned, std::string> open;
    } cases[] = {
        {2, {{Id::kDotId, "0.125"}, {Id::kLengthId, "0.125"}, {Id::kHeightId, ""}, {Id::kSideId, ""}, {Id::kAngleId, ""}}},
        {1, {{Id::kDotId, ""}, {Id::kLengthId, ""}, {Id::kHeightId, "0.0625"}, {Id::kSideId, ""}, {Id::kAngleId, ""}}},
    };
    for (const auto& c : cases) {
        kxLineFont p = pen(0.125f, 0.0625f);
        p.SetFlagArrowSize(c.mixed);
        shown.clear();
        answer({readFields("open"), pressButton(SYS_OID_CANCEL)});
        EXPECT_FALSE(DIMEN_ArrowSizeDialog(p, nullptr));
        for (const auto& [id, text] : c.open) EXPECT_EQ(shown["open"][id], text) << "mixed " << int(c.mixed) << ", field " << id;
    }
}

TEST_F(ArrowSizeDialogTest, TinyLengthsAndStraightAnglesAreIgnored)
{
    // At 180 degrees the length would be side·cos 90 = 0, and at 200 it would be negative, so
    // neither angle describes an arrowhead.
    const struct {
        unsigned typed;
        const char* text;
    } cases[] = {{Id::kLengthId, "0"}, {Id::kHeightId, "0.000001"}, {Id::kAngleId, "180"}, {Id::kAngleId, "200"},
                 {Id::kSideId, "-1"}, {Id::kLengthId, "abc"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        kxLineFont p = pen(0.125f, 0.0625f);
        shown.clear();
        answer({typeInto(c.typed, c.text), readFields("after"), pressButton(SYS_OID_OK)});
        // Ignored input does not block OK: the dialog still returns true and the pen keeps its
        // former size.
        EXPECT_TRUE(DIMEN_ArrowSizeDialog(p, nullptr));
        EXPECT_FLOAT_EQ(p.GetArrowLength(), 0.125f);
        EXPECT_FLOAT_EQ(p.GetArrowWidth(), 0.0625f);
        // The field keeps what was typed.
        EXPECT_EQ(shown["after"][c.typed], c.text);
    }
}

TEST_F(ArrowSizeDialogTest, CancelGivesThePenBackExactlyAsItWas)
{
    kxLineFont p = pen(0.125f, 0.0625f);
    p.SetArrowStart(3);
    p.SetFlagArrowSize(2);
    const kxLineFont before = p;
    // Several edits come before Cancel, so undoing just the last one would not bring the old size
    // back.
    answer({typeInto(Id::kLengthId, "0.5"), typeInto(Id::kAngleId, "60"), typeInto(Id::kDotId, "0.3"),
            pressButton(SYS_OID_CANCEL)});
    EXPECT_FALSE(DIMEN_ArrowSizeDialog(p, nullptr));
    EXPECT_EQ(p.GetArrowLength(), before.GetArrowLength());
    EXPECT_EQ(p.GetArrowWidth(), before.GetArrowWidth());
    EXPECT_EQ(p.GetArrowStart(), before.GetArrowStart());
    EXPECT_EQ(p.GetFlagArrowSize(0xFF), before.GetFlagArrowSize(0xFF));
}
