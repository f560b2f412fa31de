// The PDF file primitives: object numbering, offsets, streams and operators.
#include "exchange/pdf_file.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <unistd.h>

#include "base/private_files.h"
#include "exchange/pdf_fonts.h"

namespace {

// Writes a PDF front to back into one open file, with all functions sharing this single state.
// Numbered objects are emitted as they become known, and the byte offset of each is kept for the
// cross-reference table at the end. Drawing calls append operator text to a memory buffer, which
// reaches the file compressed when the page ends. The calls must run begin_document, attach_file
// for each attachment, then images and begin_page/end_page pairs, then end_document. Write errors
// only raise a flag on the way, and end_document reports it.
pdf_state g_pdf;

constexpr size_t kChunk = 16384;

// A file still open from a document that was never ended is closed first, since the assignment
// would lose its handle. The new state also clears the write failure flag and the object
// numbering.
void resetState()
{
    if (g_pdf.out_file != nullptr) std::fclose(g_pdf.out_file);
    g_pdf = pdf_state();
}

// The content operators append here; small helpers keep each operator one
// line of code.
std::string& ops() { return g_pdf.content; }

// Writes one operand and the space that parts it from whatever follows, so operator names can be
// appended directly.
void num(double v)
{
    pdf::appendFixed(ops(), v);
    ops() += ' ';
}

} // namespace

namespace pdf {

// Uses to_chars because its decimal point does not follow the locale, and fixed notation because
// PDF numbers have no exponent form. Without the zeroing step, -0.0000001 would come out as a
// negative zero.
void appendFixed(std::string& out, double value, int decimals)
{
    // Not finite: 0. What rounds to zero is written without a sign.
    if (!std::isfinite(value) || std::fabs(value) < (decimals == 3 ? 5e-4 : 5e-7)) value = 0;
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // A value too long for the buffer, such as 1e70, is written as 0 so that the operator keeps
    // its number of operands.
    if (r.ec != std::errc()) {
        out += '0';
        return;
    }
    out.append(buffer, r.ptr);
}

// The longest 64-bit value takes 20 characters with its sign, so the conversion cannot run out of
// room and its error code is not looked at.
void appendInt(std::string& out, int64_t value)
{
    char buffer[24];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, r.ptr);
}

// Parentheses delimit a PDF literal string and the backslash escapes within it, so each of the
// three gets a backslash in front: a(b becomes a\(b.
std::string escapeLiteral(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

void writeBytes(const char* data, size_t size)
{
    if (size == 0) return;
    // The failure flag is sticky: later successful writes do not clear it. The position advances
    // even after a failure, so callers can go on without checking each write.
    if (g_pdf.out_file == nullptr || std::fwrite(data, 1, size, g_pdf.out_file) != size) g_pdf.write_failed = true;
    g_pdf.position += static_cast<int64_t>(size);
}

void writeText(const std::string& text) { writeBytes(text.data(), text.size()); }

} // namespace pdf

namespace {

// "N 0 obj\n" for the next object.
std::string objectHeader()
{
    // The number is the one the next object will have. It is not consumed here: _finalize_object
    // must follow once the object's text is written, or the next header repeats the number.
    std::string s;
    pdf::appendInt(s, g_pdf.object_count);
    s += " 0 obj\n";
    return s;
}

// The length object that follows a stream: "N 0 obj\n<length>\nendobj\n".
void writeLengthObject()
{
    // Takes the difference of the two stream marks, so stream_end must be set and the stream's own
    // object finalized before this call. The length has an object of its own because the
    // dictionary is written before the size of the data is known.
    std::string s = objectHeader();
    pdf::appendInt(s, g_pdf.stream_end - g_pdf.stream_start);
    s += "\nendobj\n";
    pdf::writeText(s);
    _finalize_object();
}

// Copies a whole file into the document; false on a read error.
bool copyFile(std::FILE* in)
{
    char buffer[kChunk];
    for (;;) {
        const size_t got = std::fread(buffer, 1, sizeof buffer, in);
        pdf::writeBytes(buffer, got);
        // A short read means either the end of the file or an error, and ferror tells them apart.
        // A file of exactly 16384 bytes takes a second read of 0 bytes, which writes nothing.
        if (got < sizeof buffer) return std::ferror(in) == 0;
    }
}

} // namespace

pdf_state& PDF_State() { return g_pdf; }

