// STEP, SAT and command-script parts through the running program and its
// journals: a red box written by the translator is imported through the STEP
// filter with auto-repair on and saved; a drawing with a box is exported to
// STEP (read back by OCCT) and to SAT; a part of a feature chain beside
// drawing views goes to STEP and IGES as its one solid under its names; a
// bolt script is inserted with File > Insert Part and saved.
#include <gtest/gtest.h>

#include <APIHeaderSection_MakeHeader.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESData_GlobalSection.hxx>
#include <IGESData_IGESModel.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Reader.hxx>
#include <StepBasic_Product.hxx>
#include <StepData_StepModel.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TopExp_Explorer.hxx>
#include <XSControl_Reader.hxx>

#include <cmath>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_journal.h"
#include "exchange_journal_support.h"
#include "kernel/bodies/test_bodies.h"
#include "kernel/kernel.h"
#include "kernel/step_translator.h"

using namespace app_testing;

namespace {

// The saved drawing's entities as the helper dumps them: type, sub-kind and
// the pen's colour of each.
struct Dumped {
    int type = 0, subKind = 0, red = -1, green = -1, blue = -1;
};

std::vector<Dumped> dumpOf(const AppUser& user, const std::string& saved)
{
    std::vector<Dumped> out;
    const AppRun dump = AppRunProgram(KESTRO_APP_HELPER, {"dump", saved}, user);
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    std::istringstream in(dump.out);
    for (std::string line; std::getline(in, line);) {
        Dumped d;
        std::istringstream fields(line);
        fields >> d.type >> d.subKind;
        const size_t pen = line.find(" pen ");
        if (pen != std::string::npos) {
            std::istringstream colour(line.substr(pen + 5));
            double width = 0;
            colour >> width >> d.red >> d.green >> d.blue;
        }
        out.push_back(d);
    }
    return out;
}

void runJournal(const AppUser& user, const std::string& journal, const std::vector<std::string>& files)
{
    std::vector<std::string> args{"--journal", journal};
    args.insert(args.end(), files.begin(), files.end());
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, args, user, 120);
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
}

double stepVolume(const std::string& path, int* solids)
{
    STEPControl_Reader reader;
    // Lengths in inches, the drawing's unit, whatever an earlier read left.
    Interface_Static::SetCVal("xstep.cascade.unit", "INCH");
    *solids = 0;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) return -1;
    reader.TransferRoots();
    double v = 0;
    for (int i = 1; i <= reader.NbShapes(); ++i)
        for (TopExp_Explorer e(reader.Shape(i), TopAbs_SOLID); e.More(); e.Next()) {
            ++*solids;
            GProp_GProps props;
            BRepGProp::VolumeProperties(e.Current(), props);
            v += props.Mass();
        }
    return v;
}

// What OCCT's own reader finds in an exported file, in inches: the solids,
// whether each passes the checker, their volume, the edges and vertices
// outside any face, and the names the file gives itself and its products.
struct ReadBack {
    bool read = false;
    int solids = 0, freeEdges = 0, freeVertices = 0;
    bool valid = true;
    double volume = 0;
    std::string fileName;
    std::vector<std::string> products;
};

void takeShapes(XSControl_Reader& reader, ReadBack& out)
{
    reader.TransferRoots();
    for (int i = 1; i <= reader.NbShapes(); ++i) {
        const TopoDS_Shape shape = reader.Shape(i);
        for (TopExp_Explorer e(shape, TopAbs_SOLID); e.More(); e.Next()) {
            ++out.solids;
            out.valid = out.valid && BRepCheck_Analyzer(e.Current()).IsValid();
            // Integrated to a relative error of 1e-9: the faces may come as
            // splines, which the plain integration samples too coarsely.
            GProp_GProps props;
            BRepGProp::VolumeProperties(e.Current(), props, 1e-9);
            out.volume += props.Mass();
        }
        for (TopExp_Explorer e(shape, TopAbs_EDGE, TopAbs_FACE); e.More(); e.Next()) ++out.freeEdges;
        for (TopExp_Explorer e(shape, TopAbs_VERTEX, TopAbs_EDGE); e.More(); e.Next()) ++out.freeVertices;
    }
}

