// The PDF writer's fonts: the families that texts are matched against, the
// 161 font resources "F1" to "F161" (named, not embedded, each with its
// glyph widths), the mapping from family and style to resource, and the
// two text encodings written into every document.
#pragma once

#include <string>

// The family name at a position 0 to 99 of the family table; empty above.
std::string GetFontNameAt(int position);
// Selects the resource of a font index (4 x family position + style offset:
// plain 0, bold 1, bold italic 2, italic 3; 400 or more gives "F1") and
// the size in points for the texts that follow.
void setfont(unsigned index, double size);
// 1 the Cyrillic encoding, 2 the Western one, anything else none.
void SetEncoding(int encoding);
// The font block: 161 descriptors and fonts, then the two encodings.
void _write_font_definitions();

namespace pdf {

// The font index of a family and a text style (0 plain, 1 bold, 2 italic,
// 3 bold italic, anything else plain). The families of the table match
// exactly; the families the program draws with on screen ("Geneva", DejaVu
// and Liberation) match the faces they stand in for; any other family is
// Helvetica.
unsigned fontIndexOf(const std::string& family, int style);
// The resource number j of "Fj" for a font index.
int resourceOfIndex(unsigned index);
// The PostScript name of resource j (1 to 161); empty outside.
std::string resourceName(int resource);
// The width of a code 31 to 255 in resource j, 1/1000 of the size.
int glyphWidth(int resource, int code);
// Program text (Mac Roman bytes) as the body of a PDF string in the Western
// encoding (Windows-1252 glyph codes): escaped, "?" for what the code page
// lacks, at most `limit` bytes.
std::string westernText(const std::string& macRoman, size_t limit = 255);

} // namespace pdf
