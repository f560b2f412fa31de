// The new-decal dialog: name and category, the mask and logo kinds with the
// controls each shows, the picture lists, the factor, which fields enable
// OK, and the questions before an entry or a file of the same letters is
// replaced.
#include "render/dialogs/decal_dlg.h"

#include "base/international_strings.h"
#include "render/dialogs/add_material_dlg.h"
#include "render/dialogs/render_library_dlg.h"
#include "render/render_spec.h"
#include "ui/edit_controls.h"
#include "ui/files_drop_down.h"
#include "ui/list_controls.h"
#include "ui/message_box.h"
#include "ui/standard_controls.h"

namespace {

// Collects what a new decal needs: a name, a category, a mask and a logo. The constructor lays out
// controls for the possible combinations, some in the same place, and the two show methods reveal
// those that suit the chosen mask and logo kinds. DispatchEvent sends an event to its handler,
// which copies the control's content into a member; after a handled event the members are tested
// again to switch OK on or off. OK repeats that test, asks about replacing an existing entry or
// file, and then ends the dialog with 1.
constexpr const char* kSection = "DecalDlg";

// Strings-file entries.
constexpr unsigned kOkText = 128, kCancelText = 129;
constexpr unsigned kTitleText = 5815, kNameText = 5816, kCategoryText = 5817;
constexpr unsigned kMaskText = 2392, kStencilText = 2393, kFactorText = 2395, kLogoText = 2396,
                   kLogoImageText = 2397;
constexpr unsigned kColourItem = 5819, kImageItem = 5820;
constexpr unsigned kLibraryTitle = 5821, kSystemText = 5822, kReplaceText = 6598;

constexpr short kTexturesFolder = 12, kDecalsFolder = 15;
constexpr const char* kPictureExtensions = "bmp;gif;ico;png;tga;tif;psd;";
// The first two items of a picture list are "none" and the one that brings
// a new file into the folder.
constexpr unsigned kFirstFileItem = 2;

std::string text(unsigned n)
{
    return ISTR_Text(n);
}

// Reads at most `longest` characters; the extra one is for the final null. The buffer limits
// `longest` to 255. A null field gives an empty text.
std::string editText(const qozEditControl* field, size_t longest)
{
    char buffer[256] = "";
    if (field != nullptr) field->GetText(buffer, static_cast<short>(longest + 1));
    return buffer;
}

} // namespace

// A stencil mask needs a stencil file and takes either a plain colour or a chosen picture as its
// logo. The other mask kinds need a picture logo. So a stencil with a colour logo is complete,
// while a factor with a colour logo is not.
bool DECALDLG_IsComplete(const std::string& name, const std::string& category, int maskKind, int logoKind,
                         const std::string& stencil, const std::string& logoImage)
{
    if (!ADDMAT_TextIsSafe(name.c_str()) || !ADDMAT_TextIsSafe(category.c_str())) return false;
    const bool imageLogo = logoKind == DECAL_LogoImage && !logoImage.empty();
    if (maskKind == DECAL_MaskStencil) return !stencil.empty() && (logoKind == DECAL_LogoColour || imageLogo);
    return imageLogo;
}

