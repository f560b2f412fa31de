// The sun light settings dialog, run modally with the user's actions
// scripted over a temporary home, a fixed wall clock and POSIX time zones:
// what a record opens on, the entries that keep OK disabled, the fallbacks
// of texts that are no numbers, the current time's zone, the cities, the
// colour temperature presets, and what the two entry points write back.
#include "render/dialogs/sun_light_settings_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/globals.h"
#include "base/prefs.h"
#include "display/drawing_windows.h"
#include "entities/core/colour_table.h"
#include "platform/control_utilities.h"
#include "platform/controls.h"
#include "platform/input.h"
#include "render/dialogs/sun_location_dlgs.h"
#include "render/render_utils.h"
#include "support/dialog_events.h"
#include "ui/list_controls.h"
#include "ui/scripted_dialog_fixture.h"
#include "document_dialog_fixture.h"
#include "ui/standard_controls.h"

namespace fs = std::filesystem;

namespace {

using Dlg = qozSunLightSettingsDlgC;
using dialog_events::push;
using dialog_events::type;

// 2027-01-02 00:00:00 in universal time.
constexpr long long kMidnight = 1798848000LL;

// Gives each test the shipped strings, a new colour table, a list of two cities and a clock
// standing at 14:25:36 universal time. Strings, TZ and clock are state of the whole process, so a
// test that changes them relies on TearDown to keep the next one unaffected.
class SunLightSettingsDialog : public kestro_test::DocumentDialogTest {
protected:
    void SetUp() override
    {
        ScriptedDialogTest::SetUp();
        ASSERT_TRUE(shipped.LoadFile(KESTRO_SHIPPED_STRINGS)) << KESTRO_SHIPPED_STRINGS;
        savedStrings = SS;
        // The global now points into this fixture object, so TearDown has to put the old pointer
        // back before the object is destroyed.
        SS = &shipped;
        delete rgbTable;
        rgbTable = new RGBTableClass;
        if (const char* old = std::getenv("TZ")) savedZone = old, hadZone = true;
        // The cities written here fix the list positions the tests use: 0 is Custom, 1 is Berlin
        // and 2 is Zurich. Another city in this file would shift the numbers expected below.
        const std::string installed = _QueryAppFolderPath(2) + "cities.ini";
        fs::create_directories(fs::path(installed).parent_path());
        // The stream is a temporary, closed at the end of the statement, so the whole file is on
        // disk before a dialog reads it. Its folder has to exist first, as ofstream creates none.
        std::ofstream(installed) << "[Berlin]\nLatitude=52.52\nLongitude=13.405\nTimeZone=1\n"
                                    "[Zurich]\nLatitude=47.37\nLongitude=8.54\nTimeZone=1\n";
        zone("UTC0");
        platform::setWallClock(kMidnight + 14 * 3600 + 25 * 60 + 36);
    }
    void TearDown() override
    {
        closeDocument();
        if (hadZone) ::setenv("TZ", savedZone.c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
        platform::setWallClock(-1);
        SS = savedStrings;
        ScriptedDialogTest::TearDown();
    }
    static void zone(const char* tz)
    {
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    static std::string text(qozDialog& d, unsigned id) { return dialog_events::controlText(d, id); }
    static bool enabled(qozDialog& d, unsigned id) { return dialog_events::controlEnabled(d, id); }
    // Gives QOZ_LIST_NONE both for a control that is not a list and for a list without a current
    // item, so neither can pass for item 0, which is a real choice (Custom, January).
    static unsigned current(qozDialog& d, unsigned id)
    {
        unsigned item = QOZ_LIST_NONE;
        auto* list = dynamic_cast<qozBaseListControl*>(d.FindControl(id));
        if (list == nullptr || list->GetCurItem(&item) == 0) return QOZ_LIST_NONE;
        return item;
    }
    // Plays a user's choice in two steps: the item is made current first, then the change event is
    // dispatched, so that a handler reading the list finds the new item.
    static void choose(qozDialog& d, unsigned id, unsigned item)
    {
        auto* list = dynamic_cast<qozBaseListControl*>(d.FindControl(id));
        ASSERT_NE(list, nullptr) << id;
        list->SetCurItem(item);
        qozEventBaseList picked(EVT_LIST_SELCHANGE, list);
        d.SysDispatchEvent(&d, id, picked);
    }
    // Reads the texts by making each item current in turn, without dispatching a change event, and
    // puts the former item back at the end. Tests can therefore call it in the middle of a script
    // and still read the right choice afterwards.
    static std::vector<std::string> items(qozDialog& d, unsigned id)
    {
        auto* list = dynamic_cast<qozDropDownControl*>(d.FindControl(id));
        std::vector<std::string> out;
        unsigned n = 0, was = current(d, id);
        list->GetItemCount(&n);
        for (unsigned i = 0; i < n; ++i) {
            char item[64] = "";
            list->SetCurItem(i);
            list->GetCurItem(item, sizeof item);
            out.push_back(item);
        }
        list->SetCurItem(was);
        return out;
    }
    // The dialog over a record, the script played on it; the result of
    // Manage.
    short run(Dlg& dialog, std::function<void(qozDialog&)> steps)
    {
        // The script has to be handed over before Manage, which returns only when the dialog has
        // ended. The steps must therefore end with OK or Cancel, and may capture the test's locals
        // by reference.
        script(std::move(steps));
        return dialog.Manage();
    }

    InternationalString shipped;
    InternationalString* savedStrings = nullptr;
    std::string savedZone;
    bool hadZone = false;
};

}  // namespace

TEST_F(SunLightSettingsDialog, ANeverEditedRecordOpensOnTheClocksDateTimeAndZone)
{
    // The zone is set before the dialog is constructed, and the record's year is left alone; the
    // other tests give the year a value to keep the clock's date out of the record.
    zone("JST-9");
    Dlg dialog(0, QOZ_DLG_MODAL, false);
    std::vector<std::string> shown;
    // These start at values the dialog is not expected to show, and the two flags at the opposite
    // of what is expected, so a script that did not run fails the test.
    unsigned city = 9, month = 99, preset = 99, source = 99;
    bool automaticIntensity = false, temperatureOn = true;
    std::vector<std::string> captions;
    run(dialog, [&](qozDialog& d) {
        // The order here is that of the expected texts below. The month is missing because it is a
        // list, read by its position: 0 is January.
        for (unsigned id : {Dlg::kStart.year, Dlg::kStart.day, Dlg::kStart.hour, Dlg::kStart.minute,
                            Dlg::kStart.second, Dlg::kTimeZone})
            shown.push_back(text(d, id));
        city = current(d, Dlg::kCity);
        month = current(d, Dlg::kStart.month);
        preset = current(d, Dlg::kPresets);
        source = current(d, Dlg::kColourSource);
        automaticIntensity = dynamic_cast<qozRadioBtnControl*>(d.FindControl(Dlg::kAutomaticIntensity))->IsChecked();
        temperatureOn = enabled(d, Dlg::kPresets);
        captions = {text(d, Dlg::kLocationGroup), text(d, Dlg::kColourGroup), text(d, Dlg::kTemperatureGroup),
                    text(d, Dlg::kIntensityGroup)};
        push(d, SYS_OID_CANCEL);
    });
    // 14:25:36 in universal time is 23:25:36 in Tokyo.
    EXPECT_EQ(shown, (std::vector<std::string>{"2027", "2", "23", "25", "36", "9"}));
    EXPECT_EQ(city, 0u) << "Custom";
    EXPECT_EQ(month, 0u);
    EXPECT_EQ(preset, 1u) << "1700 K";
    EXPECT_EQ(source, 0u) << "automatic colour";
    EXPECT_TRUE(automaticIntensity);
    EXPECT_FALSE(temperatureOn);
    EXPECT_EQ(dialog.work.colourTemperature, 1700);
    EXPECT_EQ(captions, (std::vector<std::string>{ISTR_Text(5397), ISTR_Text(5627), ISTR_Text(5632), ISTR_Text(5634)}));
}

TEST_F(SunLightSettingsDialog, EntriesOutOfRangeOrNotOnTheCalendarKeepOkDisabled)
{
    struct Case {
        unsigned id;
        const char* typed;
        bool ok;
    };
    // The limits themselves are accepted (-90, -180, zones -13 and 14) and the next whole number
    // beyond is refused. The negative day and hour check that -3 and -5 are not taken as 3 and 5.
    const Case cases[] = {
        {Dlg::kLatitude, "91", false},       {Dlg::kLatitude, "-90", true},      {Dlg::kLongitude, "181", false},
        {Dlg::kLongitude, "-180", true},     {Dlg::kTimeZone, "15", false},      {Dlg::kTimeZone, "14", true},
        {Dlg::kTimeZone, "-13", true},       {Dlg::kTimeZone, "-14", false},     {Dlg::kStart.day, "0", false},
        {Dlg::kStart.day, "32", false},      {Dlg::kStart.day, "-3", false},     {Dlg::kStart.hour, "24", false},
        {Dlg::kStart.hour, "-5", false},     {Dlg::kStart.hour, "23", true},     {Dlg::kStart.minute, "60", false},
        {Dlg::kStart.second, "60", false},   {Dlg::kStart.second, "59", true},   {Dlg::kIntensity, "-1", false},
        {Dlg::kSkyValue, "1", false},        {Dlg::kSkyValue, "0.5", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.typed);
        Dlg dialog(0, QOZ_DLG_MODAL, false);
        // With a year in the record the dialog does not open on the clock's date, so the one typed
        // entry is what decides whether OK is enabled.
        dialog.work.year = 2027;
        // Both results start at the opposite of the expected value, so a case whose script did not
        // run cannot pass.
        bool okBefore = false, ok = !c.ok, ended = !c.ok;
        run(dialog, [&](qozDialog& d) {
            okBefore = enabled(d, SYS_OID_OK);
            type(d, c.id, c.typed);
            ok = enabled(d, SYS_OID_OK);
            // OK is pushed even when it is expected to be disabled: the push must then do nothing,
            // leaving the dialog open for the Cancel below, without which Manage would not return.
            push(d, SYS_OID_OK);
            // Result 1 tells an end by OK from any other end of the dialog.
            ended = d.IsTerminated() != 0 && d.GetResult() == 1;
            if (!ended) push(d, SYS_OID_CANCEL);
        });
        EXPECT_TRUE(okBefore);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(ended, c.ok) << "OK ends the dialog only when enabled";
    }

    // 31 February is refused, 28 February taken.
    for (const char* day : {"31", "28"}) {
        Dlg dialog(0, QOZ_DLG_MODAL, false);
        dialog.work.year = 2027;
        bool ok = false;
        run(dialog, [&](qozDialog& d) {
            // List positions count from 0, so item 1 is February, while the record counts months
            // from 1 and holds 2 below. The month is chosen before the day is typed, so the day is
            // judged against February.
            choose(d, Dlg::kStart.month, 1);
            type(d, Dlg::kStart.day, day);
            ok = enabled(d, SYS_OID_OK);
            push(d, SYS_OID_CANCEL);
        });
        EXPECT_EQ(ok, std::string(day) == "28") << day;
        // The working record follows the entries as they are made, so the month can be read from
        // it even though the dialog was cancelled.
        EXPECT_EQ(dialog.work.month, 2);
    }
}

TEST_F(SunLightSettingsDialog, TextsThatAreNoNumbersGiveTheFallbacks)
{
    Dlg dialog(0, QOZ_DLG_MODAL, false);
    dialog.work.year = 2027;
    // Any day but 1 would do: the 1 expected below can then only come from the fallback, not from
    // a day left as it was.
    dialog.work.day = 15;
    bool ok = false;
    run(dialog, [&](qozDialog& d) {
        type(d, Dlg::kStart.day, "x");
        type(d, Dlg::kStart.year, "next year");
        type(d, Dlg::kStart.hour, "noon");
        ok = enabled(d, SYS_OID_OK);
        push(d, SYS_OID_OK);
    });
    EXPECT_EQ(dialog.work.day, 1);
    EXPECT_EQ(dialog.work.year, 1984);
    EXPECT_EQ(dialog.work.hour, 0);
    // OK stays enabled because the check sees the fallbacks and not the typed texts: day 1 of 1984
    // at hour 0 is a real date and time.
    EXPECT_TRUE(ok);
}

TEST_F(SunLightSettingsDialog, TheCurrentTimeButtonGivesTheClocksZoneAtEveryHour)
{
    zone("JST-9");
    for (int hour = 0; hour < 24; ++hour) {
        SCOPED_TRACE(hour);
        // The 90 seconds put the clock a little past the full hour, at minute 1 and second 30, so
        // the zone is not derived from a round time.
        platform::setWallClock(kMidnight + hour * 3600 + 90);
        Dlg dialog(0, QOZ_DLG_MODAL, false);
        // The year keeps the dialog from opening on the clock, and zone -5 is neither the clock's
        // zone nor a default that could hide a button without effect. The 9 expected below has to
        // come from the push.
        dialog.work.year = 2000;
        dialog.work.timeZone = -5;
        std::string shownZone, shownHour;
        bool ok = false;
        run(dialog, [&](qozDialog& d) {
            push(d, Dlg::kStart.now);
            shownZone = text(d, Dlg::kTimeZone);
            shownHour = text(d, Dlg::kStart.hour);
            ok = enabled(d, SYS_OID_OK);
            push(d, SYS_OID_CANCEL);
        });
        EXPECT_EQ(shownZone, "9");
        EXPECT_EQ(dialog.work.timeZone, 9);
        // Local hours wrap at midnight: at 20 h universal time the field shows (20 + 9) % 24 = 5,
        // already on the next day, and OK must stay enabled there too.
        EXPECT_EQ(shownHour, std::to_string((hour + 9) % 24));
        EXPECT_TRUE(ok);
    }
}

TEST_F(SunLightSettingsDialog, ACityShowsItsValuesAndCustomBringsTheLastBack)
{
    Dlg dialog(0, QOZ_DLG_MODAL, false);
    dialog.work.year = 2027;
    std::vector<std::string> cities, atBerlin, atCustom;
    bool latitudeAtBerlin = true, latitudeAtCustom = false;
    run(dialog, [&](qozDialog& d) {
        cities = items(d, Dlg::kCity);
        // The three custom values are typed before a city is chosen, since these are what Custom
        // has to bring back after Berlin has overwritten the fields.
        type(d, Dlg::kLatitude, "10.5");
        type(d, Dlg::kLongitude, "-20.25");
        type(d, Dlg::kTimeZone, "-2");
        choose(d, Dlg::kCity, 1);
        atBerlin = {text(d, Dlg::kLatitude), text(d, Dlg::kLongitude), text(d, Dlg::kTimeZone)};
        // Joined with "or", so the false expected below proves all three fields disabled. The
        // check at Custom uses "and" for the opposite reason: there all three must be enabled.
        latitudeAtBerlin = enabled(d, Dlg::kLatitude) || enabled(d, Dlg::kLongitude) || enabled(d, Dlg::kTimeZone);
        choose(d, Dlg::kCity, 0);
        atCustom = {text(d, Dlg::kLatitude), text(d, Dlg::kLongitude), text(d, Dlg::kTimeZone)};
        latitudeAtCustom = enabled(d, Dlg::kLatitude) && enabled(d, Dlg::kLongitude) && enabled(d, Dlg::kTimeZone);
        // Ends on a city rather than on Custom, so OK has to store Zurich's latitude and longitude
        // and not the typed 10.5 and -20.25.
        choose(d, Dlg::kCity, 2);
        push(d, SYS_OID_OK);
    });
    EXPECT_EQ(cities, (std::vector<std::string>{"Custom", "Berlin", "Zurich"}));
    EXPECT_EQ(atBerlin, (std::vector<std::string>{"52.52", "13.405", "1"}));
    EXPECT_FALSE(latitudeAtBerlin);
    EXPECT_EQ(atCustom, (std::vector<std::string>{"10.5", "-20.25", "-2"}));
    EXPECT_TRUE(latitudeAtCustom);
    EXPECT_EQ(dialog.work.city, 2u);
    EXPECT_DOUBLE_EQ(dialog.work.latitude, 47.37);
    EXPECT_DOUBLE_EQ(dialog.work.longitude, 8.54);
}

// A document keeps the index of its city in the list of whoever saved it,
// and the city's place: the city shown is the one at that place in this
// user's list, and a place the list lacks shows as Custom with the
// document's latitude and longitude (a document saved with Aachen, first of
// another user's list, does not open as Berlin).
TEST_F(SunLightSettingsDialog, ADocumentsCityIsTheOneAtItsPlace)
{
    // Three cases store index 1 with different places, so the index alone cannot decide. Zurich's
    // place with index 1 shows item 2, although item 1 of this list is Berlin; index 9, past the
    // end of the list, shows item 2 as well.
    const struct {
        const char* what;
        uint32_t index;
        double latitude, longitude;
        unsigned shown;
        const char* latitudeText;
        const char* longitudeText;
        bool editable;
    } cases[] = {
        {"Zurich saved as the first city", 1, 47.37, 8.54, 2, "47.37", "8.54", false},
        {"Berlin at its own index", 1, 52.52, 13.405, 1, "52.52", "13.405", false},
        {"Aachen, which this list lacks", 1, 50.7753, 6.0839, 0, "50.7753", "6.0839", true},
        {"beyond the list", 9, 47.37, 8.54, 2, "47.37", "8.54", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Dlg dialog(0, QOZ_DLG_MODAL, false);
        dialog.work.year = 2027;
        dialog.work.city = c.index;
        dialog.work.latitude = c.latitude;
        dialog.work.longitude = c.longitude;
        dialog.work.timeZone = 1;
        unsigned shown = 99;
        std::string latitude, longitude;
        bool editable = false;
        run(dialog, [&](qozDialog& d) {
            shown = current(d, Dlg::kCity);
            latitude = text(d, Dlg::kLatitude);
            longitude = text(d, Dlg::kLongitude);
            editable = enabled(d, Dlg::kLatitude) && enabled(d, Dlg::kLongitude);
            push(d, SYS_OID_OK);
        });
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(latitude, c.latitudeText);
        EXPECT_EQ(longitude, c.longitudeText);
        EXPECT_EQ(editable, c.editable);
        // OK stores the position in this user's list in place of the document's index: the 1 saved
        // with Zurich's place becomes 2, and the 1 saved with Aachen's becomes 0.
        EXPECT_EQ(dialog.work.city, c.shown);
        EXPECT_DOUBLE_EQ(dialog.work.latitude, c.latitude) << "the place kept";
    }
}

TEST_F(SunLightSettingsDialog, ADocumentWithACityAndNoStartYearOpensWithTheClocksZone)
{
    zone("EST5");
    Dlg dialog(0, QOZ_DLG_MODAL, false);
    // City and clock disagree on purpose: Berlin's zone is 1 and the clock's is -5. The year is
    // not set, so the clock's date, hour and zone win while the latitude stays the record's.
    dialog.work.city = 1;  // Berlin, one hour ahead
    dialog.work.latitude = 52.52;
    dialog.work.longitude = 13.405;
    std::string shownZone, shownLatitude;
    run(dialog, [&](qozDialog& d) {
        shownZone = text(d, Dlg::kTimeZone);
        shownLatitude = text(d, Dlg::kLatitude);
        push(d, SYS_OID_CANCEL);
    });
    EXPECT_EQ(shownZone, "-5");
    EXPECT_EQ(shownLatitude, "52.52");
    EXPECT_EQ(dialog.work.hour, 9) << "14:25 universal time in New York";
}

TEST_F(SunLightSettingsDialog, TheTemperatureSliderSelectsTheCustomPresetAndShowsKelvin)
{
    Dlg dialog(0, QOZ_DLG_MODAL, false);
    dialog.work.year = 2027;
    // Both switches are cleared so that the colour comes from the temperature; with the automatic
    // colour on, the presets are disabled.
    dialog.work.automaticColour = 0;
    dialog.work.byColour = 0;
    const std::string firstPreset = dialog.work.preset;
    unsigned afterChoice = 99, afterSlide = 99;
    std::string kelvin;
    bool kelvinShown = false;
    run(dialog, [&](qozDialog& d) {
        choose(d, Dlg::kPresets, 7);
        afterChoice = current(d, Dlg::kPresets);
        auto* slider = dynamic_cast<qozSliderControl*>(d.FindControl(Dlg::kTemperatureSlider));
        // The value is set before the drag event is dispatched, as with the lists, so that the
        // handler finds 4200 when it reads the slider.
        slider->SetValue(static_cast<unsigned short>(4200));
        qozEventSlider moved(EVT_SLIDER_VALDRAG, slider);
        d.SysDispatchEvent(&d, Dlg::kTemperatureSlider, moved);
        afterSlide = current(d, Dlg::kPresets);
        kelvin = text(d, Dlg::kTemperatureText);
        kelvinShown = SYS_ControlRecord(d.FindControl(Dlg::kTemperatureText)->GetSysObj())->control->visible != 0;
        push(d, SYS_OID_OK);
    });
    EXPECT_EQ(afterChoice, 7u);
    EXPECT_EQ(afterSlide, 0u);
    EXPECT_EQ(kelvin, "4200K");
    EXPECT_TRUE(kelvinShown);
    EXPECT_EQ(dialog.work.colourTemperature, 4200);
    // The preset list falls back to item 0, but the name in the record is still that of item 7.
    // Position and name are therefore checked apart, and a change that cleared the name would fail
    // here.
    EXPECT_EQ(dialog.work.preset, ISTR_Text(5622)) << "the slider leaves the last chosen preset's name";
    EXPECT_NE(dialog.work.preset, firstPreset);
}

TEST_F(SunLightSettingsDialog, OkStoresTheAutomaticColourAndMarksTheDocument)
{
    qozWindowClass* window = openDocument();
    SunLightRenderProperties* record = RENU_GetSunLightRenderProperties(1);
    ASSERT_NE(record, nullptr);
    record->latitude = 52.52;
    record->longitude = 13.405;
    record->timeZone = 1;
    record->year = 2026, record->month = 6, record->day = 21, record->hour = 18;
    // A marker colour: it differs from the computed one, so the stored colour must change even
    // though the script only pushes OK, and that change is what marks the document.
    record->customColour = RGB8{1, 2, 3};
    script([&](qozDialog& d) { push(d, SYS_OID_OK); });
    EXPECT_EQ(SUNLIGHTSETDLG(0, 0), 1);
    // This dialog is not run. It only computes the automatic colour from a copy of the record, so
    // the expected value comes from the dialog's own calculation and not from fixed numbers.
    Dlg probe(0, QOZ_DLG_MODAL, false);
    probe.work = *record;
    const RGB8 automatic = probe.AutomaticColour();
    EXPECT_EQ(record->customColour, automatic);
    EXPECT_NE(automatic, (RGB8{1, 2, 3}));
    EXPECT_NE(automatic, (RGB8{0, 0, 0})) << "the sun is up in Berlin at 18:00 in June";
    EXPECT_EQ(window->Changed, 1);
}

TEST_F(SunLightSettingsDialog, TheOrientationConfirmedStaysWhenTheDialogIsCancelled)
{
    qozWindowClass* window = openDocument();
    SunLightRenderProperties* record = RENU_GetSunLightRenderProperties(1);
    ASSERT_NE(record, nullptr);
    record->year = 2027;
    record->latitude = 5.0;
    script([&](qozDialog& d) {
        type(d, Dlg::kLatitude, "40");
        // The inner script has to be in place before the orientation button is pushed, because
        // that push runs the second dialog to its end before it returns to the outer script.
        script([](qozDialog& o) {
            type(o, qozOrientationSunLightDlgC::kNorthX, "1");
            type(o, qozOrientationSunLightDlgC::kNorthY, "0");
            type(o, qozOrientationSunLightDlgC::kEastX, "0");
            type(o, qozOrientationSunLightDlgC::kEastY, "-1");
            push(o, SYS_OID_OK);
        });
        push(d, Dlg::kOrientation);
        push(d, SYS_OID_CANCEL);
    });
    EXPECT_EQ(SUNLIGHTSETDLG(0, 0), 1);
    EXPECT_EQ(record->north, Pt3D(1, 0, 0));
    // The up direction is not typed but follows from the other two: east (0, -1, 0) cross north
    // (1, 0, 0) gives (0, 0, 1).
    EXPECT_EQ(record->up, Pt3D(0, 0, 1));
    EXPECT_DOUBLE_EQ(record->latitude, 5.0) << "Cancel keeps the rest";
    // The entry point returns 1 after Cancel as well, so its result does not tell whether anything
    // was stored. The document is marked here for the orientation alone.
    EXPECT_EQ(window->Changed, 1);
}

// The sun animation's settings fit a screen 1000 pixels high with the menu
// bar, the title and room to spare, every control within the dialog and
// the end's date and time clear of the colour below it.
TEST_F(SunLightSettingsDialog, TheAnimationSettingsFitAThousandPixelHighScreen)
{
    for (bool animation : {false, true}) {
        SCOPED_TRACE(animation);
        Dlg dialog(0, QOZ_DLG_MODAL, animation);
        qozRect shown{};
        script([&](qozDialog& d) {
            // The bounds are taken inside the script, while the dialog is open on the screen; the
            // heights below are measured against this rectangle.
            SYS_GetBounds(d.GetSysObj(), shown, 1);
            push(d, SYS_OID_CANCEL);
        });
        dialog.Manage();
        const int height = shown.bottom - shown.top;
        // 830 pixels and two bars of 30 make 890, which leaves 110 of the 1000 to spare.
        EXPECT_LE(height, 830) << "with a title and a menu bar of 30 pixels each, well within 1000";
        qozRect sky{}, colour{}, end{};
        ASSERT_NE(dialog.GetControlBounds(Dlg::kSkyGroup, sky), 0);
        ASSERT_NE(dialog.GetControlBounds(Dlg::kColourGroup, colour), 0);
        EXPECT_LE(sky.bottom, height) << "the sky's group inside";
        // Together with the line above, this keeps the lower edge of the sky's group within the
        // last 60 pixels in both variants, so the height has to follow the controls when the end's
        // group is absent.
        EXPECT_GE(sky.bottom, height - 60) << "no empty band at the bottom";
        if (animation) {
            ASSERT_NE(dialog.GetControlBounds(Dlg::kEndGroup, end), 0);
            EXPECT_LE(end.bottom, colour.top);
            qozRect endDay{};
            ASSERT_NE(dialog.GetControlBounds(Dlg::kEnd.day, endDay), 0);
            EXPECT_LE(endDay.bottom, end.bottom) << "the end's fields within its group";
        }
    }
}

TEST_F(SunLightSettingsDialog, AnAddedCityIsListedInOrderAndChosen)
{
    openDocument();
    SunLightRenderProperties* record = RENU_GetSunLightRenderProperties(1);
    record->year = 2027;
    record->city = 1;  // Berlin
    record->latitude = 52.52;
    record->longitude = 13.405;
    std::vector<std::string> cities;
    unsigned chosen = 99;
    std::string latitude;
    script([&](qozDialog& d) {
        // Set before the push for the same reason as the orientation's script: the dialog for the
        // new city opens and ends within that push.
        script([](qozDialog& a) {
            type(a, qozAddCitySunLightSettingsDlgC::kName, "Aachen");
            type(a, qozAddCitySunLightSettingsDlgC::kLatitude, "50.776");
            type(a, qozAddCitySunLightSettingsDlgC::kLongitude, "6.084");
            type(a, qozAddCitySunLightSettingsDlgC::kTimeZone, "1");
            push(a, SYS_OID_OK);
        });
        push(d, Dlg::kAddCity);
        cities = items(d, Dlg::kCity);
        // Reading the items has put the current one back, so this is still the city chosen by the
        // dialog after the addition.
        chosen = current(d, Dlg::kCity);
        latitude = text(d, Dlg::kLatitude);
        push(d, SYS_OID_CANCEL);
    });
    EXPECT_EQ(SUNLIGHTSETDLG(0, 0), 1);
    EXPECT_EQ(cities, (std::vector<std::string>{"Custom", "Aachen", "Berlin", "Zurich"}));
    EXPECT_EQ(chosen, 1u);
    EXPECT_EQ(latitude, "50.776");
    // Aachen sorts before Berlin and moves it from 1 to 2. The new city stays in the list after
    // Cancel, so the record's index has to move as well, or it would now name Aachen.
    EXPECT_EQ(record->city, 2u) << "the document still names Berlin after Cancel";
}

TEST_F(SunLightSettingsDialog, TheAnimationVariantKeepsTheDisabledEndAndMarksAChangedRecord)
{
    qozWindowClass* window = openDocument();
    SunLightRenderProperties* record = RENU_GetSunLightRenderProperties(1);
    record->year = 2027;
    record->drawCompass = 1;
    record->automaticColour = 0;  // the automatic colour would change the stored one
    // Year, month, day, hour, minute and second, all different, so that two fields exchanged on
    // the way to the dialog or back would show.
    const int32_t end[6] = {2025, 3, 4, 5, 6, 7};
    std::copy(end, end + 6, record->end);
    std::vector<bool> endEnabled;
    std::vector<std::string> endShown;
    // OK with nothing changed leaves the document as it was.
    script([&](qozDialog& d) { push(d, SYS_OID_OK); });
    EXPECT_EQ(SUNLIGHTANIMATIONSETDLG(), 1);
    // This first run is the counterpart of the last check: it shows that the mark seen there comes
    // from the changed day and not from OK itself.
    EXPECT_EQ(window->Changed, 0);

    script([&](qozDialog& d) {
        // The button for the current time is checked with the fields, since it could otherwise
        // still overwrite an end that cannot be edited.
        for (unsigned id : {Dlg::kEnd.year, Dlg::kEnd.month, Dlg::kEnd.day, Dlg::kEnd.hour, Dlg::kEnd.now})
            endEnabled.push_back(enabled(d, id));
        for (unsigned id : {Dlg::kEnd.year, Dlg::kEnd.day, Dlg::kEnd.hour, Dlg::kEnd.minute, Dlg::kEnd.second})
            endShown.push_back(text(d, id));
        type(d, Dlg::kStart.day, "12");
        // Had the compass reached the record, it would be off now.
        qozControl* box = d.FindControl(Dlg::kDrawCompass);
        // The box is cleared first and its event dispatched second, so the handler sees the new
        // state. The record must still hold 1 afterwards, as this variant does not write the
        // compass back.
        SYS_SetCheckBtnState(box->GetSysObj(), 0);
        qozEventCheckBtn hit(EVT_CHECKBTN_HIT, box);
        d.SysDispatchEvent(&d, Dlg::kDrawCompass, hit);
        push(d, SYS_OID_OK);
    });
    EXPECT_EQ(SUNLIGHTANIMATIONSETDLG(), 1);
    EXPECT_EQ(endEnabled, (std::vector<bool>{false, false, false, false, false}));
    EXPECT_EQ(endShown, (std::vector<std::string>{"2025", "4", "5", "6", "7"}));
    EXPECT_EQ(record->day, 12);
    // The end is shown but disabled, so OK has to leave all six numbers as they were while the
    // start's day is stored.
    EXPECT_EQ(std::vector<int32_t>(record->end, record->end + 6), std::vector<int32_t>(end, end + 6));
    EXPECT_EQ(record->useTimeLine, 0);
    EXPECT_EQ(record->drawCompass, 1);
    EXPECT_EQ(window->Changed, 1);
}
