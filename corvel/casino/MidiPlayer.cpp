/*
 * Drives the MCI sequencer with at most one open device per player. Play opens the file and hands
 * over to StartPlaying; Restart rewinds a device that is open and otherwise falls back to Play.
 * deviceId is nonzero just while a device is open, and a play, seek or status command that fails
 * closes it and leaves its code in mciError.
 */
#include "corvel/casino/MidiPlayer.h"

#include "platform/kernel/files.h"
#include "platform/kernel/path.h"
#include "platform/media/mci.h"

namespace corvel {

using namespace win;

MidiPlayer::MidiPlayer(const std::string& path)
{
    SetFile(path);
}

MidiPlayer::~MidiPlayer()
{
    Stop();
}

int MidiPlayer::SetFile(const std::string& path)
{
    std::FILE* f = win::fopen(path.c_str(), "rb");
    if (!f) {
        fileName.clear();
        state = 1;
        return 0;
    }
    std::fclose(f);
    fileName = path;
    return 1;
}

int MidiPlayer::Play()
{
    if (fileName.empty()) {
        state = 3;
        return 0;
    }
    if (deviceId)
        Stop();
    MCI_OPEN_PARMS open{};
    open.lpstrDeviceType = "sequencer";
    open.lpstrElementName = fileName.c_str();
    if (MCIERROR e = mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT,
                                    reinterpret_cast<DWORD_PTR>(&open))) {
        mciError = e;
        return 0;
    }
    deviceId = open.wDeviceID;
    MCI_STATUS_PARMS status{};
    status.dwItem = MCI_SEQ_STATUS_PORT;
    // Only the success of the query counts; the port it reports isn't looked at.
    if (MCIERROR e =
            mciSendCommand(deviceId, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&status))) {
        Stop();
        mciError = e;
        return 0;
    }
    return StartPlaying();
}

int MidiPlayer::StartPlaying()
{
    MCI_PLAY_PARMS play{};
    // Without MCI_WAIT the command returns at once, so 1 means started, not finished.
    if (MCIERROR e = mciSendCommand(deviceId, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&play))) {
        Stop();
        mciError = e;
        return 0;
    }
    return 1;
}

void MidiPlayer::Stop()
{
    if (deviceId) {
        mciSendCommand(deviceId, MCI_CLOSE, 0, 0);
        deviceId = 0;
    }
}

int MidiPlayer::Restart()
{
    if (!deviceId)
        return Play();
    if (MCIERROR e = mciSendCommand(deviceId, MCI_SEEK, MCI_SEEK_TO_START, 0)) {
        Stop();
        mciError = e;
        return 0;
    }
    return StartPlaying();
}

void MusicSlot::Set(std::unique_ptr<MidiPlayer> player)
{
    std::unique_ptr<MidiPlayer> old;
    std::lock_guard g(lock_);
    old = std::move(player_);
    player_ = std::move(player);
    // Deleting under the lock closes the old device before another thread can start the new
    // player.
    old.reset();
}

void MusicSlot::Stop()
{
    std::lock_guard g(lock_);
    if (player_)
        player_->Stop();
}

void MusicSlot::Restart()
{
    std::lock_guard g(lock_);
    if (player_)
        player_->Restart();
}

int MusicSlot::Play()
{
    std::lock_guard g(lock_);
    return player_ ? player_->Play() : 0;
}

bool MusicSlot::Empty()
{
    std::lock_guard g(lock_);
    return !player_;
}

} // namespace corvel