ReadBack readStep(const std::string& path)
{
    ReadBack out;
    // The unit is set once the reader has made the translator's settings.
    STEPControl_Reader reader;
    Interface_Static::SetCVal("xstep.cascade.unit", "INCH");
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) return out;
    out.read = true;
    Handle(StepData_StepModel) model = reader.StepModel();
    APIHeaderSection_MakeHeader header(model);
    if (!header.Name().IsNull()) out.fileName = header.Name()->ToCString();
    for (int i = 1; i <= model->NbEntities(); ++i)
        if (Handle(StepBasic_Product) product = Handle(StepBasic_Product)::DownCast(model->Value(i)))
            out.products.push_back(product->Name().IsNull() ? "" : product->Name()->ToCString());
    takeShapes(reader, out);
    return out;
}

ReadBack readIges(const std::string& path)
{
    ReadBack out;
    IGESControl_Reader reader;
    Interface_Static::SetCVal("xstep.cascade.unit", "INCH");
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) return out;
    out.read = true;
    Handle(IGESData_IGESModel) model = Handle(IGESData_IGESModel)::DownCast(reader.Model());
    if (!model.IsNull() && !model->GlobalSection().FileName().IsNull())
        out.fileName = model->GlobalSection().FileName()->ToCString();
    takeShapes(reader, out);
    return out;
}

}  // namespace

// The part "Bracket" of write-bracket-part (a 4 x 3 x 1 extrusion, a through
// hole of diameter 1, a fillet of radius 0.25 along a 4-long edge) with its
// profile curves, hole point, construction line and two drawing views,
// exported with each dialog's defaults: each file holds the fillet's solid
// alone, once, under the names of the file and the part; no earlier body of
// the chain, no copy the part keeps, no curve or point beside it.
TEST(SolidExchangeJournal, APartOfAFeatureChainIsWrittenAsItsOneSolidUnderItsNames)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Part.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-bracket-part", drawing}, user).exitCode, 0);
    for (const char* tag : {"*.STP, *.STEP", "*.IGS, *.IGES"}) {
        exchange_journal::rememberDialogs(user, exchange_journal::bothDirections(tag));
        const std::string journal = user.file("export.jnl");
        std::ofstream(journal) << AppMenuChoice(129, 10)  // File > Export
                               << AppReturnKey()          // OK with the remembered filter and its defaults
                               << AppTypedText("Bracket") << AppReturnKey() << AppMenuChoice(129, 22);
        runJournal(user, journal, {drawing});
    }
    const double pi = std::acos(-1.0);
    const double part = 12 - pi * 0.25 - (1 - pi / 4) * 0.0625 * 4;
    struct Case {
        const char* file;
        ReadBack (*read)(const std::string&);
    } cases[] = {{"Bracket.stp", readStep}, {"Bracket.igs", readIges}};
    for (const Case& c : cases) {
        const ReadBack got = c.read(user.file(std::string("Drawings/") + c.file));
        ASSERT_TRUE(got.read) << c.file;
        EXPECT_EQ(got.solids, 1) << c.file;
        EXPECT_TRUE(got.valid) << c.file;
        EXPECT_NEAR(got.volume, part, part * 1e-6) << c.file;
        EXPECT_EQ(got.freeEdges, 0) << c.file;
        EXPECT_EQ(got.freeVertices, 0) << c.file;
        EXPECT_EQ(got.fileName, c.file) << "not the temporary file's name";
    }
    EXPECT_EQ(readStep(user.file("Drawings/Bracket.stp")).products, std::vector<std::string>{"Bracket"});
}

TEST(SolidExchangeJournal, AStepPartIsImportedInItsColourAndSaved)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    BODY* box = test_bodies::box(1, 2, 3);
    GEI_SetAcisColor(rgb_color{1, 0, 0}, box);
    std::vector<ENTITY*> list{box};
    ASSERT_TRUE(api_xstep_write(list, user.file("Drawings/Red.stp").c_str(), nullptr, StepHeader{}).ok());
    api_del_entity_list(list);
    exchange_journal::rememberDialogs(
        user, exchange_journal::bothDirections("*.STP, *.STEP") + "[*.STP, *.STEP]\nAutoRepair=1\n");
    const std::string journal = user.file("import.jnl");
    std::ofstream(journal) << AppMenuChoice(129, 9)   // File > Import
                           << AppReturnKey()          // OK with the remembered filter: the open dialog
                           << AppTabKey() << AppTypedText("Red.stp") << AppReturnKey()
                           << AppMenuChoice(129, 5)   // Save
                           << AppTypedText("Imported") << AppReturnKey() << AppMenuChoice(129, 22);
    runJournal(user, journal, {});
    const std::string saved = user.file("Drawings/Imported.ke");
    ASSERT_TRUE(std::filesystem::exists(saved)) << "nothing saved";
    int solids = 0;
    for (const Dumped& d : dumpOf(user, saved))
        if (d.type == 4) {
            ++solids;
            EXPECT_EQ(d.red, 255);
            EXPECT_EQ(d.green, 0);
            EXPECT_EQ(d.blue, 0);
        }
    EXPECT_EQ(solids, 1);
}

