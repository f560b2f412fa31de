// Turns one of our help documents (docs/*.txt) into a PDF on cairo's PDF
// surface, at build time: A4 pages, a title, headings, paragraphs and bullet
// lists, wrapped to the page, with page numbers.
//
// The markup, one element per line:
//   "# text"   the document's title (first page, large)
//   "## text"  a heading
//   "- text"   a bullet item (following indented lines continue it)
//   blank      ends a paragraph or an item
//   other      paragraph text; consecutive lines join into one paragraph
//
// Usage: help_pdf INPUT OUTPUT
#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Lengths are in points (1/72 inch), and y grows downwards from the top left corner. The margins
// leave 595 - 2 * 64 = 467 points for a line, and text ends above y = 842 - 64 = 778.
constexpr double kPageWidth = 595.0; // A4 in points
constexpr double kPageHeight = 842.0;
constexpr double kMargin = 64.0;
constexpr double kBodySize = 11.0;
constexpr double kHeadingSize = 15.0;
constexpr double kTitleSize = 24.0;
constexpr double kBulletIndent = 16.0;
const char* const kFace = "Liberation Sans";

struct Block {
    enum Kind { Title, Heading, Paragraph, Bullet } kind;
    std::string text;
};

// Counting "\r" as blank lets files with CRLF line ends parse the same way, and a line of blanks
// only comes back empty, which parse() takes as the end of a block.
std::string trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return {};
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Each line is trimmed before its marker is tested, so indentation carries no meaning here. A
// marker needs text after it: "## " trims to "##", matches no prefix and is taken as ordinary
// text.
std::vector<Block> parse(std::istream& in)
{
    std::vector<Block> blocks;
    // Set only right after a block was pushed, so blocks.back() below is valid whenever this is
    // true. Titles and headings clear it, so text directly under them starts a paragraph.
    bool open = false; // the last block takes more lines
    std::string line;
    while (std::getline(in, line)) {
        const std::string t = trim(line);
        if (t.empty()) {
            open = false;
        } else if (t.rfind("## ", 0) == 0) {
            blocks.push_back({Block::Heading, trim(t.substr(3))});
            open = false;
        } else if (t.rfind("# ", 0) == 0) {
            blocks.push_back({Block::Title, trim(t.substr(2))});
            open = false;
        } else if (t.rfind("- ", 0) == 0) {
            blocks.push_back({Block::Bullet, trim(t.substr(2))});
            open = true;
        } else if (open) {
            blocks.back().text += " " + t;
        } else {
            blocks.push_back({Block::Paragraph, t});
            open = true;
        }
    }
    return blocks;
}

// Lays the blocks out from top to bottom: y is the top of the next line, and a page is closed only
// when a line no longer fits on it. Call block() in document order, then finish() once. The cairo
// context is borrowed; the caller emits the last page and destroys the context.
class Writer {
public:
    Writer(cairo_t* cr) : cr(cr) {}

