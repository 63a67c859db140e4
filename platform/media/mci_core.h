// The MCI devices' commands, shared by the record form (mciSendCommand) and the string
// form (mciSendString). `notify` is the callback window when the command asked for a
// notification (null: none asked, or nowhere to post it).
#pragma once

#include <optional>
#include <string>

#include "platform/media/mmsystem.h"

namespace win::media {

struct MciOpenRequest {
    std::string type;    // "sequencer" or "waveaudio"; empty: from the element's extension
    std::string element; // the file; empty for a device without one
    std::string alias;
};

enum class SeekTarget { Start, End, Position };

MCIERROR MciOpen(const MciOpenRequest& req, MCIDEVICEID& id, bool notify, HWND window);
MCIERROR MciPlay(MCIDEVICEID id, std::optional<DWORD> from, std::optional<DWORD> to, bool notify, HWND window,
                 bool wait);
MCIERROR MciPause(MCIDEVICEID id, bool notify, HWND window);
MCIERROR MciResume(MCIDEVICEID id, bool notify, HWND window);
MCIERROR MciStop(MCIDEVICEID id, bool notify, HWND window);
MCIERROR MciSeek(MCIDEVICEID id, SeekTarget target, DWORD to, bool notify, HWND window);
MCIERROR MciClose(MCIDEVICEID id, bool notify, HWND window);
MCIERROR MciStatus(MCIDEVICEID id, DWORD item, DWORD_PTR& value);
// The device that a command string names (its alias, or its element without one).
std::optional<MCIDEVICEID> MciFind(const std::string& name);

} // namespace win::media
