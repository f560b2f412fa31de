// Sunlight settings: the record and the ini form read back, the time steps
// of a sun study on our own calendar, and the sun light shader with the
// position and light the photorenderer works out, in both shader modes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "base/fileio.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "entities/core/test_stream.h"
#include "render/role_shaders.h"
#include "render/sun_settings.h"
#include "render_engine/render_engine.h"
#include "render_testing.h"
#include "support/sun_sample.h"
#include "support/temp_home.h"

using entity_testing::kAllKinds;
using entity_testing::Stream;
using namespace render_testing;

namespace {

// The six fields of a date and time as one value, so a whole date is compared and printed at once.
// The case tables below fill it by position, so the order year, month, day, hour, minute, second
// must stay as it is.
struct Fields {
    int32_t year, month, day, hour, minute, second;
    bool operator==(const Fields&) const = default;
};

Fields startOf(const SunLightRenderProperties& s) { return {s.year, s.month, s.day, s.hour, s.minute, s.second}; }

void setStart(SunLightRenderProperties& s, const Fields& f)
{
    s.year = f.year;
    s.month = f.month;
    s.day = f.day;
    s.hour = f.hour;
    s.minute = f.minute;
    s.second = f.second;
}

// The end of the study is an array in the settings, while the start is six named members. Index 0
// is the year and index 5 the second, the same order as Fields.
void setEnd(SunLightRenderProperties& s, const Fields& f)
{
    const int32_t all[6] = {f.year, f.month, f.day, f.hour, f.minute, f.second};
    for (int i = 0; i < 6; ++i) s.end[i] = all[i];
}

// GoogleTest picks this up to print a date when a comparison fails. Nothing is padded: noon on 1
// January of year 0 prints as 0-1-1 12:0:0.
std::ostream& operator<<(std::ostream& out, const Fields& f)
{
    return out << f.year << "-" << f.month << "-" << f.day << " " << f.hour << ":" << f.minute << ":" << f.second;
}

// Every member but the preset name set away from its default.
SunLightRenderProperties changed()
{
    SunLightRenderProperties s;
    s.on = 1;
    s.city = 42;
    // The fractions in this function (51.5, -0.125, 55.5, 0.25, 1.5, 0.125) are exact in binary,
    // so expectSame can compare the doubles with EXPECT_EQ and needs no tolerance.
    s.latitude = 51.5;
    s.longitude = -0.125;
    s.drawCompass = 0;
    s.north = Pt3D(1, 0, 0);
    s.up = Pt3D(0, -1, 0);
    setStart(s, {1999, 6, 21, 9, 30, 15});
    s.timeZone = -5;
    s.useSceneLights = 0;
    // The six elements become 10 to 15, all different, so two that change places on the way
    // through a file are noticed.
    for (int i = 0; i < 6; ++i) s.saved[i] = 10 + i;
    s.useTimeLine = 1;
    setEnd(s, {2001, 12, 31, 23, 59, 58});
    s.automaticColour = 0;
    s.customColour = RGB8{10, 20, 30};
    s.byColour = 0;
    s.colourTemperature = 3200;
    s.preset = "Dusk";
    s.automaticIntensity = 0;
    s.intensity = 55.5;
    s.intensityUnits = 2;
    s.useSkyType = 1;
    s.cloudiness = 0.25;
    s.pressure = 990.0;
    s.alpha = 1.5;
    s.aod = 0.125;
    return s;
}

// Compares what a record of the given version can carry, so a caller passes 3 for a full
// comparison. Of the two directions it looks at north.x and up.y, the components changed() sets to
// something other than zero. The time step is not compared.
void expectSame(const SunLightRenderProperties& a, const SunLightRenderProperties& b, int version)
{
    EXPECT_EQ(a.on, b.on);
    EXPECT_EQ(a.city, b.city);
    EXPECT_EQ(a.latitude, b.latitude);
    EXPECT_EQ(a.longitude, b.longitude);
    EXPECT_EQ(a.drawCompass, b.drawCompass);
    EXPECT_EQ(a.north.x, b.north.x);
    EXPECT_EQ(a.up.y, b.up.y);
    EXPECT_EQ(startOf(a), startOf(b));
    EXPECT_EQ(a.timeZone, b.timeZone);
    EXPECT_EQ(a.useSceneLights, b.useSceneLights);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(a.saved[i], b.saved[i]);
    EXPECT_EQ(a.useTimeLine, b.useTimeLine);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(a.end[i], b.end[i]);
    // Version 1 ends with the study's end date, version 2 adds the two colour fields, and version
    // 3 adds the rest. Going on past the version's own fields would compare the source's values
    // with constructor defaults and fail.
    if (version < 2) return;
    EXPECT_EQ(a.automaticColour, b.automaticColour);
    EXPECT_EQ(a.customColour, b.customColour);
    if (version < 3) return;
    EXPECT_EQ(a.byColour, b.byColour);
    EXPECT_EQ(a.colourTemperature, b.colourTemperature);
    EXPECT_EQ(a.preset, b.preset);
    EXPECT_EQ(a.automaticIntensity, b.automaticIntensity);
    EXPECT_EQ(a.intensity, b.intensity);
    EXPECT_EQ(a.intensityUnits, b.intensityUnits);
    EXPECT_EQ(a.useSkyType, b.useSkyType);
    EXPECT_EQ(a.cloudiness, b.cloudiness);
    EXPECT_EQ(a.pressure, b.pressure);
    EXPECT_EQ(a.alpha, b.alpha);
    EXPECT_EQ(a.aod, b.aod);
}

// A record of an older version: the fields that version has, of `s`.
void writeOld(const SunLightRenderProperties& s, FileStream f, char kind, short version)
{
    // The version number leads the record, and the writes below follow the order in which Read
    // takes the fields. Moving one of them shifts whatever comes after it, and the check for the
    // closing marker fails too.
    FILEIO_write_short(f, kind, version);
    FILEIO_write_char(f, kind, char(s.on));
    FILEIO_write_long(f, kind, long(s.city));
    FILEIO_write_double(f, kind, s.latitude);
    FILEIO_write_double(f, kind, s.longitude);
    FILEIO_write_char(f, kind, char(s.drawCompass));
    for (const Pt3D& p : {s.north, s.up}) {
        FILEIO_write_double(f, kind, p.x);
        FILEIO_write_double(f, kind, p.y);
        FILEIO_write_double(f, kind, p.z);
    }
    // The start date and the time zone go out as seven longs in a row. The saved start comes
    // later, after the scene lights flag.
    for (int32_t v : {s.year, s.month, s.day, s.hour, s.minute, s.second, s.timeZone}) FILEIO_write_long(f, kind, v);
    FILEIO_write_char(f, kind, s.useSceneLights);
    for (int32_t v : s.saved) FILEIO_write_long(f, kind, v);
    FILEIO_write_char(f, kind, s.useTimeLine);
    for (int32_t v : s.end) FILEIO_write_long(f, kind, v);
    // A version 2 record is a version 1 record with these two fields appended, so everything above
    // is shared by both.
    if (version >= 2) {
        FILEIO_write_char(f, kind, s.automaticColour);
        RGB8_Write(s.customColour, f, kind);
    }
}

// Holds the arguments of the latest menu check call. An earlier call is overwritten, not counted.
struct MenuCheckRecorder {
    short menu = 0, item = 0;
    bool on = false;
};

} // namespace

