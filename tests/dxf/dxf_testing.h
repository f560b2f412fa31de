// What the drawing layer's tests share: ezdxf, started as a program of its
// own through the tests' spawner, writes fixtures and reads back what the
// layer writes; small helpers count a database's kinds.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_program.h"
#include "dxf/database.h"
#include "dxf/reader.h"
#include "dxf/writer.h"
#include "support/require.h"
#include "support/temp_dir.h"

namespace dxf_testing {

constexpr const char* kPython = "/usr/bin/python3";

inline std::string script(const std::string& name) { return std::string(KESTRO_TEST_DATA) + "/dxf/" + name; }

// Runs one of our ezdxf scripts; its output, or empty with a failure recorded.
inline std::string runScript(const std::string& name, const std::vector<std::string>& args, int seconds = 120)
{
    app_testing::AppUser user;
    std::vector<std::string> all = {script(name)};
    all.insert(all.end(), args.begin(), args.end());
    app_testing::AppRun run = app_testing::AppRunProgram(kPython, all, user, seconds);
    EXPECT_EQ(run.exitCode, 0) << name << " failed: " << run.err;
    return run.exitCode == 0 ? run.out : std::string();
}

// The fixtures ezdxf writes. They are made once for all test processes, in
// the test folder of the build, in a folder named after the script's text;
// each process that finds none makes its own and renames it into place, so
// processes running side by side never see half a folder.
inline const std::string& fixtureFolder()
{
    static const std::string folder = [] {
        const std::string text = testing_support::readFile(script("make_fixtures.py"));
        char name[64];
        std::snprintf(name, sizeof name, "dxf-fixtures-%016zx", std::hash<std::string>{}(text));
        const std::filesystem::path target = std::filesystem::current_path() / name;
        if (std::filesystem::exists(target / "done"))
            return target.string();
        std::string pattern = (std::filesystem::current_path() / "dxf-fixtures-new-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            return std::string();
        runScript("make_fixtures.py", {pattern});
        std::ofstream(pattern + "/done") << "made\n";
        std::error_code ec;
        std::filesystem::rename(pattern, target, ec);
        if (ec)
            std::filesystem::remove_all(pattern, ec); // another process was first
        return target.string();
    }();
    return folder;
}

inline std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// "count <block> <KIND> <n>" lines of the audit script, as a map.
inline std::map<std::string, int> countsOf(const std::string& auditOutput)
{
    std::map<std::string, int> counts;
    for (const std::string& line : lines(auditOutput)) {
        std::istringstream in(line);
        std::string word, block, kind;
        int n = 0;
        in >> word;
        if (word != "count")
            continue;
        in >> block >> kind >> n;
        counts[block + " " + kind] = n;
    }
    return counts;
}

// The same counts of a database: its record names per block record, empty
// blocks and layouts other than model space left out as the script does.
inline std::map<std::string, int> countsOf(const dxf::Database& db)
{
    std::map<std::string, int> counts;
    for (const dxf::BlockRecord& b : db.blocks) {
        if (b.isPaperSpace())
            continue;
        for (dxf::EntityId id : b.entities) {
            const dxf::Entity* e = db.entity(id);
            const std::string name = e->kind == dxf::Kind::Proxy ? e->data().name : dxf::kindDxfName(e->kind);
            counts[b.name + " " + name]++;
        }
    }
    return counts;
}

inline std::unique_ptr<dxf::Database> readOrFail(const std::string& path)
{
    std::unique_ptr<dxf::Database> db;
    const dxf::Result r = dxf::readFile(path, &db);
    EXPECT_TRUE(r.ok()) << path << ": " << r.description();
    return db;
}

inline std::vector<const dxf::Entity*> modelEntities(const dxf::Database& db)
{
    std::vector<const dxf::Entity*> out;
    if (const dxf::BlockRecord* b = db.blocks.get(db.modelSpaceId()))
        for (dxf::EntityId id : b->entities)
            out.push_back(db.entity(id));
    return out;
}

inline const dxf::Entity* firstOfKind(const dxf::Database& db, dxf::Kind kind)
{
    for (const dxf::Entity* e : modelEntities(db))
        if (e->kind == kind)
            return e;
    return nullptr;
}

} // namespace dxf_testing
