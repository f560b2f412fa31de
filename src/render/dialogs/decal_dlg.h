// The modal dialog that collects a new decal of the decal library: its
// name and category (which make its file's name, so they are checked as the
// add-material dialog checks them), how its mask is made (a stencil image,
// a uniform factor or the logo image's own mask) and its logo (a plain
// colour or an image). The dialog changes nothing: its caller reads the
// fields after OK.
#pragma once

#include <string>

#include "ui/dialog.h"

class qozDropDownControl;
class qozEditControl;
class qozFilesDropDownControl;
class qozSliderControl;

// The mask and logo kinds.
enum : int { DECAL_MaskStencil = 0, DECAL_MaskFactor = 1, DECAL_MaskFromLogo = 2 };
enum : int { DECAL_LogoColour = 0, DECAL_LogoImage = 1 };

// Whether the fields make a decal: a safe name and category, and the
// pictures the kinds need (a stencil for the stencil mask, a logo image for
// an image logo; the factor and the logo's own mask need an image logo).
bool DECALDLG_IsComplete(const std::string& name, const std::string& category, int maskKind, int logoKind,
                         const std::string& stencil, const std::string& logoImage);

class qozDecalDlgC : public qozDialog {
  public:
    static constexpr unsigned kDialogId = 100, kNameLabel = 101, kNameField = 102, kCategoryLabel = 103,
                              kCategoryField = 104, kCategoryList = 105, kMaskLabel = 106, kMaskList = 107,
                              kStencilLabel = 108, kStencilList = 109, kFactorLabel = 111,
                              kFactorSlider = 112, kLogoLabel = 113, kLogoList = 114, kLogoImageLabel = 115,
                              kLogoImageList = 116, kLogoPictureList = 117;
    static constexpr size_t kNameLength = 62, kCategoryLength = 30;

    // The browser passes (0, 1): 1 makes the dialog modal.
    qozDecalDlgC(unsigned userData, unsigned flags);
    ~qozDecalDlgC() override;
    qozDecalDlgC(const qozDecalDlgC&) = delete;
    qozDecalDlgC& operator=(const qozDecalDlgC&) = delete;

    void DispatchEvent(unsigned id, qozEvent& event) override;

    const std::string& Name() const { return m_name; }
    const std::string& Category() const { return m_category; }
    int MaskKind() const { return m_maskKind; }
    int LogoKind() const { return m_logoKind; }
    double Factor() const { return m_factor; }
    const std::string& StencilFile() const { return m_stencil; }
    const std::string& LogoImageFile() const { return m_logoImage; }
    // After OK: the library file the user agreed to replace, empty for none.
    const std::string& ReplacedFile() const { return m_replaced; }

    // Enables OK exactly when the fields make a decal.
    void _VerifyDlg();

  private:
    void evtDLG_Decal(qozEvent& event);
    void evtES_Name(qozEvent& event);
    void evtES_Category(qozEvent& event);
    void evtDD_Category(qozEvent& event);
    void evtDD_MaskMode(qozEvent& event);
    void evtDD_LogoMode(qozEvent& event);
    void evtDD_MaskStencil(qozEvent& event);
    void evtDD_LogoImage(unsigned id, qozEvent& event);
    void evtSLD_MaskData(qozEvent& event);
    void evtSYS_OID_OK(qozEvent& event);
    void _ShowMaskControls();
    void _ShowLogoControls();
    bool mayReplace();
    std::string fileChoice(unsigned id) const;

    qozEditControl* m_nameField = nullptr;
    qozEditControl* m_categoryField = nullptr;
    qozDropDownControl* m_categoryList = nullptr;
    qozDropDownControl* m_maskList = nullptr;
    qozDropDownControl* m_logoList = nullptr;
    qozSliderControl* m_factorSlider = nullptr;
    std::string m_name, m_category;
    int m_maskKind = DECAL_MaskStencil;
    int m_logoKind = DECAL_LogoColour;
    double m_factor = 1.0;
    std::string m_stencil, m_logoImage, m_replaced;
};
