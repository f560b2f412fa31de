// The dialogs of a render to a file and of saving the last picture, in the
// form the render commands need: the render-to-file dialog takes its values
// from the "ToFile" section of "Render.ini" and the image type from the
// extension of the file chosen; the save dialog takes the type from the
// chosen file's extension.
#pragma once

#include <string>

#include "base/math/pt3d.h"

// The image type of a file name by its extension: 12 EPS, 19 BMP, 20 Targa,
// 21 TIFF, 22 JPEG, 28 a panorama movie; 0 for
// any other extension.
unsigned short REN2_ImageTypeOfFile(const std::string& path);

class qozRenFileDlgC {
public:
    qozRenFileDlgC(unsigned mode, short flags);

    // Reads the "ToFile" section ("Mode", "Type", "Width", "Height", "OpenResult",
    // "Description", "Copyright"; what is missing keeps the given values).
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
};

class qozSaveLastImageDlgC {
public:
    qozSaveLastImageDlgC(unsigned value, short flags);
    // Always OK: the type comes with the file.
    short Run() { return 1; }
    // The save-file kind of the dialog: its image type (BMP until a file
    // is taken).
    short GetFileType() const { return fileType; }
    void TakeFile(const std::string& path);

private:
    short fileType = 19;
};