// Swaps the process-wide menu check call for one that records its arguments, so the tests can see
// which menu item reading the settings ticks or unticks. The fixture puts the former calls back
// afterwards.
class SunSettings : public testing::Test {
protected:
    void SetUp() override
    {
        // The text form's nesting depth is process-wide: a record that an
        // earlier test left unfinished must not shift this one's.
        ASC_ResetDepth();
        // The copy has to be taken before the next statement replaces the call, or TearDown would
        // restore the recorder instead of the original.
        saved = PREFS_Upcalls();
        PREFS_Upcalls().checkMenuItem = [](short menu, short item, bool on) {
            last.menu = menu;
            last.item = item;
            last.on = on;
        };
        // The recorder is static and outlives a single test, so it is cleared here. Otherwise a
        // test could pass on a call made during the one before.
        last = MenuCheckRecorder{};
    }
    void TearDown() override { PREFS_Upcalls() = saved; }
    PrefsUpcalls saved;
    // Static because the lambda in SetUp captures nothing and so cannot reach a member of the
    // fixture object.
    static inline MenuCheckRecorder last;
};

// Writes the same settings in each record version and stream kind, then reads them into a fresh
// object. Fields the version has must match the source, and later ones must still hold what the
// constructor gave them.
TEST_F(SunSettings, RecordRoundTripAndOlderVersions)
{
    const SunLightRenderProperties fresh;
    EXPECT_EQ(fresh.colourTemperature, 1700);
    EXPECT_EQ(fresh.preset, ISTR_Text(5616));
    for (short version : {1, 2, 3}) {
        for (char kind : kAllKinds) {
            SCOPED_TRACE(testing::Message() << "version " << version << " kind " << int(kind));
            const SunLightRenderProperties source = changed();
            Stream s;
            // Write produces the current version, 3. Versions 1 and 2 have to be laid out by hand.
            if (version == 3) ASSERT_EQ(source.Write(s.get(), kind), 1);
            else writeOld(source, s.get(), kind, version);
            // A marker directly behind the record. If Read took too few or too many bytes, the
            // short read back further down would not be 0x5A5A.
            FILEIO_write_short(s.get(), kind, 0x5A5A);
            s.rewind();
            SunLightRenderProperties read;
            ASSERT_EQ(read.Read(s.get(), kind), 1);
            expectSame(source, read, version);
            EXPECT_EQ(FILEIO_read_short(s.get(), kind), 0x5A5A) << "the record reads to its end";
            // Reading also brings the menu up to date: item 14 of menu 139 takes the state of the
            // on flag, which changed() sets to 1.
            EXPECT_EQ(last.menu, 139);
            EXPECT_EQ(last.item, 14);
            EXPECT_TRUE(last.on);
            // The source holds 3200, 55.5, 2, 990 and 0 in these fields, so the values expected
            // here cannot have come from it.
            if (version < 3) {
                // What the version lacks keeps the constructor's values.
                EXPECT_EQ(read.colourTemperature, 1700);
                EXPECT_EQ(read.intensity, 100.0);
                EXPECT_EQ(read.intensityUnits, 5);
                EXPECT_EQ(read.pressure, 1013.0);
                EXPECT_EQ(read.byColour, 1);
            }
            if (version < 2) EXPECT_EQ(read.automaticColour, 1);
        }
    }
}

