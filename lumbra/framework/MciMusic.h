// Background MIDI music through the MCI "sequencer" device: one tune at a time, played
// with notification so that it loops for as long as the program runs, paused while the
// program is inactive. Every call answers 1 whatever MCI says; a failure only leaves its
// code in lastError, and the music then simply does not play.
#pragma once

#include <array>

#include "platform/media/mmsystem.h"

namespace lumbra {

class MciMusic {
public:
    MciMusic() = default;
    ~MciMusic() { Close(); }
    MciMusic(const MciMusic&) = delete;
    MciMusic& operator=(const MciMusic&) = delete;

    int Play(win::HWND window, const char* file);
    int Close();
    // pause 1 pauses, 0 resumes, -1 toggles.
    int Pause(win::HWND window, int pause);
    // At each alive check: plays the tune again when it has ended (or pauses it again
    // when it should be paused); nothing after Close.
    int Check(win::HWND window, const char* file);
    // MM_MCINOTIFY (its lParam is the device): from the start again, unless paused.
    int OnNotify(win::HWND window, win::LPARAM device);
    // The MCI text of lastError (at most 200 characters); its code in *code when asked.
    const char* GetErrorText(win::MCIERROR* code = nullptr);

    win::MCIDEVICEID Device() const { return device_; }
    win::MCIERROR LastError() const { return lastError_; }
    bool Stopped() const { return stopped_; }
    bool Paused() const { return paused_; }
    win::DWORD Length() const { return length_; }

private:
    win::MCIERROR Status(win::DWORD item, win::DWORD_PTR& out);
    void AskLength();
    win::MCIERROR PlayFrom(win::HWND window, bool fromStart);

    win::MCIDEVICEID device_ = 0;
    win::MCIERROR lastError_ = 0;
    std::array<char, 201> errorText_{};
    bool stopped_ = true;
    bool paused_ = false;
    win::DWORD length_ = 0;
};

} // namespace lumbra
