// The PDF writer's fonts and text encodings: tables and the font block.
#include "exchange/pdf_fonts.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "base/encodings.h"
#include "exchange/pdf_file.h"

namespace {

#include "exchange/pdf_font_widths.inc"

constexpr int kFamilies = 100;
constexpr int kResources = 161;

// The families texts are matched against, by position.
constexpr const char* kFontsTable[kFamilies] = {
    "Algerian", "Book Antiqua", "Arial", "Arial Narrow", "ArialUnicodeMS",
    "Arial Black", "BaskervilleOldFace", "Bauhaus93", "BellMT", "BernardMTCondensed",
    "BodoniMTPosterCompressed", "Bookman Old Style", "BritannicBold", "BerlinSansFB", "BerlinSansFBDemi",
    "Broadway", "Comic Sans MS", "CooperBlack", "Courier New", "Courier",
    "Estrangelo Edessa", "Franklin Gothic Medium", "Freestyle Script", "Footlight MT Light", "Garamond",
    "Gautami", "Georgia", "Century Gothic", "Harlow Solid Italic", "Harrington",
    "Haettenschweiler", "Kartika", "KunstlerScript", "Latha", "Wide Latin",
    "Lucida Bright", "Lucida Calligraphy", "Lucida Fax", "Lucida Handwriting", "Lucida Sans",
    "Lucida Console", "Lucida Sans Unicode", "Magneto", "Mangal", "Marlett",
    "Matura MT Script Capitals", "Microsoft Sans Serif", "Mistral", "Monotype Corsiva", "MVBoli",
    "Niagara Engraved", "Niagara Solid", "Old English Text MT", "MS Reference Sans Serif", "MS Reference Specialty",
    "Showcard Gothic", "Shruti", "Sim Hei", "Snap ITC", "Stencil",
    "Sylfaen", "Symbol MT", "Tahoma", "Tempus Sans ITC", "Times",
    "Times Roman", "Times New Roman", "Trebuchet MS", "Tunga", "Verdana",
    "Viner Hand ITC", "Vivaldi", "Brush Script MT", "Bookshelf Symbol7", "Californian FB",
    "Centaur", "Century", "Chiller", "Colonna MT", "Helvetica",
    "High Tower Text", "Impact", "Informal Roman", "Kristen ITC", "Jokerman",
    "JuiceITC", "Onyx", "Palatino Linotype", "Parchment", "Playbill",
    "Poor Richard", "Raavi", "Ravie", "Vladimir Script", "Vrinda",
    "Webdings", "Wingdings", "Wingdings2", "Wingdings3", "ZapfDingbats",
};

// The PostScript names of F1 to F161.
constexpr const char* kResourceNames[kResources] = {
    "Algerian", "BookAntiqua-Bold", "BookAntiqua-BoldItalic", "BookAntiqua-Italic", "Arial",
    "Arial-Bold", "Arial-BoldItalic", "Arial-Italic", "ArialNarrow", "ArialNarrow-Bold",
    "ArialNarrow-BoldItalic", "ArialNarrow-Italic", "ArialUnicodeMS", "ArialBlack", "BaskervilleOldFace",
    "Bauhaus93", "BellMT", "BellMT-Bold", "BellMT-Italic", "BernardMTCondensed",
    "BookAntiqua", "BodoniMTPosterCompressed", "BookmanOldStyle", "BookmanOldStyle-Bold", "BookmanOldStyle-BoldItalic",
    "BookmanOldStyle-Italic", "BritannicBold", "BerlinSansFB-Bold", "BerlinSansFBDemi-Bold", "BerlinSansFB",
    "Broadway", "ComicSansMS-Bold", "CooperBlack", "CourierNew", "CourierNew-Bold",
    "CourierNew-BoldItalic", "CourierNew-Italic", "Courier-Bold", "Courier-BoldOblique", "Courier-Oblique",
    "Courier", "EstrangeloEdessa", "FranklinGothicMedium", "FranklinGothicMedium-Italic", "FreestyleScript",
    "FootlightMTLight", "Garamond", "Garamond-Bold", "Garamond-Italic", "Gautami",
    "Georgia", "Georgia-Bold", "Georgia-Italic", "Georgia-BoldItalic", "CenturyGothic",
    "CenturyGothic-Bold", "CenturyGothic-BoldItalic", "CenturyGothic-Italic", "HarlowSolidItalic-Italic", "Harrington",
    "Haettenschweiler", "Helvetica-Bold", "Kartika", "KunstlerScript", "Latha",
    "WideLatin", "LucidaBright", "LucidaBright-Demibold", "LucidaBright-DemiboldItalic", "LucidaBright-Italic",
    "LucidaCalligraphy-Italic", "LucidaFax", "LucidaFax-Demibold", "LucidaFax-DemiboldItalic", "LucidaFax-Italic",
    "LucidaHandwriting-Italic", "LucidaSans", "LucidaSans-DemiboldRoman", "LucidaSans-DemiboldItalic", "LucidaSans-Italic",
    "LucidaConsole", "LucidaSansUnicode", "Magneto-Bold", "Mangal", "Marlett",
    "MaturaMTScriptCapitals", "MicrosoftSansSerif", "Mistral", "MonotypeCorsiva", "MVBoli",
    "NiagaraEngraved", "NiagaraSolid", "OldEnglishTextMT", "MSReferenceSansSerif", "MSReferenceSpecialty",
    "ShowcardGothic", "Shruti", "SimHei", "SnapITC", "Stencil",
    "Sylfaen", "SymbolMT", "Tahoma", "Tahoma-Bold", "TempusSansITC",
    "Times-Bold", "Times-BoldItalic", "Times-Italic", "Times-Roman", "TimesNewRoman",
    "TimesNewRoman-Bold", "TimesNewRoman-BoldItalic", "TimesNewRoman-Italic", "TrebuchetMS", "TrebuchetMS-Bold",
    "TrebuchetMS-BoldItalic", "TrebuchetMS-Italic", "Tunga", "Verdana", "Verdana-Bold",
    "Verdana-Italic", "Verdana-BoldItalic", "VinerHandITC", "Vivaldi-Italic", "BrushScriptMT-Italic",
    "BookshelfSymbol7", "CalifornianFB-Bold", "CalifornianFB-Italic", "CalifornianFB", "Centaur",
    "Century", "Chiller", "ColonnaMT", "ComicSansMS", "Helvetica-BoldOblique",
    "Helvetica-Oblique", "Helvetica", "HighTowerText", "HighTowerText-Italic", "Impact",
    "InformalRoman", "KristenITC", "Jokerman", "JuiceITC", "Onyx",
    "PalatinoLinotype", "PalatinoLinotype-Bold", "PalatinoLinotype-BoldItalic", "PalatinoLinotype-Italic", "Parchment",
    "Playbill", "PoorRichard", "Raavi", "Ravie", "VladimirScript",
    "Vrinda", "Webdings", "Wingdings", "Wingdings2", "Wingdings3",
    "ZapfDingbats",
};

// The resources of each family: plain, bold, italic, bold italic.
constexpr unsigned char kFamilyResources[kFamilies][4] = {
    {1, 1, 1, 1}, // Algerian
    {21, 2, 4, 3}, // Book Antiqua
    {5, 6, 8, 7}, // Arial
    {9, 10, 12, 11}, // Arial Narrow
    {13, 13, 13, 13}, // ArialUnicodeMS
    {14, 14, 14, 14}, // Arial Black
    {15, 15, 15, 15}, // BaskervilleOldFace
    {16, 16, 16, 16}, // Bauhaus93
    {17, 18, 19, 18}, // BellMT
    {20, 20, 20, 20}, // BernardMTCondensed
    {22, 22, 22, 22}, // BodoniMTPosterCompressed
    {23, 24, 26, 25}, // Bookman Old Style
    {27, 27, 27, 27}, // BritannicBold
    {30, 28, 28, 28}, // BerlinSansFB
    {29, 29, 29, 29}, // BerlinSansFBDemi
    {31, 31, 31, 31}, // Broadway
    {134, 32, 32, 32}, // Comic Sans MS
    {33, 33, 33, 33}, // CooperBlack
    {34, 35, 37, 36}, // Courier New
    {41, 38, 40, 39}, // Courier
    {42, 42, 42, 42}, // Estrangelo Edessa
    {43, 44, 44, 44}, // Franklin Gothic Medium
    {45, 45, 45, 45}, // Freestyle Script
    {46, 46, 46, 46}, // Footlight MT Light
    {47, 48, 49, 48}, // Garamond
    {50, 50, 50, 50}, // Gautami
    {51, 52, 53, 54}, // Georgia
    {55, 56, 58, 57}, // Century Gothic
    {59, 59, 59, 59}, // Harlow Solid Italic
    {60, 60, 60, 60}, // Harrington
    {61, 61, 61, 61}, // Haettenschweiler
    {63, 63, 63, 63}, // Kartika
    {64, 64, 64, 64}, // KunstlerScript
    {65, 65, 65, 65}, // Latha
    {66, 66, 66, 66}, // Wide Latin
    {67, 68, 70, 69}, // Lucida Bright
    {71, 71, 71, 71}, // Lucida Calligraphy
    {72, 73, 75, 74}, // Lucida Fax
    {76, 76, 76, 76}, // Lucida Handwriting
    {77, 78, 80, 79}, // Lucida Sans
    {81, 81, 81, 81}, // Lucida Console
    {82, 82, 82, 82}, // Lucida Sans Unicode
    {83, 83, 83, 83}, // Magneto
    {84, 84, 84, 84}, // Mangal
    {85, 85, 85, 85}, // Marlett
    {86, 86, 86, 86}, // Matura MT Script Capitals
    {87, 87, 87, 87}, // Microsoft Sans Serif
    {88, 88, 88, 88}, // Mistral
    {89, 89, 89, 89}, // Monotype Corsiva
    {90, 90, 90, 90}, // MVBoli
    {91, 91, 91, 91}, // Niagara Engraved
    {92, 92, 92, 92}, // Niagara Solid
    {93, 93, 93, 93}, // Old English Text MT
    {94, 94, 94, 94}, // MS Reference Sans Serif
    {95, 95, 95, 95}, // MS Reference Specialty
    {96, 96, 96, 96}, // Showcard Gothic
    {97, 97, 97, 97}, // Shruti
    {98, 98, 98, 98}, // Sim Hei
    {99, 99, 99, 99}, // Snap ITC
    {100, 100, 100, 100}, // Stencil
    {101, 101, 101, 101}, // Sylfaen
    {102, 102, 102, 102}, // Symbol MT
    {103, 104, 104, 104}, // Tahoma
    {105, 105, 105, 105}, // Tempus Sans ITC
    {109, 106, 108, 107}, // Times
    {109, 109, 109, 109}, // Times Roman
    {110, 111, 113, 112}, // Times New Roman
    {114, 115, 117, 116}, // Trebuchet MS
    {118, 118, 118, 118}, // Tunga
    {119, 120, 121, 122}, // Verdana
    {123, 123, 123, 123}, // Viner Hand ITC
    {124, 124, 124, 124}, // Vivaldi
    {125, 125, 125, 125}, // Brush Script MT
    {126, 126, 126, 126}, // Bookshelf Symbol7
    {129, 127, 128, 128}, // Californian FB
    {130, 130, 130, 130}, // Centaur
    {131, 131, 131, 131}, // Century
    {132, 132, 132, 132}, // Chiller
    {133, 133, 133, 133}, // Colonna MT
    {137, 62, 136, 135}, // Helvetica
    {138, 139, 139, 139}, // High Tower Text
    {140, 140, 140, 140}, // Impact
    {141, 141, 141, 141}, // Informal Roman
    {142, 142, 142, 142}, // Kristen ITC
    {143, 143, 143, 143}, // Jokerman
    {144, 144, 144, 144}, // JuiceITC
    {145, 145, 145, 145}, // Onyx
    {146, 147, 149, 148}, // Palatino Linotype
    {150, 150, 150, 150}, // Parchment
    {151, 151, 151, 151}, // Playbill
    {152, 152, 152, 152}, // Poor Richard
    {153, 153, 153, 153}, // Raavi
    {154, 154, 154, 154}, // Ravie
    {155, 155, 155, 155}, // Vladimir Script
    {156, 156, 156, 156}, // Vrinda
    {157, 157, 157, 157}, // Webdings
    {158, 158, 158, 158}, // Wingdings
    {159, 159, 159, 159}, // Wingdings2
    {160, 160, 160, 160}, // Wingdings3
    {161, 161, 161, 161}, // ZapfDingbats
};

// The families the program draws with on screen, and the face each one
// stands in for in the table.
struct FamilyAlias {
    const char* family;
    int position;
};
constexpr FamilyAlias kAliases[] = {
    {"System Font", 79},     {"Geneva", 79},           {"DejaVu Sans", 79},
    {"Liberation Sans", 2},  {"Liberation Serif", 66}, {"Liberation Mono", 18},
};
constexpr int kHelveticaPosition = 79;

constexpr std::array<short, 225> constantWidths(short width)
{
    std::array<short, 225> a {};
    for (short& w : a) w = width;
    return a;
}
constexpr std::array<short, 225> kWidths650 = constantWidths(650);

// The width array of each resource: the metric-compatible faces' own
// where there is one, else the default.
const short* widthsOf(int resource)
{
    switch (resource) {
    case 5: case 137: return kSansWidths;                    // Arial, Helvetica
    case 6: case 62: return kSansBoldWidths;
    case 8: case 136: return kSansItalicWidths;
    case 7: case 135: return kSansBoldItalicWidths;
    case 110: case 109: return kSerifWidths;                 // Times New Roman, Times
    case 111: case 106: return kSerifBoldWidths;
    case 113: case 108: return kSerifItalicWidths;
    case 112: case 107: return kSerifBoldItalicWidths;
    case 34: case 35: case 36: case 37:                      // Courier New, Courier
    case 38: case 39: case 40: case 41:
    case 73: case 76: case 77: case 80: case 161: return kMonoWidths; // 600 throughout
    case 74: case 75: case 78: case 79: return kWidths650.data();
    default: return kDefaultWidths;
    }
}

// The descriptor flags: nonsymbolic.
constexpr int kFontFlags = 32;

} // namespace

