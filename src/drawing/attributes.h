// Attribute sets and the bill of materials: AttributeClass (entity type 40),
// a named record of labelled fields attached to a part by link kind 117; the
// definition files of the "BOM/" folder from which sets are made; and the
// computation that gathers every set of one name, fills the values that come
// from the geometry, finds identical items and counts and numbers them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "entities/core/entity.h"

class qozList;

// The kinds of a field. The numbers are stored in documents.
enum : short {
    ATT_KindNone = 0,
    ATT_KindPerimeter = 1,
    ATT_KindArea = 2,
    ATT_KindCGX = 3,
    ATT_KindVolume = 4,
    ATT_KindFloat = 5,
    ATT_KindInteger = 6,
    ATT_KindString = 7,
    ATT_KindWeight = 8,
    ATT_KindDensity = 9,
    ATT_KindSum = 10,
    ATT_KindQty = 11,
    ATT_KindIndex = 12,
    ATT_KindLayer = 13,
    ATT_KindCGY = 14,
    ATT_KindCGZ = 15,
    ATT_KindName = 16,
    ATT_KindMaterial = 17,
};

// Sub-kinds: an attribute set (a definition or a set attached to a part) and
// a bill-of-materials record, which remembers a table on the sheet.
enum : unsigned char {
    ATT_SubSet = 0,
    ATT_SubBomRecord = 2,
};

// The storage of a new set: 20 slots of texts of at most 255 characters
// (what a 256-byte slot holds), of which a definition accepts 9 fields
// (Add refuses once fieldCount + 1 reaches the capacity of 10); a record
// appends its 8 layout values behind them.
inline constexpr int32_t ATT_InitialSlots = 20;
inline constexpr int32_t ATT_DefaultCapacity = 10;
inline constexpr int ATT_TextSlot = 256;
inline constexpr int ATT_NameSize = 60;
// The layout values a bill-of-materials record keeps behind its fields.
inline constexpr int32_t ATT_LayoutValues = 8;

class AttributeClass : public EntData {
public:
    // A label or a text, never longer than ATT_TextSlot - 1 characters:
    // kept as short as it is, so that a hundred thousand sets stay small.
    using Text = std::string;

    AttributeClass();
    ~AttributeClass() override = default;

    short WriteOther(FileStream file, char kind, short level) override;
    // 100 for stream kind 4 and an unknown version; a record whose counts or
    // lengths do not fit what is left of it is refused with a warning (102,
    // or 100 when the stream can be kept in step past it).
    short ReadOther(FileStream file, char kind) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    EntData* Copy(const Matrix4& m) override;
    using EntData::Copy;
    // Takes the name, capacity and fields of `source` (never its flags,
    // links or sub-kind), growing the storage to hold them.
    void Copy(const AttributeClass* source);
    short EntSelect(const SelectStruct&, double*, SelectInfoStruct*) override { return 0; }
    short Regen() override;
    void Draw(short) override {}
    char* GetSubName(char* buffer, short length, short withId) override;
    short RemoveLinks(short saveUndo, short makePlain) override;

    // 1 when both sets describe the same item: the same name, capacity and
    // field count, and field by field the same label, kind and text (case
    // ignored) and, but for sums, quantities and item numbers, exactly the
    // same number.
    short CompareSame(const AttributeClass* other) const;
    // A hash that sets which compare the same share.
    size_t SameHash() const;
    // The number of a field for display (converted to the document's units
    // with `convert`); 0 outside the fields.
    double GetIndexValue(long index, short convert) const;
    // The text of a field as the table and the export show it; `row` is the
    // item number an index field prints. 0 when nothing was written.
    short GetString(long row, long index, char* buffer, int size) const;
    // Appends a field; 0 once the capacity is reached.
    short Add(const char* label, short kind);
    short Explode(qozList&) { return 1; }

    // Grows the storage to at least `slots` fields (never shrinks).
    void Reserve(int32_t slots);
    int32_t Slots() const { return static_cast<int32_t>(fields.size()); }
    // Asks for the fields' memory ahead of a walk that will read them.
    void PrefetchFields() const
    {
        if (!fields.empty()) __builtin_prefetch(fields.data());
    }
    void SetSetName(const char* name);
    void SetLabel(long i, const char* label);
    void SetText(long i, const char* text);
    const char* Label(long i) const { return inRange(i) ? fields[i].label.c_str() : ""; }
    const char* FieldText(long i) const { return inRange(i) ? fields[i].text.c_str() : ""; }
    short Kind(long i) const { return inRange(i) ? fields[i].kind : static_cast<short>(ATT_KindNone); }
    double Value(long i) const { return inRange(i) ? fields[i].value : 0.0; }
    void SetValue(long i, double v)
    {
        if (inRange(i)) fields[i].value = v;
    }
    void SetKind(long i, short k)
    {
        if (i >= 0 && i < Slots()) fields[i].kind = k;
    }

