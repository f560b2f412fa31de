// The mesh exchange tests' world: the exchange world with the kernel, the
// solids, curves and meshes installed, preferences of the test's own, a
// tolerance dialog answered at once (OK unless told), and small meshes,
// cubes and cylinders made in the document.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "base/prefs.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_install.h"
#include "entities/surfaces/mesh.h"
#include "entities/surfaces/surface_install.h"
#include "exchange/stl_files.h"
#include "exchange_fixture.h"
#include "kernel/kernel.h"
#include "platform/event_pump.h"
#include "tools/surfaces/mesh_params_dialog.h"
#include "ui/dialog.h"

namespace exchange_testing {

// What the tolerance dialog is answered with, and how often it came up.
inline int gDialogs = 0;
inline short gDialogAnswer = 1;

inline void answerMeshParams()
{
    qozList& list = DLGC_ActiveDialogList();
    for (long i = list.Count() - 1; i >= 0; --i) {
        auto* d = static_cast<qozDialog*>(list.Data(i));
        if (d == nullptr || !d->IsManaged() || d->IsTerminated() != 0) continue;
        if (dynamic_cast<qozMeshParamsDlgC*>(d) != nullptr) ++gDialogs;
        d->Terminate(dynamic_cast<qozMeshParamsDlgC*>(d) != nullptr ? gDialogAnswer : 0);
        return;
    }
}

class MeshExchangeTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        if (HasFatalFailure()) return;
        ent = ENT_Hooks();
        kernelUp = KERNEL_EntityUpcalls();
        makers = KERNEL_EntityMakers();
        fields = KERNEL_FeatureFields();
        readers = KERNEL_CurveReaders();
        savedPrefs = prefs;
        ownPrefs = std::make_unique<UserPrefs>();
        prefs = ownPrefs.get();
        GEI_ResetACISId();
        GEI_CleanUp();
        GEI_Init();
        GEI_InitFacetter(1);
        CURVE_InstallHooks();
        SOLIDS_InstallHooks();
        MESH_InstallHooks();
        gDialogs = 0;
        gDialogAnswer = 1;
        SYS_SetTickHook(answerMeshParams);
        stl_ScaleUnits = 1;
        // No other tool was chosen: the tolerance dialog waits for its answer.
        NewOption = 0;
    }
    void TearDown() override
    {
        SYS_SetTickHook(nullptr);
        clearDocument();
        prefs = savedPrefs;
        ENT_Hooks() = ent;
        KERNEL_EntityUpcalls() = kernelUp;
        KERNEL_EntityMakers() = makers;
        KERNEL_FeatureFields() = fields;
        KERNEL_CurveReaders() = readers;
        stl_ScaleUnits = 1;
        ExchangeTest::TearDown();
    }
    void clearDocument()
    {
        std::vector<EntData*> all;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) all.push_back(el->Data());
        for (EntData* e : all) {
            thelist->Remove(e);
            delete e;
        }
    }
    // A mesh of the corner lists over the vertices, one normal a facet from
    // `normals` (or the facet's own by the right-hand rule).
    MeshClass* addMesh(const std::vector<Pt3D>& vertices, const std::vector<std::vector<int>>& facets,
                       const std::vector<Pt3D>& normals = {}, const char* name = "Cube")
    {
        auto* mesh = new MeshClass();
        mesh->AssignVertex(vertices.data(), long(vertices.size()));
        std::vector<FacetStruct> f;
        std::vector<Pt3D> n;
        for (const auto& corners : facets) {
            FacetStruct s{};
            for (int k = 0; k < 4; ++k) {
                s.vIndex[k] = k < int(corners.size()) ? corners[size_t(k)] : -1;
                s.nIndex[k] = k < int(corners.size()) ? int32_t(n.size()) : -1;
            }
            if (normals.empty()) {
                const Pt3D a = vertices[size_t(corners[0])], b = vertices[size_t(corners[1])],
                           c = vertices[size_t(corners[2])];
                const Pt3D u = b - a, w = c - a;
                n.emplace_back(u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x);
            } else {
                n.push_back(normals[f.size()]);
            }
            f.push_back(s);
        }
        mesh->AssignNormals(n.data(), long(n.size()));
        mesh->AssignFacets(f.data(), long(f.size()));
        mesh->SetName(name);
        mesh->Regen();
        thelist->Insert(mesh);
        return mesh;
    }
    // A cube of side `s` from the origin as six outward quads.
    MeshClass* addCube(double s = 2)
    {
        const std::vector<Pt3D> v = {{0, 0, 0}, {s, 0, 0}, {s, s, 0}, {0, s, 0},
                                     {0, 0, s}, {s, 0, s}, {s, s, s}, {0, s, s}};
        return addMesh(v, {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}});
    }
    SolidClass* addCylinder(double radius, double height)
    {
        auto* s = new SolidClass();
        s->m_flags.SetSubType(140);
        s->data.xAxis = Pt3D(1, 0, 0), s->data.yAxis = Pt3D(0, 1, 0);
        const Pt3D base(0, 0, 0);
        s->AssignPts(&base, 1);
        s->data.values[0] = radius, s->data.values[1] = 1, s->data.values[2] = radius;
        s->data.values[3] = height;
        EXPECT_EQ(GEI_CylinderSolid(s), 1);
        thelist->Insert(s);
        s->CalcFacets();
        return s;
    }
    std::vector<MeshClass*> meshes() const { return liveOfType<MeshClass>(ENT_MESH); }
    std::string bytesOf(const std::string& name) const { return filecmd_testing::readBytes(pathOf(name)); }
    void setUnit(short unit) { prefs->unitGroup->UnitType = unit; }
    // Only the meshes read back stay in the document.
    std::vector<MeshClass*> readBack(const std::string& name, short units)
    {
        clearDocument();
        EXPECT_EQ(STL_Read(specFor(name), units), 1) << name;
        return meshes();
    }

    EntHooks ent;
    KernelEntityUpcalls kernelUp;
    KernelEntityMakers makers;
    KernelFeatureFields fields;
    KernelCurveReaders readers;
    UserPrefs* savedPrefs = nullptr;
    std::unique_ptr<UserPrefs> ownPrefs;
};

}  // namespace exchange_testing
