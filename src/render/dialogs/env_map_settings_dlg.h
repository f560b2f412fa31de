// The modal dialog in which the user edits the active document's environment
// map on a working copy: the map type, the image of each row (the six faces
// of a cube, else one picture), and for the fixed kinds a centre and a size
// in the current length unit or the Auto flag that sets both aside. OK hands
// the copy to the document as one undoable step, after pictures larger than
// the renderer takes were dropped from it; the library button files the
// copy as a new entry of the environment-map library.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/dialog.h"

class qozFloatControl;
class qozInputSetXYZ;
class qozLwEnvMap;

// The image names of the map whose pictures are wider or higher than the
// renderer takes, each once in the order of first appearance; their rows
// are cleared in the map. A name that does not resolve in the textures
// folder, or whose header does not read, passes. Only the headers are read.
std::vector<std::string> ENVMAPDLG_DropOversizedImages(qozLwEnvMap& map);

class qozLwEnvMapSettingsDlgC : public qozDialog {
  public:
    static constexpr unsigned kDialogId = 100, kOuterGroup = 101, kTypeLabel = 102, kType = 103,
                              kImageGroup = 104, kFirstImageLabel = 105, kFirstImage = 106,
                              kCentreGroup = 117, kCentreXLabel = 118, kCentreX = 119, kCentreYLabel = 120,
                              kCentreY = 121, kCentreZLabel = 122, kCentreZ = 123, kSizeLabel = 124,
                              kSize = 125, kAuto = 126, kAddToLibrary = 127;
    // Image row n (0 to 5): its label and its files drop-down.
    static constexpr unsigned ImageLabel(int n) { return kFirstImageLabel + 2 * unsigned(n); }
    static constexpr unsigned Image(int n) { return kFirstImage + 2 * unsigned(n); }

    // The entry point passes (0, 1): modal.
    qozLwEnvMapSettingsDlgC(unsigned userData, unsigned flags);
    // Saves the dialog's position.
    ~qozLwEnvMapSettingsDlgC() override;
    qozLwEnvMapSettingsDlgC(const qozLwEnvMapSettingsDlgC&) = delete;
    qozLwEnvMapSettingsDlgC& operator=(const qozLwEnvMapSettingsDlgC&) = delete;

    void DispatchEvent(unsigned id, qozEvent& event) override;

    // The working copy becomes a copy of the map (a new map for null).
    void SetEnvMap(const qozLwEnvMap* map);
    const qozLwEnvMap& EnvMap() const { return *m_map; }
    // The working copy, handed to the caller (after OK).
    std::unique_ptr<qozLwEnvMap> TakeEnvMap();
    // The centre and size fields show the working copy's in the current
    // length unit.
    void UpdateCentreControls();
    void ProcessControlsDependingOnType();
    void ProcessSubcontrolsDependingOnType(short fixed);
    // 1 when the entries are complete for the type.
    short _VerifyDlgData() const;

  private:
    void evtDLG_LwEnvMapSettings(qozEvent& event);
    void evtDD_Type(qozEvent& event);
    void evtDD_Image(int row, qozEvent& event);
    void evtES_Centre(qozEvent& event);
    void evtES_Size(qozEvent& event);
    void evtCHK_Auto(qozEvent& event);
    void evtPB_AddToRenLib(qozEvent& event);
    void evtSYS_OID_OK(qozEvent& event);
    // The centre and size the fields hold, in inches, into the working copy:
    // a field the user left as shown keeps the copy's value whole.
    void takeCentre();
    void takeSize();
    short autoChecked() const;

    std::unique_ptr<qozLwEnvMap> m_map;
    std::unique_ptr<qozInputSetXYZ> m_centreSet;
    qozFloatControl* m_centre[3] = {};
    qozFloatControl* m_size = nullptr;
};

// The Render menu's Environment Map Settings and the advanced settings'
// button: runs the dialog over a copy of the active document's map. OK
// hands the copy over as one undo step and marks the document changed; a
// document that refuses it is told of and stays as it was, unmarked.
// Answers 1.
short LWENVMAPSETDLGCB(unsigned, unsigned);
