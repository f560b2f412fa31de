// The new-decal dialog: which fields make a decal, the controls each mask
// and logo kind shows, the kinds that force an image logo, the category
// list and field, and the questions before an existing decal is replaced.
#include "render/dialogs/decal_dlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library_dialog_testing.h"
#include "platform/control_utilities.h"
#include "platform/controls.h"

namespace {

using DD = qozDecalDlgC;
using library_testing::writeFile;

// Texts of the boxes raised, in order. The hook is a plain function with no fixture to write to,
// so the record sits at file level and SetUp empties it for each test.
std::vector<std::string> gAsked;
// One answer for every box until a test changes it: 1 stands for Yes, 0 for No.
short gAnswer = 1;

// Takes the place of the message box and returns at once, so a modal run is not held up. The title
// and the last argument are ignored; the tests here check the text alone.
short answerBox(const char* text, const char*, short)
{
    gAsked.push_back(text);
    return gAnswer;
}

TEST(DecalFields, ADecalNeedsTheNamesAndThePicturesItsKindsUse)
{
    // The stencil counts only under DECAL_MaskStencil and the image only under DECAL_LogoImage. A
    // factor mask with a colour logo stays incomplete even with an image named. The last rows have
    // every picture they need, so the name or category alone makes them fail: empty, holding a
    // slash, or starting with a dot.
    const struct {
        const char *name, *category;
        int mask, logo;
        const char *stencil, *image;
        bool complete;
    } cases[] = {
        {"Band", "Labels", DECAL_MaskStencil, DECAL_LogoColour, "s.png", "", true},
        {"Band", "Labels", DECAL_MaskStencil, DECAL_LogoColour, "", "", false},
        {"Band", "Labels", DECAL_MaskStencil, DECAL_LogoImage, "s.png", "", false},
        {"Band", "Labels", DECAL_MaskStencil, DECAL_LogoImage, "s.png", "i.png", true},
        {"Band", "Labels", DECAL_MaskFactor, DECAL_LogoImage, "", "i.png", true},
        {"Band", "Labels", DECAL_MaskFactor, DECAL_LogoImage, "", "", false},
        {"Band", "Labels", DECAL_MaskFactor, DECAL_LogoColour, "", "i.png", false},
        {"Band", "Labels", DECAL_MaskFromLogo, DECAL_LogoImage, "", "i.png", true},
        {"", "Labels", DECAL_MaskStencil, DECAL_LogoColour, "s.png", "", false},
        {"Band", "", DECAL_MaskStencil, DECAL_LogoColour, "s.png", "", false},
        {"a/b", "Labels", DECAL_MaskStencil, DECAL_LogoColour, "s.png", "", false},
        {"Band", "..", DECAL_MaskStencil, DECAL_LogoColour, "s.png", "", false},
        {".x", "Labels", DECAL_MaskStencil, DECAL_LogoColour, "s.png", "", false},
    };
    for (const auto& c : cases) {
        // The trace ends in the mask and logo kinds as two numbers run together, after the name
        // and category.
        SCOPED_TRACE(std::string(c.name) + "/" + c.category + " " + std::to_string(c.mask) +
                     std::to_string(c.logo));
        EXPECT_EQ(DECALDLG_IsComplete(c.name, c.category, c.mask, c.logo, c.stencil, c.image), c.complete);
    }
}

class DecalDialog : public library_dialog_testing::LibraryDialogTest {
  protected:
    void SetUp() override
    {
        // The base goes first: the folders written to below are its own.
        LibraryDialogTest::SetUp();
        // The picture lists go by the names: the files are not read.
        writeFile(installed("Textures/Stripes.bmp"), "not read");
        writeFile(installed("Textures/Logo.png"), "not read");
        writeFile(installed("Textures/Wood.tga"), "not read");
        // Put there to be left out: the tests expect no picture list to offer it.
        writeFile(installed("Textures/notes.txt"), "not a picture");
        // Taken after the pictures are written, so that they belong to the recorded state and do
        // not count as changes to the installed folder.
        installedBefore = snapshot(home.file("install/"));
        gAsked.clear();
        gAnswer = 1;
        DLGC_Hooks().messageBox = answerBox;
    }
    // Sends the init event by hand, for tests that look into a dialog without running it through
    // Manage().
    static void init(DD& d)
    {
        qozEventDlg event(EVT_DLG_INIT);
        d.SysDispatchEvent(&d, DD::kDialogId, event);
    }
    // Reads the platform's record of the control, not what the dialog believes. A control without
    // a record counts as disabled; the id itself must exist in the dialog, as the result of
    // FindControl is used unchecked.
    static bool enabled(const qozDialog& d, unsigned id)
    {
        const ControlClass* rec = SYS_ControlRecord(d.FindControl(id)->GetSysObj());
        return rec != nullptr && rec->control != nullptr && rec->control->enabled;
    }
    // The visible ones among the five controls that depend on the kinds, in the order of the list
    // below. Expected vectors must keep that order, since they are compared element by element.
    static std::vector<unsigned> shown(const qozDialog& d)
    {
        std::vector<unsigned> ids;
        for (unsigned id : {DD::kStencilList, DD::kFactorSlider, DD::kLogoImageLabel, DD::kLogoImageList,
                            DD::kLogoPictureList})
            if (d.FindControl(id)->IsVisible()) ids.push_back(id);
        return ids;
    }
    // Only sets the text and sends no event. The tests of OK rely on that alone reaching the
    // dialog: typing "a/b" disables the button with nothing else done.
    static void type(DD& d, unsigned id, const std::string& typed)
    {
        SYS_SetText(d.FindControl(id)->GetSysObj(), typed.c_str());
    }
};

TEST_F(DecalDialog, EachKindShowsItsControlsAndAMaskOtherThanAStencilTakesAnImageLogo)
{
    DD d(0, 1);
    init(d);
    // Nothing is filled in yet, so OK is off. Only the stencil list shows, as for a stencil mask
    // with a colour logo.
    EXPECT_FALSE(enabled(d, SYS_OID_OK));
    EXPECT_EQ(shown(d), (std::vector<unsigned>{DD::kStencilList}));
    // An image logo under a stencil shows the plain picture list.
    choose(d, DD::kLogoList, text(5820));
    EXPECT_EQ(d.LogoKind(), DECAL_LogoImage);
    EXPECT_EQ(shown(d), (std::vector<unsigned>{DD::kStencilList, DD::kLogoImageLabel, DD::kLogoImageList}));
    // Leaves the image logo first, so that the one found after the next choice comes from the mask
    // and is not left over.
    choose(d, DD::kLogoList, text(5819));
    // A uniform factor forces an image logo with the list disabled.
    choose(d, DD::kMaskList, text(2395));
    EXPECT_EQ(d.MaskKind(), DECAL_MaskFactor);
    EXPECT_EQ(d.LogoKind(), DECAL_LogoImage);
    EXPECT_FALSE(enabled(d, DD::kLogoList));
    EXPECT_EQ(shown(d), (std::vector<unsigned>{DD::kFactorSlider, DD::kLogoImageLabel, DD::kLogoImageList}));
    // The logo's own mask shows the filtered picture list instead.
    choose(d, DD::kMaskList, text(5820));
    // String 5820 names an entry in both lists: in the logo list it gives DECAL_LogoImage, in the
    // mask list DECAL_MaskFromLogo.
    EXPECT_EQ(d.MaskKind(), DECAL_MaskFromLogo);
    EXPECT_EQ(d.LogoKind(), DECAL_LogoImage);
    EXPECT_FALSE(enabled(d, DD::kLogoList));
    // The label serves both picture lists, so it stays while the list beneath it is exchanged.
    EXPECT_EQ(shown(d), (std::vector<unsigned>{DD::kLogoImageLabel, DD::kLogoPictureList}));
    // Back to a stencil: the logo list comes back, the image logo stays.
    choose(d, DD::kMaskList, text(2393));
    EXPECT_EQ(d.MaskKind(), DECAL_MaskStencil);
    // The forced kind is not undone: the colour logo chosen before the factor mask does not return
    // by itself.
    EXPECT_EQ(d.LogoKind(), DECAL_LogoImage);
    EXPECT_TRUE(enabled(d, DD::kLogoList));
    EXPECT_EQ(shown(d), (std::vector<unsigned>{DD::kStencilList, DD::kLogoImageLabel, DD::kLogoImageList}));
}

TEST_F(DecalDialog, OkWaitsForTheNamesAndThePicturesTheKindsNeed)
{
    DD d(0, 1);
    init(d);
    type(d, DD::kNameField, "Stripe");
    type(d, DD::kCategoryField, "Tapes");
    EXPECT_EQ(d.Name(), "Stripe");
    EXPECT_EQ(d.Category(), "Tapes");
    // Both names are in place, so the stencil is the one thing still missing.
    EXPECT_FALSE(enabled(d, SYS_OID_OK)) << "no stencil chosen";
    choose(d, DD::kStencilList, "Stripes.bmp");
    EXPECT_EQ(d.StencilFile(), "Stripes.bmp");
    EXPECT_TRUE(enabled(d, SYS_OID_OK));
    // An image logo needs its picture.
    choose(d, DD::kLogoList, text(5820));
    // The stencil is still chosen; changing the logo kind alone adds a requirement and turns OK
    // off again.
    EXPECT_FALSE(enabled(d, SYS_OID_OK));
    choose(d, DD::kLogoImageList, "Wood.tga");
    EXPECT_EQ(d.LogoImageFile(), "Wood.tga");
    EXPECT_TRUE(enabled(d, SYS_OID_OK));
    // The logo's own mask takes the picture of the other list, which holds
    // the picture formats with a mask of their own.
    choose(d, DD::kMaskList, text(5820));
    auto* pictures = static_cast<qozDropDownControl*>(d.FindControl(DD::kLogoPictureList));
    // Choosing by text returns 0 when the list has no such entry, which shows that the text file
    // was left out.
    EXPECT_EQ(pictures->SetCurItem("notes.txt"), 0);
    choose(d, DD::kLogoPictureList, "Logo.png");
    // The same getter now answers from the other list: it gave Wood.tga from kLogoImageList before
    // the mask changed.
    EXPECT_EQ(d.LogoImageFile(), "Logo.png");
    EXPECT_TRUE(enabled(d, SYS_OID_OK));
    // Everything else is complete, so the slash in the name is what disables OK.
    type(d, DD::kNameField, "a/b");
    EXPECT_FALSE(enabled(d, SYS_OID_OK));
    // The factor follows its slider.
    choose(d, DD::kMaskList, text(2395));
    auto* slider = static_cast<qozSliderControl*>(d.FindControl(DD::kFactorSlider));
    slider->SetValue(0.25);
    // The value is set first and the event sent after it, as the dialog takes the factor over when
    // it hears of the move.
    qozEventSlider moved(EVT_SLIDER_VALCHANGE, slider);
    d.SysDispatchEvent(&d, DD::kFactorSlider, moved);
    // The tolerance allows for a slider that does not hand back exactly the value it was given.
    EXPECT_NEAR(d.Factor(), 0.25, 0.01);
}

TEST_F(DecalDialog, ATypedCategoryClearsTheListAndAChosenOneIsWrittenIntoTheField)
{
    DD d(0, 1);
    init(d);
    choose(d, DD::kCategoryList, "Labels");
    char field[64] = "";
    d.GetControlText(DD::kCategoryField, field, sizeof field);
    EXPECT_STREQ(field, "Labels");
    EXPECT_EQ(d.Category(), "Labels");
    // Typing must drop the list's choice, or the list would go on showing Labels while the decal
    // goes to Tapes.
    type(d, DD::kCategoryField, "Tapes");
    auto* list = static_cast<qozDropDownControl*>(d.FindControl(DD::kCategoryList));
    // Preset to no item, because an empty choice may show in two ways: a zero return, or a success
    // that reports QOZ_LIST_NONE.
    unsigned item = QOZ_LIST_NONE;
    EXPECT_TRUE(list->GetCurItem(&item) == 0 || item == QOZ_LIST_NONE) << "item " << item;
    EXPECT_EQ(d.Category(), "Tapes");
}

TEST_F(DecalDialog, AShippedDecalCannotBeReplacedAndAUsersOneOnlyAfterYes)
{
    // The file name is category and name run together, with nothing between: Tapes and Stripe give
    // TapesStripe, and so do Tape and sStripe. That is why another split can meet this same file.
    writeFile(user("Decals/TapesStripe.kxd"), "[Info]\nCategory=Tapes\nName=Stripe\n\n[Decal]\nWidth=1\n");
    // The steps that fill in a whole decal and press OK. They are queued before Manage() runs, so
    // each works on the dialog handed to it and not on a captured one.
    auto fill = [&](const char* category, const char* name) {
        return std::vector<Step>{typeInto(DD::kNameField, name), typeInto(DD::kCategoryField, category),
                                 [](qozDialog& dialog) {
                                     auto* list = static_cast<qozDropDownControl*>(
                                         dialog.FindControl(DD::kStencilList));
                                     list->SetCurItem("Stripes.bmp");
                                     // The selection is followed by the event a user's choice
                                     // would raise; the dialog learns of the stencil from it.
                                     qozEventBaseList change(EVT_LIST_SELCHANGE, list);
                                     dialog.SysDispatchEvent(&dialog, DD::kStencilList, change);
                                 },
                                 pressButton(SYS_OID_OK)};
    };
    {
        // The shipped band, in any case: the message, and the dialog stays.
        DD d(0, 1);
        std::vector<Step> steps = fill("LABELS", "band");
        // The refused OK leaves the dialog running, so Cancel has to end it; that is where the 0
        // from Manage() comes from.
        steps.push_back(pressButton(SYS_OID_CANCEL));
        answer(steps);
        EXPECT_EQ(d.Manage(), 0);
        // The prepared answer is 1, yet the shipped decal stays: this box only informs, and its
        // answer opens no way to replace.
        EXPECT_EQ(gAsked, (std::vector<std::string>{text(5822)}));
    }
    {
        // The user's stripe: No keeps the dialog open.
        gAsked.clear();
        gAnswer = 0;
        DD d(0, 1);
        std::vector<Step> steps = fill("Tapes", "Stripe");
        steps.push_back(pressButton(SYS_OID_CANCEL));
        answer(steps);
        EXPECT_EQ(d.Manage(), 0);
        EXPECT_EQ(gAsked, (std::vector<std::string>{text(6598)}));
    }
    {
        // Another split of the same letters asks too; Yes ends the dialog
        // with the file to replace.
        gAsked.clear();
        gAnswer = 1;
        DD d(0, 1);
        // No Cancel step here: if Yes did not close the dialog, nothing in the script would.
        answer(fill("Tape", "sStripe"));
        EXPECT_EQ(d.Manage(), 1);
        EXPECT_EQ(gAsked.size(), 1u);
        // The path is that of the existing file, whose own category and name are split differently
        // from the ones typed.
        EXPECT_EQ(d.ReplacedFile(), user("Decals/TapesStripe.kxd"));
        EXPECT_EQ(d.StencilFile(), "Stripes.bmp");
    }
    {
        // A new decal asks nothing.
        gAsked.clear();
        DD d(0, 1);
        answer(fill("Tapes", "Zigzag"));
        EXPECT_EQ(d.Manage(), 1);
        EXPECT_TRUE(gAsked.empty());
        // An empty path tells a new decal from a replacing one, as both end with 1.
        EXPECT_TRUE(d.ReplacedFile().empty());
        EXPECT_EQ(shownTitle, text(5815));
    }
}

} // namespace

namespace {

TEST_F(DecalDialog, BothLogoPictureListsOfferEveryPictureKindOfTheTexturesFolder)
{
    DD d(0, 1);
    init(d);
    for (unsigned id : {DD::kLogoImageList, DD::kLogoPictureList}) {
        const unsigned handle = d.FindControl(id)->GetSysObj();
        unsigned count = 0;
        ASSERT_TRUE(SYS_GetDropDownItemCount(handle, &count));
        std::vector<std::string> files;
        // The first two entries are no picture files, so the files are collected from the third
        // on. With fewer than three entries the result is empty and the comparison fails.
        for (unsigned i = 2; i < count; ++i) {
            char name[256] = {};
            short length = 0;
            SYS_GetDropDownItem(handle, i, name, 1, &length);
            files.push_back(name);
        }
        // Sorted by name, not in the order SetUp wrote them, and without notes.txt.
        EXPECT_EQ(files, (std::vector<std::string>{"Logo.png", "Stripes.bmp", "Wood.tga"})) << id;
    }
}

} // namespace
