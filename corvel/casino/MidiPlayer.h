// The casino's background music: one MIDI file on the MCI "sequencer", played once from
// its beginning, stopped while a game runs and played again from the start after it.
// MusicSlot holds the program's one player behind a lock, so the game watchers' Stop and
// Restart never reach a player the lobby has replaced or deleted.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/media/mmsystem.h"

namespace corvel {

class MidiPlayer {
public:
    explicit MidiPlayer(const std::string& path);
    ~MidiPlayer();
    MidiPlayer(const MidiPlayer&) = delete;
    MidiPlayer& operator=(const MidiPlayer&) = delete;

    // 1 when the file can be read (it is taken), else 0 with state 1.
    int SetFile(const std::string& path);
    int Play();
    void Stop();
    int Restart();

    std::string fileName;
    int state = 0; // 0 fine, 1 file not found, 3 play without a file
    win::MCIERROR mciError = 0;
    win::MCIDEVICEID deviceId = 0;

private:
    int StartPlaying();
};

class MusicSlot {
public:
    // Replaces the player (the old one is stopped and deleted under the lock).
    void Set(std::unique_ptr<MidiPlayer> player);
    void Clear() { Set(nullptr); }
    // Calls on the current player; nothing when there is none.
    void Stop();
    void Restart();
    int Play();
    bool Empty();

private:
    std::mutex lock_;
    std::unique_ptr<MidiPlayer> player_;
};

} // namespace corvel
