// The environment map settings dialog and its library button, run modally
// over a drawing of the test's own with the user's actions scripted: what
// each map type enables and names, which entries enable OK, the centre and
// size in millimetres, pictures too large dropped at OK (read from their
// headers), the hand-over as one undo step or its refusal, and the library
// entries the button files (their names, replacing, the fixed cube's two
// spellings read back).
#include "render/dialogs/env_map_settings_dlg.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "base/ini_file.h"
#include "base/prefs.h"
#include "base/units.h"
#include "display/drawing_windows.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "library_dialog_testing.h"
#include "platform/control_utilities.h"
#include "platform/controls.h"
#include "render/dialogs/add_env_map_dlg.h"
#include "render/env_map.h"
#include "render/render_utils.h"
#include "render/scene_specs.h"
#include "ui/files_drop_down.h"
#include "ui/standard_controls.h"

namespace {

using Dlg = qozLwEnvMapSettingsDlgC;
using Name = qozAddEnvMapToLibDlgC;
using library_testing::writeFile;

// What one message box showed, kept whole so that tests can check the title too.
struct Asked {
    std::string text, title;
};
// Boxes in the order they came up; SetUp empties this and the answers, so nothing carries over
// between tests.
std::vector<Asked> gAsked;
// The answers to the boxes, in turn: nonzero Yes (or OK), 0 No.
std::vector<short> gAnswers;

// Records the box, then takes the first answer off the queue. An empty queue answers 1, so tests
// that expect no question need not prepare one, but must check gAsked.
short answerBox(const char* text, const char* title, short)
{
    gAsked.push_back({text, title});
    if (gAnswers.empty()) return 1;
    const short a = gAnswers.front();
    gAnswers.erase(gAnswers.begin());
    return a;
}

// In alphabetical order, which the tests use when they pick by number: entry 0 of a picture list
// is no file, entry 2 is a.bmp and entry 3 is b.bmp.
const char* const kSix[6] = {"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp", "f.bmp"};
// A picture wider than the renderer takes, and a name of 60 characters.
const std::string kWide = "wide.bmp";
// 56 letters and the four characters of the ending make 60.
const std::string kLongName = std::string(56, 'n') + ".bmp";

// A BMP of the size in the user's textures folder, written by the image
// library.
void writePicture(const std::string& path, int width, int height)
{
    // Saving does not create folders, so the parent folder is made first.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FIBITMAP* b = FreeImage_Allocate(width, height, 24, 0, 0, 0);
    ASSERT_NE(b, nullptr);
    // Only the file and its size matter here, so no pixels are set. The bitmap is the caller's to
    // release once it is saved.
    ASSERT_TRUE(FreeImage_Save(FIF_BMP, b, path.c_str(), 0));
    FreeImage_Unload(b);
}

// Each test gets a drawing of its own with new preferences and an undo list. The globals prefs and
// undo are set aside in SetUp and put back in TearDown.
class EnvMapDialog : public library_dialog_testing::LibraryDialogTest {
  protected:
    void SetUp() override
    {
        LibraryDialogTest::SetUp();
        gAsked.clear();
        gAnswers.clear();
        DLGC_Hooks().messageBox = answerBox;
        for (const char* name : kSix)
            writePicture(user("Textures/") + name, 4, 2);
        writePicture(user("Textures/") + kLongName, 4, 2);
        // The size check reads the header only; a wide picture of few rows
        // is enough.
        writePicture(user("Textures/") + kWide, 5000, 2);
        // Must come after the last picture is written: the drop-downs offer the files found at
        // this reading.
        qozFilesDropDownControl::ReReadAll(12);
        savedPrefs = prefs;
        // New preferences, so that a test may switch the units to millimetres without touching
        // those of other tests.
        prefs = new UserPrefs;
        savedUndo = undo;
        WINDOW_Init();
        WINDOW_AddDrawing(1);
        ASSERT_EQ(WINDOW_CurDrawWinClass(&window), 1);
        UNDO_InstallHooks();
        // The fixture's own list is used only where none exists yet; OK needs one to record its
        // step in.
        if (undo == nullptr) undo = &ownUndo;
        // Cleared last, so that a set flag later on comes from the dialog and not from opening the
        // drawing.
        WINDOW_SetFileChanged(0);
    }
    void TearDown() override
    {
        // The windows close first, while the preferences and the undo list they were opened with
        // are still in place. Only then are the globals put back.
        WINDOW_Quit();
        WINDOW_CleanUp();
        // Emptied before the global is turned away from it.
        ownUndo.Clear();
        undo = savedUndo;
        delete prefs;
        prefs = savedPrefs;
        LibraryDialogTest::TearDown();
    }

