// The picture export filter: what the current drawing window shows, saved as
// an image file whose format follows the chosen image type's extension. The
// palettes are hidden for the capture; optionally the whole model is fitted
// into the view and the background made plain white, and the user's
// background colours and picture come back however the export ends.
#pragma once

#include <string>

#include "exchange/file_filter.h"

class qozCheckBtnControl;
class qozCtlPage;
class qozDropDownControl;
class qozTextControl;

class qozPictureFilterC : public qozFileFilterC {
public:
    static constexpr short kPictureType = 62;
    static constexpr unsigned kTypeList = 6703;
    static constexpr unsigned kViewAreaOnly = 6704;
    static constexpr unsigned kIgnoreBackground = 6705;

    qozPictureFilterC(qozIOFilesDlgC* owner, qozCtlPage* page, const char* tagLine);

    // The file type of the chosen image type; it decides the extension the
    // save dialog proposes (67, ".unknown", for a name outside the list).
    short GetFileType() const override;
    // The list shows the image type the export will use.
    short Activate(short import) override;
    short Deactivate() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void SaveSettings() override;
    void RestoreSettings() override;
    short Import(FileNameSpec*) override { return 0; }
    // 1 when the image file was written.
    short Export(FileNameSpec& file) override;
    bool WriterExists() const override { return true; }

    qozDropDownControl* TypeList() const { return typeList; }
    qozCheckBtnControl* ViewAreaBox() const { return viewAreaBox; }
    qozCheckBtnControl* BackgroundBox() const { return backgroundBox; }
    const std::string& ImageType() const { return imageType; }

    // The options an export uses before the page was shown (the stored
    // defaults); the boxes decide once they exist.
    bool viewAreaOnly = false;
    bool ignoreBackground = false;

private:
    qozCtlPage* page;
    std::string imageType = "BMP";
    qozTextControl* label = nullptr;
    qozDropDownControl* typeList = nullptr;
    qozCheckBtnControl* viewAreaBox = nullptr;
    qozCheckBtnControl* backgroundBox = nullptr;
};

// The extension a file type of the picture filter is saved with (".bmp"),
// ".unknown" for any other type.
const char* EXCH_PictureExtension(short fileType);