TEST_F(SunSettings, IniForm)
{
    testing_support::TempHome home;
    const std::string path = home.file("sun.ini");
    const SunLightRenderProperties source = changed();
    {
        // The writing object lives in its own block and is gone before the file is opened again,
        // so the values below come from the file and not from memory.
        IniFile ini(path, true);
        source.Save(ini, "Sun");
        ASSERT_TRUE(ini.Write());
    }
    IniFile ini(path, false);
    SunLightRenderProperties read;
    read.Load(ini, "Sun");
    // The saved start, the time step and the automatic intensity have no key.
    SunLightRenderProperties expected = source;
    // Fields without a key are copied from the object just read, which makes their comparison pass
    // trivially and leaves expectSame to judge the fields that are stored.
    for (int i = 0; i < 6; ++i) expected.saved[i] = read.saved[i];
    expected.automaticIntensity = read.automaticIntensity;
    expectSame(expected, read, 3);
    EXPECT_EQ(read.north.x, 1.0);
    EXPECT_EQ(read.north.y, 0.0);
    EXPECT_EQ(read.up.x, 0.0);
    EXPECT_EQ(read.up.y, -1.0);
    EXPECT_EQ(last.item, 14);
    EXPECT_TRUE(last.on);

    // An empty section reads the ini defaults, which are not all the
    // constructor's.
    SunLightRenderProperties empty;
    // The section does not exist, so each key falls back to its ini default: the colour
    // temperature becomes 5800 where the constructor has 1700, the month 0 instead of 1, the hour
    // 0 instead of 12, and the units 0 instead of 5.
    empty.Load(ini, "Nothing");
    EXPECT_EQ(empty.colourTemperature, 5800);
    EXPECT_EQ(empty.month, 0);
    EXPECT_EQ(empty.hour, 0);
    EXPECT_EQ(empty.drawCompass, 0);
    EXPECT_EQ(empty.preset, "Custom");
    EXPECT_EQ(empty.intensityUnits, 0);
    EXPECT_EQ(empty.alpha, 0.0);
    EXPECT_EQ(empty.north.y, 1.0) << "directions without a key stay";
    // Load reports the off state to the menu as well. The earlier Load left this flag true, so
    // false proves a second call.
    EXPECT_FALSE(last.on);
}

