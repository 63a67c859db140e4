// A card table module played from the main client's lobby OFFLINE: its install, the
// start from the lobby's first slot, screenshots of its table with the origin taken from
// the shot's size, clicks on its button rows, what its sheet and font show where (the
// region checker of screen_checks.h), its sound log, and Exit back to the lobby.
#pragma once

#include <functional>
#include <string>

#include "lumbra/framework/BitmapFont.h"
#include "lumbra/framework/ButtonTable.h"
#include "lumbra/framework/Dib.h"
#include "platform/win/surface.h"
#include "tests/e2e/mainclient_fixture.h"

namespace e2e {

class ModuleTableFixture : public MainClientFixture {
protected:
    // The module's folder below GAMES, its program there and the title of its window.
    ModuleTableFixture(std::string folder, std::string program, std::string title, lumbra::BitmapFont font,
                       win::POINT spriteKeyPixel);

    // Installs the module with its mod.inf, starts the main client, goes OFFLINE and
    // clicks the lobby's first slot: true once the table is up and active.
    bool OpenFromLobby();
    bool Shot(win::Surface& shot);
    bool UntilShot(win::Surface& shot, const std::function<bool(const win::Surface&)>& pred, int tries = 80);
    bool Click(const lumbra::ButtonRow& r);
    bool ClickAt(int x, int y);
    // The share of the sheet's w x h picture at (sx, sy), its sprite key left out, that the
    // table shows at (x, y).
    double Shows(const win::Surface& shot, int sx, int sy, int w, int h, int x, int y) const;
    // The row's enabled look (from the sheet) stands at its place.
    bool Enabled(const win::Surface& shot, const lumbra::ButtonRow& r) const;
    // The field shows the text in the module's font.
    bool ShowsText(const win::Surface& shot, const std::string& text, int x, int y, int w, int h) const;
    // The module's sound log ("kind text" lines).
    std::string Sounds();
    // Exit pressed and the question answered OK: true once the lobby is back.
    bool ExitToLobby(const lumbra::ButtonRow& exit);
    // <name>_E2E_SHOTS names a folder that keeps pictures for a look at them.
    void Keep(const win::Surface& shot, const std::string& name) const;
    std::string ModuleBoxes() { return ReadText("GAMES/" + folder + "/boxes.log"); }

    std::string folder, program, title;
    lumbra::BitmapFont font;
    win::POINT spriteKeyPixel;
    lumbra::Dib sheet;
    win::HWND table = nullptr;
    win::HWND lobby = nullptr;
    win::DWORD pid = 0;
    win::POINT origin{0, 0};
};

} // namespace e2e
