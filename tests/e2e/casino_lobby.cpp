#include "tests/e2e/casino_lobby.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace e2e {

CasinoLobbyFixture::CasinoLobbyFixture()
{
    InstallStub("vetrel");
    stubLog = Folder() + "/stub.log";
    stubExit = Folder() + "/stub.exit";
    ::setenv("CORVEL_STUB_LOG", stubLog.c_str(), 1);
    ::setenv("CORVEL_STUB_EXIT", stubExit.c_str(), 1);
}

CasinoLobbyFixture::~CasinoLobbyFixture()
{
    std::ofstream(stubExit) << "end";
}

void CasinoLobbyFixture::InstallStub(const std::string& name)
{
    // In the place of the real program where the tree has one (the roulette table).
    const std::string to = corvel + "/" + name;
    // The name must be free, as neither create_hard_link nor this copy_file replaces an existing
    // file. Removing a hard link drops this name alone and leaves the file under its other names.
    fs::remove(to);
    std::error_code linked;
    fs::create_hard_link(STUB_GAME, to, linked);
    if (linked)
        fs::copy_file(STUB_GAME, to);
}

bool CasinoLobbyFixture::Mouse(win::desk::MouseAction action, int x, int y)
{
    const win::HWND w = Auto().Resolve("Corvel Rududa");
    return w && WhileRunning([&](win::desk::Automation& a) { return a.Mouse(w, action, x, y); });
}

bool CasinoLobbyFixture::Capture(win::Surface& out)
{
    const win::HWND w = Auto().Resolve("Corvel Rududa");
    std::vector<uint8_t> png;
    return w && WhileRunning([&](win::desk::Automation& a) {
               png = a.Capture(w);
               return !png.empty();
           }) &&
           win::LoadPng(png, out);
}

size_t CasinoLobbyFixture::Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    // Matches do not overlap: "aa" is found twice in "aaaa". `what` needs at least one character
    // for the search to move on.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

std::string CasinoLobbyFixture::StubLog() const
{
    std::ifstream in(stubLog, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool CasinoLobbyFixture::StubStarted(uint64_t ms)
{
    // A report already in the log from an earlier start satisfies this at once.
    return UntilDone([&] { return StubLog().find("show=") != std::string::npos; }, ms);
}

std::vector<std::string> CasinoLobbyFixture::StubArgs() const
{
    std::vector<std::string> args;
    std::istringstream lines(StubLog());
    for (std::string l; std::getline(lines, l);)
        if (l.starts_with("arg="))
            args.push_back(l.substr(4));
    return args;
}

int CasinoLobbyFixture::ShownFrame(const win::Surface& shot, int bitmapId, int frames, bool stacked, int x,
                                   int y) const
{
    const auto bmp = Bmp("res/bitmap" + std::to_string(bitmapId) + ".bmp");
    if (!bmp || bmp->bitCount != 8 || frames < 1)
        return -1;
    const int height = std::abs(bmp->height);
    // BMP rows are padded to four bytes: a width of 10 takes 12.
    const int stride = (bmp->width + 3) / 4 * 4;
    const int fw = stacked ? bmp->width : bmp->width / frames, fh = stacked ? height / frames : height;
    if (x < 0 || y < 0 || x + fw > shot.width || y + fh > shot.height || fw * fh == 0)
        return -1;
    // The lobby draws each picture in the interior's palette, so a pixel shows a colour near
    // the frame's own: the mean squared distance of each frame to what is shown.
    std::vector<double> distance;
    for (int f = 0; f < frames; ++f) {
        const int fx = stacked ? 0 : f * fw, fy = stacked ? f * fh : 0;
        double sum = 0;
        for (int row = 0; row < fh; ++row) {
            // A positive height means rows stored bottom up: with height 60, the top row of the
            // second of two stacked frames (fy 30) is stored row 29.
            const int stored = bmp->height > 0 ? height - 1 - (fy + row) : fy + row;
            for (int col = 0; col < fw; ++col) {
                // The palette follows the 40-byte info header, four bytes a colour in the order
                // blue, green, red: index 5 starts at byte 60.
                const size_t entry =
                    40 + 4 * size_t{bmp->bits[static_cast<size_t>(stored * stride + fx + col)]};
                if (entry + 3 >= bmp->info.size())
                    return -1;
                const uint8_t* bgr = bmp->info.data() + entry;
                const uint32_t shown = Pixel(shot, x + col, y + row);
                const int dr = static_cast<int>(shown >> 16) - bgr[2];
                const int dg = static_cast<int>(shown >> 8 & 0xFF) - bgr[1];
                const int db = static_cast<int>(shown & 0xFF) - bgr[0];
                sum += dr * dr + dg * dg + db * db;
            }
        }
        distance.push_back(sum / (fw * fh));
    }
    // Near on the whole (a palette's steps), and nearer than any other frame.
    const auto best = std::min_element(distance.begin(), distance.end());
    // Only a tie can meet this test, so frames that fit equally well give -1 rather than the first
    // of them.
    for (auto d = distance.begin(); d != distance.end(); ++d)
        if (d != best && *d <= *best)
            return -1;
    // The limit is 2304: 20 off in each channel makes 1200 and passes, 30 makes 2700 and gives -1.
    return *best <= 48.0 * 48.0 ? static_cast<int>(best - distance.begin()) : -1;
}

std::optional<win::gdi::BmpImage> CasinoLobbyFixture::Bmp(const std::string& relative) const
{
    std::ifstream in(corvel + "/" + relative, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return win::gdi::ParseBmp(file);
}

} // namespace e2e