void _Init() { resetState(); }

// Returns 1 on success and -1 otherwise, unlike end_document, whose success is 0. The state is
// reset even for a null path, so an earlier unfinished document is dropped either way.
int begin_document(const char* path)
{
    resetState();
    if (path == nullptr) return -1;
    g_pdf.out_file = std::fopen(path, "w+b");
    if (g_pdf.out_file == nullptr) return -1;
    pdf::writeText("%PDF-1.4\n");
    // The first object starts after the header.
    g_pdf.offsets.push_back(g_pdf.position);
    // Number 0 is reserved for the head of the free list, so real objects start at 1. From here
    // on, offsets[k - 1] is where object k starts.
    g_pdf.object_count = 1;
    return 1;
}

// Call it right after an object's last byte: the current position is recorded as the start of the
// next object, and that object's number becomes current.
int64_t _finalize_object()
{
    g_pdf.offsets.push_back(g_pdf.position);
    ++g_pdf.object_count;
    return g_pdf.position;
}

namespace {

// The next object as a compressed stream of operators: its dictionary
// opened by `head`, its length the object after it.
void openOperatorStream(const char* head)
{
    std::string s = objectHeader();
    s += head;
    s += "/Length ";
    // Refers ahead to the length object, which must therefore be the very next one: a stream
    // numbered 7 names 8 as its length.
    pdf::appendInt(s, g_pdf.object_count + 1);
    s += " 0 R/Filter/FlateDecode>>\nstream\n";
    pdf::writeText(s);
    g_pdf.stream_start = g_pdf.position;
}

} // namespace

// Opens the page's content stream in the file at once, while its operators gather in memory. Until
// end_page closes that stream, no other object may be written: an image loaded or a file attached
// in between would land inside it and move the stream marks.
void begin_page(double width, double height)
{
    if (static_cast<int32_t>(g_pdf.pages.size()) <= g_pdf.page_count) g_pdf.pages.resize(g_pdf.page_count + 1);
    pdf_page& page = g_pdf.pages[g_pdf.page_count];
    page.page_width = width;
    page.page_height = height;
    page.image_refs.clear();
    page.form_refs.clear();
    // Taken before the stream is finalized, while the count is still the number of the content
    // object. The page object itself is written by end_document, which needs this reference.
    page.content_ref = g_pdf.object_count;
    g_pdf.content.clear();
    g_pdf.page_open = true;
    openOperatorStream("<< ");
}

namespace {

// The operator text compressed into the open stream, which then ends, with
// its length object after it. The operator text compresses to a fifth or
// less; level 1 is the fastest and loses little against the default on
// operator text.
void writeOperatorStream(const std::string& text)
{
    // compressBound gives the worst-case size, so the packed buffer is large enough for any input.
    // compress2 then replaces size with the bytes really produced, and only those are written.
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                  static_cast<uLong>(text.size()), 1) != Z_OK)
        g_pdf.write_failed = true;
    else
        pdf::writeBytes(packed.data(), size);
    // Marked before the newline that precedes endstream, so that this newline is not counted in
    // the stream's length.
    g_pdf.stream_end = g_pdf.position;
    pdf::writeText("\nendstream\nendobj\n");
    _finalize_object();
    writeLengthObject();
}

} // namespace

// Forms can be written only after the page's own stream has ended, as each is an object of its
// own. Until page_count advances at the end, the page's references are still collected under its
// index.
void end_page()
{
    writeOperatorStream(g_pdf.content);
    g_pdf.content.clear();
    g_pdf.content.shrink_to_fit();
    // The forms this page made, each a stream of its own. Their box is the
    // whole plane the page's coordinates reach: a form draws where the
    // page drew it.
    for (pdf_form& form : g_pdf.forms) {
        // A nonzero object number means that an earlier page already wrote the form, so it is
        // stored once and later pages refer to the same object.
        if (form.object != 0) continue;
        form.object = g_pdf.object_count;
        openOperatorStream("<</Type/XObject/Subtype/Form/BBox [-32767 -32767 32767 32767]\n/Resources <</ProcSet [/PDF]>>\n");
        writeOperatorStream(form.ops);
        form.ops.clear();
        form.ops.shrink_to_fit();
    }
    g_pdf.page_open = false;
    ++g_pdf.page_count;
}

