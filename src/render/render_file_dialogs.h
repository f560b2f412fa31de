// The dialogs of a render to a file and of saving the last picture, in the
// form the render commands need: the render-to-file dialog takes its values
// from the "ToFile" section of "Render.ini" and the image type from the
// extension of the file chosen; the chooser of the last image's type
// offers the image types the image writer can write.
#pragma once

#include <string>
#include <vector>

#include "base/math/pt3d.h"
#include "ui/dialog.h"

// The image type of a file name by its extension: 12 EPS, 19 BMP, 20 Targa,
// 21 TIFF, 22 JPEG, 28 a panorama movie; 0 for
// any other extension.
unsigned short REN2_ImageTypeOfFile(const std::string& path);

class qozRenFileDlgC {
public:
    qozRenFileDlgC(unsigned mode, short flags);

    // Reads the "ToFile" section ("Mode", "Type", "Width", "Height", "OpenResult",
    // "Description", "Copyright", and for movies "Frames", "FieldOfView",
    // "UseSunlight", "Eye" and "Ref"; what is missing keeps the given values).
    // 1 for OK; 0 when the section asks to cancel ("Cancel" true).
    short Run();
    // The file chosen after the dialog: its type follows the extension
    // (kept when the extension names none).
    void TakeFile(const std::string& path);

    // What the caller hands in and reads back.
    double aspect = 1.0;
    unsigned mode = 1;
    unsigned short imgType = 19;
    unsigned width = 640, height = 480;
    std::string description, copyright;
    unsigned short panFrames = 32, tiltFrames = 19;
    double panMin = 0.0, panMax = 360.0, tiltMin = -90.0, tiltMax = 90.0;
    double panStart = 0.0, tiltStart = 0.0;
    double fieldOfView = 65.0;
    Pt3D eye, ref;
    short openResult = 0;
    short vrCheck = 0;
    // The movies' frame count and whether the sun lights them.
    long frames = 10;
    short useSunlight = 0;
};

// The image file types a last image may be saved as, by their codes of the
// file-type table, in the order they are listed.
constexpr short kLastImageFileTypes[26] = {19, 87, 81, 82, 83, 88, 89, 90, 68, 22, 91, 92, 75,
                                           93, 94, 76, 69, 70, 95, 96, 97, 20, 21, 84, 71, 72};
// The codes of that table whose files the image writer writes.
std::vector<short> REN2_WritableLastImageTypes();

// The modal chooser of the type the last rendered image is saved as: one
// item a type, by its extension in capitals; BMP at the start.
class qozSaveLastImageDlgC : public qozDialog {
public:
    static constexpr unsigned kTypeList = 101;

    qozSaveLastImageDlgC(unsigned userData, unsigned flags);
    ~qozSaveLastImageDlgC() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;

    // The code of the chosen type.
    short GetFileType() const { return fileType; }
    // The codes of the items, in their order.
    const std::vector<short>& OfferedTypes() const { return offered; }

private:
    void evtDD_ImgType(qozEvent& event);

    std::vector<short> offered;
    short fileType = 19;
};
