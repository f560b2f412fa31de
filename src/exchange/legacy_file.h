// The legacy drawing file as a container: the 64-byte header, the compact
// integer and real codings, the buffer through which every byte is read and
// written, the record frames with their chunked long records, the class
// table and the index table.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// Open flags of ioOpen.
constexpr unsigned kIoOpenRead = 0x40;
constexpr unsigned kIoOpenWrite = 0x80;

// Messages to the section handlers.
enum IoMessage : int {
    IO_READ = 11,
    IO_WRITE = 12,
    IO_OPEN_READ = 13,
    IO_OPEN_WRITE = 14,
    IO_CLOSE_READ = 15,
    IO_CLOSE_WRITE = 16,
};

// A frame length with this bit names an entry of the index table.
constexpr uint32_t kIoIndexFrame = 0x100000;
// The largest record buffer; a longer record is written in chunks.
constexpr uint32_t kIoRecordRoom = 0x7F00;
// The class table entries that the reader accepts.
constexpr int32_t kIoMaxClasses = 2048;
// How deep records may nest inside each other on reading.
constexpr int kIoMaxNesting = 64;

// The class ids: the position of a record kind's name in the class names.
enum SarnixClass : uint16_t {
    kClassUnknown = 0,
    kClassLayerTable = 24,
    kClassObject = 25,
    kClassLine = 27,
    kClassArc = 28,
    kClassArc3Pt = 29,
    kClassArcTan = 30,
    kClassArcCtr = 31,
    kClassPoint = 32,
    kClassEllipse = 33,
    kClassChain = 34,
    kClassText = 35,
    kClassStyle = 36,
    kClassDimension = 37,
    kClassLinearDim = 38,
    kClassRadialDim = 39,
    kClassRadiusDim = 40,
    kClassDiameterDim = 41,
    kClassAngularDim = 42,
    kClassClump = 45,
    kClassSymbolMaster = 47,
    kClassInstance = 48,
    kClassWall = 49,
    kClassFile = 60,
    kClassUnits = 61,
    kClassHatch = 62,
    kClassFill = 63,
    kClassSpline = 69,
    kClassNurbSurf = 72,
    kClassLight = 73,
    kClassVolume = 74,
    kClassBalloon = 80,
    kClassRegData = 95,
};
constexpr int kSarnixClassCount = 100;
// The name of a class id ("" past the table or for an unused id).
const char* SARNIX_ClassName(unsigned classId);
// The class id of a file's class name: the first whose name equals it on the
// first 8 characters; 0 for an unknown name and for "point".
uint16_t SARNIX_ClassOfName(const char* name);

struct io_buf;

// A section handler: the buffer and a message; its result is not used by
// the container.
using IoSectionHandler = int (*)(io_buf* buf, int message);

// The table sections that the container does not own itself; each one that
// is empty is absent from a written file and skipped in a read one.
struct SarnixSectionHooks {
    IoSectionHandler viewDefinitions = nullptr;  // section 6
    IoSectionHandler documentVariables = nullptr; // section 4
    IoSectionHandler symbolTable = nullptr;       // section 3
    IoSectionHandler layerTable = nullptr;        // section 2
};
SarnixSectionHooks& SARNIX_SectionHooks();

// The class table entry: the class id and its layout version.
struct IoClass {
    uint16_t classId = 0;
    uint16_t version = 0;
    bool versioned = false;  // writing: the version was fixed by its routine
};

// The file's bytes read in whole blocks, then byte by byte from memory; the
// end indicator is set by a read past the end and cleared by a seek.
class SarnixReader {
public:
    explicit SarnixReader(std::FILE* f = nullptr) : file(f) {}
    void attach(std::FILE* f);
    int get()
    {
        if (next < filled) return block[next++];
        return refill();
    }
    // Copies n bytes; false (the end indicator set) when fewer were left.
    bool read(unsigned char* out, size_t n);
    long tell() const { return blockStart + long(next); }
    bool seek(long offset);
    bool atEnd() const { return endHit; }
    bool failed() const { return errorHit; }

private:
    int refill();
    std::FILE* file = nullptr;
    std::vector<unsigned char> block;
    long blockStart = 0;
    size_t next = 0;
    size_t filled = 0;
    bool endHit = false;
    bool errorHit = false;
};

// One open legacy drawing file.
struct io_buf {
    struct RecordLevel {
        std::vector<unsigned char> bytes;  // kept for the level's next record
        size_t used = 0;
        unsigned tag = 0;
        uint32_t continuation = 0;
    };

    char mode = 0;  // 'r' or 'w'
    std::string path;
    uint32_t version = 0;
    std::FILE* file = nullptr;
    std::vector<IoClass> classTable;
    std::vector<uint16_t> layerMap;
    // Record levels; level 0 stands for the file itself.
    std::vector<std::unique_ptr<RecordLevel>> bufStack;
    unsigned bufDepth = 0;
    std::vector<void*> symbols;
    std::vector<uint32_t> indexTable;
    unsigned openFlags = 0;
    // Text styles met so far, numbered from 1, with how each is freed.
    std::vector<void*> styleTable;
    void (*releaseStyle)(void* style) = nullptr;
    uint8_t unitCode = 0;
    // What belongs to the one file being read or written.
    int curVersion = 12;
    long geofPos = 0;
    int sarnixreadUnits = 0;
    uint32_t sectionOffsets[7] = {};  // by section code 1..6

    // Reading.
    SarnixReader in;
    // Where the record now being read ends, innermost last (the file's end
    // when none is open).
    std::vector<long> recordEnds;
    bool corrupt = false;
    int objectCountdown = 100;
    long progressNext = 0;
    // The arrowhead of the last line or arc, and the style record just read.
    int gArrowType = 0;
    float gArrowSize = 0;
    void* gStyle = nullptr;
    bool progressShown = false;
    // The views written so far, which number the next "View %d".
    int viewsWritten = 0;

