// The drawings of N lines on 50 layers that ezdxf writes for the DXF
// benchmarks (our fixture script), once per run, in a private temporary
// folder. KESTRO_DXF_SCRIPTS names the scripts' folder.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace bench_dxf {

inline const std::string& drawing(int lines)
{
    static std::map<int, std::string> paths;
    auto found = paths.find(lines);
    if (found != paths.end())
        return found->second;
    char folder[] = "/tmp/kestro-bench-dxf-XXXXXX";
    const std::string dir = ::mkdtemp(folder) ? folder : "/tmp";
    std::vector<std::string> args = {"/usr/bin/python3", KESTRO_DXF_SCRIPTS "/make_fixtures.py", dir, std::to_string(lines)};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid || status != 0)
        std::fprintf(stderr, "bench_dxf: ezdxf could not write the drawing\n");
    return paths[lines] = dir + "/big.dxf";
}

} // namespace bench_dxf
