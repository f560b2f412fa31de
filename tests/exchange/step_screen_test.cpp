// The STEP translator's screen of a loaded model against OCCT's own complete
// check list: a block with a hole written by OCCT's writer, sound and damaged
// as files from elsewhere come damaged, and a box of AP242 with annotations
// of types OCCT has no class for. The screen's fails, entity by entity, are
// the check list's, with the reader's own graph and checks or without them.
// (A file whose references loop is refused before OCCT loads it: its
// loader's own check of an oriented edge of itself recurses without end.)
#include <gtest/gtest.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_CheckTool.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <XSControl_WorkSession.hxx>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "kernel/step_module/step_module.h"

namespace {

using Fails = std::vector<std::pair<int, std::string>>;

std::string temporary(const std::string& name)
{
    return std::filesystem::temp_directory_path() / ("step_screen_" + std::to_string(::getpid()) + "_" + name);
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A 4 x 4 x 1 block with a round hole through it, as OCCT's writer writes it.
const std::string& blockText()
{
    static const std::string text = [] {
        STEPControl_Controller::Init();
        Interface_Static::SetCVal("write.step.schema", "AP203");
        const TopoDS_Shape block =
            BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(4, 4, 1).Shape(),
                            BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(2, 2, -1), gp::DZ()), 1, 3).Shape())
                .Shape();
        const std::string path = temporary("block.stp");
        STEPControl_Writer writer;
        writer.Transfer(block, STEPControl_AsIs);
        writer.Write(path.c_str());
        std::string out = fileText(path);
        std::filesystem::remove(path);
        return out;
    }();
    return text;
}

// The text with the second group of the pattern's first match replaced.
std::string damaged(const std::string& text, const char* pattern,
                    const std::function<std::string(const std::smatch&)>& by)
{
    std::smatch m;
    if (!std::regex_search(text, m, std::regex(pattern))) return std::string();
    return text.substr(0, size_t(m.position(2))) + by(m) + text.substr(size_t(m.position(2) + m.length(2)));
}

// The fails as OCCT's complete check list has them over a graph of its own.
Fails checkListFails(const Handle(Interface_InterfaceModel) & model)
{
    Fails fails;
    Interface_Graph graph(model, Standard_False);
    Interface_CheckTool tool(graph);
    Interface_CheckIterator checks = tool.CompleteCheckList();
    for (checks.Start(); checks.More(); checks.Next())
        if (!checks.Value().IsNull() && checks.Value()->NbFails() > 0)
            fails.emplace_back(checks.Number(), checks.Value()->CFail(1));
    return fails;
}

TEST(StepScreen, TheScreensFailsAreOcctsCheckLists)
{
    std::ifstream in(std::string(KESTRO_TEST_DATA) + "/exchange/step/box_ap242_untyped_pmi.stp");
    const std::string annotated((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(annotated.empty());
    ASSERT_FALSE(blockText().empty());
    struct Case {
        const char* name;
        std::string text;
        bool fails;  // the check list holds a fail
    } cases[] = {
        {"the sound block", blockText(), false},
        {"a placement of a record the file does not hold",
         damaged(blockText(), R"(#(\d+)\s*=\s*AXIS2_PLACEMENT_3D\('[^']*',(#\d+))",
                 [](const std::smatch&) { return std::string("#1000000002"); }),
         true},
        {"a point of nan",
         damaged(blockText(), R"(#(\d+)\s*=\s*CARTESIAN_POINT\('[^']*',\(([^,]*))",
                 [](const std::smatch&) { return std::string("nan"); }),
         true},
        {"an edge whose curve is itself",
         damaged(blockText(), R"(#(\d+)\s*=\s*EDGE_CURVE\('[^']*',#\d+,#\d+,(#\d+))",
                 [](const std::smatch& m) { return "#" + m[1].str(); }),
         true},
        {"annotations of types OCCT has no class for", annotated, true},
        {"a face bound of a point",
         damaged(annotated, R"(#(18) = FACE_BOUND\('',(#19))", [](const std::smatch&) { return std::string("#12"); }),
         true},
    };
    STEPControl_Controller::Init();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.text.empty()) << "the damage found no place";
        const std::string path = temporary("case.stp");
        std::ofstream(path, std::ios::binary) << c.text;
        STEPControl_Reader reader;
        ASSERT_EQ(reader.ReadFile(path.c_str()), IFSelect_RetDone);
        std::filesystem::remove(path);
        const Handle(Interface_InterfaceModel) model = reader.Model();
        ASSERT_FALSE(model.IsNull());
        const Fails expected = checkListFails(model);
        EXPECT_EQ(!expected.empty(), c.fails);
        // Through the reader's own graph, as the module screens a read, and
        // through one of its own; with the checks the reader made as it
        // loaded the file, and with the entities checked here.
        ASSERT_TRUE(reader.WS()->ComputeGraph());
        const Handle(Interface_HGraph) session = reader.WS()->HGraph();
        const Handle(Interface_HGraph) own = new Interface_HGraph(model, Standard_False);
        for (const Handle(Interface_HGraph) & graph : {session, own}) {
            EXPECT_EQ(XLATE_LoaderFails(graph, XLATE_CheckStepHeader), expected);
            EXPECT_EQ(XLATE_LoaderFails(graph, XLATE_CheckStepHeader, false), expected) << "checked here";
            EXPECT_EQ(XLATE_CycleFault(model, graph->Graph()), "");
        }
        EXPECT_EQ(XLATE_LoaderFails(own), expected) << "with the model's own check of its header";
    }
}

}  // namespace
