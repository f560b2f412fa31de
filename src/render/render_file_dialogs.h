// The dialogs of a render to a file and of saving the last picture: the
// render-to-file dialog asks for the mode, file type, size and the movie
// settings; the chooser of the last image's type offers the image types the
// image writer can write.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/math/pt3d.h"
#include "ui/dialog.h"
#include "ui/input_set.h"

// The image type of a file name by its extension: 12 EPS, 19 BMP, 20 Targa,
// 21 TIFF, 22 JPEG, 69 PNG, 28 a panorama movie; 0 for any other extension.
unsigned short REN2_ImageTypeOfFile(const std::string& path);

// What a file type of the render-to-file dialog asks for besides the size.
enum class RenFileKind { Still, Panorama, ObjectMovie, PathMovie, StaticMovie };

// The file types of the render-to-file dialog in the order of its list:
// the still images, the two panorama movies, the three camera-path movies
// and the static movie. Without a forced type the list holds the still
// types the image writer writes (RenFileOfferedTypes).
struct RenFileRow {
    unsigned short type;
    RenFileKind kind;
};
constexpr RenFileRow kRenFileRows[] = {
    {19, RenFileKind::Still},       {20, RenFileKind::Still},       {21, RenFileKind::Still},
    {22, RenFileKind::Still},       {69, RenFileKind::Still},       {23, RenFileKind::Still},
    {12, RenFileKind::Still},       {28, RenFileKind::Panorama},    {29, RenFileKind::ObjectMovie},
    {39, RenFileKind::PathMovie},   {40, RenFileKind::PathMovie},   {41, RenFileKind::PathMovie},
    {65, RenFileKind::StaticMovie},
};
// The kind of a type of the table (Still for one not in it).
RenFileKind REN2_RenFileKind(unsigned short type);
// The types the dialog lists: with a forced type every row, else the still
// rows whose files the image writer writes.
std::vector<unsigned short> REN2_RenFileOfferedTypes(bool forced);

// The modal dialog of a render into a file or a movie: the render mode, the
// file type, the size in pixels with its aspect ratio locked or not, and
// for movies their texts, frames, camera, panorama angles and sunlight.
// The callers preset the members, run Manage and on OK read them back; the
// dialog renders nothing. It changes the document only through the sunlight
// check box (at once, kept after Cancel, the document marked changed) and
// keeps its position and "OpenResultedImage" in "drDialogs.ini".
class qozRenFileDlgC : public qozDialog {
public:
    static constexpr unsigned kDialogId = 100, kRenderMode = 101, kFileType = 102, kWidth = 103, kHeight = 104,
                              kLockAspect = 105, kMovieGroup = 106, kDescLabel = 107, kDesc = 108,
                              kCopyrightLabel = 109, kCopyright = 110, kCameraCaption = 111, kCameraLine = 112,
                              kFieldLabel = 113, kField = 114, kObjectMovie = 115, kEyeXLabel = 116, kEyeX = 117,
                              kEyeY = 119, kEyeZ = 121, kRefXLabel = 122, kRefX = 123, kRefY = 125, kRefZ = 127,
                              kFramesLabel = 128, kFrames = 129, kPanCaption = 130, kPanLine = 131,
                              kPanFramesLabel = 132, kPanFrames = 133, kPanMin = 135, kPanMax = 137,
                              kPanStart = 139, kTiltCaption = 140, kTiltLine = 141, kTiltFrames = 143,
                              kTiltMin = 145, kTiltMax = 147, kTiltStart = 149, kUseSunlight = 150,
                              kSunlightSettings = 151, kOpenResult = 152;
    // The window's height above the movie settings, and what each kind of
    // movie adds below it.
    static constexpr short kWindowWidth = 440, kUpperHeight = 178;
    static constexpr short kPanoramaExtra = 182, kObjectExtra = 220, kPathExtra = 148, kStaticExtra = 212;

    // forcedType 0: the user chooses among the listed still types; another
    // type of the table is imposed (the list shows every row, disabled,
    // and the title names the type). flags 1: modal.
    qozRenFileDlgC(unsigned forcedType, unsigned flags);
    // Saves the window's position.
    ~qozRenFileDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;

    void SetMovieDesc(const char* text);
    void SetMovieCopyright(const char* text);
    // The text into the buffer of `length` bytes; with a null buffer into
    // one of the dialog's own (65 bytes).
    const char* GetMovieDesc(char* buffer, short length);
    const char* GetMovieCopyright(char* buffer, short length);
    // The camera points in inches; the dialog keeps and shows them in the
    // current length unit.
    void SetCameraEye(const Pt3D& inches);
    void SetCameraRef(const Pt3D& inches);
    Pt3D GetCameraEye() const;
    Pt3D GetCameraRef() const;

    // Whether the entries make OK possible for the current type.
    bool IsValid() const;
    unsigned ForcedType() const { return unsigned(GetUserData()); }
    // The types of the list's items.
    const std::vector<unsigned short>& OfferedTypes() const { return m_offered; }

    // What the callers preset and read back.
    unsigned renderMode = 3;
    short fileType = 20;
    unsigned imageWidth = 1024, imageHeight = 1024;
    // Width over height: positive locked, negative unlocked, 0 unknown.
    double aspect = 1.0;
    double fieldOfView = 55.0;
    short objectMovieFlag = 0;
    int frameCount = 10;
    unsigned short panFrames = 32;
    double panMin = 0.0, panMax = 360.0, panStart = 0.0;
    unsigned short tiltFrames = 19;
    double tiltMin = -90.0, tiltMax = 90.0, tiltStart = 0.0;
    short useSunlight = 0;
    short openResult = 0;

private:
    void evtDLG_RenFile(qozEvent& event);
    void evtDD_RenderMode(qozEvent& event);
    void evtDD_ImageType(qozEvent& event);
    void evtES_ImageWidth(qozEvent& event);
    void evtES_ImageHeight(qozEvent& event);
    void evtCHK_ForceAspect(qozEvent& event);
    void evtCamera(unsigned id, qozEvent& event);
    void evtES_Movie(unsigned id, qozEvent& event);
    void evtCHK_UseSunlight(qozEvent& event);
    void evtBTN_EditSunlightSettings(qozEvent& event);
    void evtCHK_OpenResultedImage(qozEvent& event);
    void evtSYS_OID_OK(qozEvent& event);

    void _ImgTypeChange(short force);
    void _SetHeightByAspect(unsigned width);
    void _SetWidthByAspect(unsigned height);
    void _VerifyValidDlg();
    bool _CameraIsValid() const;
    // A field's text set by the dialog, whose echo is not the user's typing.
    void showText(unsigned id, const std::string& text);
    void showNumber(unsigned id, double value);
    void showAngle(unsigned id, double degrees);
    void layOutMovieControls();

    std::vector<unsigned short> m_offered;
    Pt3D m_eye, m_ref;
    bool m_showing = false;
    short m_builtHeight = -1;
    std::unique_ptr<qozInputSetXYZ> m_eyeSet, m_refSet;
    std::unique_ptr<qozInputSet> m_plainSet;
    char m_desc[65] = "", m_copyright[65] = "";
};

// Hooks of the render-to-file dialog; tests install their own.
struct RenFileDialogHooks {
    // Called with each dialog once it is filled, before it is shown; a
    // test plays the user's actions from here.
    std::function<void(qozRenFileDlgC&)> onShown;
};
RenFileDialogHooks& REN2_RenFileDlgHooks();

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