// Only queues the operators and returns the form's index for draw_form. The form gets its object
// number at the next end_page.
int make_form(std::string ops)
{
    g_pdf.forms.push_back(pdf_form{std::move(ops), 0});
    return static_cast<int>(g_pdf.forms.size()) - 1;
}

void draw_form(int form)
{
    // An index outside the list draws nothing, so a negative value can stand for no form.
    if (form < 0 || form >= static_cast<int>(g_pdf.forms.size())) return;
    std::string& s = ops();
    s += "/Fm";
    // Resource names count from 1 while indexes count from 0: form 0 is drawn as /Fm1.
    // end_document builds the same name for the page's resources, so the two must change together.
    pdf::appendInt(s, form + 1);
    s += " Do\n";
    if (g_pdf.page_count < static_cast<int32_t>(g_pdf.pages.size())) {
        std::vector<int32_t>& refs = g_pdf.pages[g_pdf.page_count].form_refs;
        // A form drawn several times on a page is listed once, as its name is a key in the page's
        // resource dictionary.
        if (std::find(refs.begin(), refs.end(), form) == refs.end()) refs.push_back(form);
    }
}

// Copies the file's bytes unchanged under DCTDecode, so it must be an 8-bit RGB JPEG, with width
// and height its real pixel size. Returns the object number, which draw_image takes as its image
// argument, or -1 with nothing written when the file cannot be opened. Object 5 would be the
// image, 6 its length and 7 the next free number.
int load_image(const char* path, int width, int height)
{
    std::FILE* in = path != nullptr ? std::fopen(path, "rb") : nullptr;
    if (in == nullptr) return -1;
    ++g_pdf.image_count;
    const int number = g_pdf.object_count;
    std::string s = objectHeader();
    s += "<</Type/XObject\n/Subtype/Image\n/Width ";
    pdf::appendInt(s, width);
    s += "\n/Height ";
    pdf::appendInt(s, height);
    s += "\n/ColorSpace/DeviceRGB\n/BitsPerComponent 8\n/Length ";
    pdf::appendInt(s, number + 1);
    s += " 0 R\n/Filter/DCTDecode\n>>\nstream\n";
    pdf::writeText(s);
    g_pdf.stream_start = g_pdf.position;
    if (!copyFile(in)) g_pdf.write_failed = true;
    std::fclose(in);
    g_pdf.stream_end = g_pdf.position;
    pdf::writeText("\nendstream\nendobj\n");
    _finalize_object();
    writeLengthObject();
    return number;
}

// An image fills the unit square, so the matrix stretches it to width by height with its
// lower-left corner at x, y. The surrounding q and Q keep that matrix from affecting later
// operators.
int draw_image(int image, int width, int height, int x, int y)
{
    std::string& s = ops();
    s += "q\n";
    pdf::appendInt(s, width);
    s += " 0 0 ";
    pdf::appendInt(s, height);
    s += ' ';
    pdf::appendInt(s, x);
    s += ' ';
    pdf::appendInt(s, y);
    s += " cm\n/Im";
    pdf::appendInt(s, image);
    s += " Do\nQ\n";
    if (g_pdf.page_count < static_cast<int32_t>(g_pdf.pages.size()))
        g_pdf.pages[g_pdf.page_count].image_refs.push_back(image);
    return 0;
}

