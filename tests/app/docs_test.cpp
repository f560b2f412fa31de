// The README and the developers' notes name only programs that the build
// makes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string readText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(DocsTest, EveryProgramTheReadmeAndTheDevelopersNotesNameIsBuilt)
{
    const std::filesystem::path source = std::filesystem::path(KESTRO_SOURCE_RESOURCES).parent_path();
    const std::regex named(R"(`build/((src|tests)/[A-Za-z0-9_/.-]+)`)");
    std::set<std::string> programs;
    for (const char* doc : {"README.md", "docs/development.md"}) {
        const std::string text = readText(source / doc);
        ASSERT_FALSE(text.empty()) << doc << " could not be read";
        for (std::sregex_iterator it(text.begin(), text.end(), named), end; it != end; ++it)
            programs.insert((*it)[1].str());
    }
    // The program itself and the demo list: a pattern that matched nothing
    // would pass every file.
    EXPECT_GT(programs.size(), 70u);
    for (const std::string& program : programs) {
        const std::filesystem::path built = std::filesystem::path(KESTRO_BUILD_ROOT) / program;
        std::error_code error;
        const auto status = std::filesystem::status(built, error);
        EXPECT_TRUE(std::filesystem::is_regular_file(status) &&
                    (status.permissions() & std::filesystem::perms::owner_exec) != std::filesystem::perms::none)
            << "the docs name build/" << program << ", which the build does not make";
    }
}
