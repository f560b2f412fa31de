// The library browser's popup menu: the items and their states for each
// library, Update all previews (each entry in turn, stopped by Escape), a
// new decal from the decal dialog (nothing written when its mask cannot be
// made), and Delete.
#include "render/dialogs/render_library_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host/events.h"
#include "host/screen.h"
#include "library_dialog_testing.h"
#include "render/decal.h"
#include "render/dialogs/decal_dlg.h"
#include "render/dialogs/render_library_dlg.h"
#include "render/material_spec.h"
#include "render/scene_specs.h"
#include "ui/dialog_answerer.h"
#include "ui/list_controls.h"
#include "ui/progress_dialog.h"
#include "support/escape_key.h"

namespace {

namespace fs = std::filesystem;
using library_testing::writeFile;
using RLD = qozRenderLibraryDlgC;
using A = RenLibMenuAction;

// Texts handed to the message box hook, oldest first. SetUp empties it, and tests clear it between
// stages so that a count or an exact comparison covers one action alone.
std::vector<std::string> gAlerts;

// Stands in for the real message box and answers 1 to everything. A question is recorded just like
// a plain alert, and in the new decal test this answer is what lets the replacement of an existing
// decal go ahead.
short alertBox(const char* text, const char*, short)
{
    gAlerts.emplace_back(text);
    return 1;
}

// Adds to the base fixture's folders a shipped None background, two texture files and a decal of
// the user's. The helpers below turn a menu into one comparable string, put the mouse over a grid
// cell and post Escape, so that the tests can call the menu functions and _DoPopupAction without
// opening a popup.
class LibraryMenu : public library_dialog_testing::LibraryDialogTest {
  protected:
    void SetUp() override
    {
        LibraryDialogTest::SetUp();
        writeFile(installed("Backgrounds/None.kxb"),
                  "[Info]\nCategory=<None>\nName=<None>\nSysDefined=true\n");
        // Neither texture holds picture data. A stencil decal is still made from Stripes.bmp,
        // while taking a mask from Logo.png has to fail, and the new decal test depends on both
        // outcomes.
        writeFile(installed("Textures/Stripes.bmp"), "not read");
        writeFile(installed("Textures/Logo.png"), "not a picture either");
        writeFile(user("Decals/TapesStripe.kxd"),
                  "[Info]\nCategory=Tapes\nName=Stripe\n\n[Decal]\nWidth=1\n");
        // Taken after the writes above, so that whatever this set-up puts under install/ belongs
        // to the recorded state and does not count as a later change.
        installedBefore = snapshot(home.file("install/"));
        gAlerts.clear();
        // Set after the base class's SetUp, so that this is the hook in force when the test body
        // starts.
        DLGC_Hooks().messageBox = alertBox;
    }

