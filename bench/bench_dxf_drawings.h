// The drawings of N lines on 50 layers that ezdxf writes for the DXF
// benchmarks (our fixture script), once per run, in a private temporary
// folder removed at the end of the run. KESTRO_DXF_SCRIPTS names the
// scripts' folder.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace bench_dxf {

// A private folder of the run's own in the temporary folder, removed with
// what it holds when the run ends; empty when none could be made.
inline std::string runFolder()
{
    struct Made {
        std::vector<std::string> folders;
        ~Made()
        {
            for (const std::string& f : folders) {
                std::error_code ec;
                std::filesystem::remove_all(f, ec);
            }
        }
    };
    static Made made;
    char folder[] = "/tmp/kestro-bench-dxf-XXXXXX";
    if (!::mkdtemp(folder))
        return std::string();
    made.folders.push_back(folder);
    return folder;
}

// Runs one of our ezdxf scripts with the folder and the line count; false,
// with a line on the error stream, when it wrote nothing.
inline bool runScript(const char* script, const std::string& dir, int lines)
{
    std::vector<std::string> args = {"/usr/bin/python3", std::string(KESTRO_DXF_SCRIPTS "/") + script, dir,
                                     std::to_string(lines)};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = 0;
    const bool done = !dir.empty() && posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 &&
                      waitpid(pid, &status, 0) == pid && status == 0;
    if (!done)
        std::fprintf(stderr, "bench_dxf: ezdxf could not write the drawings of %s\n", script);
    return done;
}

inline const std::string& drawing(int lines)
{
    static std::map<int, std::string> paths;
    auto found = paths.find(lines);
    if (found != paths.end())
        return found->second;
    const std::string dir = runFolder();
    runScript("make_fixtures.py", dir, lines);
    return paths[lines] = dir + "/big.dxf";
}

// The whole file's bytes; empty when it cannot be read.
inline std::string readWhole(const std::string& path)
{
    std::string bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    std::fseek(f, 0, SEEK_END);
    bytes.resize(static_cast<std::size_t>(std::ftell(f)));
    std::fseek(f, 0, SEEK_SET);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    return bytes;
}

// The yardstick of the DXF readers: the file read whole, split into pairs,
// the numbers parsed by std::from_chars; the number of pairs and the sum
// of the numbers.
struct BareTokens {
    std::size_t pairs = 0;
    double sum = 0;
};
inline BareTokens bareTokenize(const std::string& path)
{
    const std::string bytes = readWhole(path);
    std::size_t pos = 0, pairs = 0;
    double sum = 0;
    while (pos < bytes.size()) {
        const char* base = bytes.data();
        const char* nl = static_cast<const char*>(std::memchr(base + pos, '\n', bytes.size() - pos));
        if (!nl)
            break;
        const char* c = base + pos;
        while (*c == ' ')
            ++c;
        int code = 0;
        std::from_chars(c, nl, code);
        pos = nl - base + 1;
        const char* nl2 = static_cast<const char*>(std::memchr(base + pos, '\n', bytes.size() - pos));
        if (!nl2)
            break;
        if (code >= 10 && code < 60) {
            const char* v = base + pos;
            while (*v == ' ')
                ++v;
            double d = 0;
            std::from_chars(v, nl2, d);
            sum += d;
        } else if (code >= 60 && code < 100) {
            const char* v = base + pos;
            while (*v == ' ')
                ++v;
            long long i = 0;
            std::from_chars(v, nl2, i);
            sum += static_cast<double>(i);
        }
        pos = nl2 - base + 1;
        ++pairs;
    }
    return BareTokens{pairs, sum};
}

} // namespace bench_dxf
