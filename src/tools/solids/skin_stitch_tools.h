// The skin tool, which lofts a solid through two to fifty picked sections
// (optionally along guide curves), and the stitch tool, which sews picked
// surfaces, solids, meshes and groups into one closed solid. Both loop until
// another tool is chosen; their options are edited in dialogs opened by a
// tap of the Option key.
#pragma once

#include <vector>

class EntData;
class SolidClass;

// The skin's options: set once at program start, kept for the run, never
// saved. The surface skin tool keeps options of the same names of its own.
struct SolidSkinOptions {
    short gArcLenParam = 1;
    short gMinimizeTwist = 1;
    short gAutoAlignSections = 1;
    short gSimplifySurf = 0;
    short gCloseLastWithFirst = 0;
    short gSkinPerp = 0;
    short gUseDraft = 0;
    // Degrees.
    double gDraftStart = 0;
    double gDraftEnd = 0;
};
SolidSkinOptions& SOLIDSKIN_Options();
// Back to the program-start options (the tests' fixture).
void SOLIDSKIN_ResetOptions();

// The most sections a skin takes; more are refused with a note.
constexpr long kSkinMaxSections = 50;

// The skin tool; a non-zero argument asks for guide curves after the
// sections.
void SolidSkinUIO(short withGuides);
// The Option-key hooks of the skin tool, plain and with guides: a tap of
// Option opens the advanced skin options dialog over the skin's options.
short SolidSkinOptionsCallback(short code);
short SolidSkinWithGuideOptionsCallback(short code);

// The sections of a skin from the picked objects in their order: a closed
// curve and every object that is not a curve are kept; an open curve
// starts a chain over itself and the later sections, which becomes one new
// derived group in the document (appended to `groupsMade`) standing in for
// the chain's curves, or is dropped when it joins nothing.
std::vector<EntData*> SOLIDSKIN_PrepareSections(const std::vector<EntData*>& picked,
                                                std::vector<EntData*>& groupsMade);
// Builds the skin of the picked sections and guides as one undo command;
// the new skin, or null when nothing was built (fewer than two sections,
// more than fifty, after the note, or a skin that cannot be made: then the
// chain groups made for it are taken out of the document again).
SolidClass* SOLIDSKIN_Build(const std::vector<EntData*>& picked, const std::vector<EntData*>& guides);

// The stitch tool.
void SolidSurfaceUIO();
// The stitch tool's Option-key hook: a tap of Option opens the stitch
// options dialog over the stitch options; it guards itself against being
// run again while its dialog is open.
short SolidStitchOptions(short code);
// Mode 1 links every selected surface, mesh, solid or group to the new
// solid as its stitched parents (copying the first selected object's layer
// and pen); any other mode records each one's hidden state in the open
// undo command. The number of such objects.
short CheckSelects(short mode, SolidClass* solid);
// The stitch options back at their start-up values: the gaps of the
// default unit (0.1 inch, 1 mm in a metric document), simplification off,
// tolerant edges on and the volume checked.
void SOLIDSTITCH_ResetOptions();
// Stitches the selected objects: 1 a closed solid was made (one undo
// command); 2 the result was open: no solid, and on OK its open edges and
// bad faces are left as red selected objects (one undo command); 0 the
// stitch failed (after a note).
short SOLIDSTITCH_Build();
