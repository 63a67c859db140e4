/*
 * Stands in for the real screen by storing the arguments of a call or counting it, then passing a
 * line to Log. The separate records keep order only within one kind of call; log shows the order
 * across kinds, but only while keepLog is set. MessageBox and RunOtherDialog also steer the
 * caller, taking their results from the front of the scripted queues.
 */
#include "games/horse/fake/RecordingHorseScreen.h"

#include <utility>

namespace horse {

// keepLog keeps its setting, so logging carries on after the log is emptied.
void RecordingHorseScreen::Clear()
{
    boxes.clear();
    sounds.clear();
    soundStops = 0;
    waits.clear();
    erased.clear();
    drawn.clear();
    boards.clear();
    signs.clear();
    payoffs.clear();
    menu.clear();
    dialogOffers.clear();
    helpOpened.clear();
    highlightedRows.clear();
    trackDraws = statusPanels = plainRows = closes = 0;
    log.clear();
}

void RecordingHorseScreen::Log(std::string entry)
{
    if (keepLog)
        log.push_back(std::move(entry));
}

void RecordingHorseScreen::DrawTrackAndOdds()
{
    ++trackDraws;
    Log("DrawTrackAndOdds");
}

void RecordingHorseScreen::DrawPlayersRow(int32_t player)
{
    highlightedRows.push_back(player);
    Log("DrawPlayersRow " + std::to_string(player));
}

void RecordingHorseScreen::DrawPlayersRowPlain()
{
    ++plainRows;
    Log("DrawPlayersRowPlain");
}

void RecordingHorseScreen::DrawStatusPanel()
{
    ++statusPanels;
    Log("DrawStatusPanel");
}

void RecordingHorseScreen::EraseHorse(int32_t horse, int32_t x)
{
    // Move is shared with DrawHorse, so the frame is filled with 0.
    erased.push_back({horse, 0, x});
    Log("EraseHorse");
}

void RecordingHorseScreen::DrawHorse(int32_t horse, int32_t frame, int32_t x)
{
    drawn.push_back({horse, frame, x});
    Log("DrawHorse");
}

void RecordingHorseScreen::DrawRunningBoard(const PlaceOrder& order, int32_t lines, bool retile)
{
    // The order is stored by value, so each entry shows the board as it was at that call.
    boards.push_back({order, lines, retile});
    Log("DrawRunningBoard");
}

void RecordingHorseScreen::DrawInquirySign(InquiryLook look)
{
    signs.push_back(look);
    Log("DrawInquirySign");
}

void RecordingHorseScreen::DrawPayoff(std::string_view text, int32_t x, int32_t y)
{
    payoffs.push_back({std::string(text), x, y});
    Log("DrawPayoff " + std::string(text));
}

void RecordingHorseScreen::PlaySound(HorseSound sound, PlayMode mode)
{
    sounds.push_back({sound, mode});
    // The log line has only the file name; the play mode is found in sounds.
    Log("PlaySound " + std::string(SoundFile(sound)));
}

void RecordingHorseScreen::StopSound()
{
    ++soundStops;
    Log("StopSound");
}

void RecordingHorseScreen::Wait(int32_t ms)
{
    waits.push_back(ms);
    Log("Wait " + std::to_string(ms));
}

int32_t RecordingHorseScreen::MessageBox(std::string_view text, std::string_view caption, uint32_t style)
{
    boxes.push_back({std::string(text), std::string(caption), style});
    Log("MessageBox " + std::string(text));
    // A scripted answer is returned whatever the box's style, so the script must match the order
    // of the boxes.
    if (!boxAnswers.empty()) {
        int32_t answer = boxAnswers.front();
        boxAnswers.pop_front();
        return answer;
    }
    // Compares the whole style: MB_YESNO combined with another flag would answer IDOK. For
    // SettleBets' "Play again" box the default IDYES means 0, play on; a scripted IDNO makes it
    // return 1.
    return style == MB_YESNO ? IDYES : IDOK;
}

int32_t RecordingHorseScreen::RunOtherDialog(std::string& text)
{
    // Recorded before the answer overwrites text.
    dialogOffers.push_back(text);
    Log("RunOtherDialog");
    if (dialogAnswers.empty())
        return IDOK;
    DialogAnswer a = std::move(dialogAnswers.front());
    dialogAnswers.pop_front();
    // The text is replaced whatever end code the answer holds, so a scripted cancel changes it
    // too.
    text = std::move(a.text);
    return a.end;
}

void RecordingHorseScreen::EnableMenuItem(int32_t popupPosition, int32_t command, bool enabled)
{
    menu.push_back({popupPosition, command, enabled});
    Log("EnableMenuItem");
}

void RecordingHorseScreen::OpenHelpContents(std::string_view helpFile)
{
    helpOpened.emplace_back(helpFile);
    Log("OpenHelpContents");
}

void RecordingHorseScreen::CloseWindow()
{
    // Only counted: the caller runs on after the close.
    ++closes;
    Log("CloseWindow");
}

} // namespace horse
