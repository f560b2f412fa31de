// The font families of the screen: installed families found through
// fontconfig, each with a 16-bit number that stays the same from run to run
// (kept in a settings file, so documents keep their fonts), the names the
// program uses mapped to installed families, metrics and widths, and glyph
// outlines as closed contours of straight and quadratic segments.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

constexpr int kSystemFontNumber = 0;
constexpr int kGenevaFontNumber = 3;
constexpr int kTimesFontNumber = 20;
constexpr int kHelveticaFontNumber = 21;
constexpr int kCourierFontNumber = 22;
// The program's own stick font; it has no installed face.
constexpr int kStickFontNumber = 32000;

struct FontFamily {
    std::string name;   // as the program names it
    int number = 0;
    bool outline = false; // scalable
};

struct FontMetrics {
    double ascent = 0;
    double descent = 0;
    double leading = 0;
    double maxAdvance = 0;
};

// One point of a contour: x to the right, y downwards from the baseline.
struct OutlinePoint {
    double x = 0;
    double y = 0;
    bool onCurve = true;
};

// A closed contour: on-curve points with at most one control point between
// two of them (a quadratic); the last point joins the first.
struct Contour {
    std::vector<OutlinePoint> points;
};

struct GlyphOutline {
    double xOffset = 0; // where the glyph starts in the laid-out text
    double advance = 0;
    std::vector<Contour> contours;
};

class FontCatalogue {
public:
    // Finds the installed families and numbers them; settingsPath (may be
    // empty) holds the numbers of earlier runs and receives new ones. The
    // fonts in appFontFolder (the program's own, such as its GD&T symbol
    // font; may be empty or missing) join the installed ones first.
    explicit FontCatalogue(std::string settingsPath = {}, const std::string& appFontFolder = {});
    ~FontCatalogue();
    FontCatalogue(const FontCatalogue&) = delete;
    FontCatalogue& operator=(const FontCatalogue&) = delete;

    // Every family, the program's names first, then the installed ones by name.
    const std::vector<FontFamily>& families() const;
    // The file that keeps the numbers (empty: none).
    const std::string& settingsPath() const;
    // The number of a family name (case-insensitive), or -1.
    int familyNumber(std::string_view name) const;
    // The name of a number, or empty.
    std::string familyName(int number) const;
    bool isOutline(int number) const;

    // Unknown numbers fall back to the system font.
    FontMetrics metrics(int number, double size, int face) const;
    // The width of a Mac Roman text.
    double textWidth(int number, double size, int face, std::string_view text) const;
    // The outlines of each character of a Mac Roman text laid out at size;
    // false when the family has no face.
    bool outlines(int number, double size, int face, std::string_view text, std::vector<GlyphOutline>& out) const;
    // The same without copying the points: each character's cached outline
    // at the glyph's own origin (its x offset in the laid-out text given
    // beside it); the outlines stay while the catalogue does.
    struct PlacedGlyph {
        const GlyphOutline* glyph = nullptr;
        double xOffset = 0;
    };
    bool outlines(int number, double size, int face, std::string_view text, std::vector<PlacedGlyph>& out) const;

    struct Impl;
    Impl& impl() const { return *m_impl; }

private:
    std::unique_ptr<Impl> m_impl;
};

// The catalogue the ports draw text with; made on first use without a
// settings file unless one was installed.
FontCatalogue& fonts();
void setFonts(FontCatalogue* catalogue);

} // namespace host