TEST_F(SunSettings, StudyStepsOnTheCalendar)
{
    // One study: frames is what the length is divided by, step the seconds per frame that must
    // result, steps how often the time is advanced, and reached the start date after that.
    struct Case {
        const char* name;
        Fields start, end;
        long frames;
        int32_t step;
        int steps;
        Fields reached;
    };
    // Ten hours are 36000 seconds, so 10 frames give steps of 3600, and backwards in 4 frames
    // gives -9000. Ten seconds in 3 frames give 3.33, cut to 3, so three steps stop at second 9,
    // short of the end. In the last case month 14 of 2000 is February 2001, day 0 steps back to 31
    // January, and hour 25 carries to 1 February 01:00; one day later is 2 February 01:00.
    const Case cases[] = {
        {"ten hours in ten frames", {2000, 1, 1, 0, 0, 0}, {2000, 1, 1, 10, 0, 0}, 10, 3600, 10, {2000, 1, 1, 10, 0, 0}},
        {"one day past January", {2000, 1, 31, 12, 0, 0}, {2000, 2, 1, 12, 0, 0}, 1, 86400, 1, {2000, 2, 1, 12, 0, 0}},
        {"into a leap day", {2000, 2, 28, 0, 0, 0}, {2000, 3, 1, 0, 0, 0}, 2, 86400, 1, {2000, 2, 29, 0, 0, 0}},
        {"no leap day in 1900", {1900, 2, 28, 0, 0, 0}, {1900, 3, 1, 0, 0, 0}, 1, 86400, 1, {1900, 3, 1, 0, 0, 0}},
        {"year 0 is a leap year", {0, 2, 28, 6, 0, 0}, {0, 3, 1, 6, 0, 0}, 2, 86400, 1, {0, 2, 29, 6, 0, 0}},
        {"over the year end", {1999, 12, 31, 23, 0, 0}, {2000, 1, 1, 1, 0, 0}, 1, 7200, 1, {2000, 1, 1, 1, 0, 0}},
        {"backwards", {2000, 1, 1, 10, 0, 0}, {2000, 1, 1, 0, 0, 0}, 4, -9000, 4, {2000, 1, 1, 0, 0, 0}},
        {"truncated step", {2000, 1, 1, 0, 0, 0}, {2000, 1, 1, 0, 0, 10}, 3, 3, 3, {2000, 1, 1, 0, 0, 9}},
        {"out-of-range fields carry", {2000, 14, 0, 25, 0, 0}, {2001, 2, 2, 1, 0, 0}, 1, 86400, 1, {2001, 2, 2, 1, 0, 0}},
    };
    // The same results are expected in each zone, with and without daylight saving, because the
    // study must not depend on the machine's local time. TZ belongs to the process, so it is
    // removed again after the loop.
    for (const char* zone : {"UTC0", "JST-9", "EST5EDT,M3.2.0,M11.1.0"}) {
        ::setenv("TZ", zone, 1);
        ::tzset();
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " in " << zone);
            SunLightRenderProperties s;
            setStart(s, c.start);
            setEnd(s, c.end);
            // The step has to be worked out from the start and end dates before the first
            // IncreaseTime, which moves the start fields on by that step.
            s.GenerateIncreaseTime(c.frames);
            EXPECT_EQ(s.timeStep, c.step);
            for (int i = 0; i < c.steps; ++i) s.IncreaseTime();
            EXPECT_EQ(startOf(s), c.reached);
            // The start returns exactly as it was entered. In the out-of-range case that means
            // month 14, day 0 and hour 25, not the date they carry to.
            s.RestoreBackup();
            EXPECT_EQ(startOf(s), c.start) << "the study's start comes back";
        }
    }
    ::unsetenv("TZ");
    ::tzset();
}

// The emulated edition's catalogue has no light shaders: the sun is worked
// out by the library's shaders.
class SunShader : public testing::Test {
protected:
    // As a member it is set up before a test's body runs and goes after it, so the mode covers the
    // shader's making, its reading and its deletion.
    ShaderModes modes{Mode::Library};
};

// What the tests want to know of a sun shader, copied out so the shader can be deleted before
// anything is judged.
struct Made {
    double altitude = 0, azimuth = 0;
    float intensity = 0;
    double temperature = 0;
    RGBFloat colour;
    unsigned units = 0;
};

