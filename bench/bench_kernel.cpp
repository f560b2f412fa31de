// The kernel block of a 1,000-face body written and read back, beside bare
// BRepTools and BinTools on the same body.
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BinTools.hxx>
#include <TopoDS_Compound.hxx>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <sstream>

#include "kernel/occt_body.h"

namespace {

// 167 boxes in one compound: 1,002 faces, all with ids.
BODY* thousandFaceBody()
{
    static BODY* body = [] {
        BRep_Builder builder;
        TopoDS_Compound compound;
        builder.MakeCompound(compound);
        for (int i = 0; i < 167; i++)
            builder.Add(compound, BRepPrimAPI_MakeBox(gp_Pnt(i * 2.0, 0, 0), 1, 1, 1).Shape());
        BODY* made = KERNEL_MakeBody(compound);
        GEI_SetEdgeFaceID(made, 0);
        return made;
    }();
    return body;
}

void BridgeBlock(benchmark::State& state, char kind)
{
    BODY* body = thousandFaceBody();
    for (auto _ : state) {
        FILE* file = std::tmpfile();
        GEI_WriteBody(body, file, kind);
        std::rewind(file);
        BODY* back = GEI_ReadBody(file, kind);
        benchmark::DoNotOptimize(back);
        delete back;
        std::fclose(file);
    }
}

void BareOcct(benchmark::State& state, bool binary)
{
    TopoDS_Shape shape = KERNEL_Shape(thousandFaceBody());
    for (auto _ : state) {
        FILE* file = std::tmpfile();
        std::ostringstream out;
        binary ? BinTools::Write(shape, out) : BRepTools::Write(shape, out);
        std::string bytes = out.str();
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::rewind(file);
        std::string in(bytes.size(), '\0');
        benchmark::DoNotOptimize(std::fread(in.data(), 1, in.size(), file));
        std::istringstream stream(in);
        TopoDS_Shape back;
        binary ? BinTools::Read(back, stream) : BRepTools::Read(back, stream, BRep_Builder());
        benchmark::DoNotOptimize(back);
        std::fclose(file);
    }
}

}  // namespace

BENCHMARK_CAPTURE(BridgeBlock, text, char(1))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BareOcct, text, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BridgeBlock, binary, char(2))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BareOcct, binary, true)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