qozDecalDlgC::qozDecalDlgC(unsigned userData, unsigned flags)
    : qozDialog(kDialogId, text(kTitleText).c_str(), {0, 0, 250, 210}, flags, userData, kSection)
{
    // The position is kept under the section name given to the base class and is saved again by
    // the destructor.
    RestorePosition(QOZ_REF_SCREEN | QOZ_PLACE_CENTER, 0);
    AddControl(new qozTextControl(this, kNameLabel, 0, text(kNameText).c_str(), {8, 10, 78, 26}));
    m_nameField = new qozEditControl(this, kNameField, 0, "", {80, 7, 242, 28});
    AddControl(m_nameField);
    AddControl(new qozTextControl(this, kCategoryLabel, 0, text(kCategoryText).c_str(), {8, 36, 78, 52}));
    m_categoryField = new qozEditControl(this, kCategoryField, 0, "", {80, 33, 160, 54});
    AddControl(m_categoryField);
    m_categoryList = new qozDropDownControl(this, kCategoryList, 0, {164, 33, 242, 53});
    AddControl(m_categoryList);
    // Without a decal database the list stays empty, and a category can still be typed.
    if (qozRenderSpecDB* db = RENLIBDLG_GetDecalDB()) {
        char name[64] = "";
        for (const char* c = db->FindFirstCategory(name, sizeof name); c != nullptr;
             c = db->FindNextCategory(name, sizeof name))
            m_categoryList->AddItem(c);
    }
    AddControl(new qozTextControl(this, kMaskLabel, 0, text(kMaskText).c_str(), {8, 62, 78, 78}));
    m_maskList = new qozDropDownControl(this, kMaskList, 0, {80, 59, 242, 79});
    AddControl(m_maskList);
    // The handlers use the item's position as the mask kind, so this order must match the
    // DECAL_Mask values.
    for (unsigned item : {kStencilText, kFactorText, kImageItem})
        m_maskList->AddItem(text(item).c_str());
    // The suffix selects the overload that takes an index; a plain 0 could also be read as a null
    // text.
    m_maskList->SetCurItem(0u);
    AddControl(new qozTextControl(this, kStencilLabel, 0, text(kStencilText).c_str(), {8, 88, 78, 104}));
    AddControl(new qozFilesDropDownControl(this, kStencilList, 0, {80, 85, 242, 105}, nullptr, 0, 0,
                                           kTexturesFolder, ""));
    // The factor row lies over the stencil row, so _ShowMaskControls must show one of them at a
    // time.
    AddControl(new qozTextControl(this, kFactorLabel, 0, text(kFactorText).c_str(), {8, 88, 78, 104}));
    m_factorSlider = new qozSliderControl(this, kFactorSlider, 0, {80, 87, 242, 103});
    AddControl(m_factorSlider);
    m_factorSlider->SetMinMax(0.0, 1.0, 100);
    m_factorSlider->SetStepIncr(0.01);
    // A page step of 0.05 equals five single steps of 0.01.
    m_factorSlider->SetPageIncr(0.05);
    m_factorSlider->SetValue(1.0);
    AddControl(new qozTextControl(this, kLogoLabel, 0, text(kLogoText).c_str(), {8, 114, 78, 130}));
    m_logoList = new qozDropDownControl(this, kLogoList, 0, {80, 111, 242, 131});
    AddControl(m_logoList);
    // Here too the position is the kind: item 0 is the colour and item 1 the image.
    for (unsigned item : {kColourItem, kImageItem})
        m_logoList->AddItem(text(item).c_str());
    m_logoList->SetCurItem(0u);
    AddControl(new qozTextControl(this, kLogoImageLabel, 0, text(kLogoImageText).c_str(), {8, 140, 78, 156}));
    AddControl(new qozFilesDropDownControl(this, kLogoImageList, 0, {80, 137, 242, 157}, nullptr, 0, 0,
                                           kTexturesFolder, kPictureExtensions));
    // This list has the same rectangle as the one above. It serves the mask that is taken from the
    // logo, the other one the remaining mask kinds, and each keeps its own selection.
    AddControl(new qozFilesDropDownControl(this, kLogoPictureList, 0, {80, 137, 242, 157}, nullptr, 0, 0,
                                           kTexturesFolder, kPictureExtensions));
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, text(kOkText).c_str(), {96, 180, 166, 202}));
    AddControl(
        new qozPushBtnControl(this, SYS_OID_CANCEL, 0, text(kCancelText).c_str(), {172, 180, 242, 202}));
    // Nothing is filled in yet; _VerifyDlg enables OK once the entry is complete.
    DisableControl(SYS_OID_OK);
}

qozDecalDlgC::~qozDecalDlgC()
{
    SavePosition();
}

std::string qozDecalDlgC::fileChoice(unsigned id) const
{
    // The checked cast turns a missing control, or one of another class, into an empty answer.
    auto* list = dynamic_cast<qozFilesDropDownControl*>(FindControl(id));
    unsigned index = QOZ_LIST_NONE;
    char name[256] = "";
    // Items 0 and 1 are not files, so the first name that can be returned is that of item 2. An
    // empty result is what DECALDLG_IsComplete takes for no choice.
    if (list == nullptr || list->GetCurItem(&index, name, sizeof name) == 0 || index == QOZ_LIST_NONE ||
        index < kFirstFileItem)
        return {};
    return name;
}