// Builds the sun shader for the settings, copies its arguments into plain values and deletes it,
// so callers have nothing to free. It also checks on each call that no tone shader is made and
// that shadows are on.
Made make(const SunLightRenderProperties& s)
{
    qozShaderLight* sun = nullptr;
    qozShaderTone* tone = nullptr;
    s.CreateSunAndToneShader(sun, tone);
    Made m;
    EXPECT_NE(sun, nullptr);
    EXPECT_EQ(tone, nullptr);
    // The ASSERT macros cannot be used in a function that returns a value, and EXPECT_NE carries
    // on after a failure, so this return is what keeps a null shader from being read.
    if (sun == nullptr) return m;
    EXPECT_EQ(sun->GetArg("altitude", m.altitude), 1);
    EXPECT_EQ(sun->GetArg("azimuth", m.azimuth), 1);
    EXPECT_EQ(sun->GetArg("intensity", m.intensity), 1);
    EXPECT_EQ(sun->GetArg("colour temperature", m.temperature), 1);
    EXPECT_EQ(sun->GetArg("colour", m.colour), 1);
    EXPECT_EQ(sun->GetEnum("intensity units", m.units), 1);
    short shadows = 0;
    EXPECT_EQ(sun->GetBool("shadows", shadows), 1);
    EXPECT_EQ(shadows, 1);
    delete sun;
    // The count covers all live dates, not just this shader's, so a test must not hold a date of
    // its own while it calls make().
    EXPECT_EQ(engine::liveTimeDateCount(), 0) << "the date goes with the shader";
    return m;
}

// Untouched settings give noon on 1 January of year 0. With both automatic flags on, the shader
// gets units 6 and 5800 degrees, not the stored defaults of 5 and 1700.
TEST_F(SunShader, DefaultSun)
{
    const SunLightRenderProperties s;
    EXPECT_EQ(startOf(s), (Fields{0, 1, 1, 12, 0, 0}));
    EXPECT_EQ(s.timeZone, 0);
    EXPECT_EQ(s.automaticColour, 1);
    EXPECT_EQ(s.automaticIntensity, 1);
    const Made m = make(s);
    EXPECT_EQ(m.units, 6u);
    EXPECT_EQ(m.temperature, 5800.0);
    // On the equator at noon in January the sun stands high in the south.
    EXPECT_GT(m.altitude, 60.0);
    EXPECT_GT(m.intensity, 0.0f);
}

