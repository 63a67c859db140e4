// A HorseScreen that draws nothing: it records every call, answers boxes and the wager
// dialog from a script, and records waits instead of waiting.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "games/horse/HorseScreen.h"

namespace horse {

class RecordingHorseScreen : public HorseScreen {
public:
    struct Box {
        std::string text, caption;
        uint32_t style;
    };
    struct Sound {
        HorseSound sound;
        PlayMode mode;
        bool operator==(const Sound&) const = default;
    };
    struct Move {
        int32_t horse, frame, x;
        bool operator==(const Move&) const = default;
    };
    struct Board {
        PlaceOrder order;
        int32_t lines;
        bool retile;
    };
    struct Payoff {
        std::string text;
        int32_t x, y;
    };
    struct MenuItem {
        int32_t popup, command;
        bool enabled;
        bool operator==(const MenuItem&) const = default;
    };
    struct DialogAnswer {
        int32_t end;
        std::string text;
    };

    // Scripted answers, used up in order. Without one a box answers IDOK (IDYES for a
    // Yes/No box) and the dialog ends with "Ok" leaving its text as it was offered.
    std::deque<int32_t> boxAnswers;
    std::deque<DialogAnswer> dialogAnswers;

    // What was called.
    std::vector<Box> boxes;
    std::vector<Sound> sounds;
    int32_t soundStops = 0;
    std::vector<int32_t> waits;
    std::vector<Move> erased; // frame unused
    std::vector<Move> drawn;
    std::vector<Board> boards;
    std::vector<InquiryLook> signs;
    std::vector<Payoff> payoffs;
    std::vector<MenuItem> menu;
    std::vector<std::string> dialogOffers; // the text each dialog opened with
    std::vector<std::string> helpOpened;
    std::vector<int32_t> highlightedRows;
    int32_t trackDraws = 0;
    int32_t statusPanels = 0;
    int32_t plainRows = 0;
    int32_t closes = 0;
    // The name of every call in order, when keepLog is set.
    bool keepLog = false;
    std::vector<std::string> log;

    // Forgets every record; the scripts stay.
    void Clear();

    void DrawTrackAndOdds() override;
    void DrawPlayersRow(int32_t player) override;
    void DrawPlayersRowPlain() override;
    void DrawStatusPanel() override;
    void EraseHorse(int32_t horse, int32_t x) override;
    void DrawHorse(int32_t horse, int32_t frame, int32_t x) override;
    void DrawRunningBoard(const PlaceOrder& order, int32_t lines, bool retile) override;
    void DrawInquirySign(InquiryLook look) override;
    void DrawPayoff(std::string_view text, int32_t x, int32_t y) override;
    void PlaySound(HorseSound sound, PlayMode mode) override;
    void StopSound() override;
    void Wait(int32_t ms) override;
    int32_t MessageBox(std::string_view text, std::string_view caption, uint32_t style) override;
    int32_t RunOtherDialog(std::string& text) override;
    void EnableMenuItem(int32_t popupPosition, int32_t command, bool enabled) override;
    void OpenHelpContents(std::string_view helpFile) override;
    void CloseWindow() override;

private:
    void Log(std::string entry);
};

} // namespace horse
