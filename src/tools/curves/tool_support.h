// Small services the curve tools share: strings-file texts, the prompt
// line's instruction, the construction plane's axes and the per-coordinate
// comparison of points; the QuickBar's fields read and loaded, the option
// palettes built from their rows, the Option-key hook, and the tests of
// remembered entities.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/pt3d.h"
#include "base/qoz_list.h"
#include "commands/palette.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "commands/tools_palette.h"
#include "entities/core/construction_plane.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/curves/curve.h"
#include "input/selection.h"
#include "platform/input.h"

namespace curvetools {

inline std::string text(unsigned id) { return ISTR_Text(id); }
inline void prompt(const std::string& instruction) { PROMPT_Message(1, 0, instruction.c_str()); }

inline Pt3D planeNormal() { return cp != nullptr ? cp->CurNormal() : Pt3D(0, 0, 1); }
inline Pt3D planeXAxis() { return cp != nullptr ? cp->CurXAxis() : Pt3D(1, 0, 0); }
inline Pt3D planeYAxis() { return cp != nullptr ? cp->CurYAxis() : Pt3D(0, 1, 0); }
inline Pt3D planeOrigin() { return cp != nullptr ? cp->CurLoc() : Pt3D(0, 0, 0); }

// Points differ when some coordinate differs by the tolerance or more.
inline bool differ(const Pt3D& a, const Pt3D& b, double tolerance = 1e-6)
{
    return std::fabs(a.x - b.x) >= tolerance || std::fabs(a.y - b.y) >= tolerance ||
           std::fabs(a.z - b.z) >= tolerance;
}

inline double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Reads n QuickBar fields with "%lf"; a field that does not parse refuses
// the whole entry with a beep, so that no value silently becomes 0.
inline bool readFields(char (*texts)[255], int n, double* out)
{
    for (int i = 0; i < n; ++i)
        if (std::sscanf(texts[i], "%lf", &out[i]) != 1) {
            SYS_Beep(7);
            return false;
        }
    return true;
}

// Loads n QuickBar fields labelled by strings-file entries (n up to 10).
// A text field's first text stands in the row n places after its label:
// empty here, the caller sets it.
inline void loadFields(int n, const unsigned* labels, const double* values, const unsigned char* kinds)
{
    char texts[20][255] = {};
    for (int i = 0; i < n && i < 10; ++i) std::snprintf(texts[i], 255, "%s", text(labels[i]).c_str());
    QBAR_Load(static_cast<unsigned char>(n < 10 ? n : 10), texts, values, kinds);
}

// One item of an option palette: picture, item and help texts, internal name.
struct PaletteItem {
    short picture;
    unsigned text, help;
    const char* internalName;
};

// An option palette of one row of items, hung under an item of the tools
// palette (parentItem < 0: not hung), named by a strings-file entry; null
// when it could not be made.
inline PopUpClass* buildPalette(short parentItem, unsigned name, const PaletteItem* items, size_t count)
{
    auto* palette = new PopUpClass(kRowPaletteKind, POPUP_SKINNED, PopUpClass::OtherTools, 1, 100, 100);
    palette->SetGeometry1D(PopUpClass::OneRow, kToolsItemWidth, kToolsItemHeight);
    if (parentItem >= 0) palette->SetMenuHierarchy(kToolsPaletteId, parentItem, parentItem);
    for (size_t i = 0; i < count; ++i)
        palette->AddItemPict(items[i].picture, text(items[i].text).c_str(), text(items[i].help).c_str(),
                             items[i].internalName);
    if (palette->Create(0) == 0) {
        delete palette;
        return nullptr;
    }
    palette->SetName(text(name).c_str());
    return palette;
}

inline void setOptionHook(short (*hook)(short))
{
    if (globals != nullptr) globals->SetExecuteWhenOptionHit(hook);
}

// The Option key: 0 while up, its press time while held, -1 for the one
// event after its release.
inline long optionState() { return globals != nullptr ? globals->keyState[GlobalClass::optionKeyState] : 0; }

// Copies placed while Option is held. startCopyAbort installs abortCopy,
// the hook under which a release of Option ends the placing (copyAborted
// answers) and a new press goes on.
void startCopyAbort();
short abortCopy(short key);
bool copyAborted();
// A copy of `source` moved by its first defining point to the snapped point
// of a click (the clicked point when there is no snapping); null when it
// could not be made.
EntData* copyAtClick(EntData* source, const Pt3D& clicked);
// Places copies of `source`, one per click while Option stays down: each
// is `source` moved by its first defining point to the snapped click, on
// the work layer, drawn, held by the QuickBar and one undo command named
// by `undoName`; `finish` (may be null) gives it what the tool adds before
// it is drawn. The copies do not become the source. Ends with NewOption
// or the release; the caller installs its own hook again after it.
void placeCopies(CurveClass* source, unsigned undoName, void (*finish)(CurveClass* copy));

// A curve other than a point.
inline bool isCurve(const EntData* e) { return e != nullptr && e->ClassType() == 1 && e->m_flags.type != ENT_POINT; }

// Every entity of the list is still live in the document (and there is one).
inline bool allInDocument(const qozList& list)
{
    for (long i = 0; i < list.Count(); ++i) {
        auto* e = static_cast<EntData*>(list.Data(i));
        if (e == nullptr || thelist == nullptr || !thelist->Contains(e) || e->m_flags.deleted != 0) return false;
    }
    return list.Count() > 0;
}

// The picked curves, with the curve members of picked groups, each once;
// other members of a group are left out.
inline void pickedCurves(qozList& out)
{
    out.Reset();
    if (gSelect == nullptr) return;
    for (long i = 0; i < gSelect->Count(); ++i) {
        EntData* e = gSelect->Record(i).ent;
        if (e == nullptr) continue;
        if (e->m_flags.type == ENT_GROUP) {
            qozList members;
            GROUP_Expand(e, &members, 1, nullptr);
            for (long k = 0; k < members.Count(); ++k) {
                auto* m = static_cast<EntData*>(members.Data(k));
                if (isCurve(m) && out.Find(m) == 0) out.Add(m);
            }
        } else if (isCurve(e) && out.Find(e) == 0) {
            out.Add(e);
        }
    }
}

} // namespace curvetools