    // The item list as "action:label" with "-" for a disabled item.
    static std::string show(const RenLibMenu& menu)
    {
        // Entries are joined by " | ", a separator is written "--" and a disabled item gets the
        // ending " (off)". An empty menu gives an empty string.
        std::string out;
        for (const RenLibMenuItem& item : menu.items) {
            if (!out.empty()) out += " | ";
            // A separator carries neither label nor state into the text, so its other members are
            // not compared.
            if (item.action == A::Separator) {
                out += "--";
                continue;
            }
            out += std::to_string(int(item.action)) + ":" + item.label + (item.enabled ? "" : " (off)");
        }
        return out;
    }
    // Must build exactly the text that show() builds for one item, because the two are compared as
    // strings. A change to the format has to be made in both places.
    static std::string item(A action, const std::string& label, bool enabled = true)
    {
        return std::to_string(int(action)) + ":" + label + (enabled ? "" : " (off)");
    }
    // The entry in the n-th cell of the one-row grid becomes the current one.
    static void hover(RLD& d, int cell)
    {
        // Cells are 70 pixels apart from x = 10 and the point lies 30 pixels into the cell. Cells
        // count from 0, so cell 2 gives x = 10 + 140 + 30 = 180.
        qozPoint p{static_cast<short>(10 + 70 * cell + 30), 40};
        // Converts the point in place, as _CheckSpecUnderMouse is given screen coordinates.
        d.ClientToScreen(p);
        // A failed ASSERT leaves this helper but not the test that called it. The failure is
        // recorded and the test goes on with whatever entry is current.
        ASSERT_EQ(d._CheckSpecUnderMouse(p), 1);
    }
    void pressEscape() { testing_support::postEscape(events()); }
};

TEST_F(LibraryMenu, EachLibraryOffersItsItemsEnabledByTheEntryAndTheSelection)
{
    // The entries are built straight from their files, without a dialog. They have to outlive the
    // table below, whose states hold plain pointers to them.
    qozMaterialSpec steel(installed("Materials/MetalsSteel.kxm").c_str());
    qozMaterialSpec noneMaterial(installed("Materials/None.kxm").c_str());
    qozMaterialSpec oak(user("Materials/WoodsOak.kxm").c_str());
    qozDecalSpec band(installed("Decals/LabelsBand.kxd").c_str());
    qozDecalSpec stripe(user("Decals/TapesStripe.kxd").c_str());
    qozBackgroundSpec noneBackground(installed("Backgrounds/None.kxb").c_str());
    // The file has to exist before the spec on the next line is constructed from its path.
    writeFile(user("Backgrounds/SkyBlue.kxb"), "[Info]\nCategory=Sky\nName=Blue\n");
    qozBackgroundSpec blue(user("Backgrounds/SkyBlue.kxb").c_str());
    writeFile(user("Foregrounds/Fog.kxf"), "[Info]\nCategory=Air\nName=Fog\n");
    qozForegroundSpec fog(user("Foregrounds/Fog.kxf").c_str());
    qozEnvMapSpec sphere(installed("EnvMaps/YardsSphere.kxe").c_str());
    // The table relies on these flags: Delete is expected enabled for the user's oak and disabled
    // for the shipped steel and band. Checking them first keeps a wrongly read file from looking
    // like a menu error.
    ASSERT_EQ(steel.IsSysDefined(), 1);
    ASSERT_EQ(oak.IsSysDefined(), 0);
    ASSERT_EQ(band.IsSysDefined(), 1);
    ASSERT_EQ(noneMaterial.IsNoneCat(), 1);
    // Update preview follows this flag. Steel has it off, so its extended case expects the item
    // disabled; stripe and sphere keep the setting they were built with and expect it enabled.
    oak.SetImgAllowed(1);
    steel.SetImgAllowed(0);

    const std::string sep = "--";
    const std::string newItem = item(A::New, text(5204)), texture = item(A::AddTexture, text(5331));
    // Headers are put together by hand as action, colon and entry name. Without the " (off)"
    // ending they also require the header item to be enabled.
    const std::string header = std::to_string(int(A::Header)) + ":";
    const struct {
        const char* what;
        // Filled by position: library number, entry under the mouse, selection value (0 for
        // nothing selected), deep select, whether the selection can take the material, extended
        // part, Update all previews. Members left out keep their defaults, so {13, &blue} means no
        // selection and no extended part.
        RenLibMenuState state;
        // Separate from the items, since a menu may hold entries and still not be shown: the
        // environment map alone yields its header with show false.
        bool show;
        std::vector<std::string> items;
    } cases[] = {
        {"a user's material, nothing selected: faces are picked",
         {11, &oak, 0, false, false},
         true,
         {header + "Oak", sep, item(A::Apply, text(5843)), newItem, texture, item(A::Delete, text(2685))}},
        {"a shipped material over a selection that cannot take it",
         {11, &steel, 2, false, false},
         true,
         {header + "Steel", sep, item(A::Apply, text(3754), false), newItem, texture,
          item(A::Delete, text(2685), false)}},
        {"a material over a selection that can take it",
         {11, &steel, 1, false, true},
         true,
         {header + "Steel", sep, item(A::Apply, text(3754)), newItem, texture,
          item(A::Delete, text(2685), false)}},
        {"the deep-select tool applies to chosen faces",
         {11, &oak, 1, true, false},
         true,
         {header + "Oak", sep, item(A::Apply, text(2686)), newItem, texture, item(A::Delete, text(2685))}},
        {"the none material takes the material off, also with deep select",
         {11, &noneMaterial, 1, true, true},
         true,
         {header + "NONE", sep, item(A::Apply, text(2682)), newItem, texture,
          item(A::Delete, text(2685), false)}},
        {"no material under the mouse", {11, nullptr, 1, false, true}, true, {newItem, texture}},
        {"the none background",
         {13, &noneBackground},
         true,
         {header + "NONE", sep, item(A::Apply, text(2681))}},
        {"a background", {13, &blue}, true, {header + "Blue", sep, item(A::Apply, text(2683))}},
        {"a foreground", {14, &fog}, true, {header + "Fog", sep, item(A::Apply, text(3756))}},
        {"no foreground: no menu", {14, nullptr}, false, {}},
        {"a shipped decal cannot be deleted",
         {15, &band},
         true,
         {header + "Band", sep, newItem, item(A::Delete, text(2685), false)}},
        {"a user's decal",
         {15, &stripe},
         true,
         {header + "Stripe", sep, newItem, item(A::Delete, text(2685))}},
        {"no decal: New alone", {15, nullptr}, true, {newItem}},
        {"an environment map shows nothing by itself", {30, &sphere}, false, {header + "Sphere"}},
        {"the extended part: Update preview, enabled by the entry",
         {11, &steel, 0, false, false, true, false},
         true,
         {header + "Steel", sep, item(A::Apply, text(5843)), newItem, texture,
          item(A::Delete, text(2685), false), sep, item(A::UpdatePreview, text(2684), false)}},
        {"both extended items share one separator",
         {15, &stripe, 0, false, false, true, true},
         true,
         {header + "Stripe", sep, newItem, item(A::Delete, text(2685)), sep,
          item(A::UpdatePreview, text(2684)), item(A::UpdateAllPreviews, text(4764))}},
        {"the none entry has no preview to update",
         {11, &noneMaterial, 0, false, false, true, true},
         true,
         {header + "NONE", sep, item(A::Apply, text(5843)), newItem, texture,
          item(A::Delete, text(2685), false), sep, item(A::UpdateAllPreviews, text(4764))}},
        {"an environment map's extended part shows the menu",
         {30, &sphere, 0, false, false, true, false},
         true,
         {header + "Sphere", sep, item(A::UpdatePreview, text(2684))}},
        {"Update all previews alone",
         {30, nullptr, 0, false, false, true, true},
         true,
         {item(A::UpdateAllPreviews, text(4764))}},
        {"Update all previews needs the extended part",
         {30, nullptr, 0, false, false, false, true},
         false,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The items are worked out from the state alone, so each case can name a situation
        // directly without a scene, a selection or a mouse.
        const RenLibMenu menu = RENLIBMENU_Items(c.state);
        EXPECT_EQ(menu.show, c.show);
        std::string expected;
        // Joined in the same way as show() does it. A case without items gives an empty string,
        // which matches an empty menu.
        for (const std::string& i : c.items)
            expected += (expected.empty() ? "" : " | ") + i;
        EXPECT_EQ(show(menu), expected);
    }
    // Every label the menus show has a text of the shipped strings.
    for (unsigned n : {2681u, 2682u, 2683u, 2684u, 2685u, 2686u, 3754u, 3755u, 3756u, 4764u, 5204u, 5331u,
                       5843u, 5851u, 5852u, 6588u})
        EXPECT_FALSE(text(n).empty()) << n;
}

TEST_F(LibraryMenu, UpdateAllPreviewsGoesThroughTheEntriesInTurnAndStopsOnEscape)
{
    qozMaterialSpec a(installed("Materials/MetalsSteel.kxm").c_str());
    qozMaterialSpec none(installed("Materials/None.kxm").c_str());
    // This spec and the next are two objects over one file. The run has to treat them as separate
    // entries, which is why the results are compared by address.
    qozMaterialSpec b(user("Materials/WoodsOak.kxm").c_str());
    qozMaterialSpec c(user("Materials/WoodsOak.kxm").c_str());
    // The none entry stands between qualifying ones, so that skipping it must neither end the run
    // nor upset the order.
    const std::vector<qozRenderSpec*> entries{&a, &none, &b, &c};
    auto qualifies = [](const qozRenderSpec& s) { return s.IsNoneCat() == 0; };
    qozProgressDlgC progress(QOZ_PROGRESS_CANCEL, 0, 0);
    // One record for each update call: the entry's address and the share of the work reported with
    // it.
    std::vector<std::pair<const qozRenderSpec*, double>> updated;
    // Holds, for each flush, how many updates had been made by then. This shows where the flushes
    // fall between the updates.
    std::vector<size_t> flushedAfter;
    // Starts from empty records and an empty event queue, so that an Escape left from an earlier
    // run cannot stop this one. With escapeAfter -1 the size never matches and no key is posted.
    auto run = [&](int escapeAfter) {
        updated.clear();
        flushedAfter.clear();
        events().flush();
        return RENLIBMENU_UpdateAll(
            entries, qualifies, [&] { return RENLIBMENU_EscapeOrCancel(progress); },
            [&](qozRenderSpec& s, double done) {
                updated.emplace_back(&s, done);
                // Posted from inside the update, as if typed while that entry renders. The stop
                // check sees it when the loop asks again.
                if (int(updated.size()) == escapeAfter) pressEscape();
            },
            [&] { flushedAfter.push_back(updated.size()); });
    };
    // Each qualifying entry in order with the share done after it, the
    // paint events flushed after every entry.
    EXPECT_EQ(run(-1), 3u);
    // Has to stop the test on a mismatch, because the elements are indexed below.
    ASSERT_EQ(updated.size(), 3u);
    EXPECT_EQ(updated[0].first, &a);
    EXPECT_EQ(updated[1].first, &b);
    EXPECT_EQ(updated[2].first, &c);
    // The share counts qualifying entries only: three of the four qualify, so the steps are 1/3,
    // 2/3 and 1, not quarters.
    EXPECT_DOUBLE_EQ(updated[0].second, 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(updated[2].second, 1.0);
    // The second 1 is the flush after the none entry, which is passed over without an update but
    // still flushed.
    EXPECT_EQ(flushedAfter, (std::vector<size_t>{1, 1, 2, 3}));
    // Escape typed during the first entry: the run ends before the next.
    EXPECT_EQ(run(1), 1u);
    // One flush follows the first entry and then the stop check ends the run. The none entry is
    // not reached, so there is no second 1 as in the full run.
    EXPECT_EQ(flushedAfter, (std::vector<size_t>{1}));
}

TEST_F(LibraryMenu, UpdateAllPreviewsRendersTheCategorysEntriesUnlessEscapeComesFirst)
{
    RLD d(0x8000008);
    choose(d, RLD::kType, "Materials");
    // Update all previews works on the category chosen here, so Oak is in its reach and Steel is
    // not.
    choose(d, RLD::kCat, "Woods");
    qozRenderSpec* oak = d.Materials()->FindSpec("Woods", "Oak");
    qozRenderSpec* steel = d.Materials()->FindSpec("Metals", "Steel");
    ASSERT_NE(oak, nullptr);
    ASSERT_NE(steel, nullptr);
    // Both entries may have pictures, so that Steel ending without one can be put down to the
    // category and not to this flag.
    oak->SetImgAllowed(1);
    steel->SetImgAllowed(1);
    // Both start without a preview, so a valid picture later on proves that the action rendered
    // it.
    oak->ClrPreviewImg();
    steel->ClrPreviewImg();
    // Escape waiting: nothing is rendered.
    events().flush();
    // Already waiting when the action starts, so the stop check before the first entry finds it.
    pressEscape();
    // The result is 1 even though the run ended before any entry. It does not tell whether
    // something was rendered, hence the check of the picture itself.
    EXPECT_EQ(d._DoPopupAction(11, A::UpdateAllPreviews), 1);
    EXPECT_FALSE(oak->GetPreviewImg(nullptr, 0)->IsValid());
    // Without it the entries of the category shown get their previews; the
    // other category's steel is left alone.
    events().flush();
    EXPECT_EQ(d._DoPopupAction(11, A::UpdateAllPreviews), 1);
    EXPECT_TRUE(oak->GetPreviewImg(nullptr, 0)->IsValid());
    EXPECT_FALSE(steel->GetPreviewImg(nullptr, 0)->IsValid());
}

TEST_F(LibraryMenu, NewDecalWritesTheDialogsDecalIntoTheUsersFolderOrNothingWhenItsMaskFails)
{
    RLD d(0x8000008);
    choose(d, RLD::kType, "Decals");
    // Builds the list of steps played into the decal dialog: name, category, mask choice, then OK.
    // The steps run later, when _DoPopupAction opens the dialog, so they capture by value.
    auto fill = [&](const char* category, const char* name, int mask) {
        std::vector<Step> steps{typeInto(qozDecalDlgC::kNameField, name),
                                typeInto(qozDecalDlgC::kCategoryField, category)};
        auto pick = [](unsigned id, const char* what) {
            return [id, what](qozDialog& dialog) {
                auto* list = static_cast<qozDropDownControl*>(dialog.FindControl(id));
                ASSERT_NE(list->SetCurItem(what), 0) << what;
                // The selection is followed by a change event, so that the dialog handles it as a
                // choice made by the user.
                qozEventBaseList change(EVT_LIST_SELCHANGE, list);
                dialog.SysDispatchEvent(&dialog, id, change);
            };
        };
        // For a logo the mask kind is switched first and the picture chosen after it. For a
        // stencil the mask list is left as the dialog opens with it.
        if (mask == DECAL_MaskFromLogo) {
            steps.push_back([](qozDialog& dialog) {
                auto* list = static_cast<qozDropDownControl*>(dialog.FindControl(qozDecalDlgC::kMaskList));
                // Picked by position, while the picture and stencil lists are searched by text.
                list->SetCurItem(2u);
                qozEventBaseList change(EVT_LIST_SELCHANGE, list);
                dialog.SysDispatchEvent(&dialog, qozDecalDlgC::kMaskList, change);
            });
            steps.push_back(pick(qozDecalDlgC::kLogoPictureList, "Logo.png"));
        } else {
            steps.push_back(pick(qozDecalDlgC::kStencilList, "Stripes.bmp"));
        }
        // Has to come last, since the steps before it need the dialog still open and filled in.
        steps.push_back(pressButton(SYS_OID_OK));
        return steps;
    };
    // The mask cannot be taken from a file that is no picture: the alert,
    // and no file and no entry.
    answer(fill("Signs", "Arrow", DECAL_MaskFromLogo));
    EXPECT_EQ(d._DoPopupAction(15, A::New), 0);
    // Exactly one text: no decal of this name exists yet, so no replace question comes before the
    // alert.
    EXPECT_EQ(gAlerts, (std::vector<std::string>{text(5851)}));
    EXPECT_FALSE(fs::exists(user("Decals/SignsArrow.kxd")));
    EXPECT_EQ(d.Library(15)->FindSpec("Signs", "Arrow"), nullptr);
    // The picture that would hold the mask must not stay behind either.
    EXPECT_FALSE(fs::exists(user("Textures/ArrowMask.jpg")));

    // A stencil mask: the decal's file in the user's folder, listed at once.
    gAlerts.clear();
    // The same name as in the failed try. It goes through without a question, which also shows
    // that the failure left nothing in the way.
    answer(fill("Signs", "Arrow", DECAL_MaskStencil));
    EXPECT_EQ(d._DoPopupAction(15, A::New), 1);
    EXPECT_TRUE(gAlerts.empty());
    ASSERT_TRUE(fs::exists(user("Decals/SignsArrow.kxd")));
    EXPECT_NE(d.Library(15)->FindSpec("Signs", "Arrow"), nullptr);
    EXPECT_NE(std::find(cellNames(d).begin(), cellNames(d).end(), "Arrow"), cellNames(d).end());
    // A separate decal object reads the file back, so the checks concern what was written to disk
    // and not the entry held by the library.
    qozRenderDecal read;
    ASSERT_EQ(read.ReadSpecFile(user("Decals/SignsArrow.kxd").c_str()), 1);
    EXPECT_EQ(read.GetMaskMode(), DECAL_MASK_STENCIL);
    // Searches for the file name only, because the stored text may have a path in front of it.
    EXPECT_NE(std::string(read.GetMaskStencil()).find("Stripes.bmp"), std::string::npos);

    // Replacing the user's stripe: the old entry goes, the new one is read
    // from the same file.
    answer(fill("Tapes", "Stripe", DECAL_MaskStencil));
    EXPECT_EQ(d._DoPopupAction(15, A::New), 1);
    EXPECT_EQ(gAlerts.size(), 1u) << "the replace question";
    // Looked up again after the replacement, as a pointer to the old entry would no longer be
    // usable.
    qozRenderSpec* stripe = d.Library(15)->FindSpec("Tapes", "Stripe");
    ASSERT_NE(stripe, nullptr);
    EXPECT_EQ(std::string(stripe->GetPath()), user("Decals/TapesStripe.kxd"));
    ASSERT_EQ(read.ReadSpecFile(user("Decals/TapesStripe.kxd").c_str()), 1);
    EXPECT_EQ(read.GetMaskMode(), DECAL_MASK_STENCIL);

    // A mask that fails while the user's stripe is to be replaced: the
    // stripe stays, file and entry.
    gAlerts.clear();
    // Kept as text, so that the comparison below covers the whole file and not just the mask
    // settings.
    const std::string stripeBefore = library_testing::readFile(user("Decals/TapesStripe.kxd"));
    answer(fill("Tapes", "Stripe", DECAL_MaskFromLogo));
    EXPECT_EQ(d._DoPopupAction(15, A::New), 0);
    // The mask is tried only after the user has agreed to the replacement. The old file and entry
    // therefore have to survive until the new mask exists, or this failure would lose them.
    EXPECT_EQ(gAlerts.size(), 2u) << "the replace question, then the alert";
    EXPECT_EQ(gAlerts.back(), text(5851));
    EXPECT_EQ(library_testing::readFile(user("Decals/TapesStripe.kxd")), stripeBefore);
    EXPECT_NE(d.Library(15)->FindSpec("Tapes", "Stripe"), nullptr);

    // Cancel writes nothing.
    answer({pressButton(SYS_OID_CANCEL)});
    // Returns 0, the same result as a failed mask, so a caller cannot tell the two apart by it.
    EXPECT_EQ(d._DoPopupAction(15, A::New), 0);
}

TEST_F(LibraryMenu, DeleteRemovesTheUsersEntryUnderTheMouseAndLeavesAShippedOne)
{
    RLD d(0x8000008);
    choose(d, RLD::kType, "Materials");
    choose(d, RLD::kCat, text(2688));
    // The cell numbers used with hover() depend on this order: Steel is cell 1 and Oak is cell 2.
    ASSERT_EQ(cellNames(d), (std::vector<std::string>{"<None>", "Steel", "Oak"}));
    hover(d, 1);
    // Deleting a shipped entry is refused by the action itself, not just by the disabled menu
    // item.
    EXPECT_EQ(d._DoPopupAction(11, A::Delete), 0);
    EXPECT_NE(d.Materials()->FindSpec("Metals", "Steel"), nullptr);
    hover(d, 2);
    EXPECT_STREQ(d.CurSpec()->Name(), "Oak");
    EXPECT_EQ(d._DoPopupAction(11, A::Delete), 1);
    // The current entry has to be dropped together with the deleted spec, otherwise the dialog
    // would keep a pointer to an object that is gone.
    EXPECT_EQ(d.CurSpec(), nullptr);
    EXPECT_FALSE(fs::exists(user("Materials/WoodsOak.kxm")));
    EXPECT_EQ(d.Materials()->FindSpec("Woods", "Oak"), nullptr);
    // The grid is rebuilt at once. Together with the two checks above, this covers the file, the
    // library and the display.
    EXPECT_EQ(cellNames(d), (std::vector<std::string>{"<None>", "Steel"}));
    // Nothing under the mouse: nothing to delete.
    EXPECT_EQ(d._DoPopupAction(11, A::Delete), 0);
}

} // namespace
