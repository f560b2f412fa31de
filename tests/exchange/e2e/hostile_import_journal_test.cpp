// Damaged files through File > Import of the running program and its
// journals: a block with a hole written by OCCT's own writers, damaged as
// files from elsewhere come damaged (a reference to a record that is not
// there, an edge made of itself, a record of 100,000 nested parentheses, a
// `nan` or a 20-digit number, an IGES file cut short at several places; most
// of them crash OCCT's readers), and a DXF drawing whose block inserts
// itself, are imported into a drawing of three lines and two circles. Each
// import ends with a message naming the file (the STEP and IGES files are
// refused before a translator sees them), the program quits with status 0,
// and the drawing saved after it holds what it held before.
#include <gtest/gtest.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Writer.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Writer.hxx>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "app/app_journal.h"
#include "exchange/legacy_record_writers.h"
#include "exchange_journal_support.h"
#include "support/iges_fields.h"

using namespace app_testing;

namespace {

std::string readText(const std::string& path) { return app_testing::AppReadFile(path); }

// A 4 x 4 x 1 block with a round hole through it.
TopoDS_Shape holedBlock()
{
    return BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(4, 4, 1).Shape(),
                           BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(2, 2, -1), gp::DZ()), 1, 3).Shape())
        .Shape();
}

// The block as OCCT's bare writers write it.
const std::string& boxStep()
{
    static const std::string text = [] {
        STEPControl_Controller::Init();
        Interface_Static::SetCVal("write.step.schema", "AP203");
        const std::string path = std::filesystem::temp_directory_path() / ("hostile_box_" + std::to_string(::getpid()) + ".stp");
        STEPControl_Writer writer;
        writer.Transfer(holedBlock(), STEPControl_AsIs);
        writer.Write(path.c_str());
        std::string out = readText(path);
        std::filesystem::remove(path);
        return out;
    }();
    return text;
}

const std::string& boxIges()
{
    static const std::string text = [] {
        IGESControl_Controller::Init();
        const std::string path = std::filesystem::temp_directory_path() / ("hostile_box_" + std::to_string(::getpid()) + ".igs");
        IGESControl_Writer writer("INCH", 1);
        writer.AddShape(holedBlock());
        writer.ComputeModel();
        writer.Write(path.c_str());
        std::string out = readText(path);
        std::filesystem::remove(path);
        return out;
    }();
    return text;
}

// The first record of the STEP text whose line matches `pattern` (groups:
// the record's number, then the part to replace) with that part replaced.
std::string replaceInRecord(const std::string& text, const std::string& pattern,
                            const std::function<std::string(const std::smatch&)>& with)
{
    std::smatch m;
    const std::regex re(pattern);
    if (!std::regex_search(text, m, re)) return std::string();
    return text.substr(0, static_cast<size_t>(m.position(2))) + with(m) +
           text.substr(static_cast<size_t>(m.position(2) + m.length(2)));
}

// The IGES text cut at the fraction of its length.
std::string cutAt(double fraction)
{
    const std::string& whole = boxIges();
    return whole.substr(0, static_cast<size_t>(whole.size() * fraction));
}

// The box's IGES text with one parameter replaced (IgesWithParameter).
std::string igesParameter(int field, bool real, const std::string& value)
{
    return testing_support::IgesWithParameter(boxIges(), field, real, value);
}

