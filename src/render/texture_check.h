// The missing texture check: documents, library files and settings name
// texture images by bare file name. While such a name is read the check
// makes sure the file is in its application folder, and when it is not asks
// the user, once per name and folder within one document read, to locate it
// (it is then copied into the folder under the expected name), to skip it,
// or to skip every further question of the read. The caller keeps the name
// whatever the answer.
#pragma once

#include <string>

#include "ui/dialog.h"

// The name a texture is looked for under: the last component of the path
// ("/" and "\" both separate), or "" when that is empty, "." or "..", so
// that no name read from a file reaches outside its folder.
std::string TEXTURE_BareName(const std::string& name);

// 1 when the folder holds a file of exactly the bare name (letter case
// counts); 0 otherwise, also after the user located and copied the file.
// Names shorter than 5 characters and every name in the viewer edition give
// 0 without a question.
short CheckTextureFileExist(const std::string& name, short folderId);

// The end of a document read: Cancel's silence ends and the names asked
// about are forgotten at the next check.
void TEXTURE_DocumentReadEnded();

// Forgets every listing, question and answer (a fresh program, in tests).
void TEXTURE_ResetCheck();

// A seam for benchmarks and tests that cannot click: when set, it gives the
// answer (93 Yes, 92 No, 99 Cancel, 0 for a dialog that could not run) in
// place of the question dialog.
struct TextureCheckHooks {
    short (*answer)(const char* message) = nullptr;
};
TextureCheckHooks& TEXTURE_CheckHooks();

// The sizes of the question dialog for a message, in window pixels.
struct qozSkipTexturesLayout {
    short textWidth = 0;
    short textHeight = 0;
    short width = 0;
    short height = 0;
    short firstButtonLeft = 0;
    short buttonsTop = 0;
};
qozSkipTexturesLayout TEXTURE_SkipDialogLayout(const char* text);

// The question: Yes (locate the file), No (skip it), Cancel (skip every
// further question of this read). Its position is kept under
// "SkipUnexistedTexDlg".
class qozSkipUnexistedTexturesDlg : public qozDialog {
public:
    static constexpr unsigned kTextId = 101;

    // The text is copied; the numbers go to qozDialog (user data, flags).
    qozSkipUnexistedTexturesDlg(const char* text, unsigned userData, unsigned flags);
    ~qozSkipUnexistedTexturesDlg() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;

    // -1 until a button ended the dialog, then 93, 92 or 99.
    int answer = -1;

private:
    void evtSYS_OID_YES(unsigned id, qozEvent& event);
    void evtSYS_OID_NO(unsigned id, qozEvent& event);
    void evtSYS_OID_CANCEL(unsigned id, qozEvent& event);
    void evtDLG_SkipUnexistedTexturesDlg(unsigned id, qozEvent& event);
    void answerWith(unsigned id, qozEvent& event);

    std::string message;
    std::string labels[3];
};
