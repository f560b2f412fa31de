// Pictures that the renderer wrote, read back by other programs: ImageMagick
// (its orientation applied) and ghostscript for EPS, as rows of red, green,
// blue; and ImageMagick's description of a file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace render_testing {

inline std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline long fileSize(const std::string& path)
{
    return long(fileText(path).size());
}

// A picture read back by another program, as rows of red, green, blue.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* at(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

inline Pixels readPpm(const std::string& path)
{
    Pixels p;
    std::istringstream in(fileText(path));
    std::string magic;
    int most = 0;
    auto field = [&in]() {
        // Comments run from "#" to the end of their line.
        in >> std::ws;
        while (in.peek() == '#') {
            std::string comment;
            std::getline(in, comment);
            in >> std::ws;
        }
    };
    in >> magic;
    field();
    in >> p.width;
    field();
    in >> p.height;
    field();
    in >> most;
    in.get();
    if (magic != "P6" || most != 255 || p.width <= 0 || p.height <= 0) return {};
    p.rgb.resize(size_t(p.width) * p.height * 3);
    in.read(reinterpret_cast<char*>(p.rgb.data()), std::streamsize(p.rgb.size()));
    return in ? p : Pixels{};
}

// ImageMagick's reading, its orientation applied; ghostscript's for EPS at
// one pixel a point.
inline Pixels readBack(const std::string& path, bool eps)
{
    const std::string ppm = path + ".ppm", log = path + ".log";
    const int status =
        eps ? kestro_test::runProgram({"gs", "-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-dEPSCrop", "-r72",
                                       "-sDEVICE=ppmraw", "-sOutputFile=" + ppm, path},
                                      log)
            : kestro_test::runProgram({"convert", path, "-auto-orient", "-depth", "8", "ppm:" + ppm}, log);
    Pixels p = status == 0 ? readPpm(ppm) : Pixels{};
    std::remove(ppm.c_str());
    std::remove(log.c_str());
    return p;
}

inline std::string identify(const std::string& format, const std::string& path)
{
    const std::string out = path + ".txt";
    kestro_test::runProgram({"identify", "-format", format, path}, out + ".log", out);
    std::string text = fileText(out);
    std::remove(out.c_str());
    std::remove((out + ".log").c_str());
    return text;
}

} // namespace render_testing
