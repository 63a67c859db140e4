/*
 * Builds an install folder for each test, with a sheet and hit map drawn in code, then runs the
 * main client on it and steers it by moving its clock. Until moves the clocks between looks at a
 * condition, and Drive moves them while an automation call waits on a second thread; clicks, keys
 * and captures go through Drive. The text checks lean on the drawing code: ShowsText works out the
 * same glyph pattern that MakeSheet put in the sheet and compares it with a screenshot.
 */
#include "tests/e2e/mainclient_fixture.h"

#include "platform/desktop/process_tree.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "assets/Bmp.h"
#include "assets/HitMap.h"
#include "lumbra/mainclient/layout.h"
#include "platform/gdi/screenshot.h"
#include "platform/kernel/process.h"
#include "platform/win/user.h"

namespace fs = std::filesystem;
namespace L = lumbra::mainclient::layout;

namespace e2e {

namespace {

// Palette indexes of the fixture sheet.
enum : uint8_t { kBlack, kLobby, kFontKey, kInk, kButtonKey, kIntro, kIntroButton, kPressed, kPanel };

// The colours stand in the order of the enum above, since each one's place in the list becomes its
// palette index. A new entry has to go into both at the same position.
assets::Palette SheetPalette()
{
    assets::Palette p;
    const uint32_t colours[] = {0x000000,     kLobbyColour, 0x000040, kInkColour, 0xFF00FF,
                                kIntroColour, 0x0000C8,     0xC8C8FF, 0x303030};
    for (uint32_t c : colours)
        p.colours[static_cast<std::size_t>(p.used++)] = assets::RgbOf(c);
    return p;
}

// A glyph's ink: a pattern of its own for every character, none for the blank.
bool Ink(int c, int lx, int ly)
{
    // MakeSheet draws with this pattern and ShowsText expects it, so a change here moves both
    // together. For 'A' (65) the dot at (0, 0) gives 65 % 4 = 1 and stays empty, while (1, 0)
    // gives 72 % 4 = 0 and is inked.
    return c != ' ' && (lx * 7 + ly * 3 + c) % 4 == 0;
}

void Fill(assets::IndexedImage& img, int x, int y, int w, int h, uint8_t colour)
{
    // Nothing is clipped here, so the rectangle has to lie inside the image. A width or height of
    // zero paints nothing.
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            img.At(i, j) = colour;
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    // An output stream does not create missing folders, so the parent has to exist before the file
    // is opened.
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The sprite sheet: the lobby picture top left, the font rows, the intro, the looks.
std::vector<uint8_t> MakeSheet()
{
    // Whatever no later step paints keeps the button key colour. The order of the fills matters,
    // because a later one covers an earlier one where they overlap.
    assets::IndexedImage sheet(L::kSheetMinW, L::kSheetMinH + 8, kButtonKey);
    Fill(sheet, 0, 0, 640, 480, kLobby);
    Fill(sheet, 0, 480, L::kSheetMinW, 48, kPanel);
    for (int c = 32; c <= 122; ++c) {
        if (c == 96)
            continue;
        const L::GlyphCell g = L::FontCell(c);
        // The whole cell is written, ink or key. ShowsText expects the lobby colour between the
        // dots, so the key colour must not show on the screen.
        for (int ly = 0; ly < L::kFontLineHeight; ++ly)
            for (int lx = 0; lx < g.width; ++lx)
                sheet.At(g.x + lx, g.y + ly) = Ink(c, lx, ly) ? kInk : kFontKey;
    }
    Fill(sheet, L::kIntroSource.x, L::kIntroSource.y, L::kIntroW, L::kIntroH, kIntro);
    for (const L::IntroButton& b : {L::kIntroOnline, L::kIntroOffline}) {
        Fill(sheet, b.normal.x, b.normal.y, b.w, b.h, kIntroButton);
        Fill(sheet, b.pressed.x, b.pressed.y, b.w, b.h, kPressed);
    }
    for (int row = 2; row < L::kLobbyRows; ++row) {
        const L::ButtonRow& r = L::kLobbyButtons[static_cast<std::size_t>(row)];
        Fill(sheet, r.pressedX, r.pressedY, r.w, r.h, kPressed);
    }
    // Set last, so that none of the fills above can leave another colour in the key pixel.
    sheet.At(L::kButtonKeyPixel.x, L::kButtonKeyPixel.y) = kButtonKey;
    return assets::WriteBmp8(sheet, SheetPalette());
}

std::vector<uint8_t> MakeHitMap()
{
    std::vector<assets::HitButton> buttons;
    // The row number is stored as the button's number. A row without an area is skipped but the
    // rows after it keep their numbers, so hit map and layout table stay in step.
    for (int row = 1; row < L::kLobbyRows; ++row) {
        const L::ButtonRow& r = L::kLobbyButtons[static_cast<std::size_t>(row)];
        if (r.w > 0 && r.h > 0)
            buttons.push_back({row, assets::Rect{r.x, r.y, r.w, r.h}});
    }
    return assets::WriteBmp8(assets::RenderHitMap(buttons), assets::HitMapPalette());
}

} // namespace

// The base class is constructed before install_, which is why Folder() can be used in the
// initialiser.
MainClientFixture::MainClientFixture() : install_(Folder() + "/install")
{
    // A Windows folder of its own (LBCASINO.INI, win.ini) for every test, so that tests
    // running side by side never share a setting or a port.
    const fs::path windows = fs::path(Folder()) / "windows";
    fs::create_directories(windows);
    ::setenv("WIN_WINDIR", windows.c_str(), 1);
    WriteBytes(fs::path(install_) / "res" / "Data.bmp", MakeSheet());
    WriteBytes(fs::path(install_) / "res" / "BtnData.bmp", MakeHitMap());
    // The run-time tree's common sounds, so that the programs play real files. The tunes
    // stay out for now: a main client that ends after a lost module while its tune plays
    // closes the music from its static destructor after the media layer is gone.
    fs::create_directories(fs::path(install_) / "GAMES" / "midi");
    fs::create_directories(fs::path(install_) / "GAMES" / "wav");
    fs::copy(Dist("lumbra/GAMES/wav"), fs::path(install_) / "GAMES" / "wav",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

MainClientFixture::~MainClientFixture()
{
    // The list also holds programs that Advance found by their windows, so a module is stopped
    // here even though the test never started it itself.
    for (win::DWORD pid : clocks) {
        if (pid != main.pid)
            win::desk::KillProcess(pid);
    }
}

void MainClientFixture::AddModule(const std::string& folder, const std::string& program,
                                  const std::string& exefile,
                                  const std::vector<std::pair<std::string, std::string>>& extra)
{
    const fs::path dir = fs::path(install_) / "GAMES" / folder;
    fs::create_directories(dir);
    // A module of the run-time tree comes with everything in its folder (sheet, sounds).
    const fs::path source = program.starts_with('/') ? program : Dist(program);
    if (program.rfind("lumbra/GAMES/", 0) == 0 || fs::exists(source.parent_path() / "res"))
        fs::copy(source.parent_path(), dir,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // The program file loses its ending while mod.inf keeps it: "demo.exe" is stored as "demo". A
    // name without ".exe" is used whole, because rfind then returns npos.
    const fs::path exe = dir / exefile.substr(0, exefile.rfind(".exe"));
    fs::copy_file(source, exe, fs::copy_options::overwrite_existing);
    // Written after the folder copy, so it replaces a mod.inf that came along with it. The extra
    // files follow and can in turn replace anything written so far.
    std::ofstream(dir / "mod.inf") << "name:" << folder << "\r\nloadstring:Loading " << folder
                                   << "\r\nversion:1.0\r\nexefile:" << exefile
                                   << "\r\nid:7\r\nidstring:" << folder << "\r\n";
    for (const auto& [name, text] : extra)
        std::ofstream(dir / name) << text;
}

win::desk::PrivateDesktop::Program MainClientFixture::StartMainClient()
{
    main = Start("lumbra/mainclient", {}, win::SW_SHOWNORMAL, install_);
    // Added at once, so that the clock moves before the program has a window for Advance to find.
    clocks.push_back(main.pid);
    return main;
}

void MainClientFixture::Advance(uint64_t ms)
{
    // Time moves in whole steps, so an ms that is no multiple of 10 is rounded up: 25 runs at t =
    // 0, 10 and 20 and moves the clocks by 30. The windows are listed again in each step, so a new
    // module joins within 10 ms of virtual time.
    for (uint64_t t = 0; t < ms; t += 10) {
        // Modules the main client started join the clocks as their windows appear.
        for (const auto& info : Auto().List(false))
            if (std::find(clocks.begin(), clocks.end(), info.pid) == clocks.end())
                clocks.push_back(info.pid);
        for (win::DWORD pid : clocks)
            Auto().AdvanceClock(pid, 10);
    }
}

bool MainClientFixture::Until(const std::function<bool()>& pred, uint64_t ms)
{
    auto step = [&] { Advance(10); };
    // The condition is tested before the first step, so one that already holds costs no time. With
    // ms = 3000 it is tested up to 301 times here. A condition that takes a screenshot moves the
    // clocks too, through Capture and Drive, so more virtual time than ms can pass.
    for (uint64_t t = 0; t <= ms; t += 10) {
        if (pred())
            return true;
        step();
    }
    // On a loaded machine the programs can lag behind their clocks: go on at the real
    // clock's pace for a while before giving up.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        if (pred())
            return true;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One more look, since the last step may have brought the condition about after its last test.
    return pred();
}

bool MainClientFixture::Drive(const std::function<bool(win::desk::Automation&)>& call, uint64_t ms)
{
    std::string error;
    // The call blocks its connection until the target answers, and the target needs its clock
    // moved to do so. The call therefore gets a connection and a thread of its own, while this
    // thread moves the clocks through Auto().
    auto second = win::desk::Automation::Connect(Desktop().SocketPath(), false, &error);
    if (!second)
        return false;
    auto done = std::async(std::launch::async, [&] { return call(*second); });
    Until([&] { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, ms);
    // This waits for the call to return even when Until has given up, so the thread never outlives
    // the connection and the locals it refers to.
    return done.get();
}

win::HWND MainClientFixture::MainWindow()
{
    return Auto().Resolve("MainClientWindowClass");
}

bool MainClientFixture::Visible(win::HWND w)
{
    for (const auto& info : Auto().List(false))
        if (info.hwnd == w)
            return info.visible;
    return false;
}

win::DWORD MainClientFixture::PidOf(win::HWND w)
{
    for (const auto& info : Auto().List(false))
        if (info.hwnd == w)
            return info.pid;
    // Zero stands for a window that is not in the list, for instance one that has closed.
    return 0;
}

bool MainClientFixture::Capture(win::Surface& out)
{
    return Capture(MainWindow(), out);
}

bool MainClientFixture::Capture(win::HWND w, win::Surface& out)
{
    // The picture is taken on the program's thread, which runs only while its clock
    // moves on.
    std::vector<uint8_t> png;
    // Drive returns only after the worker has finished, so png is complete when LoadPng reads it.
    // A null window or an empty picture ends the chain with false.
    return w && Drive([&](win::desk::Automation& a) {
               png = a.Capture(w);
               return !png.empty();
           }) &&
           win::LoadPng(png, out);
}

void MainClientFixture::AddBuiltModule(const std::string& folder, const std::string& program)
{
    AddModule(folder, "lumbra/GAMES/" + folder + "/" + program, program + ".exe");
    // AddModule has just written a mod.inf of its own over the built one, so the built one is
    // copied back afterwards.
    std::filesystem::copy_file(Dist("lumbra/GAMES/" + folder + "/mod.inf"),
                               Install() + "/GAMES/" + folder + "/mod.inf",
                               std::filesystem::copy_options::overwrite_existing);
}

// The assertions leave only this function, so a caller that must not go on after a failure wraps
// it in ASSERT_NO_FATAL_FAILURE. The intro has to be on the screen before the click, which lands
// 10 pixels inside the OFFLINE button.
void MainClientFixture::ToOfflineLobby()
{
    StartMainClient();
    ASSERT_NE(WaitWindow("MainClientWindowClass"), nullptr);
    ASSERT_TRUE(Until([&] { return IntroShown(); }, 3000));
    ASSERT_TRUE(ClickPicture(L::kIntroOffline.x + 10, L::kIntroOffline.y + 10));
    ASSERT_TRUE(Until([&] { return LobbyShows("$4000.00"); }, 3000)) << ReadText("boxes.log");
}

bool MainClientFixture::LobbyShows(const std::string& balance)
{
    win::Surface shot;
    // Each call takes a new screenshot, which lets Until use this as its condition.
    return Capture(shot) && ShowsText(shot, L::kBalanceText.x, L::kBalanceText.y, L::kBalanceWidth, balance);
}

bool MainClientFixture::TableShot(win::HWND w, win::Surface& shot, win::POINT& origin)
{
    if (!Capture(w, shot))
        return false;
    origin = Origin(shot);
    return shot.width >= 640 && shot.height >= 480;
}

bool MainClientFixture::ClickAt(win::HWND w, int x, int y)
{
    return Drive([&](win::desk::Automation& a) { return a.Click(w, x, y); });
}

win::POINT MainClientFixture::Origin(const win::Surface& shot) const
{
    // The 640x480 picture is centred: an 800x600 shot gives (80, 60), a 640x480 one (0, 0). A
    // smaller shot gives negative values.
    return {(shot.width - 640) / 2, (shot.height - 480) / 2};
}

bool MainClientFixture::ClickPicture(int x, int y)
{
    win::Surface shot;
    if (!Capture(shot))
        return false;
    // The origin is worked out from a new shot on each click. On an 800x600 client area, picture
    // point (330, 210) becomes client point (410, 270).
    const win::POINT o = Origin(shot);
    const win::HWND w = MainWindow();
    return Drive([&](win::desk::Automation& a) { return a.Click(w, o.x + x, o.y + y); });
}

bool MainClientFixture::IntroShown()
{
    win::Surface shot;
    if (!Capture(shot))
        return false;
    const win::POINT o = Origin(shot);
    // The generated intro is one flat colour away from its buttons, so a single pixel near the
    // corner tells. The mask drops the top byte, which is not part of the colour.
    return (shot.Row(o.y + L::kIntroPicture.y + 5)[o.x + L::kIntroPicture.x + 5] & 0xFFFFFF) == kIntroColour;
}

bool MainClientFixture::ShowsText(const win::Surface& shot, int x, int y, int width,
                                  const std::string& text) const
{
    const win::POINT o = Origin(shot);
    // The field is first laid out as a mask of ink and background, then compared pixel by pixel
    // over its full width. Left-over dots to the right of the text therefore fail the check, and
    // an empty text matches only an empty field.
    std::vector<bool> ink(static_cast<std::size_t>(width) * L::kFontLineHeight, false);
    int pen = 0;
    for (char ch : text) {
        const L::GlyphCell g = L::FontCell(static_cast<unsigned char>(ch));
        // Each glyph takes its width plus one blank column, and the text stops at the first one
        // that does not fit. With glyphs 8 wide in a field of 20, the third would end at 27, so
        // only two are compared.
        if (pen + g.width + 1 > width)
            break;
        for (int ly = 0; ly < L::kFontLineHeight; ++ly)
            for (int lx = 0; lx < g.width; ++lx)
                if (Ink(ch, lx, ly))
                    ink[static_cast<std::size_t>(ly * width + pen + lx)] = true;
        pen += g.width + 1;
    }
    for (int ly = 0; ly < L::kFontLineHeight; ++ly)
        for (int lx = 0; lx < width; ++lx) {
            const int px = o.x + x + lx, py = o.y + y + ly;
            if (px < 0 || py < 0 || px >= shot.width || py >= shot.height)
                return false;
            const uint32_t want = ink[static_cast<std::size_t>(ly * width + lx)] ? kInkColour : kLobbyColour;
            if ((shot.Row(py)[px] & 0xFFFFFF) != want)
                return false;
        }
    return true;
}

std::vector<win::desk::ControlInfo> MainClientFixture::Controls()
{
    for (const auto& w : Auto().List(true))
        if (w.cls == "MainClientWindowClass")
            return w.controls;
    return {};
}

bool MainClientFixture::ControlShows(const std::string& text)
{
    for (const auto& c : Controls())
        if (c.visible && c.text.find(text) != std::string::npos)
            return true;
    return false;
}

bool MainClientFixture::Type(const std::string& text)
{
    // The window is looked up before Drive, because MainWindow uses Auto(), which this thread
    // needs for the clocks while the call runs. Code inside the call should keep to the connection
    // it is given.
    const win::HWND w = MainWindow();
    return Drive([&](win::desk::Automation& a) { return a.Type(w, text); });
}

bool MainClientFixture::Key(win::UINT vk)
{
    const win::HWND w = MainWindow();
    return Drive([&](win::desk::Automation& a) { return a.Key(w, win::desk::KeyAction::Press, vk); });
}

bool MainClientFixture::LoginShown()
{
    // The licence and question boxes have one text box, the user window many fields.
    int fields = 0;
    for (const auto& c : Controls())
        fields += c.visible && c.cls == "EDIT" ? 1 : 0;
    return fields == 2;
}

void MainClientFixture::TypeLogin(const std::string& login, const std::string& password)
{
    ASSERT_TRUE(ClickPicture(330, 210));
    ASSERT_TRUE(Type(login));
    ASSERT_TRUE(Key(win::VK_TAB));
    // Gives the program time to act on TAB, so that the password does not land in the name field.
    Advance(100);
    ASSERT_TRUE(Type(password));
    ASSERT_TRUE(Key(win::VK_RETURN));
}

bool MainClientFixture::LobbyOnline(const std::string& login, const std::string& balance)
{
    win::Surface shot;
    // Name and balance are read from the same shot, so they belong to the same moment.
    return Capture(shot) && ShowsText(shot, L::kNameText.x, L::kNameText.y, L::kNameWidth, login) &&
           ShowsText(shot, L::kBalanceText.x, L::kBalanceText.y, L::kBalanceWidth, balance);
}

std::string MainClientFixture::ReadText(const std::string& relative) const
{
    // A file that does not exist yet reads as an empty string, so tests can poll for a log or
    // result before the program has written it.
    std::ifstream in(fs::path(install_) / relative, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace e2e
