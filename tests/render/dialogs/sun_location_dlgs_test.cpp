// The cities of the sun light settings and the orientation dialog, over a
// temporary home: the installed cities file is never written, the user's
// copy takes the changes, a document's city index follows its city, and
// the add-city and orientation dialogs enable OK only for entries they can
// keep.
#include "render/dialogs/sun_location_dlgs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/globals.h"
#include "base/ini_file.h"
#include "base/prefs.h"
#include "display/drawing_windows.h"
#include "platform/controls.h"
#include "render/sun_settings.h"
#include "ui/dialog_answerer.h"

namespace fs = std::filesystem;
using namespace kestro_test;

namespace {

using Names = std::vector<std::string>;
// The installed file of each test starts as exactly this text. Tests also compare the file with it
// afterwards, so any write to the installed file shows up as a difference.
constexpr const char* kBerlinZurich = "[Berlin]\nLatitude=52.52\nLongitude=13.405\nTimeZone=1\n"
                                      "[Zurich]\nLatitude=47.37\nLongitude=8.54\nTimeZone=1\n";

// Gives each test an installed cities file with two cities. No user's copy is written here, so a
// test that wants one gets it through SUN_AddCity or writes it itself. Steps handed to answer()
// run later, while a dialog is in its modal loop.
class SunLocationTest : public DialogAnswerTest {
protected:
    void SetUp() override
    {
        DialogAnswerTest::SetUp();
        // Both paths use the same folder number and file name and differ only in the root they
        // start from. They are asked for after the base set-up has run.
        installed = _QueryAppFolderPath(2) + "cities.ini";
        user = _QueryFolderPath(2, _GetUserDirectory()) + "cities.ini";
        // An output stream does not create folders. Without this the write below would fail
        // without a sign and the tests would start with no cities.
        fs::create_directories(fs::path(installed).parent_path());
        std::ofstream(installed) << kBerlinZurich;
    }
    // Returns the whole file as one string. A file that cannot be opened gives an empty string, so
    // a comparison with real contents then fails.
    static std::string contents(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Reads the state from the platform's record of the control, not from the dialog's own fields.
    // A control without a record counts as disabled, but the id must exist in the dialog, because
    // the result of FindControl is used unchecked.
    static bool enabled(qozDialog& d, unsigned id)
    {
        const ControlClass* rec = SYS_ControlRecord(d.FindControl(id)->GetSysObj());
        return rec != nullptr && rec->control != nullptr && rec->control->enabled;
    }
    // Makes a step that notes whether OK is enabled at its place in the sequence, so it sees the
    // effect of the steps before it. It writes through a reference, so the variable must outlive
    // the run of the dialog.
    Step readOk(bool& out)
    {
        return [&out](qozDialog& d) { out = enabled(d, SYS_OID_OK); };
    }
    Step readText(unsigned id, std::string& out)
    {
        // The id is captured by value because the parameter is gone when the step runs; only the
        // caller's string is held by reference.
        return [id, &out](qozDialog& d) {
            char text[65] = "";
            d.GetControlText(id, text, sizeof text);
            out = text;
        };
    }
    std::string installed, user;
};

using Add = qozAddCitySunLightSettingsDlgC;
using Orient = qozOrientationSunLightDlgC;

}  // namespace

// The parts build on one another: the reads before the first change need the user's copy to be
// absent, and the later parts need Aachen in the list.
TEST_F(SunLocationTest, AddedCitiesGoToTheUsersCopyInOrder)
{
    EXPECT_EQ(SUN_CitiesFileToRead(), installed) << "no copy of the user's yet";
    EXPECT_EQ(SUN_CityNames(), (Names{"Berlin", "Zurich"}));
    EXPECT_FALSE(fs::exists(user)) << "reading makes no copy";

    SunLightRenderProperties record;
    // City indexes count from 1, as 0 stands for a custom place. Berlin is first in the list, so
    // it has index 1.
    record.city = 1;  // Berlin
    // The steps are queued before the call, since SUN_AddCityFromDialog returns only once its
    // dialog has closed.
    answer({typeInto(Add::kName, "Aachen"), typeInto(Add::kLatitude, "50.776"), typeInto(Add::kLongitude, "6.084"),
            typeInto(Add::kTimeZone, "1"), pressButton(SYS_OID_OK)});
    EXPECT_EQ(SUN_AddCityFromDialog(&record), "Aachen");
    const Names names = SUN_CityNames();
    EXPECT_EQ(names, (Names{"Aachen", "Berlin", "Zurich"}));
    EXPECT_EQ(SUN_CitiesFileToRead(), user);
    // Aachen sorts in front of Berlin, so Berlin moves from position 1 to 2. An index left at 1
    // would make the document point to Aachen, as the next check shows.
    EXPECT_EQ(record.city, 2u) << "the document still names Berlin";
    EXPECT_EQ(SUN_CityOfIndex(1, names), "Aachen");
    SunCity aachen;
    ASSERT_TRUE(SUN_GetCity("Aachen", aachen));
    EXPECT_DOUBLE_EQ(aachen.latitude, 50.776);
    EXPECT_DOUBLE_EQ(aachen.longitude, 6.084);
    EXPECT_EQ(aachen.timeZone, 1);
    EXPECT_EQ(contents(installed), kBerlinZurich) << "the installed file is never written";
    {
        // Reads the stored text instead of the parsed number. A value rewritten as 50.776000 would
        // pass the numeric checks above but fail here.
        const IniFile written(user, false);
        char latitude[32] = "", longitude[32] = "";
        written.GetStr("Aachen", "Latitude", "", latitude, sizeof latitude);
        written.GetStr("Aachen", "Longitude", "", longitude, sizeof longitude);
        EXPECT_STREQ(latitude, "50.776") << "written as typed";
        EXPECT_STREQ(longitude, "6.084");
    }

    // Another letter case names the same city: its values change, the list
    // does not grow.
    EXPECT_TRUE(SUN_AddCity("berlin", SunCity{1.0, 2.0, 3}));
    EXPECT_EQ(SUN_CityNames(), names);
    SunCity berlin;
    ASSERT_TRUE(SUN_GetCity("Berlin", berlin));
    EXPECT_DOUBLE_EQ(berlin.latitude, 1.0);
    EXPECT_DOUBLE_EQ(berlin.longitude, 2.0);
    EXPECT_EQ(berlin.timeZone, 3);

    // Cancel adds nothing.
    answer({typeInto(Add::kName, "Bonn"), pressButton(SYS_OID_CANCEL)});
    // An empty name is how the caller learns that no city was added.
    EXPECT_EQ(SUN_AddCityFromDialog(&record), "");
    EXPECT_EQ(SUN_CityNames(), names);
}

// Runs each removal on the same three cities, Aachen, Berlin and Zurich at indexes 1 to 3, and
// checks what becomes of a document's index into that list.
TEST_F(SunLocationTest, RemovingACityMovesTheDocumentsIndex)
{
    // Adding a city first brings the user's copy into being, so the loop below can overwrite it in
    // place.
    ASSERT_TRUE(SUN_AddCity("Aachen", SunCity{50.7, 6.1, 1}));
    const struct {
        uint32_t index;
        const char* removed;
        uint32_t after;
    } cases[] = {
        {1, "Aachen", 0},  // its city is gone: a custom place with its values
        {3, "Berlin", 2},  // Zurich moves up
        {1, "Zurich", 1},  // a city after it changes nothing
        {0, "Berlin", 0},
        {7, "Berlin", 7},  // beyond the list already: stays a custom place
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removed);
        // Opening the stream empties the file, so each case starts again with three cities
        // whatever the case before removed. Only names matter to the index, so a latitude is
        // enough for each section.
        std::ofstream(user) << "[Aachen]\nLatitude=50.7\n[Berlin]\nLatitude=52.5\n[Zurich]\nLatitude=47.3\n";
        // The file was just written without going through IniFile, so the copy of its earlier
        // contents must be dropped, or the next read could still see the list of the previous
        // case.
        IniFile::ForgetCopy(user);
        SunLightRenderProperties record;
        record.city = c.index;
        // 12.5 is the latitude of none of the three cities, so a value copied from the removed or
        // a neighbouring city would show.
        record.latitude = 12.5;
        EXPECT_TRUE(SUN_RemoveCityOfRecord(c.removed, &record));
        EXPECT_EQ(record.city, c.after);
        EXPECT_DOUBLE_EQ(record.latitude, 12.5) << "the stored place is kept";
        EXPECT_EQ(SUN_CityNames().size(), 2u);
    }
    // Removing a name that is not in the list reports failure.
    EXPECT_FALSE(SUN_RemoveCity("Paris"));
    EXPECT_EQ(contents(installed), kBerlinZurich);
}