TEST_F(SunShader, ColourByFlags)
{
    struct Case {
        const char* name;
        char automatic, byColour;
        RGB8 custom;
        int hour;
        double temperature;
        bool custom01;  // the custom colour / 255
        bool tiny;      // 0.000001 each
    };
    // 51, 102 and 204 divided by 255 are 0.2, 0.4 and 0.8. The stored temperature counts when both
    // flags are off, and the custom colour in that row is then ignored. A black custom colour and
    // a sun below the horizon both arrive as 0.000001 per channel, not as zero.
    const Case cases[] = {
        {"automatic", 1, 1, RGB8{255, 0, 0}, 12, 5800, false, false},
        {"custom colour", 0, 1, RGB8{51, 102, 204}, 12, 5800, true, false},
        {"stored temperature", 0, 0, RGB8{51, 102, 204}, 12, 2900, false, false},
        {"black custom colour", 0, 1, RGB8{0, 0, 0}, 12, 5800, false, true},
        {"no sun at midnight", 1, 1, RGB8{255, 0, 0}, 0, 5800, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SunLightRenderProperties s;
        s.automaticColour = c.automatic;
        s.byColour = c.byColour;
        s.customColour = c.custom;
        // Set in each case, so a result of 5800 shows that the stored value was passed over and
        // not merely absent.
        s.colourTemperature = 2900;
        s.hour = c.hour;
        const Made m = make(s);
        EXPECT_EQ(m.temperature, c.temperature);
        if (c.custom01) {
            EXPECT_NEAR(m.colour.red, 0.2, 1e-6);
            EXPECT_NEAR(m.colour.green, 0.4, 1e-6);
            EXPECT_NEAR(m.colour.blue, 0.8, 1e-6);
        } else if (c.tiny) {
            EXPECT_NEAR(m.colour.red, 0.000001, 1e-9);
            EXPECT_NEAR(m.colour.green, 0.000001, 1e-9);
            EXPECT_NEAR(m.colour.blue, 0.000001, 1e-9);
        } else {
            // The photorenderer's sunlight: white to warm, never black.
            EXPECT_NEAR(m.colour.red, 1.0, 1e-6);
            EXPECT_GT(m.colour.blue, 0.5);
            EXPECT_LE(m.colour.blue, m.colour.green);
        }
    }
}

TEST_F(SunShader, PositionAndLightArePlausible)
{
    struct Case {
        const char* name;
        double latitude, longitude;
        Fields when;
        int zone;
        bool sky;
        double minAltitude, maxAltitude;
        double minAzimuth, maxAzimuth;
    };
    // At noon the sun's altitude is 90 minus the latitude plus its declination, about 23.4 degrees
    // at midsummer. At 50 north that is 63.4, in midwinter 16.6, and at midsummer midnight about
    // -16.6. At the March equinox at 35.7 north it is 54.3. Azimuth runs clockwise from north, so
    // 90 is east and 180 south. The ranges leave a few degrees either way, and at midnight the
    // azimuth is left open.
    const Case cases[] = {
        {"midsummer noon at 50 north", 50, 0, {2021, 6, 21, 12, 0, 0}, 0, false, 60, 66, 170, 190},
        {"midsummer midnight at 50 north", 50, 0, {2021, 6, 21, 0, 0, 0}, 0, false, -20, -10, 0, 360},
        {"midwinter noon at 50 north", 50, 0, {2021, 12, 21, 12, 0, 0}, 0, false, 14, 19, 170, 190},
        {"noon in Tokyo's zone at 139 east", 35.7, 139.7, {2021, 3, 20, 12, 0, 0}, 9, false, 50, 56, 170, 190},
        {"morning sun in the east", 50, 0, {2021, 6, 21, 6, 0, 0}, 0, false, 5, 20, 70, 110},
        {"under a sky", 50, 0, {2021, 6, 21, 12, 0, 0}, 0, true, 60, 66, 170, 190},
    };
    // Filled by the first row and used by the last, which has the same place and time under a sky.
    // The clear row must therefore come first.
    float clearNoon = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SunLightRenderProperties s;
        s.latitude = c.latitude;
        s.longitude = c.longitude;
        setStart(s, c.when);
        s.timeZone = c.zone;
        // The cloudiness, aod and alpha below are the same in all rows, so this flag is the one
        // setting that separates the last row from the first.
        s.useSkyType = c.sky ? 1 : 0;
        s.cloudiness = 0.8;
        s.aod = 0.3;
        s.alpha = 1.3;
        const Made m = make(s);
        EXPECT_GE(m.altitude, c.minAltitude);
        EXPECT_LE(m.altitude, c.maxAltitude);
        EXPECT_GE(m.azimuth, c.minAzimuth);
        EXPECT_LE(m.azimuth, c.maxAzimuth);
        if (m.altitude < 0) EXPECT_EQ(m.intensity, 0.0f) << "no sunlight below the horizon";
        // The row is found by its name. If the name in the table changes without this one,
        // clearNoon stays 0 and the comparison for the sky row fails.
        if (std::string(c.name) == "midsummer noon at 50 north") clearNoon = m.intensity;
        if (c.sky) {
            EXPECT_GT(m.intensity, 0.0f);
            EXPECT_LT(m.intensity, clearNoon) << "clouds and haze dim the sun";
        }
    }
    EXPECT_EQ(engine::liveSkyTypeCount(), 0);
}

// With the automatic intensity off, both the number and its units pass through as set: 3 here,
// where the automatic case gives 6. The value 0.75 is exact as a float too.
TEST_F(SunShader, GivenIntensityAndUnits)
{
    SunLightRenderProperties s;
    s.automaticIntensity = 0;
    s.intensity = 0.75;
    s.intensityUnits = 3;
    const Made m = make(s);
    EXPECT_EQ(m.units, 3u);
    EXPECT_FLOAT_EQ(m.intensity, 0.75f);
}

