// The pen style manager: built-in and user styles, unit changes, the
// document record and the styles file.
#include "entities/core/pen_styles.h"

#include <cstring>

#include "base/international_strings.h"
#include "base/string_utils.h"
#include "base/units.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "ui/edit_controls.h"
#include "entities/core/entity_list.h"

// Owned through InitStyleManager and CleanUpStyleManager; null outside that span, so users test it
// first.
StyleMgr* StyleManager = nullptr;

namespace {

// The built-in styles: name entry, colour, weight in inches or millimetres,
// pattern. Their weights are stored negated (physical widths).
struct BuiltInStyle {
    unsigned int nameEntry;
    unsigned char red, green, blue;
    float inches;
    float millimetres;
    unsigned char pattern;
};
// Row order fixes the ids: row 0 becomes id 1, and ChangeUnits pairs row i with style i by
// position. User styles start right after the last row.
constexpr BuiltInStyle kBuiltIns[] = {
    {4781, 0, 0, 0, 0.01f, 0.35f, 0},     {4782, 0, 0, 0, 0.02f, 0.7f, 0},
    {4783, 255, 0, 0, 0.016f, 0.5f, 7},   {4784, 255, 255, 0, 0.016f, 0.5f, 4},
    {4785, 0, 255, 0, 0.01f, 0.35f, 2},   {4786, 0, 255, 255, 0.01f, 0.35f, 8},
    {4787, 0, 0, 255, 0.01f, 0.18f, 0},   {4788, 0, 0, 0, 0.002f, 0.25f, 0},
    {4789, 255, 0, 255, 0.005f, 0.18f, 6},
};

// The result is in inches for either unit system, negated to mark a physical width. The first row
// gives -0.01 with inch units and -0.35 / 25.4, about -0.0138, with metric ones.
float builtInWeight(const BuiltInStyle& style)
{
    const short unit = UNIT_GetDefUnits();
    const double inches = UNIT_IsMetric(unit) ? style.millimetres / 25.4 : style.inches;
    return static_cast<float>(-inches);
}

void markChanged()
{
    if (ENT_Hooks().setFileChanged != nullptr) ENT_Hooks().setFileChanged(1);
}

void copyName(char (&target)[64], const char* name)
{
    target[0] = 0;
    if (name != nullptr) STR_NZCopy(target, name, sizeof target);
}

// Every pen of the document and the current pen, for renumbering.
template <typename Visit>
void forEachPen(Visit visit)
{
    if (thelist != nullptr)
        for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next())
            if (EntData* entity = e->Data()) visit(entity->m_flags.pen, entity);
    // The current pen belongs to no entity, so visitors must accept a null entity.
    visit(ENT_State().linePen, static_cast<EntData*>(nullptr));
}

}  // namespace

classStyle::classStyle(const char* styleName) { copyName(name, styleName); }

bool operator==(const classStyle& a, const classStyle& b)
{
    // Compares the whole name buffer, including bytes after the terminator, and the floats
    // exactly.
    return std::memcmp(a.name, b.name, sizeof a.name) == 0 && a.isStatic == b.isStatic && a.colour == b.colour &&
           a.weight == b.weight && a.pattern == b.pattern && a.scale == b.scale && a.arrowStart == b.arrowStart &&
           a.arrowEnd == b.arrowEnd && a.arrowLength == b.arrowLength && a.arrowWidth == b.arrowWidth;
}

StyleMgr::StyleMgr()
{
    // Built-ins must go in before the user's styles: Qty_Static counts the leading run of static
    // styles, and user numbers are offsets from its end.
    addBuiltIns();
    ReadAllStyles();
}

StyleMgr::~StyleMgr() { WriteAllStyles(); }

void StyleMgr::addBuiltIns()
{
    for (const BuiltInStyle& row : kBuiltIns) {
        auto style = std::make_unique<classStyle>(ISTR_Text(row.nameEntry).c_str());
        style->isStatic = 1;
        style->colour = RGB8{row.red, row.green, row.blue};
        style->weight = builtInWeight(row);
        style->pattern = row.pattern;
        style->scale = 1.0f;
        m_styles.push_back(std::move(style));
    }
}

void StyleMgr::append(std::unique_ptr<classStyle> style) { m_styles.push_back(std::move(style)); }

long StyleMgr::Qty_Static() const
{
    long n = 0;
    while (n < Qty() && m_styles[n]->isStatic == 1) ++n;
    return n;
}

