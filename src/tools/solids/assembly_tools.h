// The assembly palette (palette 201) and its four tools, which place one
// solid part against another by an assembly constraint: Connection (two
// points meet), Mate (two planar faces face each other), Align (two faces
// of one kind line up) and Insert (a cylinder into a hole, then a mate).
// The part picked first moves; the one picked second stays. While Option is
// held, Mate and Align move an instance of the first part once instead,
// without a constraint. The QuickBar shows the offset of new mates and
// inserts; a value typed there after a constraint was made changes it.
#pragma once

#include "base/math/pt3d.h"

class EntData;
class PopUpClass;
class SolidClass;

// The palette, built at start-up; null before and after.
extern PopUpClass* ASpopup;
// The palette's window slot: Window item 9 shows and hides it.
constexpr unsigned short kAssemblyWindowSlot = 9;
constexpr short kAssemblyPaletteId = 201;

// The tools' state, one set for the run: the offset of new mates and
// inserts (internal inches), the copy mode of Mate and Align, the press of
// the Option key already taken into account.
struct AssemblyToolState {
    double gAssemblyOffset = 0;
    short assemblyOpt = 0;
    long lastOptionID = -1;
};
AssemblyToolState& ASSEMBLY_State();
void ASSEMBLY_ResetState();

void ASSEMBLY_menu();
// Forgets the palette (the palettes' clean-up deletes it).
void ASSEMBLY_ForgetMenu();
// The tool loop of palette 201: the tool of its current item until another
// tool is chosen.
void ASSEMBLY_uio();
void ASSEMBLY_MateUIO();
void ASSEMBLY_AlignUIO();

// The checks of the picks; each shows its note when it refuses.
short CheckValidMateFaceInfo(EntData* entity, long face);
short CheckValidAlignFaces(EntData* entity, long face, long expectedKind, short mode);
short SameSolidCheck(EntData* a, EntData* b);
short IsSameSolidCheck(EntData* a, EntData* b);

// The constraint of the kind between the parts, regenerated and recorded as
// one undo command with the moving part hidden; null when its first
// regeneration failed (it is then left unlinked and deleted by the program,
// with nothing recorded). Except for a connection it goes to the QuickBar.
struct AssemblyPlaces {
    long fromId = 0;
    double fromU = 0, fromV = 0;
    long toId = 0;
    double toU = 0, toV = 0;
};
SolidClass* ASSEMBLY_MakeConstraint(short type, SolidClass* moving, SolidClass* fixed, const AssemblyPlaces& places,
                                    double offset, unsigned undoName, long insertFrom = 0, long insertTo = 0);
SolidClass* MakeAlignObj(SolidClass* moving, SolidClass* fixed, long fromFace, double fromU, double fromV, long toFace,
                         double toU, double toV, long faceKind);
// The copy mode: an instance of the moving part (or the part itself when it
// is an instance already) moved once as the mate (type 1) or the align of
// the face kind (types 2 to 4) would move it, as one undo command. 1 moved;
// 0 a face could not be evaluated (the instance stays where it is).
short ASSEMBLY_MoveCopy(short type, SolidClass* moving, SolidClass* fixed, const AssemblyPlaces& places, double offset,
                        unsigned undoName);
// The connection of the two picked points: null (after note 3333) when
// either is on no display curve, circle centre or sphere centre of its part.
SolidClass* ASSEMBLY_Connect(SolidClass* moving, const Pt3D& movingPoint, long movingFace, SolidClass* fixed,
                             const Pt3D& fixedPoint, long fixedFace);

short AssemblyOptions(short code);
void OffsetLoadQB();
void AssemblyOffsetQB(char values[][255], const unsigned char* types, unsigned char lastEdited, short storeOnly);