std::string GetFontNameAt(int position)
{
    return position >= 0 && position < kFamilies ? kFontsTable[position] : "";
}

void setfont(unsigned index, double size)
{
    const std::string name = "F" + std::to_string(pdf::resourceOfIndex(index));
    pdf_state& state = PDF_State();
    std::snprintf(state.font_name, sizeof state.font_name, "%s", name.c_str());
    state.font_size = size;
}

void SetEncoding(int encoding) { PDF_State().encoding = encoding; }

void _write_font_definitions()
{
    pdf_state& state = PDF_State();
    // The block starts after 2N objects; the encodings follow the fonts.
    const int twoN = state.object_count - 1;
    std::string encodingLine;
    if (state.encoding == 1 || state.encoding == 2) {
        encodingLine = "/Encoding ";
        pdf::appendInt(encodingLine, twoN + (state.encoding == 1 ? 323 : 324));
        encodingLine += " 0 R\n";
    } else {
        encodingLine = "/Encoding /MacRomanEncoding\n";
    }
    for (int j = 1; j <= kResources; ++j) {
        const int descriptor = state.object_count;
        std::string s;
        pdf::appendInt(s, descriptor);
        s += " 0 obj\n<< /Type/FontDescriptor\n/Flags ";
        pdf::appendInt(s, kFontFlags);
        s += "\n/FontBBox [0 0 1000 900]\n/ItalicAngle 0\n/FontName/";
        s += kResourceNames[j - 1];
        s += "\n>> endobj\n";
        pdf::writeText(s);
        _finalize_object();
        s.clear();
        pdf::appendInt(s, descriptor + 1);
        s += " 0 obj\n<< /Type/Font\n/Subtype /TrueType\n/BaseFont/";
        s += kResourceNames[j - 1];
        s += "\n/FirstChar 31\n/LastChar 255\n/FontDescriptor ";
        pdf::appendInt(s, descriptor);
        s += " 0 R\n/Widths [";
        const short* widths = widthsOf(j);
        for (int k = 0; k < 225; ++k) {
            if (k > 0) s += ' ';
            pdf::appendInt(s, widths[k]);
        }
        s += "]\n";
        s += encodingLine;
        s += ">>\nendobj\n";
        pdf::writeText(s);
        _finalize_object();
    }

    // Cyrillic: the letters of Windows-1251 at 168, 184 and 192 to 255.
    std::string s;
    pdf::appendInt(s, state.object_count);
    s += " 0 obj\n<</Type/Encoding\n/Differences[\n168/afii10023\n184/afii10071\n192/afii10017\n";
    for (int g = 10018; g <= 10049; ++g)
        if (g != 10023) s += "/afii" + std::to_string(g) + "\n";
    for (int g = 10065; g <= 10097; ++g)
        if (g != 10071) s += "/afii" + std::to_string(g) + "\n";
    s += "176/degree\n128/Euro\n177/plusminus\n216/oslash\n]>>\nendobj\n";
    pdf::writeText(s);
    _finalize_object();

    // Western: Windows-1252 as the base, so that every Latin-1 letter has
    // its glyph; the differences restate the codes texts rely on most.
    s.clear();
    pdf::appendInt(s, state.object_count);
    s += " 0 obj\n<</Type/Encoding\n/BaseEncoding/WinAnsiEncoding\n/Differences[196/Adieresis\n228/adieresis\n"
         "201/Eacute\n233/eacute\n214/Odieresis\n246/odieresis\n220/Udieresis\n252/udieresis\n"
         "223/germandbls\n171/guillemotleft\n187/guillemotright\n132/quotedblbase\n147/quotedblleft\n"
         "148/quotedblright\n176/degree\n128/Euro\n177/plusminus\n216/oslash\n]>>\nendobj\n";
    pdf::writeText(s);
    _finalize_object();
}