long StyleMgr::Qty_User() const
{
    long n = 0;
    while (n < Qty() && m_styles[Qty() - 1 - n]->isStatic == 0) ++n;
    return n;
}

const classStyle* StyleMgr::GetStyle(unsigned char id) const
{
    if (id == 0 || id > Qty()) return nullptr;
    return m_styles[id - 1].get();
}

unsigned char StyleMgr::GetStyleId(const char* name) const
{
    if (name == nullptr) return 0;
    // The first match wins. Stopping at STYLE_MaxId keeps i + 1 within a byte; 0 means not found.
    for (long i = 0; i < Qty() && i < STYLE_MaxId; ++i)
        if (STR_ICompare(m_styles[i]->name, name, -1)) return static_cast<unsigned char>(i + 1);
    return 0;
}

unsigned char StyleMgr::GetStyleId(const RGB8& colour, float weight, unsigned char pattern, float scale) const
{
    for (long i = 0; i < Qty() && i < STYLE_MaxId; ++i) {
        const classStyle& s = *m_styles[i];
        if (s.colour == colour && s.weight == weight && s.pattern == pattern && s.scale == scale)
            return static_cast<unsigned char>(i + 1);
    }
    return 0;
}

short StyleMgr::AddStyle(const char* name, const RGB8& colour, float weight, unsigned char pattern, float scale)
{
    // Ids are bytes, so the list is capped here before anything is built. With nine built-ins the
    // first user style gets id 10.
    if (Qty() >= STYLE_MaxId) return 0;
    auto style = std::make_unique<classStyle>(name);
    style->colour = colour;
    style->weight = weight;
    style->pattern = pattern;
    style->scale = scale;
    append(std::move(style));
    markChanged();
    return 1;
}

short StyleMgr::ModifyStyle(unsigned char n, const char* name, const RGB8& colour, float weight,
                            unsigned char pattern, float scale)
{
    // User number to list index: with nine built-ins, n = 1 gives index 9, which is id 10. Only
    // the style changes here; no pen is touched.
    const long index = Qty_Static() + n - 1;
    if (n == 0 || n >= Qty() || index >= Qty()) return 0;
    classStyle& s = *m_styles[index];
    copyName(s.name, name);
    s.colour = colour;
    s.weight = weight;
    s.pattern = pattern;
    s.scale = scale;
    s.isStatic = 0;
    markChanged();
    return 1;
}

short StyleMgr::DeleteStyle(unsigned char n)
{
    if (n == 0 || n > Qty_User()) return 0;
    const long index = Qty_Static() + n - 1;
    // Taken before the erase, in the numbering the pens still hold. With nine built-ins, n = 2
    // gives id 11: pens on 11 drop to no style, pens on 12 go to 11, and lower ids stay. Only ids
    // are rewritten, so each pen keeps its colour, width and pattern.
    const unsigned char deletedId = static_cast<unsigned char>(index + 1);
    m_styles.erase(m_styles.begin() + index);
    // Later styles move down one id: pens follow them there.
    forEachPen([deletedId](kxLineFont& pen, EntData*) {
        const unsigned char id = pen.GetPenStyle();
        if (id == deletedId) pen.SetPenStyleId(0);
        else if (id > deletedId) pen.SetPenStyleId(static_cast<unsigned char>(id - 1));
    });
    markChanged();
    return 1;
}

void StyleMgr::ChangeUnits()
{
    const long builtIns = Qty_Static();
    for (long i = 0; i < builtIns && i < static_cast<long>(std::size(kBuiltIns)); ++i) {
        // Pens hold their own copy of the width, so the new weight must be in the style before
        // SetPenStyle hands it on to the pens that follow it.
        m_styles[i]->weight = builtInWeight(kBuiltIns[i]);
        const unsigned char id = static_cast<unsigned char>(i + 1);
        forEachPen([id](kxLineFont& pen, EntData* entity) {
            if (pen.GetPenStyle() == id) pen.SetPenStyle(entity, id);
        });
    }
    if (EDIT_Hooks().deselectAll != nullptr) EDIT_Hooks().deselectAll();
}

short StyleMgr::Write(FileStream file, char kind, short) const
{
    if (file == nullptr) return 0;
    const long position = FILEIO_GetDataPos(file, kind);
    FILEIO_write_short(file, kind, 2);
    FILEIO_SetDataSize(file, kind, position);
    return 1;
}

