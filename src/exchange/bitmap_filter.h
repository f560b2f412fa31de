// The bitmap import filter: one image file placed in the drawing as a
// picture, one image pixel to one window pixel at view scale 100, anchored
// by its lower-left corner or its centre at the model origin's projection
// or at the construction plane's origin.
#pragma once

#include <string>

#include "base/math/pt3d.h"
#include "exchange/file_filter.h"

class qozCheckBtnControl;
class qozCtlPage;
class qozDropDownControl;
class qozTextControl;
class ViewClass;

// The four corners of a w x h picture (upper-left, lower-right, lower-left,
// upper-right) in the view: its size in window pixels is w and h times the
// view scale over 100, truncated, from the model origin's window position
// to the right and up; `centred` moves its centre there, `onPlane` then
// moves the anchor to `planeOrigin`. Worked out in model units in double
// precision, so that any image at any zoom lands where the rule puts it.
void BMP_PictureCorners(const ViewClass& view, long w, long h, bool centred, bool onPlane, const Pt3D& planeOrigin,
                        Pt3D corners[4]);

class qozBMPFilterC : public qozFileFilterC {
public:
    static constexpr short kBitmapType = 73;
    static constexpr unsigned kTypeList = 7300;
    static constexpr unsigned kCentreBox = 7301;
    static constexpr unsigned kPlaneBox = 7302;

    qozBMPFilterC(qozIOFilesDlgC* owner, qozCtlPage* page, const char* tagLine);

    // The file type of the chosen image type (66 before any choice).
    short GetFileType() const override;
    short Activate(short import) override;
    short Deactivate() override;
    // A choice in the type list names the image type.
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void SaveSettings() override;
    void RestoreSettings() override;
    // 1 when the picture was placed; 0 when the choice was cancelled or the
    // image could not be read (reported, nothing added).
    short Import(FileNameSpec* file) override;
    // Pictures decode their own files.
    bool ReaderExists() const override { return true; }

    qozDropDownControl* TypeList() const { return typeList; }
    qozCheckBtnControl* CentreBox() const { return centreBox; }
    qozCheckBtnControl* PlaneBox() const { return planeBox; }
    const std::string& ImageType() const { return imageType; }

    // The placement options an import uses before the page was shown (the
    // stored defaults); the boxes decide once they exist.
    bool imageCenter = true;
    bool workPlaneStartPoint = true;

private:
    bool showsOptions() const { return owner != nullptr && activatedForImport != 0; }

    qozCtlPage* page;
    std::string imageType;
    qozDropDownControl* typeList = nullptr;
    qozCheckBtnControl* centreBox = nullptr;
    qozCheckBtnControl* planeBox = nullptr;
    qozTextControl* texts[3] = {};
};
