// The picks, notes, points and commits that the profile tools share.
#include "tools/solids/profile_tool_support.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "document/undo.h"
#include "entities/core/construction_plane.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_utilities.h"
#include "input/area_input.h"
#include "input/event_input.h"
#include "input/selection.h"
#include "platform/input.h"
#include "tools/solids/primitive_tool_engine.h"
#include "tools/solids/profile_tools.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

namespace profiletools {

// Carries a profile tool from pick to finished solid. A request built from LastSelect goes to pick
// or pickProfile, the result is read from gSelect, newSolid makes an unlisted solid, and
// commitOnBase or commitNew rebuilds, inserts and records it as one undo command. The shared state
// is gSelect, thelist, undo and NewOption; once NewOption is set, picks and points count as not
// given.
void instruct(unsigned text) { primtools::instruct(text); }

void note(unsigned text, unsigned title) { primtools::alert(text, title); }

// Any answer other than 1 counts as no.
bool ask(const char* text, unsigned title) { return SYS_AlertDialog(2, text, ISTR_Text(title).c_str()) == 1; }

void deselectAll()
{
    if (gSelect != nullptr) gSelect->DeSelect(1);
}

// Both tests are needed: an entity dropped by dropSolid is marked deleted but may still be in the
// list.
bool live(const EntData* e)
{
    return e != nullptr && thelist != nullptr && e->m_flags.deleted == 0 && thelist->Contains(const_cast<EntData*>(e));
}

// Whatever is not set here carries over from LastSelect. The mask calls build on one another, so
// the points are taken out after the general call that comes first.
SelectStruct curvesRequest(bool points, bool groups)
{
    SelectStruct req = LastSelect;
    ENTSEL_SetMask(req.typeMask, 1, 3);
    if (!points) ENTSEL_SetMask(req.typeMask, ENT_POINT, 2);
    ENTSEL_SetMask(req.typeMask, ENT_POLYGON, 1);
    if (groups) ENTSEL_SetMask(req.typeMask, ENT_GROUP, 1);
    req.pickParts = PICK_PART_OBJECTS;
    req.usePreselected = 0;
    return req;
}

SelectStruct bodiesRequest(bool solids, bool surfaces, bool byFace, bool byEdge)
{
    SelectStruct req = LastSelect;
    // Clears the types inherited from LastSelect, so that with both flags false no body type is
    // asked for.
    ENTSEL_SetMask(req.typeMask, 0, 0);
    if (solids) ENTSEL_SetMask(req.typeMask, ENT_SOLID, 1);
    if (surfaces) ENTSEL_SetMask(req.typeMask, ENT_FREEFORM_SURFACE, 1);
    req.pickParts = PICK_PART_OBJECTS;
    if (byFace) req.pickParts |= PICK_PART_FACES;
    if (byEdge) req.pickParts |= PICK_PART_EDGES;
    req.usePreselected = 0;
    return req;
}

bool pick(SelectStruct req, short minCount, short maxCount)
{
    if (gSelect == nullptr || NewOption != 0) return false;
    req.minCount = minCount;
    req.maxCount = maxCount;
    // NewOption is tested again afterwards because the user can choose another tool during the
    // pick; the selection made by then is not used.
    const bool done = gSelect->GetSelect(req, 0, false);
    return done && NewOption == 0 && gSelect->Count() > 0;
}

// Each live entity once, in the order first selected: records A, B, A give A, B. Callers can
// therefore act on every entry without doing it twice.
std::vector<EntData*> selected()
{
    std::vector<EntData*> out;
    if (gSelect == nullptr) return out;
    for (long i = 0; i < gSelect->Count(); ++i) {
        EntData* e = gSelect->Record(i).ent;
        if (e == nullptr || e->m_flags.deleted != 0) continue;
        bool seen = false;
        for (EntData* o : out) seen = seen || o == e;
        if (!seen) out.push_back(e);
    }
    return out;
}

// 0 means that no part was picked, which also covers a bad index; BuildProfile refuses a body
// other than a sketch on that answer.
long firstPartOf(long record)
{
    if (gSelect == nullptr || record < 0 || record >= gSelect->Count()) return 0;
    const SelectInfoStruct& r = gSelect->Record(record);
    if (r.partIds == nullptr || r.partCount <= 0 || r.partIds[0] < 0) return 0;
    return r.partIds[0];
}

long getPoints(long count, Pt3D* points)
{
    EVT_SetSarnixCursor(kPointCursor);
    const long n = primtools::getPoints(count, points);
    EVT_SetSarnixCursor(kPickCursor);
    // A changed tool answers 0 even when points were given, so the contents of `points` count only
    // up to the number returned.
    return NewOption != 0 ? 0 : n;
}

// The solid is in no list yet and belongs to the caller until a commit function takes it, which
// also frees or drops it on failure.
SolidClass* newSolid(unsigned char subType)
{
    auto* solid = new SolidClass();
    solid->m_flags.SetSubType(subType);
    solid->data.xAxis = primtools::planeX();
    return solid;
}

// Unlinks and marks only; the memory is not freed here, because the list may still hold the solid.
// The commit functions delete it when the list does not.
void dropSolid(EntData* solid)
{
    if (solid == nullptr) return;
    LINK_RemoveLinks(solid, 0, 0);
    solid->SetDeleted(kDeletedBySystem);
}

// All entities go between one InitList and CloseList, so a single undo takes them back together.
// Null entries are skipped.
void recordNew(unsigned undoName, short redo, const std::vector<EntData*>& created)
{
    if (undo != nullptr) undo->InitList(ISTR_Text(undoName).c_str(), redo);
    for (EntData* e : created)
        if (e != nullptr) e->Undo(kUndoNew, 0);
    if (undo != nullptr) undo->CloseList();
}

double length(const Pt3D& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// A vector no longer than 1e-12 gives the zero vector instead of a division by almost nothing; (3,
// 0, 4) gives (0.6, 0, 0.8).
Pt3D unit(const Pt3D& v)
{
    const double l = length(v);
    return l > 1e-12 ? Pt3D(v.x / l, v.y / l, v.z / l) : Pt3D(0, 0, 0);
}

Pt3D scaled(const Pt3D& v, double s) { return Pt3D(v.x * s, v.y * s, v.z * s); }

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

void loadBar(unsigned char n, const unsigned* labels, const double* values, const unsigned char* kinds)
{
    char texts[kQBarFields][kQBarTextSize] = {};
    for (unsigned char i = 0; i < n && i < kQBarFields; ++i)
        std::snprintf(texts[i], kQBarTextSize, "%s", ISTR_Text(labels[i]).c_str());
    QBAR_Load(n, texts, values, kinds);
}

void loadOneField(unsigned label, unsigned char kind, double value) { loadBar(1, &label, &value, &kind); }

// Also overwrites the remembered extrusion vector and distance. The fourth field is derived from
// the vector, so (3, 4, 0) shows 5; `last` goes to the bar only and is not remembered here.
void loadVectorBar(const unsigned* labels, const unsigned char* kinds, const Pt3D& vector, double last)
{
    ProfileToolValues& v = SOLIDCRV_Values();
    v.gExtrudeDX = vector.x;
    v.gExtrudeDY = vector.y;
    v.gExtrudeDZ = vector.z;
    v.gDistance = length(vector);
    const double f[5] = {vector.x, vector.y, vector.z, v.gDistance, last};
    loadBar(5, labels, f, kinds);
}

bool pickProfile(short askNonPlanar, EntData** profile, long* faceId, qozList& picked)
{
    SelectStruct req;
    if (SelectProfile(&req, profile, faceId, 1, askNonPlanar) == 0) return false;
    // Must follow while the selection still stands, since the links and `picked` are both read
    // from gSelect. After a failed pick `picked` is unchanged.
    AddProfileLinks(*profile, picked);
    return true;
}

void readFields(char (*texts)[kQBarTextSize], unsigned char n, double* out) { primtools::readFields(texts, n, out); }

void beep() { SYS_Beep(1); }

bool isText(const EntData* e) { return e != nullptr && e->m_flags.type == ENT_TEXT; }
bool isSketch(const EntData* e)
{
    constexpr unsigned char kSketchSubType = 237;
    return e != nullptr && e->m_flags.type == ENT_SOLID && e->m_flags.subType == kSketchSubType;
}
// Empty for a text or a sketch, which are the user's own entities and not made by the profile
// builder; CleanUpProfile spares the same two. The result has the form that `alsoNew` takes.
std::vector<EntData*> builtProfile(EntData* profile)
{
    if (profile == nullptr || isText(profile) || isSketch(profile)) return {};
    return {profile};
}

} // namespace profiletools

namespace profiletools {

namespace {

// The order decides what a failure leaves behind. With `regenFirst` a solid that cannot be built
// never enters the list; without it the solid is already listed when Regen fails, and the caller
// must mark it deleted and not free it.
bool rebuild(SolidClass* solid, bool regenFirst)
{
    if (thelist == nullptr) return false;
    if (regenFirst) {
        if (solid->Regen() <= 0) return false;
        thelist->Insert(solid);
        return true;
    }
    thelist->Insert(solid);
    return solid->Regen() > 0;
}

} // namespace

bool commitOnBase(EntData* base, SolidClass* solid, unsigned undoName, short redo,
                  const std::vector<EntData*>& alsoNew, bool regenFirst)
{
    if (solid == nullptr) return false;
    // A null base stops before the rebuild, so the solid is then still unlisted and is deleted
    // below. On failure no undo command is opened and `alsoNew` is left as it was.
    if (base == nullptr || !rebuild(solid, regenFirst)) {
        dropSolid(solid);
        if (thelist == nullptr || !thelist->Contains(solid)) delete solid;
        return false;
    }
    if (undo != nullptr) undo->InitList(ISTR_Text(undoName).c_str(), redo);
    SOLIDU_PushDownLinksFonts(base, solid);
    // The base's hidden flag is recorded in the same command as the new solid, so one undo brings
    // the base back and removes the solid.
    base->Undo(kUndoOneFlag, kParentHidden);
    for (EntData* e : alsoNew)
        if (e != nullptr) e->Undo(kUndoNew, 0);
    solid->Undo(kUndoNew, 0);
    if (undo != nullptr) undo->CloseList();
    return true;
}

bool commitNew(SolidClass* solid, unsigned undoName, short redo, const std::vector<EntData*>& alsoNew, bool regenFirst)
{
    if (solid == nullptr) return false;
    if (!rebuild(solid, regenFirst)) {
        dropSolid(solid);
        if (thelist == nullptr || !thelist->Contains(solid)) delete solid;
        return false;
    }
    // Works on a copy, so the caller's list does not gain the solid.
    std::vector<EntData*> created = alsoNew;
    created.push_back(solid);
    recordNew(undoName, redo, created);
    return true;
}

} // namespace profiletools
