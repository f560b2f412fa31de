// The object editing dialog's line-pattern list, told of imported patterns.
#include "dialogs/entity_edit_fonts.h"

#include "dialogs/edit_object/attributes_page.h"
#include "dialogs/edit_object/edit_dialog.h"

short DLG_EntEditFontTableAddItem(const char* name)
{
    if (pTheEntEditDlg == nullptr || pTheEntEditDlg->CommonPage() == nullptr)
        return 0;
    return pTheEntEditDlg->CommonPage()->AddFontItem(name);
}
