// The solid, drawing view, assembly, curve projection, dimension and other
// annotation pages of the object editing dialog, made by their class names
// as the dialog's page table lists them.
#pragma once

#include <cstdint>
#include <memory>

class qozEntEditCtlPage;
class qozEntEditDlgC;

// The page of that class, or null when the class is not one of these pages.
std::unique_ptr<qozEntEditCtlPage> EDITDLG_MakeNamedPage(qozEntEditDlgC* dialog, const char* className,
                                                         const char* tabName, uintptr_t userData);
