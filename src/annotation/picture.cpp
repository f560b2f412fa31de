// The picture entity: construction, copies that never share pixels or
// legacy data, extents, picking by its two triangles, corner stretching and
// undo of the whole image.
#include "annotation/picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "base/math/matrix4.h"
#include "base/math/vector_geometry.h"
#include "base/msglog.h"
#include "display/view.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_flags.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_stream.h"
#include "entities/core/links.h"
#include "entities/core/select_records.h"
#include "entities/curves/curve_support.h"
#include "input/entity_pick_tests.h"
#include "platform/rgb_planes.h"

namespace {

// Manages a picture's four corner points together with the image data it owns: RGBA pixels, a
// display image, legacy handles and a render primitive. The constructors bring the object to a
// known empty state through _InitData, which also serves as the cleanup. Copying, assignment and
// undo pass through assignData, which duplicates the pixels and the display image and drops what
// can be rebuilt. Failures set the invalid mark instead of throwing, so callers have to look at
// it. Corners 0 and 1 are opposite each other, as are 2 and 3, and picking and stretching rely on
// that order.
constexpr const char* kSource = "annotation/picture";

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Strictly inside the triangle (a, b, c) in x and y: a point on the line of
// an edge is outside.
bool insideTriangle(double px, double py, const Pt3D& a, const Pt3D& b, const Pt3D& c)
{
    // The sign tells on which side of the edge the point lies. Three equal signs mean inside, so
    // the corners may run either way round, as they do when a view mirrors the picture.
    auto side = [&](const Pt3D& p, const Pt3D& q) { return (q.x - p.x) * (py - p.y) - (q.y - p.y) * (px - p.x); };
    const double s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
    return (s1 > 0 && s2 > 0 && s3 > 0) || (s1 < 0 && s2 < 0 && s3 < 0);
}

// Tests in window pixels, after the view has projected the corners, so a turned or stretched
// picture is picked by its visible shape. The two triangles meet along the diagonal from corner 2
// to corner 3.
bool pickInside(EntData* e, double wx, double wy)
{
    if (curview == nullptr || e->GetNumDefPts() < 4) return false;
    Pt3D w[4];
    for (int i = 0; i < 4; ++i) {
        double x = 0, y = 0;
        curview->ModToWin(e->GetPts(i), &x, &y);
        w[i] = Pt3D(x, y, 0);
    }
    return insideTriangle(wx, wy, w[0], w[3], w[2]) || insideTriangle(wx, wy, w[1], w[2], w[3]);
}

// The undo block of an image change: one pointer to a copy of the picture.
PictClass* savedOf(long* block) { return block != nullptr ? *reinterpret_cast<PictClass**>(block) : nullptr; }

// The copy belongs to this function until the hook takes the block; without a hook it is deleted
// here. Afterwards RestorePictData or PICT_FreeSaved deletes it. If the copy cannot be allocated,
// no image is recorded.
void savePictureData(EntData* e)
{
    auto* copy = new (std::nothrow) PictClass(*static_cast<PictClass*>(e));
    if (copy == nullptr) return;
    const EntHooks& h = ENT_Hooks();
    if (h.undoSaveMiscData == nullptr) {
        delete copy;
        return;
    }
    PictClass* block[1] = {copy};
    h.undoSaveMiscData(e, reinterpret_cast<long*>(block), static_cast<long>(sizeof block), RestorePictData,
                       PICT_FreeSaved);
}

// Takes the pointer by reference and clears it, so a second call does nothing.
void destroyPrim(void*& prim)
{
    if (prim != nullptr && ENT_Hooks().destroyRenderPrimitive != nullptr) ENT_Hooks().destroyRenderPrimitive(prim);
    prim = nullptr;
}

}  // namespace

