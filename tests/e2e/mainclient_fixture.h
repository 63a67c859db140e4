// The main client end to end: an install folder of its own for each test (sprite sheet,
// hit map, modules below GAMES), the main client and its modules on a private desktop
// with virtual clocks, which the test moves on for every program it has seen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/desktop/automation.h"
#include "platform/win/surface.h"
#include "tests/e2e/e2e_fixture.h"

namespace e2e {

// The sheet's colours: the lobby background, the font's ink and the intro picture.
inline constexpr uint32_t kLobbyColour = 0x006030;
inline constexpr uint32_t kInkColour = 0xFFFF00;
inline constexpr uint32_t kIntroColour = 0x800000;

class MainClientFixture : public DesktopFixture {
protected:
    MainClientFixture();
    // Modules left behind by a main client that ended are stopped.
    ~MainClientFixture() override;

    // The install folder: res/, GAMES/ and whatever the main client writes.
    std::string Install() const { return install_; }
    // A module folder below GAMES with the program copied from the run-time tree (or an
    // absolute path) and a mod.inf; extra files are (name, text) pairs.
    void AddModule(const std::string& folder, const std::string& program, const std::string& exefile,
                   const std::vector<std::pair<std::string, std::string>>& extra = {});
    // The module of the run-time tree's lumbra/GAMES/<folder>, program and mod.inf as
    // built (its name, id and slot picture stand in the lobby).
    void AddBuiltModule(const std::string& folder, const std::string& program);
    win::desk::PrivateDesktop::Program StartMainClient();
    // The main client started, its intro left OFFLINE, the lobby showing $4000.00.
    void ToOfflineLobby();
    // The lobby's balance field shows the text.
    bool LobbyShows(const std::string& balance);

    // Moves every clock seen on by ms in 10 ms steps.
    void Advance(uint64_t ms);
    // Moves every clock seen on in 10 ms steps until pred holds or ms have passed.
    bool Until(const std::function<bool()>& pred, uint64_t ms);
    // Runs an automation call that needs the target to pump messages (a click or key) on
    // a connection of its own while the clocks move on.
    bool Drive(const std::function<bool(win::desk::Automation&)>& call, uint64_t ms = 2000);
    bool ClickPicture(int x, int y);
    // The intro picture is on the screen.
    bool IntroShown();

    win::HWND MainWindow();
    bool Visible(win::HWND w);
    win::DWORD PidOf(win::HWND w);
    bool Capture(win::Surface& out);
    // The picture's origin in the client area.
    win::POINT Origin(const win::Surface& shot) const;
    // A module's window taken, with where its centred 640x480 picture lies; false while it
    // cannot be taken or is smaller than the picture.
    bool Capture(win::HWND w, win::Surface& out);
    bool TableShot(win::HWND w, win::Surface& shot, win::POINT& origin);
    // A click at a point of a module window's client area, while the clocks move on.
    bool ClickAt(win::HWND w, int x, int y);
    // Whether the text in the lobby font stands at (x, y) of the picture over the lobby
    // background, within width pixels.
    bool ShowsText(const win::Surface& shot, int x, int y, int width, const std::string& text) const;
    // The main window's controls (the ONLINE road's fields and text boxes).
    std::vector<win::desk::ControlInfo> Controls();
    // A visible control of the main window holds the text.
    bool ControlShows(const std::string& text);
    // Typed into the main window, or a key pressed there, while the clocks move on.
    bool Type(const std::string& text);
    bool Key(win::UINT vk);
    // The login window's two fields are up.
    bool LoginShown();
    // Typed into the login window's two fields, then Enter.
    void TypeLogin(const std::string& login, const std::string& password);
    // The lobby shows the login name and the balance.
    bool LobbyOnline(const std::string& login, const std::string& balance);
    std::string ReadText(const std::string& relative) const;

    win::desk::PrivateDesktop::Program main;
    std::vector<win::DWORD> clocks;

private:
    std::string install_;
};

} // namespace e2e