// Compresses source into dest as a zlib stream, which is what FlateDecode reads; level -1 is
// zlib's default. Returns 0 when done, -1 on a read or write error, or zlib's code when it cannot
// start. Both files stay open for the caller.
int _decode(std::FILE* source, std::FILE* dest, int level)
{
    z_stream stream {};
    const int init = deflateInit(&stream, level);
    if (init != Z_OK) return init;
    unsigned char in[kChunk];
    unsigned char out[kChunk];
    int flush = Z_NO_FLUSH;
    do {
        stream.avail_in = static_cast<uInt>(std::fread(in, 1, kChunk, source));
        if (std::ferror(source)) {
            deflateEnd(&stream);
            return -1;
        }
        // A source of exactly 16384 bytes does not yet show its end after the first read. The next
        // read gives 0 bytes with the end flag set, and that empty round finishes the stream.
        flush = std::feof(source) ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = in;
        do {
            // Output is drained until deflate leaves room in the buffer, which shows that it has
            // taken all the input. Only then may the input buffer be filled again.
            stream.avail_out = kChunk;
            stream.next_out = out;
            deflate(&stream, flush);
            const size_t have = kChunk - stream.avail_out;
            if (std::fwrite(out, 1, have, dest) != have || std::ferror(dest)) {
                deflateEnd(&stream);
                return -1;
            }
        } while (stream.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&stream);
    return 0;
}

// Writes four objects in a row: name leaf, file specification, data stream and its length.
// end_document finds the leaves by that count alone, so attachments must be the first objects of
// the document, before any image or page. Returns 0, -1 when the source cannot be opened, or -2
// when it cannot be compressed.
int attach_file(const char* path, const char* description, const char* name, const char* date, const char* size)
{
    std::FILE* source = path != nullptr ? std::fopen(path, "rb") : nullptr;
    if (source == nullptr) return -1;
    // Compressed aside first, so that a failure leaves no half-written
    // objects in the document.
    PrivateTempFile packedFile("pdf-attachment-", ".z");
    // Opened for reading as well as writing, because the same handle is rewound and copied into
    // the document below.
    std::FILE* packed = packedFile.close() && packedFile.made() ? std::fopen(packedFile.path().c_str(), "w+b") : nullptr;
    const int decoded = packed != nullptr ? _decode(source, packed, -1) : -1;
    std::fclose(source);
    // The flush brings out write errors still held in the buffer. It is reached only when decoded
    // is 0, which implies that packed is not null.
    if (decoded != 0 || std::fflush(packed) != 0) {
        if (packed != nullptr) std::fclose(packed);
        return -2;
    }
    ++g_pdf.attachment_count;
    // Each leaf has a key of its own (the description and the attachment's
    // number), so that readers list every one and in attach order.
    char index[16];
    // Zero padding makes text order match number order: " 0002" sorts before " 0010", where
    // unpadded numbers would not.
    std::snprintf(index, sizeof index, " %04d", g_pdf.attachment_count);
    const std::string key = pdf::escapeLiteral(std::string(description != nullptr ? description : "") + index);
    const int leaf = g_pdf.object_count;

    std::string s = objectHeader();
    // The leaf holds a single name, so its lower and upper limits are both that key.
    s += "<<\n/Limits[(" + key + ")(" + key + ")]\n/Names[(" + key + ") ";
    pdf::appendInt(s, leaf + 1);
    s += " 0 R]>>\nendobj\n";
    pdf::writeText(s);
    _finalize_object();

    s = objectHeader();
    s += "<<\n/F(" + pdf::escapeLiteral(name != nullptr ? name : "") + ")\n/EF<</F ";
    pdf::appendInt(s, leaf + 2);
    s += " 0 R>>\n/Type/Filespec\n>>\nendobj\n";
    pdf::writeText(s);
    _finalize_object();

    s = objectHeader();
    s += "<</Length ";
    pdf::appendInt(s, leaf + 3);
    s += " 0 R\n/Filter/FlateDecode\n/Params<</Size ";
    // The size goes in as bare text and must be a plain number; date likewise comes without the D:
    // prefix, which is added here.
    s += size != nullptr && size[0] != 0 ? size : "0";
    s += "\n/ModDate (D:";
    s += date != nullptr ? date : "";
    s += ")>>\n/Type/EmbeddedFile>>\nstream\n";
    pdf::writeText(s);
    g_pdf.stream_start = g_pdf.position;
    std::rewind(packed);
    if (!copyFile(packed)) g_pdf.write_failed = true;
    std::fclose(packed);
    g_pdf.stream_end = g_pdf.position;
    pdf::writeText("\nendstream\nendobj\n");
    _finalize_object();
    writeLengthObject();
    return 0;
}

// Must run after the last object is finalized, as object_count then equals the highest number plus
// one, which is what the table's header counts with entry 0 included.
void _create_cross_table()
{
    std::string s = "xref\n0 ";
    pdf::appendInt(s, g_pdf.object_count);
    s += "\n0000000000 65535 f \n";
    char entry[24];
    for (int32_t k = 1; k < g_pdf.object_count; ++k) {
        // Every entry must be exactly 20 bytes, so the blank before the newline is part of the
        // format: 10 digits, a blank, 5 digits, a blank, the letter, a blank and the newline.
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(g_pdf.offsets[k - 1]));
        s += entry;
    }
    pdf::writeText(s);
}

