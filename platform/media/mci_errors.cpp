/*
 * Turns an MCI error code into a sentence for a message box. The texts sit in one constant table,
 * which mciGetErrorString searches from the top for the code and copies into the caller's buffer,
 * cut short where the buffer is too small. No state is kept between calls.
 */
#include <algorithm>
#include <cstring>

#include "platform/media/mci.h"

namespace win {
namespace {

// One row of the table. Codes are matched by value, so the order of the rows does not matter, but
// a code without a row has no text.
struct ErrorText {
    MCIERROR code;
    const char* text;
};

// Worded for the player who may see them in a message box.
const ErrorText kErrors[] = {
    {0, "The command completed."},
    {MCIERR_INVALID_DEVICE_ID, "The device identifier does not name an open device."},
    {MCIERR_UNRECOGNIZED_KEYWORD, "The command holds a word the device does not know."},
    {MCIERR_UNRECOGNIZED_COMMAND, "The device does not know this command."},
    {MCIERR_HARDWARE, "The sound hardware reported a fault."},
    {MCIERR_INVALID_DEVICE_NAME, "No open device or device type goes by this name."},
    {MCIERR_DEVICE_OPEN, "The device is already open."},
    {MCIERR_MISSING_STRING_ARGUMENT, "A word of the command needs a value after it."},
    {MCIERR_BAD_INTEGER, "A number in the command is not a valid number."},
    {MCIERR_MISSING_PARAMETER, "The command needs a parameter that was not given."},
    {MCIERR_UNSUPPORTED_FUNCTION, "The device cannot do what the command asks."},
    {MCIERR_FILE_NOT_FOUND, "The file cannot be found."},
    {MCIERR_OUTOFRANGE, "A position lies outside the recording."},
    {MCIERR_DEVICE_TYPE_REQUIRED, "Say which type of device should open this file."},
    {MCIERR_DUPLICATE_ALIAS, "Another open device already uses this alias."},
    {MCIERR_MISSING_DEVICE_NAME, "The command names no device."},
    {MCIERR_NO_CLOSING_QUOTE, "A quoted text in the command has no closing quote."},
    {MCIERR_INVALID_FILE, "The file is damaged or is not in a format the device plays."},
    {MCIERR_NULL_PARAMETER_BLOCK, "The command was given no parameter record."},
    {MCIERR_PARAM_OVERFLOW, "The answer does not fit the buffer given for it."},
    {MCIERR_FILENAME_REQUIRED, "The device has no file to play."},
    {MCIERR_EXTRA_CHARACTERS, "The command has text after its end."},
    {MCIERR_SEQ_PORT_INUSE, "The MIDI device is busy: another sequencer is open."},
};

} // namespace

BOOL mciGetErrorString(MCIERROR mcierr, LPSTR pszText, UINT cchText)
{
    // A buffer of size 0 has no room even for the terminator, and cchText - 1 below would wrap
    // round to a huge count.
    if (!pszText || cchText == 0)
        return FALSE;
    // An unknown code thus leaves an empty string rather than the buffer's old contents.
    pszText[0] = '\0';
    for (const auto& e : kErrors) {
        if (e.code == mcierr) {
            // One place is kept for the terminator: with cchText 10, at most 9 characters are
            // copied. A shortened text still returns TRUE.
            size_t n = std::min<size_t>(std::strlen(e.text), cchText - 1);
            std::memcpy(pszText, e.text, n);
            pszText[n] = '\0';
            return TRUE;
        }
    }
    return FALSE;
}

} // namespace win