namespace pdf {

unsigned fontIndexOf(const std::string& family, int style)
{
    int position = -1;
    for (int p = 0; p < kFamilies && position < 0; ++p)
        if (family == kFontsTable[p]) position = p;
    for (const FamilyAlias& alias : kAliases)
        if (position < 0 && family == alias.family) position = alias.position;
    if (position < 0) return 4 * kHelveticaPosition;
    // Text styles 0 plain, 1 bold, 2 italic, 3 bold italic; the index's
    // offsets are plain 0, bold 1, bold italic 2, italic 3.
    static constexpr unsigned kOffset[4] = {0, 1, 3, 2};
    return 4 * position + (style >= 0 && style < 4 ? kOffset[style] : 0);
}

int resourceOfIndex(unsigned index)
{
    if (index >= 4u * kFamilies) return 1;
    // Offsets plain 0, bold 1, bold italic 2, italic 3; the table's columns
    // are plain, bold, italic, bold italic.
    static constexpr int kColumn[4] = {0, 1, 3, 2};
    return kFamilyResources[index / 4][kColumn[index % 4]];
}

std::string resourceName(int resource)
{
    return resource >= 1 && resource <= kResources ? kResourceNames[resource - 1] : "";
}

int glyphWidth(int resource, int code)
{
    if (resource < 1 || resource > kResources || code < 31 || code > 255) return 0;
    return widthsOf(resource)[code - 31];
}

std::string westernText(const std::string& macRoman, size_t limit)
{
    std::string out;
    for (unsigned char c : macRoman) {
        if (c == 0) break;
        unsigned char code = UnicodeToWindowsLatin1(MacRomanToUnicode(c));
        if (code == 0) code = '?';
        const bool escaped = code == '(' || code == ')' || code == '\\';
        if (out.size() + (escaped ? 2 : 1) > limit) break;
        if (escaped) out += '\\';
        out += static_cast<char>(code);
    }
    return out;
}

} // namespace pdf