// Object numbers are worked out before the objects are written, so their order here is fixed. With
// one plain page, objects 1 and 2 are its content and length, and twoN is 2. The catalog is then
// 327, the outlines 328, the page tree 329 and the page 330. Returns 0, or -1 if no file is open
// or any write failed.
int end_document()
{
    if (g_pdf.out_file == nullptr) return -1;
    const int32_t A = g_pdf.attachment_count;
    const int32_t P = g_pdf.page_count;
    // Everything before the font block: two objects per page and image,
    // four per attachment.
    const int32_t twoN = g_pdf.object_count - 1;
    _write_font_definitions();
    // Holds only while the font block takes exactly 324 objects. A change in its size must be
    // carried into this offset, the page tree's and the page numbers.
    const int32_t catalog = twoN + 325;
    const int32_t pageTree = twoN + 327;

    std::string s = objectHeader();
    s += "<< /Type/Catalog\n/Outlines ";
    pdf::appendInt(s, catalog + 1);
    s += " 0 R\n/Pages ";
    pdf::appendInt(s, pageTree);
    s += " 0 R\n/PageLayout/SinglePage\n";
    if (A > 0) {
        s += "/PageMode/UseAttachments\n/Names <</EmbeddedFiles <</Kids[\n";
        for (int32_t k = 0; k < A; ++k) {
            // Relies on attachments being the first objects, four each: the leaves are 1, 5, 9 and
            // so on.
            pdf::appendInt(s, 4 * k + 1);
            s += " 0 R\n";
        }
        s += "]>>>>\n";
    }
    s += ">>\nendobj\n";
    pdf::writeText(s);
    _finalize_object();

    pdf::writeText(objectHeader() + "<< /Type/Outlines\n/Count 0\n>>\nendobj\n");
    _finalize_object();

    s = objectHeader();
    s += "<< /Type/Pages\n/Kids [\n";
    for (int32_t i = 0; i < P; ++i) {
        pdf::appendInt(s, twoN + 328 + i);
        s += " 0 R\n";
    }
    s += "]\n/Count ";
    pdf::appendInt(s, P);
    s += "\n>>\nendobj\n";
    pdf::writeText(s);
    _finalize_object();

    // Every page lists the whole font block; the list is the same text.
    std::string fonts = "/Font << ";
    for (int j = 1; j <= 161; ++j) {
        fonts += "/F";
        pdf::appendInt(fonts, j);
        fonts += ' ';
        // Font j sits at every second number of the block, so F1 is twoN + 2 and F161 is twoN +
        // 322.
        pdf::appendInt(fonts, twoN + 2 * j);
        fonts += " 0 R\n";
    }
    fonts += ">>\n";
    for (int32_t i = 0; i < P; ++i) {
        const pdf_page& page = g_pdf.pages[i];
        s = objectHeader();
        s += "<</Type/Page\n/Parent ";
        pdf::appendInt(s, pageTree);
        s += " 0 R\n/Resources <</ProcSet [/PDF]\n";
        s += fonts;
        if (!page.image_refs.empty() || !page.form_refs.empty()) {
            s += "/XObject <<\n";
            for (int32_t image : page.image_refs) {
                s += "/Im";
                pdf::appendInt(s, image);
                s += ' ';
                pdf::appendInt(s, image);
                s += " 0 R\n";
            }
            for (int32_t form : page.form_refs) {
                s += "/Fm";
                pdf::appendInt(s, form + 1);
                s += ' ';
                // Already set by now for a form drawn on a finished page, because end_page writes
                // every waiting form.
                pdf::appendInt(s, g_pdf.forms[static_cast<size_t>(form)].object);
                s += " 0 R\n";
            }
            s += ">>\n";
        }
        s += ">>\n/MediaBox [0 0 ";
        pdf::appendFixed(s, page.page_width);
        s += ' ';
        pdf::appendFixed(s, page.page_height);
        s += "]\n/Contents ";
        pdf::appendInt(s, page.content_ref);
        s += " 0 R\n>>\nendobj\n";
        pdf::writeText(s);
        _finalize_object();
    }

    // Noted before the table is written, since startxref must give the byte where the word xref
    // begins.
    const int64_t table = g_pdf.position;
    _create_cross_table();
    s = "trailer\n<< /Size ";
    pdf::appendInt(s, g_pdf.object_count);
    s += "\n/Root ";
    pdf::appendInt(s, catalog);
    s += " 0 R\n>>\nstartxref\n";
    pdf::appendInt(s, table);
    s += "\n%%EOF";
    pdf::writeText(s);
    // Closing flushes the last buffered bytes, so a full disk may show only here. The handle is
    // cleared afterwards so that the next reset does not close it again.
    if (std::fclose(g_pdf.out_file) != 0) g_pdf.write_failed = true;
    g_pdf.out_file = nullptr;
    return g_pdf.write_failed ? -1 : 0;
}

