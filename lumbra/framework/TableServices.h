// What every card table does for its client the same way: the sounds, boxes, posted
// commands and settings reached through the module's TableOutside, the status line's
// texts, and the button log and replay of the module's Playback. A game's table derives
// from TableServices<its ClientHost> and adds its own buttons, chips and mouse handling.
// Header only (the hosts differ per game); each piece may stay null in tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "lumbra/framework/AnteLog.h"
#include "lumbra/framework/Playback.h"
#include "lumbra/framework/StatusLine.h"

namespace lumbra {

struct TableOutside {
    std::function<void(const char* file, int wait, int kind)> playWave;
    std::function<int(const char* text, const char* caption, unsigned type)> box;
    // The options dialog; false when it cannot be shown.
    std::function<bool()> showOptions;
    std::function<void()> postHelp;
    std::function<void()> postClose;
    // The shell's PressButton (it holds presses back while a replay runs); unset presses
    // the row at once.
    std::function<void(int row)> pressButton;
    std::function<void()> writeCasinoCfg;
    std::function<std::string()> modeText;

    // The options dialog; false when there is none or it cannot be shown.
    bool ShowOptions() const { return showOptions && showOptions(); }
    // Help and close posted to the window; nothing without one (tests).
    void PostHelp() const
    {
        if (postHelp)
            postHelp();
    }
    void PostClose() const
    {
        if (postClose)
            postClose();
    }
};

// What a card table's client asks of its host the same way in every game; a game's
// ClientHost derives from it and adds its own (the money display, the game's switches).
class CardTableHost : public PseudoButtons {
public:
    virtual ~CardTableHost() = default;
    // The account's mode text in the status corner.
    virtual void PrintModeMsg() = 0;
    // The sticky status message ("" empties it).
    virtual void SetStatusMsg(const char* text) = 0;
    virtual void DisableGameButtons() = 0;
    virtual void EnableButton(int row) = 0;
    virtual void DrawButtons() = 0;
    // A sound by file name: kind kWaveVoice or kWaveEffect, wait 1 to wait for its end.
    virtual void PlayWave(const char* file, int wait, int kind) = 0;
    // A message box owned by the main window: IDOK, IDCANCEL, IDYES (6), IDNO (7).
    virtual int Box(const char* text, const char* caption, unsigned type) = 0;
    // Rududa.cfg written back.
    virtual void WriteCasinoCfg() = 0;
    // The game record's "Enable new game button" switch.
    virtual bool NewGameButtonOption() = 0;
    // The button log and replay.
    virtual void Replay(int32_t step) = 0;
    int32_t TakeButton(int32_t button) override = 0;
    void AddButton(int32_t button, int32_t step) override = 0;
    // A replayed pseudo button out of range; the table reports it, a test may ignore it.
    void PlaybackError(const char*) override {}
};

template <class Host> class TableServices : public Host {
public:
    // The game's server tag names it in playback error reports.
    TableServices(TableOutside outside, const char* serverTag)
        : outside(std::move(outside)), serverTag(serverTag)
    {
    }

    // The last sticky status text handed to the status line.
    const std::string& Status() const { return status; }

    void PrintModeMsg() override
    {
        if (statusLine && outside.modeText)
            statusLine->PrintModeMsg(outside.modeText().c_str());
    }
    void SetStatusMsg(const char* text) override
    {
        status = text;
        if (statusLine)
            statusLine->SetStatusMsg("%s", text);
    }
    void PlayWave(const char* file, int wait, int kind) override
    {
        if (outside.playWave)
            outside.playWave(file, wait, kind);
    }
    int Box(const char* text, const char* caption, unsigned type) override
    {
        return outside.box ? outside.box(text, caption, type) : 1;
    }
    void WriteCasinoCfg() override
    {
        if (outside.writeCasinoCfg)
            outside.writeCasinoCfg();
    }
    void Replay(int32_t step) override
    {
        if (playback)
            playback->btnPlaybackClient.Replay(step);
    }
    int32_t TakeButton(int32_t button) override
    {
        return playback ? playback->btnPlaybackClient.TakeButton(button) : 0;
    }
    void AddButton(int32_t button, int32_t step) override
    {
        if (playback)
            playback->btnLogClient.AddButton(button, step);
    }
    void PlaybackError(const char* text) override
    {
        if (playback)
            playback->ReportPlaybackError(text, 0, serverTag, 0, 0);
    }

protected:
    TableOutside outside;
    const char* serverTag;
    StatusLine* statusLine = nullptr;
    Playback* playback = nullptr;
    std::string status;
};

} // namespace lumbra
