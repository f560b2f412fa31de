// The pages of the object editing dialog that edit dimensions and other
// annotation, made by their class names as the dialog's page table lists them.
#pragma once

#include <cstdint>
#include <memory>

class qozEntEditCtlPage;
class qozEntEditDlgC;

// The page of that class, or null when the class is not an annotation page.
std::unique_ptr<qozEntEditCtlPage> EDITDLG_MakeAnnotationPage(qozEntEditDlgC* dialog, const char* className,
                                                              const char* tabName, uintptr_t userData);