TEST(SolidExchangeJournal, ADrawingWithABoxIsExportedToStepAndToSat)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Box.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-change-type-box", drawing}, user).exitCode, 0);
    for (const auto& [tag, name] : std::vector<std::pair<std::string, std::string>>{{"*.STP, *.STEP", "Out"},
                                                                                    {"*.SAT", "Out"}}) {
        exchange_journal::rememberDialogs(user, exchange_journal::bothDirections(tag));
        const std::string journal = user.file("export.jnl");
        std::ofstream(journal) << AppMenuChoice(129, 10)  // File > Export
                               << AppReturnKey()          // OK with the remembered filter
                               << AppTypedText(name) << AppReturnKey() << AppMenuChoice(129, 22);
        runJournal(user, journal, {drawing});
    }
    int solids = 0;
    const double v = stepVolume(user.file("Drawings/Out.stp"), &solids);
    EXPECT_EQ(solids, 1);
    EXPECT_NEAR(v, 8, 8e-6);
    std::ifstream sat(user.file("Drawings/Out.sat"));
    std::string first;
    std::getline(sat, first);
    EXPECT_EQ(first.rfind("700 ", 0), 0u) << first;
}

TEST(SolidExchangeJournal, InsertPartBringsInOneBoltFromItsScript)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    std::ofstream(user.file("Drawings/bolt.c3d")) << "cylinder,1,5,40\r\ncylinder,2,8,6\r\nunion,1,2\r\n";
    exchange_journal::rememberDialogs(user, "");
    const std::string journal = user.file("insert.jnl");
    std::ofstream(journal) << AppMenuChoice(129, 12)  // File > Insert Part
                           << AppTabKey() << AppTypedText("bolt.c3d") << AppReturnKey()
                           << AppMenuChoice(129, 5)   // Save
                           << AppTypedText("Parted") << AppReturnKey() << AppMenuChoice(129, 22);
    runJournal(user, journal, {});
    const std::string saved = user.file("Drawings/Parted.ke");
    ASSERT_TRUE(std::filesystem::exists(saved)) << "nothing saved";
    int solids = 0, others = 0;
    for (const Dumped& d : dumpOf(user, saved)) (d.type == 4 ? solids : others)++;
    EXPECT_EQ(solids, 1);
    EXPECT_EQ(others, 0);
}

// A box written by OCCT's AP242 writer whose presentation style, property
// definition and draughting model refer to an annotation of a type OCCT has
// no class for, alone and with a second part of an empty shell (whose note
// the journal answers): File > Import brings in the one solid, of volume 6.
TEST(SolidExchangeJournal, AnAp242PartWhoseAnnotationsOcctCannotTypeIsImportedAsItsSolid)
{
    struct Case {
        const char* file;
        bool note;
    } cases[] = {{"box_ap242_untyped_pmi.stp", false}, {"box_ap242_untyped_pmi_empty_part.stp", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        AppUser user;
        std::filesystem::create_directories(user.file("Drawings"));
        std::filesystem::copy_file(std::string(KESTRO_TEST_DATA) + "/exchange/step/" + c.file,
                                   user.file(std::string("Drawings/") + c.file));
        exchange_journal::rememberDialogs(user, exchange_journal::bothDirections("*.STP, *.STEP"));
        const std::string journal = user.file("import.jnl");
        std::ofstream(journal) << AppMenuChoice(129, 9)  // File > Import
                               << AppReturnKey()         // OK with the remembered filter: the open dialog
                               << AppTabKey() << AppTypedText(c.file) << AppReturnKey()
                               << (c.note ? AppReturnKey() : std::string())  // OK of the note
                               << AppMenuChoice(129, 5)  // Save
                               << AppTypedText("Imported") << AppReturnKey() << AppMenuChoice(129, 22);
        runJournal(user, journal, {});
        const std::string saved = user.file("Drawings/Imported.ke");
        ASSERT_TRUE(std::filesystem::exists(saved)) << "nothing saved";
        int solids = 0;
        for (const Dumped& d : dumpOf(user, saved)) solids += d.type == 4 ? 1 : 0;
        EXPECT_EQ(solids, 1);
        const std::string dump = AppRunProgram(KESTRO_APP_HELPER, {"dump", saved}, user).out;
        EXPECT_NE(dump.find(" volume 6"), std::string::npos) << dump;
    }
}
