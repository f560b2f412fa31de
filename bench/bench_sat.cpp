// SAT text of a plate with 22 x 22 through holes (490 faces) written and read
// by the bridge's translator, beside bare BRepTools writing and reading the
// same body's BRep text, all in memory. The translator's read checks the
// body it builds (a sound one is kept as built, anything else healed): its
// floor is the bare read followed by BRepCheck_Analyzer on what it read,
// timed in the same rounds (`brepReadCheck`, `floorRatio` its median over
// the bare read, `readOverFloor` the translator's read over it).
//
// The two take turns inside one run (translator, bare, bare, translator, ...),
// each repetition timed on its own, so that both meet the same load; the
// counters are medians in milliseconds, and `writeRatio` and `readRatio` the
// medians of the translator's time over the bare one's in neighbouring
// pairs.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <vector>

#include "kernel/occt_body.h"
#include "kernel/sat_text.h"

namespace {

BODY* plate()
{
    static BODY* body = [] {
        BRep_Builder builder;
        TopoDS_Compound holes;
        builder.MakeCompound(holes);
        for (int i = 0; i < 22; i++)
            for (int j = 0; j < 22; j++)
                builder.Add(holes, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(10 + i * 10, 10 + j * 10, -1), gp_Dir(0, 0, 1)),
                                                            3, 12)
                                       .Shape());
        const TopoDS_Shape cut = BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(230, 230, 10).Shape(), holes).Shape();
        BODY* made = KERNEL_MakeBody(cut);
        long id = 1;
        for (auto& f : made->data().faceHandles) GEI_SetId(f.get(), id++);
        for (auto& e : made->data().edgeHandles) GEI_SetId(e.get(), id++);
        return made;
    }();
    return body;
}

double ms(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Times {
    double write = 0, read = 0, check = 0;
};

Times translator(BODY* body)
{
    using clock = std::chrono::steady_clock;
    std::string text;
    const auto t0 = clock::now();
    kernel::sat::WriteText({body}, kernel::sat::WriteOptions{}, text, nullptr);
    const auto t1 = clock::now();
    kernel::sat::ReadResult r = kernel::sat::ReadText(text);
    const auto t2 = clock::now();
    if (r.EntityCount() != 1) std::fprintf(stderr, "the plate did not come back\n");
    return {ms(t0, t1), ms(t1, t2)};
}

Times bare(const TopoDS_Shape& shape)
{
    using clock = std::chrono::steady_clock;
    std::ostringstream out;
    const auto t0 = clock::now();
    BRepTools::Write(shape, out);
    const auto t1 = clock::now();
    std::istringstream in(out.str());
    TopoDS_Shape back;
    BRep_Builder builder;
    BRepTools::Read(back, in, builder);
    const auto t2 = clock::now();
    const bool valid = BRepCheck_Analyzer(back).IsValid();
    const auto t3 = clock::now();
    if (!valid) std::fprintf(stderr, "the bare read's plate is not valid\n");
    return {ms(t0, t1), ms(t1, t2), ms(t2, t3)};
}

void PlateWithHoles(benchmark::State& state)
{
    BODY* body = plate();
    const TopoDS_Shape shape = KERNEL_Shape(body);
    std::vector<double> satWrite, satRead, brepWrite, brepRead, writeRatio, readRatio, brepReadCheck, floorRatio,
        overFloor;
    for (auto _ : state) {
        Times a, b;
        if (satWrite.size() % 2 == 0) {
            a = translator(body);
            b = bare(shape);
        } else {
            b = bare(shape);
            a = translator(body);
        }
        satWrite.push_back(a.write);
        satRead.push_back(a.read);
        brepWrite.push_back(b.write);
        brepRead.push_back(b.read);
        writeRatio.push_back(a.write / b.write);
        readRatio.push_back(a.read / b.read);
        brepReadCheck.push_back(b.read + b.check);
        floorRatio.push_back((b.read + b.check) / b.read);
        overFloor.push_back(a.read / (b.read + b.check));
    }
    state.counters["faces"] = static_cast<double>(body->data().faceHandles.size());
    state.counters["satWrite"] = median(satWrite);
    state.counters["brepWrite"] = median(brepWrite);
    state.counters["writeRatio"] = median(writeRatio);
    state.counters["satRead"] = median(satRead);
    state.counters["brepRead"] = median(brepRead);
    state.counters["readRatio"] = median(readRatio);
    state.counters["brepReadCheck"] = median(brepReadCheck);
    state.counters["floorRatio"] = median(floorRatio);
    state.counters["readOverFloor"] = median(overFloor);
}

}  // namespace

BENCHMARK(PlateWithHoles)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK_MAIN();
