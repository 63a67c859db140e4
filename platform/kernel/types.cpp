/*
 * Checks at compile time that message parameters can carry pointers and window handles.
 */
#include "platform/kernel/types.h"

static_assert(sizeof(win::WPARAM) == sizeof(void*));
static_assert(sizeof(win::HWND) == sizeof(win::LPARAM), "a window handle travels in lParam");
