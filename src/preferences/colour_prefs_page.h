// The page of the colour preferences: the background (plain, gradient or
// a picture of the background-image folder), the foreground, and a preview.
#pragma once

#include "base/prefs.h"
#include "preferences/prefs_dialog.h"

class qozCheckBtnControl;
class qozFilesDropDownControl;

// Paints a vertical gradient over the rectangle, a row at a time: row 0 in
// the top colour, the last row one step short of the bottom colour.
void FillGradientRect(const qozRect& rect, RGB8 top, RGB8 bottom);

class qozColorPrefsPage : public qozPrefsCtlPage {
public:
    static constexpr unsigned kBackgroundId = 130, kBackground2Id = 131, kBackgroundNameId = 134,
                              kBackground2NameId = 135, kPictureId = 136, kPicturesId = 137, kForegroundId = 138,
                              kForegroundNameId = 140, kGradientId = 142;

    qozColorPrefsPage(qozColorPrefsGroup& group, qozDialog& dialog, qozListPgMgrControl& pages);
    void Activate(short active, short setFocus) override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void SaveSettings() override;
    void RevertSettings() override;
    void FactorySettings() override;
    void _OnPaint() override;

    const qozColorPrefsGroup::Values& Working() const { return working; }
    const qozRect& PreviewRect() const { return preview; }

private:
    void synch();
    void showNames();
    void gradientRule();
    void choosePicture();
    void pick(RGB8& colour);
    void invalidate();

    qozColorPrefsGroup& colorGroup;
    qozDialog& dialog;
    qozColorPrefsGroup::Values working;
    qozCheckBtnControl* gradient = nullptr;
    qozCheckBtnControl* picture = nullptr;
    qozFilesDropDownControl* pictures = nullptr;
    qozRect backSwatch{}, back2Swatch{}, foreSwatch{}, preview{};
};
