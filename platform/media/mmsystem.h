// The multimedia layer's names and values: wave sound flags, MCI commands, flags,
// items, modes, notifications and errors, and the multimedia timer's records.
#pragma once

#include "platform/kernel/types.h"

namespace win {

using MMRESULT = UINT;
using MCIERROR = DWORD;
using MCIDEVICEID = UINT;

inline constexpr MMRESULT MMSYSERR_NOERROR = 0;
inline constexpr MMRESULT MMSYSERR_ERROR = 1;
inline constexpr MMRESULT MMSYSERR_INVALPARAM = 11;

// PlaySound and sndPlaySound. SND_RESOURCE carries the SND_MEMORY bit, so the
// resource test comes before the memory test.
inline constexpr DWORD SND_SYNC = 0x0000;
// SND_SYNC is zero and cannot be tested as a bit: a call is synchronous when this bit is absent.
inline constexpr DWORD SND_ASYNC = 0x0001;
inline constexpr DWORD SND_NODEFAULT = 0x0002;
inline constexpr DWORD SND_MEMORY = 0x0004;
inline constexpr DWORD SND_LOOP = 0x0008;
inline constexpr DWORD SND_NOSTOP = 0x0010;
inline constexpr DWORD SND_PURGE = 0x0040;
inline constexpr DWORD SND_APPLICATION = 0x0080;
inline constexpr DWORD SND_NOWAIT = 0x2000;
inline constexpr DWORD SND_ALIAS = 0x10000;
inline constexpr DWORD SND_FILENAME = 0x20000;
inline constexpr DWORD SND_RESOURCE = 0x40004;

// Posted to an MCI callback window when a command with MCI_NOTIFY completes.
inline constexpr UINT MM_MCINOTIFY = 0x03B9;
// What became of the command, sent as the wParam of MM_MCINOTIFY.
inline constexpr WPARAM MCI_NOTIFY_SUCCESSFUL = 0x0001;
inline constexpr WPARAM MCI_NOTIFY_SUPERSEDED = 0x0002;
inline constexpr WPARAM MCI_NOTIFY_ABORTED = 0x0004;
inline constexpr WPARAM MCI_NOTIFY_FAILURE = 0x0008;

// MCI commands.
inline constexpr UINT MCI_OPEN = 0x0803;
inline constexpr UINT MCI_CLOSE = 0x0804;
inline constexpr UINT MCI_PLAY = 0x0806;
inline constexpr UINT MCI_SEEK = 0x0807;
inline constexpr UINT MCI_STOP = 0x0808;
inline constexpr UINT MCI_PAUSE = 0x0809;
inline constexpr UINT MCI_SET = 0x080D;
inline constexpr UINT MCI_STATUS = 0x0814;
inline constexpr UINT MCI_RESUME = 0x0855;

// Flags common to every command.
inline constexpr DWORD MCI_NOTIFY = 0x00000001;
inline constexpr DWORD MCI_WAIT = 0x00000002;
inline constexpr DWORD MCI_FROM = 0x00000004;
inline constexpr DWORD MCI_TO = 0x00000008;

// Flags from here on belong to one command each and reuse the same bits: 0x100 is also
// MCI_SEEK_TO_START and MCI_STATUS_ITEM. Read them only once the command is known.
inline constexpr DWORD MCI_OPEN_SHAREABLE = 0x00000100;
inline constexpr DWORD MCI_OPEN_ELEMENT = 0x00000200;
inline constexpr DWORD MCI_OPEN_ALIAS = 0x00000400;
inline constexpr DWORD MCI_OPEN_TYPE = 0x00002000;

inline constexpr DWORD MCI_SEEK_TO_START = 0x00000100;
inline constexpr DWORD MCI_SEEK_TO_END = 0x00000200;

inline constexpr DWORD MCI_STATUS_ITEM = 0x00000100;
// The items are plain numbers, not bits: 3, the number of tracks, is not length and position
// together. Compare them for equality.
inline constexpr DWORD MCI_STATUS_LENGTH = 0x00000001;
inline constexpr DWORD MCI_STATUS_POSITION = 0x00000002;
inline constexpr DWORD MCI_STATUS_NUMBER_OF_TRACKS = 0x00000003;
inline constexpr DWORD MCI_STATUS_MODE = 0x00000004;
inline constexpr DWORD MCI_STATUS_READY = 0x00000007;
inline constexpr DWORD MCI_SEQ_STATUS_PORT = 0x00004003;
// Stands for the MIDI mapper in place of a port number; the string form answers "mapper" for it.
inline constexpr DWORD MCI_SEQ_MAPPER = 65535;

// Modes are numbers too, not flags. ModeText in mci_string.cpp holds their words, and a new mode
// without a case there reads as "not ready".
inline constexpr DWORD MCI_MODE_NOT_READY = 524;
inline constexpr DWORD MCI_MODE_STOP = 525;
inline constexpr DWORD MCI_MODE_PLAY = 526;
inline constexpr DWORD MCI_MODE_SEEK = 528;
inline constexpr DWORD MCI_MODE_PAUSE = 529;
inline constexpr DWORD MCI_MODE_OPEN = 530;

// Takes the place of a single device's id; "close all" passes it to MciClose. Ordinary ids are
// counted up from 1.
inline constexpr MCIDEVICEID MCI_ALL_DEVICE_ID = 0xFFFFFFFF;

// MCI errors (mciGetErrorString gives their texts).
inline constexpr MCIERROR MCIERR_BASE = 256;
// Errors are offsets from the base, so this one is 257. Success is 0, which lets callers write if
// (MCIERROR e = ...). A new code also needs a row in kErrors in mci_errors.cpp, or
// mciGetErrorString returns FALSE for it.
inline constexpr MCIERROR MCIERR_INVALID_DEVICE_ID = MCIERR_BASE + 1;
inline constexpr MCIERROR MCIERR_UNRECOGNIZED_KEYWORD = MCIERR_BASE + 3;
inline constexpr MCIERROR MCIERR_UNRECOGNIZED_COMMAND = MCIERR_BASE + 5;
inline constexpr MCIERROR MCIERR_HARDWARE = MCIERR_BASE + 6;
inline constexpr MCIERROR MCIERR_INVALID_DEVICE_NAME = MCIERR_BASE + 7;
inline constexpr MCIERROR MCIERR_DEVICE_OPEN = MCIERR_BASE + 9;
inline constexpr MCIERROR MCIERR_PARAM_OVERFLOW = MCIERR_BASE + 12;
inline constexpr MCIERROR MCIERR_MISSING_STRING_ARGUMENT = MCIERR_BASE + 13;
inline constexpr MCIERROR MCIERR_BAD_INTEGER = MCIERR_BASE + 14;
inline constexpr MCIERROR MCIERR_MISSING_PARAMETER = MCIERR_BASE + 17;
inline constexpr MCIERROR MCIERR_UNSUPPORTED_FUNCTION = MCIERR_BASE + 18;
inline constexpr MCIERROR MCIERR_FILE_NOT_FOUND = MCIERR_BASE + 19;
inline constexpr MCIERROR MCIERR_OUTOFRANGE = MCIERR_BASE + 26;
inline constexpr MCIERROR MCIERR_DEVICE_TYPE_REQUIRED = MCIERR_BASE + 31;
inline constexpr MCIERROR MCIERR_DUPLICATE_ALIAS = MCIERR_BASE + 33;
inline constexpr MCIERROR MCIERR_MISSING_DEVICE_NAME = MCIERR_BASE + 36;
inline constexpr MCIERROR MCIERR_NO_CLOSING_QUOTE = MCIERR_BASE + 38;
inline constexpr MCIERROR MCIERR_INVALID_FILE = MCIERR_BASE + 40;
inline constexpr MCIERROR MCIERR_NULL_PARAMETER_BLOCK = MCIERR_BASE + 41;
inline constexpr MCIERROR MCIERR_FILENAME_REQUIRED = MCIERR_BASE + 48;
inline constexpr MCIERROR MCIERR_EXTRA_CHARACTERS = MCIERR_BASE + 49;
inline constexpr MCIERROR MCIERR_SEQ_PORT_INUSE = MCIERR_BASE + 81;

// Parameter records of mciSendCommand, passed by address in its last argument.
struct MCI_GENERIC_PARMS {
    // The callback window, used with MCI_NOTIFY. Each command record below starts with this same
    // field, so keep it first in all of them.
    DWORD_PTR dwCallback = 0;
};
struct MCI_OPEN_PARMS {
    DWORD_PTR dwCallback = 0;
    // Filled in by the open command; later commands name the device by it.
    MCIDEVICEID wDeviceID = 0;
    LPCSTR lpstrDeviceType = nullptr;
    LPCSTR lpstrElementName = nullptr;
    LPCSTR lpstrAlias = nullptr;
};
struct MCI_PLAY_PARMS {
    DWORD_PTR dwCallback = 0;
    // Zero is a valid position, so the record cannot show whether a value was given: the flags
    // MCI_FROM and MCI_TO tell that.
    DWORD dwFrom = 0;
    DWORD dwTo = 0;
};
struct MCI_SEEK_PARMS {
    DWORD_PTR dwCallback = 0;
    // Goes with MCI_TO; the flags for start and end need no position.
    DWORD dwTo = 0;
};
struct MCI_STATUS_PARMS {
    DWORD_PTR dwCallback = 0;
    // The answer, wide enough for a pointer. The question goes in dwItem.
    DWORD_PTR dwReturn = 0;
    DWORD dwItem = 0;
    DWORD dwTrack = 0;
};

// The multimedia timer.
using LPTIMECALLBACK = void (*)(UINT timerId, UINT msg, DWORD_PTR user, DWORD_PTR dw1, DWORD_PTR dw2);
struct TIMECAPS {
    // In milliseconds; timeGetDevCaps fills in both limits, 1 and 1000000.
    UINT wPeriodMin = 0;
    UINT wPeriodMax = 0;
};
inline constexpr MMRESULT TIMERR_NOERROR = 0;
// Returned for a period out of range or one that was never begun. An unknown timer id gives
// MMSYSERR_INVALPARAM instead.
inline constexpr MMRESULT TIMERR_NOCANDO = 97;
// Zero, like TIME_CALLBACK_FUNCTION, so it cannot be tested with &. timeSetEvent looks at
// TIME_PERIODIC alone and treats its absence as one-shot.
inline constexpr UINT TIME_ONESHOT = 0x0000;
inline constexpr UINT TIME_PERIODIC = 0x0001;
inline constexpr UINT TIME_CALLBACK_FUNCTION = 0x0000;
inline constexpr UINT TIME_KILL_SYNCHRONOUS = 0x0100;

} // namespace win