// A drawing whose one block inserts itself, and the model inserts it.
std::string selfInsertingDxf()
{
    std::string out;
    auto pair = [&out](int code, const std::string& value) { out += std::to_string(code) + "\n" + value + "\n"; };
    pair(0, "SECTION");
    pair(2, "BLOCKS");
    pair(0, "BLOCK");
    pair(8, "0");
    pair(2, "Self");
    pair(70, "0");
    for (int k : {10, 20, 30}) pair(k, "0.0");
    pair(0, "LINE");
    pair(8, "0");
    for (auto [k, v] : {std::pair{10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {11, "1.0"}, {21, "0.0"}, {31, "0.0"}}) pair(k, v);
    pair(0, "INSERT");
    pair(8, "0");
    pair(2, "Self");
    for (auto [k, v] : {std::pair{10, "2.0"}, {20, "0.0"}, {30, "0.0"}}) pair(k, v);
    pair(0, "ENDBLK");
    pair(8, "0");
    pair(0, "ENDSEC");
    pair(0, "SECTION");
    pair(2, "ENTITIES");
    pair(0, "INSERT");
    pair(8, "0");
    pair(2, "Self");
    for (auto [k, v] : {std::pair{10, "0.0"}, {20, "0.0"}, {30, "0.0"}}) pair(k, v);
    pair(0, "ENDSEC");
    pair(0, "EOF");
    return out;
}

// A legacy drawing of two lines and a volume, cut 25 bytes short.
std::string legacyCutShort()
{
    using namespace legacy_testing;
    const std::string path = std::filesystem::temp_directory_path() / ("hostile_" + std::to_string(::getpid()) + ".qk6");
    SARNIX_SectionHooks() = SarnixSectionHooks{};
    io_buf* w = nullptr;
    if (ioOpen(&w, path.c_str(), int(path.size()), kIoOpenWrite) != 1) return std::string();
    std::vector<Model> models = {
        {"Model 1", {lineRecord({0, 0, 0}, {1, 0, 0}), lineRecord({0, 1, 0}, {1, 1, 0}), volumeRecord(unitCube())}}};
    writeStream(w, models, 12, Writer());
    if (ioClose(w) != 1) return std::string();
    std::string out = readText(path);
    std::filesystem::remove(path);
    return out.size() > 25 ? out.substr(0, out.size() - 25) : std::string();
}

// A drawing whose model space is inserted 32,767 x 32,767 times.
std::string hugeArrayDxf()
{
    return "  0\nSECTION\n  2\nENTITIES\n  0\nINSERT\n  2\n*Model_Space\n 10\n0\n 20\n0\n 70\n32767\n 71\n32767\n"
           " 44\n1\n 45\n1\n  0\nENDSEC\n  0\nEOF\n";
}

struct Hostile {
    const char* name;  // the file's name, and the case's
    std::function<std::string()> make;
    // What the import's refusal tells the user, the file's name for "%s"
    // (it goes to the program's log as it is shown).
    const char* said;
};

// File > Open takes a file of another kind for a damaged drawing of the
// program's own; a legacy drawing it reads as the import does.
constexpr const char* kNotADocument = "The document is damaged or incomplete and was not read.";

// What the refusal of the file says, through File > Import or File > Open.
std::string refusalOf(const Hostile& hostile, bool open)
{
    const std::string name = hostile.name;
    const bool legacy = name.find(".qk6") != std::string::npos;
    if (open && !legacy) return kNotADocument;
    std::string said = hostile.said;
    said.replace(said.find("%s"), 2, name);
    return said;
}

const std::vector<Hostile>& hostileFiles()
{
    static const std::vector<Hostile> files = {
        // A placement whose location is a record the file does not hold.
        {"missing_reference.stp",
         [] {
             return replaceInRecord(boxStep(), R"(#(\d+)\s*=\s*AXIS2_PLACEMENT_3D\('[^']*',(#\d+))",
                                    [](const std::smatch&) { return std::string("#1000000002"); });
         },
         "%s cannot be read as STEP"},
        // An oriented edge whose edge is the oriented edge itself.
        {"self_edge.stp",
         [] {
             return replaceInRecord(boxStep(), R"(#(\d+)\s*=\s*ORIENTED_EDGE\('[^']*',\*,\*,(#\d+))",
                                    [](const std::smatch& m) { return "#" + m[1].str(); });
         },
         "%s cannot be read as STEP"},
        // A point whose coordinates are 100,000 lists deep.
        {"nested.stp",
         [] {
             return replaceInRecord(boxStep(), R"(#(\d+)\s*=\s*CARTESIAN_POINT\('[^']*',(\([^)]*\)))",
                                    [](const std::smatch&) {
                                        return std::string(100000, '(') + "0." + std::string(100000, ')');
                                    });
         },
         "%s cannot be read as STEP"},
        // A point whose first coordinate is `nan`.
        {"nan.stp",
         [] {
             return replaceInRecord(boxStep(), R"(#(\d+)\s*=\s*CARTESIAN_POINT\('[^']*',\(([^,]*))",
                                    [](const std::smatch&) { return std::string("nan"); });
         },
         "%s cannot be read as STEP"},
        // An edge whose curve is a record of a 20-digit number.
        {"digits.stp",
         [] {
             return replaceInRecord(boxStep(), R"(#(\d+)\s*=\s*EDGE_CURVE\('[^']*',(#\d+))",
                                    [](const std::smatch&) { return std::string("#12345678901234567890"); });
         },
         "%s cannot be read as STEP"},
        // IGES files cut short: in the start section, in the directory
        // (nothing can be read), and twice in the parameters.
        {"cut_start.igs", [] { return cutAt(0.01); }, "%s cannot be read as IGES"},
        {"cut_directory.igs", [] { return cutAt(0.3); }, "%s cannot be read as IGES"},
        {"cut_parameters.igs", [] { return cutAt(0.75); }, "%s cannot be read as IGES"},
        {"cut_late.igs", [] { return cutAt(0.9); }, "%s cannot be read as IGES"},
        // A coordinate of `nan`, and a count of 20 digits.
        {"nan.igs", [] { return igesParameter(0, true, "nan"); }, "%s cannot be read as IGES"},
        {"digits.igs", [] { return igesParameter(1, false, "12345678901234567890"); }, "%s cannot be read as IGES"},
        // A block that inserts itself, and the model space inserted as a
        // huge array.
        {"self_block.dxf", [] { return selfInsertingDxf(); },
         "Nothing of %s was imported. The file's sections or records are out of order (a block inserts itself"},
        {"huge_array.dxf", [] { return hugeArrayDxf(); },
         "Nothing of %s was imported. An array insert of the block *Model_Space (32767 columns by 32767 rows)"},
        // The program's own legacy drawing cut short.
        {"cut_short.qk6", [] { return legacyCutShort(); }, "The file %s is damaged, and nothing of it could be read"},
    };
    return files;
}

// The drawing's entities as the test helper dumps them.
std::string dumpOf(const AppUser& user, const std::string& path)
{
    const AppRun dump = AppRunProgram(KESTRO_APP_HELPER, {"dump", path}, user);
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    return dump.out;
}

// The open dialog's filter that lists a hostile file, by the file's name.
const char* filterFor(const std::string& name)
{
    const bool step = name.find(".stp") != std::string::npos;
    const bool dxf = name.find(".dxf") != std::string::npos;
    const bool legacy = name.find(".qk6") != std::string::npos;
    return step ? "*.STP, *.STEP" : dxf ? "*.DXF" : legacy ? "*.SRX, *.QK6" : "*.IGS, *.IGES";
}

// The helper's drawing of three lines and two circles written as
// Drawings/Curves.ke of the user's home; its path in `drawing`.
void writeCurves(const AppUser& user, std::string& drawing)
{
    std::filesystem::create_directories(user.file("Drawings"));
    drawing = user.file("Drawings/Curves.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user).exitCode, 0);
}

// The damaged file beside the drawing under its name, and the file
// dialogs remembering the filter that lists it.
void placeDamaged(const AppUser& user, const std::string& name, const std::string& damaged)
{
    std::ofstream(user.file("Drawings/" + name), std::ios::binary) << damaged;
    exchange_journal::rememberDialogs(user, exchange_journal::bothDirections(filterFor(name)));
}

// A hostile file's test name: its name with '_' for '.'.
std::string testNameOf(size_t file)
{
    std::string name = hostileFiles()[file].name;
    for (char& c : name)
        if (c == '.') c = '_';
    return name;
}

class HostileImport : public ::testing::TestWithParam<size_t> {};

TEST_P(HostileImport, EndsWithAMessageAndTheProgramGoesOnWithTheDrawingAsItWas)
{
    const Hostile& hostile = hostileFiles()[GetParam()];
    const std::string name = hostile.name;
    const bool step = name.find(".stp") != std::string::npos;
    const bool dxf = name.find(".dxf") != std::string::npos;
    const bool legacy = name.find(".qk6") != std::string::npos;
    AppUser user;
    std::string drawing;
    ASSERT_NO_FATAL_FAILURE(writeCurves(user, drawing));
    const std::string before = dumpOf(user, drawing);
    ASSERT_FALSE(before.empty());

    const std::string damaged = hostile.make();
    ASSERT_FALSE(damaged.empty()) << "the damage found no place in the box's file";
    ASSERT_TRUE(dxf || legacy || damaged != (step ? boxStep() : boxIges())) << "the damage found no place";
    placeDamaged(user, name, damaged);
    const std::string journal = user.file("import.jnl");
    std::ofstream(journal) << AppMenuChoice(129, 9)                   // File > Import
                           << AppReturnKey()                          // OK: the open dialog
                           << AppTabKey()                             // from the file list to the name
                           << AppTypedText(name) << AppReturnKey()
                           << AppReturnKey()                          // OK of the message
                           << AppMenuChoice(129, 6)                   // Save As
                           << AppTypedText("After") << AppReturnKey()
                           << AppMenuChoice(129, 22);                 // Quit
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 90);
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.signal, 0) << "the program was killed by a signal";
    EXPECT_EQ(session.exitCode, 0) << session.err;

    // The message was up (the dialogs' file keeps its place), and it was
    // the refusal's own: another message (a note that the journal is done,
    // say) would not do.
    const std::string dialogs = readText(user.file(".local/share/kestro/Environ/drDialogs.ini"));
    EXPECT_NE(dialogs.find("[MessageBox]"), std::string::npos) << "no message was shown\n" << dialogs;
    const std::string log = readText(user.file(".local/share/kestro/temp/AppLog.log"));
    EXPECT_NE(log.find(refusalOf(hostile, false)), std::string::npos) << "the refusal did not say why\n" << log;
    if (!dxf && !legacy) {
        EXPECT_NE(log.find(name + " could not be read"), std::string::npos) << "the log names the file\n" << log;
        EXPECT_NE(log.find(step ? "STEP" : "IGES"), std::string::npos) << log;
        EXPECT_EQ(log.find("crashed"), std::string::npos) << "the file is refused before a translator sees it\n" << log;
    }

    const std::string after = user.file("Drawings/After.ke");
    ASSERT_TRUE(std::filesystem::exists(after)) << "the drawing was not saved after the import";
    EXPECT_EQ(dumpOf(user, after), before) << "the drawing changed";
}

