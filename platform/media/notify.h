// Where MCI notifications go: PostMessage to the callback window, or a sink that a
// test installs. The one place of this library that posts window messages.
#pragma once

#include <functional>
#include <string>

#include "platform/media/mmsystem.h"

namespace win::media {

using NotifySink = std::function<void(HWND, UINT, WPARAM, LPARAM)>;

// Replaces PostMessage for notifications; an empty sink restores it.
void SetNotifySink(NotifySink sink);

// Posts MM_MCINOTIFY (wParam the code, lParam the device id) to a non-null window.
void PostNotify(HWND window, WPARAM code, MCIDEVICEID device, const std::string& element);

} // namespace win::media
