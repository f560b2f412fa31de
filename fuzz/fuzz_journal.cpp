// Fuzzes journal playback: any bytes played as a journal must give events,
// skipped lines or a stop at a bad line with its reason, never a read past a
// line, a wait without end or a file left open. Keyword lines act on an
// in-memory screen with a clock that moves only when waited on, and a
// journal that loads journals may load itself.
#include "document/journal.h"

#include "fuzz_files.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/globals.h"
#include "host/clock.h"
#include "host/screen.h"
#include "platform/event_pump.h"
#include "platform/screen_access.h"

namespace {

void checkLines(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const journal::Line line = journal::parseLine(std::string_view(text).substr(start, end - start));
        if ((line.kind == journal::LineKind::Bad) != (line.problem != journal::Problem::None))
            std::abort();
        if (line.kind == journal::LineKind::Keyword) {
            if (line.fields.empty() || line.keyword == journal::Keyword::None)
                std::abort();
            for (const std::string& field : line.fields)
                if (field.size() > journal::kMaxFieldLength)
                    std::abort();
        }
        start = end + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    checkLines(data, size);

    static host::ManualClock clock;
    static host::Screen screen;
    static bool ready = [] {
        host::setClock(&clock);
        platform::useScreen(&screen);
        globals = new GlobalClass;
        SYS_InitUniverse(0);
        JOURN_InstallHooks();
        JOURN_Hooks().alert = [](short, const char*, const char*) { return short(1); };
        JOURN_Hooks().readDocument = [](const char* path) { return path[0] != 0 && path[1] != 0; };
        return true;
    }();
    (void)ready;

    const fuzz_files::InputFile file(data, size, "fuzz.mj");
    if (file.path().empty())
        return 0;
    journal::reset();
    if (PlayOneFile("fuzz.mj", fuzz_files::folder().c_str()) != 1)
        std::abort();
    JournEventClass event;
    // Every call reads at least one line, so a journal of n lines, even one
    // that loads itself ten deep, ends within this many calls.
    const size_t bound = 11 * (size + 2);
    for (size_t i = 0; i < bound && gPlayEvents; ++i)
        JOURN_GetNextEvent(event);
    if (gPlayEvents || journal::openFiles() != 0)
        std::abort();
    journal::reset();
    return 0;
}