// The date a sun shader holds is its own: copies hold copies, and each goes
// with its shader.
TEST(SunDate, HeldByItsShader)
{
    ShaderModes modes(Mode::Library);
    SunLightRenderProperties s;
    qozShaderLight* sun = nullptr;
    qozShaderTone* tone = nullptr;
    s.CreateSunAndToneShader(sun, tone);
    ASSERT_NE(sun, nullptr);
    void* date = nullptr;
    // The shader hands out the date it holds, not a copy. The pointer stays the shader's, which is
    // why the attempt to destroy it below must fail.
    ASSERT_EQ(sun->GetArg("time", date), 1);
    ASSERT_TRUE(engine::timeDateIsHeld(date));
    int32_t fields[7] = {};
    ASSERT_EQ(engine::timeDateGet(static_cast<engine::TimeDate*>(date), fields), engine::kOk);
    // Index 0 is the year and index 3 the hour. They match the default start, year 0 at 12
    // o'clock.
    EXPECT_EQ(fields[0], 0);
    EXPECT_EQ(fields[3], 12);
    EXPECT_NE(engine::timeDateDestroy(static_cast<engine::TimeDate*>(date)), engine::kOk) << "not the caller's";
    {
        // The block bounds the copy's life: two dates exist while it is there and one once it has
        // gone, so the copy frees its own date and leaves the original's.
        qozShaderLight copy(*sun);
        void* copied = nullptr;
        ASSERT_EQ(copy.GetArg("time", copied), 1);
        EXPECT_NE(copied, date);
        EXPECT_EQ(engine::liveTimeDateCount(), 2);
    }
    EXPECT_EQ(engine::liveTimeDateCount(), 1);
    // A new date replaces the old one, which goes.
    engine::TimeDate* other = engine::timeDateCreate();
    // The shader takes over the new date, so the test does not destroy it. One date goes and one
    // comes, and the count stays at 1.
    ASSERT_EQ(sun->SetArg("time", static_cast<void*>(other)), 1);
    EXPECT_FALSE(engine::timeDateIsLive(date));
    EXPECT_EQ(engine::liveTimeDateCount(), 1);
    delete sun;
    EXPECT_EQ(engine::liveTimeDateCount(), 0);
}

// The emulated edition cannot hold the date: it is freed at once.
TEST(SunDate, FreedWhereNoShaderTakesIt)
{
    ShaderModes modes(Mode::Emulated);
    SunLightRenderProperties s;
    qozShaderLight* sun = nullptr;
    qozShaderTone* tone = nullptr;
    s.CreateSunAndToneShader(sun, tone);
    ASSERT_NE(sun, nullptr);
    // Counted while the shader still exists. Zero here means that the date was freed when the
    // shader was made, not when it is deleted.
    EXPECT_EQ(engine::liveTimeDateCount(), 0);
    EXPECT_EQ(engine::liveSkyTypeCount(), 0);
    delete sun;
}

// The automatic colour the settings dialog shows and stores is the sun
// model's colour for the start date and place, the same the render's sun
// shader gets; below the horizon it is black, and a sky warms it.
TEST_F(SunShader, AutomaticColourIsTheSunModelsColourAtTheStart)
{
    SunLightRenderProperties p;
    testing_support::setBerlinMidsummer(p);
    // Each row is an hour and whether a sky is used. Hour 1 is the night case, where the colour
    // must be black.
    const struct {
        int32_t hour;
        char sky;
    } cases[] = {{13, 0}, {13, 1}, {8, 0}, {19, 1}, {1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hour);
        p.hour = c.hour;
        p.useSkyType = c.sky;
        p.cloudiness = 0.5;
        const RGBFloat shader = make(p).colour;
        const RGB8 automatic = p.AutomaticSunColour();
        // Rounding to a byte can move a channel by up to half a step, 0.5 / 255 or about 0.002.
        // The extra 1e-6 covers float error and the night case, where the shader holds 0.000001
        // and the byte is 0.
        EXPECT_NEAR(automatic.red / 255.0, shader.red, 0.5 / 255 + 1e-6);
        EXPECT_NEAR(automatic.green / 255.0, shader.green, 0.5 / 255 + 1e-6);
        EXPECT_NEAR(automatic.blue / 255.0, shader.blue, 0.5 / 255 + 1e-6);
        if (c.hour == 1) {
            EXPECT_EQ(automatic, (RGB8{0, 0, 0})) << "the sun is below the horizon";
        } else {
            EXPECT_GT(int(automatic.red) + automatic.green + automatic.blue, 0);
        }
        // Checked in each round, after both make() and AutomaticSunColour(), so neither may leave
        // a date or a sky behind.
        EXPECT_EQ(engine::liveTimeDateCount(), 0);
        EXPECT_EQ(engine::liveSkyTypeCount(), 0);
    }
}
