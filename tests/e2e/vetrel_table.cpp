#include "tests/e2e/vetrel_table.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "corvel/casino/casino_layout.h"
#include "corvel/casino/wire/RecordFile.h"
#include "corvel/vetrel/vetrel_layout.h"
#include "platform/gdi/bmp_file.h"
#include "platform/gdi/screenshot.h"
#include "platform/win/user_constants.h"

namespace fs = std::filesystem;
namespace L = vetrel::layout;

namespace e2e {

VetrelTable::VetrelTable()
{
    // The program itself, linked in beside the casino's copy (copied where links fail).
    std::error_code linked;
    fs::create_hard_link(Dist("corvel/vetrel"), fs::path(corvel) / "vetrel", linked);
    if (linked)
        fs::copy_file(Dist("corvel/vetrel"), fs::path(corvel) / "vetrel",
                      fs::copy_options::overwrite_existing);
    fs::create_directories(fs::path(corvel) / "my records");
    table_ = Read((fs::path(corvel) / "res" / "roulett.bmp").string());
    alphabet_ = Read((fs::path(corvel) / "res" / "r_alph.bmp").string());
    button_ = Read((fs::path(corvel) / "res" / "r_butt.bmp").string());
}

VetrelTable::Picture VetrelTable::Read(const std::string& file)
{
    Picture p;
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto img = win::gdi::ParseBmp(bytes);
    if (!img || img->bitCount != 8)
        return p;
    p.w = img->width;
    p.h = img->height < 0 ? -img->height : img->height;
    const int stride = (p.w + 3) / 4 * 4;
    const uint8_t* table = img->info.data() + 40;
    p.rgb.resize(static_cast<size_t>(p.w) * p.h);
    for (int y = 0; y < p.h; ++y) {
        const int row = img->height < 0 ? y : p.h - 1 - y;
        for (int x = 0; x < p.w; ++x) {
            const uint8_t i = img->bits[static_cast<size_t>(row) * stride + x];
            p.rgb[static_cast<size_t>(y) * p.w + x] =
                uint32_t{table[4 * i + 2]} << 16 | uint32_t{table[4 * i + 1]} << 8 | table[4 * i];
        }
    }
    return p;
}

void VetrelTable::StartTable(const std::string& user, int port, bool practice, const std::string& path)
{
    // Two blanks where the casino leaves the practice switch out.
    const std::string line = "/NAME:" + user + " /PORT:" + std::to_string(port) + " " +
                             (practice ? "/STLNE" : "") + " /IPADR:127.0.0.1 /PASS:secret /PATH:" + path;
    main = Desktop().Start("C:\\corvel\\vetrel", line, "C:\\corvel", win::SW_SHOWNORMAL);
    ASSERT_NE(main.pid, 0u) << "could not start vetrel";
}

bool VetrelTable::Open()
{
    if (!Shown("ROULETTE", 20000))
        return false;
    frame = Auto().Resolve("ROULETTE");
    return LoggedIn();
}

bool VetrelTable::Eventually(const std::function<bool()>& done)
{
    const win::DWORD table = module ? module : main.pid;
    while (!done()) {
        if (!Auto().Log(table, false))
            return done();
        if (module)
            Auto().AdvanceClock(module, 10);
        Auto().AdvanceClock(main.pid, 10);
    }
    return true;
}

bool VetrelTable::LoggedIn()
{
    // The login is answered at once standalone; online it waits for the server. The first
    // paint logs in, sounds the greeting and draws the table with betting open.
    const win::DWORD table = module ? module : main.pid;
    return Eventually([&] {
        if (auto log = Auto().Log(table, false))
            for (const auto& e : *log)
                if (e.kind == "sound" && e.text.find("voices\\fbjbet.wav") != std::string::npos)
                    return true;
        return false;
    });
}

bool VetrelTable::CloseByKeys()
{
    return WhileRunning([&](win::desk::Automation& a) {
        const bool down = a.Key(frame, win::desk::KeyAction::Down, win::VK_MENU);
        const bool pressed = a.Key(frame, win::desk::KeyAction::Press, win::VK_F4);
        a.Key(frame, win::desk::KeyAction::Up, win::VK_MENU); // the frame may be gone by now
        // A quick close can end the table before the press's answer leaves it.
        const auto windows = a.List(false);
        return down && (pressed || std::none_of(windows.begin(), windows.end(),
                                                [&](const auto& w) { return w.hwnd == frame; }));
    });
}

bool VetrelTable::ClickAt(int x, int y, bool right)
{
    // The view's client inside the frame's: the view's place and its sunken edge.
    int dx = 0, dy = 0;
    for (const auto& c : Window("ROULETTE", true).controls)
        if (c.id == kViewId) {
            dx = c.rect.left + (c.rect.right - c.rect.left - L::kView.width) / 2;
            dy = c.rect.top + (c.rect.bottom - c.rect.top - L::kView.height) / 2;
        }
    const auto button = right ? win::desk::MouseButton::Right : win::desk::MouseButton::Left;
    return WhileRunning([&](win::desk::Automation& a) {
        return a.Mouse(frame, win::desk::MouseAction::Click, x + dx, y + dy, button);
    });
}

bool VetrelTable::Key(win::UINT vk)
{
    return WhileRunning(
        [&](win::desk::Automation& a) { return a.Key(frame, win::desk::KeyAction::Press, vk); });
}

win::Surface VetrelTable::Shot()
{
    // The capture is made on the program's thread, which may wait for its clock (a voice
    // plays synchronously): the clock goes on meanwhile.
    std::vector<uint8_t> png;
    WhileRunning([&](win::desk::Automation& a) {
        png = a.Capture(frame);
        return !png.empty();
    });
    win::Surface s;
    win::LoadPng(png, s);
    return s;
}

std::optional<win::POINT> VetrelTable::ViewOrigin(const win::Surface& s)
{
    // The table's title beside the panel: nothing draws over it, and it is detailed
    // enough to be found at one place only.
    auto matches = [&](int dx, int dy) {
        for (int y = 155; y < 205; y += 2)
            for (int x = 500; x < 600; x += 2)
                if (y + dy >= s.height || x + dx >= s.width ||
                    (s.Row(y + dy)[x + dx] & 0xFFFFFFu) != table_.At(x, y))
                    return false;
        return true;
    };
    for (int dy = 0; dy <= 80 && table_.w > 0; ++dy)
        for (int dx = 0; dx <= 12; ++dx)
            if (matches(dx, dy))
                return win::POINT{dx, dy};
    return std::nullopt;
}

bool VetrelTable::PanelShows(const win::Surface& s, int line, const std::string& text)
{
    const auto origin = ViewOrigin(s);
    if (!origin || alphabet_.w == 0)
        return false;
    const int gw = corvel::layout::kGlyph.width, gh = corvel::layout::kGlyph.height;
    const int x0 = L::kPanel.left + L::kPanelTextX,
              y0 = L::kPanel.top + L::kPanelLineY[static_cast<size_t>(line)];
    // The line's cells as far as the panel reaches: ink where the glyph has ink, the clean
    // panel elsewhere (the glyphs' colours are the table palette's nearest, so the ink's
    // shape is compared).
    for (int cell = 0; x0 + (cell + 1) * gw <= L::kPanel.right; ++cell) {
        const char c = cell < static_cast<int>(text.size()) ? text[static_cast<size_t>(cell)] : ' ';
        const size_t g = corvel::layout::kAlphabet.find(c);
        for (int j = 0; j < gh; ++j)
            for (int i = 0; i < gw; ++i) {
                const int x = x0 + cell * gw + i, y = y0 + j;
                const bool ink =
                    g != std::string_view::npos && alphabet_.At(static_cast<int>(g) * gw + i, j) != 0;
                const bool shown = (s.Row(y + origin->y)[x + origin->x] & 0xFFFFFFu) != table_.At(x, y);
                if (ink != shown)
                    return false;
            }
    }
    return true;
}

int VetrelTable::Changed(const win::Surface& a, const win::Surface& b, int left, int top, int right,
                         int bottom)
{
    const auto origin = ViewOrigin(a);
    if (!origin || a.width != b.width || a.height != b.height)
        return -1;
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            n += (a.Row(y + origin->y)[x + origin->x] & 0xFFFFFFu) !=
                 (b.Row(y + origin->y)[x + origin->x] & 0xFFFFFFu);
    return n;
}

std::vector<int> VetrelTable::Announced()
{
    // Lines "sound started|voices\f<n>.wav|sync" (the colours are f96 to f99).
    std::vector<int> out;
    std::istringstream lines(LogOf("sound"));
    const std::string mark = "started|voices\\f";
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find(mark);
        if (at == std::string::npos)
            continue;
        size_t from = at + mark.size(), end = from;
        while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end])))
            ++end;
        if (end > from && line.compare(end, 4, ".wav") == 0 && std::stoi(line.substr(from, end - from)) <= 37)
            out.push_back(std::stoi(line.substr(from, end - from)));
    }
    return out;
}

bool VetrelTable::BettingOpen()
{
    const win::Surface s = Shot();
    const auto origin = ViewOrigin(s);
    if (!origin || button_.w == 0)
        return false;
    // The table's pictures share one palette: the screen shows their colours exactly.
    const int w = L::kSpinButtonFrame.width;
    for (int y = 0; y < button_.h; ++y)
        for (int x = 0; x < w; ++x)
            if ((s.Row(L::kSpinButton.y + y + origin->y)[L::kSpinButton.x + x + origin->x] & 0xFFFFFFu) !=
                button_.At(w + x, y))
                return false;
    return true;
}

bool VetrelTable::SpinsDone(size_t count, uint64_t ms)
{
    return UntilDone([&] { return Announced().size() >= count && BettingOpen(); }, ms);
}

int64_t VetrelTable::RecordCents(const std::string& name, const std::string& file)
{
    for (const Record& r : Records(file))
        if (r.key == name)
            return corvel::LeadingCents(r.field1);
    return -1;
}

} // namespace e2e
