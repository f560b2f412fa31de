// Wireframe geometry render settings: the document record of every version
// read into a new record (with the master switch of builds 8.05 and 8.06),
// the Render menu's check mark set from it, and the ini form.
#include <gtest/gtest.h>

#include <string>

#include "base/fileio.h"
#include "base/ini_file.h"
#include "base/prefs.h"
#include "document/document_file.h"
#include "entities/core/pen.h"
#include "entities/core/test_stream.h"
#include "render/wireframe_settings.h"
#include "support/temp_home.h"

using entity_testing::kAllKinds;
using entity_testing::Stream;

namespace {

// Every field away from its constructor default.
WireframeGeometryRenderProperties changed()
{
    // The values are picked so that a field the reader skips or mixes up shows. Skipped, it keeps
    // its default; the three parts of each colour differ, so swapped channels show as well. 2.5
    // and 3.25 have exact binary forms, which lets the tests compare floats with EXPECT_EQ.
    WireframeGeometryRenderProperties w;
    w.isOn = 1;
    w.wireframeIsOn = 0;
    w.useCommonLineWeight = 1;
    w.commonLineWeight = 2.5f;
    w.useCommonLineColour = 1;
    w.commonLineColour = RGB8{10, 20, 30};
    w.shadowCast = 1;
    w.shadowReceive = 1;
    w.edgesIsOn = 0;
    w.edgesColour = RGB8{200, 100, 50};
    w.visibleEdges = 0;
    w.silhouetteEdges = 1;
    w.hiddenEdges = 1;
    w.edgesLineWeight = 3.25f;
    return w;
}

// A record of `version` holding the fields of `w` that version has; the
// master switch is written when `withSwitch` (versions 3 and 4 always have it).
void writeVersion(const WireframeGeometryRenderProperties& w, FileStream f, char kind, short version,
                  bool withSwitch)
{
    // The order of these writes is the record's layout. The tests compare Write's output with it
    // byte for byte, so a field moved here must move in the product code too.
    FILEIO_write_short(f, kind, version);
    // The switch sits between the version and wireframeIsOn. A reader that wrongly passes over it
    // takes it for wireframeIsOn and every later field shifts; changed() gives the two different
    // values, 1 and 0, so such a slip is seen at once.
    if (version > 2 || withSwitch) FILEIO_write_char(f, kind, char(w.isOn));
    FILEIO_write_char(f, kind, char(w.wireframeIsOn));
    FILEIO_write_char(f, kind, char(w.useCommonLineWeight));
    FILEIO_write_float(f, kind, w.commonLineWeight);
    FILEIO_write_char(f, kind, char(w.useCommonLineColour));
    RGB8_Write(w.commonLineColour, f, kind);
    FILEIO_write_char(f, kind, char(w.shadowCast));
    FILEIO_write_char(f, kind, char(w.shadowReceive));
    // The edge fields begin with version 2, but their line weight only with version 4. Version 3
    // therefore differs from version 2 by the master switch alone.
    if (version > 1) {
        FILEIO_write_char(f, kind, char(w.edgesIsOn));
        RGB8_Write(w.edgesColour, f, kind);
        FILEIO_write_char(f, kind, char(w.visibleEdges));
        FILEIO_write_char(f, kind, char(w.silhouetteEdges));
        FILEIO_write_char(f, kind, char(w.hiddenEdges));
    }
    if (version > 3) FILEIO_write_float(f, kind, w.edgesLineWeight);
}

// What the replaced menu upcall was last told. The count is needed beside the values, as it tells
// "never called" from a call that happened to pass zeros.
struct Check {
    int calls = 0;
    short menu = 0, item = 0;
    bool on = false;
};

} // namespace

// Guards two pieces of program-wide state the reader depends on, the preference upcalls and the
// build of the last opened file. SetUp keeps copies of both and puts a recorder in place of
// checkMenuItem; TearDown puts them back so later tests in the same process see what they had
// before.
class WireframeSettings : public testing::Test {
protected:
    void SetUp() override
    {
        ASC_ResetDepth();
        // The copy has to be taken before the recorder is installed below, or TearDown would
        // restore the recorder itself.
        saved = PREFS_Upcalls();
        build = FILE_GetLastOpenedBuild();
        // This lambda captures nothing, so it has no fixture object to write to and can reach only
        // static data. That is why `last` has to be static.
        PREFS_Upcalls().checkMenuItem = [](short menu, short item, bool on) {
            ++last.calls;
            last.menu = menu;
            last.item = item;
            last.on = on;
        };
        last = Check{};
    }
    void TearDown() override
    {
        PREFS_Upcalls() = saved;
        FILE_SetLastOpenedBuild(build);
    }
    PrefsUpcalls saved;
    double build = 0.0;
    // Being static, it outlives each test and carries its counts into the next one unless SetUp
    // clears it.
    static inline Check last;
};

