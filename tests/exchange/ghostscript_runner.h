// Ghostscript as the independent reader of the EPS files the tests write:
// started with an argument vector, its output and messages caught in a
// file beside the input.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace gs_testing {

struct Run {
    int status = -1;     // the exit status, -1 when it could not start
    std::string output;  // what it printed, messages included
};

// A program started with its argument vector, its output caught in `log`.
inline Run runProgram(std::vector<std::string> all, const std::string& log)
{
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    Run run;
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(log, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    run.output = s.str();
    return run;
}

// gs -q -dBATCH -dNOPAUSE -dSAFER with the arguments.
inline Run ghostscript(const std::vector<std::string>& arguments, const std::string& log)
{
    std::vector<std::string> all = {"gs", "-q", "-dBATCH", "-dNOPAUSE", "-dSAFER"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return runProgram(all, log);
}

// The marks' box as the bbox device measures it: llx lly urx ury, or
// nothing when it printed none.
inline std::vector<double> markBox(const std::string& eps, const std::string& log)
{
    const Run run = ghostscript({"-sDEVICE=bbox", eps}, log);
    std::vector<double> box;
    const size_t at = run.output.find("%%HiResBoundingBox:");
    if (run.status != 0 || at == std::string::npos) return box;
    std::istringstream in(run.output.substr(at + 19));
    double v;
    while (box.size() < 4 && in >> v) box.push_back(v);
    return box;
}

// The page's text as the txtwrite device reads it (UTF-8).
inline std::string pageText(const std::string& eps, const std::string& out, const std::string& log)
{
    const Run run = ghostscript({"-sDEVICE=txtwrite", "-sOutputFile=" + out, eps}, log);
    if (run.status != 0) return "(gs failed: " + run.output + ")";
    std::ifstream in(out, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The page rendered at 72 dpi to the EPS file's box, as rows of RGB bytes.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // Pixel (x, y) from the top left; black outside.
    std::array<int, 3> at(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0};
        const size_t i = 3 * (size_t(y) * size_t(width) + size_t(x));
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// A binary PPM file's pixels; an empty picture when it is not one.
inline Picture readPpm(const std::string& path)
{
    Picture p;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> p.width >> p.height >> maxValue;
    in.get();
    if (!in || magic != "P6" || p.width <= 0 || p.height <= 0 || maxValue != 255) return Picture{};
    p.rgb.resize(size_t(p.width) * size_t(p.height) * 3);
    in.read(reinterpret_cast<char*>(p.rgb.data()), std::streamsize(p.rgb.size()));
    if (!in) return Picture{};
    return p;
}

// A PNG file's pixels, through ImageMagick's conversion to PPM.
inline Picture fromPng(const std::string& png, const std::string& ppm)
{
    const Run run = runProgram({"convert", png, ppm}, ppm + ".log");
    return run.status == 0 ? readPpm(ppm) : Picture{};
}

} // namespace gs_testing