void qozDecalDlgC::_VerifyDlg()
{
    const bool complete =
        DECALDLG_IsComplete(m_name, m_category, m_maskKind, m_logoKind, m_stencil, m_logoImage);
    EnableControl(SYS_OID_OK, complete ? 1 : 0);
}

void qozDecalDlgC::_ShowMaskControls()
{
    ShowControl(kStencilLabel, m_maskKind == DECAL_MaskStencil);
    ShowControl(kStencilList, m_maskKind == DECAL_MaskStencil);
    ShowControl(kFactorLabel, m_maskKind == DECAL_MaskFactor);
    ShowControl(kFactorSlider, m_maskKind == DECAL_MaskFactor);
    ShowControl(kLogoPictureList, m_maskKind == DECAL_MaskFromLogo);
}

void qozDecalDlgC::_ShowLogoControls()
{
    ShowControl(kLogoImageLabel, m_logoKind != DECAL_LogoColour);
    if (m_maskKind == DECAL_MaskFromLogo) {
        // The two lists share one place, so their conditions are opposites and exactly one of them
        // is visible.
        ShowControl(kLogoPictureList, m_logoKind == DECAL_LogoImage);
        ShowControl(kLogoImageList, m_logoKind != DECAL_LogoImage);
    } else if (m_maskKind == DECAL_MaskStencil) {
        ShowControl(kLogoImageList, m_logoKind == DECAL_LogoImage);
    } else {
        // A uniform factor masks an image logo only.
        m_logoList->SetCurItem(text(kImageItem).c_str());
        DisableControl(kLogoList);
        m_logoKind = DECAL_LogoImage;
        ShowControl(kLogoImageLabel, 1);
        ShowControl(kLogoImageList, 1);
    }
}

void qozDecalDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case kDialogId:
        evtDLG_Decal(event);
        break;
    case kNameField:
        evtES_Name(event);
        break;
    case kCategoryField:
        evtES_Category(event);
        break;
    case kCategoryList:
        evtDD_Category(event);
        break;
    case kMaskList:
        evtDD_MaskMode(event);
        break;
    case kLogoList:
        evtDD_LogoMode(event);
        break;
    case kStencilList:
        evtDD_MaskStencil(event);
        break;
    case kLogoImageList:
    case kLogoPictureList:
        evtDD_LogoImage(id, event);
        break;
    case kFactorSlider:
        evtSLD_MaskData(event);
        break;
    case SYS_OID_OK:
        evtSYS_OID_OK(event);
        break;
    default:
        break;
    }
    // The check hangs on the handled mark, so a handler that changes a member must set it, or OK
    // keeps its old state.
    if (event.IsHandled()) _VerifyDlg();
}

void qozDecalDlgC::evtDLG_Decal(qozEvent& event)
{
    if (event.group != EVTGRP_DIALOG) return;
    if (event.reason == EVT_DLG_INIT) {
        // The fields accept no more than the handlers later read, so typed text is not cut off.
        m_nameField->SetTextMax(short(kNameLength));
        m_categoryField->SetTextMax(short(kCategoryLength));
        _ShowMaskControls();
        _ShowLogoControls();
        event.SetHandled();
    } else if (event.reason == EVT_DLG_DRAW) {
        event.SetHandled();
    }
}

void qozDecalDlgC::evtES_Name(qozEvent& event)
{
    if (event.reason != EVT_EDIT_TEXTCHANGE) return;
    m_name = editText(m_nameField, kNameLength);
    event.SetHandled();
}

void qozDecalDlgC::evtES_Category(qozEvent& event)
{
    if (event.reason != EVT_EDIT_TEXTCHANGE) return;
    // A text put in by evtDD_Category is skipped, as that handler has already stored the category
    // and the list shows it.
    if (m_categoryField->QryAPISetText() == 0) {
        m_category = editText(m_categoryField, kCategoryLength);
        // The list follows the typing: a text equal to a known category selects it, and another or
        // an empty text clears the selection.
        if (m_category.empty() || m_categoryList->SetCurItem(m_category.c_str()) == 0)
            m_categoryList->SetCurItem(QOZ_LIST_NONE);
    }
    event.SetHandled();
}

