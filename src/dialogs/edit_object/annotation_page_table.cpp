// The annotation pages of the object editing dialog by class name.
#include "dialogs/edit_object/annotation_page_table.h"

#include <cstring>

#include "dialogs/edit_object/annotation_pages.h"
#include "dialogs/edit_object/dimension_kind_pages.h"
#include "dialogs/edit_object/dimension_page.h"

namespace {

template <class Page>
std::unique_ptr<qozEntEditCtlPage> make(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData)
{
    return std::make_unique<Page>(dialog, tabName, userData);
}

struct Maker {
    const char* className;
    std::unique_ptr<qozEntEditCtlPage> (*make)(qozEntEditDlgC*, const char*, uintptr_t);
};

constexpr Maker kMakers[] = {
    {"qozDimEditPage", make<qozDimEditPage>},
    {"qozDimBalloonEditPage", make<qozDimBalloonEditPage>},
    {"qozDimCenterEditPage", make<qozDimCenterEditPage>},
    {"qozDimSectionEditPage", make<qozDimSectionEditPage>},
    {"qozDimGDTEditPage", make<qozDimGDTEditPage>},
    {"qozTextEditPage", make<qozTextEditPage>},
    {"qozSymbolEditPage", make<qozSymbolEditPage>},
    {"qozHatchEditPage", make<qozHatchEditPage>},
    {"qozImageEditPage", make<qozImageEditPage>},
};

} // namespace

std::unique_ptr<qozEntEditCtlPage> EDITDLG_MakeAnnotationPage(qozEntEditDlgC* dialog, const char* className,
                                                              const char* tabName, uintptr_t userData)
{
    if (className == nullptr)
        return nullptr;
    for (const Maker& m : kMakers)
        if (std::strcmp(m.className, className) == 0)
            return m.make(dialog, tabName, userData);
    return nullptr;
}
