// The fixture of the bill of materials' tests: the drawing views' fixture
// with a home and an installation of the test's own (holding the shipped
// definition files), and helpers that make parts and attach sets to them.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "base/file_system.h"
#include "base/qoz_list.h"
#include "drawing/attributes.h"
#include "drawing/bom_table.h"
#include "drawing_fixture.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/links.h"
#include "entities/curves/line.h"
#include "entities/solids/solid.h"
#include "kernel/kernel.h"
#include "support/temp_home.h"

namespace bom_testing {

struct FieldSpec {
    const char* label;
    short kind;
};

class BomTest : public drawing_testing::ModelDrawingTest {
protected:
    void SetUp() override
    {
        ModelDrawingTest::SetUp();
        m_oldApp = SYS_QueryInstallFolder(nullptr, 0);
        const std::string install = m_home.file("install/");
        std::filesystem::create_directories(install + "BOM");
        for (const auto& entry : std::filesystem::directory_iterator(KESTRO_RESOURCES "/BOM"))
            std::filesystem::copy_file(entry.path(), install + "BOM/" + entry.path().filename().string());
        SYS_SetAppPath(install);
        FILE_ResetFolderState();
        m_bomHooks = BOM_Hooks();
        BOM_Hooks() = BomHooks{};
        // Without associative history a solid is its own part.
        m_entHooks = ENT_Hooks();
        ENT_Hooks().hasAssoc = [] { return associative; };
        associative = false;
    }
    void TearDown() override
    {
        BOM_Hooks() = m_bomHooks;
        ENT_Hooks() = m_entHooks;
        ENT_RegisterKind(ENT_ATTRIBUTE, nullptr);
        SYS_SetAppPath(m_oldApp);
        FILE_ResetFolderState();
        ModelDrawingTest::TearDown();
    }

    // A definition (not in the document) of the fields.
    static std::unique_ptr<AttributeClass> definition(const char* name, std::initializer_list<FieldSpec> fields)
    {
        auto d = std::make_unique<AttributeClass>();
        d->SetSetName(name);
        for (const FieldSpec& f : fields) d->Add(f.label, f.kind);
        return d;
    }
    LineClass* line(Pt3D a, Pt3D b)
    {
        auto* l = new LineClass(a, b);
        list.Insert(l);
        return l;
    }
    SolidClass* solid(BODY* body)
    {
        auto* s = new SolidClass();
        GEI_AssignBody(s, body, 0);
        list.Insert(s);
        return s;
    }
    // A copy of the definition attached under the part, with the values and
    // texts given per field (missing ones keep the definition's).
    AttributeClass* attach(EntData* part, const AttributeClass& d, std::vector<double> values = {},
                           std::vector<std::string> texts = {})
    {
        auto* set = static_cast<AttributeClass*>(const_cast<AttributeClass&>(d).Copy(Matrix4()));
        for (size_t i = 0; i < values.size(); ++i) set->SetValue(static_cast<long>(i), values[i]);
        for (size_t i = 0; i < texts.size(); ++i) set->SetText(static_cast<long>(i), texts[i].c_str());
        list.Insert(set);
        LINK_AddPCLink(part, set, LINK_ATT_BOM, 0, 1);
        return set;
    }
    static std::vector<AttributeClass*> setsOf(const qozList& sets)
    {
        std::vector<AttributeClass*> out;
        for (long i = 0; i < sets.Count(); ++i) out.push_back(ATT_Cast(static_cast<EntData*>(sets.Data(i))));
        return out;
    }

    testing_support::TempHome m_home;
    static inline bool associative = false;

private:
    EntHooks m_entHooks;
    std::string m_oldApp;
    BomHooks m_bomHooks;
};

}  // namespace bom_testing
