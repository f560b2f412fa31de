// PictClass: the picture entity, type 26, and the program's in-memory image.
// A placed picture is a quadrilateral of four corners (0 the top-left pixel,
// 1 the bottom-right, 2 the bottom-left, 3 the top-right); an unplaced one
// keeps the pixel rectangle. The image lives in two forms: the pixel buffer
// (red, green, blue, alpha; row 0 the bottom row) for OpenGL and image files,
// and the display image (rows from the top) for 2-D drawing and documents.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/file_name_spec.h"
#include "entities/core/entity.h"
#include "platform/quartz.h"

// Pictures are at most this many pixels a side (what textures are built for).
inline constexpr int PICT_MaxSide = 2048;
// Sides above this cannot be held in the 16-bit size fields.
inline constexpr long PICT_MaxStoredSide = 32767;
// The most pixels a picture file may announce in its header: a gigabyte at
// four bytes a pixel. A larger picture is refused before it is decoded (a
// small compressed file can announce billions of pixels).
inline constexpr long long PICT_MaxReadPixels = 1LL << 28;
// The longest side a picture file may announce (the renderer's limit).
inline constexpr long PICT_MaxReadSide = 32768;
// A pixel of exactly this colour is transparent in textures and render images.
inline constexpr uint8_t PICT_KeyRed = 251, PICT_KeyGreen = 252, PICT_KeyBlue = 253;
// The icon shown instead of the image (display modes other than 1).
inline constexpr long PICT_IconPicture = -151;
inline constexpr short PICT_IconSide = 32;

// The renderer's image as the pictures exchange it: rows from the top (row y
// holds pixel-buffer row height - 1 - y), three bytes a pixel.
struct PictRenderImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

struct PictData {
    FileNameSpec source;
    int16_t width = 0;
    int16_t height = 0;
    unsigned char scaled = 1;
    unsigned char displayMode = 1;
    // Picture data of old documents, kept as its bytes (never decoded here).
    std::unique_ptr<uint8_t[]> pictHandle;
    long pictHandleSize = 0;
    std::unique_ptr<uint8_t[]> bmpHandle;
    long bmpHandleSize = 0;
    unsigned char invalid = 0;
    void* renderPrim = nullptr;
    long dataSize = 0;
    long bitsPerPixel = 0;
    unsigned char viewMark = 0;
    unsigned char modelSpace = 1;
    uint32_t textureName = 0;
    std::unique_ptr<uint8_t[]> pixels;
    std::unique_ptr<PictRenderImage> renderImage;
    CGImageRef cgImage = nullptr;
    double overlayX = 0;
    double overlayY = 0;
    // The version of the record it was read from; 0 for a picture made here.
    short recordVersion = 0;
};

class PictClass : public EntData, public PictData {
public:
    PictClass();
    // Loads an image file, fitted into PICT_MaxSide; a failed load sets invalid.
    PictClass(const char* path, bool);
    // From a display image (kind 8; copied) or a block of bitmap data (kind 2).
    PictClass(long image, long size, unsigned char kind, const FileNameSpec* spec, short, short,
              unsigned char displayMode, bool);
    // The image of another picture with the corners and flags of an empty entity.
    PictClass(const PictClass& other);
    PictClass(const PictRenderImage& image, bool);
    // A 256 x 256 picture of one opaque colour.
    PictClass(unsigned char r, unsigned char g, unsigned char b, bool);
    ~PictClass() override;

    PictClass& operator=(const PictClass& other);

    // Entity operations.
    short WriteOther(FileStream file, char kind, short level) override;
    // 101 done, 100 skipped (the stream at the record's end), 0 failed.
    short ReadOther(FileStream file, char kind) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    void GetExtents(short kind, Pt3D* min, Pt3D* max) override;
    void Modify(short kind, Matrix4 m, Pt3D* points) override;
    EntData* Copy(const Matrix4& m) override;
    using EntData::Copy;
    short EntSelect(const SelectStruct& settings, double* pick, SelectInfoStruct* info) override;
    short Regen() override;
    void Draw(short mode) override;

    void _InitData(unsigned char kind, unsigned char displayMode);
    void _CleanupData();
    PictData& CopyData(const PictClass* other);
    PictData& CopyData(const PictData* other);
    unsigned char DisplayMode() const { return displayMode; }
    void DisplayMode(unsigned char mode) { displayMode = mode; }
    // Legacy picture data; logs that it is deprecated once a run.
    uint8_t* PictHandle();
    uint8_t* BMPHandle() { return bmpHandle.get(); }
    CGImageRef CGImage() { return DisplayImage(); }
    // The display image; a picture read with pixels of its own makes it from
    // them the first time it is asked for. Null for an invalid picture.
    CGImageRef DisplayImage();
    // Replaces the image by rows of red, green, blue, alpha (row 0 the
    // bottom row; null: all zero); false (and invalid) when the size is
    // refused.
    bool SetPixels(long w, long h, const uint8_t* rgba);
    // The corners of the pixel rectangle of the current size.
    void AssignPixelRect();