CGImageRef PICT_CopyImage(CGImageRef from)
{
    if (from == nullptr || from->width <= 0 || from->height <= 0 || from->pixels == nullptr) return nullptr;
    auto* copy = new (std::nothrow) Q2DImage;
    if (copy == nullptr) return nullptr;
    copy->width = from->width;
    copy->height = from->height;
    // Rows are packed in the copy whatever the source's row length, hence the copying row by row.
    // A source 3 pixels wide with 16-byte rows becomes 12 bytes a row.
    copy->bytesPerRow = from->width * 4;
    copy->owned.resize(static_cast<size_t>(copy->bytesPerRow) * static_cast<size_t>(copy->height));
    for (int r = 0; r < from->height; ++r)
        std::memcpy(copy->owned.data() + static_cast<size_t>(r) * copy->bytesPerRow,
                    from->pixels + static_cast<size_t>(r) * from->bytesPerRow, static_cast<size_t>(copy->bytesPerRow));
    // Points into the copy's own buffer, so it is set only after the resize.
    copy->pixels = copy->owned.data();
    return copy;
}

// Sizes within the limit pass unchanged. Otherwise the longer side becomes PICT_MaxSide and the
// other shrinks in proportion: twice the limit by the limit gives the limit by half of it.
// Truncation can bring a very thin side down to 0.
void PICT_FitSize(long w, long h, long* fw, long* fh)
{
    *fw = w;
    *fh = h;
    if (w <= PICT_MaxSide && h <= PICT_MaxSide) return;
    // Single precision, truncated, as the images were always fitted.
    auto part = [](long side, long other) {
        const float v = static_cast<float>(side) * (static_cast<float>(PICT_MaxSide) / static_cast<float>(other));
        return v < 0 ? 0L : static_cast<long>(v);
    };
    if (h < w) {
        *fw = PICT_MaxSide;
        *fh = part(h, w);
    } else if (w < h) {
        *fh = PICT_MaxSide;
        *fw = part(w, h);
    } else {
        *fw = *fh = PICT_MaxSide;
    }
}

PictClass::PictClass() { _InitData(8, 1); }

PictClass::PictClass(const char* path, bool) : PictClass()
{
    // The object exists even when loading fails; only the invalid mark tells the caller.
    if (path == nullptr || LoadFromFile(path) == 0) {
        invalid = 1;
        return;
    }
    long fw = 0, fh = 0;
    PICT_FitSize(width, height, &fw, &fh);
    if (fw != width || fh != height) Rescale(static_cast<unsigned>(fw), static_cast<unsigned>(fh));
}

PictClass::PictClass(long image, long size, unsigned char kind, const FileNameSpec* spec, short, short,
                     unsigned char mode, bool)
{
    _InitData(kind, mode);
    // The kind decides what the number in image means: for kind 2 the address of size raw bytes,
    // otherwise a display image reference. Both are copied, so the caller keeps its own.
    if (kind == 2) {
        if (image != 0 && size > 0) {
            bmpHandle.reset(new (std::nothrow) uint8_t[static_cast<size_t>(size)]);
            if (bmpHandle != nullptr) {
                std::memcpy(bmpHandle.get(), reinterpret_cast<const void*>(image), static_cast<size_t>(size));
                bmpHandleSize = size;
            }
        }
    } else {
        // Picture handles cannot be decoded here: every image arrives as a
        // display image.
        m_flags.subType = 8;
        cgImage = PICT_CopyImage(reinterpret_cast<CGImageRef>(image));
    }
    int w = 0, h = 0;
    if (cgImage != nullptr) SYS_GetCGImageSizes(cgImage, &w, &h);
    // Two limits are tested separately: one marks the picture invalid, the other decides whether
    // RGB data is made. With no display image both sides are 0 and pass both tests.
    if (w > PICT_MaxSide || h > PICT_MaxSide) invalid = 1;
    if (w <= PICT_MaxStoredSide && h <= PICT_MaxStoredSide) SYS_SetRGBdata(this);
    if (spec != nullptr) {
        source = *spec;
        // The file name is kept but not the stream, so the picture never holds a stream that
        // belongs to the caller.
        source.stream = nullptr;
    }
}

