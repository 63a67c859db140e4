// The lobby's tests: the stand-in game (corvel-stubgame) installed under the games'
// program names in the copy of the corvel folder, the lobby's mouse and pixels, and what
// the stand-in wrote about how it was started.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/automation.h"
#include "platform/gdi/bmp_file.h"
#include "platform/gdi/screenshot.h"
#include "tests/e2e/casino_fixture.h"

namespace e2e {

class CasinoLobbyFixture : public CasinoFixture {
protected:
    // The stand-in installed as "vetrel" (kind 1).
    CasinoLobbyFixture();
    // Lets every stand-in still running end.
    ~CasinoLobbyFixture() override;

    // The stand-in under a program's name (a bare name as the folder holds it), in the
    // place of the program the copy may hold.
    void InstallStub(const std::string& name);
    bool Mouse(win::desk::MouseAction action, int x, int y);
    // The pointer moved there, then a click.
    bool ClickAt(int x, int y)
    {
        return Mouse(win::desk::MouseAction::Move, x, y) && Mouse(win::desk::MouseAction::Click, x, y);
    }
    bool Capture(win::Surface& out);
    static uint32_t Pixel(const win::Surface& s, int x, int y) { return s.Row(y)[x] & 0xFFFFFF; }
    // The middle of row `row` of a game list of `rows` rows, standing on y 419.
    static int RowY(int row, int rows) { return 419 - rows * 18 + row * 18 + 9; }
    // The games door clicked: the list rises (or goes).
    bool GamesDoor() { return ClickAt(97, 452); }

    static size_t Count(const std::string& text, const std::string& what);
    std::string StubLog() const;
    // Waits until a started stand-in has written its report.
    bool StubStarted(uint64_t ms = 8000);
    // The "arg=" lines of the report: the stand-in's /proc/self/cmdline.
    std::vector<std::string> StubArgs() const;
    // Which frame of a lobby bitmap (res\bitmap<id>.bmp, `frames` frames side by side or
    // stacked) the capture shows at (x, y); -1 for none.
    int ShownFrame(const win::Surface& shot, int bitmapId, int frames, bool stacked, int x, int y) const;
    // A picture of the copy of the corvel folder.
    std::optional<win::gdi::BmpImage> Bmp(const std::string& relative) const;

    std::string stubLog, stubExit;
};

} // namespace e2e