// Writes each version by hand with writeVersion, reads it back with Read, and expects every field
// the version lacks to hold its default.
TEST_F(WireframeSettings, RecordVersionsAndBuilds)
{
    struct Case {
        const char* name;
        short version;
        double build;
        bool switchWritten;  // the record carries the master switch
    };
    // Versions 1 and 2 carry the switch or not depending on the build, so both forms appear here.
    // The last row pairs version 4 with build 8.05 to show that the build rule does not make the
    // reader take a second switch from a record that has one anyway.
    const Case cases[] = {
        {"version 1", 1, 9.0, false},
        {"version 2", 2, 9.0, false},
        {"version 1 of 8.05", 1, 8.05, true},
        {"version 2 of 8.06", 2, 8.06, true},
        {"version 3", 3, 9.0, true},
        {"version 4", 4, 9.0, true},
        {"version 4 of 8.05", 4, 8.05, true},
    };
    const WireframeGeometryRenderProperties source = changed();
    // Left untouched, this supplies the expected constructor defaults for the edge fields a
    // version 1 record does not hold.
    const WireframeGeometryRenderProperties fresh;
    for (const Case& c : cases) {
        for (char kind : kAllKinds) {
            SCOPED_TRACE(testing::Message() << c.name << " kind " << int(kind));
            // The build must be set before Read: the version number of a version 1 or 2 record
            // does not tell whether the switch follows, and the last opened build is what decides
            // it.
            FILE_SetLastOpenedBuild(c.build);
            // Cleared every round because the number of menu calls is compared exactly, with 1 or
            // 0.
            last = Check{};
            Stream s;
            writeVersion(source, s.get(), kind, c.version, c.switchWritten);
            // A marker right behind the record. If Read takes one byte too many or too few, the
            // short read after it no longer comes out as 0x5A5A, even where all fields look right.
            FILEIO_write_short(s.get(), kind, 0x5A5A);
            s.rewind();
            WireframeGeometryRenderProperties read;
            ASSERT_EQ(read.Read(s.get(), kind), 1);
            EXPECT_EQ(FILEIO_read_short(s.get(), kind), 0x5A5A) << "the record reads to its end";
            // The wire settings every version has.
            EXPECT_EQ(read.wireframeIsOn, source.wireframeIsOn);
            EXPECT_EQ(read.useCommonLineWeight, source.useCommonLineWeight);
            EXPECT_EQ(read.commonLineWeight, source.commonLineWeight);
            EXPECT_EQ(read.useCommonLineColour, source.useCommonLineColour);
            EXPECT_EQ(read.commonLineColour, source.commonLineColour);
            EXPECT_EQ(read.shadowCast, source.shadowCast);
            EXPECT_EQ(read.shadowReceive, source.shadowReceive);
            // The master switch, and the menu's check mark set from it.
            EXPECT_EQ(read.isOn, c.switchWritten ? 1 : 0);
            // Without a switch in the record the menu must be left alone entirely, not merely
            // unchecked, hence zero calls.
            EXPECT_EQ(last.calls, c.switchWritten ? 1 : 0);
            if (c.switchWritten) {
                EXPECT_EQ(last.menu, 139);
                EXPECT_EQ(last.item, 16);
                EXPECT_TRUE(last.on);
            }
            // A version 1 record is measured against the defaults and any later one against the
            // source. For the line weight that rule is not enough: versions 2 and 3 have edge
            // fields but still give 1 instead of 3.25.
            const WireframeGeometryRenderProperties& edges = c.version > 1 ? source : fresh;
            EXPECT_EQ(read.edgesIsOn, edges.edgesIsOn);
            EXPECT_EQ(read.edgesColour, edges.edgesColour);
            EXPECT_EQ(read.visibleEdges, edges.visibleEdges);
            EXPECT_EQ(read.silhouetteEdges, edges.silhouetteEdges);
            EXPECT_EQ(read.hiddenEdges, edges.hiddenEdges);
            EXPECT_EQ(read.edgesLineWeight, c.version > 3 ? source.edgesLineWeight : 1.0f);
        }
    }
}

