// The table of file kinds and the save dialog's name proposals.
#include "ui/file_kinds.h"

#include <cstring>

#include "base/edition.h"

namespace {

struct KindExtension {
    short kind;
    const char* extension;
};

// Kind 1 (the native document) is not listed: it depends on the edition.
constexpr KindExtension kKinds[] = {
    {2, ".asc"},   {3, ".dxf"},   {4, ".sat"},   {5, ".stl"},   {6, ".igs"},   {7, ".fct"},   {8, ".pict"},
    {11, ".3dmf"}, {12, ".eps"},  {14, ".wrl"},  {15, ".spl"},  {16, ".srx"},  {18, ".dwg"},  {19, ".bmp"},
    {20, ".tga"},  {78, ".tga"},  {21, ".tif"},  {79, ".tif"},  {22, ".jpeg"}, {23, ".lwi"},  {77, ".lwi"},
    {28, ".mov"},  {29, ".mov"},  {39, ".mov"},  {40, ".mov"},  {41, ".mov"},  {30, ".log"},  {31, ".raw"},
    {32, ".ai"},   {34, ".stp"},  {35, ".geo"},  {36, ".cgm"},  {38, ".model"}, {43, ".text"}, {47, ".w3d"},
    {55, ".jou"},  {56, ".o2c"},  {57, ".qk6"},  {58, ".mtx"},  {59, ".kx"},   {61, ".esx"},  {63, ".pdf"},
    {68, ".jpg"},  {69, ".png"},  {70, ".ppm"},  {71, ".xbm"},  {72, ".xpm"},  {75, ".pbm"},  {76, ".pgm"},
    {81, ".gif"},  {82, ".hdr"},  {83, ".ico"},  {84, ".wbmp"}, {98, ".ccad"}, {99, ".pl3"},
};

// Kinds with a distinct extension in table order, the native one first.
constexpr short kListed[] = {1,  2,  3,  4,  5,  6,  7,  8,  11, 12, 14, 15, 16, 18, 19, 20, 21, 22, 23, 28,
                             30, 31, 32, 34, 35, 36, 38, 43, 47, 55, 56, 57, 58, 59, 61, 63, 68, 69, 70, 71,
                             72, 75, 76, 81, 82, 83, 84, 98, 99, 0};

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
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
    // The running edition's own extension; none for an unknown edition.
    const char* ext = BASE_EditionInfo().FileExt();
    return ext != nullptr && *ext != 0 ? std::string(".") + ext : std::string();
}

std::string FILE_KindExtension(short kind)
{
    if (kind == 1) return FILE_NativeExtension();
    for (const KindExtension& k : kKinds)
        if (k.kind == kind) return k.extension;
    return ".unknown";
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
    const size_t start = name.size() - extension.size();
    for (size_t i = 0; i < extension.size(); ++i)
        if (lower(name[start + i]) != lower(extension[i])) return false;
    return true;
}

std::string FILE_WithExtension(const std::string& name, const std::string& extension)
{
    return FILE_HasExtension(name, extension) ? name : name + extension;
}

const short* FILE_ListedKinds()
{
    return kListed;
}
