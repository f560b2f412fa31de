// The order of a sketch style's parameters.
#include "render/dialogs/sketch_presets.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/app_folders.h"
#include "base/folder_listing.h"
#include "base/ini_file.h"
#include "platform/launching.h"
#include "render/render_style.h"

namespace {

constexpr const char* kAlignmentSection = "Alignment";
constexpr short kHelpFolder = 38;
constexpr short kSketchFolder = 37;

}  // namespace

std::vector<SKD_Parameter> SKD_SortParameters(const std::vector<SKD_Parameter>& arguments, const IniFile& ini)
{
    std::vector<SKD_Parameter> placed, rest;
    // For an empty argument list this is -1; the max in the clamp keeps the upper bound from
    // falling below the lower one.
    const long last = long(arguments.size()) - 1;
    for (const SKD_Parameter& arg : arguments) {
        char text[64] = "";
        int a = 0, b = 0;
        ini.GetStr(kAlignmentSection, arg.name.c_str(), "", text, sizeof text);
        // Both numbers are needed: "2,3" and "2 , 3" are read, while "2" alone sends the argument
        // to the rest.
        if (text[0] == '\0' || std::sscanf(text, "%d , %d", &a, &b) != 2) {
            rest.push_back(arg);
            continue;
        }
        // With five arguments "2, 3" gives row 3, "0, 0" gives -2 and is raised to 0, and "9, 9"
        // gives 16 and is lowered to 4.
        const long row = std::clamp(long(a) + long(b) - 2, 0L, std::max(last, 0L));
        // Growing the table fills the gap with default rows, whose empty name and type 0 mark them
        // as blank.
        if (long(placed.size()) <= row) placed.resize(size_t(row) + 1);
        placed[size_t(row)] = arg;
    }
    // The rest goes below the last placed row; it does not fill the gaps above.
    placed.insert(placed.end(), rest.begin(), rest.end());
    return placed;
}

std::string SKD_HelpPage(const std::string& type)
{
    namespace fs = std::filesystem;
    if (type.empty()) return {};
    std::error_code error;
    // Resolves links and "..", and fails when the folder does not exist. The containment test
    // below only works on two paths in this form.
    const fs::path folder = fs::canonical(_QueryAppFolderPath(kHelpFolder), error);
    if (error) return {};
    const fs::path page = fs::canonical(folder / (type + ".html"), error);
    if (error || !fs::is_regular_file(page, error)) return {};
    // Compares whole path components, so a folder "help2" does not pass as lying inside "help".
    // The page must use up all of the folder's components and have at least one left.
    const auto [end, inside] = std::mismatch(folder.begin(), folder.end(), page.begin(), page.end());
    if (end != folder.end() || inside == page.end()) return {};
    return page.string();
}

bool SKD_OpenHelpPage(const std::string& type)
{
    const std::string page = SKD_HelpPage(type);
    return !page.empty() && SYS_DisplayDataFile(page.c_str()) != 0;
}

std::vector<SKD_StyleFile> SKD_ReadStyleFiles()
{
    namespace fs = std::filesystem;
    std::vector<SKD_StyleFile> styles;
    qozFolder folder(kSketchFolder, "", "kxs", 1, 31);
    folder.Sort(1);
    for (long i = 0; i < folder.Qty(); ++i) {
        std::string fileName, path;
        if (!folder.GetName(i, fileName) || !folder.GetFullName(i, path)) continue;
        IniFile ini(path, true);
        const std::string installed = _QueryAppFolderPath(kSketchFolder) + fileName;
        std::error_code error;
        // No merge when the listed copy is itself the installed file.
        if (!installed.empty() && fs::exists(installed, error) && !fs::equivalent(installed, path, error)) {
            const IniFile source(installed, false);
            ini.MergeWith(source);
        }
        const qozRenderStyle style(ini);
        char type[64] = "";
        style.GetTypeName(type, sizeof type);
        // The settings dialog finds its parameter page by type, so a style without one could not
        // be shown there.
        if (style.GetShPtr() == nullptr || type[0] == '\0') continue;
        const size_t dot = fileName.rfind('.');
        styles.push_back({dot == std::string::npos ? fileName : fileName.substr(0, dot), path, type});
    }
    return styles;
}