// Takes the image data only. The points stay the empty rectangle of _InitData and the flags stay
// fresh, which suffices for undo, where this copy just carries the image. Copy and operator= bring
// over the points and flags too.
PictClass::PictClass(const PictClass& other) : EntData(), PictData()
{
    _InitData(8, 1);
    assignData(other);
}

PictClass::PictClass(const PictRenderImage& image, bool)
{
    _InitData(8, 1);
    LoadRenderImage(image);
    // A rendered image keeps the limit that every picture's reader checks.
    long fw = 0, fh = 0;
    PICT_FitSize(width, height, &fw, &fh);
    if (!invalid && (fw != width || fh != height)) Rescale(static_cast<unsigned>(fw), static_cast<unsigned>(fh));
}

PictClass::PictClass(unsigned char r, unsigned char g, unsigned char b, bool)
{
    _InitData(8, 1);
    constexpr long side = 256;
    pixels.reset(new (std::nothrow) uint8_t[side * side * 4]);
    if (pixels == nullptr) {
        invalid = 1;
        return;
    }
    width = height = side;
    bitsPerPixel = 32;
    dataSize = side * side * 4;
    // Fills 256 * 256 = 65536 pixels of 4 bytes, with alpha 255 for an opaque colour.
    for (long i = 0; i < side * side; ++i) {
        uint8_t* p = pixels.get() + i * 4;
        p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
    }
}

PictClass::~PictClass()
{
    releaseTexture();
    _CleanupData();
}

// Runs both on new objects and on used ones. It releases cgImage and renderPrim, so on entry these
// must be null or owned by this picture. The points are set last, from the zeroed size, and all
// fall on the origin.
void PictClass::_InitData(unsigned char kind, unsigned char mode)
{
    m_flags.SetType(ENT_PICTURE);
    m_flags.subType = kind;
    width = height = 0;
    dataSize = bitsPerPixel = 0;
    scaled = 1;
    displayMode = mode;
    pictHandle.reset();
    pictHandleSize = 0;
    bmpHandle.reset();
    bmpHandleSize = 0;
    // What would be forgotten is released first.
    if (cgImage != nullptr) Q2D_ReleaseImage(cgImage);
    cgImage = nullptr;
    modelSpace = 1;
    releaseTexture();
    invalid = 0;
    pixels.reset();
    renderImage.reset();
    overlayX = overlayY = 0;
    destroyPrim(renderPrim);
    AssignPixelRect();
}

// The smart pointers would free themselves, but cgImage and renderPrim are plain pointers that
// need the explicit release in _InitData.
void PictClass::_CleanupData() { _InitData(8, 1); }

void PictClass::AssignPixelRect()
{
    const double w = width, h = height;
    // An image of 40 by 30 gives (0, 0), (40, 30), (0, 30) and (40, 0): the second point is the
    // opposite corner, not the next one round. pickInside and the table in Modify depend on this
    // order.
    const Pt3D corners[4] = {Pt3D(0, 0, 0), Pt3D(w, h, 0), Pt3D(0, h, 0), Pt3D(w, 0, 0)};
    AssignPts(corners, 4);
}

// The old pixels, width and height are replaced only once the new buffer exists, so a failure
// leaves them matching each other and sets invalid. A zero side succeeds with no buffer and
// dataSize 0. The new bytes are not cleared; 40 by 30 takes 4800 of them.
bool PictClass::allocatePixels(long w, long h)
{
    // The range is tested before the product and before the casts to int16_t below.
    if (w < 0 || h < 0 || w > PICT_MaxStoredSide || h > PICT_MaxStoredSide) {
        invalid = 1;
        return false;
    }
    const long n = w * h * 4;
    std::unique_ptr<uint8_t[]> buffer(n > 0 ? new (std::nothrow) uint8_t[static_cast<size_t>(n)] : nullptr);
    if (n > 0 && buffer == nullptr) {
        invalid = 1;
        return false;
    }
    pixels = std::move(buffer);
    width = static_cast<int16_t>(w);
    height = static_cast<int16_t>(h);
    bitsPerPixel = 32;
    dataSize = n;
    releaseTexture();
    return true;
}

