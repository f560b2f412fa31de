// The records of a view: the view record of the layer presets
// (ViewData::Write and Read), the view entity's own record in documents
// (WriteOther, ReadOther) and the document's block of views.
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/fileio.h"
#include "base/msglog.h"
#include "display/view.h"
#include "display/view_hooks.h"
#include "entities/core/read_checks.h"

namespace {

constexpr const char* kSource = "display/view_records.cpp";

// The record versions this code writes and reads.
constexpr short kViewDataVersion = 1;
constexpr short kViewEntityVersion = 1;
// A view block claiming more views than this is damaged.
constexpr unsigned kMaxViews = 10000;
// The field of view a record may carry, in degrees.
constexpr double kMinFieldOfView = 1e-6;
constexpr double kMaxFieldOfView = 180;
constexpr double kDefaultFieldOfView = 60;
constexpr double kDefaultPerspDist = -100;

bool finite(const Pt3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool finite(const Matrix4& m)
{
    for (const auto& row : m.m)
        for (double v : row)
            if (!std::isfinite(v)) return false;
    return true;
}

// Values a damaged record may carry that the transforms cannot work with
// are replaced, so that a view read from a file never divides by zero,
// indexes past its ring or maps every point onto one: a matrix that is not
// finite or has no inverse becomes the identity (and a missing inverse is
// recomputed), a scale that is not a positive number becomes 1, a distance
// that is zero or not finite becomes -100, a box or orientation that is not
// finite the defaults, and the ring index wraps into 0..7.
void repair(ViewData& d)
{
    const ViewData defaults;
    Matrix4 inverse;
    if (!finite(d.viewMatrix) || !d.viewMatrix.Invert4x4(&inverse) || !finite(inverse)) {
        d.viewMatrix = Matrix4();
        d.viewInverse = Matrix4();
        MSGLOG_AddErrorMsg("View: degenerate view matrix replaced by the identity", kSource, __LINE__);
    } else if (!finite(d.viewInverse)) {
        d.viewInverse = inverse;
    }
    if (!(d.xScale > 0) || !std::isfinite(d.xScale)) d.xScale = 1;
    if (!(d.yScale > 0) || !std::isfinite(d.yScale)) d.yScale = 1;
    if (d.perspDist == 0 || !std::isfinite(d.perspDist)) d.perspDist = kDefaultPerspDist;
    if (!finite(d.viewMin) || !finite(d.viewMax)) {
        d.viewMin = defaults.viewMin;
        d.viewMax = defaults.viewMax;
    }
    for (Pt3D* p : {&d.eyePt, &d.refPt, &d.upPt, &d.viewNorm})
        if (!finite(*p)) *p = Pt3D();
    d.oldIndex = static_cast<unsigned char>(d.oldIndex % VIEW_RingSize);
}

bool fieldOfViewUsable(double degrees) { return degrees >= kMinFieldOfView && degrees <= kMaxFieldOfView; }

// Reads a name of n characters (its terminator included in the count) and
// keeps what fits; false when the stream cannot hold it.
bool readName(FileStream file, char kind, short n, ViewData& into)
{
    if (n < 0) return false;
    if (n == 0) return true;
    const long left = FILEIO_BytesLeft(file);
    if (left >= 0 && n > left) return false;
    std::vector<char> buffer(static_cast<size_t>(n) + 1, 0);
    if (FILEIO_read_string(file, kind, buffer.data(), n) < 0) return false;
    buffer.back() = 0;
    into.SetName(buffer.data());
    return true;
}

void writeDoubles(FileStream file, char kind, std::initializer_list<double> values)
{
    for (double v : values) FILEIO_write_double(file, kind, v);
}

void readPoint(FileStream file, char kind, Pt3D& p)
{
    p.x = FILEIO_read_double(file, kind);
    p.y = FILEIO_read_double(file, kind);
    p.z = FILEIO_read_double(file, kind);
}

void writeGroup(FileStream file, char kind, const char* name, std::initializer_list<double> values)
{
    FILEIO_write_start(file, kind, name);
    writeDoubles(file, kind, values);
    FILEIO_write_end(file, kind);
}

} // namespace

// ---- The view record of the layer presets ----

short ViewData::Write(FileStream file, char kind) const
{
    if (file == nullptr) return 0;
    FILEIO_write_short(file, kind, kViewDataVersion);
    FILEIO_write_nstring(file, kind, name);
    viewMatrix.Write(file, kind);
    viewInverse.Write(file, kind);
    FILEIO_write_short(file, kind, spare1);
    FILEIO_write_short(file, kind, spare2);
    for (const Pt3D* p : {&eyePt, &refPt, &upPt, &viewNorm}) p->Write(file, kind);
    writeDoubles(file, kind, {viewMin.x, viewMin.y, viewMin.z, viewMax.x, viewMax.y, viewMax.z});
    for (short s : {sMinX, sMaxX, sMinY, sMaxY}) FILEIO_write_short(file, kind, s);
    writeDoubles(file, kind, {xScale, yScale, depth});
    for (int slot = 0; slot < VIEW_RingSize; ++slot)
        writeDoubles(file, kind, {oldViewMin[0][slot], oldViewMin[1][slot], oldViewMin[2][slot], oldViewMax[0][slot],
                                  oldViewMax[1][slot], oldViewMax[2][slot]});
    writeDoubles(file, kind, {zMin, zMax, fieldOfView, perspDist});
    FILEIO_write_bool(file, kind, inDrawingView != 0);
    FILEIO_write_char(file, kind, static_cast<char>(oldIndex));
    FILEIO_write_double(file, kind, spareScale);
    FILEIO_write_bool(file, kind, hiddenLineFlag != 0);
    return 1;
}

short ViewData::Read(FileStream file, char kind)
{
    if (file == nullptr) return 0;
    const short version = FILEIO_read_short(file, kind);
    if (version < 1 || ENT_ReadFellShort(file, kind)) return 0;
    // Read into a copy: a record cut short leaves this one as it was.
    ViewData d(*this);
    char text[6144];
    text[0] = 0;
    FILEIO_read_nstring(file, kind, text, sizeof text);
    d.SetName(text);
    d.viewMatrix.Read(file, kind);
    d.viewInverse.Read(file, kind);
    d.spare1 = FILEIO_read_short(file, kind);
    d.spare2 = FILEIO_read_short(file, kind);
    for (Pt3D* p : {&d.eyePt, &d.refPt, &d.upPt, &d.viewNorm}) p->Read(file, kind);
    readPoint(file, kind, d.viewMin);
    readPoint(file, kind, d.viewMax);
    for (short* s : {&d.sMinX, &d.sMaxX, &d.sMinY, &d.sMaxY}) *s = FILEIO_read_short(file, kind);
    for (double* v : {&d.xScale, &d.yScale, &d.depth}) *v = FILEIO_read_double(file, kind);
    for (int slot = 0; slot < VIEW_RingSize; ++slot) {
        for (int c = 0; c < 3; ++c) d.oldViewMin[c][slot] = FILEIO_read_double(file, kind);
        for (int c = 0; c < 3; ++c) d.oldViewMax[c][slot] = FILEIO_read_double(file, kind);
    }
    for (double* v : {&d.zMin, &d.zMax, &d.fieldOfView, &d.perspDist}) *v = FILEIO_read_double(file, kind);
    d.inDrawingView = FILEIO_read_bool(file, kind) ? 1 : 0;
    d.oldIndex = static_cast<unsigned char>(FILEIO_read_char(file, kind));
    d.spareScale = FILEIO_read_double(file, kind);
    d.hiddenLineFlag = FILEIO_read_bool(file, kind) ? 1 : 0;
    if (ENT_ReadFellShort(file, kind)) {
        MSGLOG_AddErrorMsg("View: record cut short", kSource, __LINE__);
        return 0;
    }
    repair(d);
    copy(d);
    return 1;
}

// ---- The view entity's record ----

short ViewClass::WriteOther(FileStream file, char kind, short)
{
    if (file == nullptr) return ENT_IO_DONE;
    const ViewData& d = data;
    const long position = FILEIO_GetDataPos(file, kind);
    FILEIO_write_short(file, kind, kViewEntityVersion);
    FILEIO_write_start(file, kind, "View");
    const short n = static_cast<short>(std::strlen(d.name) + 1);
    FILEIO_write_short(file, kind, n);
    FILEIO_write_string(file, kind, d.name, n);
    d.viewMatrix.Write(file, kind, "View matrix");
    d.viewInverse.Write(file, kind, "View matrix Inverse");
    FILEIO_write_short(file, kind, d.spare1);
    FILEIO_write_short(file, kind, d.spare2);
    d.eyePt.Write(file, kind, "Eye Pt");
    d.refPt.Write(file, kind, "Ref Pt");
    d.upPt.Write(file, kind, "Up Pt");
    d.viewNorm.Write(file, kind, "View Norm");
    writeGroup(file, kind, "View Min", {d.viewMin.x, d.viewMin.y, d.viewMin.z});
    writeGroup(file, kind, "View Max", {d.viewMax.x, d.viewMax.y, d.viewMax.z});
    FILEIO_write_start(file, kind, "SMinX, SMaxX, SMinY, SMaxY");
    for (short s : {d.sMinX, d.sMaxX, d.sMinY, d.sMaxY}) FILEIO_write_short(file, kind, s);
    FILEIO_write_end(file, kind);
    writeGroup(file, kind, "X-Scale, Y-Scale, Depth", {d.xScale, d.yScale, d.depth});
    writeGroup(file, kind, "Old View Min", {d.oldViewMin[0][0], d.oldViewMin[1][0], d.oldViewMin[2][0]});
    writeGroup(file, kind, "Old View Max", {d.oldViewMax[0][0], d.oldViewMax[1][0], d.oldViewMax[2][0]});
    writeDoubles(file, kind, {d.zMin, d.zMax, d.fieldOfView, d.perspDist});
    FILEIO_write_end(file, kind);
    FILEIO_SetDataSize(file, kind, position);
    return ENT_IO_DONE;
}

short ViewClass::ReadOther(FileStream file, char kind)
{
    if (kind == 4) return ENT_IO_SKIPPED;
    if (file == nullptr) return ENT_IO_FAILED;
    ENT_SizedBlock block;
    if (!ENT_BeginSizedBlock(file, kind, block)) {
        MSGLOG_AddErrorMsg("View: damaged record size", kSource, __LINE__);
        return ENT_IO_FAILED;
    }
    // Kinds 1 and 2 carry the record's size, so a record of another version
    // is passed over whole and the stream stays in step.
    auto toEnd = [&] { block.SkipToEnd(file); };
    const short version = FILEIO_read_short(file, kind);
    if (ENT_ReadFellShort(file, kind)) return ENT_IO_FAILED;
    if (version != kViewEntityVersion) {
        toEnd();
        return ENT_IO_SKIPPED;
    }
    ViewData d(data);
    FILEIO_read_start(file, kind);
    const short n = FILEIO_read_short(file, kind);
    if (ENT_ReadFellShort(file, kind) || !readName(file, kind, n, d)) {
        MSGLOG_AddErrorMsg("View: damaged name", kSource, __LINE__);
        return ENT_IO_FAILED;
    }
    d.viewMatrix.Read(file, kind, "View matrix");
    d.viewInverse.Read(file, kind, "View matrix Inverse");
    d.spare1 = FILEIO_read_short(file, kind);
    d.spare2 = FILEIO_read_short(file, kind);
    d.eyePt.Read(file, kind, "Eye Pt");
    d.refPt.Read(file, kind, "Ref Pt");
    d.upPt.Read(file, kind, "Up Pt");
    d.viewNorm.Read(file, kind, "View Norm");
    FILEIO_read_record(file, kind, [&] { readPoint(file, kind, d.viewMin); });
    FILEIO_read_record(file, kind, [&] { readPoint(file, kind, d.viewMax); });
    FILEIO_read_record(file, kind, [&] {
        for (short* s : {&d.sMinX, &d.sMaxX, &d.sMinY, &d.sMaxY}) *s = FILEIO_read_short(file, kind);
    });
    FILEIO_read_record(file, kind, [&] {
        for (double* v : {&d.xScale, &d.yScale, &d.depth}) *v = FILEIO_read_double(file, kind);
    });
    Pt3D oldMin, oldMax;
    FILEIO_read_record(file, kind, [&] { readPoint(file, kind, oldMin); });
    FILEIO_read_record(file, kind, [&] { readPoint(file, kind, oldMax); });
    for (double* v : {&d.zMin, &d.zMax, &d.fieldOfView, &d.perspDist}) *v = FILEIO_read_double(file, kind);
    FILEIO_read_end(file, kind);
    if (ENT_ReadFellShort(file, kind)) {
        MSGLOG_AddErrorMsg("View: record cut short", kSource, __LINE__);
        return ENT_IO_FAILED;
    }
    // The ring is stored as its first slot alone.
    for (int slot = 0; slot < VIEW_RingSize; ++slot) {
        d.oldViewMin[0][slot] = oldMin.x;
        d.oldViewMin[1][slot] = oldMin.y;
        d.oldViewMin[2][slot] = oldMin.z;
        d.oldViewMax[0][slot] = oldMax.x;
        d.oldViewMax[1][slot] = oldMax.y;
        d.oldViewMax[2][slot] = oldMax.z;
    }
    if (!fieldOfViewUsable(d.fieldOfView)) d.fieldOfView = kDefaultFieldOfView;
    repair(d);
    data = d;
    toEnd();
    return ENT_IO_DONE;
}

// ---- The document's view block ----

namespace {

bool isUserView(EntData* entity)
{
    return entity != nullptr && entity->m_flags.type == ENT_VIEW && entity->m_flags.subType == VIEW_KindUser
           && entity->m_flags.deleted == 0 && entity->m_flags.shown != 0;
}

short exportLevel()
{
    // Without the document storage the newest entity header is written.
    return VIEW_Hooks().exportFlavor != nullptr ? VIEW_Hooks().exportFlavor() : -1;
}

void updateUserMenu()
{
    if (VIEW_Hooks().updateUserMenu != nullptr) VIEW_Hooks().updateUserMenu();
}

// Whether the view list holds a live view named exactly `name`.
bool nameTaken(const char* name)
{
    if (viewlist == nullptr) return false;
    for (EntListElement* e = viewlist->GetFirst(); e != nullptr; e = e->Next()) {
        auto* view = dynamic_cast<ViewClass*>(e->Data());
        if (view == nullptr || view->m_flags.type != ENT_VIEW || view->m_flags.deleted != 0) continue;
        if (std::strcmp(view->data.name, name) == 0) return true;
    }
    return false;
}

void takeWindowRect(ViewClass& view)
{
    if (curDrawView == nullptr) return;
    const ViewData& from = curDrawView->data;
    view.SetWinLimits(from.sMinX, from.sMinY, from.sMaxX, from.sMaxY);
}

// One view entity of the block; null (logged) when it is damaged. A record
// of another version is passed over and gives a view marked `skipped`.
std::unique_ptr<ViewClass> readView(FileStream file, char kind, bool* skipped)
{
    auto view = std::make_unique<ViewClass>();
    const short result = view->ReadHeader(file, kind);
    if (result == ENT_IO_FAILED || ENT_ReadFellShort(file, kind)) return nullptr;
    *skipped = result == ENT_IO_SKIPPED;
    // Its place in the block makes it a view, whatever type its header gave.
    view->m_flags.SetType(ENT_VIEW);
    return view;
}

} // namespace

short VIEW_WriteViews(FileStream file, char kind)
{
    if (file == nullptr) return 0;
    std::vector<ViewClass*> users;
    if (viewlist != nullptr) {
        for (EntListElement* e = viewlist->GetFirst(); e != nullptr; e = e->Next()) {
            ViewClass* view = IsValidView(e);
            if (view != nullptr && isUserView(view)) users.push_back(view);
        }
    }
    // The reader refuses a block of more views than it takes: the views past
    // that are left out, so that the document stays readable.
    if (users.size() > kMaxViews - 1) {
        MSGLOG_AddErrorMsg("View: too many user views, the last ones are not saved", kSource, __LINE__);
        users.resize(kMaxViews - 1);
    }
    FILEIO_write_short(file, kind, static_cast<short>(users.size() + 1));
    const short level = exportLevel();
    for (ViewClass* view : users) view->WriteHeader(file, kind, level);
    // The block always ends with a current view; without one a new view
    // stands in, so that a reader finds the record it counts on.
    if (curDrawView != nullptr) {
        curDrawView->WriteHeader(file, kind, level);
    } else {
        ViewClass stand;
        stand.WriteHeader(file, kind, level);
    }
    return 1;
}

short VIEW_ReadViews(FileStream file, char kind, short apply)
{
    if (kind == 4) return ENT_IO_SKIPPED;
    if (file == nullptr) return 0;
    const short count = FILEIO_read_short(file, kind);
    if (ENT_ReadFellShort(file, kind)) {
        MSGLOG_AddErrorMsg("View: view block cut short", kSource, __LINE__);
        updateUserMenu();
        return 0;
    }
    if (count == 0) {
        updateUserMenu();
        return 1;
    }
    if (static_cast<unsigned short>(count) > kMaxViews) {
        MSGLOG_AddErrorMsg("View: implausible view count", kSource, __LINE__);
        updateUserMenu();
        return 0;
    }
    // Every record is read before the list changes: a damaged block leaves
    // the document's views as they were.
    std::vector<std::unique_ptr<ViewClass>> read;
    std::unique_ptr<ViewClass> last;
    bool lastSkipped = false;
    for (int i = 0; i < count; ++i) {
        bool skipped = false;
        auto view = readView(file, kind, &skipped);
        if (view == nullptr) {
            MSGLOG_AddErrorMsg("View: damaged view in the view block", kSource, __LINE__);
            updateUserMenu();
            return 0;
        }
        if (i + 1 == count) {
            last = std::move(view);
            lastSkipped = skipped;
        } else if (!skipped) {
            read.push_back(std::move(view));
        }
    }
    for (auto& view : read) {
        if (viewlist == nullptr || nameTaken(view->data.name)) continue;
        takeWindowRect(*view);
        viewlist->Insert(view.release());
    }
    if (apply != 0 && !lastSkipped && last != nullptr) {
        takeWindowRect(*last);
        if (VIEW_Hooks().setViewByName != nullptr) VIEW_Hooks().setViewByName(last->data.name, 0);
        if (curDrawView != nullptr) curDrawView->UpdateExtents(last->data.viewMin, last->data.viewMax);
    }
    updateUserMenu();
    return 1;
}
