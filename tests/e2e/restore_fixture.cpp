/*
 * Builds the text of an interrupted round, writes it as a save file and drives a module through
 * its replay. DealAnswers collects the packet texts a SavedRound holds, Description turns the
 * round into text, and SaveGame encodes that text into the file. SaveGame belongs before
 * ReplayBehindNotice, which starts the module over the folder. Shot sets the origin that
 * ClickTable adds to its points, so a shot comes before the clicks.
 */
#include "tests/e2e/restore_fixture.h"

#include <cstdio>
#include <fstream>

#include "lumbra/framework/SavedGameStore.h"
#include "platform/gdi/screenshot.h"
#include "tools/savegame/Description.h"

namespace e2e {

std::optional<std::vector<std::string>> DealAnswers(
    const std::function<std::optional<lumbra::testing::TagPairs>(const lumbra::testing::TagPairs&)>& exchange,
    const lumbra::testing::TagPairs& deal)
{
    std::vector<std::string> packets;
    // The order is that of the log: packet 0 answers CLIENTINIT, 1 BEGINPLAY and 2 the deal.
    for (const lumbra::testing::TagPairs& request :
         {lumbra::testing::TagPairs{{"command", "CLIENTINIT"}},
          lumbra::testing::TagPairs{{"command", "BEGINPLAY"}}, deal}) {
        auto answer = exchange(request);
        if (!answer)
            return std::nullopt;
        packets.push_back(lumbra::testing::ExchangeRunner::Text(*answer));
    }
    return packets;
}

std::string SavedRound::Description(std::span<const uint8_t> record) const
{
    // The counts come from the vectors, so they match the numbered lines below: two buttons give
    // NUMBTNS 2 and BTNLOG 0 and 1.
    std::string d =
        "game " + game + "\nEXISTANCEFLAG 0 int 2\nNUMBTNS 0 int " + std::to_string(buttons.size()) + "\n";
    for (std::size_t i = 0; i < buttons.size(); ++i)
        d += "BTNLOG " + std::to_string(i) + " btn " + buttons[i] + "\n";
    d += "NUMPCKS 0 int " + std::to_string(packets.size()) + "\n";
    for (std::size_t i = 0; i < packets.size(); ++i)
        d += "PKTLOG " + std::to_string(i) + " packet " + packets[i] + "\n";
    d += "COMM 2 int 1\nCOMM 3 int 1\nCOMM 4 int 2\nCOMM 5 int 0\n" + dataName + " 0 hex";
    // Room for a blank, two digits and the NUL: byte 10 becomes " 0a".
    char hex[4];
    for (uint8_t b : record) {
        std::snprintf(hex, sizeof hex, " %02x", b);
        d += hex;
    }
    return d + "\n";
}

void RestoreFixture::SaveGame(const std::string& description)
{
    std::string error;
    auto records = savegame::ParseDescription(description, &error);
    // A failed ASSERT leaves only this function, before the file is touched; the calling test runs
    // on unless it checks.
    ASSERT_TRUE(records) << error;
    std::vector<uint8_t> bytes;
    for (const auto& r : *records) {
        auto one = lumbra::EncodeDbRecord(r.userId, r.game.c_str(), r.name.c_str(), r.index, r.data);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    // The temporary stream closes at the end of this statement, so the file is flushed before a
    // module can be started.
    std::ofstream(SaveFile(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
}

std::string RestoreFixture::SaveFile() const
{
    return folder + "/" + lumbra::kDbSaveFile;
}

bool RestoreFixture::Shown(const std::string& title)
{
    return Window(title).visible && Window(kRestoreNotice).hwnd == nullptr;
}

std::string RestoreFixture::Boxes()
{
    return DesktopFixture::Boxes(module);
}

void RestoreFixture::ReplayBehindNotice(const std::string& program, const std::string& title,
                                        const std::string& replayed, win::HWND& game)
{
    StartMain(folder + "/" + program, "--show 0 --balance 1000");
    win::HWND notice = ModuleWindow(kRestoreNotice);
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(Window(title).visible);
    ASSERT_TRUE(Activate(notice));
    // The client asks again what it asked before; the packet log answers, the logged
    // presses replay the player's.
    ASSERT_TRUE(Until(replayed, 5000)) << Log() << Boxes();
    ASSERT_TRUE(UntilDone([&] { return Shown(title); }, 8000)) << Log() << Boxes();
    // The window also shows after a failed playback, so the boxes have to be checked too.
    EXPECT_EQ(Boxes().find("Playback error"), std::string::npos) << Boxes();
    game = Window(title).hwnd;
    ASSERT_TRUE(Activate(game));
}

bool RestoreFixture::Shot(win::HWND game, win::Surface& shot)
{
    std::vector<uint8_t> png;
    if (!WhileRunning([&](win::desk::Automation& a) {
            png = a.Capture(game);
            return !png.empty();
        }) ||
        !win::LoadPng(png, shot))
        return false;
    // The table is centred: an 800x600 shot puts it at (80, 60). A failed shot keeps the old
    // origin.
    origin = {(shot.width - 640) / 2, (shot.height - 480) / 2};
    return true;
}

bool RestoreFixture::ClickTable(win::HWND game, int x, int y)
{
    return WhileRunning([&](win::desk::Automation& a) { return a.Click(game, origin.x + x, origin.y + y); });
}

} // namespace e2e
