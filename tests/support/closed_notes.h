// Notes (alerts) that come up during a test: each is read and closed at its
// first event fetch (install closeNote as the tick hook), its text kept.
#pragma once

#include <string>
#include <vector>

#include "platform/dialog_routing.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

namespace testing_support {

// The texts of the notes that came up.
inline std::vector<std::string>& notesShown()
{
    static std::vector<std::string> texts;
    return texts;
}

inline void closeNote()
{
    qozDialog* box = DLGC_DialogOfHandle(SYS_TopModalDialog());
    if (box == nullptr) return;
    char text[256] = {};
    box->GetControlText(qozMessageBoxDlgC::kTextId, text, sizeof text - 1);
    notesShown().push_back(text);
    box->Terminate(1);
}

} // namespace testing_support