// Path operators only build the current path; nothing shows until stroke or fillstroke paints it,
// and clip uses it up without painting.
void moveto(double x, double y)
{
    num(x);
    num(y);
    ops() += "m\n";
}

void lineto(double x, double y)
{
    num(x);
    num(y);
    ops() += "l\n";
}

void curveto(double x1, double y1, double x2, double y2, double x3, double y3)
{
    num(x1);
    num(y1);
    num(x2);
    num(y2);
    num(x3);
    num(y3);
    ops() += "c\n";
}

void rectangle(double x, double y, double width, double height)
{
    num(x);
    num(y);
    num(width);
    num(height);
    ops() += "re\n";
}

void stroke() { ops() += "S\n"; }
// Narrows the clip region to the current path, and n then ends that path unpainted. PDF has no
// operator to widen the region again, so put save before it and restore after.
void clip() { ops() += "W n\n"; }
void fillstroke() { ops() += "B\n"; }
void save() { ops() += "q\n"; }
void restore() { ops() += "Q\n"; }

// Sets the stroke colour and the fill colour together. For a different fill, call setfillcolor
// afterwards, not before.
void setcolor(double red, double green, double blue)
{
    num(red);
    num(green);
    num(blue);
    ops() += "RG\n";
    setfillcolor(red, green, blue);
}

void setfillcolor(double red, double green, double blue)
{
    num(red);
    num(green);
    num(blue);
    ops() += "rg\n";
}

void setlinewidth(double width)
{
    num(width);
    ops() += "w\n";
}

void setdash(int dash, int gap)
{
    ops() += '[';
    pdf::appendInt(ops(), dash);
    ops() += ' ';
    pdf::appendInt(ops(), gap);
    ops() += "] 0 d\n";
}

void resetdash() { ops() += "[] 0 d\n"; }

// An empty list gives the same text as resetdash, a solid line.
void setdash(const std::vector<double>& lengths)
{
    ops() += '[';
    for (size_t i = 0; i < lengths.size(); ++i) {
        if (i > 0) ops() += ' ';
        pdf::appendFixed(ops(), lengths[i]);
    }
    ops() += "] 0 d\n";
}

void setLineCap(int cap)
{
    pdf::appendInt(ops(), cap);
    ops() += " J\n";
}

void setLineJoin(int join)
{
    pdf::appendInt(ops(), join);
    ops() += " j\n";
}

// Matrices accumulate: each cm applies on top of those before it, until restore brings back the
// saved one.
void translate_xy(double x, double y)
{
    ops() += "1 0 0 1 ";
    num(x);
    num(y);
    ops() += "cm\n";
}

// Takes the cosine and sine of the angle, not the angle. With c = 0 and s = 1 the point (1, 0)
// goes to (0, 1), a quarter turn counterclockwise. Values whose squares do not add up to 1 would
// scale as well.
void rotate_xy(double c, double s)
{
    num(c);
    num(s);
    num(-s);
    num(c);
    ops() += "0 0 cm\n";
}

// Uses the font name and size held in the shared state at the time of the call. The text is copied
// as it stands, so parentheses and backslashes must already be escaped, as escapeLiteral does.
// Each call opens its own text object, so x and y count from the current origin and not from the
// previous text.
void show_xy(const std::string& text, double x, double y)
{
    std::string& s = ops();
    s += "BT\n/";
    s += g_pdf.font_name;
    s += ' ';
    pdf::appendFixed(s, g_pdf.font_size);
    s += " Tf\n";
    pdf::appendFixed(s, x, 3);
    s += ' ';
    pdf::appendFixed(s, y, 3);
    s += " Td\n(";
    s += text;
    s += ") Tj\nET\n";
}

void show_xy(const char* text, double x, double y) { show_xy(std::string(text != nullptr ? text : ""), x, y); }
