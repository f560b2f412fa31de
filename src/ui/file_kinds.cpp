// The table of file kinds and the save dialog's name proposals.
#include "ui/file_kinds.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "base/edition.h"
#include "base/international_strings.h"

namespace {

// One row of the file-kind table: the kind's id, its extension without the
// point, its description, and the extension the save dialog gives the kind
// when it differs from the point and the extension (empty: the kind is
// never saved under an extension of its own).
struct FileKindRow {
    short kind;
    const char* extension;
    const char* description;
    const char* saveExtension;
};

// The file-type table in its fixed order: lookups take the first row that
// matches, so an id or extension that occurs twice answers with its first
// row. Rows behind kTypeRows are kinds only the save dialog names.
constexpr FileKindRow kFileKinds[] = {
    {0, "*", "All Files", ""},
    {1, "dr", "Sarnix Solids (Binary)", ""},
    {2, "asc", "Sarnix Solids (ASCII)", nullptr},
    {16, "srx", "Sarnix 3 (Binary)", nullptr},
    {3, "dxf", "DXF", nullptr},
    {18, "dwg", "DWG", nullptr},
    {4, "sat", "ACIS SAT", nullptr},
    {6, "igs", "IGES", nullptr},
    {34, "stp", "STEP", nullptr},
    {37, "prt*", "ProE prt", nullptr},
    {7, "fac", "Facet", ".fct"},
    {15, "spl", "Spline", nullptr},
    {5, "stl", "3D Systems", nullptr},
    {14, "wrl", "Virtual Reality Modelling Language", nullptr},
    {36, "cgm", "Computer Graphics Metafile", nullptr},
    {63, "pdf", "Portable Document Format", nullptr},
    {31, "raw", "Raw Triangles", nullptr},
    {32, "ai", "Adobe Illustrator", nullptr},
    {33, "3ds", "3D Studio", nullptr},
    {45, "cob", "Caligari Truespace", nullptr},
    {48, "obj", "Maya/Alias", nullptr},
    {46, "3dm", "Rhino", nullptr},
    {17, "qm", "Quad Mesh", nullptr},
    {12, "eps", "Encapsulated Postscript", nullptr},
    {19, "bmp", "Windows Bitmap", nullptr},
    {20, "tga", "Targa", nullptr},
    {21, "tif", "TIFF", nullptr},
    {22, "jpeg", "JPEG", nullptr},
    {23, "lwi", "LightWorks Image", nullptr},
    {74, "lwi", "All LightWorks formats", nullptr},
    {10, "mov", "Movie", nullptr},
    {8, "pct", "PICT", ".pict"},
    {24, "kxm", "KX Material Definition", nullptr},
    {25, "kxf", "KX Foreground Definition", nullptr},
    {26, "kxb", "KX Background Definition", nullptr},
    {27, "kxd", "KX Decal Definition", nullptr},
    {9, "aif", "AIFF", nullptr},
    {11, "???", "3DMF", ".3dmf"},
    {13, "bin", "Raw Binary", nullptr},
    {28, "mov", "QTVR Panoramic Movie", nullptr},
    {29, "mov", "QTVR Object Movie", nullptr},
    {30, "log", "Data Log", nullptr},
    {35, "geo", "Holvane RB-TOLM", nullptr},
    {39, "mov", "QT Walk Through Movie", nullptr},
    {40, "mov", "QT Fly By Movie", nullptr},
    {41, "mov", "QT Paths Movie", nullptr},
    {65, "mov", "QT Static Movie", nullptr},
    {56, "o2c", "O2C", nullptr},
    {47, "w3d", "Macromedia", nullptr},
    {42, "x_t", "ParaSolids .x_t Ascii", nullptr},
    {49, "x_b", "ParaSolids .x_b Binary", nullptr},
    {50, "x_t", "ParaSolids .x_t Ascii", nullptr},
    {51, "g", "Granite One", nullptr},
    {54, "neu", "Neutral", nullptr},
    {53, "vda", "VDA", nullptr},
    {52, "shlb", "System Dyn Library", nullptr},
    {57, "qk6", "Sarnix Tessoran", nullptr},
    {58, "mtx", "Viewpoint Media", nullptr},
    {60, "c3d", "Veruraru Part", nullptr},
    {61, "esx", "e-Sarnix", nullptr},
    {44, "dat", "Surface Grid", nullptr},
    {59, "kx", "Sarnix Solids", nullptr},
    {38, "model", "Catia v4", nullptr},
    {64, "dwg", "Autocad", nullptr},
    {43, "txt", "ASCII text", ".text"},
    {62, "bmp", "Picture", nullptr},
    {66, "bmp", "2D Image", nullptr},
    {68, "jpg", "JPG", nullptr},
    {22, "jpeg", "JPEG", nullptr},
    {69, "png", "PNG", nullptr},
    {69, "png", "PNG", nullptr},
    {75, "pbm", "PBM", nullptr},
    {76, "pgm", "PGM", nullptr},
    {70, "ppm", "PPM", nullptr},
    {71, "xbm", "XBM", nullptr},
    {72, "xpm", "XPM", nullptr},
    {67, "bmp", "2D Image", nullptr},
    {77, "lwi", "LightWorks Image", nullptr},
    {78, "tga", "Targa", nullptr},
    {79, "tif", "TIFF", nullptr},
    {80, "bmp", "Background", nullptr},
    {81, "gif", "GIF", nullptr},
    {82, "hdr", "HDR", nullptr},
    {83, "ico", "ICO", nullptr},
    {84, "wbmp", "WBMP", nullptr},
    {85, "bmp", "Alpha", nullptr},
    {86, "cut", "CUT", nullptr},
    {87, "g3", "FAXG3", nullptr},
    {88, "iff", "IFF", nullptr},
    {89, "lbm", "LBM", nullptr},
    {90, "jng", "JNG", nullptr},
    {91, "koa", "KOA", nullptr},
    {92, "mng", "MNG", nullptr},
    {93, "pcd", "PCD", nullptr},
    {94, "pcx", "PCX", nullptr},
    {95, "psd", "PSD", nullptr},
    {96, "ras", "RAS", nullptr},
    {97, "sgi", "SGI", nullptr},
    {98, "ccad", "Claris CAD", nullptr},
    {99, "ir3", "Visual_FEA", ".pl3"},
    {101, "CATPart", "Catia V5", nullptr},
    {102, "sldprt", "SolidWork", nullptr},
    {103, "prt", "Unigraphics", nullptr},
    {104, "prt", "ProEng", nullptr},
    {105, "x_t", "Solid Edge", nullptr},
    {106, "ipt", "Inventor", nullptr},
    // Save-dialog kinds outside the file-type table.
    {55, "jou", "Journal", ".jou"},
};
constexpr size_t kTypeRows = 106;
static_assert(std::size(kFileKinds) == kTypeRows + 1);

// Localised descriptions that replace a row's own (FILE_InitFileDescStrings).
std::string gLocalDescriptions[kTypeRows];

const FileKindRow* firstRow(short kind, size_t rows)
{
    for (size_t i = 0; i < rows; ++i)
        if (kFileKinds[i].kind == kind) return &kFileKinds[i];
    return nullptr;
}

// A text into a caller's buffer, cut to fit with its terminator.
void copyOut(const char* text, char* buffer, size_t size)
{
    if (buffer == nullptr || size == 0) return;
    const size_t n = std::min(std::strlen(text), size - 1);
    std::memcpy(buffer, text, n);
    buffer[n] = 0;
}

// Kinds with a distinct extension in table order, the native one first.
constexpr short kListed[] = {1,  2,  3,  4,  5,  6,  7,  8,  11, 12, 14, 15, 16, 18, 19, 20, 21, 22, 23, 28,
                             30, 31, 32, 34, 35, 36, 38, 43, 47, 55, 56, 57, 58, 59, 61, 63, 68, 69, 70, 71,
                             72, 75, 76, 81, 82, 83, 84, 98, 99, 0};

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether the n characters at a and at b are the same but for the case of
// ASCII letters (extensions are matched so on every platform).
bool sameIgnoringCase(const char* a, const char* b, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// The first place where `ext` stands as a whole extension of `name`: at
// its end or before another '.'. A plain substring match would take ".ke"
// out of "plan.keys.ke".
size_t findExtension(const std::string& name, const std::string& ext)
{
    for (size_t at = name.find(ext); at != std::string::npos; at = name.find(ext, at + 1)) {
        const size_t end = at + ext.size();
        if (end == name.size() || name[end] == '.') return at;
    }
    return std::string::npos;
}

}  // namespace

std::string FILE_NativeExtension()
{
    return BASE_DocumentExtension();
}

std::string FILE_KindExtension(short kind)
{
    if (kind == 1) return FILE_NativeExtension();
    const FileKindRow* row = firstRow(kind, std::size(kFileKinds));
    if (row == nullptr || (row->saveExtension != nullptr && row->saveExtension[0] == 0)) return ".unknown";
    if (row->saveExtension != nullptr) return row->saveExtension;
    return std::string(".") + row->extension;
}

std::string FILE_ProposeSaveName(const std::string& name, short kind, std::string* enforced)
{
    std::string proposal = name.empty() ? "untitled" : name;
    const std::string ext = FILE_KindExtension(kind);
    const std::string native = FILE_NativeExtension();
    bool replaced = false;
    for (const std::string& old : {native, std::string(".KX"), std::string(".kx")}) {
        if (old.empty()) continue;
        const size_t at = findExtension(proposal, old);
        if (at == std::string::npos) continue;
        proposal.replace(at, old.size(), ext);
        replaced = true;
        break;
    }
    if (!replaced && !FILE_HasExtension(proposal, ext)) proposal += ext;
    if (enforced) {
        const size_t dot = proposal.rfind('.');
        *enforced = dot == std::string::npos ? std::string() : proposal.substr(dot);
    }
    return proposal;
}

bool FILE_HasExtension(const std::string& name, const std::string& extension)
{
    if (extension.size() > name.size()) return false;
    return sameIgnoringCase(name.data() + (name.size() - extension.size()), extension.data(), extension.size());
}

std::string FILE_WithExtension(const std::string& name, const std::string& extension)
{
    return FILE_HasExtension(name, extension) ? name : name + extension;
}

const short* FILE_ListedKinds()
{
    return kListed;
}

const char* FILE_TypeToExt(short type, char* buffer, size_t size)
{
    const FileKindRow* row = firstRow(type, kTypeRows);
    if (row == nullptr) return nullptr;
    copyOut(row->extension, buffer, size);
    return row->extension;
}

short FILE_ExtToType(const std::string& extension)
{
    if (extension.empty()) return -1;
    for (size_t i = 0; i < kTypeRows; ++i) {
        const char* ext = kFileKinds[i].extension;
        if (std::strlen(ext) == extension.size() && sameIgnoringCase(ext, extension.data(), extension.size()))
            return kFileKinds[i].kind;
    }
    return -1;
}

const char* FILE_TypeToDesc(short type, char* buffer, size_t size)
{
    const FileKindRow* row = firstRow(type, kTypeRows);
    if (row == nullptr) return nullptr;
    const std::string& local = gLocalDescriptions[row - kFileKinds];
    const char* text = local.empty() ? row->description : local.c_str();
    copyOut(text, buffer, size);
    return text;
}

void FILE_InitFileDescStrings()
{
    static constexpr struct {
        short kind;
        unsigned text;
    } kLocalised[] = {{0, 5959},  {74, 5960}, {28, 5961}, {29, 5962}, {39, 5963}, {40, 5964},
                      {41, 5965}, {65, 5966}, {66, 5967}, {67, 5967}, {80, 5968}};
    for (const auto& l : kLocalised)
        if (const FileKindRow* row = firstRow(l.kind, kTypeRows)) gLocalDescriptions[row - kFileKinds] = ISTR_Text(l.text);
}