// Each file through File > Import, and through File > Open, then Quit: the
// message is shown, and the drawing is neither changed nor marked changed,
// so Quit ends the program without asking to save (a question would wait for
// an answer the journal never gives).
class HostileRefusal : public ::testing::TestWithParam<std::tuple<size_t, bool>> {};

TEST_P(HostileRefusal, LeavesTheDrawingUnmarkedSoQuitAsksNothing)
{
    const Hostile& hostile = hostileFiles()[std::get<0>(GetParam())];
    const bool open = std::get<1>(GetParam());
    const std::string name = hostile.name;
    AppUser user;
    std::string drawing;
    ASSERT_NO_FATAL_FAILURE(writeCurves(user, drawing));
    const std::string before = readText(drawing);
    const std::string damaged = hostile.make();
    ASSERT_FALSE(damaged.empty());
    placeDamaged(user, name, damaged);
    const std::string journal = user.file("refused.jnl");
    std::ofstream(journal) << (open ? AppMenuChoice(129, 2)                      // File > Open
                                    : AppMenuChoice(129, 9) + AppReturnKey())  // File > Import, OK: the open dialog
                           << AppTabKey() << AppTypedText(name) << AppReturnKey()
                           << AppReturnKey()             // OK of the message
                           << AppMenuChoice(129, 22);    // Quit
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 45);
    EXPECT_FALSE(session.timedOut) << "Quit asked to save: the refused file marked the drawing changed";
    EXPECT_EQ(session.signal, 0) << "the program was killed by a signal";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    const std::string dialogs = readText(user.file(".local/share/kestro/Environ/drDialogs.ini"));
    EXPECT_NE(dialogs.find("[MessageBox]"), std::string::npos) << "no message was shown";
    const std::string log = readText(user.file(".local/share/kestro/temp/AppLog.log"));
    EXPECT_NE(log.find(refusalOf(hostile, open)), std::string::npos) << "the refusal did not say why\n" << log;
    EXPECT_EQ(readText(drawing), before) << "the drawing was saved";
}

INSTANTIATE_TEST_SUITE_P(Files, HostileRefusal,
                         ::testing::Combine(::testing::Range(size_t(0), hostileFiles().size()), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, bool>>& info) {
                             return testNameOf(std::get<0>(info.param)) + (std::get<1>(info.param) ? "_Open" : "_Import");
                         });

INSTANTIATE_TEST_SUITE_P(Files, HostileImport, ::testing::Range(size_t(0), hostileFiles().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) { return testNameOf(info.param); });

}  // namespace
