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

#include <sanitizer/lsan_interface.h>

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

// The screen, the clock and the journal's slots, once; a first journal with
// every keyword loads the fonts and the tip window, whose caches live to the
// end of the process.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // What the screen and the first use of the fonts keep for the whole run
    // is not a leak of the journal.
    __lsan_disable();
    // Kept to the end of the process, never destroyed: what they hold stays
    // reachable for the leak check at exit.
    static host::ManualClock* clock = new host::ManualClock;
    static host::Screen* screen = new host::Screen;
    host::setClock(clock);
    platform::useScreen(screen);
    globals = new GlobalClass;
    SYS_InitUniverse(0);
    JOURN_InstallHooks();
    JOURN_Hooks().alert = [](short, const char*, const char*) { return short(1); };
    JOURN_Hooks().readDocument = [](const char* path) { return path[0] != 0 && path[1] != 0; };
    const char warm[] = "WINDOWNOTE:10 20 200 80:60:one/two\nNOTE:-1 10:1:note\nTOOLTIP:10 10:1:tip\n"
                        "FONTTYPE:Geneva\nNOTE:text\nREPAINT\nDEFAULTSTART\n0 0 0 1 0  0 0  \n";
    const fuzz_files::InputFile file(reinterpret_cast<const uint8_t*>(warm), sizeof warm - 1, "warm.mj");
    journal::reset();
    if (!file.path().empty() && PlayOneFile("warm.mj", fuzz_files::folder().c_str()) == 1) {
        JournEventClass event;
        // A fetch that finds no record left ends the journal, as the event
        // pump's does.
        while (gPlayEvents)
            if (!JOURN_GetNextEvent(event))
                JOURN_FetchEnded();
    }
    __lsan_enable();
    journal::reset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    checkLines(data, size);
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
        if (!JOURN_GetNextEvent(event))
            JOURN_FetchEnded();
    if (gPlayEvents || journal::openFiles() != 0)
        std::abort();
    journal::reset();
    return 0;
}
