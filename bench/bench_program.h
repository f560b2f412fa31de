// The whole program started once for a benchmark, as the user starts it
// (headless, in a fresh home of its own so no user setting is read or
// written, removed when the run ends); true when it runs with a document
// and its undo list.
#pragma once


#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/main_program.h"
#include "bench_private_folder.h"
#include "commands/progress.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_list.h"

inline bool BENCH_ProgramUp(const char* name)
{
    static const bool up = [name] {
        const std::string home = bench::privateFolder(("kestro-" + std::string(name)).c_str());
        std::filesystem::create_directories(home + "/run");
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (home + "/run").c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        const char* argv[] = {name};
        const bool running =
            APP_StartUp(APP_ParseCommandLine(1, argv), false).running && thelist != nullptr && undo != nullptr;
        // The benchmark ends without the program's quit, so the progress
        // dialog kept for reuse is let go before the dialog tables it
        // unregisters from are destroyed with the other statics.
        std::atexit([] { PROMPT_ReleaseStatus(); });
        return running;
    }();
    return up;
}
