// The object editing dialog's pages of fillets, chamfers and blends: the
// page of blends whose values are kept per edge (or per variable-radius
// point), which lists the edges, highlights the chosen one on the model and
// edits up to four values of a row and the blend's setback; and the small
// pages of blends with two values, and with one value, for every edge.
#pragma once

#include <vector>

#include "base/math/pt3d.h"
#include "dialogs/edit_object/solid_page.h"
#include "kernel/kernel.h"

class qozListControl;
class SolidClass;

// How a blend of one type code is read, shown and written per edge.
enum class BlendRecordKind : unsigned char { Single, Linear, Chamfer, Variable };
// What a value of a row is: a length in the document unit, an angle in
// degrees, or a position on the edge (a plain number).
enum class BlendValueKind : unsigned char { None, Length, Angle, Position };

struct BlendCodeRow {
    unsigned code;
    BlendRecordKind record;
    BlendValueKind kinds[4];
    // The labels of the value fields: a string number, else the fixed text
    // (neither: the value is hidden).
    unsigned labels[4];
    const char* fixedLabels[4];
    // The names of the values in a list row, likewise.
    unsigned names[4];
    const char* fixedNames[4];
    // A row starts with the word "edge" (else with the fixed letter).
    bool edgeWord;
};

// The row of the code, or null for a code no multi-edge page shows.
const BlendCodeRow* BLENDPAGE_Row(unsigned code);

// One listed edge or variable point: each value as loaded and as edited
// (lengths in display units), and the edge's id on the blended solid.
struct _FEDGEINFO {
    double loaded[4] = {0, 0, 0, 0};
    double edited[4] = {0, 0, 0, 0};
    long edgeId = 0;
};

// The list text of a row of the blend; into `buffer` (256 bytes), or a
// shared buffer when it is null.
const char* _FmtItem(SolidClass const* blend, _FEDGEINFO const* row, char* buffer);

class qozSolBlendMultiEdgeEditPage : public qozSolidEditPage {
public:
    static constexpr unsigned kPageId = 34;
    static constexpr unsigned kValueLabel = 1400, kValue = 1401; // value k: 1400 + 2k and 1401 + 2k
    static constexpr unsigned kSetbackLabel = 1408, kSetback = 1409, kList = 1410, kGroup = 1411;
    // How much lower the list starts under a second row of values, and how
    // much further down the list and its frame reach without a setback row.
    static constexpr short kRowStep = 25;

    qozSolBlendMultiEdgeEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    ~qozSolBlendMultiEdgeEditPage() override;

    static bool _IsSolBlendMultiEdge1Value(const EntData* e);
    using qozSolidEditPage::AddEntity;
    short AddEntity(EntData* entity) override;
    void Activate(short active, short setFocus) override;
    short Manage() override;
    void Reset() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void ApplyChanges() override;

    const std::vector<_FEDGEINFO>& Rows() const { return rows; }
    long CurrentRow() const { return current; }
    // The edge highlighted now (-1: none) and the markers drawn with it.
    long HighlightedEdge() const { return lit.row >= 0 ? lit.edge : -1; }
    const std::vector<Pt3D>& HighlightMarkers() const { return lit.markers; }

    // Every highlight a page shows, drawn again after the drawing was
    // repainted (which cleared it from the screen).
    static void RedrawAll();

private:
    struct Highlight {
        long row = -1;
        long edge = -1;
        EntData* solid = nullptr;
        short window = -1;
        std::vector<Pt3D> markers;
    };

    SolidClass* blend() const;
    const BlendCodeRow* code() const;
    short _LoadEdges();
    void _LoadList();
    void _SelChange();
    short _ProcessEdge();
    void _HilightEdge(long row, short on);
    void evtLST_Edges(unsigned id, qozEvent& event);
    void draw(const Highlight& h) const;
    void unlight();
    // `points`: the variable points as they stood before the Apply.
    void writeRow(SolidClass& b, const BlendCodeRow& c, long index, const _FEDGEINFO& row,
                  const KernelBlendData& points) const;

    std::vector<_FEDGEINFO> rows;
    // The rows a typed value was folded into since the list was loaded (the
    // only ones whose values can differ from those loaded), for Apply to
    // look at those alone.
    std::vector<size_t> folded;
    long current = -1;
    short shows[4] = {0, 0, 0, 0};
    qozRect listRect{0, 0, 0, 0}, groupRect{0, 0, 0, 0};
    qozFloatControl* values[4] = {nullptr, nullptr, nullptr, nullptr};
    qozFloatControl* setback = nullptr;
    qozListControl* list = nullptr;
    Highlight lit;
};

class qozSolBlend2ValueEditPage : public qozSolidEditPage {
public:
    static constexpr unsigned kPageId = 57;
    static constexpr unsigned kFirstLabel = 2550, kFirst = 2551, kSecondLabel = 2552, kSecond = 2553;
    qozSolBlend2ValueEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsSolBlend2Value(const EntData* e);
    using qozSolidEditPage::AddEntity;
    short AddEntity(EntData* entity) override;
    void ApplyChanges() override;

private:
    qozFloatControl* first = nullptr;
    qozFloatControl* second = nullptr;
};

class qozSolBlend1ValueEditPage : public qozSolidEditPage {
public:
    static constexpr unsigned kPageId = 58;
    static constexpr unsigned kLabel = 2600, kValue = 2601;
    qozSolBlend1ValueEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsSolBlend1Value(const EntData* e);
    using qozSolidEditPage::AddEntity;
    short AddEntity(EntData* entity) override;
    void ApplyChanges() override;

private:
    qozFloatControl* value = nullptr;
};
