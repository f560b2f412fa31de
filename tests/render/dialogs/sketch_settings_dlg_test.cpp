// The sketch settings dialog over a home of its own (installed and user's
// sketch folders): the first opening, when the preview renders, the rows of
// the parameter pages, adding, renaming and removing presets, the help page
// and an opening that changes nothing on disk.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../library_testing.h"
#include "../render_testing.h"
#include "base/app_folders.h"
#include "base/file_system.h"
#include "base/ini_file.h"
#include "entities/core/colour_table.h"
#include "platform/control_utilities.h"
#include "platform/controls.h"
#include "platform/launching.h"
#include "render/dialogs/save_preset_dlg.h"
#include "render/dialogs/sketch_settings_dlg.h"
#include "render/render_image.h"
#include "render/render_style.h"
#include "render/render_world.h"
#include "render/shader.h"
#include "ui/dialog_answerer.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"
#include "ui/timers.h"

namespace fs = std::filesystem;

namespace {

using Dlg = qozSketchSettingsDlgC;

// Runs the dialog without its message loop: the helpers below dispatch the events a user would
// cause and read the result from the controls and from disk. Message boxes are answered from a
// queue and their texts noted, and time passes only through tick(), so a test decides when a
// countdown ends.
class SketchSettings : public kestro_test::DialogAnswerTest {
  protected:
    void SetUp() override
    {
        DialogAnswerTest::SetUp();
        SS = &library_testing::shippedStrings();
        modes = std::make_unique<render_testing::ShaderModes>(render_testing::Mode::Library);
        // The global colour table is made anew, so that changes by an earlier test do not carry
        // over.
        delete rgbTable;
        rgbTable = new RGBTableClass;
        savedWorld = REN2_pRenderWorld;
        world = std::make_unique<qozRenderWorld>();
        REN2_pRenderWorld = world.get();
        fs::create_directories(installed);
        fs::create_directories(user);
        // The shipped stand-ins of the preview materials.
        const fs::path materials = home.file("install/PhotoRender/Materials");
        fs::create_directories(materials);
        // The home's install folder starts without materials, so the three files used by the
        // preview are copied in from the resources.
        for (const char* m : {"MetalsTessoran.kxm", "MetalsAluminium.kxm", "WoodBlackLimb.kxm"})
            fs::copy_file(fs::path(KESTRO_RESOURCES) / "PhotoRender/Materials" / m, materials / m);
        answers.clear();
        asked.clear();
        // Takes the answers from the front and gives 0, which is No, once they run out. With
        // answers = {1} the first question gets Yes and the second one No, while both texts end up
        // in asked.
        DLGC_Hooks().messageBox = [](const char* text, const char*, short) -> short {
            asked.push_back(text != nullptr ? text : "");
            if (answers.empty()) return 0;
            const short a = answers.front();
            answers.erase(answers.begin());
            return a;
        };
        // Comes after the folders are made, so that lookups start from what is now on disk.
        FILE_ResetFolderState();
    }
    void TearDown() override
    {
        // The global pointer is put back before the world is destroyed, so it does not point at a
        // dead object in between.
        REN2_pRenderWorld = savedWorld;
        world.reset();
        modes.reset();
        DialogAnswerTest::TearDown();
    }