bool PictClass::SetPixels(long w, long h, const uint8_t* rgba)
{
    // The rows may be the picture's own pixels: those are let go only once
    // copied.
    std::unique_ptr<uint8_t[]> before = std::move(pixels);
    // On failure the old buffer goes back, and it still fits because allocatePixels has not
    // touched the size.
    if (!allocatePixels(w, h)) {
        pixels = std::move(before);
        return false;
    }
    // Null rows give a picture of zero bytes, fully transparent black.
    if (dataSize > 0 && rgba != nullptr)
        std::memcpy(pixels.get(), rgba, static_cast<size_t>(dataSize));
    else if (dataSize > 0)
        std::memset(pixels.get(), 0, static_cast<size_t>(dataSize));
    return true;
}

void PictClass::assignData(const PictData& other)
{
    // Assigning a picture to itself would release the display image and pixels before they could
    // be copied.
    if (&other == static_cast<PictData*>(this)) return;
    source = other.source;
    source.stream = nullptr;
    width = other.width;
    height = other.height;
    scaled = other.scaled;
    displayMode = other.displayMode;
    overlayX = other.overlayX;
    overlayY = other.overlayY;
    dataSize = other.dataSize;
    bitsPerPixel = other.bitsPerPixel;
    invalid = other.invalid;
    modelSpace = other.modelSpace;
    viewMark = other.viewMark;
    if (cgImage != nullptr) Q2D_ReleaseImage(cgImage);
    cgImage = nullptr;
    cgImage = PICT_CopyImage(other.cgImage);
    // The texture belongs to the old pixels and must go with them.
    releaseTexture();
    pixels.reset();
    if (other.pixels != nullptr && other.dataSize > 0) {
        pixels.reset(new (std::nothrow) uint8_t[static_cast<size_t>(other.dataSize)]);
        if (pixels != nullptr) std::memcpy(pixels.get(), other.pixels.get(), static_cast<size_t>(other.dataSize));
        else {
            // The size drops to 0 along with the missing buffer, so that code going by dataSize
            // does not read from null.
            invalid = 1;
            dataSize = 0;
        }
    }
    renderImage.reset();
    destroyPrim(renderPrim);
    // Legacy data is never shared between two pictures.
    pictHandle.reset();
    pictHandleSize = 0;
    bmpHandle.reset();
    bmpHandleSize = 0;
}

PictClass& PictClass::operator=(const PictClass& other)
{
    if (this == &other) return *this;
    // A source without points leaves this picture's own corners in place.
    if (other.m_numDefPts > 0 && other.m_defPts != nullptr) AssignPts(other.m_defPts, other.m_numDefPts);
    SetFlags(ENTU_CopyFlags(&other.m_flags));
    m_flags.selected = 0;
    assignData(other);
    Regen();
    return *this;
}

PictData& PictClass::CopyData(const PictClass* other)
{
    // A null source changes no image data; only the render primitive is dropped.
    if (other != nullptr) assignData(*other);
    destroyPrim(renderPrim);
    return *this;
}

PictData& PictClass::CopyData(const PictData* other)
{
    if (other != nullptr) assignData(*other);
    destroyPrim(renderPrim);
    return *this;
}

uint8_t* PictClass::PictHandle()
{
    // The message is logged once per run, not once per picture. The returned pointer stays owned
    // by the picture.
    static bool logged = false;
    if (!logged) {
        logged = true;
        MSGLOG_AddErrorMsg("PictHandle deprecated!!!", kSource, __LINE__);
    }
    return pictHandle.get();
}

