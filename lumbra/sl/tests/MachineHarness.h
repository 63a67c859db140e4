// The slot machine's view with the real client and server joined as the main client joins
// them OFFLINE, drawing into a headless back buffer from a sheet whose every region is
// filled with a value of its own, so a test reads off the buffer which picture stands
// where. The hit map holds the layout's areas; sounds and boxes are logged.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lumbra/framework/BackBuffer.h"
#include "lumbra/framework/BitmapFont.h"
#include "lumbra/framework/Dib.h"
#include "lumbra/framework/HitMap.h"
#include "lumbra/framework/LoopbackLink.h"
#include "lumbra/framework/MessageChannel.h"
#include "lumbra/framework/StatusLine.h"
#include "lumbra/framework/testing/ScriptedServices.h"
#include "lumbra/sl/SlotClient.h"
#include "lumbra/sl/SlotWindowView.h"
#include "lumbra/sl/layout.h"
#include "lumbra/sl/server/SlotServer.h"
#include "lumbra/sl/tests/ServerHarness.h"
#include "platform/win/user_constants.h"

namespace lumbra::sl::test {

namespace L = layout;

// The values the test sheet holds.
inline constexpr uint8_t kFaceValue = 1;
// Must differ from every picture value, or that picture would count as see-through where it is
// drawn keyed.
inline constexpr uint8_t kSpriteKeyValue = 250;
inline constexpr uint8_t kCoinValue = 200;
inline constexpr uint8_t StopValue(int stop)
{
    // The 22 stops take 10 to 31, below the spin frames that start at 40, so one pixel tells a
    // stopped reel from a turning one.
    return static_cast<uint8_t>(10 + stop);
}
inline constexpr uint8_t FrameValue(int frame)
{
    return static_cast<uint8_t>(40 + frame);
}
inline constexpr uint8_t PayoutValue(int k)
{
    return static_cast<uint8_t>(110 + k);
}
inline constexpr uint8_t ArmValue(int pose)
{
    return static_cast<uint8_t>(120 + pose);
}
inline constexpr uint8_t MarkValue(int machine)
{
    // Machines 0 to 2 give 140 to 142, in the order of kMachineMarked.
    return static_cast<uint8_t>(140 + machine);
}

class Machine {
public:
    explicit Machine(double balance = 100.0)
    {
        // The sheet is painted in full before the buffer is created on it and the font key is read
        // from it. Later fills overwrite earlier ones, so the key corners have to follow the plate
        // and coin they belong to.
        sheet.Create(L::kSheetW, L::kSheetH);
        sheet.Fill(0, 0, L::kSheetW, L::kSheetH, 0);
        sheet.Fill(0, 0, 640, 480, kFaceValue);
        for (int s = 0; s < kSlotStops; ++s)
            Fill(L::StopPicture(s), L::kReelW, L::kReelH, StopValue(s));
        for (int f = 0; f < L::kSpinFrames; ++f)
            Fill(L::SpinFrame(f), L::kReelW, L::kReelH, FrameValue(f));
        for (int k = 0; k < L::kPayoutFrames; ++k)
            Fill(L::PayoutFrame(k), L::kTray.w, L::kTray.h, PayoutValue(k));
        // One fill covers arm and base together, the base directly below the arm, so both parts of
        // a pose share its value.
        for (int pose = 0; pose < L::kLeverPoses; ++pose)
            Fill({L::kLeverSheetX, L::kLeverFrameY[pose]}, L::kLeverArm.w, L::kLeverArm.h + L::kLeverBase.h,
                 ArmValue(pose));
        for (int i = 0; i < 3; ++i)
            Fill(L::kMachineMarked[i], L::kMachineSize, L::kMachineSize, MarkValue(i));
        // The keyed $5 plate and the coin have the key in their corners.
        Fill(L::kMachineMarked[2], 4, 4, kSpriteKeyValue);
        Fill({L::kCoin.x, L::kCoin.y}, L::kCoin.w, L::kCoin.h, kCoinValue);
        Fill({L::kCoin.x, L::kCoin.y}, 4, 4, kSpriteKeyValue);
        Fill(L::kSpriteKeyPixel, 1, 1, kSpriteKeyValue);
        EXPECT_EQ(buffer.Create(nullptr, &sheet, 640, 480), 1);
        font = FontFromCells(L::kFont, L::kLineHeight);
        font.key = ReadFontKey(sheet, font);
        map.width = L::kHitMapW;
        map.height = L::kHitMapH;
        // Zero stays wherever no area is drawn. The loop below starts at row 1, so 0 never stands
        // for a button.
        map.rows.assign(map.Stride() * map.height, 0);
        for (int row = 1; row < L::kButtonRows; ++row) {
            const L::HitAreas a = L::HitAreasOf(row);
            for (const L::Rect& r : {a.first, a.second})
                for (int y = r.y / 2; y < (r.y + r.h) / 2; ++y)
                    for (int x = r.x / 2; x < (r.x + r.w) / 2; ++x)
                        map.rows[static_cast<std::size_t>(map.height - 1 - y) * map.Stride() + x] =
                            static_cast<uint8_t>(row);
        }
        view.Table().Attach(&buffer, &sheet);
        view.Table().SetSpriteKey(kSpriteKeyValue);
        view.AttachDrawing(&buffer, &sheet, &font, kSpriteKeyValue | kKeyFlag, font.key | kKeyFlag);
        services.balance = balance;
        services.names = DbErrorNames::WithGameRunning;
        JoinChannels(client, server);
        // Set on the client's channel alone, so `requests` holds no server answers and Spins can
        // count in it.
        client.SetEventCallback([this](MessageChannel& ch, int code) {
            if (code == kEventSent)
                requests.push_back(Plain(ch.Out().ToText().value_or("")));
        });
        c = ClientInit(module, view);
        s = ServerInit(services);
        view.Attach(c.get(), &status, &map);
    }
    // The client and the status line are declared after the view and so are destroyed before it;
    // detaching first keeps the view from holding pointers to them.
    ~Machine() { view.Attach(nullptr, nullptr, nullptr); }

