// The fixture of the solid tools' tests: the curve tools' fixture (windows,
// a document, the shipped strings, undo, the QuickBar, the tools palette and
// the palettes' start-up) with the solids installed and the solids palette
// built by the start-up; the remembered values (the primitive and the
// profile tools') at their inch start, the
// prompt line's messages caught.
#pragma once

#include <string>
#include <vector>

#include "entities/solids/solid_install.h"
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
