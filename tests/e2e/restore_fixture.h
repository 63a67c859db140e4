// Restoring a saved game end to end: the module's folder copied for the test, a saved
// game written there from the savegame tool's description, and the road every restore
// takes (the module started hidden, its notice, the replay of the logs, the window shown).
// The description of an interrupted round is built from the server's real answers.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "lumbra/framework/testing/ExchangeRunner.h"
#include "platform/win/surface.h"
#include "tests/e2e/e2e_fixture.h"

namespace e2e {

inline constexpr const char* kRestoreNotice = "Lumbra Rududa - Restore old game";

// The packet log of a round interrupted after its deal: the texts of the server's answers
// to CLIENTINIT, BEGINPLAY and `deal`; nullopt when one went unanswered.
std::optional<std::vector<std::string>> DealAnswers(
    const std::function<std::optional<lumbra::testing::TagPairs>(const lumbra::testing::TagPairs&)>& exchange,
    const lumbra::testing::TagPairs& deal);

// A round interrupted after its requests were answered: no request outstanding (mode 2).
struct SavedRound {
    std::string game;                 // e.g. "CS"
    std::vector<std::string> buttons; // each "row step value"
    std::vector<std::string> packets; // the packet log
    std::string dataName;             // the server record's name, e.g. "CSDATA"

    // Its description for the savegame tool, with the server record's bytes.
    std::string Description(std::span<const uint8_t> record) const;
};

class RestoreFixture : public ModuleFixture {
protected:
    // The saved game of a description, as db_savef in `folder`.
    void SaveGame(const std::string& description);
    std::string SaveFile() const;
    // The window titled `title` is shown and the notice is gone.
    bool Shown(const std::string& title);
    // The texts of the module's message boxes so far.
    std::string Boxes();
    // Starts `program` of `folder` hidden with $1000, lets it replay behind its notice until
    // it has asked `replayed` again and the window titled `title` shows without a playback
    // error; the window, activated, in `game`.
    void ReplayBehindNotice(const std::string& program, const std::string& title, const std::string& replayed,
                            win::HWND& game);
    // A screenshot of the game's window; `origin` becomes where its 640x480 table stands.
    bool Shot(win::HWND game, win::Surface& shot);
    // A click at table point (x, y) (`origin` as the last shot found it).
    bool ClickTable(win::HWND game, int x, int y);

    std::string folder;
    win::POINT origin{0, 0};
};

} // namespace e2e