    // The document's map becomes a map of the type over the pictures.
    static void documentMap(short type, std::vector<std::string> names, short automatic = 1)
    {
        auto* map = new qozLwEnvMap;
        map->on = 1;
        map->mapType = type;
        for (size_t i = 0; i < names.size() && i < 6; ++i)
            map->imageNames[i] = names[i];
        map->automatic = automatic;
        // The map is handed over and not deleted here; the dialog's later changes are read back
        // through saved().
        ASSERT_EQ(RENU_SetLwEnvMap(map, 0), 1);
    }
    static std::vector<std::string> six() { return {kSix, kSix + 6}; }
    // Needs a map in the document, as the pointer is used unchecked. The reference is good only
    // until the next map is set, so tests call it again after each run.
    static const qozLwEnvMap& saved() { return *RENU_GetLwEnvMap(0); }

    static bool enabled(qozDialog& d, unsigned id)
    {
        return SYS_ControlRecord(d.FindControl(id)->GetSysObj())->control->enabled != 0;
    }
    static std::string shown(qozDialog& d, unsigned id)
    {
        char out[256] = "";
        d.GetControlText(id, out, sizeof out);
        return out;
    }
    // Reads the leading number of the shown text and throws if there is none.
    static double number(qozDialog& d, unsigned id) { return std::stod(shown(d, id)); }
    // Selects by entry number and then sends the change event. An entry that does not exist fails
    // here, and the dialog hears nothing.
    static void pick(qozDialog& d, unsigned id, unsigned item)
    {
        auto* list = static_cast<qozBaseListControl*>(d.FindControl(id));
        ASSERT_NE(list->SetCurItem(item), 0) << "no item " << item;
        qozEventBaseList change(EVT_LIST_SELCHANGE, list);
        d.SysDispatchEvent(&d, id, change);
    }
    static void type(qozDialog& d, unsigned id, const std::string& typed)
    {
        qozControl* edit = d.FindControl(id);
        SYS_SetText(edit->GetSysObj(), typed.c_str());
        qozEventEdit change(EVT_EDIT_TEXTCHANGE, edit);
        d.SysDispatchEvent(&d, id, change);
    }
    // The new state is set before the hit is sent, so that the dialog finds the box already
    // changed when it handles the event.
    static void click(qozDialog& d, unsigned id, short state)
    {
        qozControl* box = d.FindControl(id);
        SYS_SetCheckBtnState(box->GetSysObj(), state);
        qozEventCheckBtn hit(EVT_CHECKBTN_HIT, box);
        d.SysDispatchEvent(&d, id, hit);
    }
    static void push(qozDialog& d, unsigned id)
    {
        qozEventPushBtn hit(EVT_PUSHBTN_HIT, d.FindControl(id));
        d.SysDispatchEvent(&d, id, hit);
    }
    // Runs the Render menu's entry with the steps, one a dialog.
    void run(std::vector<Step> steps)
    {
        answer(std::move(steps));
        EXPECT_EQ(LWENVMAPSETDLGCB(0, 0), 1);
    }
    std::string entryFile(const std::string& file) { return user("EnvMaps/" + file); }

