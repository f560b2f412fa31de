// The process-wide interface state.
#include "base/globals.h"

GlobalClass* globals = nullptr;

GlobalClass::GlobalClass() = default;
GlobalClass::~GlobalClass() = default;
