// A drop-down of the files of one application folder (textures,
// backgrounds, decal pictures), after two fixed entries: "none" and one that
// brings a new file into the folder. Every live control is registered, so a
// file added to a folder shows at once in every control offering it, and a
// new control copies the items of an equal one instead of reading the
// folder again.
#pragma once

#include <memory>
#include <string>

#include "ui/list_controls.h"

class qozFilesDropDownControl : public qozDropDownControl {
public:
    // `extensions`: each followed by ";" ("bmp;png;"); empty offers the
    // picture files.
    qozFilesDropDownControl(qozDialog* dialog, unsigned id, unsigned flags, const qozRect& bounds,
                            const char* fontName, short fontSize, short fontStyle, short folderId,
                            std::string extensions);
    ~qozFilesDropDownControl() override;

    // Rebuilds the items from the folder and selects the first one.
    void ReRead(bool pictures);
    // Every control offering the folder rereads it and keeps its choice.
    static void ReReadAll(short folderId);
    // Appends a name to every control offering the folder.
    static void AddNewItem(const char* name, short folderId);
    // 0 while the first entry is chosen; otherwise the base control's answer.
    short GetCurItem(char* text, short size);
    short GetCurItem(unsigned* index, char* text, short size);

    void _HandleEvent(qozDialog* dialog, qozEvent& event) override;

    short FolderId() const { return folderId; }
    const std::string& Extensions() const { return extensions; }
    // The registered controls (tests).
    static long LiveCount();

private:
    qozFilesDropDownControl* _FindAnalogDDControl() const;
    // The item texts, read through the platform's drop-down.
    std::string itemText(unsigned index) const;

    std::string extensions;
    short folderId;

    static std::unique_ptr<qozList> _FilesDropDownControlManager;
    static bool handling;
    static unsigned pressedIndex;
};

// What the control asks of the render dialogs: a picture file chosen by the
// user copied into the folder (its name into `name`, room for 256 bytes);
// kind 66 takes every bitmap format, 80 the classic ones. False when the
// user cancels or the copy fails.
struct FilesDropDownHooks {
    bool (*copyFileToFolder)(char* name, short folderId, int kind) = nullptr;
};
FilesDropDownHooks& FILESDD_Hooks();
