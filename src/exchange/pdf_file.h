// The PDF file primitives: one PDF 1.4 document at a time, written straight
// to its file in a fixed order (header, attached files, images, one content
// stream per page, then fonts, catalog, page tree, cross-reference table and
// trailer), with the drawing operators as text in the open page's stream.
// The page writer (pdf_writer.h) owns the calling order.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct pdf_page {
    double page_width = 0;  // points
    double page_height = 0; // points
    // Object numbers of the images placed on the page, in placing order.
    std::vector<int32_t> image_refs;
    // The object number of the page's content stream, and the forms the
    // page shows (indexes into pdf_state::forms).
    int32_t content_ref = 0;
    std::vector<int32_t> form_refs;
};

// A form XObject: operators written once and shown by reference on every
// page that draws the same again. Its stream is written after the page
// that made it.
struct pdf_form {
    std::string ops;
    int32_t object = 0; // 0 until written
};

// The state of the document being written. Objects, pages and image
// placements grow as they come: there is no fixed limit to overrun.
struct pdf_state {
    std::FILE* out_file = nullptr;
    // offsets[k] is the byte position at which object k + 1 begins.
    std::vector<int64_t> offsets;
    std::vector<pdf_page> pages;
    int64_t position = 0;
    int64_t stream_start = 0;
    int64_t stream_end = 0;
    int32_t object_count = 0;
    int32_t page_count = 0;
    int32_t attachment_count = 0;
    int32_t image_count = 0;
    char font_name[5] = "F1";
    double font_size = 20;
    int32_t encoding = 0; // 0 none, 1 Cyrillic, 2 Western
    // The open page's operators, compressed into its stream at end_page.
    std::string content;
    std::vector<pdf_form> forms;
    bool page_open = false;
    // A write to the file failed: end_document reports it.
    bool write_failed = false;
};

// The one state record (tests read it).
pdf_state& PDF_State();

// Resets the state and opens the file ("%PDF-1.4" written): 1, or -1 when
// the file cannot be created.
int begin_document(const char* path);
// Resets the state without opening a file.
void _Init();
void begin_page(double width, double height);
void end_page();
// The JPEG file as an image object of width x height pixels: its object
// number, or -1 when the file cannot be opened (nothing written).
int load_image(const char* path, int width, int height);
int draw_image(int image, int width, int height, int x, int y);
// A form of the operators, drawn as they stand in the coordinates of the
// open page: its index; written after the open page ends.
int make_form(std::string ops);
// Shows the form on the open page, in the page's current coordinates.
void draw_form(int form);
// The file as an attachment: 0; -1 when it cannot be opened, -2 when it
// could not be compressed (in both cases nothing is written and the source
// is closed).
int attach_file(const char* path, const char* description, const char* name, const char* date,
                const char* size);
// Deflates the source into the destination in 16384-byte chunks: 0, -1 on
// a read or write error, or zlib's initialisation error code.
int _decode(std::FILE* source, std::FILE* dest, int level);
// Writes the fonts, catalog, page tree, cross-reference table and trailer
// and closes the file: 0, or -1 when a write failed (the file is then not a
// whole PDF).
int end_document();
void _create_cross_table();
int64_t _finalize_object();

// Drawing operators, written into the open page's stream.
void moveto(double x, double y);
void lineto(double x, double y);
void curveto(double x1, double y1, double x2, double y2, double x3, double y3);
void rectangle(double x, double y, double width, double height);
void stroke();
// The path so far becomes the clip of what follows (until the next restore).
void clip();
void fillstroke();
void save();
void restore();
void setcolor(double red, double green, double blue);
void setfillcolor(double red, double green, double blue);
void setlinewidth(double width);
void setdash(int dash, int gap);
void resetdash();
// Dashes and gaps of the lengths given, in turn, in points.
void setdash(const std::vector<double>& lengths);
void setLineCap(int cap);
void setLineJoin(int join);
void translate_xy(double x, double y);
void rotate_xy(double c, double s);
// The text must be escaped and encoded already.
void show_xy(const char* text, double x, double y);
void show_xy(const std::string& text, double x, double y);

namespace pdf {

// Number text as PDF wants it, in the C locale whatever the user's: six
// decimals, or three; a value that is not finite is written as 0.
void appendFixed(std::string& out, double value, int decimals = 6);
void appendInt(std::string& out, int64_t value);
// A PDF literal string's body: "(", ")" and "\" get a backslash.
std::string escapeLiteral(const std::string& text);

// Writes raw bytes to the document file, keeping the position in step.
void writeBytes(const char* data, size_t size);
void writeText(const std::string& text);

} // namespace pdf