    void block(const Block& b)
    {
        switch (b.kind) {
        case Block::Title:
            text(b.text, kTitleSize, CAIRO_FONT_WEIGHT_BOLD, 0, 0.10, 0.25, 0.55);
            // Gaps only move y and never start a page. The next line of text makes that check, so
            // a gap at the end of the document adds no empty page.
            y += 10;
            rule();
            y += 14;
            break;
        case Block::Heading:
            y += 8;
            text(b.text, kHeadingSize, CAIRO_FONT_WEIGHT_BOLD, 0, 0.10, 0.25, 0.55);
            y += 4;
            break;
        case Block::Paragraph:
            text(b.text, kBodySize, CAIRO_FONT_WEIGHT_NORMAL, 0, 0, 0, 0);
            y += 6;
            break;
        case Block::Bullet:
            // text() reads this flag to draw the dot; it is cleared again so that the next
            // paragraph gets none.
            bullet = true;
            text(b.text, kBodySize, CAIRO_FONT_WEIGHT_NORMAL, kBulletIndent, 0, 0, 0);
            bullet = false;
            y += 3;
            break;
        }
    }
    // Other pages get their number when they are left, so the last one needs it here.
    void finish() { footer(); }
    int pages() const { return page; }

private:
    void font(double size, cairo_font_weight_t weight)
    {
        cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL, weight);
        cairo_set_font_size(cr, size);
    }
    // Measures in the font now selected, so font() must come first. The advance, unlike the inked
    // width, counts the spacing around the glyphs.
    double width(const std::string& s)
    {
        cairo_text_extents_t e;
        cairo_text_extents(cr, s.c_str(), &e);
        return e.x_advance;
    }
    // A body line is 11 * 1.35 = 14.85 points high: at y = 763 it ends at 777.85 and fits, at y =
    // 764 it moves to the next page.
    void newPageIfNeeded(double lineHeight)
    {
        if (y + lineHeight <= kPageHeight - kMargin)
            return;
        // The number must be drawn before the page is emitted and before the counter goes up. This
        // also changes the font and colour, which the caller has to set again.
        footer();
        cairo_show_page(cr);
        ++page;
        y = kMargin;
    }
    void footer()
    {
        font(9, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
        const std::string n = std::to_string(page);
        // The baseline lies at 842 - 32 = 810, below the 778 where text ends, so the number can't
        // meet it.
        cairo_move_to(cr, (kPageWidth - width(n)) / 2, kPageHeight - kMargin / 2);
        cairo_show_text(cr, n.c_str());
    }
    void rule()
    {
        cairo_set_source_rgb(cr, 0.10, 0.25, 0.55);
        cairo_set_line_width(cr, 1.0);
        cairo_move_to(cr, kMargin, y);
        cairo_line_to(cr, kPageWidth - kMargin, y);
        cairo_stroke(cr);
    }
    // Writes a text wrapped at word boundaries within the margins.
    void text(const std::string& s, double size, cairo_font_weight_t weight, double indent, double r, double g,
              double b)
    {
        // Needed before the first width() call, which would otherwise measure in the font of the
        // previous block or footer.
        font(size, weight);
        const double lineHeight = size * 1.35;
        const double left = kMargin + indent;
        const double room = kPageWidth - kMargin - left;
        std::istringstream words(s);
        std::string word, line;
        bool first = true;
        auto flush = [&] {
            newPageIfNeeded(lineHeight);
            // Set again because a page break leaves the footer's small grey font behind, and the
            // wrapping loop goes on measuring after this.
            font(size, weight);
            cairo_set_source_rgb(cr, r, g, b);
            // cairo places text by its baseline, so y goes down by the font size first and by the
            // rest of the line height after drawing: 11, then 3.85 for body text.
            y += size;
            // Only an item's first line gets the dot; wrapped lines keep the indent alone.
            if (bullet && first) {
                cairo_move_to(cr, kMargin + 4, y);
                cairo_show_text(cr, "\xE2\x80\xA2"); // a bullet
            }
            cairo_move_to(cr, left, y);
            cairo_show_text(cr, line.c_str());
            y += lineHeight - size;
            first = false;
        };
        while (words >> word) {
            const std::string candidate = line.empty() ? word : line + " " + word;
            // The test for an empty line keeps a word wider than the room from flushing a blank
            // line before it; such a word is not split.
            if (!line.empty() && width(candidate) > room) {
                flush();
                line = word;
            } else {
                line = candidate;
            }
        }
        // The loop writes a line only when the next word overflows it, so the last one is still
        // pending. A text without words draws nothing.
        if (!line.empty())
            flush();
    }

    cairo_t* cr;
    double y = kMargin;
    int page = 1;
    bool bullet = false;
};

} // namespace

// Exits with 2 for wrong arguments and 1 when reading or writing fails.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: help_pdf INPUT OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "help_pdf: cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::vector<Block> blocks = parse(in);
    // Written beside the output and renamed over it, so that a failed run
    // never leaves half a document.
    const std::string temporary = std::string(argv[2]) + ".part";
    cairo_surface_t* surface = cairo_pdf_surface_create(temporary.c_str(), kPageWidth, kPageHeight);
    // cairo returns a surface object even on failure, so the status is tested, not the pointer.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        std::cerr << "help_pdf: cannot write " << temporary << "\n";
        return 1;
    }
    // Only the first title in the document names the PDF.
    for (const Block& b : blocks)
        if (b.kind == Block::Title) {
            cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, b.text.c_str());
            break;
        }
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Kestro help_pdf");
    cairo_t* cr = cairo_create(surface);
    Writer writer(cr);
    for (const Block& b : blocks)
        writer.block(b);
    writer.finish();
    // Writer emits a page only on moving to the next, so the last one is emitted here, after
    // finish() has numbered it.
    cairo_show_page(cr);
    cairo_destroy(cr);
    // Finishing writes out what is pending, so the status is read after it to catch late write
    // errors, and before the surface is released.
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    // A failed surface skips the rename, leaving an earlier output as it was; either failure
    // removes the temporary file.
    if (!ok || std::rename(temporary.c_str(), argv[2]) != 0) {
        std::cerr << "help_pdf: cannot write " << argv[2] << "\n";
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