    static void write(const fs::path& path, const std::string& text)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        IniFile::ForgetCopy(path.string());
    }
    static std::string bytes(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::string entry(const fs::path& path, const char* section, const char* key)
    {
        IniFile::ForgetCopy(path.string());
        const IniFile ini(path.string(), false);
        char text[128] = "";
        ini.GetStr(section, key, "<none>", text, sizeof text);
        return text;
    }
    // Does the work of an opening without Manage, so the test keeps control between events. A
    // preset to open on has to be set before this call.
    static void init(Dlg& d)
    {
        qozEvent event(EVT_DLG_INIT, EVTGRP_DIALOG, nullptr);
        d.SysDispatchEvent(&d, Dlg::kDialogId, event);
    }
    static void close(Dlg& d)
    {
        qozEvent event(EVT_DLG_CLOSED, EVTGRP_DIALOG, nullptr);
        d.SysDispatchEvent(&d, Dlg::kDialogId, event);
    }
    // The event goes straight to the dialog whether or not the button is enabled, so a test can
    // also check that hitting a disabled one does nothing.
    static void push(Dlg& d, unsigned id)
    {
        qozEventPushBtn hit(EVT_PUSHBTN_HIT, d.FindControl(id));
        d.SysDispatchEvent(&d, id, hit);
    }
    // Choosing the item and reporting the change are two steps: the event makes the dialog load
    // what was chosen. The assertion leaves just this helper, so a test goes on after a missing
    // item.
    static void select(Dlg& d, unsigned id, const std::string& item)
    {
        auto* list = static_cast<qozBaseListControl*>(d.FindControl(id));
        ASSERT_NE(list->SetCurItem(item.c_str()), 0) << "no item " << item;
        qozEventBaseList change(EVT_LIST_SELCHANGE, list);
        d.SysDispatchEvent(&d, id, change);
    }
    static void select(Dlg& d, unsigned id, unsigned item)
    {
        auto* list = static_cast<qozBaseListControl*>(d.FindControl(id));
        list->SetCurItem(item);
        qozEventBaseList change(EVT_LIST_SELCHANGE, list);
        d.SysDispatchEvent(&d, id, change);
    }
    // Reads the names by choosing the items one after another, then puts the old choice back. No
    // selection event is dispatched, so the dialog does not load the presets passed on the way.
    static std::vector<std::string> items(const Dlg& d, unsigned id)
    {
        auto* list = dynamic_cast<qozDropDownControl*>(d.FindControl(id));
        std::vector<std::string> out;
        unsigned count = 0;
        list->GetItemCount(&count);
        // Has to be read before the loop, which moves the choice.
        const unsigned keep = [&] {
            unsigned i = QOZ_LIST_NONE;
            list->GetCurItem(&i);
            return i;
        }();
        for (unsigned i = 0; i < count; ++i) {
            char text[128] = "";
            list->SetCurItem(i);
            list->GetCurItem(text, short(sizeof text));
            out.push_back(text);
        }
        list->SetCurItem(keep);
        return out;
    }
    static unsigned chosen(const Dlg& d, unsigned id)
    {
        unsigned item = QOZ_LIST_NONE;
        dynamic_cast<qozDropDownControl*>(d.FindControl(id))->GetCurItem(&item);
        return item;
    }
    static bool enabled(const Dlg& d, unsigned id)
    {
        const ControlClass* rec = SYS_ControlRecord(d.FindControl(id)->GetSysObj());
        return rec != nullptr && rec->control != nullptr && rec->control->enabled;
    }
    static std::string shown(const Dlg& d, unsigned id)
    {
        char text[128] = "";
        d.GetControlText(id, text, sizeof text);
        return text;
    }
    // The page of an argument in the shown group.
    static const RenderStyleParamCtlPage* page(const Dlg& d, const std::string& arg)
    {
        // There is no shown group when the preset's style is unknown. The pointer returned below
        // stays owned by the group page, so it must not be kept across a change of the pages.
        if (d.CurrentGroupPage() == nullptr) return nullptr;
        for (const auto& p : d.CurrentGroupPage()->Pages())
            if (p->GetParameterName() == arg) return p.get();
        return nullptr;
    }
    // A value typed into a real page's field, as the platform reports it.
    static void typeValue(Dlg& d, const std::string& arg, const char* value)
    {
        const RenderStyleParamCtlPage* p = page(d, arg);
        ASSERT_NE(p, nullptr) << arg;
        qozControl* field = d.FindControl(p->ControlId(2));
        // The text goes in before the event is dispatched, because the event carries the field and
        // not the value.
        SYS_SetText(field->GetSysObj(), value);
        if (auto* u = dynamic_cast<qozUserObj*>(field)) u->ClrAPISetText();
        qozEventEdit change(EVT_EDIT_TEXTCHANGE, field);
        d.SysDispatchEvent(&d, field->GetId(), change);
    }
    void tick(unsigned ticks)
    {
        // The clock moves by a single tick before each call, so that a countdown sees the ticks
        // one by one and not as one jump.
        for (unsigned i = 0; i < ticks; ++i) {
            clock.advanceTicks(1);
            qozTimer::Timers().TickTock();
        }
    }
    // The name dialog answered with a typed name and OK.
    void nameDialogTakes(const std::string& name)
    {
        // Queue this before the push that opens the name dialog: that dialog runs inside the push,
        // which returns after it has ended.
        answer({typeInto(qozSavePresetDlgC::kNameField, name), pressButton(SYS_OID_OK)});
    }

    std::unique_ptr<render_testing::ShaderModes> modes;
    std::unique_ptr<qozRenderWorld> world;
    qozRenderWorld* savedWorld = nullptr;
    fs::path installed = home.file("install/PhotoRender/Sketch");
    fs::path user = home.file(".local/share/kestro/PhotoRender/Sketch");
    // Static, because the message box hook captures nothing and can reach no fixture object. SetUp
    // empties both, as they outlive a test.
    static inline std::vector<short> answers;
    static inline std::vector<std::string> asked;
};

// Without a SysDefined entry a preset counts as the program's own, even when the file lies in the
// user's folder.
const char* const kPencil = "[Settings]\nClass=RenderStyle\nType=sketch\nline width=0.75\npencil=TRUE\n";
// SysDefined=FALSE makes this the user's preset, which is what allows it to be renamed and
// removed.
const char* const kAsh = "[Settings]\nClass=RenderStyle\nType=sketch\nline width=3\nSysDefined=FALSE\n";

TEST_F(SketchSettings, TheFirstOpeningShowsTheConeAndOnlyTheUsersPresetsCanBeRenamedOrRemoved)
{
    write(installed / "Pencil.kxs", kPencil);
    write(user / "Ash.kxs", kAsh);
    const struct {
        const char* saved; // the dialogs ini's entry, empty for none
        unsigned shape;
    } cases[] = {{"", 0}, {"LastGeomShape=3\n", 3}, {"LastGeomShape=4\n", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        const std::string dialogs = FILE_BuildIniFile(2, 1);
        // The constructor chooses shape 1 and the opening then replaces it with the saved one, or
        // with 0 when there is no entry. None of the cases expects 1, so an opening that left the
        // choice alone would be noticed.
        write(dialogs, std::string("[SketchRenSettings]\n") + c.saved);
        Dlg d(0, 0);
        EXPECT_EQ(chosen(d, Dlg::kGeometryList), 1u) << "built with the cube chosen";
        EXPECT_EQ(items(d, Dlg::kStyleList), (std::vector<std::string>{"Ash", "Pencil"}));
        // The list is already filled by the constructor. The name set here decides which preset
        // the opening loads.
        d.SetPresetName("Pencil");
        init(d);
        EXPECT_EQ(chosen(d, Dlg::kGeometryList), c.shape);
        EXPECT_STREQ(d.GetPresetName(), "Pencil");
        ASSERT_NE(d.GetRenderStyle(), nullptr);
        EXPECT_EQ(d.GetRenderStyle()->IsSysDefined(), 1) << "no SysDefined entry: the program's own";
        EXPECT_FALSE(enabled(d, Dlg::kRename));
        EXPECT_FALSE(enabled(d, Dlg::kRemovePreset));
        select(d, Dlg::kStyleList, "Ash");
        EXPECT_STREQ(d.GetPresetName(), "Ash");
        EXPECT_TRUE(enabled(d, Dlg::kRename));
        EXPECT_TRUE(enabled(d, Dlg::kRemovePreset));
    }
}

TEST_F(SketchSettings, WithoutAutomaticUpdateAChangeWaitsForTheUpdateButtonAndANewPresetOrShapeIsPreviewed)
{
    write(installed / "Pencil.kxs", kPencil);
    write(user / "Ash.kxs", kAsh);
    Dlg d(0, 0);
    // No preset was named, so the dialog opens on the first in the list, Ash. Choosing Pencil
    // further down is therefore a real change.
    init(d);
    EXPECT_EQ(d.PreviewsRendered(), 1) << "the opening renders";
    EXPECT_TRUE(d.PreviewImage().IsValid());
    EXPECT_EQ(d.PreviewImage().Width(), 170u);

    typeValue(d, "line width", "2");
    // The same 60 ticks are enough for a render in the steps below, so a count that stays at 1
    // means that no countdown was started.
    tick(60);
    EXPECT_EQ(d.PreviewsRendered(), 1) << "a change alone does not render";
    push(d, Dlg::kUpdateButton);
    EXPECT_EQ(d.PreviewsRendered(), 2);
    EXPECT_EQ(shown(d, Dlg::kUpdateButton), ISTR_Text(2837));

    // Another preset and another shape are previewed all the same.
    select(d, Dlg::kStyleList, "Pencil");
    tick(60);
    EXPECT_EQ(d.PreviewsRendered(), 3);
    // The count goes up by exactly one for each cause, which also shows that the earlier changes
    // left no second render waiting.
    select(d, Dlg::kGeometryList, 4u);
    tick(60);
    EXPECT_EQ(d.PreviewsRendered(), 4);

    // With automatic update a change counts down and renders.
    qozCheckBtnControl* automatic = dynamic_cast<qozCheckBtnControl*>(d.FindControl(Dlg::kAutoUpdate));
    // Setting the box sends no event of its own here. The hit dispatched after it lets the dialog
    // read the new state.
    automatic->SetChecked(1);
    qozEventCheckBtn checked(EVT_CHECKBTN_HIT, automatic);
    d.SysDispatchEvent(&d, Dlg::kAutoUpdate, checked);
    typeValue(d, "line width", "1.5");
    tick(60);
    EXPECT_EQ(d.PreviewsRendered(), 5);
}

TEST_F(SketchSettings, ArgumentsWithoutAControlKeepTheirRowAndOfTwoEqualAlignmentsTheLaterStays)
{
    write(installed / "Photo.kxs", "[Settings]\nClass=RenderStyle\nType=photorealistic\n");
    // Both entries add up to two, 1+1 and 2+0, and so mean the first row although they are written
    // differently.
    write(installed / "Pencil.kxs", std::string(kPencil) + "[Alignment]\nline width=1,1\npencil=2,0\n");
    FILE_ResetFolderState();
    Dlg d(0, 0);
    d.SetPresetName("Photo");
    init(d);
    // transparency and reflections (on-off), then an integer, then a real.
    const RenderStyleParamCtlPage* transparency = page(d, "transparency");
    const RenderStyleParamCtlPage* reflections = page(d, "reflections");
    const RenderStyleParamCtlPage* contribution = page(d, "min ray contribution");
    ASSERT_TRUE(transparency != nullptr && reflections != nullptr && contribution != nullptr);
    EXPECT_EQ(page(d, "max ray bounces"), nullptr) << "an integer gets no control";
    // Two neighbouring rows lie one page height and a gap of 6 pixels apart.
    const short pitch = short(transparency->GetHeight() + 6);
    EXPECT_EQ(reflections->Top() - transparency->Top(), pitch);
    // The integer between them adds an empty row and its gap, 22 + 6 = 28 pixels, to the usual
    // distance.
    EXPECT_EQ(contribution->Top() - reflections->Top(), reflections->GetHeight() + 6 + Dlg::kEmptyRowHt + 6)
        << "the integer's row stays, 22 pixels high";

    // "line width" and "pencil" both claim the first row: pencil stays.
    const RenderStyleMultiCtlPage* sketch = d.GroupPage("sketch");
    ASSERT_NE(sketch, nullptr);
    std::vector<std::string> names;
    for (const auto& p : sketch->Pages())
        names.push_back(p->GetParameterName());
    // The argument that lost its row gets no page at all, and "line colour", which has no entry,
    // follows in the next row.
    EXPECT_EQ(names, (std::vector<std::string>{"pencil", "line colour"}));
}

TEST_F(SketchSettings, AddingUnderTheCurrentNameAsksTwiceAndThenWritesTheValuesAsDefaultAndSettings)
{
    write(installed / "Pencil.kxs", kPencil);
    const std::string installedBytes = bytes(installed / "Pencil.kxs");
    // The first answer goes to the name dialog, which asks about replacing the existing file, the
    // second to the settings dialog, which asks about the current preset. A No to the second must
    // leave the disk alone.
    const struct {
        std::vector<short> answers;
        bool written;
    } cases[] = {{{1, 0}, false}, {{1, 1}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        // Both cases start with the installed file alone. The copy held by IniFile goes too, or
        // the removed file could still seem to be there.
        fs::remove(user / "Pencil.kxs");
        IniFile::ForgetCopy((user / "Pencil.kxs").string());
        FILE_ResetFolderState();
        Dlg d(0, 0);
        init(d);
        typeValue(d, "line width", "2.25");
        answers = c.answers;
        asked.clear();
        // The name typed is that of the shown preset, which is what brings up the second question.
        nameDialogTakes("Pencil");
        push(d, Dlg::kAddPreset);
        EXPECT_EQ(asked.size(), 2u) << "the name dialog asks, then the settings dialog";
        EXPECT_EQ(fs::exists(user / "Pencil.kxs"), c.written);
        if (c.written) {
            for (const char* section : {"Default", "Settings"}) {
                SCOPED_TRACE(section);
                // Compared as a number, because the digits written to the file may differ in form.
                // 2.25 has an exact binary value, so plain equality holds.
                EXPECT_EQ(std::stod(entry(user / "Pencil.kxs", section, "line width")), 2.25);
                EXPECT_EQ(entry(user / "Pencil.kxs", section, "SysDefined"), "FALSE");
            }
            EXPECT_TRUE(enabled(d, Dlg::kRename)) << "now the user's own";
        }
        EXPECT_EQ(bytes(installed / "Pencil.kxs"), installedBytes);
    }
}

TEST_F(SketchSettings, ARenameToTheSameNameDoesNothingARefusedOneIsToldAndANewNameRenamesTheFile)
{
    write(user / "Ash.kxs", kAsh);
    fs::create_directories(user / "Taken.kxs"); // a name the file system refuses
    // These bytes are the measure for all that follows: the two attempts that come to nothing must
    // keep them, and the rename must carry them over to the new file.
    const std::string ashBytes = bytes(user / "Ash.kxs");
    FILE_ResetFolderState();
    Dlg d(0, 0);
    d.SetPresetName("Ash");
    init(d);

    asked.clear();
    // Differs from the current name in letter case alone and counts as the same name, so nothing
    // is asked and the file keeps its spelling.
    nameDialogTakes("ASH");
    push(d, Dlg::kRename);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(bytes(user / "Ash.kxs"), ashBytes);
    EXPECT_TRUE(fs::exists(user / "Ash.kxs") && !fs::exists(user / "ASH.kxs.tmp"));
    EXPECT_STREQ(d.GetPresetName(), "Ash");

    // One answer is enough: the second message merely tells of the failure and gets the default 0.
    answers = {1}; // yes, replace "Taken"
    nameDialogTakes("Taken");
    push(d, Dlg::kRename);
    ASSERT_EQ(asked.size(), 2u) << "asked to replace, then told of the failure";
    // The message has to name the file that could not be made, so that the user knows which name
    // was refused.
    EXPECT_NE(asked[1].find((user / "Taken.kxs").string()), std::string::npos) << asked[1];
    EXPECT_NE(asked[1].find(ISTR_Text(5747)), std::string::npos);
    EXPECT_EQ(bytes(user / "Ash.kxs"), ashBytes);
    EXPECT_STREQ(d.GetPresetName(), "Ash");

    // Nor can a preset be added under that name.
    asked.clear();
    answers = {1};
    nameDialogTakes("Taken");
    push(d, Dlg::kAddPreset);
    ASSERT_EQ(asked.size(), 2u) << "asked to replace, then told of the failure";
    EXPECT_NE(asked[1].find(ISTR_Text(5752)), std::string::npos) << asked[1];
    EXPECT_TRUE(fs::is_directory(user / "Taken.kxs"));
    // A failed adding must not leave the dialog on a preset that has no file.
    EXPECT_STREQ(d.GetPresetName(), "Ash") << "the dialog stays on its preset";
    EXPECT_EQ(d.GetRenderStyle()->IsSysDefined(), 0);

    asked.clear();
    nameDialogTakes("Birch");
    push(d, Dlg::kRename);
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(fs::exists(user / "Ash.kxs"));
    // The rename moves the file as it is and does not write the values again.
    EXPECT_EQ(bytes(user / "Birch.kxs"), ashBytes);
    EXPECT_STREQ(d.GetPresetName(), "Birch");
    EXPECT_EQ(items(d, Dlg::kStyleList), (std::vector<std::string>{"Birch", "Taken"}));

    // Removing it loads the first preset left.
    write(installed / "Pencil.kxs", kPencil);
    push(d, Dlg::kRemovePreset);
    EXPECT_FALSE(fs::exists(user / "Birch.kxs"));
    EXPECT_EQ(items(d, Dlg::kStyleList), (std::vector<std::string>{"Pencil", "Taken"}));
    EXPECT_STREQ(d.GetPresetName(), "Pencil");
}

TEST_F(SketchSettings, AHelpPageIsOpenedOnlyWhenItLiesInsideTheInstalledHelpFolder)
{
    const fs::path help = home.file("install/PhotoRender/Sketch/Help");
    fs::create_directories(help);
    std::ofstream(home.file("outside.html")) << "<p>outside</p>";
    // The page for Pencil's type has the right name but leads out of the folder, while the one for
    // Shade is a plain file inside it.
    fs::create_symlink(home.file("outside.html"), help / "sketch.html");
    std::ofstream(help / "lines and shadow.html") << "<p>lines</p>";
    write(installed / "Pencil.kxs", kPencil);
    write(installed / "Shade.kxs", "[Settings]\nClass=RenderStyle\nType=lines and shadow\n");
    // An opener that notes what it was given.
    const std::string log = home.file("opened.txt");
    const std::string opener = home.file("opener.sh");
    // The script appends its arguments to the log, one to a line, so a second opening would show
    // as a further line.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << log << "'\n";
    fs::permissions(opener, fs::perms::owner_all);
    SYS_SetDesktopOpener(opener, false);
    FILE_ResetFolderState();

    Dlg d(0, 0);
    d.SetPresetName("Pencil");
    init(d);
    EXPECT_FALSE(enabled(d, Dlg::kHelp)) << "a link out of the folder";
    // Hits the disabled button on purpose. Had it opened the linked page, the log compared at the
    // end would hold that path as well.
    push(d, Dlg::kHelp);
    select(d, Dlg::kStyleList, "Shade");
    EXPECT_TRUE(enabled(d, Dlg::kHelp));
    push(d, Dlg::kHelp);
    // The opener runs as a process of its own, so the log is awaited for up to 200 times 10 ms,
    // two seconds, and the wait ends as soon as something is there.
    for (int i = 0; i < 200 && bytes(log).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The opener setting outlives the dialog, so it is put back before the result is looked at.
    SYS_SetDesktopOpener("", false);
    EXPECT_EQ(bytes(log), fs::canonical(help / "lines and shadow.html").string() + "\n")
        << "only the page inside";
}

TEST_F(SketchSettings, OpeningAndClosingWithoutEditsLeavesEveryFileAsItWas)
{
    write(installed / "Pencil.kxs", kPencil);
    write(installed / "Shade.kxs",
          "[Settings]\nClass=RenderStyle\nType=lines and shadow\n[Alignment]\nshadows=1,1\n");
    write(user / "Ash.kxs", kAsh);
    write(user / "Pencil.kxs", kPencil); // the user's copy, as new as the installed one
    FILE_ResetFolderState();
    // Takes contents and write time of all regular files below the home, so a file that was added,
    // removed or rewritten with equal bytes changes the map.
    const auto snapshot = [&] {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(home.file("")))
            if (e.is_regular_file())
                files[e.path().string()] =
                    bytes(e.path()) + "@" + std::to_string(e.last_write_time().time_since_epoch().count());
        return files;
    };
    // The window's place is kept in the dialogs ini at the first closing,
    // as every dialog's is.
    {
        Dlg d(0, 0);
        init(d);
    }
    // OK is tried as well as Cancel, because leaving with OK must not save anything by itself
    // either.
    for (unsigned ending : {unsigned(SYS_OID_CANCEL), unsigned(SYS_OID_OK)}) {
        SCOPED_TRACE(ending);
        const auto before = snapshot();
        {
            Dlg d(0, 0);
            init(d);
            // Going through presets with and without a user's copy and rendering a preview are the
            // steps most likely to write something by the way.
            select(d, Dlg::kStyleList, "Shade");
            select(d, Dlg::kStyleList, "Pencil");
            push(d, Dlg::kUpdateButton);
            push(d, ending);
            // Without Manage nobody sends the closing event, so it is sent here for the work the
            // dialog does at its end.
            close(d);
            EXPECT_EQ(d.GetResult(), ending == SYS_OID_OK ? 1 : 0);
        }
        // Taken after the inner block, so that writes from the dialog's destructor would be seen
        // too.
        EXPECT_EQ(snapshot(), before);
    }
}

} // namespace

namespace {

TEST_F(SketchSettings, TheShippedPresetsOfferTheirHelpPagesAndTheirOwnOrderAndDefaults)
{
    // The empty folder made by SetUp is replaced by the shipped one, taken with its subfolders
    // because the help pages lie in one of them.
    fs::remove_all(installed);
    fs::copy(fs::path(KESTRO_RESOURCES) / "PhotoRender/Sketch", installed, fs::copy_options::recursive);
    FILE_ResetFolderState();
    Dlg d(0, 0);
    init(d);
    const std::vector<std::string> presets = items(d, Dlg::kStyleList);
    EXPECT_EQ(presets, (std::vector<std::string>{"Ink", "Lines And Shadow", "Pencil"}));
    for (const std::string& preset : presets) {
        SCOPED_TRACE(preset);
        select(d, Dlg::kStyleList, preset);
        EXPECT_TRUE(enabled(d, Dlg::kHelp)) << "a help page of the style's type";
        EXPECT_NE(d.CurrentGroupPage(), nullptr);
    }
    select(d, Dlg::kStyleList, "Lines And Shadow");
    std::vector<std::string> names;
    for (const auto& p : d.CurrentGroupPage()->Pages())
        names.push_back(p->GetParameterName());
    // "shadows" has its place from the file's Alignment section, and the other two keep the order
    // of the style's arguments.
    EXPECT_EQ(names, (std::vector<std::string>{"shadows", "line colour", "line width"})) << "its Alignment";
    // The two files stand for the two ways to get defaults: Pencil brings a Default section, while
    // this other preset has none and depends on the renderer's values.
    EXPECT_EQ(entry(installed / "Pencil.kxs", "Default", "line width"), "0.75");
    EXPECT_EQ(entry(installed / "Lines And Shadow.kxs", "Default", "line width"), "<none>");
}

} // namespace

namespace {

TEST_F(SketchSettings, DefaultsWithoutADefaultSectionTakeTheRenderersValuesAndSaveWritesOnlyTheUsersCopy)
{
    // The file says 1.5, the user types 3 and the renderer's default is 1, so the value found
    // later tells which of them it came from.
    write(installed / "Shade.kxs",
          "[Settings]\nClass=RenderStyle\nType=lines and shadow\nline width=1.5\nshadows=FALSE\n");
    const std::string installedBytes = bytes(installed / "Shade.kxs");
    FILE_ResetFolderState();
    Dlg d(0, 0);
    init(d);
    typeValue(d, "line width", "3");
    push(d, Dlg::kDefaults);
    double width = 0;
    ASSERT_TRUE(d.GetRenderStyle()->GetArg("line width", width));
    EXPECT_DOUBLE_EQ(width, 1.0) << "the renderer's own default";
    EXPECT_EQ(std::stod(entry(user / "Shade.kxs", "Default", "line width")), 1.0);
    EXPECT_EQ(entry(user / "Shade.kxs", "Default", "SysDefined"), "TRUE") << "the preset stays the program's";
    // Still the 1.5 of the installed file: neither the typed 3 nor the default 1 may reach
    // Settings before Save is hit.
    EXPECT_EQ(std::stod(entry(user / "Shade.kxs", "Settings", "line width")), 1.5)
        << "Settings wait for Save";

    typeValue(d, "line width", "2.5");
    // The first user's copy already exists from the step before, so Save changes the Settings in
    // that file and not in the installed one.
    push(d, Dlg::kSave);
    EXPECT_EQ(std::stod(entry(user / "Shade.kxs", "Settings", "line width")), 2.5);
    EXPECT_EQ(bytes(installed / "Shade.kxs"), installedBytes) << "the installed file is only read";
}

} // namespace

namespace {

TEST_F(SketchSettings, TheMenuItemMakesThePresetChosenWithOkCurrentAndKeepsTheShapeForTheNextOpening)
{
    write(installed / "Pencil.kxs", kPencil);
    write(user / "Ash.kxs", kAsh);
    FILE_ResetFolderState();
    // The preset and the shape are treated differently: Cancel leaves the current preset at Pencil
    // but still keeps shape 2, while OK takes over both.
    const struct {
        unsigned ending;
        const char* current;
        unsigned shape; // kept for the next opening
    } cases[] = {{SYS_OID_CANCEL, "Pencil", 2}, {SYS_OID_OK, "Ash", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ending);
        // Set again for each case, because the ending with OK leaves another preset behind.
        world->_CurrentSketchPreset = "Pencil";
        // Builds a step for the queue. It captures id and item by value, since it runs later,
        // inside the dialog opened by the menu item.
        const auto choose = [](unsigned id, unsigned item) {
            return [id, item](qozDialog& dialog) {
                auto* list = dynamic_cast<qozBaseListControl*>(dialog.FindControl(id));
                ASSERT_NE(list, nullptr);
                list->SetCurItem(item);
                qozEventBaseList change(EVT_LIST_SELCHANGE, list);
                dialog.SysDispatchEvent(&dialog, id, change);
            };
        };
        // Item 0 of the style list is Ash, as the list is sorted by name, so the choice differs
        // from the preset the dialog opened on.
        answer({[](qozDialog& dialog) {
                    EXPECT_STREQ(static_cast<Dlg&>(dialog).GetPresetName(), "Pencil")
                        << "opened on the current one";
                },
                choose(Dlg::kStyleList, 0), choose(Dlg::kGeometryList, c.shape), pressButton(c.ending)});
        // The return value is 1 for both endings and does not say whether a preset was taken over.
        EXPECT_EQ(RENSKETCHDLG_MenuSketchSettingsCB(0, 0), 1);
        EXPECT_EQ(world->_CurrentSketchPreset, c.current);
        EXPECT_EQ(entry(FILE_BuildIniFile(2, 1), "SketchRenSettings", "LastGeomShape"),
                  std::to_string(c.shape));
    }
}

TEST_F(SketchSettings, TheScenePreviewRendersTheDrawingWithThePresetAsSavedAndPutsTheWorldBack)
{
    write(installed / "Pencil.kxs", kPencil);
    write(user / "Ash.kxs", kAsh);
    FILE_ResetFolderState();
    world->_CurrentSketchPreset = "Pencil";
    Dlg d(0, 0);
    d.SetPresetName("Ash");
    init(d);
    // Stays unsaved: the file keeps its width of 3, which the scene render below must find, while
    // the small preview may use the 7.
    typeValue(d, "line width", "7");
    int renders = 0;
    // Stands in for the real render of the drawing. Its checks run at the moment the scene would
    // be rendered, when the world must hold the shown preset, and that state is gone again after
    // the push.
    d.sceneRender = [&] {
        ++renders;
        EXPECT_EQ(world->_CurrentSketchPreset, "Ash");
        EXPECT_EQ(entry(user / "Ash.kxs", "Settings", "line width"), "3") << "the file as last saved";
        return short(1);
    };
    const int before = d.PreviewsRendered();
    push(d, Dlg::kScenePreview);
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(d.PreviewsRendered(), before + 1) << "the local preview shows the unsaved width";
    // The current preset is lent to the render for its duration; looking at Ash must not make it
    // the drawing's preset.
    EXPECT_EQ(world->_CurrentSketchPreset, "Pencil");
}

} // namespace

namespace {

TEST_F(SketchSettings, WithoutStyleFilesOrWithAPresetOfNoKnownStyleNothingRendersAndNothingFails)
{
    {
        Dlg d(0, 0);
        init(d);
        EXPECT_TRUE(items(d, Dlg::kStyleList).empty());
        EXPECT_STREQ(d.GetPresetName(), "");
        EXPECT_EQ(d.PreviewsRendered(), 0);
        // No answers are queued for a name dialog, so with no preset loaded these buttons have to
        // come back without doing anything.
        for (unsigned id : {Dlg::kAddPreset, Dlg::kRename, Dlg::kRemovePreset, Dlg::kSave, Dlg::kDefaults})
            push(d, id);
        push(d, Dlg::kUpdateButton);
        EXPECT_EQ(d.PreviewsRendered(), 0);
    }
    // A file added outside the dialog, of no style the renderer knows: the
    // list shows it after a rename reloads it, and choosing it shows no pages.
    write(user / "Ash.kxs", kAsh);
    FILE_ResetFolderState();
    Dlg d(0, 0);
    init(d);
    // Written after the opening, when the list has already been read. It is the rename below,
    // which reads the folders again, that brings it in.
    write(user / "Odd.kxs", "[Settings]\nClass=RenderStyle\nType=no such style\nSysDefined=FALSE\n");
    nameDialogTakes("Birch");
    push(d, Dlg::kRename);
    ASSERT_EQ(items(d, Dlg::kStyleList), (std::vector<std::string>{"Birch", "Odd"}));
    const int before = d.PreviewsRendered();
    // The list goes by the file and not by whether its style can be rendered, so the preset can be
    // chosen but has no pages and no style behind it.
    select(d, Dlg::kStyleList, "Odd");
    EXPECT_EQ(d.CurrentGroupPage(), nullptr);
    push(d, Dlg::kUpdateButton);
    push(d, Dlg::kDefaults);
    nameDialogTakes("Copy");
    push(d, Dlg::kAddPreset);
    // Choosing the preset, Update, Defaults and Add have all been tried by now, and none of them
    // may have rendered anything.
    EXPECT_EQ(d.PreviewsRendered(), before);
    EXPECT_FALSE(fs::exists(user / "Copy.kxs")) << "no style to keep";
    // The file of the unknown style must come through unchanged, even though Defaults would write
    // a Default section for a known one.
    EXPECT_EQ(bytes(user / "Odd.kxs"), "[Settings]\nClass=RenderStyle\nType=no such style\nSysDefined=FALSE\n");
}

}  // namespace