TEST_F(SunLocationTest, NamesAndValuesThatAreRefused)
{
    // The limits belong to the accepted range: time zones run from -13 to 14, and -90 and -180
    // degrees still pass. A bracket or line break could not be stored in a section header and read
    // back. The long names have 29 and 30 characters, so 29 is the longest that is kept.
    const struct {
        const char* name;
        SunCity city;
        bool kept;
    } cases[] = {
        {"Aachen", {50.0, 6.0, 12}, true},       {"Aachen", {50.0, 6.0, -13}, true},
        {"Aachen", {50.0, 6.0, 14}, true},       {"Aachen", {50.0, 6.0, 15}, false},
        {"Aachen", {50.0, 6.0, -14}, false},     {"Aachen", {90.5, 6.0, 0}, false},
        {"Aachen", {-90.0, -180.0, 0}, true},    {"Aachen", {0.0, 180.5, 0}, false},
        {"x]", {0, 0, 0}, false},                {"[x", {0, 0, 0}, false},
        {"a\nb", {0, 0, 0}, false},              {"a\rb", {0, 0, 0}, false},
        {" Aachen", {0, 0, 0}, false},           {"", {0, 0, 0}, false},
        {"Llanfairpwllgwyngyllgogerychw", {0, 0, 0}, true},
        {"Llanfairpwllgwyngyllgogerychwy", {0, 0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SUN_AddCity(c.name, c.city), c.kept);
        // A city that was kept is taken out again, so every case starts from the two installed
        // cities and the check below holds for kept and refused entries alike.
        if (c.kept) {
            EXPECT_TRUE(SUN_RemoveCity(c.name));
        }
        EXPECT_EQ(SUN_CityNames(), (Names{"Berlin", "Zurich"}));
    }
}

TEST_F(SunLocationTest, AddCityEnablesOkForACityItCanKeep)
{
    // A null pointer means that the field is not typed into, unlike the empty name in the last
    // case, which is typed. The limits are those SUN_AddCity applies, with text that is no number
    // and a fractional time zone added.
    const struct {
        const char* name;
        const char *latitude, *longitude, *zone;
        bool ok;
    } cases[] = {
        {"Aachen", nullptr, nullptr, nullptr, false},  // a name alone
        {"Aachen", "50", "6", "12", true},
        {"Aachen", "50", "6", "-13", true},
        {"Aachen", "50", "6", "14", true},
        {"Aachen", "50", "6", "15", false},
        {"Aachen", "50", "6", "-14", false},
        {"Aachen", "50", "6", "1.5", false},
        {"Aachen", "north", "6", "1", false},
        {"Aachen", "91", "6", "1", false},
        {"Aachen", "50", "181", "1", false},
        {"x]", "50", "6", "1", false},
        {"", "50", "6", "1", false},
    };
    for (const auto& c : cases) {
        // Adding a null pointer to a string is undefined, so a case without a time zone shows a
        // dash.
        SCOPED_TRACE(std::string(c.name) + " " + (c.zone ? c.zone : "-"));
        bool ok = true;
        std::vector<Step> steps{typeInto(Add::kName, c.name)};
        if (c.latitude) steps.push_back(typeInto(Add::kLatitude, c.latitude));
        if (c.longitude) steps.push_back(typeInto(Add::kLongitude, c.longitude));
        if (c.zone) steps.push_back(typeInto(Add::kTimeZone, c.zone));
        steps.push_back(readOk(ok));
        // OK is pressed in the refused cases too. There the press must have no effect, and the
        // Cancel queued after it is what ends the dialog.
        steps.push_back(pressButton(SYS_OID_OK));
        if (!c.ok) steps.push_back(pressButton(SYS_OID_CANCEL));
        answer(steps);
        qozAddCitySunLightSettingsDlgC dialog(0, QOZ_DLG_MODAL);
        // Manage returns 1 when OK closed the dialog and 0 when Cancel did, so a disabled OK that
        // still worked would fail here.
        EXPECT_EQ(dialog.Manage(), c.ok ? 1 : 0);
        EXPECT_EQ(ok, c.ok);
    }
}

TEST_F(SunLocationTest, OrientationNeedsTwoPerpendicularDirections)
{
    // The test has to be relative to the lengths. The long vectors have a dot product of 3e6 *
    // 1e-5 = 30, but divided by their lengths that is a cosine of about 2.5e-12, which passes. The
    // leaning pair has a dot product of only 0.0001, yet its cosine is also 0.0001, which is too
    // much.
    const struct {
        const char* what;
        Pt3D north, east;
        bool ok;
    } cases[] = {
        {"the defaults", {0, 1, 0}, {1, 0, 0}, true},
        {"east leaning north", {0, 1, 0}, {1, 0.0001, 0}, false},
        {"no north", {0, 0, 0}, {1, 0, 0}, false},
        {"no east", {0, 1, 0}, {0, 0, 0}, false},
        // Long vectors whose directions are perpendicular to well within
        // the arithmetic's rounding.
        {"long vectors", {0, 3e6, 0}, {4e6, 1e-5, 0}, true},
        {"a slanted pair", {1, 1, 0}, {1, -1, 1e-12}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool ok = false;
        // Seventeen significant digits bring back the same double when the text is read. The
        // dialog and the direct call of SUN_ArePerpendicular below therefore judge equal numbers.
        const auto text = [](double v) {
            std::ostringstream s;
            s.precision(17);
            s << v;
            return s.str();
        };
        answer({typeInto(Orient::kNorthX, text(c.north.x)), typeInto(Orient::kNorthY, text(c.north.y)),
                typeInto(Orient::kNorthZ, text(c.north.z)), typeInto(Orient::kEastX, text(c.east.x)),
                typeInto(Orient::kEastY, text(c.east.y)), typeInto(Orient::kEastZ, text(c.east.z)), readOk(ok),
                pressButton(SYS_OID_CANCEL)});
        qozOrientationSunLightDlgC dialog(0, QOZ_DLG_MODAL);
        EXPECT_EQ(dialog.Manage(), 0);
        EXPECT_EQ(ok, c.ok);
        // The function must give the same verdict as the OK button, for zero vectors as well.
        EXPECT_EQ(SUN_ArePerpendicular(c.north, c.east), c.ok);
    }
}

TEST_F(SunLocationTest, OrientationShowsEastAndGivesUp)
{
    qozOrientationSunLightDlgC fresh(0, QOZ_DLG_MODAL);
    fresh.north = Pt3D(0, 1, 0);
    // North has to be set first, because east is worked out from north and the up given here: (0,
    // 1, 0) x (0, 0, 1) = (1, 0, 0).
    fresh.SetUp(Pt3D(0, 0, 1));
    EXPECT_EQ(fresh.east, Pt3D(1, 0, 0));
    EXPECT_EQ(fresh.GetUp(), Pt3D(0, 0, 1));
    fresh.north = Pt3D(1, 0, 0);
    fresh.east = Pt3D(0, -1, 0);
    // Up is east x north, so turning both by a quarter about the vertical leaves it alone: (0, -1,
    // 0) x (1, 0, 0) = (0, 0, 1).
    EXPECT_EQ(fresh.GetUp(), Pt3D(0, 0, 1));
    // The plain product with north would be (0, 0, -1) here, so the expected (0, 0, 1) can only
    // come from the fallback.
    fresh.east = Pt3D(1, 1, 0);
    EXPECT_EQ(fresh.GetUp(), Pt3D(0, 0, 1)) << "no perpendicular east: the default up";

    // A record whose north and up are not perpendicular opens with east
    // (0, 0, 0) and OK disabled; Cancel keeps the record.
    SunLightRenderProperties record;
    // The record's north is (0, 1, 0), so its dot product with this up is 1 and no east fits the
    // two.
    record.up = Pt3D(0, 1, 1);
    // The dashes are text the fields would not show, so a step that did not run cannot pass for a
    // field reading 0.
    std::string eastX = "-", eastY = "-";
    bool ok = true;
    // The press of the disabled OK must leave the dialog open, so that Cancel is what closes it.
    answer({readText(Orient::kEastX, eastX), readText(Orient::kEastY, eastY), readOk(ok), pressButton(SYS_OID_OK),
            pressButton(SYS_OID_CANCEL)});
    EXPECT_FALSE(SUN_EditOrientation(record));
    EXPECT_EQ(eastX, "0");
    EXPECT_EQ(eastY, "0");
    EXPECT_FALSE(ok);
    EXPECT_EQ(record.north, Pt3D(0, 1, 0));
    EXPECT_EQ(record.up, Pt3D(0, 1, 1));
}

TEST_F(SunLocationTest, ConfirmedOrientationGoesIntoTheRecordAndMarksTheDocument)
{
    // The document can only be marked as changed through a drawing window, so this test sets up
    // the preferences and the windows itself and takes them down again at the end.
    prefs = new UserPrefs;
    WINDOW_Init();
    WINDOW_AddDrawing(1);
    qozWindowClass* window = nullptr;
    ASSERT_EQ(WINDOW_CurDrawWinClass(&window), 1);
    // Clears the mark, so that the 1 found at the end comes from the edit and not from opening the
    // drawing.
    WINDOW_SetFileChanged(0);

    SunLightRenderProperties record;
    // Only x and y are typed; the z fields keep the 0 of the defaults. North and east both make a
    // quarter turn about the vertical, so north changes while up stays (0, 0, 1).
    answer({typeInto(Orient::kNorthX, "1"), typeInto(Orient::kNorthY, "0"), typeInto(Orient::kEastX, "0"),
            typeInto(Orient::kEastY, "-1"), pressButton(SYS_OID_OK)});
    EXPECT_TRUE(SUN_EditOrientation(record));
    EXPECT_EQ(record.north, Pt3D(1, 0, 0));
    EXPECT_EQ(record.up, Pt3D(0, 0, 1));
    EXPECT_EQ(window->Changed, 1) << "a changed record must not be lost on close";

    WINDOW_Quit();
    WINDOW_CleanUp();
    delete prefs;
    // prefs is a global, so it must not keep pointing to the deleted object for the tests that
    // follow.
    prefs = nullptr;
}

TEST_F(SunLocationTest, TheShippedCitiesAreCitiesTheDialogAccepts)
{
    const IniFile shipped(std::string(KESTRO_RESOURCES) + "/cities.ini", false);
    std::list<std::string> sections;
    shipped.GetSections(sections);
    // With no sections the loop would check nothing and the test would pass, so a minimum is asked
    // for first.
    EXPECT_GE(sections.size(), 3u);
    for (const auto& name : sections) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(SUN_IsValidCityName(name));
        bool missing = false;
        // The fallback time zone 99 lies outside -13 to 14, so a section without a TimeZone entry
        // is refused by the check below.
        const SunCity city{shipped.GetDFLOAT(name.c_str(), "Latitude", 0.0, &missing),
                           shipped.GetDFLOAT(name.c_str(), "Longitude", 0.0, &missing),
                           shipped.GetINT32(name.c_str(), "TimeZone", 99)};
        EXPECT_TRUE(SUN_IsValidCity(city));
    }
}
