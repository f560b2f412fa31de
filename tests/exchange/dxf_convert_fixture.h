// The DXF converters' tests' world: the exchange world with the converters
// installed, the drawings our ezdxf script writes (made once for all test
// processes, as the drawing layer's fixtures are), a list for the new
// entities and the conversion context over a drawing.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "annotation/text_outlines.h"
#include "dxf/database.h"
#include "dxf/dxf_testing.h"
#include "dxf/reader.h"
#include "entities/core/entity_list.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/solid_install.h"
#include "entities/surfaces/mesh.h"
#include "entities/surfaces/surface_install.h"
#include "exchange/dxf_dumpers.h"
#include "exchange_fixture.h"
#include "kernel/kernel.h"
#include "support/log_capture.h"

namespace dxfconvert_testing {

// The unit cube of the translator's tests as SAT text (dxf_convert_cube.cpp).
std::string cubeSat();

// The folder of the converters' drawings and the points ezdxf printed for
// them ("case x y z" lines), made once a script text.
struct ConversionFixtures {
    std::string folder;
    std::multimap<std::string, Pt3D> points;
};

inline const ConversionFixtures& conversionFixtures()
{
    static const ConversionFixtures fixtures = [] {
        ConversionFixtures f;
        const std::string script = dxf_testing::script("make_conversion_fixtures.py");
        const std::string text = testing_support::readFile(script) + cubeSat();
        char name[64];
        std::snprintf(name, sizeof name, "dxf-convert-%016zx", std::hash<std::string>{}(text));
        const std::filesystem::path target = std::filesystem::current_path() / name;
        if (!std::filesystem::exists(target / "done")) {
            std::string pattern = (std::filesystem::current_path() / "dxf-convert-new-XXXXXX").string();
            if (!::mkdtemp(pattern.data())) return f;
            std::ofstream(pattern + "/cube.sat") << cubeSat();
            const std::string out = dxf_testing::runScript("make_conversion_fixtures.py", {pattern, pattern + "/cube.sat"});
            std::ofstream(pattern + "/points.txt") << out;
            std::ofstream(pattern + "/done") << "made\n";
            std::error_code ec;
            std::filesystem::rename(pattern, target, ec);
            if (ec) std::filesystem::remove_all(pattern, ec);  // another process was first
        }
        f.folder = target.string();
        for (const std::string& line : dxf_testing::lines(testing_support::readFile(f.folder + "/points.txt"))) {
            std::istringstream in(line);
            std::string key;
            Pt3D p;
            if (in >> key >> p.x >> p.y >> p.z) f.points.emplace(key, p);
        }
        return f;
    }();
    return fixtures;
}

inline bool near(Pt3D a, Pt3D b, double tolerance = 1e-9) { return (a - b).length() <= tolerance; }

class DxfConvertTest : public exchange_testing::ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        if (HasFatalFailure()) return;
        makersSaved = KERNEL_EntityMakers();
        readersSaved = KERNEL_CurveReaders();
        fieldsSaved = KERNEL_FeatureFields();
        upcallsSaved = KERNEL_EntityUpcalls();
        CURVE_InstallHooks();
        SURF_InstallHooks();
        MESH_InstallHooks();
        SOLIDS_InstallHooks();
        ASSERT_TRUE(TEXT_LoadStickFont(std::string(KESTRO_TEST_DATA) + "/../../resources/plotter.txt"));
        ASSERT_TRUE(registry.initialize());
        newEntities = std::make_unique<EntListClass>();
    }
    void TearDown() override
    {
        context.reset();
        if (newEntities) newEntities->FreeList(1);
        newEntities.reset();
        registry.uninitialize();
        KERNEL_EntityMakers() = makersSaved;
        KERNEL_CurveReaders() = readersSaved;
        KERNEL_FeatureFields() = fieldsSaved;
        KERNEL_EntityUpcalls() = upcallsSaved;
        ExchangeTest::TearDown();
    }
    // Reads a drawing of the fixtures and makes the context over it.
    void open(const std::string& file)
    {
        db = dxf_testing::readOrFail(conversionFixtures().folder + "/" + file);
        ASSERT_NE(db, nullptr);
        context = std::make_unique<DxfImportContext>(*db, newEntities.get());
    }
    // The entities of a case: those on the layer of its name in model space.
    std::vector<const dxf::Entity*> onLayer(const std::string& name) const
    {
        std::vector<const dxf::Entity*> out;
        for (const dxf::Entity* e : dxf_testing::modelEntities(*db))
            if (db->layerNameOf(*e) == name) out.push_back(e);
        return out;
    }
    const dxf::Entity& only(const std::string& layer) const
    {
        static const dxf::Entity none;
        const auto found = onLayer(layer);
        EXPECT_EQ(found.size(), 1u) << layer;
        return found.empty() ? none : *found.front();
    }
    // Converts through the registry; the result is kept for the test's end.
    EntData* convert(const dxf::Entity& e)
    {
        const EntityDumper* dumper = DXF_DumperFor(e.kind);
        EXPECT_NE(dumper, nullptr);
        if (dumper == nullptr) return nullptr;
        DumpResult r = dumper->dump(*context, e);
        if (r.entity != nullptr) newEntities->Insert(r.entity);
        return r.entity;
    }
    long listed() const
    {
        long n = 0;
        for (EntListElement* el = newEntities->GetFirst(); el != nullptr; el = el->Next()) ++n;
        return n;
    }

    KernelEntityMakers makersSaved;
    KernelCurveReaders readersSaved;
    KernelFeatureFields fieldsSaved;
    KernelEntityUpcalls upcallsSaved;
    ExProtocolExtension registry;
    std::unique_ptr<EntListClass> newEntities;
    std::unique_ptr<dxf::Database> db;
    std::unique_ptr<DxfImportContext> context;
};

}  // namespace dxfconvert_testing
