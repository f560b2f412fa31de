/*
 * Keeps the one shared WindowHooks table, built on first use with empty slots.
 */
#include "display/window_hooks.h"

WindowHooks& WINDOW_Hooks()
{
    static WindowHooks hooks;
    return hooks;
}
