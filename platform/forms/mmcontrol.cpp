/*
 * Drives one MCI device by word, holding its id in device_, where 0 means closed. Command lowers
 * the word's case, sends the matching MCI message and leaves the result in error_. Device type and
 * file name are read when opening, so a change to either takes effect at the next "open".
 */
#include "platform/forms/mmcontrol.h"

#include <algorithm>
#include <cctype>

#include "platform/media/mci.h"

namespace forms {
namespace {

// An error number of our own for a word the control does not know.
constexpr unsigned kUnknownCommand = 0x7FFF;

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

MMControl::~MMControl()
{
    Close();
}

void MMControl::Open()
{
    // A device still open is closed first, or its id would be lost when the new one is stored.
    Close();
    win::MCI_OPEN_PARMS open;
    open.lpstrDeviceType = type_.c_str();
    open.lpstrElementName = file_.c_str();
    error_ = win::mciSendCommand(0, win::MCI_OPEN, win::MCI_OPEN_TYPE | win::MCI_OPEN_ELEMENT | win::MCI_WAIT,
                                 reinterpret_cast<win::DWORD_PTR>(&open));
    // After a failure device_ stays 0 from the Close above.
    if (error_ == 0)
        device_ = open.wDeviceID;
}

void MMControl::Close()
{
    if (!device_)
        return;
    win::MCI_GENERIC_PARMS p;
    error_ =
        win::mciSendCommand(device_, win::MCI_CLOSE, win::MCI_WAIT, reinterpret_cast<win::DWORD_PTR>(&p));
    device_ = 0;
}

void MMControl::Command(const std::string& word)
{
    std::string w = Lower(word);
    // Cleared before the device check, so "play" on a closed device returns with 0.
    error_ = 0;
    if (w == "open") {
        Open();
        return;
    }
    if (w == "close") {
        Close();
        return;
    }
    if (w != "prev" && w != "play" && w != "stop") {
        error_ = kUnknownCommand;
        return;
    }
    if (!device_)
        return;
    if (w == "prev") {
        win::MCI_SEEK_PARMS seek;
        error_ = win::mciSendCommand(device_, win::MCI_SEEK, win::MCI_SEEK_TO_START | win::MCI_WAIT,
                                     reinterpret_cast<win::DWORD_PTR>(&seek));
    } else if (w == "play") {
        win::MCI_PLAY_PARMS play;
        // Sent without MCI_WAIT, so the call returns while the sound plays on; Mode tells when it
        // has stopped.
        error_ = win::mciSendCommand(device_, win::MCI_PLAY, 0, reinterpret_cast<win::DWORD_PTR>(&play));
    } else {
        win::MCI_GENERIC_PARMS p;
        error_ =
            win::mciSendCommand(device_, win::MCI_STOP, win::MCI_WAIT, reinterpret_cast<win::DWORD_PTR>(&p));
    }
}

int MMControl::Mode() const
{
    if (!device_)
        return kModeNotOpen;
    win::MCI_STATUS_PARMS st;
    st.dwItem = win::MCI_STATUS_MODE;
    // A nonzero result is a failed query; it reads as not open and leaves error_ untouched.
    if (win::mciSendCommand(device_, win::MCI_STATUS, win::MCI_STATUS_ITEM,
                            reinterpret_cast<win::DWORD_PTR>(&st)))
        return kModeNotOpen;
    return static_cast<int>(st.dwReturn);
}

} // namespace forms
