// The betting commands, the click map, typed characters and the rules' part of a paint.
#include <algorithm>

#include "games/horse/HorseCommands.h"
#include "games/horse/HorseRules.h"
#include "games/horse/WagerEntry.h"
#include "games/horse/horse_layout.h"

namespace horse {

namespace {

// Pairs a speed command with its delay; SetSpeed takes both the new delay and the menu entries to
// update from this table.
struct SpeedEntry {
    int32_t command;
    int32_t delay;
};
constexpr SpeedEntry kSpeeds[] = {{CM_SLOW, kSpeedSlow}, {CM_AVERAGE, kSpeedAverage}, {CM_FAST, kSpeedFast}};
constexpr int32_t kVoiceCommands[] = {CM_VOICESON, CM_VOICESOFF};

} // namespace

// Both edges of a region count as inside, and where regions overlap the first in the map wins. The
// result 0 means no region was hit, so no region may use 0 as its command.
int32_t ClickCommand(int32_t x, int32_t y)
{
    for (const layout::ClickRegion& r : layout::kClickMap)
        if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom)
            return r.command;
    return 0;
}

void HorseRules::OnPaint()
{
    // The odds are drawn below, so a race has to be rolled before the first paint.
    if (!s_.raceSetUp) {
        ClearBets();
        RollRace();
    }
    screen_.DrawTrackAndOdds();
    if (s_.selectedPlayer != 0)
        screen_.DrawPlayersRow(s_.selectedPlayer);
}

void HorseRules::SetIntroDuration(int32_t ms)
{
    s_.introDuration = ms;
    s_.introPending = false;
}

void HorseRules::EvLButtonDown(int32_t x, int32_t y)
{
    if (int32_t command = ClickCommand(x, y))
        OnCommand(command);
}

void HorseRules::EvChar(char ch)
{
    // Keeps a sliding window of the last characters typed, as long as kHiddenKeys: the new one is
    // appended, then the oldest are dropped. The keys therefore match whatever was typed before
    // them, and clearing the window makes the whole sequence necessary again.
    s_.keptChars.push_back(ch);
    if (s_.keptChars.size() > kHiddenKeys.size())
        s_.keptChars.erase(0, s_.keptChars.size() - kHiddenKeys.size());
    if (s_.keptChars == kHiddenKeys) {
        screen_.MessageBox(kAboutText, "", MB_OK);
        s_.keptChars.clear();
    }
}

// The range tests and subtractions need the ids of each group to be consecutive and in order: the
// third player's id less CM_PLAYER1, plus 1, gives player 3. An id that fits no branch is ignored.
void HorseRules::OnCommand(int32_t id)
{
    if (id >= CM_PLAYER1 && id <= CM_PLAYER4) {
        ChoosePlayer(id - CM_PLAYER1 + 1);
    } else if (id >= CM_WAGER5 && id <= CM_WAGER10000) {
        SetFixedWager(id);
    } else if (id == CM_WAGEROTHER) {
        SetOtherWager();
    } else if (id >= CM_HORSE1 && id <= CM_HORSE8) {
        if (NeedPlayer()) {
            s_.horse[s_.selectedPlayer] = id - CM_HORSE1 + 1;
            screen_.DrawStatusPanel();
        }
    } else if (id >= CM_WIN && id <= CM_SHOW) {
        // The panel is redrawn even when the command is refused.
        if (NeedPlayer())
            s_.kind[s_.selectedPlayer] = id - CM_WIN + kWin;
        screen_.DrawStatusPanel();
    } else if (id == CM_THEYREOFF) {
        RunRace();
    } else if (id == CM_RESETRACE) {
        ResetRace();
    } else if (id >= CM_SLOW && id <= CM_FAST) {
        SetSpeed(id);
    } else if (id == CM_VOICESON || id == CM_VOICESOFF) {
        SetVoices(id);
    } else if (id == CM_QUIT) {
        screen_.CloseWindow();
    } else if (id == CM_INSTRUCTIONS) {
        screen_.OpenHelpContents(kHelpFile);
    } else if (id == CM_ABOUT) {
        screen_.MessageBox(kAboutText, "About", MB_OK);
    }
}

// Tells the user when no player is selected, so callers just return or skip the change on false.
bool HorseRules::NeedPlayer()
{
    if (s_.selectedPlayer != 0)
        return true;
    screen_.MessageBox("Must select a player first", "", MB_OK);
    return false;
}

void HorseRules::ChoosePlayer(int32_t player)
{
    s_.selectedPlayer = player;
    if (s_.account[player] >= kLeastToWager) {
        if (!s_.raceSetUp)
            SetUpRace(true);
        screen_.DrawPlayersRow(player);
        return;
    }
    // A refused player leaves nobody selected, even if another player was selected before.
    s_.selectedPlayer = 0;
    screen_.DrawPlayersRowPlain();
    screen_.MessageBox("Player has nothing to wager", "Out of Buck!", MB_OK);
}

void HorseRules::SetFixedWager(int32_t command)
{
    if (!NeedPlayer())
        return;
    int32_t p = s_.selectedPlayer;
    // The wager never exceeds the account: an amount of 500 with 300 left becomes 300.
    s_.wager[p] = std::min(WagerAmount(command), s_.account[p]);
    screen_.DrawStatusPanel();
}

void HorseRules::SetOtherWager()
{
    if (!NeedPlayer())
        return;
    // The dialog works on a copy, so any result but IDOK leaves the last entry and the wager as
    // they were.
    std::string text = s_.wagerEntry;
    if (screen_.RunOtherDialog(text) != IDOK) {
        screen_.MessageBox("Error executing TOtherDialog", "Error", MB_OK);
        return;
    }
    // The edit control takes no more than this; a longer text is cut as it would be.
    if (text.size() > kWagerEntryChars)
        text.resize(kWagerEntryChars);
    s_.wagerEntry = text;

    int32_t p = s_.selectedPlayer;
    s_.wager[p] = WagerFromEntry(text, s_.account[p]);
    if (s_.wager[p] == 0) {
        // A wager of nothing ends the player's turn.
        screen_.DrawPlayersRowPlain();
        s_.horse[p] = 0;
        s_.kind[p] = kNoKind;
        s_.selectedPlayer = 0;
    }
    // Drawn last because the panel reads the selection, horse and kind that may just have been
    // cleared.
    screen_.DrawStatusPanel();
}

void HorseRules::SetSpeed(int32_t command)
{
    // An id that is not in the table leaves the delay unchanged.
    for (const SpeedEntry& e : kSpeeds) {
        if (e.command == command)
            s_.speedDelay = e.delay;
    }
    // The entry in effect is the greyed one.
    for (const SpeedEntry& e : kSpeeds)
        screen_.EnableMenuItem(kSpeedPopup, e.command, e.command != command);
}

void HorseRules::SetVoices(int32_t command)
{
    s_.voicesOn = command == CM_VOICESON;
    for (int32_t c : kVoiceCommands)
        screen_.EnableMenuItem(kSoundPopup, c, c != command);
}

} // namespace horse
