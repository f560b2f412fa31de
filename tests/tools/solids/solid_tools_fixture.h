// The fixture of the solid tools' tests: the curve tools' fixture (windows,
// a document, the shipped strings, undo, the QuickBar, the tools palette and
// the palettes' start-up) with the solids installed and the solids palette
// built by the start-up; the remembered values (the primitive and the
// profile tools') at their inch start, the
// prompt line's messages caught.
#pragma once

#include <string>
#include <vector>

#include "display/view.h"
#include "entities/core/entity_hooks.h"
#include "entities/solids/solid_install.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "tools/curves/curve_tool_fixture.h"
#include "tools/solids/primitive_tools.h"
#include "tools/solids/profile_tools.h"
#include "tools/solids/solid_palettes.h"
#include "tools/solids/solid_tool_values.h"
#include "tools/solids/solid_tools_install.h"
#include "ui/dialog.h"

namespace soltools_testing {

inline std::vector<std::string>& prompts()
{
    static std::vector<std::string> list;
    return list;
}

// A click on a face hits it through the kernel, which reports it through
// these upcalls, as the program installs them; the ones before come back
// when the object goes.
class KernelClickPicks {
public:
    KernelClickPicks() : savedPicks(KERNEL_PickUpcalls()), savedViewToMod(ENT_Hooks().viewToMod)
    {
        KernelPickUpcalls& pick = KERNEL_PickUpcalls();
        pick.pickBits = [](const SelectStruct& r) { return static_cast<long>(r.pickParts); };
        pick.setPickKind = [](SelectInfoStruct* r, short kind) {
            if (r != nullptr) r->kind = static_cast<unsigned char>(kind);
        };
        pick.storeFacePick = [](SelectInfoStruct* r, const KernelFacePick& face) {
            if (r == nullptr) return;
            r->ent = face.object;
            r->kind = PICK_KIND_FACE;
            r->params[0] = face.u;
            r->params[1] = face.v;
            r->partCount = 0;
            for (long i = 0; i < face.count && i < 10 && i < r->partCapacity && r->partIds != nullptr; ++i) {
                r->points[i] = face.points[i];
                r->partIds[r->partCount++] = face.ids[i];
            }
        };
        ENT_Hooks().viewToMod = [](double x, double y, double z, double* mx, double* my, double* mz) {
            curview->ViewToMod(x, y, z, mx, my, mz);
        };
        pick.viewEyeAndReference = [](Pt3D* eye, Pt3D* ref) {
            if (curview == nullptr) return false;
            *eye = curview->data.eyePt;
            *ref = curview->data.refPt;
            return true;
        };
    }
    ~KernelClickPicks()
    {
        KERNEL_PickUpcalls() = savedPicks;
        ENT_Hooks().viewToMod = savedViewToMod;
    }
    KernelClickPicks(const KernelClickPicks&) = delete;
    KernelClickPicks& operator=(const KernelClickPicks&) = delete;

private:
    KernelPickUpcalls savedPicks;
    void (*savedViewToMod)(double, double, double, double*, double*, double*);
};

class SolidToolsTest : public linetool_testing::LineToolBase {
protected:
    void SetUp() override
    {
        SOLIDTOOLS_InstallHooks();
        LineToolBase::SetUp();
        SOLIDS_InstallHooks();
        SOLIDTOOLS_ResetValues();
        SOLIDCRV_ResetValues();
        resetPrimitiveTools();
        gQBarEnt = nullptr;
        prompts().clear();
        savedPrompt = DLGC_Hooks().promptMessage;
        DLGC_Hooks().promptMessage = [](short, short, const char* text) { prompts().push_back(text ? text : ""); };
    }
    void TearDown() override
    {
        DLGC_Hooks().promptMessage = savedPrompt;
        SOLIDTOOLS_EngineQuery() = GEI_GetEngineID;
        SOLIDTOOLS_ResetValues();
        SOLIDCRV_ResetValues();
        resetPrimitiveTools();
        gQBarEnt = nullptr;
        LineToolBase::TearDown();
        POPUP_ForgetBuilders();
    }
    // The primitive tools' sizes, `first` flags and methods at their start.
    static void resetPrimitiveTools()
    {
        PRIMTOOLS_ResetValues();
        LastSphereSelect = 0, LastBlockSelect = 2, LastCylinderSelect = 1, LastConeSelect = 2;
        LastTorusSelect = 1, LastPrismSelect = 2, LastPyramidSelect = 2, LastEllipsoidSelect = 0;
        qBarModifyEnt = nullptr;
    }
    // Deletes the six solid palettes (the others stay) and builds them anew.
    static void rebuildSolidPalettes()
    {
        deleteSolidPalettes();
        SOLID_MenuCreate();
    }
    static void deleteSolidPalettes()
    {
        for (PopUpClass* p : {local_popup, utils_popup, features_popup, profiles_popup, primitives_popup, solids_popup})
            delete p;
        SOLID_ForgetMenus();
    }
    void (*savedPrompt)(short, short, const char*) = nullptr;
};

} // namespace soltools_testing