    qozWindowClass* window = nullptr;
    UserPrefs* savedPrefs = nullptr;
    UndoList* savedUndo = nullptr;
    UndoList ownUndo;
};

// The expectations come from the type table itself: cube decides the labels and rows, fixed
// decides Auto and the centre.
TEST_F(EnvMapDialog, EachTypeNamesEnablesAndKeepsItsRowsAsItsRowSays)
{
    for (short t = ENVMAP_CUBE; t <= ENVMAP_LATLONG; ++t) {
        SCOPED_TRACE(testing::Message() << "type " << t);
        const ENVMAP_TypeRow& row = *ENVMAP_TypeRowOf(t);
        // Every round starts from the same cube with six pictures and Auto off, so nothing depends
        // on the type tried before.
        documentMap(ENVMAP_CUBE, six(), 0);
        // The step only notes what it sees; the checks follow once the dialog has closed, so a
        // failed one cannot keep OK from being pressed.
        bool cubeShown = true, openOk = false;
        std::vector<std::string> labels;
        std::vector<bool> rows;
        bool autoOn = true, centreOn = true, okOn = false;
        run({[&](qozDialog& d) {
            // Opened as a cube: the faces, no centre, OK.
            for (int n = 0; n < 6; ++n)
                cubeShown = cubeShown &&
                            shown(d, Dlg::ImageLabel(n)) == ("XXYYZZ"[n] + std::string(n % 2 ? "-" : "+"));
            // A plain cube has no centre, so these stay disabled although Auto is off in the map.
            cubeShown = cubeShown && !enabled(d, Dlg::kAuto) && !enabled(d, Dlg::kCentreX) &&
                        !enabled(d, Dlg::kCentreGroup);
            openOk = enabled(d, SYS_OID_OK);
            pick(d, Dlg::kType, unsigned(t));
            for (int n = 0; n < 6; ++n) {
                labels.push_back(shown(d, Dlg::ImageLabel(n)));
                // A row counts as enabled only when its list and its label both are.
                rows.push_back(enabled(d, Dlg::Image(n)) && enabled(d, Dlg::ImageLabel(n)));
            }
            autoOn = enabled(d, Dlg::kAuto);
            centreOn = enabled(d, Dlg::kCentreX) && enabled(d, Dlg::kSize) && enabled(d, Dlg::kCentreGroup);
            okOn = enabled(d, SYS_OID_OK);
            push(d, SYS_OID_OK);
        }});
        EXPECT_TRUE(cubeShown);
        EXPECT_TRUE(openOk);
        for (int n = 0; n < 6; ++n) {
            // The axis comes from the letter at n and the sign from whether n is odd: 2 gives
            // "Y+", 3 gives "Y-".
            const std::string face = std::string(1, "XXYYZZ"[n]) + (n % 2 ? "-" : "+");
            EXPECT_EQ(labels[size_t(n)],
                      row.cube ? face : library_dialog_testing::LibraryDialogTest::text(5445 + unsigned(n)))
                << n;
            // The first row serves every type, the other five only the cubes.
            EXPECT_EQ(rows[size_t(n)], n == 0 || row.cube) << n;
        }
        EXPECT_EQ(autoOn, row.fixed);
        // With Auto off the centre follows the fixed flag alone; with Auto on it would be disabled
        // for the fixed types too.
        EXPECT_EQ(centreOn, row.fixed) << "Auto is off";
        EXPECT_TRUE(okOn);
        // Five rows are disabled for a type with one picture, yet their names must survive OK, so
        // that a change back to a cube finds them again.
        EXPECT_EQ(saved().mapType, t);
        for (int n = 0; n < 6; ++n)
            EXPECT_EQ(saved().imageNames[n], kSix[n]) << "rows keep their names";
    }
}

TEST_F(EnvMapDialog, AutoSetsTheCentreAsideButASizeThatIsNoNumberOrAMissingFaceKeepsOkDisabled)
{
    // A fixed cube needs all six faces and also has a centre, so both kinds of check meet in one
    // dialog.
    documentMap(ENVMAP_FIXED_CUBE, six(), 1);
    struct Seen {
        const char* what;
        bool ok;
    };
    std::vector<Seen> seen;
    bool centreOn = true;
    run({[&](qozDialog& d) {
        // Joined with "or", so that one enabled field is enough to fail.
        centreOn = enabled(d, Dlg::kCentreX) || enabled(d, Dlg::kSize);
        seen.push_back({"six faces", enabled(d, SYS_OID_OK)});
        // Auto has this field disabled, but its text still counts: a size that is no number turns
        // OK off.
        type(d, Dlg::kSize, "abc");
        seen.push_back({"a size that is no number", enabled(d, SYS_OID_OK)});
        type(d, Dlg::kSize, "3");
        seen.push_back({"a size", enabled(d, SYS_OID_OK)});
        // Entry 0 is no file, which leaves the cube one face short.
        pick(d, Dlg::Image(3), 0);
        seen.push_back({"no file for a face", enabled(d, SYS_OID_OK)});
        seen.push_back({"the library button too", enabled(d, Dlg::kAddToLibrary)});
        pick(d, Dlg::Image(3), 2);
        seen.push_back({"a file again", enabled(d, SYS_OID_OK)});
        // Auto goes off last, when OK is already back, so only the centre and size fields change
        // state.
        click(d, Dlg::kAuto, 0);
        seen.push_back({"Auto off: the centre", enabled(d, Dlg::kCentreX) && enabled(d, Dlg::kSize)});
        push(d, SYS_OID_CANCEL);
    }});
    EXPECT_FALSE(centreOn) << "Auto sets the centre and size aside";
    // One value for each push_back above, in the same order; a new observation needs its value at
    // the same place here.
    const bool expected[] = {true, false, true, false, false, true, true};
    // Stops the test on a difference in length, since the loop below uses the index of one for the
    // other.
    ASSERT_EQ(seen.size(), std::size(expected));
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i].ok, expected[i]) << seen[i].what;
    // Auto and face 3 were both changed in the dialog, so the old values here show that it works
    // on a copy.
    EXPECT_EQ(saved().automatic, 1) << "Cancel keeps the document's map";
    EXPECT_EQ(saved().imageNames[3], kSix[3]);
    EXPECT_EQ(window->Changed, 0);
}

