// The Option-key hooks the surface tools install while they run, the
// add-knot tool's QuickBar callback, and three helpers of the creation
// tools. A hook takes the current event's character code (0 for none) and
// reads the Option key's state word: 0 while the key is up, the press tick
// while it is held, -1 for the one event after its release.
#pragma once

class ASurfClass;
class qozList;

// A tap of Option opens the advanced skin options dialog with the skin
// options (the draft angles as they stand), copies them back on OK; the
// hook is out while the dialog is up and back after it. 1.
short SkinOptionsCallback(short code);
// The same for a skin with guide curves (no closing choice).
short SkinWithGuideOptionsCallback(short code);
// A tap opens the stitch options dialog with the join options, once: a tap
// while it is up opens no second one. 1. (In a namespace of its own: the
// curve join tool's Option-key hook carries the same name.)
namespace surfacejoin {
short JoinOptions(short code);
}
// After a tap, asks for the surface fit tolerance (1e-6 to 100); 1 when it
// asked, else 0.
short SURFUIO_SurfaceOptions(short code);
// While Option is held the fillet trims its surfaces (the message once per
// press); otherwise not. 0.
short AutoBlendTrimOptions(short code);
// While Option is held the draft keeps the base surface's derivatives. 0.
short DraftSurfaceOptions(short code);
// The add-knot count: the whole part of the first field.
void QBKnots(char (*fields)[255], const unsigned char* types, unsigned char lastEdited, short takeOnly);
// A branched-surface link from each entity of `curves` to `surface`.
void AddBranchLinks(ASurfClass* surface, qozList& curves);
// Inserts the edge curves (kernel curves of sub-kind 1) of `entities` into
// the document, each recorded for undo; the others stay out. The list.
qozList& AddExplodedEdges(qozList& entities);
// A new plane-intersection surface, derived, inserted; not regenerated.
ASurfClass* CreateDataClass();

// The Option key's state word.
long SURF_OptionState();
// Installs `hook` as the Option-key hook (null: none).
void SURF_SetOptionHook(short (*hook)(short));

// A tool's Option-key hook for as long as the tool runs: installed when
// made, removed on every way out of the tool.
class SurfaceOptionHookScope {
public:
    explicit SurfaceOptionHookScope(short (*hook)(short)) { SURF_SetOptionHook(hook); }
    ~SurfaceOptionHookScope() { SURF_SetOptionHook(nullptr); }
    SurfaceOptionHookScope(const SurfaceOptionHookScope&) = delete;
    SurfaceOptionHookScope& operator=(const SurfaceOptionHookScope&) = delete;
};
