// The solid pages of the object editing dialog by class name.
#include "dialogs/edit_object/solid_page_table.h"

#include <cstring>

#include "dialogs/edit_object/primitive_pages.h"
#include "dialogs/edit_object/profile_pages.h"
#include "dialogs/edit_object/view_pages.h"

namespace {

// Creates a solid page from its class name. Each table entry pairs a name with an instance of this
// template, which builds that page and returns it as the common base, and EDITDLG_MakeSolidPage
// searches the table and calls the match. A page class fits in if it derives from
// qozEntEditCtlPage and can be constructed from dialog, tab name and user data.
template <class Page>
std::unique_ptr<qozEntEditCtlPage> make(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData)
{
    return std::make_unique<Page>(dialog, tabName, userData);
}

// A plain function pointer, not a std::function, lets the whole table be constexpr.
struct Maker {
    const char* className;
    std::unique_ptr<qozEntEditCtlPage> (*make)(qozEntEditDlgC*, const char*, uintptr_t);
};

// The names are spelled out by hand and the compiler does not compare them with the template
// argument beside them, so both must be changed together.
constexpr Maker kMakers[] = {
    {"qozSolSphereEditPage", make<qozSolSphereEditPage>},
    {"qozSolBlockEditPage", make<qozSolBlockEditPage>},
    {"qozSolSlabEditPage", make<qozSolSlabEditPage>},
    {"qozSolCylinderEditPage", make<qozSolCylinderEditPage>},
    {"qozSolConeEditPage", make<qozSolConeEditPage>},
    {"qozSolTorusEditPage", make<qozSolTorusEditPage>},
    {"qozSolPyramidEditPage", make<qozSolPyramidEditPage>},
    {"qozSolPrismEditPage", make<qozSolPrismEditPage>},
    {"qozSolEllipsoidEditPage", make<qozSolEllipsoidEditPage>},
    {"qozSolExtrudeEditPage", make<qozSolExtrudeEditPage>},
    {"qozSolLatheEditPage", make<qozSolLatheEditPage>},
    {"qozSolSweepEditPage", make<qozSolSweepEditPage>},
    {"qozSolPipeEditPage", make<qozSolPipeEditPage>},
    {"qozSolLoftEditPage", make<qozSolLoftEditPage>},
    {"qozSolCutoutEditPage", make<qozSolCutoutEditPage>},
    {"qozSolAddonEditPage", make<qozSolAddonEditPage>},
    {"qozSolPartingEditPage", make<qozSolPartingEditPage>},
    {"qozSolSketchEditPage", make<qozSolSketchEditPage>},
    {"qozDcmOffsetEditPage", make<qozDcmOffsetEditPage>},
    {"qozAuxViewEditPage", make<qozAuxViewEditPage>},
    {"qozAssemblyEditPage", make<qozAssemblyEditPage>},
    {"qozCurSurfProjEditPage", make<qozCurSurfProjEditPage>},
};

} // namespace

// Names must match exactly, including case. A null or unlisted name gives a null pointer, which
// the caller has to expect; otherwise the caller owns the new page.
std::unique_ptr<qozEntEditCtlPage> EDITDLG_MakeSolidPage(qozEntEditDlgC* dialog, const char* className,
                                                         const char* tabName, uintptr_t userData)
{
    if (className == nullptr)
        return nullptr;
    for (const Maker& m : kMakers)
        if (std::strcmp(m.className, className) == 0)
            return m.make(dialog, tabName, userData);
    return nullptr;
}