short StyleMgr::Read(FileStream file, char kind, EntData* after)
{
    if (file == nullptr) return 0;
    if (FILEIO_GetDataSize(file, kind) < 0) return 0;
    // Only version 1 carries styles. A version 2 record, the kind Write produces, ends here with 0
    // and leaves styles and pens alone.
    if (FILEIO_read_short(file, kind) != 1) return 0;
    const long count = FILEIO_read_long(file, kind);
    // Each stored style takes at least its size field and version.
    const long left = FILEIO_BytesLeft(file);
    // Bounds the count by the bytes left: 60 bytes allow at most 10 styles. A negative byte count
    // skips this test.
    if (count < 0 || (left >= 0 && count > left / 6)) return 0;
    // Position k of the stored styles gives the index its pens follow now;
    // -1 for a style that was dropped.
    std::vector<long> remap;
    for (long i = 0; i < count; ++i) {
        if (FILEIO_GetDataSize(file, kind) < 0) return 0;
        FILEIO_read_short(file, kind);
        auto style = std::make_unique<classStyle>();
        char name[65] = {};
        FILEIO_read_string(file, kind, name, 64);
        copyName(style->name, name);
        RGB8_Read(style->colour, file, kind);
        style->weight = FILEIO_read_float(file, kind);
        style->pattern = static_cast<unsigned char>(FILEIO_read_char(file, kind));
        style->scale = FILEIO_read_float(file, kind);
        style->arrowStart = static_cast<unsigned char>(FILEIO_read_char(file, kind));
        style->arrowEnd = static_cast<unsigned char>(FILEIO_read_char(file, kind));
        style->arrowLength = FILEIO_read_float(file, kind);
        style->arrowWidth = FILEIO_read_float(file, kind);
        // Small positive weights are taken as physical widths and negated, so 0.01 becomes -0.01
        // while 0.5 stays a pixel width. This comes before the comparison below, so that a stored
        // style can match one already held in negated form.
        if (style->weight > 0.0f && style->weight <= 0.02f) style->weight = -style->weight;
        // A nameless style is dropped only after all its fields are read, which keeps the stream
        // in step. The -1 keeps later positions in remap aligned.
        if (style->name[0] == 0) {
            remap.push_back(-1);
            continue;
        }
        long index = -1;
        // An equal user style is reused instead of added again, so reading the same styles twice
        // does not duplicate them. Built-ins are not searched.
        for (long j = Qty_Static(); j < Qty(); ++j)
            if (*m_styles[j] == *style) {
                index = j;
                break;
            }
        if (index < 0) {
            if (Qty() >= STYLE_MaxId) {
                remap.push_back(-1);
                continue;
            }
            append(std::move(style));
            index = Qty() - 1;
        }
        remap.push_back(index);
    }
    // Without an entity list there are no pens to renumber, but the styles have been merged, so
    // this counts as success.
    if (thelist == nullptr) return 1;
    const long builtIns = Qty_Static();
    for (EntListElement* e = thelist->SetCurrent(after); e != nullptr; e = e->Next()) {
        EntData* entity = e->Data();
        if (entity == nullptr) continue;
        const long d = entity->m_flags.pen.GetPenStyle();
        // Built-in styles keep their ids; user styles follow the remapping.
        if (d == 0 || d <= builtIns) continue;
        // Stored user ids begin after the built-ins. With nine of them, a pen on id 11 refers to
        // stored position 1; if remap[1] is 12, the pen moves to id 13. A position beyond the
        // table or a dropped style leaves the pen with no style.
        const long position = d - builtIns - 1;
        if (position < static_cast<long>(remap.size()) && remap[position] >= 0)
            entity->m_flags.pen.SetPenStyle(entity, static_cast<unsigned char>(remap[position] + 1));
        else entity->m_flags.pen.SetPenStyleId(0);
    }
    return 1;
}

void InitStyleManager()
{
    // A repeated call keeps the existing manager and its styles.
    if (StyleManager == nullptr) StyleManager = new StyleMgr();
}

void CleanUpStyleManager()
{
    // The destructor writes the user's styles to their file, so this call is what saves them.
    // Clearing the pointer allows a later InitStyleManager to start afresh and makes a second
    // cleanup harmless.
    delete StyleManager;
    StyleManager = nullptr;
}
