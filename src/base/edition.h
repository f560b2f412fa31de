// Which edition of the program runs. Several editions are built from the
// same code; each has a descriptor (id, application title, native document
// extension and a word of feature bits). The edition manager `rtiMgr` keeps
// a small stack of descriptor copies and answers every feature question from
// its top; the shell pushes the edition of the compiled-in application id at
// start-up. Menus, palettes and dialog pages ask it before they are built,
// and the viewer edition is recognised by comparing it with `rtiShare`.
#pragma once

#include <cstdint>

// Feature bits of an edition.
enum : unsigned {
    RTI_GDT = 0x1,            // geometric tolerancing in the dimension menu
    RTI_Assoc = 0x2,          // associative links between entities are kept
    RTI_DesignExpl = 0x4,     // the design explorer
    RTI_SheetTools = 0x8,     // drawing-sheet tools
    RTI_EditTools = 0x10,     // edit tools
    RTI_Flagship = 0x20,      // set only in the Kestro edition
    RTI_AdvRender = 0x80,     // advanced rendering
    RTI_Assembly = 0x100,     // assemblies
    RTI_EnvMap = 0x200,       // environment maps in the view tools
    RTI_PhotoEmulated = 0x400, // the photorenderer is emulated
    RTI_DCM = 0x800            // sketches follow their carriers (associative editions)
};

// An edition descriptor, copied by value. Title and extension are static
// strings, never owned.
class qozRTInfo {
public:
    qozRTInfo(const char* title, const char* ext, short id, short type);
    qozRTInfo(const qozRTInfo&) = default;
    qozRTInfo& operator=(const qozRTInfo&) = default;
    virtual ~qozRTInfo() = default;

    // With a buffer of non-zero length and a stored text: at most length - 1
    // characters and a terminator go into the buffer, which is returned.
    // Otherwise the stored pointer itself (null when there is none).
    const char* AppTitle(char* buffer = nullptr, int length = 0) const;
    const char* FileExt(char* buffer = nullptr, int length = 0) const;

    void AddTool(unsigned mask) { tools |= mask; }
    void RemoveTool(unsigned mask) { tools &= ~mask; }

    // The same edition (ids compared).
    bool operator==(const qozRTInfo& other) const { return id == other.id; }
    // Every bit of mask is set.
    bool operator==(unsigned mask) const { return (tools & mask) == mask; }

    short id;
    short type;
    uint32_t tools;
    const char* title;
    const char* ext;
};

class qozRTIMirel : public qozRTInfo { public: qozRTIMirel(); };
class qozRTIDruvo : public qozRTInfo { public: qozRTIDruvo(); };
class qozRTIKestro : public qozRTInfo { public: qozRTIKestro(); };
class qozRTIKestro_Core : public qozRTInfo { public: qozRTIKestro_Core(); };
class qozRTIShare : public qozRTInfo { public: qozRTIShare(); };
class qozRTIQuorvane : public qozRTInfo { public: qozRTIQuorvane(); };

// The edition manager: a stack of at most five descriptor copies. Every
// operation works on the top; an empty manager answers every question 0.
class qozRTInfoMgr {
public:
    static constexpr int kDepth = 5;

    qozRTInfoMgr();

    // 0 when five records are stacked already (nothing changes), else 1.
    short PushRuntimeFlavor(const qozRTInfo& info);
    // 0 when empty, else 1.
    short PopRuntimeFlavor();
    // The top record, or an empty record (id 0, no bits, null texts).
    const qozRTInfo& Top() const;
    bool Empty() const { return top < 0; }

    // The running edition is that one (ids compared; false when empty).
    bool operator==(const qozRTInfo& info) const;
    // Every bit of mask is set in the running edition (false when empty).
    bool operator==(unsigned mask) const;
    short Query(unsigned mask) const { return *this == mask ? 1 : 0; }

    // Bits of the running copy only; nothing when empty. All answer 1.
    short Set(unsigned mask);
    short Clear(unsigned mask);
    short SetAssoc(short on);

    short HasGDT() const { return has(RTI_GDT); }
    short HasAssoc() const { return has(RTI_Assoc); }
    short HasDesignExpl() const { return has(RTI_DesignExpl); }
    short HasSheetTools() const { return has(RTI_SheetTools); }
    short HasEditTools() const { return has(RTI_EditTools); }
    short HasAdvRender() const { return has(RTI_AdvRender); }
    short HasAssembly() const { return has(RTI_Assembly); }
    short HasEnvMap() const { return has(RTI_EnvMap); }
    short IsPhotorenderEmulated() const { return has(RTI_PhotoEmulated); }
    // The constraint solver and the Fyrn add-on pack are never offered.
    short HasDCM() const { return has(RTI_DCM); }
    short HasFyrnPak() const { return 0; }

private:
    short has(unsigned bit) const { return top >= 0 && (stack[top].tools & bit) != 0 ? 1 : 0; }

    int32_t top;
    qozRTInfo stack[kDepth];
};

// Constructed at load in this order: the manager, then the six editions.
extern qozRTInfoMgr rtiMgr;
extern qozRTIMirel rtiMirel;
extern qozRTIDruvo rtiDruvo;
extern qozRTIKestro rtiKestro;
extern qozRTIKestro_Core rtiKestro_Core;
extern qozRTIShare rtiShare;
extern qozRTIQuorvane rtiQuorvane;

// The application id compiled into this build: the flagship edition.
constexpr short kApplicationId = 15;

// The edition object of an application id (13 Mirel, 14 Druvo, 15 Kestro,
// 16 Kestro_Core, 25 Kestro Share, 26 Quorvane), null for any other id.
const qozRTInfo* RTI_EditionOfId(short applicationId);
// Start-up: pushes the edition of the application id; 0 (nothing pushed)
// for an id without an edition.
short RTI_PushApplicationEdition(short applicationId = kApplicationId);

// The running edition as the file layer names it.
enum class qozEdition {
    Kestro,      // the flagship edition
    KestroCore,  // its core variant
    KestroShare, // the viewer edition
    Druvo,
    Mirel,
    Quorvane,
    Other,       // a record of no known edition
};

// The running edition read from rtiMgr; before the shell pushed one (and in
// tests that push none), the edition of this build's application id.
qozEdition BASE_Edition();
// The descriptor BASE_Edition answers from: rtiMgr's top, or this build's
// edition while the manager is empty.
const qozRTInfo& BASE_EditionInfo();
// Makes `edition` the only record of rtiMgr (tests and tools that run one
// edition); Other stacks a record of no known edition.
void BASE_SetEdition(qozEdition edition);

// The native document extension of the running edition: ".ke", ".dr",
// ".mi", or empty for another edition.
const char* BASE_DocumentExtension();
