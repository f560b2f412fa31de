// Titles, named views, work planes and sheets of the legacy drawing file.
#include "exchange/legacy_views.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "display/view.h"
#include "exchange/entity_creation.h"
#include "exchange/legacy_file.h"
#include "exchange/legacy_format.h"
#include "exchange/legacy_read.h"
#include "exchange/legacy_records.h"

namespace {

constexpr int kFixedTitle = 64;
constexpr unsigned kCountedTitles = 10;
// A named view takes at least a title count, a value and nine numbers.
constexpr long kNamedViewBytes = 11;

bool reading(io_buf* buf) { return buf->mode != 'w'; }

// Bridges std::string and the char pointer of srTitleIO2. On reading, the malloc string is copied
// and freed here; on writing, the text's own buffer is lent for the call.
void title(io_buf* buf, std::string& text)
{
    if (reading(buf)) {
        char* t = nullptr;
        srTitleIO2(&t, buf);
        text = t != nullptr ? t : "";
        std::free(t);
    } else {
        char* t = text.data();
        srTitleIO2(&t, buf);
    }
}

// The match is exact, case included, so a view named "top" does not count as standard.
bool standardName(const char* name)
{
    for (const char* s : {"Right", "Front", "Top", "Isometric", "Trimetric"})
        if (std::strcmp(name, s) == 0) return true;
    return false;
}

void identity(double* m)
{
    // In a 4 by 4 matrix stored as 16 numbers the diagonal lies at 0, 5, 10 and 15, the multiples
    // of 5.
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

// One routine serves both directions, so the order of the calls is the file layout. Fields that an
// older version lacks keep the defaults of srView.
void viewIO(io_buf* buf, srView& v)
{
    const unsigned version = SARNIX_ViewVersion(buf);
    title(buf, v.name);
    ioFormat(buf, "dddd i", &v.window[0], &v.window[1], &v.window[2], &v.window[3], &v.model);
    if (version > 1) ioFormat(buf, "i", &v.filter);
    if (version > 11)
        ioFormat(buf, "s s 3d s 3d d d", &v.words[0], &v.words[1], v.first, &v.words[2], v.second, &v.reals[0],
                 &v.reals[1]);
    ViewXformIO(buf, v);
}

}  // namespace

unsigned SARNIX_ViewVersion(io_buf* buf)
{
    if (reading(buf)) return unsigned(buf->curVersion);
    return ioVersion(buf, kClassFile, 14);
}

void srTitleIO2(char** text, io_buf* buf)
{
    const unsigned v = (reading(buf) || buf->version > 1) ? ioVersion(buf, kClassFile, 12) : unsigned(buf->curVersion);
    if (v >= kCountedTitles) {
        ioFormat(buf, "S", text);
        return;
    }
    // The extra byte and the zero fill give a terminator in either direction: a longer title is
    // cut at 64 characters, a shorter one is padded with zeros.
    char field[kFixedTitle + 1] = {};
    if (!reading(buf) && *text != nullptr) std::strncpy(field, *text, kFixedTitle);
    ioFormat(buf, "*c", kFixedTitle, field);
    if (reading(buf)) {
        // A title that fills all 64 bytes has no terminator in the file.
        field[kFixedTitle] = 0;
        *text = strdup(field);
    }
}

void srDefListIO(io_buf* buf, int countOnly)
{
    int32_t count = 0;
    ioFormat(buf, "i", &count);
    // Writing ends here with the count alone, whatever countOnly says, so the caller has to leave
    // count at its initial 0. On reading, a nonzero countOnly consumes just the count.
    if (!reading(buf) || countOnly != 0) return;
    if (ioFailed(buf) || !ioCountFits(buf, count, kNamedViewBytes)) return;
    SarnixReadContext* ctx = SARNIX_ActiveRead();
    for (int32_t i = 0; i < count && !ioFailed(buf); ++i) {
        char* name = nullptr;
        srTitleIO2(&name, buf);
        int32_t value = 0;
        double first[3] = {}, second[3] = {}, third[3] = {};
        ioFormat(buf, "i 3d 3d 3d", &value, first, second, third);
        // The test comes after the whole record has been read, so a standard or nameless view is
        // passed over without losing the place in the stream.
        if (ctx != nullptr && name != nullptr && !standardName(name) && !ioFailed(buf)) {
            ViewClass* view = nullptr;
            // The second triple of the file is handed over before the first. The view belongs to
            // the entity list once kx_addEntity returns 0; on any other result it is deleted here.
            if (kx_View(name, Pt3D(second[0], second[1], second[2]), Pt3D(first[0], first[1], first[2]),
                        Pt3D(third[0], third[1], third[2]), &view) == 0 &&
                view != nullptr && kx_addEntity(ctx->entityList, view) != 0)
                delete view;
        }
        std::free(name);
    }
}

int srViewDefIO(io_buf* buf, int message)
{
    if (message != IO_READ && message != IO_WRITE) return 0;
    int32_t value = 0;
    // Written as 0; on reading the value is consumed to reach the list and then dropped.
    ioFormat(buf, "i", &value);
    srDefListIO(buf, message == IO_WRITE ? 1 : 0);
    return 0;
}

void srWPIOList(io_buf* buf, int write)
{
    if (write != 0) {
        int32_t count = 1, value = 0;
        ioFormat(buf, "i i", &count, &value);
        // The plane is a record of its own, opened here and closed by ioWriteBufA below. Exactly
        // one follows, to agree with the count of 1 just written.
        ioPushBufA(buf, unsigned(ioFindClass(buf, kClassWorkPlane, 1)));
        std::string name = "World";
        title(buf, name);
        int16_t kind = 4;
        double plane[4] = {0, 0, 1, 0}, origin[3] = {0, 0, 0}, direction[3] = {0, 1, 0};
        ioFormat(buf, "s 4d 3d 3d", &kind, plane, origin, direction);
        ioWriteBufA(buf, 1);
        return;
    }
    int32_t count = 0, value = 0;
    ioFormat(buf, "i i", &count, &value);
    if (ioFailed(buf) || !ioCountFits(buf, count, 2)) return;
    int stop = 0;
    // objRead steps over one record per call, and a nonzero stop ends the list early.
    for (int32_t i = 0; i < count && stop == 0; ++i) objRead(buf, &stop);
}

void ViewXformIO(io_buf* buf, srView& v)
{
    // The file holds the far corner where srView holds the extent, so writing adds the origin:
    // origin 0 and extent 3 give corner 3. On reading this value is overwritten, and the extent
    // can be worked out only after both corner and origin have arrived.
    double corner[3] = {v.origin[0] + v.extent[0], v.origin[1] + v.extent[1], v.origin[2] + v.extent[2]};
    ioFormat(buf, "d 2d 3d 3d 3d", &v.scale, v.offset, corner, v.origin, v.direction);
    if (reading(buf))
        for (int i = 0; i < 3; ++i) v.extent[i] = corner[i] - v.origin[i];
    ioFormat(buf, "16d 16d 16d 16d", v.matrices[0], v.matrices[1], v.matrices[2], v.matrices[3]);
}

// The caller owns the sheet returned. Null means a failure up to and including the view count;
// after a later failure the sheet comes back with what was read by then.
srSheet* srReadSheet(io_buf* buf, int* kind, int last)
{
    const unsigned version = SARNIX_ViewVersion(buf);
    auto sheet = std::make_unique<srSheet>();
    title(buf, sheet->name);
    unsigned char k = 0;
    int16_t words[4] = {};
    ioFormat(buf, "cssss", &k, &words[0], &words[1], &words[2], &words[3]);
    sheet->second = words[1];
    sheet->fourth = words[3];
    if (kind != nullptr) *kind = k;
    int32_t g = 0;
    ioFormat(buf, "i", &g);
    if (ioFailed(buf)) return nullptr;
    // Keeps the file's own figure, which can differ from views.size(): the last sheet holds one
    // view fewer, and a count out of range reads none.
    sheet->viewCount = g;
    // The last sheet reads one view fewer than it counts, and its tail
    // comes from the bytes after the last view read.
    if (g >= 0 && g <= kSarnixMaxSheetViews) {
        const int32_t wanted = last != 0 ? g - 1 : g;
        for (int32_t i = 0; i < wanted && !ioFailed(buf); ++i) {
            srView v;
            viewIO(buf, v);
            sheet->views.push_back(std::move(v));
        }
    }
    ioFormat(buf, "3d ll", sheet->corner, &sheet->values[0], &sheet->values[1]);
    ioFormat(buf, "d 16d 16d", &sheet->resolution, sheet->toWindow, sheet->fromWindow);
    if (version > 2) ioFormat(buf, "4d d", sheet->page, &sheet->pageReal);
    if (version > 10) ioFormat(buf, "ccc", &sheet->tail[0], &sheet->tail[1], &sheet->tail[2]);
    return sheet.release();
}

void srWriteView(io_buf* buf)
{
    srView v;
    char name[32];
    // The counter lives in the buffer, so the names run on from "View 1" within one file.
    std::snprintf(name, sizeof name, "View %d", ++buf->viewsWritten);
    v.name = name;
    const double window[4] = {-6.421875, 4.588541666666667, 6.432291666666667, -4.598958333333333};
    std::memcpy(v.window, window, sizeof window);
    v.model = 0;
    v.filter = 1;
    v.reals[0] = 1.0;
    v.reals[1] = 50.0;
    v.scale = 1.0;
    v.origin[0] = v.origin[1] = v.origin[2] = 0;
    v.extent[2] = 3;
    v.direction[1] = 1;
    for (double* m : v.matrices) identity(m);
    // Element 11 is the last of the third row, the shift along z in this layout. The first two
    // matrices shift by -3 and 3 and so undo each other; the other two stay identity.
    v.matrices[0][11] = -3;
    v.matrices[1][11] = 3;
    viewIO(buf, v);
}

void srWriteSheet(io_buf* buf)
{
    std::string name = "Sheet 1";
    title(buf, name);
    unsigned char kind = 1;
    int16_t words[4] = {5, 45, 640, 480};
    ioFormat(buf, "cssss", &kind, &words[0], &words[1], &words[2], &words[3]);
    // Must equal the number of srWriteView calls that follow.
    int32_t views = 1;
    ioFormat(buf, "i", &views);
    srWriteView(buf);
    double corner[3] = {-6.671875, 4.744791666666667, 0};
    int32_t values[2] = {0, 0};
    ioFormat(buf, "3d ll", corner, &values[0], &values[1]);
    double resolution = 72;
    // The two matrices are inverses and have to change together, along with the corner above. The
    // corner maps to 0, 0: 96 * -6.671875 + 640.5 for x and -96 * 4.744791666666667 + 455.5 for y.
    // The first window point of srWriteView, -6.421875 and 4.588541666666667, lands on 24, 15.
    double to[16] = {96, 0, 0, 640.5, 0, -96, 0, 455.5, 0, 0, 96, 0, 0, 0, 0, 1};
    double from[16] = {1.0 / 96, 0, 0, -6.671875, 0, -1.0 / 96, 0, 4.744791666666667, 0, 0, 1.0 / 96, 0, 0, 0, 0, 1};
    ioFormat(buf, "d 16d 16d", &resolution, to, from);
    const unsigned version = SARNIX_ViewVersion(buf);
    double page[4] = {-4.25, 5.5, 4.25, -5.5};
    double pageReal = 1.0;
    if (version > 2) ioFormat(buf, "4d d", page, &pageReal);
    unsigned char tail[3] = {1, 1, 0};
    if (version > 10) ioFormat(buf, "ccc", &tail[0], &tail[1], &tail[2]);
}
