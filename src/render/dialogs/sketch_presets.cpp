// The order of a sketch style's parameters.
#include "render/dialogs/sketch_presets.h"

#include <algorithm>
#include <cstdio>

#include "base/ini_file.h"

namespace {

constexpr const char* kAlignmentSection = "Alignment";

}  // namespace

std::vector<SKD_Parameter> SKD_SortParameters(const std::vector<SKD_Parameter>& arguments, const IniFile& ini)
{
    std::vector<SKD_Parameter> placed, rest;
    const long last = long(arguments.size()) - 1;
    for (const SKD_Parameter& arg : arguments) {
        char text[64] = "";
        int a = 0, b = 0;
        ini.GetStr(kAlignmentSection, arg.name.c_str(), "", text, sizeof text);
        if (text[0] == '\0' || std::sscanf(text, "%d , %d", &a, &b) != 2) {
            rest.push_back(arg);
            continue;
        }
        const long row = std::clamp(long(a) + long(b) - 2, 0L, std::max(last, 0L));
        if (long(placed.size()) <= row) placed.resize(size_t(row) + 1);
        placed[size_t(row)] = arg;
    }
    placed.insert(placed.end(), rest.begin(), rest.end());
    return placed;
}
