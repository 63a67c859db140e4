// The MCI "sequencer" (MIDI) and "waveaudio" devices, by command records and by
// command strings. Times are milliseconds.
#pragma once

#include "platform/media/mmsystem.h"

namespace win {

// dwParam is the address of the command's parameter record (MCI_OPEN_PARMS, ...).
MCIERROR mciSendCommand(MCIDEVICEID IDDevice, UINT uMsg, DWORD_PTR fdwCommand, DWORD_PTR dwParam);
// "open x type sequencer alias y", "play y notify", "status y mode", "close y", ...
// hwndCallback receives MM_MCINOTIFY for a command with "notify".
MCIERROR mciSendString(LPCSTR lpstrCommand, LPSTR lpstrReturnString, UINT uReturnLength, HWND hwndCallback);
BOOL mciGetErrorString(MCIERROR mcierr, LPSTR pszText, UINT cchText);

} // namespace win
