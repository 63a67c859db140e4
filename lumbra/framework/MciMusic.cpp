/*
 * Loops one MIDI file by sending commands to the MCI sequencer. Play opens the device and starts
 * it with notification; OnNotify restarts the same device when the end is reported, and Check
 * opens the file afresh if it finds the tune no longer playing. The methods share device_, where 0
 * means that none is open, and lastError_, which keeps the latest failure and is not cleared by a
 * later success.
 */
#include "lumbra/framework/MciMusic.h"

#include "platform/media/mci.h"

namespace lumbra {

namespace {
win::DWORD_PTR Param(void* record)
{
    return reinterpret_cast<win::DWORD_PTR>(record);
}
} // namespace

win::MCIERROR MciMusic::Status(win::DWORD item, win::DWORD_PTR& out)
{
    win::MCI_STATUS_PARMS status;
    status.dwItem = item;
    const win::MCIERROR err =
        win::mciSendCommand(device_, win::MCI_STATUS, win::MCI_STATUS_ITEM, Param(&status));
    out = status.dwReturn;
    return err;
}

// A failed query keeps the earlier length, and Check goes on comparing with that.
void MciMusic::AskLength()
{
    win::DWORD_PTR length = 0;
    if (const win::MCIERROR err = Status(win::MCI_STATUS_LENGTH, length))
        lastError_ = err;
    else
        length_ = static_cast<win::DWORD>(length);
}

win::MCIERROR MciMusic::PlayFrom(win::HWND window, bool fromStart)
{
    win::MCI_PLAY_PARMS play;
    play.dwCallback = reinterpret_cast<win::DWORD_PTR>(window);
    // With MCI_NOTIFY the command returns at once, and MM_MCINOTIFY is posted to the window in
    // dwCallback later.
    win::DWORD flags = win::MCI_NOTIFY;
    // Without MCI_FROM the device plays on from its present position, which is how Pause resumes a
    // tune; OnNotify passes true to begin again at 0.
    if (fromStart) {
        play.dwFrom = 0;
        flags |= win::MCI_FROM;
    }
    return win::mciSendCommand(device_, win::MCI_PLAY, flags, Param(&play));
}

int MciMusic::Play(win::HWND window, const char* file)
{
    // One device at a time: a tune still open is closed first.
    Close();
    win::MCI_OPEN_PARMS open;
    open.lpstrDeviceType = "sequencer";
    open.lpstrElementName = file;
    // MCI_WAIT holds the call until the file is open, so the device id can be used straight after.
    if (const win::MCIERROR err = win::mciSendCommand(
            0, win::MCI_OPEN, win::MCI_OPEN_TYPE | win::MCI_OPEN_ELEMENT | win::MCI_WAIT, Param(&open))) {
        lastError_ = err;
        return 1;
    }
    device_ = open.wDeviceID;
    if (const win::MCIERROR err = PlayFrom(window, false)) {
        lastError_ = err;
        // A tune that opens but cannot start is closed again, and the zeroed id makes Pause, Check
        // and OnNotify return at once.
        win::mciSendCommand(device_, win::MCI_CLOSE, 0, 0);
        device_ = 0;
        return 1;
    }
    AskLength();
    paused_ = false;
    stopped_ = false;
    return 1;
}

int MciMusic::Close()
{
    if (!device_)
        return 1;
    // A failed close keeps the id, so that a later Close can try again.
    if (const win::MCIERROR err = win::mciSendCommand(device_, win::MCI_CLOSE, 0, 0)) {
        lastError_ = err;
        return 1;
    }
    device_ = 0;
    stopped_ = true;
    return 1;
}

int MciMusic::Pause(win::HWND window, int pause)
{
    if (!device_)
        return 1;
    // The toggle goes by paused_, the state last reached here, and not by the device's mode: -1
    // while paused_ is false becomes 1.
    if (pause == -1)
        pause = paused_ ? 0 : 1;
    win::DWORD_PTR mode = 0;
    if (const win::MCIERROR err = Status(win::MCI_STATUS_MODE, mode)) {
        lastError_ = err;
        return 1;
    }
    // The device is asked for its mode first, so a request that does not fit it, such as pausing a
    // tune that has run out, changes nothing. paused_ follows only a command that succeeded.
    if (pause && mode == win::MCI_MODE_PLAY) {
        win::MCI_GENERIC_PARMS generic;
        if (const win::MCIERROR err = win::mciSendCommand(device_, win::MCI_PAUSE, 0, Param(&generic)))
            lastError_ = err;
        else
            paused_ = true;
    } else if (!pause && mode == win::MCI_MODE_PAUSE) {
        if (const win::MCIERROR err = PlayFrom(window, false))
            lastError_ = err;
        else
            paused_ = false;
    }
    return 1;
}

int MciMusic::Check(win::HWND window, const char* file)
{
    if (!device_ || stopped_)
        return 1;
    win::DWORD_PTR position = 0, mode = 0;
    if (const win::MCIERROR err = Status(win::MCI_STATUS_POSITION, position)) {
        lastError_ = err;
        return 1;
    }
    if (const win::MCIERROR err = Status(win::MCI_STATUS_MODE, mode)) {
        lastError_ = err;
        return 1;
    }
    // With a length of 9000, a playing device at position 4000 needs nothing. At 9000, or in
    // another mode, the code below decides between pausing and replaying.
    if (position < length_ && mode == win::MCI_MODE_PLAY)
        return 1;
    if (paused_) {
        if (mode != win::MCI_MODE_PAUSE) {
            win::MCI_GENERIC_PARMS generic;
            if (const win::MCIERROR err = win::mciSendCommand(device_, win::MCI_PAUSE, 0, Param(&generic)))
                lastError_ = err;
        }
        return 1;
    }
    // Play closes the old device and opens the file again, so the tune starts from its beginning
    // and its length is asked anew.
    return Play(window, file);
}

int MciMusic::OnNotify(win::HWND window, win::LPARAM device)
{
    // A notice can arrive after its device was closed or replaced; comparing the ids drops it.
    if (!device_ || static_cast<win::MCIDEVICEID>(device) != device_ || paused_)
        return 1;
    if (const win::MCIERROR err = PlayFrom(window, true)) {
        lastError_ = err;
        return 1;
    }
    AskLength();
    return 1;
}

const char* MciMusic::GetErrorText(win::MCIERROR* code)
{
    // If MCI has no text for the code, the result is an empty string. The returned pointer is into
    // this object and its text is overwritten by the next call.
    errorText_[0] = '\0';
    win::mciGetErrorString(lastError_, errorText_.data(), static_cast<win::UINT>(errorText_.size()));
    if (code)
        *code = lastError_;
    return errorText_.data();
}

} // namespace lumbra