    // Writing: bytes bound for the file, written in blocks.
    std::vector<unsigned char> out;
    long outBase = 0;  // the file offset of out's first byte
    bool writeFailed = false;
    // Writing: the records closed at the top level so far.
    long topRecords = 0;
    // Writing: the bytes standing in for a value counted from what follows
    // them, at file offset `heldAt`, `heldLength` of them.
    bool holding = false;
    long heldAt = 0;
    size_t heldLength = 0;
};

// Opens a file for reading (flags 0x40) or writing (0x80); 1 with *out set,
// else 0 with nothing left open. One file at a time: 0 while another is open.
int ioOpen(io_buf** out, const char* path, int pathLength, unsigned flags);
// Finishes a written file (end marker, sections, final header) and frees the
// buffer; 1, 0 for a null buffer or a written file that could not be written
// whole.
int ioClose(io_buf* buf);
// The class index of classId, or -1 when absent and create is 0.
int ioFindClass(io_buf* buf, unsigned short classId, int create);
// The layout version of classId: on writing the first call fixes it at
// defaultVersion; on reading the file's, 0 for a class the file does not name.
unsigned ioVersion(io_buf* buf, unsigned short classId, unsigned defaultVersion);
// Opens a record buffer for a record of the class index tag.
void ioPushBufA(io_buf* buf, unsigned tag);
// Closes the current record buffer and emits it with its frame to the level
// below; final 0 emits a chunk of a record that goes on. The bytes emitted.
int ioWriteBufA(io_buf* buf, int final);
void ioWrite(io_buf* buf, const unsigned char* data, unsigned length);
// Writing: `reserve` bytes go out to stand in for a value counted from what
// follows them, so that what follows can go on to the file meanwhile.
void ioHoldOutput(io_buf* buf, size_t reserve);
// Puts the bytes in the place held by ioHoldOutput; when there are more or
// fewer of them than were reserved, what follows moves to make them fit.
void ioReleaseOutput(io_buf* buf, const unsigned char* bytes, size_t length);
void ioPutc(io_buf* buf, int c);

// The codings. putlong and putfloat return the bytes written; getfloat the
// bytes consumed.
int putlong(long value, io_buf* buf);
long getlong(io_buf* buf);
int putfloat(const double* value, io_buf* buf);
int getfloat(io_buf* buf, double* out);
// The same codings on plain memory: the bytes written to out (room for 9).
int SARNIX_EncodeLong(int32_t value, unsigned char* out);
int SARNIX_EncodeReal(double value, unsigned char* out);
// Decoders over memory: the bytes consumed, 0 when the bytes end first.
int SARNIX_DecodeLong(const unsigned char* in, size_t size, int32_t* value);
int SARNIX_DecodeReal(const unsigned char* in, size_t size, double* value);
// Byte order reversed.
long inlong(long value);

// Reading: the bytes left before the end of the innermost open record (or of
// the file).
long ioBytesLeft(io_buf* buf);
// Reading: whether a count of items of at least minBytes each fits in what
// is left of the record; negative counts never fit.
bool ioCountFits(io_buf* buf, long count, long minBytes);
// Reading: enters and leaves a nested record ending at `end`; entering fails
// past kIoMaxNesting levels, and an end past the enclosing one is cut to it.
bool ioEnterRecord(io_buf* buf, long end);
void ioLeaveRecord(io_buf* buf);
// Reading: updates the progress display with the file position.
void ioShowProgress(io_buf* buf);
// The stream's end or error indicator on reading, the write error on writing.
bool ioFailed(io_buf* buf);

// Reading: a record frame (class index and body length, a chunked record's
// total taken from the index table); false at the end marker, for a frame
// that cannot be read, and for a length past what is left or a
// continuation index outside the index table (the file is then corrupt).
bool ioReadFrame(io_buf* buf, int32_t* tag, long* length);
// The file position (writing: where the next byte goes).
long ioTell(io_buf* buf);
// Reading: moves to an offset; false when the file cannot.
bool ioSeek(io_buf* buf, long offset);

// Counted strings of the file: a compact-integer count, then the bytes, with
// the five bytes 0xFF, 0xA1, 0xB1, 0xAF and 0xD1 written as 0xFF and their
// position from 1.
// The count (length plus escapes, cut to 16 bits), then the bytes.
void SARNIX_WriteCounted(io_buf* buf, const char* text, unsigned length);
// The bytes alone, escaped.
void SARNIX_WriteEscaped(io_buf* buf, const char* text, unsigned length);
// How many of the bytes take an escape.
unsigned SARNIX_EscapedCount(const char* text, unsigned length);
// Reads a counted string into text, which holds capacity + 1 bytes: at most
// capacity characters are kept (the rest consumed), always followed by a
// zero. The characters kept.
unsigned SARNIX_ReadCounted(io_buf* buf, char* text, unsigned capacity);
// Reads a counted string whose count includes a terminating zero into a new
// block of std::malloc (null for a count of 0, a negative one, one above
// 16 MB or past the record's end); the caller frees it with std::free.
char* SARNIX_ReadHeapString(io_buf* buf);

// String numbers of the container's texts.
constexpr unsigned kSarnixProgressLabel = 842;
constexpr unsigned kSarnixTooNewText = 5003;
constexpr unsigned kSarnixTooNewTitle = 5004;
constexpr unsigned kSarnixTruncatedText = 6233;
constexpr unsigned kSarnixTruncatedTitle = 6234;