    // The refresh comes last, so a test reading pixels between ticks sees what this tick's steps
    // changed. The server's result is dropped; a failed exchange shows only in the client's state.
    void Tick()
    {
        clientResult = ClientStep(*c, client);
        ServerStep(*s, server, 1);
        status.StatusLineTick();
        buffer.Refresh(kRefreshSprites);
    }
    template <class Done> bool RunUntil(Done done, int max = 2000)
    {
        for (int i = 0; i < max; ++i) {
            if (done())
                return true;
            Tick();
        }
        return done();
    }
    // Up to the machine open for coins (state 6).
    void Open()
    {
        // A failed assertion leaves only this function; the calling test goes on with a machine
        // that isn't open.
        ASSERT_TRUE(RunUntil([&] { return c->state == kWaitBet; }));
    }

    // A left click (down and up) at the middle of a row's first area.
    void Click(int row)
    {
        const L::Rect r = L::HitAreasOf(row).first;
        // Both messages are needed, since a button acts only when the release lands on the row
        // that was pressed.
        Mouse(win::WM_LBUTTONDOWN, r.x + r.w / 2, r.y + r.h / 2, win::MK_LBUTTON);
        Mouse(win::WM_LBUTTONUP, r.x + r.w / 2, r.y + r.h / 2, 0);
    }
    void Mouse(win::UINT msg, int x, int y, win::WPARAM flags) { view.OnTableMouse(x, y, msg, flags, -1); }
    void Key(win::WPARAM key) { view.OnKey(win::WM_KEYDOWN, key, 0); }

    bool Enabled(int row) { return view.Table().IsEnabled(row); }
    uint8_t At(int x, int y) const { return *buffer.Background().PixelAddress(x, y); }
    // Reels count from 1, so 0 would index before the array. A single inner pixel is enough
    // because each picture is one flat value: 14 means stop 4.
    uint8_t ReelValue(int reel) const { return At(L::kReels[reel - 1].x + 30, L::kReels[reel - 1].y + 44); }
    int Sounds(const std::string& file) const
    {
        int n = 0;
        // Whole entries are compared, so a looped sound is found only under its "loop " prefix.
        for (const std::string& s : sounds)
            n += s == file ? 1 : 0;
        return n;
    }
    int Spins() const
    {
        int n = 0;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        for (const std::string& r : requests)
            n += r.rfind("command=SPIN", 0) == 0 ? 1 : 0;
        return n;
    }

    // The callbacks capture this Machine, so it must stay where it was built for as long as the
    // view may call them.
    SlotOutside Outside()
    {
        SlotOutside o;
        // Only this callback looks at the sound switch; loops and stops are logged even with
        // sounds off, which lets a test see the loop being ended.
        o.playWave = [this](const char* file) {
            if (module.soundEffects)
                sounds.push_back(file);
        };
        o.playWaveLoop = [this](const char* file) { sounds.push_back(std::string("loop ") + file); };
        o.stopSound = [this] { sounds.push_back("stop"); };
        // Returns 1 at once whatever the buttons are, so no test waits on a box.
        o.box = [this](const char* text, const char*, unsigned) {
            boxes.push_back(text);
            return 1;
        };
        o.unownedBox = [this](const char* text, const char*) { boxes.push_back(text); };
        o.showOptions = [] { return true; };
        o.postClose = [this] { ++closes; };
        o.modeText = [] { return std::string("OFFLINE"); };
        return o;
    }

    Dib sheet;
    BackBuffer buffer;
    BitmapFont font;
    HitMap map;
    SlotModule module;
    std::vector<std::string> sounds;
    std::vector<std::string> boxes;
    int closes = 0;
    // Outside's callbacks touch the module, the two logs and `closes`, all declared above, so they
    // exist before the view and outlast it.
    SlotWindowView view{module, Outside()};
    // Has to follow the buffer, sheet, font and view, because it is built from all four.
    StatusLine status{buffer, &sheet, font, view.Table(), {6, 467, 466, 13, 590, 50}};
    lumbra::testing::ScriptedServices services;
    MessageChannel client;
    MessageChannel server;
    std::unique_ptr<SlotClient> c;
    std::unique_ptr<SlotLocalServer> s;
    std::vector<std::string> requests;
    int clientResult = 0;

private:
    void Fill(L::Point at, int w, int h, uint8_t value) { sheet.Fill(at.x, at.y, w, h, value); }
};

} // namespace lumbra::sl::test
