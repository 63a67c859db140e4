// The roulette table end to end: vetrel started as the casino starts it, in a copy of the
// corvel folder, played by clicks and keys through automation while its virtual clock is
// moved on; its panel read off screenshots in its own alphabet over its own picture.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/win/surface.h"
#include "tests/e2e/casino_fixture.h"

namespace e2e {

class VetrelTable : public CasinoFixture {
protected:
    // The record file's folder has a blank in its name, as the PATH: switch allows.
    static constexpr const char* kRecordDrivePath = "C:\\corvel\\my records\\VIRU.LMG";
    static constexpr int kViewId = 0xE900; // the frame's pane

    VetrelTable();
    // The casino's game command line: "/NAME:%s /PORT:%d %s /IPADR:%s /PASS:%s /PATH:%s".
    void StartTable(const std::string& user, int port, bool practice,
                    const std::string& path = kRecordDrivePath);
    // Waits for the table's frame ("ROULETTE") and its betting to open.
    bool Open();
    // Waits, the clocks moving on, for what the table does by itself (the table's process is
    // `module` when the casino started it): until done() or the table has ended, however long
    // a loaded machine keeps the table from its work; the test's own time limit is the only other.
    bool Eventually(const std::function<bool()>& done);
    // The table's login answered: its greeting in the table's own log.
    bool LoggedIn();
    // Alt+F4 on the frame.
    bool CloseByKeys();
    bool ClickAt(int x, int y, bool right = false);
    bool Key(win::UINT vk);
    win::Surface Shot();
    // The panel's line i (0 user, 1 balance, 2 chips, 3 bet) shows exactly `text`.
    bool PanelShows(const win::Surface& shot, int line, const std::string& text);
    // The numbers announced so far ("voices\f<n>.wav", 0..37), in order.
    std::vector<int> Announced();
    // The spin button shows its enabled frame: betting is open.
    bool BettingOpen();
    // Waits until `count` numbers were announced and betting opened again.
    bool SpinsDone(size_t count, uint64_t ms = 20000);
    int64_t RecordCents(const std::string& name, const std::string& file = "my records/VIRU.LMG");

    // Where the view's top left lies in a screenshot of the frame.
    std::optional<win::POINT> ViewOrigin(const win::Surface& shot);
    // The pixels of the view's rectangle that differ between two screenshots.
    int Changed(const win::Surface& a, const win::Surface& b, int left, int top, int right, int bottom);

    win::HWND frame = nullptr;

private:
    struct Picture {
        int w = 0, h = 0;
        std::vector<uint32_t> rgb;
        uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * w + x]; }
    };
    static Picture Read(const std::string& file);
    Picture table_, alphabet_, button_;
};

} // namespace e2e