EntData* PictClass::Copy(const Matrix4& m)
{
    auto* copy = new (std::nothrow) PictClass();
    if (copy == nullptr) return nullptr;
    if (m_numDefPts > 0 && m_defPts != nullptr) {
        // The matrix is applied to a local list, so the original's corners do not move.
        std::vector<Pt3D> pts(m_defPts, m_defPts + m_numDefPts);
        MAT_MultPts(m_numDefPts, pts.data(), m);
        copy->AssignPts(pts.data(), m_numDefPts);
        if (!copy->AllocatedPts()) {
            delete copy;
            return nullptr;
        }
    }
    copy->SetFlags(ENTU_CopyFlags(&m_flags));
    copy->m_flags.selected = 0;
    copy->assignData(*this);
    copy->Regen();
    return copy;
}

short PictClass::Regen()
{
    // The primitive stands for the shape before the change, so it is dropped before the base class
    // works out the new one.
    destroyPrim(renderPrim);
    return EntData::Regen();
}

void PictClass::GetExtents(short kind, Pt3D* min, Pt3D* max)
{
    if (m_numDefPts < 1 || m_defPts == nullptr) return;
    // All four start at the first point, so without a view a picture in another display mode than
    // 1 has a box of no size.
    Pt3D box[4] = {m_defPts[0], m_defPts[0], m_defPts[0], m_defPts[0]};
    short x = 0, y = 0;
    if (curview != nullptr) curview->ModToWin(m_defPts[0], &x, &y);
    auto at = [&](int wx, int wy) {
        Pt3D p;
        if (curview != nullptr) curview->WinToMod(static_cast<short>(wx), static_cast<short>(wy), &p.x, &p.y, &p.z);
        return p;
    };
    if (displayMode == 1 && m_numDefPts >= 4) {
        for (int i = 0; i < 4; ++i) box[i] = m_defPts[i];
        // An unscaled picture keeps its size in window pixels, so its model box depends on the
        // current view. With the first point at window (100, 50), an image of 40 by 30 reaches to
        // (140, 80).
        if (scaled == 0 && curview != nullptr) {
            box[1] = at(x + width, y + height);
            box[2] = at(x, y + height);
            box[3] = at(x + width, y);
        }
    } else if (curview != nullptr) {
        // In the other display modes the box is a fixed 200 by 20 window pixels from the first
        // point, whatever the image size.
        box[1] = at(x + 200, y + 20);
        box[2] = at(x, y + 20);
        box[3] = at(x + 200, y);
    }
    V3GetDExtents(box, 4, 0, kind, min, max);
}

short PictInExtents(EntData* pict, int x, int y)
{
    if (pict == nullptr || pict->m_flags.type != ENT_PICTURE) return 0;
    return pickInside(pict, x, y) ? 1 : 0;
}

short PictClass::EntSelect(const SelectStruct& settings, double* pick, SelectInfoStruct* info)
{
    if (pick == nullptr || m_numDefPts < 1 || m_defPts == nullptr) return 0;
    {
        const int32_t saved = m_numDefPts;
        // The stored corners of an unscaled picture are not where its image ends, so the count is
        // lowered to test just the first one. It has to be restored before anything else uses the
        // points.
        if (scaled == 0) m_numDefPts = 1;
        const short hit = ENTSEL_CheckDefPtInBox(this, settings, pick, info);
        m_numDefPts = saved;
        if (hit) return 1;
    }
    if (curview == nullptr) return 0;
    double wx = 0, wy = 0;
    // The pick arrives in view coordinates, while pickInside compares window pixels.
    curview->ViewToWin(pick[0], pick[1], 0, &wx, &wy);
    if (!pickInside(this, wx, wy)) return 0;
    if (info != nullptr) {
        Pt3D at = m_defPts[0];
        ENTSEL_ProjSelectPoint(pick, curves::planeNormal(), m_defPts[0], &at);
        ENTSEL_AddPId(info, this, 0, at, nullptr, PICK_KIND_EXTENTS);
    }
    return 1;
}

