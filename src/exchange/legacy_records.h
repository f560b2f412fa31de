// The legacy drawing file's object records: the frame and object header,
// and the field layout of every record kind, each routine serving reading
// and writing by the buffer's mode.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "exchange/legacy_format.h"

// The flag bits of the object header that the file carries.
constexpr uint16_t kObjLocked = 0x2000;
constexpr uint16_t kObjPointsShown = 0x0020;
constexpr uint16_t kObjFurther = 0x0001;
// The arrow word's flags.
constexpr int16_t kArrowAtStart = 0x4000;
constexpr int16_t kArrowAtEnd = int16_t(0x8000);
// An arc's direction bit in its flag word.
constexpr uint16_t kArcClockwise = 0x0400;
// The largest attribute block that is read.
constexpr size_t kMaxAttributeBlock = 32767;

struct line {
    gobject hdr;
    double start[3] = {};
    double end[3] = {};
    uint8_t extra[2] = {};
    int16_t arrows = 0;  // kArrowAtStart, kArrowAtEnd; the low byte the arrowhead type
    uint8_t arrowType = 0;
    float arrowSize = 0;
};

// The arc record, shared by the three-point, tangent and centre arcs.
struct arc {
    gobject hdr;
    double centre[3] = {};
    double start[3] = {};
    double end[3] = {};
    double third[3] = {};  // the quarter direction
    double fifth[3] = {};
    double radius = 0;
    double sweep = 0;
    uint16_t flags = 0;  // kArcClockwise
    int16_t arrows = 0;
    uint8_t arrowType = 0;
    float arrowSize = 0;
};
using arc3pt = arc;
using arctan = arc;
using arcctr = arc;

struct ellipse {
    gobject hdr;
    double matrix[9] = {};  // rows; columns first axis, second axis, centre
    long double angles[2] = {};
    int16_t flags = 0;
    int16_t second = 0;
    // Derived after reading.
    double cosines[2] = {};
    double sines[2] = {};
    double rowAngles[3] = {};
    int16_t mode = 0;
};

struct vspline {
    gobject hdr;
    int16_t order = 0;
    int16_t dimension = 3;
    int32_t count = 0;
    int32_t room = 0;
    int16_t segments = 0;
    int16_t flags = 0;  // bit 0 rational, bit 1 Bezier form
    std::vector<double> x, y, z, weights, knots;
    std::unique_ptr<vspline> next;  // the next piece of the same curve
};

// A text style of any kind (character 0x300, text 0x100, paragraph 0x200,
// tab 0x400).
struct SarnixStyle {
    struct Tab {
        float first[5] = {};
        int16_t words[2] = {};
        float second[2] = {};
        int16_t more = 0;
        float real = 0;
        int16_t last = 0;
        float six[6] = {};
    };
    uint16_t kind = 0;
    std::string name;
    float height = 0;
    float real = 0;
    int16_t words[2] = {};
    std::string fontName;
    short fontId = 0;
    uint8_t raw = 0;
    long double reals[5] = {};
    int16_t paragraph = 0;
    float tabReals[4] = {};
    std::vector<Tab> tabs;
};

struct _textObj {
    struct Run {
        SarnixStyle* style = nullptr;
        int32_t count = 0;
    };
    struct Line {
        SarnixStyle* style = nullptr;
        std::vector<Run> runs;
        std::string characters;
    };
    gobject hdr;
    double placement[16] = {};
    long double width = 0;
    long double second = 0;
    int16_t flags = 0;
    double position[3] = {};
    int32_t value = 0;
    SarnixStyle* style = nullptr;
    std::vector<Line> lines;  // borrowed styles: the buffer's style table owns them when read
};

// The ten fields of a dimension's format.
// The defaults are those of a record whose version carries no format.
struct SarnixDimFormat {
    uint8_t placement = 0;
    uint8_t placement2 = 0;
    uint8_t zeros = 0;
    uint8_t fourth = 0;
    float arrowHeight = 1;
    float arrowWidth = 1;
    uint8_t tolDecimals = 3;
    float real = 0;
    std::string first;
    std::string second;
};

struct dimen {
    gobject hdr;
    std::string text;
    float upper = 0;
    float lower = 0;
    uint8_t decimals = 3;
    uint8_t tolKind = 0;
    uint8_t arrowKind = 0;
    uint8_t dimFlags = 0;
    bool hasText = false;
    _textObj textBody;
};

struct ldimen {
    dimen dim;
    double points[3][3] = {};
    float reals[2] = {};
    int16_t value = 0;
    uint8_t raw = 0;
    double three[3] = {};
    double more[3][3] = {};
    float gap = 0.4f;
    uint8_t witness = 3;  // bit 0 the start, bit 1 the end witness line
    float overshoot = 0.4f;
    int16_t word = 0;
    float six[6] = {};
    SarnixDimFormat format;
};

struct rdimen {
    dimen dim;
    double points[3][3] = {};
    float reals[2] = {};
    uint8_t kind = 0;
    double axes[2][3] = {{0, 0, 1}, {1, 0, 0}};  // the normal and the X axis
    uint8_t tolDecimals = 0;
    uint8_t zeros = 0;
    SarnixDimFormat format;
};