void qozDecalDlgC::evtDD_Category(qozEvent& event)
{
    if (event.reason != EVT_LIST_SELCHANGE) return;
    char chosen[kCategoryLength + 1] = "";
    if (m_categoryList->GetCurItem(chosen, sizeof chosen) != 0) {
        // The member is set here because evtES_Category ignores the text change that SetText
        // causes.
        m_category = chosen;
        m_categoryField->SetText(chosen);
    }
    event.SetHandled();
}

void qozDecalDlgC::evtDD_MaskMode(qozEvent& event)
{
    if (event.reason != EVT_LIST_SELCHANGE) return;
    event.SetHandled();
    unsigned item = QOZ_LIST_NONE;
    // Choosing the current kind again changes nothing, so the logo controls are not reset.
    if (m_maskList->GetCurItem(&item) == 0 || item == QOZ_LIST_NONE || int(item) == m_maskKind) return;
    m_maskKind = int(item);
    if (m_maskKind == DECAL_MaskFromLogo) {
        m_logoKind = DECAL_LogoImage;
        m_logoList->SetCurItem(1u);
        DisableControl(kLogoList);
        // The picture is read again from the list about to be shown. Otherwise OK could go by a
        // file chosen in the list that is now hidden.
        m_logoImage = fileChoice(kLogoPictureList);
    } else {
        // This must come before _ShowLogoControls, which disables the logo list again when the new
        // mask is a factor.
        EnableControl(kLogoList, 1);
        m_logoImage = fileChoice(kLogoImageList);
    }
    _ShowLogoControls();
    _ShowMaskControls();
}

void qozDecalDlgC::evtDD_LogoMode(qozEvent& event)
{
    if (event.reason != EVT_LIST_SELCHANGE) return;
    event.SetHandled();
    unsigned item = QOZ_LIST_NONE;
    if (m_logoList->GetCurItem(&item) == 0 || item == QOZ_LIST_NONE || int(item) == m_logoKind) return;
    // A picture chosen earlier stays in m_logoImage when the logo becomes a colour. It does no
    // harm to the check, which looks at the logo kind first, and it counts again on switching
    // back.
    m_logoKind = int(item);
    _ShowLogoControls();
}

void qozDecalDlgC::evtDD_MaskStencil(qozEvent& event)
{
    if (event.reason != EVT_LIST_SELCHANGE) return;
    m_stencil = fileChoice(kStencilList);
    event.SetHandled();
}

void qozDecalDlgC::evtDD_LogoImage(unsigned id, qozEvent& event)
{
    if (event.reason != EVT_LIST_SELCHANGE) return;
    // Both picture lists arrive here, and the id tells which of them to read.
    m_logoImage = fileChoice(id);
    event.SetHandled();
}

void qozDecalDlgC::evtSLD_MaskData(qozEvent& event)
{
    // The test relies on the slider reasons being numbered in one run from the value change to the
    // page step right.
    if (event.group != EVTGRP_SLIDER || event.reason < EVT_SLIDER_VALCHANGE ||
        event.reason > EVT_SLIDER_PAGE_RIGHTDN)
        return;
    double value = m_factor;
    // If the slider gives no value, the factor keeps the last good one.
    if (m_factorSlider->GetValue(value) != 0) m_factor = value;
    event.SetHandled();
}

bool qozDecalDlgC::mayReplace()
{
    return ADDMAT_MayReplace(*this, RENLIBDLG_GetDecalDB(), kDecalsFolder, m_category, m_name, ".kxd",
                             {text(kSystemText), text(kLibraryTitle), text(kReplaceText), text(kLibraryTitle)},
                             m_replaced);
}

void qozDecalDlgC::evtSYS_OID_OK(qozEvent& event)
{
    if (event.reason != EVT_PUSHBTN_HIT) return;
    event.SetHandled();
    // Completeness is tested first, so the user is not asked about replacing something for an
    // unfinished entry. When the replacement is refused, the dialog stays open with its contents
    // and another name can be entered.
    if (!DECALDLG_IsComplete(m_name, m_category, m_maskKind, m_logoKind, m_stencil, m_logoImage) ||
        !mayReplace())
        return;
    Terminate(1);
}
