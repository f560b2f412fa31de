// Failed checks are printed and logged; the program goes on.
#include "base/assertion.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/msglog.h"

namespace {

// Prints a failed check, logs it under the shortened path, then calls the optional handler, which
// stays null until one is set.
AssertionHandler g_handler = nullptr;

// "…/src/undo/undo.cpp" → "undo/undo": the module path the messages use.
std::string modulePath(const char* file)
{
    std::string path = file ? file : "";
    const auto src = path.rfind("src/");
    if (src != std::string::npos) path.erase(0, src + 4);
    const auto dot = path.rfind('.');
    // A dot counts only after the last slash: "my.dir/undo" stays whole, "undo/undo.cpp" loses
    // ".cpp".
    if (dot != std::string::npos && path.find('/', dot) == std::string::npos) path.erase(dot);
    return path;
}

}  // namespace

void QOZ_SetAssertionHandler(AssertionHandler handler) { g_handler = handler; }

bool QOZ_AssertionFailed(const char* file, unsigned line, const char* expression)
{
    const std::string module = modulePath(file);
    std::fprintf(stderr, "%s:%u: failed assertion `%s'\n", module.c_str(), line, expression);
    std::fflush(stderr);
    MSGLOG_AddErrorMsg(expression, module.c_str(), static_cast<int>(line));
    // The handler gets the path as passed in, not the shortened module.
    if (g_handler) g_handler(file, line, expression);
    return false;
}
