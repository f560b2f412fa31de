// Fuzz target of the dialog layout file reader: any bytes read as a layout
// file (sizes, rectangles, ids, texts, the layout's parameters and macros)
// give values or clean refusals, never a crash, and leave the evaluator's
// parameters as they were; any title gives a file name without a path.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <list>
#include <string>
#include <unistd.h>

#include "base/expression.h"
#include "base/ini_file.h"
#include "base/parameters.h"
#include "ui/dialog_layout.h"

namespace {

const std::string& scratchFile()
{
    static const std::string path = [] {
        const auto dir = std::filesystem::temp_directory_path() / ("kestro-fuzz-layout-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        return (dir / "layout.ini").string();
    }();
    return path;
}

void readLayout(const IniFile& ini)
{
    DLGLAYOUT_ParamScope scope;
    scope.LoadLayoutDefinitions(ini);
    scope.Keep("$cliWd");
    scope.Keep("$cliHt");
    short w = 0, h = 0;
    if (!DLGLAYOUT_GetPoint(ini, "Dialog", "ClientWdHt", &w, &h))
        DLGLAYOUT_GetPoint(ini, "Dialog", "WdHt", &w, &h);
    EXPEVAL_AddParam("$cliWd", w);
    EXPEVAL_AddParam("$cliHt", h);
    (void)ini.GetBool("Dialog", "IgnoreThisDlg", true);
    std::list<std::string> sections;
    ini.GetSections(sections);
    char text[256];
    for (const std::string& section : sections) {
        if (ini.GetStr(section.c_str(), "Id", "", text, sizeof text) > 0)
            (void)_ApplyIter::_MapStrToCtrlId(text);
        (void)ini.GetStr(section.c_str(), "Text", "", text, sizeof text);
        qozRect r;
        (void)DLGLAYOUT_GetRect(ini, section.c_str(), "Rect", &r);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string& path = scratchFile();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    IniFile::ForgetCopy(path);
    {
        IniFile ini(path, false);
        readLayout(ini);
    }
    // Everything the layout defined is gone again.
    if (EXPEVAL_PMgr.Find("$cliWd") || EXPEVAL_PMgr.Find("$cliHt"))
        __builtin_trap();
    // The same bytes as a dialog title never name a path.
    const std::string title = DLGLAYOUT_FileTitle(bytes.substr(0, bytes.find('\0')).c_str());
    if (title.find('/') != std::string::npos || title.find("..") != std::string::npos)
        __builtin_trap();
    return 0;
}