    // Image forms (picture_images.cpp).
    void RGBToPict();
    void LoadRenderImage(const PictRenderImage& image);
    void SaveToRenderImage();
    void* PictToFreeImage() const;
    void FreeImageToPict(void* bitmap);
    void Rescale(unsigned w, unsigned h);
    short PastePict(PictClass& src, int left, int top, int alpha);
    static short GetFormatFromFileName(const std::string& name);
    // Whether SaveToFile writes a file of the name's extension: the image
    // library has a writer for it.
    static bool CanWriteFileOf(const std::string& name);
    short LoadFromFile(const std::string& name);
    short SaveToFile(const std::string& name);
    short SaveToFile(const std::string& name, short type, long& w, long& h);
    // The same as SaveToFile(name), JPEG files at their highest quality and
    // without colour subsampling when `bestQuality` (files that are read again as textures).
    short SaveToFile(const std::string& name, bool bestQuality);
    static short Convert(const std::string& src, const std::string& dst);
    short LoadBmpFile(const char* path);
    short ReadRGBdataFromTXTfile(const char* name, const char* path);
    // The same reader over text already in memory (tests and fuzzing).
    short ReadRGBdataFromText(const char* name, const std::string& text);

    // Display (picture_draw.cpp).
    short SetGlTexture(double* s, double* t);
    void DeleteGlTexture();
    void DrawToScreen();
    // Fills the whole frame of the current 3-D drawing with the picture, as
    // the drawing's background: 1 drawn, -1 it cannot be shown (no pixels),
    // 0 no 3-D drawing to draw into.
    short DrawAsBackground();

private:
  // Room for w x h pixels of 32 bits, left as it comes: for callers that
  // write every byte. False (and invalid) when the size is refused.
  bool allocatePixels(long w, long h);
  void assignData(const PictData& other);
  void releaseTexture();
  void drawFlat(short mode);
  void drawGL(short mode);
};

// An image file at its own size, rows from the top; false when the file
// is missing, of no known format, does not decode, or its header announces
// more than PICT_MaxReadSide a side or PICT_MaxReadPixels (refused with a
// message in the log before any pixel is decoded). The photorenderer reads
// its pictures through it.
bool PICT_ReadImageFile(const std::string& name, PictRenderImage& image);
// The width and height of an image file read from its header, without
// decoding its pixels (formats whose reader cannot skip them are decoded);
// false when the file is missing, of no known format, or unreadable.
bool PICT_ReadImageSize(const std::string& name, long* width, long* height);
// Whether a picture of w x h pixels, as a header announces it, may be
// decoded; false, with a message naming `what` in the log, when it is
// larger than the readers take.
bool PICT_SizeFitsReader(long long w, long long h, const char* what);
// Writes the renderer's image file types 19 (BMP), 20 (Targa), 21 (TIFF)
// and 22 (JPEG, of the quality 1 to 100) into an open stream, from rows of
// 3 (red, green, blue) or 4 bytes a pixel, the top row first; the
// description and copyright become comments of a JPEG file (FreeImage
// writes no texts into the other three). False for another type or when the stream does not take
// the file. The renderer's file drivers write through it.
bool PICT_WriteDriverFile(short type, std::FILE* stream, const uint8_t* rows, int width, int height, int bytesPerRow,
                          int bytesPerPixel, int jpegQuality, const char* description, const char* copyright);
// The width and height a loaded w x h image is fitted to within PICT_MaxSide.
void PICT_FitSize(long w, long h, long* fw, long* fh);
// A new display image of the picture's pixels (null without pixels).
CGImageRef PICT_DisplayImageOf(const PictClass& pict);
// An independent copy of a display image (null for none).
CGImageRef PICT_CopyImage(CGImageRef image);
// 1 when window point (x, y) lies strictly inside the picture's corners.
short PictInExtents(EntData* pict, int x, int y);
short RestorePictData(EntData* ent, long* data, long size);
void PICT_FreeSaved(EntData* ent, long* data, long size);
// The smallest power of two not below n; -1 for n <= 0.
int NearestPower2(int n);
void DrawImage(PictClass* pict, short x0, short y0, short x1, short y1);
// Converts an image file into another format; 1 when the destination was
// written by this conversion.
short ConvertPicture(const char* src, const char* dst, const char* format);
// A 128 x 128 picture of the stock icon of a file kind; 1 when drawn.
short SYS_RefIconToPictClass(const FileNameSpec& file, PictClass& pict);
// Fills the display image's pixel buffer: 0 without a display image.
short SYS_SetRGBdata(PictClass* pict);
// Registers the picture kind with the document reader.
void PICT_InstallKind();
// Installs the picture slots of the folders below (the kind included).
void PICT_InstallHooks();

// What the pictures ask of the folders above them; empty slots do nothing.
struct PictHooks {
    // The renderer's image files (formats FreeImage does not claim).
    bool (*readRenderImage)(const char* path, PictRenderImage* image) = nullptr;
    bool (*saveRenderImage)(const char* path, const PictRenderImage& image, short type) = nullptr;
    // The BMP reader of the file filters: rows of red, green, blue, alpha from the top.
    bool (*readBmp)(const char* path, int* w, int* h, std::vector<uint8_t>* rgba) = nullptr;
};
PictHooks& PICT_Hooks();

// Settings of the picture module that the tests change.
struct PictSettings {
    // The converter program and how long to wait for it.
    std::string converterPath;
    int converterWaitMs = 30000;
};
PictSettings& PICT_Settings();
