// The PDF benchmarks' page writer side: a document of pages through one
// PDF writer, timed from its making to its end.
#pragma once

#include <filesystem>
#include <string>

#include "bench_bare_compare.h"
#include "exchange/pdf_writer.h"

namespace bench {

// The seconds of writing `pages` pages to `path`, each begun, drawn and
// ended by `page(writer, p)`; negative when the document could not be
// begun or ended.
template <class Page>
double timePdfPages(const std::string& path, int pages, Page page)
{
    const auto start = Clock::now();
    qozPdf::PDFWriter writer;
    if (!writer.BeginDocument(path)) return -1;
    for (int p = 0; p < pages; ++p) page(writer, p);
    if (!writer.EndDocument()) return -1;
    return secondsSince(start);
}

// Two sides writing the files `ours` and `bare`, each answering its seconds,
// timed in turns and counted in milliseconds as `oursName` and `bareName`
// (see countTurns); then the size of `ours` counted as `bytesName` and both
// files removed. On a failure the benchmark ends with `failure` and the
// files stay.
template <class Ours, class Bare>
void writeInTurns(benchmark::State& state, const std::string& ours, const std::string& bare, Ours oursSide,
                  Bare bareSide, const char* failure, const char* oursName, const char* bareName,
                  const char* bytesName = "bytes")
{
    if (!countTurns(state, oursSide, bareSide, failure, oursName, bareName, 1000)) return;
    state.counters[bytesName] = static_cast<double>(std::filesystem::file_size(ours));
    std::filesystem::remove(ours);
    std::filesystem::remove(bare);
}

}  // namespace bench