void PictClass::Modify(short kind, Matrix4 m, Pt3D*)
{
    if (m_numDefPts == 0 || m_defPts == nullptr) return;
    // A stretch with no chosen corners is carried out as a move of the whole picture.
    if (m_numPartIds == 0) kind = kind == 1 ? 2 : kind;
    // The shift is read from the matrix's fourth row; a corner stretch uses nothing else of the
    // matrix.
    const Pt3D d(m.m[3][0], m.m[3][1], m.m[3][2]);
    if (kind == 1) {
        // The neighbours (A, C) of each corner p and its opposite B.
        static const int kPair[4][3] = {{3, 1, 2}, {2, 0, 3}, {0, 3, 1}, {1, 2, 0}};
        for (long i = 0; i < m_numPartIds; ++i) {
            const int p = m_partIds[i].id;
            if (p < 0 || p > 3 || m_numDefPts < 4) continue;
            const Pt3D before = m_defPts[p];
            // The corner takes the whole shift and its neighbours take the part along their own
            // edges, which keeps a rectangle a rectangle. Dragging corner 1 of a 40 by 30 picture
            // by (10, 5) gives a projected length of 5 for corner 2 and 10 for corner 3.
            m_defPts[p] = m_defPts[p] + d;
            bool returned = false;
            for (int which : {0, 2}) {
                const int a = kPair[p][which], b = kPair[p][1];
                Pt3D v = m_defPts[a] - m_defPts[b];
                double len = v.length();
                // Avoids dividing by zero when two corners coincide; the product above it is then
                // 0 as well.
                if (len == 0) len = 1e-14;
                v.scale(dot(d, v) / len);
                const Pt3D old = m_defPts[a];
                m_defPts[a] = m_defPts[a] + v;
                // A neighbour that would land on the opposite corner is put back, and the dragged
                // corner with it, as that side would have no length left.
                if (m_defPts[a] == m_defPts[b]) {
                    m_defPts[a] = old;
                    if (!returned) m_defPts[p] = before;
                    returned = true;
                }
            }
        }
    } else if (kind == 2 || kind == 3) {
        MAT_MultPts(m_numDefPts, m_defPts, m);
    }
    if (kind == 3) {
        // Moved with what it depends on: its dependants are not marked again.
        destroyPrim(renderPrim);
        CalcDisplayPts(0, 0.0);
        CalcExtents(17);
        return;
    }
    Regen();
    LINK_SetRegenDue(0, this);
}

void PictClass::Undo(UndoActionType action, UndoFlagType flag)
{
    curves::RecordUndo(this, action, flag, kSource, __LINE__, savePictureData);
}

short RestorePictData(EntData* ent, long* data, long size)
{
    if (ent == nullptr || ent->m_flags.type != ENT_PICTURE || data == nullptr ||
        size < static_cast<long>(sizeof(void*)))
        return 0;
    PictClass* saved = savedOf(data);
    if (saved == nullptr) return 0;
    auto* pict = static_cast<PictClass*>(ent);
    // The whole image comes back, so its size always matches its pixels;
    // legacy data is no part of an image change and stays.
    std::unique_ptr<uint8_t[]> legacyPict = std::move(pict->pictHandle), legacyBmp = std::move(pict->bmpHandle);
    const long pictSize = pict->pictHandleSize, bmpSize = pict->bmpHandleSize;
    pict->CopyData(saved);
    pict->pictHandle = std::move(legacyPict);
    pict->pictHandleSize = pictSize;
    pict->bmpHandle = std::move(legacyBmp);
    pict->bmpHandleSize = bmpSize;
    // Restoring uses up the saved copy. The pointer in the block is cleared, so a later
    // PICT_FreeSaved on the same block deletes null, which does nothing.
    delete saved;
    *reinterpret_cast<PictClass**>(data) = nullptr;
    return 1;
}

// Counterpart of RestorePictData for a saved image that is thrown away without being restored.
void PICT_FreeSaved(EntData*, long* data, long size)
{
    if (data == nullptr || size < static_cast<long>(sizeof(void*))) return;
    delete savedOf(data);
    *reinterpret_cast<PictClass**>(data) = nullptr;
}

void PICT_InstallKind()
{
    ENT_RegisterKind(ENT_PICTURE, []() -> EntData* { return new (std::nothrow) PictClass(); });
}