// Writing must not depend on the build of the last opened file. Even with 8.05 set, a build whose
// older records need special reading, the bytes are those of a plain version 4 record.
TEST_F(WireframeSettings, WritingGivesVersionFourWithEveryItem)
{
    for (double build : {9.0, 8.05}) {
        for (char kind : kAllKinds) {
            SCOPED_TRACE(testing::Message() << "build " << build << " kind " << int(kind));
            FILE_SetLastOpenedBuild(build);
            const WireframeGeometryRenderProperties source = changed();
            Stream written, expected;
            ASSERT_EQ(source.Write(written.get(), kind), 1);
            // The expected bytes come from the test's own writer, not from Read, so an error made
            // alike in Read and Write cannot hide.
            writeVersion(source, expected.get(), kind, 4, true);
            EXPECT_EQ(written.bytes(), expected.bytes());
        }
    }
    // Flags are written as 0 and 1 and any nonzero byte reads as set.
    for (char kind : kAllKinds) {
        WireframeGeometryRenderProperties odd;
        odd.shadowCast = 7;
        Stream s;
        odd.Write(s.get(), kind);
        s.rewind();
        EXPECT_EQ(FILEIO_read_short(s.get(), kind), 4);
        EXPECT_EQ(FILEIO_read_char(s.get(), kind), 0);
    }
}

TEST_F(WireframeSettings, RecordsThisReaderCannotReadAreRefused)
{
    // The values lie on both sides of the readable range 1 to 4: just below it, negative, just
    // above it, and far above.
    for (short version : {0, -1, 5, 300}) {
        for (char kind : kAllKinds) {
            SCOPED_TRACE(testing::Message() << "version " << version << " kind " << int(kind));
            Stream s;
            // The record is otherwise a complete version 4 one, so a refusal can only come from
            // its version number.
            writeVersion(changed(), s.get(), kind, 4, true);
            std::string bytes = s.bytes();
            Stream patched;
            FILEIO_write_short(patched.get(), kind, version);
            // Written only to learn how many bytes a version takes in this kind. The good record
            // starts with this same 4, so cutting that many bytes off its front leaves exactly the
            // fields, and the test need not know how a kind stores a short.
            Stream four;
            FILEIO_write_short(four.get(), kind, 4);
            patched.rewind();
            // The changed version number followed by the untouched fields.
            std::string record = patched.bytes() + bytes.substr(four.bytes().size());
            Stream in;
            Stream::fill(in, record);
            WireframeGeometryRenderProperties read;
            EXPECT_EQ(read.Read(in.get(), kind), 0);
        }
    }
}

TEST_F(WireframeSettings, IniForm)
{
    testing_support::TempHome home;
    const std::string path = home.file("wireframe.ini");
    const WireframeGeometryRenderProperties source = changed();
    {
        // The block ends the writing object's life before the same path is opened again below, so
        // the values that come back are the file's and not those still held in memory.
        IniFile ini(path, true);
        source.Save(ini, "Wire");
        ASSERT_TRUE(ini.Write());
    }
    IniFile ini(path, false);
    char text[16] = "";
    // The key is looked up by its literal name because the round trip below cannot check it: if
    // Save and Load both used another name, they would still agree with each other.
    ini.GetStr("Wire", "_is_on", "", text, sizeof text);
    EXPECT_NE(std::string(text), "") << "the master key has its leading underscore";
    WireframeGeometryRenderProperties read;
    read.Load(ini, "Wire");
    // Comparing the two written records checks the fields in one step. The kind does not matter
    // here as long as both sides use the same one.
    Stream a, b;
    source.Write(a.get(), 2);
    read.Write(b.get(), 2);
    EXPECT_EQ(a.bytes(), b.bytes()) << "every field comes back";

    // An empty section: every flag false (also the two whose constructor
    // default is set), both weights 1, the colours as they were.
    WireframeGeometryRenderProperties empty = changed();
    // changed() has these two flags at 0, the very value expected after loading. They are set
    // first so that the zeros below have to come from Load; the weight is likewise moved away from
    // 1.
    empty.wireframeIsOn = 1;
    empty.edgesIsOn = 1;
    empty.commonLineWeight = 4.0f;
    empty.Load(ini, "Nothing");
    for (short flag : {empty.isOn, empty.wireframeIsOn, empty.useCommonLineWeight, empty.useCommonLineColour,
                       empty.shadowCast, empty.shadowReceive, empty.edgesIsOn, empty.visibleEdges,
                       empty.silhouetteEdges, empty.hiddenEdges})
        EXPECT_EQ(flag, 0);
    // The weights were 4 and 3.25 before loading, so a missing key replaces the value held with 1.
    // The colours behave differently: a missing colour key leaves what was there.
    EXPECT_EQ(empty.commonLineWeight, 1.0f);
    EXPECT_EQ(empty.edgesLineWeight, 1.0f);
    EXPECT_EQ(empty.commonLineColour, (RGB8{10, 20, 30}));
    EXPECT_EQ(empty.edgesColour, (RGB8{200, 100, 50}));
}
