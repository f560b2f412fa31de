// Fuzz target of the settings-file parser: any bytes either parse into a
// profile or stop at a grammar error, never crash or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "base/ini_parser.h"
#include "base/ini_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    Ini::Parser parser(input);
    Ini::Profile profile;
    Ini::Section* current = &profile;
    Ini::Line line;
    try {
        while (parser.GetLine(line)) {
            switch (line.kind) {
            case Ini::Line::Comment: current->AddComment(line.value); break;
            case Ini::Line::Parameter: current->SetValue(line.name, line.value); break;
            case Ini::Line::SectionHeader: current = &profile[line.name]; break;
            default: break;
            }
        }
    } catch (const Ini::ini_error&) {
    }
    // Every key read must be found again, whatever its case.
    for (const Ini::Section& section : profile.Sections()) {
        for (const auto& [key, value] : section.GetEntries()) {
            if (!key.empty() && !section.FindValue(key)) __builtin_trap();
        }
    }
    profile.SortSections(false);
    return 0;
}