TEST_F(EnvMapDialog, TheCentreAndSizeShowInMillimetresAndComeBackWholeInInches)
{
    // Only the display changes unit; the map keeps inches.
    prefs->unitGroup->UnitType = UNIT_Millimeter;
    struct Case {
        const char* what;
        const char* typedX; // null: left as shown
        const char* typedSize;
        Pt3D centre;
        double size;
    };
    // Typed millimetres are divided by 25.4: 101.6 gives 4, 2*25.4 gives 2, and 25.4/2 is 12.7,
    // which gives 0.5.
    const Case cases[] = {
        {"untouched", nullptr, nullptr, {1, 2, 3}, 2.0},
        {"typed", "25.4", "101.6", {1, 2, 3}, 4.0},
        {"typed as an expression", "2*25.4", "25.4/2", {2, 2, 3}, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        documentMap(ENVMAP_FIXED_CROSS, {"a.bmp"}, 0);
        {
            // The stored map is read-only here, so a copy is changed and set in its place.
            auto* map = new qozLwEnvMap(saved());
            map->centre = Pt3D(1, 2, 3);
            map->size = 2.0;
            ASSERT_EQ(RENU_SetLwEnvMap(map, 0), 1);
        }
        double x = 0, y = 0, z = 0, size = 0;
        run({[&](qozDialog& d) {
            // One, two and three inches show as 25.4, 50.8 and 76.2; the size of two inches shows
            // as 50.8.
            x = number(d, Dlg::kCentreX), y = number(d, Dlg::kCentreY), z = number(d, Dlg::kCentreZ);
            size = number(d, Dlg::kSize);
            if (c.typedX != nullptr) type(d, Dlg::kCentreX, c.typedX);
            if (c.typedSize != nullptr) type(d, Dlg::kSize, c.typedSize);
            push(d, SYS_OID_OK);
        }});
        EXPECT_NEAR(x, 25.4, 1e-9);
        EXPECT_NEAR(y, 50.8, 1e-9);
        EXPECT_NEAR(z, 76.2, 1e-9);
        EXPECT_NEAR(size, 50.8, 1e-9) << "the size in the same unit as the centre";
        if (c.typedX == nullptr) {
            // Compared exactly: a field nobody typed in must keep the stored value, not one
            // converted to millimetres and back.
            EXPECT_EQ(saved().centre, c.centre) << "whole, not through the shown digits";
            EXPECT_EQ(saved().size, c.size);
        } else {
            EXPECT_NEAR(saved().centre.x, c.centre.x, 1e-12);
            // Y was left alone while X was typed, so it must still be exact: each field is taken
            // over by itself.
            EXPECT_EQ(saved().centre.y, c.centre.y);
            EXPECT_NEAR(saved().size, c.size, 1e-12);
        }
    }
}

TEST_F(EnvMapDialog, PicturesTooLargeAreDroppedAndNamedOnceWhileLongNamesStayWhole)
{
    // The wide picture stands in two rows, which tells one message for each picture from one for
    // each row.
    documentMap(ENVMAP_CUBE, {kWide, "b.bmp", "c.bmp", kWide, "e.bmp", "f.bmp"});
    run({[&](qozDialog& d) {
        // A name of 60 characters chosen in a row stays whole.
        auto* list = static_cast<qozBaseListControl*>(d.FindControl(Dlg::Image(2)));
        ASSERT_NE(list->SetCurItem(kLongName.c_str()), 0);
        qozEventBaseList change(EVT_LIST_SELCHANGE, list);
        d.SysDispatchEvent(&d, Dlg::Image(2), change);
        push(d, SYS_OID_OK);
    }});
    ASSERT_EQ(gAsked.size(), 1u) << "one message for every picture";
    const std::string& message = gAsked[0].text;
    // Two fixed lines and then the picture names, each ended by a carriage return; wide.bmp
    // appears once although two rows held it.
    EXPECT_EQ(message, text(5788) + "\r" + text(5789) + "\r" + kWide + "\r");
    EXPECT_EQ(gAsked[0].title, text(5790));
    EXPECT_EQ(saved().imageNames[0], "");
    EXPECT_EQ(saved().imageNames[3], "") << "both rows of the picture are cleared";
    EXPECT_EQ(saved().imageNames[1], "b.bmp");
    EXPECT_EQ(saved().imageNames[2], kLongName);
    // Guards the test itself: with a shorter name the check above would prove less.
    EXPECT_EQ(kLongName.size(), 60u);
    // Dropping pictures does not stop OK; the rest of the map still goes into the document.
    EXPECT_EQ(window->Changed, 1);
}

TEST_F(EnvMapDialog, OkIsOneUndoStepAndMarksTheDocument)
{
    documentMap(ENVMAP_SPHERE, {"a.bmp"});
    run({[&](qozDialog& d) {
        pick(d, Dlg::kType, ENVMAP_LATLONG);
        // Entry 3 is b.bmp. Type and picture both change, so that one undo has two things to bring
        // back.
        pick(d, Dlg::Image(0), 3);
        push(d, SYS_OID_OK);
    }});
    EXPECT_EQ(saved().mapType, ENVMAP_LATLONG);
    EXPECT_EQ(saved().imageNames[0], "b.bmp");
    EXPECT_EQ(window->Changed, 1);
    ASSERT_NE(undo, nullptr);
    // A single undo has to restore both, which it could not if each field were a step of its own.
    UNDO_UndoCmd(0);
    EXPECT_EQ(saved().mapType, ENVMAP_SPHERE) << "one undo brings the whole map back";
    EXPECT_EQ(saved().imageNames[0], "a.bmp");
    UNDO_RedoCmd(0);
    EXPECT_EQ(saved().mapType, ENVMAP_LATLONG);
}

TEST_F(EnvMapDialog, ARefusedHandOverIsToldAndLeavesTheDocumentUnmarked)
{
    // Kept and put back straight after the run, before the first ASSERT: one that failed in
    // between would leave the test, and TearDown, with no list.
    EntListClass* list = thelist;
    thelist = nullptr; // a document that cannot take render settings
    run({[&](qozDialog& d) {
        pick(d, Dlg::kType, ENVMAP_SPHERE);
        pick(d, Dlg::Image(0), 2);
        push(d, SYS_OID_OK);
    }});
    thelist = list;
    ASSERT_EQ(gAsked.size(), 1u);
    EXPECT_EQ(gAsked[0].text, text(6288));
    EXPECT_EQ(window->Changed, 0) << "nothing changed, nothing to save";
    // No map was set before the run, so after the refusal there must still be none.
    EXPECT_EQ(RENU_GetLwEnvMap(0), nullptr);
}

// --- Library entries ---------------------------------------------------------------

TEST_F(EnvMapDialog, AFixedCrossNamedHallIsFiledUnderItsCategoryWithItsCentreInInches)
{
    prefs->unitGroup->UnitType = UNIT_Millimeter;
    documentMap(ENVMAP_FIXED_CROSS, {"a.bmp"}, 0);
    run({[&](qozDialog& d) {
             type(d, Dlg::kCentreX, "25.4");
             // Opens the name dialog from within this step. The next two steps act on that dialog,
             // and the last one is back in the settings dialog.
             push(d, Dlg::kAddToLibrary);
         },
         typeInto(Name::kNameField, "Hall"), pressButton(SYS_OID_OK),
         [&](qozDialog& d) { push(d, SYS_OID_CANCEL); }});
    // The file name is the category, " - " and the name.
    const std::string path = entryFile("Fixed Cross - Hall.kxe");
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    IniFile ini(path, false);
    char value[64] = "";
    ini.GetStr("Info", "Category", "", value, sizeof value);
    EXPECT_STREQ(value, "Fixed Cross");
    ini.GetStr("Info", "Name", "", value, sizeof value);
    EXPECT_STREQ(value, "Hall");
    EXPECT_FALSE(ini.GetBool("Info", "SysDefined", false)) << "a user entry";
    ini.GetStr("EnvironmentMap", "type", "", value, sizeof value);
    // The type has a spelling of its own in the file, in small letters and without the space the
    // category has.
    EXPECT_STREQ(value, "fixedcross");
    double x = 0, y = 0, z = 0;
    // The centre must be present and made of three numbers; 25.4 typed in millimetres has to
    // arrive as 1 inch, whatever unit the user works in.
    ASSERT_TRUE(ini.GetDFLOAT3("EnvironmentMap", "centre", &x, &y, &z));
    EXPECT_NEAR(x, 1.0, 1e-12) << "25.4 mm typed";
    ini.GetStr("PreviewBackground", "Type", "", value, sizeof value);
    EXPECT_STREQ(value, "graduated");
    std::list<std::string> sections;
    ini.GetSections(sections);
    // The order ignores case, so the comparison must do so as well.
    EXPECT_TRUE(std::is_sorted(
        sections.begin(), sections.end(),
        [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; }))
        << "sections sorted by name";
    // Asks the library already in memory, so the new entry has to be added there and not just
    // written to disk.
    qozRenderSpecDB* db = RENLIBDLG_GetEnvMapDB();
    ASSERT_NE(db, nullptr);
    qozRenderSpec* entry = db->FindSpec("Fixed Cross", "Hall");
    ASSERT_NE(entry, nullptr) << "listed at once";
    EXPECT_EQ(entry->GetPath(), path);
    // The entry took 25.4 from the dialog while the document still has 0: filing an entry does not
    // apply the map.
    EXPECT_EQ(saved().centre.x, 0.0) << "Cancel leaves the document's map";
}

TEST_F(EnvMapDialog, OnlyNamesThatStayInTheFolderEnableOkAndLongOnesAreKeptToTheLimit)
{
    // Built directly and sent its init event, as the name rules need neither a drawing nor the
    // settings dialog.
    Name d("Sphere", 0, QOZ_DLG_MODAL);
    qozEventDlg init(EVT_DLG_INIT);
    d.SysDispatchEvent(&d, Name::kDialogId, init);
    EXPECT_FALSE(enabled(d, SYS_OID_OK)) << "no name yet";
    // The limit is 63 characters. One more is cut off rather than refused, so 64 typed letters
    // keep OK enabled and give a name of 63.
    const std::string longest(63, 'L');
    const struct {
        std::string typed;
        bool ok;
        std::string kept;
    } cases[] = {
        {"Studio", true, "Studio"},    {"../x", false, "../x"},           {"a/b", false, "a/b"},
        {".hidden", false, ".hidden"}, {"tab\there", false, "tab\there"}, {"", false, ""},
        {longest, true, longest},      {longest + "X", true, longest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        type(d, Name::kNameField, c.typed);
        // A refused name is still returned as typed; only OK tells it from an accepted one.
        EXPECT_EQ(enabled(d, SYS_OID_OK), c.ok);
        EXPECT_EQ(d.Name(), c.kept);
    }
    EXPECT_STREQ(d.Category(), "Sphere");
}

TEST_F(EnvMapDialog, ANameInAnotherCaseAsksAndReplacingLeavesOneEntryAndOneFile)
{
    // Serves only as the parent and is not run; the scripted steps all go to the name dialog.
    Dlg parent(0, QOZ_DLG_MODAL);
    qozLwEnvMap map;
    map.mapType = ENVMAP_SPHERE;
    map.imageNames[0] = "a.bmp";
    answer({typeInto(Name::kNameField, "Studio"), pressButton(SYS_OID_OK)});
    // Returns 1 when the entry is filed and 0 when the user gives up, which the cases below
    // compare with their answer.
    ASSERT_EQ(ENVMAPLIB_AddToLibrary(parent, map), 1);
    ASSERT_TRUE(std::filesystem::exists(entryFile("Sphere - Studio.kxe")));
    EXPECT_TRUE(gAsked.empty()) << "a new entry asks nothing";

    struct Case {
        const char* name;
        short yes;
        const char* file; // the one file of the entry afterwards
    };
    // No keeps the old file with its spelling. Yes leaves just the file in the new spelling, so
    // the old one must go even where file names tell case apart.
    const Case cases[] = {{"STUDIO", 0, "Sphere - Studio.kxe"}, {"studio", 1, "Sphere - studio.kxe"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gAsked.clear();
        gAnswers = {c.yes};
        // A picture for each answer, so that the file read at the end shows which map was written:
        // c.bmp would mean that No had replaced it too.
        map.imageNames[0] = c.yes ? "b.bmp" : "c.bmp";
        // No leaves the name dialog open: Cancel then.
        std::vector<Step> steps = {typeInto(Name::kNameField, c.name), pressButton(SYS_OID_OK)};
        if (!c.yes) steps.push_back(pressButton(SYS_OID_CANCEL));
        answer(steps);
        EXPECT_EQ(ENVMAPLIB_AddToLibrary(parent, map), c.yes);
        ASSERT_EQ(gAsked.size(), 1u);
        EXPECT_EQ(gAsked[0].text, text(5704));
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(user("EnvMaps")))
            if (e.path().extension() == ".kxe") files.push_back(e.path().filename().string());
        // The whole folder is compared, because a leftover Studio file beside the new one would be
        // a second entry at the next reading.
        EXPECT_EQ(files, std::vector<std::string>{c.file});
        qozRenderSpecDB* db = RENLIBDLG_GetEnvMapDB();
        int entries = 0;
        // Counted without regard to case, so that an old and a new spelling side by side give 2.
        for (unsigned i = 0; i < db->Count(); ++i)
            if (strcasecmp(db->Spec(i)->Name(), "studio") == 0) ++entries;
        EXPECT_EQ(entries, 1);
    }
    // Read back from disk, not from the library in memory.
    qozLwEnvMap read;
    IniFile ini(entryFile("Sphere - studio.kxe"), false);
    ASSERT_EQ(read.LoadEnvMapArgsIni(ini), 1);
    EXPECT_EQ(read.imageNames[0], "b.bmp") << "the replacing map";
}

// A new entry's preview is traced as the shipped entries' are, so that the
// library's mirror sphere shows the map: a picture half red, half blue puts
// both colours on the ball, which the olive background has neither of.
TEST_F(EnvMapDialog, ANewEntrysPreviewShowsTheMapsColoursOnTheBall)
{
    // The chrome material is copied into the user's folder before the entry is made, since the
    // ball can show the map only if it mirrors.
    std::filesystem::create_directories(user("Materials"));
    std::filesystem::copy_file(std::string(KESTRO_RESOURCES) + "/PhotoRender/Materials/MetalsChrome.kxm",
                               user("Materials/MetalsChrome.kxm"));
    {
        FIBITMAP* b = FreeImage_Allocate(64, 32, 24, 0, 0, 0);
        ASSERT_NE(b, nullptr);
        for (unsigned x = 0; x < 64; ++x)
            for (unsigned y = 0; y < 32; ++y) {
                // Columns 0 to 31 get red 230 and the rest blue 230; the braces leave the other
                // channels at zero.
                RGBQUAD c{};
                (x < 32 ? c.rgbRed : c.rgbBlue) = 230;
                FreeImage_SetPixelColor(b, x, y, &c);
            }
        ASSERT_TRUE(FreeImage_Save(FIF_BMP, b, user("Textures/halves.bmp").c_str(), 0));
        FreeImage_Unload(b);
    }
    Dlg parent(0, QOZ_DLG_MODAL);
    qozLwEnvMap map;
    map.mapType = ENVMAP_SPHERE;
    map.imageNames[0] = "halves.bmp";
    answer({typeInto(Name::kNameField, "Halves"), pressButton(SYS_OID_OK)});
    ASSERT_EQ(ENVMAPLIB_AddToLibrary(parent, map), 1);
    IniFile ini(entryFile("Sphere - Halves.kxe"), false);
    // A preview without ray tracing would show no reflection, so the entry has to ask for it.
    EXPECT_TRUE(ini.GetBool("Preview", "RenderRaytrace", false));
    qozRenderSpec* entry = RENLIBDLG_GetEnvMapDB()->FindSpec("Sphere", "Halves");
    ASSERT_NE(entry, nullptr);
    const qozRenderImage* image = entry->GetPreviewImg(nullptr, 0);
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->IsValid());
    int red = 0, blue = 0;
    for (unsigned y = 0; y < image->Height(); ++y)
        for (unsigned x = 0; x < image->Width(); ++x) {
            RGB8 c{};
            ASSERT_EQ(image->GetRGB(x, y, c), 1);
            // A channel must lead both others by more than 60: 230, 90, 90 counts as red, while an
            // olive, with red and green close together, counts as neither.
            if (c.red > c.green + 60 && c.red > c.blue + 60) ++red;
            if (c.blue > c.green + 60 && c.blue > c.red + 60) ++blue;
        }
    // More than 40 pixels of each colour, so that a few stray ones at an edge are not taken for
    // the reflection.
    EXPECT_GT(red, 40) << "the map's red half on the ball";
    EXPECT_GT(blue, 40) << "the map's blue half on the ball";
}

TEST_F(EnvMapDialog, BothSpellingsOfTheFixedCubeReadAsItsType)
{
    // The category decides the type, in any case. One that belongs to no type, like Courtyards, is
    // read as ENVMAP_CROSS.
    const struct {
        const char* category;
        short type;
    } cases[] = {{"Fixed Cude", ENVMAP_FIXED_CUBE}, {"Fixed Cube", ENVMAP_FIXED_CUBE},
                 {"fixed cube", ENVMAP_FIXED_CUBE}, {"Sphere", ENVMAP_SPHERE},
                 {"Panorama", ENVMAP_LATLONG},      {"Courtyards", ENVMAP_CROSS}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        const std::string path = entryFile(std::string(c.category) + " - A.kxe");
        // The file names no type in its map section, so the category is all there is to go by.
        writeFile(path, std::string("[Info]\nCategory=") + c.category +
                            "\nName=A\n\n[EnvironmentMap]\nimage1=a.bmp\n");
        qozEnvMapSpec entry(path.c_str());
        IniFile ini(path, false);
        qozLwEnvMap map;
        // Starts with a type that no case expects, so a map left untouched fails in every case.
        map.mapType = ENVMAP_ANGULAR;
        ASSERT_EQ(entry.InitLwEnvMap(ini, map), 1);
        EXPECT_EQ(map.mapType, c.type);
    }
    // Both spellings are read but only this one is written, so correcting the table would change
    // the names of new files.
    EXPECT_STREQ(ENVMAP_TypeRowOf(ENVMAP_FIXED_CUBE)->category, "Fixed Cude") << "as the files write it";
}

} // namespace
