// The two steps that every feature tool of the solids palette shares:
// committing a new feature solid made on a parent solid (linked, inserted,
// regenerated, one undo command on success, nothing left on failure), and
// applying a value typed into the QuickBar to the feature it shows (one
// undo command, undone at once when the feature cannot be rebuilt).
#pragma once

#include <functional>
#include <vector>

class EntData;
class SolidClass;

// How a tool commits its feature. The feature comes with its class, sub-type
// and parameters set (and any further parents linked); the commit links it
// from the parent as feature history with the link kind.
struct FeatureCommit {
    EntData* parent = nullptr;
    SolidClass* feature = nullptr;
    short linkKind = 0;
    // The undo command's name (a strings number).
    unsigned undoName = 0;
    // The parent's pen and display settings copied to the feature.
    bool copyFont = false;
    // The feature's regeneration-due mark set while it is first rebuilt.
    bool markRegenDue = false;
    // On success: the QuickBar shows the feature, its faces are selected,
    // it is drawn.
    bool quickBar = false;
    bool selectFaces = false;
    bool draw = false;
    // On failure: the parent drawn again, everything deselected.
    bool redrawParent = false;
    bool deselect = false;
    // Further parents (a blend's hold line or orienting curve), linked after
    // the parent with the same kind.
    std::vector<EntData*> moreParents;
    // The link class of the further parents (feature history unless told).
    unsigned char moreParentsClass = 4;
    // The rebuilt feature must pass this check (a valid closed body, say)
    // to count as rebuilt; null: any rebuild counts.
    bool (*acceptBody)(SolidClass* feature) = nullptr;
};

// Whether a rebuilt solid holds a closed body: every edge shared by two
// faces. What a feature must hand over to count as rebuilt; it asks only
// the topology, so that the check costs little beside the operation.
bool SOLIDTOOLS_ClosedBody(SolidClass* solid);

// 1 when the feature was rebuilt and its undo command recorded; 0 when its
// regeneration failed: its links are gone and it is marked deleted by the
// program (2), with no undo command and no message. 0 also without a
// parent, a feature or a document.
short SOLIDU_CommitFeature(const FeatureCommit& commit);

// Applies a typed edit to the feature the QuickBar shows: the file's
// QuickBar target when `preferTarget` is set and the target is a live
// entity of the document, else the bar's own object. The feature is erased,
// an undo command (the name, with redo) records its parameters and points,
// `write` puts the new values in, and the feature is rebuilt, then whatever
// its rebuild marked due; when either fails, the
// command is undone at once and dropped, leaving the document and the undo
// list as they were. 1 applied; 0 undone; -1 nothing to edit, or no undo
// command could be recorded (then nothing is changed).
short SOLIDU_QuickBarEdit(unsigned undoName, bool preferTarget, const std::function<void(SolidClass&)>& write);
// The same edit of a given solid (a live entity of the document), with the
// regeneration of its dependants only when it has any and the "AutoRegen"
// preference is on: an edit of a solid nothing hangs on never walks the
// document.
// With `accept`, a rebuilt solid must also pass it (a closed body, say), or
// the edit is undone as a failed one.
short SOLIDU_QuickBarEditOf(SolidClass* solid, unsigned undoName, const std::function<void(SolidClass&)>& write,
                            bool (*accept)(SolidClass* solid) = nullptr);