    char setName[ATT_NameSize] = {};
    int32_t capacity = ATT_DefaultCapacity;
    int32_t fieldCount = 0;
    // 1 for every set that repeats an earlier identical set of the current
    // list; recomputed by every bill-of-materials computation.
    int16_t bomMark = 0;

private:
    bool inRange(long i) const { return i >= 0 && i < fieldCount && i < Slots(); }

    // One record per field, side by side, so that comparing and hashing a
    // set reads one block of memory.
    struct Field {
        Text label;
        Text text;
        double value = 0.0;
        short kind = ATT_KindString;
    };
    std::vector<Field> fields;
};

// The set behind an entity, or null when it is no attribute set.
AttributeClass* ATT_Cast(EntData* e);

// Calls visit(k) for k = 0 ... n - 1, asking for the memory of entity
// at(k + 16) and of the fields of set at(k + 8) ahead of the visit: the
// sets of a large bill of materials lie scattered over the heap, and a walk
// that waits for each in turn is bound by memory, not by its work.
template <typename At, typename Visit>
void ATT_WalkAhead(size_t n, At&& at, Visit&& visit)
{
    for (size_t k = 0; k < n; ++k) {
        if (k + 16 < n) __builtin_prefetch(at(k + 16));
        if (k + 8 < n)
            if (const AttributeClass* ahead = ATT_Cast(at(k + 8))) ahead->PrefetchFields();
        visit(k);
    }
}
// The kind of a definition file's keyword (case ignored); 0 when unknown.
short ATT_KindOfKeyword(const char* keyword);
// A stored number as a 32-bit whole number (quantities, integers, item
// numbers, layout settings): truncated, clamped to the 32-bit range, 0 for
// a NaN, so that a value read from a file never overflows a conversion.
int32_t ATT_WholeNumber(double v);
// A number as the table and the export print it: six decimals in the C
// locale, a negative zero as zero (so that equal numbers print alike).
std::string ATT_NumberText(double v);
// Names, labels and texts of sets compare without case over 255 characters.
bool ATT_SameText(const char* a, const char* b);

// What the bill of materials asks of the folders above it: the name and
// category of a solid's part material, the layout settings of a new table
// (1 confirmed, 0 cancelled) and the file name of the export (1 chosen).
// An empty material slot gives no name; without the settings slot the
// defaults are taken; without the file slot nothing is exported.
struct BomHooks {
    void (*materialName)(EntData* entity, char* name, char* category) = nullptr;
    short (*tableSettings)(double& height, short& order, short& hidden, short& corner) = nullptr;
    bool (*exportPath)(std::string& path) = nullptr;
    // Tells the user why an export wrote nothing (the message box).
    void (*alert)(const char* text) = nullptr;
};
BomHooks& BOM_Hooks();

// Reads one definition file: the first line names the set (cut to 59
// characters), each later line "label,keyword" adds a field. Null when the
// file holds no field line; an empty set when it cannot be opened.
AttributeClass* BOM_ReadDefinition(const std::string& path);
// Empties the list and fills it with one new set per ".bom" file of the
// application's "BOM/" folder (the list owns nothing: BOM_FreeList).
void BOM_InitDefaultList(qozList& definitions);
// Deletes the sets of a list of definitions and empties it.
void BOM_FreeList(qozList& definitions);

// Every part that carries a set of that name, each once, in the order first
// found; drawing views contribute the model entities they show.
void BOM_MakeEntityList(const char* setName, qozList& entities, short onlyActiveView);
// Appends each entity's live sets of that name, entity by entity.
void BOM_MakeAttributeList(qozList& entities, const char* setName, qozList& sets);
// Fills the geometric fields of every set attached to the entity.
short BOM_UpdateEntityDrivenTypes(EntData* entity);
void BOM_UpdateQtyField(qozList& sets);
void BOM_UpdateSumField(qozList& sets);
void BOM_UpdateIndexField(qozList& sets);
// 1 plus the number of other sets of the list that are the same item;
// `*first` gets the first of them when it was null. 32-bit: a quantity
// past 32767 keeps its value.
int32_t FindSame(AttributeClass* set, qozList& sets, AttributeClass** first);
long AddUnique(EntData* entity, qozList& list);
// A new copy of an entity gets copies of the sets of the one it came from.
void BOM_CopyAttributes(EntData* from, EntData* to, short);

// The computation over a list of parts: what BOM_UpdateEntityDrivenTypes
// for every part, BOM_MakeAttributeList, BOM_UpdateSumField and (when
// `numbered`) BOM_UpdateIndexField give, appending the sets to `sets`,
// with each part's links and sets read once.
void BOM_ComputeFor(qozList& entities, const char* setName, bool numbered, qozList& sets);
// One whole computation for a set name: the parts, their geometric values,
// the sets, quantities and sums, and item numbers when asked.
void BOM_Compute(const char* setName, short onlyActiveView, bool numbered, qozList& entities, qozList& sets);

// The part a set is attached under: a solid's history container.
EntData* BOM_PartOf(EntData* entity);
// The first live set of kind 117 under the part, of that name when given.
AttributeClass* BOM_FirstSet(EntData* part, const char* setName = nullptr);

// Registers the attribute set kind with the document reader.
void BOM_InstallKind();
