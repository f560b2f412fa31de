// The legacy drawing file's object records: the dispatcher, the object
// header and every record kind's fields, in file order by class version.
#include "exchange/legacy_records.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "annotation/text_style.h"
#include "display/drawing_windows.h"

namespace {

// Moves the fields of each record kind between the file and a plain struct; many layouts serve
// both directions, with buf->mode choosing. objRead takes a frame, finds the class through its tag
// and calls objIO, which fills a record on the stack and passes it to the installed hook through
// notify. Whatever a layout consumed, objRead then moves to the frame's end, so an unknown or
// longer record doesn't disturb the next. Owners such as clumps and volumes call objRead again for
// their members. Styles go another way: they pass through buf->gStyle into buf->styleTable and are
// never reported.
constexpr int kMaxSplineCount = 100000;
// A region, loop or curve count at or above this value ends the reading of a surface's trimming
// data.
constexpr int32_t kTrimEnd = 65521;
// Gives 64: pen-width index 2 with line-type index 0.
constexpr uint8_t kPenWidthTwo = 2 << 5;

// Every mode other than 'w' counts as reading.
bool reading(io_buf* buf) { return buf->mode != 'w'; }

// A heap string field through std::string: an empty string reads for none.
void stringField(io_buf* buf, std::string& s)
{
    if (reading(buf)) {
        char* text = nullptr;
        ioFormat(buf, "S", &text);
        s = text != nullptr ? text : "";
        // Reading 'S' leaves a heap string in the pointer; it has been copied by now and must be
        // released here.
        std::free(text);
    } else {
        // The cast only satisfies the descriptor, whose 'S' takes a char** in both directions.
        char* text = const_cast<char*>(s.c_str());
        ioFormat(buf, "S", &text);
    }
}

// A counted string of known length through std::string ('C').
void countedField(io_buf* buf, std::string& s, int capacity)
{
    if (reading(buf)) {
        // The capacity usually comes from the file. A negative one becomes 0 and a large one is
        // cut to the bytes left, so a damaged length can't cause a huge allocation.
        if (capacity < 0) capacity = 0;
        if (capacity > ioBytesLeft(buf)) capacity = int(ioBytesLeft(buf));
        std::vector<char> room(size_t(capacity) + 1);
        // Goes in as the room available and comes back as the length read. It is 16 bits wide, so
        // a capacity of 40000 is offered as 32767.
        int16_t count = int16_t(capacity > 32767 ? 32767 : capacity);
        ioFormat(buf, "C", &count, room.data());
        s.assign(room.data(), size_t(count > 0 ? count : 0));
    } else {
        int16_t count = int16_t(s.size());
        ioFormat(buf, "C", &count, const_cast<char*>(s.data()));
    }
}

// Must be called while the record is still entered, since the depth is taken from recordEnds: one
// entry or none gives 0, two give 1. The record usually lives on the caller's stack, so the hook
// has to copy whatever it keeps.
void notify(io_buf* buf, unsigned short classId, void* record)
{
    if (auto h = SARNIX_RecordHooks().recordRead)
        h(classId, record, buf->recordEnds.empty() ? 0 : int(buf->recordEnds.size()) - 1);
}

// Called just before a face or trimming region is read, so the hook can note where its entities
// will begin. The depth is the owner's, computed as in notify.
void memberStart(io_buf* buf, unsigned short ownerClass, int flags)
{
    if (auto h = SARNIX_RecordHooks().memberStart)
        h(ownerClass, flags, buf->recordEnds.empty() ? 0 : int(buf->recordEnds.size()) - 1);
}

double distance(const double* a, const double* b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Reads up to `count` framed member records; the records read.
int readMembers(io_buf* buf, long count)
{
    int read = 0;
    int stop = 0;
    for (long i = 0; i < count && stop == 0; ++i) {
        objRead(buf, &stop);
        // The record at which reading stops is counted too: a stop at the third of five gives 3.
        ++read;
    }
    return read;
}

// A member count: at least two bytes a member frame.
long memberCount(io_buf* buf, long count)
{
    // An implausible count becomes 0, so the owner is read as having no members and its frame
    // skips the remainder.
    return ioCountFits(buf, count, 2) ? count : 0;
}

// Serves all four arc kinds, and the version is that of kClassArc whichever of them called.
// Versions from 1 on store points; version 0 stores centre, radius, start angle and sweep, from
// which the points are computed on reading.
void arcLayout(arc* r, io_buf* buf)
{
    const unsigned v = ioVersion(buf, kClassArc, 4);
    gobjectIO(&r->hdr, buf);
    // The order is the file's. Version 1 transfers only the first four, leaving the fifth as it
    // was.
    double* points[5] = {r->centre, r->start, r->end, r->third, r->fifth};
    if (v >= 3) {
        uint8_t clockwise = (r->flags & kArcClockwise) ? 1 : 0;
        ioFormat(buf, "5V b", points, &clockwise);
        if (reading(buf)) r->flags = uint16_t(clockwise ? (r->flags | kArcClockwise) : (r->flags & ~kArcClockwise));
    } else if (v == 2) {
        ioFormat(buf, "5V", points);
    } else if (v == 1) {
        ioFormat(buf, "4V", points);
    } else {
        double angles[3] = {r->radius, 0, r->sweep};
        ioFormat(buf, "V 3d", points, angles);
        if (reading(buf)) {
            const double radius = angles[0], a = angles[1], sweep = angles[2];
            r->radius = radius;
            for (int i = 0; i < 3; ++i) {
                r->start[i] = r->centre[i];
                r->end[i] = r->centre[i];
            }
            // With the centre at the origin, radius 2, start angle 0 and a sweep of pi/2, the
            // start becomes (2, 0) and the end (0, 2).
            r->start[0] += radius * std::cos(a);
            r->start[1] += radius * std::sin(a);
            r->end[0] += radius * std::cos(a + sweep);
            r->end[1] += radius * std::sin(a + sweep);
            // The direction of turn survives only in this normal, because the sweep is stored
            // without its sign below. It must be worked out before that.
            const double normal[3] = {0, 0, sweep >= 0 ? 1.0 : -1.0};
            arcCalcQuart(r, normal);
            r->sweep = std::fabs(sweep);
        }
    }
    if (v >= 4) {
        // Both transfers share r->arrows, each concerned with the bits of its own mask. The cast
        // to uint16_t keeps the mask free of bits above the sixteenth.
        ioFormat(buf, ".s .s", int(kArrowAtStart), &r->arrows, int(uint16_t(kArrowAtEnd)), &r->arrows);
        if (r->arrows & (kArrowAtStart | kArrowAtEnd)) {
            double direction[3] = {0, 0, 1};
            ioFormat(buf, "b f 3d", &r->arrowType, &r->arrowSize, direction);
            buf->gArrowType = r->arrowType;
            buf->gArrowSize = r->arrowSize;
        }
    }
    // The radius isn't stored from version 1 on, so it is derived from the points; version 0 has
    // set it already.
    if (v >= 1) r->radius = distance(r->centre, r->start);
}

// Fills the values that follow from the matrix and angles and are not stored in the file, so it
// must run again whenever either changes.
void ellipseDerive(ellipse* e)
{
    for (int i = 0; i < 2; ++i) {
        e->cosines[i] = std::cos(double(e->angles[i]));
        e->sines[i] = std::sin(double(e->angles[i]));
    }
    for (int row = 0; row < 3; ++row) {
        double a = std::atan2(e->matrix[3 * row + 1], e->matrix[3 * row]);
        // Folds opposite directions together: a row pointing along (0, -1) has the angle -pi/2 and
        // becomes pi/2, the same as (0, 1).
        if (a < 0) a += std::numbers::pi;
        e->rowAngles[row] = a;
    }
    e->mode = 0;
}

// One spline body (fields 1 to 13); the continuation flag read or written.
int32_t splineBody(vspline* s, io_buf* buf)
{
    gobjectIO(&s->hdr, buf);
    // When writing, tells the reader whether another piece follows; when reading, it is
    // overwritten and returned to splineIO.
    int32_t more = s->next ? 1 : 0;
    // The point count and its room travel as 32-bit values both ways, so a
    // curve of more than 32767 points keeps its count.
    ioFormat(buf, "s s i i s s l", &s->order, &s->dimension, &s->count, &s->room, &s->segments, &s->flags, &more);
    const bool rational = (s->flags & 1) != 0;
    if (reading(buf)) {
        if (s->count > kMaxSplineCount)
            std::fprintf(stderr, "%s:%u: failed assertion `%s'\n", "files/sarnixread", 6750u, "!\"count is invalid\"");
        // Three coordinates, and a weight if rational, each taken as at least one byte in the
        // file. This is a lower bound used only to reject impossible counts.
        const long perPoint = rational ? 4 : 3;
        // Summed as long so that two large 32-bit values from the file don't overflow an int.
        const long knots = long(s->count) + long(s->order);
        // Checked before any array is sized. A rational curve of order 4 with 4 points needs at
        // least 4 * 4 + 8 = 24 bytes. On failure the piece stays empty and 0 is returned, which
        // also ends the chain.
        if (s->count < 0 || s->order < 0 || !ioCountFits(buf, s->count, perPoint) ||
            !ioCountFits(buf, long(s->count) * perPoint + knots, 1)) {
            s->count = 0;
            s->knots.clear();
            return 0;
        }
        const size_t n = size_t(s->count);
        s->x.assign(n, 0);
        s->y.assign(n, 0);
        s->z.assign(n, 0);
        s->weights.assign(rational ? n : 0, 1.0);
        s->knots.assign(size_t(knots), 0);
    }
    // Repeat counts come from the vectors rather than from s->count, so a transfer can't run past
    // its buffer in either direction.
    const int n = int(s->x.size());
    ioFormat(buf, "*d *d *d", n, s->x.data(), n, s->y.data(), n, s->z.data());
    if (rational) ioFormat(buf, "*d", int(s->weights.size()), s->weights.data());
    ioFormat(buf, "*d", int(s->knots.size()), s->knots.data());
    if (reading(buf)) {
        int normalised = int(s->knots.size());
        // With flag 2 set only the first segments + 1 knots are normalised: 5 segments and 12
        // knots touch the first 6.
        if ((s->flags & 2) != 0 && s->segments + 1 < normalised) normalised = s->segments + 1;
        NormalizeKnots(s->knots.data(), normalised);
        // The rational quadratic pieces of old files carry no usable knots;
        // a non-rational piece keeps its own, which the reader checks.
        if (rational && s->order == 3 && (s->count == 3 || s->count == 5 || s->count == 7)) {
            static const double k3[] = {0, 0, 0, 1, 1, 1};
            static const double k5[] = {0, 0, 0, 0.5, 0.5, 1, 1, 1};
            static const double k7[] = {0, 0, 0, 1.0 / 3, 1.0 / 3, 2.0 / 3, 2.0 / 3, 1, 1, 1};
            // Each table has count + 3 entries, as order 3 demands: 5 points take the 8 knots of
            // k5.
            const double* k = s->count == 3 ? k3 : s->count == 5 ? k5 : k7;
            s->knots.assign(k, k + s->count + 3);
        }
    }
    return more;
}

void formatBlock(SarnixDimFormat& f, io_buf* buf, int fields)
{
    ioFormat(buf, "b b b b f f b", &f.placement, &f.placement2, &f.zeros, &f.fourth, &f.arrowHeight, &f.arrowWidth,
             &f.tolDecimals);
    // Angular dimensions pass 7 and end here; linear and radial ones pass 10 and go on to the
    // number and the two strings.
    if (fields <= 7) return;
    ioFormat(buf, "f", &f.real);
    stringField(buf, f.first);
    stringField(buf, f.second);
}

// The text body without its frame.
void textBody(_textObj* t, io_buf* buf);

// Returns a new style that the caller must take over. The kinds 0, 1, 2 and 3 of the file become
// 0x300, 0x100, 0x200 and 0x400 in memory; any other gives a style of kind 0 with only its name.
SarnixStyle* readStyleRecord(io_buf* buf)
{
    const unsigned v = ioVersion(buf, kClassStyle, 4);
    auto style = std::make_unique<SarnixStyle>();
    int16_t kind = 0;
    int32_t nameLength = 0;
    ioFormat(buf, "s i", &kind, &nameLength);
    if (nameLength != 0) countedField(buf, style->name, nameLength);
    switch (kind) {
    case 0: {
        style->kind = 0x300;
        int16_t fontLength = 0;
        ioFormat(buf, "f f s s s", &style->height, &style->real, &style->words[0], &style->words[1], &fontLength);
        countedField(buf, style->fontName, fontLength);
        // The record holds the font's name and not its id, so the id is looked up after the name
        // is read.
        style->fontId = TEXT_GetFontID(style->fontName.c_str());
        if (v >= 2) ioFormat(buf, "c", &style->raw);
        break;
    }
    case 1:
        style->kind = 0x100;
        // Both codes fill the same long doubles; only the form in the file differs, so the version
        // has to choose the right one.
        if (v >= 3) ioFormat(buf, "4x", style->reals);
        else ioFormat(buf, "4D", style->reals);
        break;
    case 2:
        style->kind = 0x200;
        if (v >= 3) ioFormat(buf, "s 5x", &style->paragraph, style->reals);
        else ioFormat(buf, "s 5D", &style->paragraph, style->reals);
        break;
    case 3: {
        style->kind = 0x400;
        int16_t tabs = 0;
        ioFormat(buf, "s 4f", &tabs, style->tabReals);
        // A tab count that doesn't fit leaves the list empty, but the style is still returned with
        // what was read before it.
        if (!ioCountFits(buf, tabs, 9)) break;
        style->tabs.resize(size_t(tabs));
        for (SarnixStyle::Tab& tab : style->tabs) {
            ioFormat(buf, "5f 2s 2f", tab.first, tab.words, tab.second);
            if (v >= 4) ioFormat(buf, "s f s 6f", &tab.more, &tab.real, &tab.last, tab.six);
        }
        break;
    }
    default: style->kind = 0; break;
    }
    return style.release();
}

void writeStyleRecord(SarnixStyle* style, io_buf* buf)
{
    const unsigned v = ioVersion(buf, kClassStyle, 4);
    // A null style is written as kind -1 with an empty name. The switch then writes nothing more,
    // which is what keeps the null pointer from being used.
    const uint16_t memoryKind = style != nullptr ? style->kind : 0;
    // The inverse of the mapping in readStyleRecord; a new kind has to be added to both.
    int16_t kind = memoryKind == 0x300 ? 0 : memoryKind == 0x100 ? 1 : memoryKind == 0x200 ? 2 : memoryKind == 0x400 ? 3 : -1;
    std::string none;
    std::string& name = style != nullptr ? style->name : none;
    int16_t nameLength = int16_t(name.size());
    ioFormat(buf, "s s", &kind, &nameLength);
    if (nameLength != 0) countedField(buf, name, nameLength);
    switch (kind) {
    case 0: {
        int16_t fontLength = int16_t(style->fontName.size());
        ioFormat(buf, "f f s s s", &style->height, &style->real, &style->words[0], &style->words[1], &fontLength);
        countedField(buf, style->fontName, fontLength);
        if (v >= 2) ioFormat(buf, "c", &style->raw);
        break;
    }
    case 1: ioFormat(buf, "4x", style->reals); break;
    case 2: ioFormat(buf, "s 5x", &style->paragraph, style->reals); break;
    case 3: {
        int16_t tabs = int16_t(style->tabs.size());
        ioFormat(buf, "s 4f", &tabs, style->tabReals);
        for (SarnixStyle::Tab& tab : style->tabs) {
            ioFormat(buf, "5f 2s 2f", tab.first, tab.words, tab.second);
            if (v >= 4) ioFormat(buf, "s f s 6f", &tab.more, &tab.real, &tab.last, tab.six);
        }
        break;
    }
    default: break;
    }
}

// Lets the buffer hold styles as void* and still have them deleted as their real type.
void releaseStyle(void* style) { delete static_cast<SarnixStyle*>(style); }

// The layout is placement, sizes, flags, position, line count, text style, then the lines. Reading
// takes any number of lines and runs; writing produces exactly one line with one run.
void textBody(_textObj* t, io_buf* buf)
{
    ioFormat(buf, "16d x x", t->placement, &t->width, &t->second);
    // Only the bits of 0x1100 are stored: flags of 0x1234 are written as 0x1000. On reading they
    // are added to the flags already there, and the other bits stay untouched.
    int16_t flags = int16_t(t->flags & 0x1100);
    ioFormat(buf, "s 3d i", &flags, t->position, &t->value);
    if (reading(buf)) {
        t->flags = int16_t(t->flags | (flags & 0x1100));
        if (t->width > 1e15L) t->width = 1e15L;
        int32_t lines = 0;
        ioFormat(buf, "i", &lines);
        t->style = styleRead(buf);
        // A line takes at least its style reference and four counts.
        if (!ioCountFits(buf, lines, 5)) return;
        for (int32_t i = 0; i < lines && !ioFailed(buf); ++i) {
            _textObj::Line line;
            line.style = styleRead(buf);
            int32_t counts[4] = {};
            ioFormat(buf, "4i", counts);
            const int32_t runs = counts[2], characters = counts[3];
            // A line marked this way has no runs or characters behind it. It isn't kept, and the
            // next line starts right here.
            if (runs == -1 || characters == -1) continue;
            // Lines completed so far stay in the text; the one in progress is dropped.
            if (!ioCountFits(buf, runs, 2)) return;
            for (int32_t k = 0; k < runs; ++k) {
                _textObj::Run run;
                run.style = styleRead(buf);
                ioFormat(buf, "i", &run.count);
                line.runs.push_back(run);
            }
            countedField(buf, line.characters, characters);
            t->lines.push_back(std::move(line));
        }
        return;
    }
    int32_t lines = 1;
    ioFormat(buf, "i", &lines);
    styleWrite(t->style, buf);
    _textObj::Line empty;
    // A text without lines is written as one empty line, so the count of 1 above always holds.
    _textObj::Line& line = t->lines.empty() ? empty : t->lines.front();
    styleWrite(line.style, buf);
    // The reader takes the last two as runs and characters. For "abc" this writes -1, -1, 1, 3,
    // then the run's style, its length 3 and the string.
    int32_t counts[4] = {-1, -1, 1, int32_t(line.characters.size())};
    ioFormat(buf, "4i", counts);
    styleWrite(line.runs.empty() ? nullptr : line.runs.front().style, buf);
    ioFormat(buf, "i", &counts[3]);
    countedField(buf, line.characters, counts[3]);
}

// Records read only for their header and values, then released.
void readPoint(io_buf* buf)
{
    pointRec r;
    r.hdr.style = kPenWidthTwo;
    gobjectIO(&r.hdr, buf);
    // Files of version 0 store no position here, so the point is reported with the one its struct
    // starts with.
    if (buf->version != 0) {
        double* v = r.position;
        ioFormat(buf, "V", &v);
    }
    notify(buf, kClassPoint, &r);
}

void readChain(io_buf* buf)
{
    chain r;
    r.hdr.style = kPenWidthTwo;
    gobjectIO(&r.hdr, buf);
    int32_t n = 0;
    ioFormat(buf, "i", &n);
    // A count of zero, or one too large for the bytes left, leaves the chain empty; it is reported
    // all the same.
    if (n != 0 && ioCountFits(buf, n, 3)) {
        r.points.assign(size_t(n) * 3, 0);
        ioFormat(buf, "*d", 3 * n, r.points.data());
    }
    notify(buf, kClassChain, &r);
}

void readInstance(io_buf* buf)
{
    const unsigned v = ioVersion(buf, kClassInstance, 2);
    instance r;
    r.hdr.style = kPenWidthTwo;
    r.hdr.colour = 254;
    gobjectIO(&r.hdr, buf);
    // In versions 0 and 1 a stored colour of 7 is turned into 254, the value preset above. From
    // version 2 on a 7 stays 7.
    if (v <= 1 && r.hdr.colour == 7) r.hdr.colour = 254;
    char* name = nullptr;
    // 'Y' goes to the handler registered with ioDefFormat, so an instance can be read only while
    // that registration is in force. The name comes back as a heap string and is released after
    // copying.
    ioFormat(buf, "Y 16R", &name, r.matrix);
    r.symbol = name != nullptr ? name : "";
    std::free(name);
    if (v >= 1) {
        // Read only to move past them; neither string reaches the record.
        std::string a, b;
        stringField(buf, a);
        stringField(buf, b);
    }
    notify(buf, kClassInstance, &r);
}

void readWall(io_buf* buf)
{
    const unsigned v = ioVersion(buf, kClassWall, buf->version <= 2 ? 0 : 1);
    gobject h;
    gobjectIO(&h, buf);
    double a[3] = {}, b[3] = {};
    double* points[2] = {a, b};
    long double thickness = 0;
    ioFormat(buf, "2V x", points, &thickness);
    int16_t value = 0;
    if (v >= 1) {
        ioFormat(buf, "s", &value);
    } else {
        unsigned char raw = 0;
        ioFormat(buf, "c", &raw);
        value = raw;
    }
    unsigned char flag = 0;
    ioFormat(buf, ".b", 1, &flag);
    if (v <= 1) value = (value & 0xF0F0) ? -1 : value != 0 ? 1 : 0;
    // The hook gets only the object header, and gets it before the members are read, the reverse
    // of a clump. Code that collects members must not expect them at this point.
    notify(buf, kClassWall, &h);
    int32_t members = 0;
    ioFormat(buf, "i", &members);
    readMembers(buf, memberCount(buf, members));
}

// Also reads kClassUnits records, which share the layout; the class id is passed on so that the
// hook can tell them apart.
void readHatch(io_buf* buf, unsigned short classId)
{
    const unsigned v = ioVersion(buf, kClassHatch, buf->version <= 2 ? 2 : 3);
    gobject h;
    gobjectIO(&h, buf);
    long double x = 0;
    double six[6] = {};
    if (v >= 2) ioFormat(buf, "x", &x);
    if (v >= 3) ioFormat(buf, "6d", six);
    // The result isn't needed here, but the call is: a style defined in this place gets the next
    // number in the style table, and later references count on it.
    styleRead(buf);
    // As with a wall, the report comes before the boundary records are read.
    notify(buf, classId, &h);
    int32_t boundaries = 0;
    ioFormat(buf, "i", &boundaries);
    readMembers(buf, memberCount(buf, boundaries));
}

void readFill(io_buf* buf)
{
    gobject h;
    h.style = kPenWidthTwo;
    gobjectIO(&h, buf);
    long double a = 0, b = 0;
    double six[6] = {};
    ioFormat(buf, "x x 6d", &a, &b, six);
    // Only the header is handed on; the other values were read to keep the position right.
    notify(buf, kClassFill, &h);
}

void readLight(io_buf* buf)
{
    ioVersion(buf, kClassLight, 1);
    light r;
    r.hdr.style = kPenWidthTwo;
    gobjectIO(&r.hdr, buf);
    // 'V' takes a pointer to a vertex pointer, so the array needs a pointer variable of its own.
    double* aim = r.target;
    ioFormat(buf, "b d 3d 3d V d", &r.kind, &r.intensity, r.colour, r.position, &aim, &r.real);
    notify(buf, kClassLight, &r);
}

}  // namespace

// One object, built on first use, is shared by the installer and by the readers that call it. A
// hook left null is simply not called.
SarnixRecordHooks& SARNIX_RecordHooks()
{
    static SarnixRecordHooks hooks;
    return hooks;
}

// Sets r->third to the unit direction a quarter turn from the start radius, as the cross product
// of normal and radius. With the start at (2, 0, 0) from the centre, the normal (0, 0, 1) gives
// (0, 1, 0) and (0, 0, -1) gives (0, -1, 0). It is a direction, not a point on the arc.
void arcCalcQuart(arc* r, const double* normal)
{
    // With this bit set, the third point is left as it is.
    if (r->flags & 0x0800) return;
    double u[3] = {r->start[0] - r->centre[0], r->start[1] - r->centre[1], r->start[2] - r->centre[2]};
    const double ul = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    const double nl = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    // A zero radius or normal has no direction; third stays unchanged and the division below is
    // avoided.
    if (ul <= 0 || nl <= 0) return;
    for (double& c : u) c /= ul;
    const double n[3] = {normal[0] / nl, normal[1] / nl, normal[2] / nl};
    const double q[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
    const double q2 = q[0] * q[0] + q[1] * q[1] + q[2] * q[2];
    // The normal runs along the radius, so no perpendicular can be found from the two.
    if (q2 <= 1e-16) return;
    if (distance(q, r->third) <= 1e-16) return;
    for (int i = 0; i < 3; ++i) r->third[i] = q[i];
}

// Scales the knots so that the last becomes 1, without shifting the first: 0, 0, 2, 4, 4 turns
// into 0, 0, 0.5, 1, 1. A null array or a count of zero or less is ignored.
void NormalizeKnots(double* knots, int count)
{
    if (count <= 0 || knots == nullptr) return;
    // Rounding can leave the last knot just off 1, and the test below asks for exactly 1.0; the
    // limit of four passes guarantees an end.
    for (int pass = 0; pass < 4; ++pass) {
        double last = knots[count - 1];
        if (last == 1.0) return;
        if (last > 100) {
            const double r = 1.0 / last;
            for (int i = 0; i < count; ++i) knots[i] *= r;
            last = knots[count - 1];
        }
        // A last knot this close to zero would make the factor enormous, so the values are left
        // alone.
        if (std::fabs(last) < 1e-6) return;
        // Algebraically 1 / last: a last knot of 4 gives 1 - 3/4 = 0.25.
        const double f = 1 + (1 - last) / last;
        for (int i = count - 1; i >= 0; --i) knots[i] *= f;
    }
}

// Transfers the header that the record layouts start with, growing by version: style, then colour,
// flags and layer, then the user value, then id and attributes. On reading, fields that an older
// version lacks keep what the caller preset.
int gobjectIO(gobject* h, io_buf* buf)
{
    const unsigned v = ioVersion(buf, kClassObject, 3);
    // One byte in memory, two values in the file: a style of 0x43 is line type 3 and pen width 2.
    int16_t lineType = h->style & 0x1F, penWidth = (h->style >> 5) & 7;
    ioFormat(buf, "s s", &lineType, &penWidth);
    if (reading(buf)) h->style = uint8_t((lineType & 0x1F) | ((penWidth & 7) << 5));
    if (v >= 1) {
        // The file numbers these flags 1, 4 and 8, apart from the bits used in memory, so they are
        // translated one by one in both directions.
        uint8_t fileFlags = uint8_t(((h->flags & kObjLocked) ? 1 : 0) | ((h->flags & kObjPointsShown) ? 4 : 0) |
                                    ((h->flags & kObjFurther) ? 8 : 0));
        ioFormat(buf, "b b L", &h->colour, &fileFlags, h);
        if (reading(buf)) {
            // Cleared first so that a preset flag can't survive a file that has it off; all other
            // bits of the flags are kept.
            h->flags &= uint16_t(~(kObjLocked | kObjPointsShown | kObjFurther));
            if (fileFlags & 1) h->flags |= kObjLocked;
            if (fileFlags & 4) h->flags |= kObjPointsShown;
            if (fileFlags & 8) h->flags |= kObjFurther;
        }
    }
    if (v >= 2) {
        int32_t user = h->user;
        ioFormat(buf, "i", &user);
        h->user = uint8_t(user);
    }
    if (v < 3) return 0;
    // Only the low 24 bits of the id are stored, and the same mask is applied on reading.
    int32_t id = int32_t(h->id & 0xFFFFFF);
    int32_t marker = 0, reserved = 0;
    int16_t count = 0, size = 0;
    if (!reading(buf)) {
        // The writer's objects carry no attribute list.
        ioFormat(buf, "l i i s s", &id, &marker, &reserved, &count, &size);
        return 0;
    }
    ioFormat(buf, "l i i s s", &id, &marker, &reserved, &count, &size);
    h->id = uint32_t(id) & 0xFFFFFF;
    h->attributes.clear();
    if (marker != 0 || (count == 0 && size == 0)) return 0;
    // The count is rounded up to even and the byte size to a multiple of 8. A count of 3 and a
    // size of 10 give 4 and 16, so the block is measured as 8 + 12 + 16 = 36.
    const size_t entryRoom = (size_t(uint16_t(count)) + 1) & ~size_t(1);
    const size_t byteRoom = (size_t(uint16_t(size)) + 7) & ~size_t(7);
    if (8 + entryRoom * 3 + byteRoom > kMaxAttributeBlock) return 0;
    if (!ioCountFits(buf, uint16_t(count), 2)) return 0;
    // Names and values draw on one allowance that shrinks with each string, so together they can't
    // exceed the size the header announced.
    long room = long(byteRoom);
    for (int i = 0; i < uint16_t(count) && !ioFailed(buf); ++i) {
        SarnixAttribute a;
        countedField(buf, a.name, int(room));
        room -= long(a.name.size());
        countedField(buf, a.value, int(room));
        room -= long(a.value.size());
        h->attributes.push_back(std::move(a));
    }
    return 0;
}

int vertexIO(double** vertex, io_buf* buf)
{
    const int n = ioFormat(buf, "V", vertex);
    // The byte count means something only when writing; reading reports 0.
    return reading(buf) ? 0 : n;
}

int lineIO(line* r, io_buf* buf)
{
    const unsigned v = ioVersion(buf, kClassLine, 3);
    gobjectIO(&r->hdr, buf);
    double* points[2] = {r->start, r->end};
    ioFormat(buf, "2V", points);
    // Line types 0 to 3 have no extra bytes in the file, so the header must be transferred first
    // for this test to hold.
    if (v >= 1 && (r->hdr.style & 0x1F) > 3) ioFormat(buf, "2b", r->extra);
    if (v < 2) return 0;
    ioFormat(buf, ".s .s", int(kArrowAtStart), &r->arrows, int(uint16_t(kArrowAtEnd)), &r->arrows);
    // Without an arrow at either end the record stops here; type, size and direction are absent.
    if ((r->arrows & (kArrowAtStart | kArrowAtEnd)) == 0) return 0;
    // When writing, the type comes from the low byte of the arrow word, replacing whatever
    // arrowType held.
    if (!reading(buf)) r->arrowType = uint8_t(r->arrows & 0xFF);
    ioFormat(buf, "b f", &r->arrowType, &r->arrowSize);
    buf->gArrowType = r->arrowType;
    buf->gArrowSize = r->arrowSize;
    if (v >= 3) {
        // Written as (0, 0, 1); on reading the stored direction is consumed and dropped.
        double direction[3] = {0, 0, 1};
        ioFormat(buf, "3d", direction);
    }
    return 0;
}

int arcIO(arc* r, io_buf* buf)
{
    arcLayout(r, buf);
    return 0;
}

int arc3PtIO(arc3pt* r, io_buf* buf)
{
    ioVersion(buf, kClassArc3Pt, 3);
    return arcIO(r, buf);
}

int arcTanIO(arctan* r, io_buf* buf)
{
    ioVersion(buf, kClassArcTan, 3);
    return arcIO(r, buf);
}

int arcCtrIO(arcctr* r, io_buf* buf)
{
    ioVersion(buf, kClassArcCtr, 0);
    return arcIO(r, buf);
}

int ellipseIO(ellipse* r, io_buf* buf)
{
    ioVersion(buf, kClassEllipse, 1);
    gobjectIO(&r->hdr, buf);
    ioFormat(buf, "9d 2x s s", r->matrix, r->angles, &r->flags, &r->second);
    if (reading(buf)) ellipseDerive(r);
    return 0;
}

// Reads or writes a chain of pieces as one record. Reading appends a piece for each continuation
// flag, while writing follows the existing links.
int splineIO(vspline* r, io_buf* buf)
{
    vspline* piece = r;
    const uint8_t layer = r->hdr.layer;
    while (piece != nullptr) {
        const int32_t more = splineBody(piece, buf);
        if (!reading(buf)) {
            piece = piece->next.get();
            continue;
        }
        // The check of the remaining bytes keeps a continuation flag at the very end from adding
        // an empty piece.
        if (more == 0 || ioFailed(buf) || ioBytesLeft(buf) == 0) break;
        piece->next = std::make_unique<vspline>();
        piece = piece->next.get();
        // Taken from the first piece before anything was read, as the starting value; splineBody
        // then reads the piece's own header.
        piece->hdr.layer = layer;
    }
    return 1;
}

// dimIO calls this too, for the text embedded in a dimension, so a change to this layout changes
// dimension records as well.
int textEdIO(_textObj* r, io_buf* buf)
{
    ioVersion(buf, kClassText, 1);
    gobjectIO(&r->hdr, buf);
    textBody(r, buf);
    return 0;
}

// A reference is negative for no style, 0 for a definition that follows at once, or the number of
// an earlier one counted from 1. After two definitions, reference 2 returns the second. The table
// keeps the pointer, so callers must not delete the result.
SarnixStyle* styleRead(io_buf* buf)
{
    int32_t reference = -1;
    ioFormat(buf, "l", &reference);
    if (ioFailed(buf) || reference < 0) return nullptr;
    if (reference == 0) {
        buf->releaseStyle = releaseStyle;
        int stop = 0;
        // Anything left in the slot is removed first; otherwise a failed objRead would leave an
        // old style to be taken for the new one.
        releaseStyle(buf->gStyle);
        buf->gStyle = nullptr;
        objRead(buf, &stop);
        auto* style = static_cast<SarnixStyle*>(buf->gStyle);
        // The pointer now moves to the table. If it stayed in the slot too, the next release would
        // delete a style still in use.
        buf->gStyle = nullptr;
        if (style == nullptr) return nullptr;
        buf->styleTable.push_back(style);
        return style;
    }
    if (size_t(reference) <= buf->styleTable.size())
        return static_cast<SarnixStyle*>(buf->styleTable[size_t(reference) - 1]);
    return nullptr;
}

// Writes reference 0 and the full record every time, even for a style written before. The table
// gets an entry for null as well, matching the reader, which numbers every definition it reads.
void styleWrite(SarnixStyle* style, io_buf* buf)
{
    buf->styleTable.push_back(style);
    int32_t reference = 0;
    ioFormat(buf, "l", &reference);
    ioPushBufA(buf, unsigned(ioFindClass(buf, kClassStyle, 1)));
    writeStyleRecord(style, buf);
    ioWriteBufA(buf, 1);
}

int dimIO(dimen* r, io_buf* buf)
{
    const unsigned v = ioVersion(buf, kClassDimension, 4);
    gobjectIO(&r->hdr, buf);
    if (v < 2) return 0;
    stringField(buf, r->text);
    // The file's arrow kind is one less than the one in memory. A kind of 0 wraps to 255 and
    // returns to 0 on reading.
    uint8_t arrow = uint8_t(r->arrowKind - 1);
    int32_t hasText = r->hasText ? 1 : 0;
    ioFormat(buf, "f f b b b b i", &r->upper, &r->lower, &r->decimals, &r->tolKind, &arrow, &r->dimFlags, &hasText);
    if (reading(buf)) {
        r->arrowKind = uint8_t(arrow + 1);
        // Only a stored 1 counts as true, and the text body below is read only then.
        r->hasText = hasText == 1;
    }
    if (r->hasText) textEdIO(&r->textBody, buf);
    return 0;
}

int ldimIO(ldimen* r, io_buf* buf)
{
    const unsigned v = ioVersion(buf, kClassLinearDim, buf->version < 3 ? 2 : 5);
    dimIO(&r->dim, buf);
    // Older linear dimensions give only the part common to all dimensions; the points and the
    // format block keep their initial values.
    if (v < 5) return 0;
    double* first[3] = {r->points[0], r->points[1], r->points[2]};
    double* further[3] = {r->more[0], r->more[1], r->more[2]};
    // The word stands twice in the file. Writing fills both places with it; on reading the first
    // copy lands here and the second in r->word.
    int16_t dropped = r->word;
    ioFormat(buf, "3V 2f s c 3d s 3V", first, r->reals, &dropped, &r->raw, r->three, &r->word, further);
    ioFormat(buf, "f b f s 6f", &r->gap, &r->witness, &r->overshoot, &r->value, r->six);
    formatBlock(r->format, buf, 10);
    return 0;
}

int rdimIO(rdimen* r, io_buf* buf)
{
    const unsigned v = ioVersion(buf, kClassRadialDim, 6);
    dimIO(&r->dim, buf);
    double* points[3] = {r->points[0], r->points[1], r->points[2]};
    double* axes[2] = {r->axes[0], r->axes[1]};
    if (v == 0) {
        // Version 0 has a fourth vertex and two strings that later versions lack. The first string
        // replaces the dimension's text; the vertex and the second string are dropped.
        double fourth[3] = {};
        double* extra = fourth;
        ioFormat(buf, "3V V 2f", points, &extra, r->reals);
        stringField(buf, r->dim.text);
        std::string dropped;
        stringField(buf, dropped);
    } else {
        ioFormat(buf, "3V 2f", points, r->reals);
        if (v >= 2) ioFormat(buf, "b", &r->kind);
        if (v >= 3) ioFormat(buf, "2V", axes);
        if (v >= 4) ioFormat(buf, "b", &r->tolDecimals);
        if (v >= 5) ioFormat(buf, "b", &r->zeros);
        if (v >= 6) {
            // The format block carries both values again; the writer fills
            // both copies, and on reading the second one wins.
            formatBlock(r->format, buf, 10);
            if (reading(buf)) {
                r->zeros = r->format.zeros;
                r->tolDecimals = r->format.tolDecimals;
            }
        }
    }
    // The axes are stored only from version 3 on, so older records get z as the first axis and x
    // as the second.
    if (reading(buf) && v <= 2) {
        const double z[3] = {0, 0, 1}, x[3] = {1, 0, 0};
        std::memcpy(r->axes[0], z, sizeof z);
        std::memcpy(r->axes[1], x, sizeof x);
    }
    return 0;
}

int adimIO(adimen* r, io_buf* buf)
{
    const unsigned v = ioVersion(buf, kClassAngularDim, 3);
    dimIO(&r->dim, buf);
    double* vertices[8];
    for (int i = 0; i < 8; ++i) vertices[i] = r->vertices[i];
    // Versions 0 and 1 hold seven vertices, later ones eight, with 0, 1, 2 and then 4 reals behind
    // them.
    if (v == 0) {
        ioFormat(buf, "*V", 7, vertices);
    } else if (v == 1) {
        ioFormat(buf, "*V f", 7, vertices, r->reals);
    } else if (v == 2) {
        ioFormat(buf, "*V 2f", 8, vertices, r->reals);
    } else {
        ioFormat(buf, "*V 4f", 8, vertices, r->reals);
        formatBlock(r->format, buf, 7);
    }
    if (reading(buf) && v <= 1) {
        // Records of versions 0 and 1 express this flag by the sign of the seventh vertex's z:
        // below zero sets it, anything else clears it.
        if (r->vertices[6][2] < 0) r->dim.dimFlags |= 0x10;
        else r->dim.dimFlags &= uint8_t(~0x10);
    }
    return 0;
}

int clumpIO(clump* r, io_buf* buf)
{
    const unsigned v = ioVersion(buf, kClassClump, 3);
    gobjectIO(&r->hdr, buf);
    ioFormat(buf, "i", &r->count);
    if (reading(buf)) {
        // Up to version 2 the colour just read is overridden, whatever it was.
        if (v <= 2) r->hdr.colour = 254;
        // The members are read and reported one level deeper before objIO reports the clump
        // itself, so by then the hook has seen them all.
        r->membersRead = readMembers(buf, memberCount(buf, r->count));
    } else if (r->writeMember) {
        // The member records come from the caller's callback, which must write one for each index
        // below count.
        for (int i = 0; i < r->count; ++i) r->writeMember(buf, i);
    }
    if (v >= 2) ioFormat(buf, "12d", r->transform);
    return 0;
}

int nurbSurfIO(nurbSurf* r, io_buf* buf)
{
    const unsigned v = ioVersion(buf, kClassNurbSurf, 4);
    gobjectIO(&r->hdr, buf);
    ioFormat(buf, "2i 2i 2i b", r->orders, r->counts, r->iso, &r->flags);
    const bool rational = (r->flags & 1) != 0;
    if (reading(buf)) {
        const long nu = r->counts[0], nv = r->counts[1];
        // One flag byte and three coordinates, plus a weight if rational, each taken as at least
        // one byte.
        const long perPoint = rational ? 5 : 4;
        // The point count is first tested by division so that nu * nv can't overflow in the second
        // test. A rational net of 3 by 4 with orders 3 and 3 needs at least 60 + 7 + 6 = 73 bytes.
        const bool fits = nu >= 0 && nv >= 0 && r->orders[0] >= 0 && r->orders[1] >= 0 &&
                          (nu == 0 || nv <= ioBytesLeft(buf) / perPoint / nu) &&
                          ioCountFits(buf, nu * nv * perPoint + nu + nv + r->orders[0] + r->orders[1], 1);
        if (!fits) {
            r->counts[0] = r->counts[1] = 0;
            return 0;
        }
        r->pointBytes.assign(size_t(nu * nv), 0);
        r->points.assign(size_t(nu * nv) * 3, 0);
        // Filled with 1 for a non-rational surface too, unlike a spline, whose weights are then
        // empty.
        r->weights.assign(size_t(nu * nv), 1.0);
        r->uKnots.assign(size_t(nu + r->orders[0]), 0);
        r->vKnots.assign(size_t(nv + r->orders[1]), 0);
    }
    const size_t points = r->pointBytes.size();
    for (size_t i = 0; i < points && !(reading(buf) && ioFailed(buf)); ++i) {
        ioFormat(buf, "b 3d", &r->pointBytes[i], &r->points[3 * i]);
        if (rational) ioFormat(buf, "d", &r->weights[i]);
    }
    ioFormat(buf, "*d *d", int(r->uKnots.size()), r->uKnots.data(), int(r->vKnots.size()), r->vKnots.data());
    // Trimming data is read only, and only from version 4 on with flag 2 set; everything after
    // this line depends on that.
    if (!reading(buf) || (r->flags & 2) == 0 || v < 4) return 0;
    int32_t regions = 0;
    ioFormat(buf, "i", &regions);
    if (regions >= kTrimEnd || !ioCountFits(buf, regions, 2)) return 0;
    for (int32_t g = 0; g < regions && !ioFailed(buf); ++g) {
        int16_t regionFlags = 0;
        int32_t loops = 0;
        ioFormat(buf, "s i", &regionFlags, &loops);
        if (loops >= kTrimEnd || !ioCountFits(buf, loops, 1)) return 0;
        // Has to come before the region's curves are read, since it marks where they begin among
        // the surface's members.
        memberStart(buf, kClassNurbSurf, regionFlags);
        for (int32_t l = 0; l < loops && !ioFailed(buf); ++l) {
            int32_t curves = 0;
            ioFormat(buf, "i", &curves);
            if (curves >= kTrimEnd) return 0;
            r->trimCurves += readMembers(buf, memberCount(buf, curves));
        }
    }
    return 0;
}

int volumeIO(volume* r, io_buf* buf)
{
    ioVersion(buf, kClassVolume, 1);
    gobjectIO(&r->hdr, buf);
    ioFormat(buf, "2i", r->values);
    if (reading(buf)) {
        int32_t faces = 0;
        ioFormat(buf, "i", &faces);
        faces = int32_t(memberCount(buf, faces));
        for (int32_t i = 0; i < faces && !ioFailed(buf); ++i) {
            uint8_t kind = 0;
            ioFormat(buf, "b", &kind);
            // Each face is preceded by its kind, which is kept here and also passed to the hook as
            // the member's flags.
            r->faceKinds.push_back(kind);
            memberStart(buf, kClassVolume, kind);
            int stop = 0;
            objRead(buf, &stop);
            // The loop ends, but the volume is still reported by objIO with the faces read so far.
            if (stop != 0) break;
        }
    } else {
        // The faces are written by the writer of volumes in this same form.
        int32_t faces = 0;
        ioFormat(buf, "i", &faces);
    }
    ioFormat(buf, "12d", r->transform);
    return 0;
}

// Reads one framed record and leaves the position at the frame's end. The result is the class id;
// 0 also stands for an unknown class that was skipped, so callers must go by *stop, which changes
// only when reading can't go on.
unsigned short objRead(io_buf* buf, int* stop)
{
    // The counter restarts at 100 and must fall below zero, so the display is refreshed once every
    // 101 records.
    if (--buf->objectCountdown < 0) {
        WINDOW_ShowFreeMemory();
        buf->objectCountdown = 100;
    }
    ioShowProgress(buf);
    int32_t tag = 0;
    long length = 0;
    if (!ioReadFrame(buf, &tag, &length)) {
        *stop = -1;
        return 0;
    }
    const long start = ioTell(buf);
    const long end = start + length;
    // A tag outside the class table gives 0, and the record is skipped by its length.
    const unsigned short classId = size_t(tag) < buf->classTable.size() ? buf->classTable[size_t(tag)].classId : 0;
    if (!ioEnterRecord(buf, end)) {
        // Nested too deep: the owner's loop stops and its frame skips the rest.
        *stop = -1;
        return 0;
    }
    if (classId != 0) objIO(classId, buf);
    // Must balance ioEnterRecord before any return below; notify derives its depth from that
    // nesting.
    ioLeaveRecord(buf);
    if (buf->corrupt) {
        *stop = -1;
        return 0;
    }
    if (ioTell(buf) == end && classId != 0) return classId;
    // A layout that stopped early or ran on is put right here. A frame starting at 100 with length
    // 40 whose fields ended at 130 continues at 140, provided that isn't past geofPos.
    if (end <= buf->geofPos && ioSeek(buf, end)) return classId;
    *stop = -1;
    return 0;
}

// Each case keeps its record in a local variable that is gone after the break, so everything
// lasting happens in the hook called by notify. The result is always 0 and says nothing about
// success.
int objIO(unsigned short classId, io_buf* buf)
{
    switch (classId) {
    case kClassLine: {
        line r;
        lineIO(&r, buf);
        notify(buf, classId, &r);
        break;
    }
    case kClassArc:
    case kClassArc3Pt:
    case kClassArcTan:
    case kClassArcCtr: {
        arc r;
        if (classId == kClassArc) arcIO(&r, buf);
        else if (classId == kClassArc3Pt) arc3PtIO(&r, buf);
        else if (classId == kClassArcTan) arcTanIO(&r, buf);
        else arcCtrIO(&r, buf);
        // All four kinds arrive as the same struct, so the hook can tell them apart only by the
        // class id.
        notify(buf, classId, &r);
        break;
    }
    case kClassPoint: readPoint(buf); break;
    case kClassEllipse: {
        ellipse r;
        ellipseIO(&r, buf);
        notify(buf, classId, &r);
        break;
    }
    case kClassChain: readChain(buf); break;
    case kClassText: {
        _textObj r;
        textEdIO(&r, buf);
        notify(buf, classId, &r);
        break;
    }
    case kClassStyle:
        // The slot owns at most one style; an unclaimed one is deleted before it is replaced. No
        // hook is called, since styleRead picks the result up.
        releaseStyle(buf->gStyle);
        buf->releaseStyle = releaseStyle;
        buf->gStyle = readStyleRecord(buf);
        break;
    case kClassDimension: {
        dimen r;
        dimIO(&r, buf);
        notify(buf, classId, &r);
        break;
    }
    case kClassLinearDim: {
        ldimen r;
        ldimIO(&r, buf);
        notify(buf, classId, &r);
        break;
    }
    case kClassRadialDim:
    case kClassRadiusDim:
    case kClassDiameterDim: {
        rdimen r;
        rdimIO(&r, buf);
        // Radial, radius and diameter dimensions share one layout and one struct; the class id
        // carries the difference.
        notify(buf, classId, &r);
        break;
    }
    case kClassAngularDim: {
        adimen r;
        adimIO(&r, buf);
        notify(buf, classId, &r);
        break;
    }
    case kClassClump: {
        clump r;
        clumpIO(&r, buf);
        notify(buf, classId, &r);
        break;
    }
    case kClassInstance: readInstance(buf); break;
    case kClassWall: readWall(buf); break;
    case kClassUnits:
    case kClassHatch: readHatch(buf, classId); break;
    case kClassFill: readFill(buf); break;
    case kClassSpline: {
        vspline r;
        splineIO(&r, buf);
        notify(buf, classId, &r);
        break;
    }
    case kClassNurbSurf: {
        nurbSurf r;
        nurbSurfIO(&r, buf);
        notify(buf, classId, &r);
        break;
    }
    case kClassLight: readLight(buf); break;
    case kClassVolume: {
        volume r;
        volumeIO(&r, buf);
        notify(buf, classId, &r);
        break;
    }
    default: break;  // skipped by its frame
    }
    return 0;
}