struct adimen {
    dimen dim;
    // The oldest versions carry seven vertices; the eighth, the X axis,
    // keeps its default.
    double vertices[8][3] = {{}, {}, {}, {}, {}, {}, {}, {1, 0, 0}};
    float reals[4] = {};
    SarnixDimFormat format;  // the first seven fields
};

// A group: its members are written by `writeMember` (index 0 to
// count - 1) and read as framed records.
struct clump {
    gobject hdr;
    int32_t count = 0;
    double transform[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    std::function<void(io_buf*, int)> writeMember;
    int membersRead = 0;
};

struct nurbSurf {
    gobject hdr;
    int32_t orders[2] = {};
    int32_t counts[2] = {};
    int32_t iso[2] = {};
    uint8_t flags = 0;  // bit 0 rational, bit 1 trimmed
    std::vector<uint8_t> pointBytes;
    std::vector<double> points;  // 3 a point, rows of v within u
    std::vector<double> weights;
    std::vector<double> uKnots, vKnots;
    int trimCurves = 0;  // trim curves read
};

struct volume {
    gobject hdr;
    int32_t values[2] = {};
    std::vector<uint8_t> faceKinds;
    double transform[12] = {};
};

// The records read for their fields and handed on whole.
struct pointRec {
    gobject hdr;
    double position[3] = {};
};

struct chain {
    gobject hdr;
    std::vector<double> points;  // 3 a point
};

// A symbol instance: the referenced symbol's name (empty for none) and the
// transform, row-major, identity unless the file gives one.
struct instance {
    gobject hdr;
    std::string symbol;
    double matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

struct light {
    gobject hdr;
    uint8_t kind = 0;
    double intensity = 0.5;
    double colour[3] = {1, 1, 1};
    double position[3] = {};
    double target[3] = {};
    double real = 0;
};

// The record routines. Each returns 0 (splineIO 1; vertexIO the bytes
// written); on reading the record is filled, on writing it is written.
int gobjectIO(gobject* header, io_buf* buf);
int vertexIO(double** vertex, io_buf* buf);
int lineIO(line* record, io_buf* buf);
int arcIO(arc* record, io_buf* buf);
int arc3PtIO(arc3pt* record, io_buf* buf);
int arcTanIO(arctan* record, io_buf* buf);
int arcCtrIO(arcctr* record, io_buf* buf);
int ellipseIO(ellipse* record, io_buf* buf);
int splineIO(vspline* record, io_buf* buf);
int textEdIO(_textObj* record, io_buf* buf);
int dimIO(dimen* record, io_buf* buf);
int ldimIO(ldimen* record, io_buf* buf);
int rdimIO(rdimen* record, io_buf* buf);
int adimIO(adimen* record, io_buf* buf);
int clumpIO(clump* record, io_buf* buf);
int nurbSurfIO(nurbSurf* record, io_buf* buf);
int volumeIO(volume* record, io_buf* buf);
// A style reference: reading gives the style (owned by the buffer) or null;
// writing adds the style under the next number and writes it whole.
SarnixStyle* styleRead(io_buf* buf);
void styleWrite(SarnixStyle* style, io_buf* buf);

// Reads one framed object record; its class id, 0 for one skipped. *stop
// becomes -1 when no further record can be read (end marker, bad frame,
// frame past the end, nesting too deep).
unsigned short objRead(io_buf* buf, int* stop);
// Reads the body of one record of the class (reading only); 0.
int objIO(unsigned short classId, io_buf* buf);
// Writes a whole framed record of the class with its routine.
template <class Record>
int SARNIX_WriteRecord(io_buf* buf, unsigned short classId, Record* record, int (*routine)(Record*, io_buf*))
{
    ioPushBufA(buf, unsigned(ioFindClass(buf, classId, 1)));
    routine(record, buf);
    return ioWriteBufA(buf, 1);
}

// What the reader does with each record read; while it is empty every
// record is read and released. `record` points to the record type of the
// class (line, arc, ellipse, vspline, _textObj, ldimen, rdimen, adimen,
// clump, nurbSurf, volume, pointRec, chain, instance, light, and gobject
// for the kinds read only for their header); `depth` 0 for a top-level record.
// `memberStart` is told before each member of a volume (its kind byte) and
// each trimming region of a NURBS record (its flags), with the owner's depth.
struct SarnixRecordHooks {
    void (*recordRead)(unsigned short classId, void* record, int depth) = nullptr;
    void (*memberStart)(unsigned short ownerClass, int flags, int depth) = nullptr;
};
SarnixRecordHooks& SARNIX_RecordHooks();

// Quarter direction of an arc: unit(normal) x unit(start - centre), unless
// the arc's flag 0x0800 keeps its own.
void arcCalcQuart(arc* record, const double* normal);
// Brings a knot vector to end at 1 (unless it ends at 0).
void NormalizeKnots(double* knots, int count);
