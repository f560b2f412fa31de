// "Change Type": the dialog that gathers the convertible part of the
// selection, tells how many entities of which kind it found, offers the
// target kinds of that kind and runs one conversion as one undoable
// command; the table of the choices with their undo names, and the steps
// every conversion shares (the link warning, the handling of a result, the
// disposal of a converted source).
#pragma once

#include <cstdint>
#include <vector>

#include "entities/core/entity.h"
#include "ui/dialog.h"
#include "ui/standard_controls.h"

class EntData;

using ConvertSources = std::vector<EntData*>;

// Results go to the work layer instead of their source's layer: check box
// 108, taken at every OK and kept until the next one.
extern short fUseConstLayer;
// The meshing values chosen for the first solid serve for the others.
extern short bApplyValuesToAll;

// The source kinds: 1 curves, else the entity type the list holds.
enum : int32_t {
    CONVERT_Curves = 1,
    CONVERT_Meshes = 3,
    CONVERT_Solids = 4,
    CONVERT_Texts = 5,
    CONVERT_Polygons = 7,
    CONVERT_Surfaces = 15,
    CONVERT_Symbols = 21,
    CONVERT_Dimensions = 33,
};

// One conversion of the sources inside the open undo command; the number
// of sources converted (each converted source has been disposed of).
using ConvertRun = long (*)(const ConvertSources& sources, short deleteSources, short mode);

// A choice of the dialog: the kind it belongs to, its radio and label, the
// conversion with its mode, the undo command's name, and whether the link
// warning comes first (not for the conversions that move the links onto
// their result).
struct ConvertChoice {
    int32_t kind;
    unsigned radio;
    unsigned label;
    ConvertRun run;
    short mode;
    unsigned undoText;
    bool asksLinks;
};

// The choices of a kind, in radio order; empty for a kind of no choices.
std::vector<const ConvertChoice*> CONVERT_Choices(int32_t kind);
// The choice of a kind on a radio, or null.
const ConvertChoice* CONVERT_Choice(int32_t kind, unsigned radio);
// The kind a first entity of the type starts (0: none), and whether an
// entity of the type joins a list of that kind (a spline only as the first).
int32_t CONVERT_KindOf(EntType type);
bool CONVERT_Fits(int32_t kind, EntType type);

// Runs a choice over the sources: the link warning when the choice asks it
// (declined: false, nothing changes and no undo command is opened), then
// one undo command named by the choice's text around the conversion. The
// number of sources converted goes to `converted` when given.
bool CONVERT_Run(const ConvertChoice& choice, const ConvertSources& sources, short deleteSources,
                 long* converted = nullptr);

class qozConvertDlgC : public qozDialog {
public:
    enum : unsigned {
        kGroup = 101,
        kFirstChoice = 102,
        kLastChoice = 106,
        kDeleteSources = 107,
        kWorkLayer = 108,
    };

    qozConvertDlgC(unsigned a, unsigned b);
    ~qozConvertDlgC() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;

    const ConvertSources& Entities() const { return m_entities; }
    int32_t SourceKind() const { return m_sourceKind; }

private:
    void _Open();
    void _OK(qozEvent& event);

    ConvertSources m_entities;
    int32_t m_sourceKind = 0;
    qozRadioBtnSet m_radios;
};

// The command of item 18 of the Edit menu and of the object context menu.
void CONVERT_Entity();

// The link warning: with `deleteSources` and an entity of the list that has
// a parent or a child, the user is asked once; true to go on.
bool OkToConvertDialog(const ConvertSources& entities, short deleteSources);
// Disposes of a converted source when asked to: its links removed and its
// deletion recorded, both undone by undo.
void handle_delete(EntData* source, short deleteSources);

// How a result is taken in (CONVERT_TakeResult).
enum : unsigned {
    CONVERT_LayerPens = 0x1,   // the source's layer and pens
    CONVERT_WorkOption = 0x2,  // the work layer when fUseConstLayer is set
    CONVERT_Select = 0x4,      // marked selected
    CONVERT_Draw = 0x8,        // drawn in every window
    CONVERT_Standard = CONVERT_LayerPens | CONVERT_WorkOption | CONVERT_Select | CONVERT_Draw,
};
// A new entity made from `source`: given what `how` asks, appended to the
// document and recorded as added (undo removes it) with the undo flag.
void CONVERT_TakeResult(EntData* source, EntData* result, unsigned how, UndoFlagType undoFlag = 0);
// The loop every conversion shares: `convertOne` on each source in list
// order; each source it reports converted (true) is counted and, when
// `dispose`, goes through handle_delete. The number converted.
template <typename ConvertOne>
long CONVERT_Each(const ConvertSources& sources, short deleteSources, ConvertOne convertOne, bool dispose = true)
{
    long converted = 0;
    for (EntData* source : sources) {
        if (source == nullptr || !convertOne(source)) continue;
        ++converted;
        if (dispose) handle_delete(source, deleteSources);
    }
    return converted;
}

// The work layer, for results that always go there.
void CONVERT_ToWorkLayer(EntData* result);
