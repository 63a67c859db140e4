/*
 * Builds a private installation of the casino for a test and drives the program in it from
 * outside. The constructor lays out the folders, points the WIN_ variables at them and writes a
 * first casino.INI; StartCasino then keeps the process in `main`, whose pid LogOf and Advance work
 * on. The input methods find a window, act on it while the clock moves and report failure as
 * false. For online tests AddUser and StartPeer share one database file, and StartPeer rewrites
 * casino.INI with the peer's address, so it comes before StartCasino.
 */
#include "tests/e2e/casino_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "corvel/casino/wire/RecordFile.h"
#include "corvel/casino/wire/corvel_key_scheme.h"
#include "platform/kernel/process.h"
#include "platform/win/user_constants.h"

namespace fs = std::filesystem;

namespace e2e {

CasinoFixture::CasinoFixture()
{
    // A copy of the corvel folder; the program itself a hard link to the tree's (35 MB a test
    // otherwise; a symbolic link would put its own folder, where its resources are, back in
    // the tree).
    corvel = Folder() + "/corvel";
    fs::create_directories(corvel);
    for (const auto& e : fs::directory_iterator(Dist("corvel"))) {
        // The table's program is left out: the lobby's tests put a stand-in game in its
        // place, the table's own tests link it in.
        if (e.path().filename() == "vetrel")
            continue;
        const fs::path to = fs::path(corvel) / e.path().filename();
        // The error_code overload keeps a refused link, for example one across file systems, from
        // throwing; the program is then copied like the other entries.
        std::error_code linked;
        if (e.path().filename() == "casino")
            fs::create_hard_link(e.path(), to, linked);
        if (e.path().filename() != "casino" || linked)
            fs::copy(e.path(), to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    // The record files as installed, whatever a run of the tree has added to them.
    const std::string installed = ::corvel::key_scheme::InstalledRecordFileBytes();
    // Truncating leaves the tree's own files as they are, because these two came over by fs::copy
    // and not by a hard link.
    for (const char* f : {"VIRU.BMG", "VIRU.LMG"})
        std::ofstream(fs::path(corvel) / f, std::ios::binary | std::ios::trunc) << installed;
    floppyA = Folder() + "/floppy-a";
    floppyB = Folder() + "/floppy-b";
    windows = Folder() + "/windows";
    for (const std::string& d : {floppyA, floppyB, windows})
        fs::create_directories(d);
    ::setenv("WIN_WINDIR", windows.c_str(), 1);
    ::setenv("WIN_DRIVE_C", Folder().c_str(), 1);
    ::setenv("WIN_DRIVE_A", floppyA.c_str(), 1);
    ::setenv("WIN_DRIVE_B", floppyB.c_str(), 1);
    ::unsetenv("TEMP");
    WriteIni();
}

void CasinoFixture::WriteIni(const std::vector<std::string>& settingsLines, const std::string& path)
{
    // Truncation makes each call replace the whole file: lines from an earlier call are gone, and
    // a WriteIni after StartPeer has to name the dispatcher again.
    std::ofstream ini(fs::path(windows) / "casino.INI", std::ios::binary | std::ios::trunc);
    ini << "[CORVEL CASINO]\r\nPATH=" << path << "\r\nSOURCE=TEST\r\n[Corvel Settings]\r\n";
    for (const std::string& l : settingsLines)
        ini << l << "\r\n";
}

win::desk::PrivateDesktop::Program CasinoFixture::StartCasino(const std::string& args)
{
    // The copy on the test's C: drive.
    main = Desktop().Start("C:\\corvel\\casino", args, "C:\\corvel", win::SW_SHOWNORMAL);
    // EXPECT, since ASSERT cannot stand in a function that returns a value; after a failure the
    // caller goes on with pid 0.
    EXPECT_NE(main.pid, 0u) << "could not start the casino";
    return main;
}

std::string CasinoFixture::LogOf(const std::string& kind)
{
    std::string out;
    // boxes.log comes first and the automation entries after it, so the text is not in time order
    // across the two; a missing boxes.log adds nothing.
    if (kind == "msgbox") {
        // Boxes are answered unattended and logged beside the program.
        std::ifstream in(fs::path(corvel) / "boxes.log", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        out = s.str();
    }
    if (auto log = Auto().Log(main.pid, false))
        for (const auto& e : *log)
            if (e.kind == kind)
                out += e.text + "\n";
    return out;
}

void CasinoFixture::Advance(uint64_t ms)
{
    // A part step counts as a whole one: 25 ms takes three steps and moves the clock 30 ms.
    for (uint64_t t = 0; t < ms; t += 10)
        Auto().AdvanceClock(main.pid, 10);
}

bool CasinoFixture::Shown(const std::string& name, uint64_t ms)
{
    return UntilDone(
        [&] {
            for (const auto& w : Auto().List(false))
                if ((w.title == name || w.cls == name) && w.visible)
                    return true;
            return false;
        },
        ms);
}

bool CasinoFixture::TypeInto(const std::string& window, const std::string& text)
{
    // The handle is looked up once, before the clock moves, so a window yet to open gives false at
    // once; wait with Shown first.
    const win::HWND w = Auto().Resolve(window);
    return w && WhileRunning([&](win::desk::Automation& a) { return a.Type(w, text); });
}

bool CasinoFixture::Press(const std::string& window, win::UINT vk)
{
    const win::HWND w = Auto().Resolve(window);
    return w && WhileRunning([&](win::desk::Automation& a) {
               if (a.Key(w, win::desk::KeyAction::Press, vk))
                   return true;
               // A key that closes its window leaves the key-up without one: pressed all the same.
               for (const auto& info : a.List(false))
                   if (info.hwnd == w)
                       return false;
               return true;
           });
}

bool CasinoFixture::ClickControl(const std::string& window, int id)
{
    win::desk::WindowInfo info = Window(window, true);
    // Takes the first visible control with the id and clicks its middle: left 10 and right 50 give
    // x 30. Whether it is enabled is not checked here.
    for (const auto& c : info.controls)
        if (c.id == id && c.visible) {
            const int x = (c.rect.left + c.rect.right) / 2, y = (c.rect.top + c.rect.bottom) / 2;
            return WhileRunning([&](win::desk::Automation& a) { return a.Click(info.hwnd, x, y); });
        }
    return false;
}

bool CasinoFixture::ThroughTheDoor()
{
    return Shown(kHostFound, 8000) && Press(kHostFound, win::VK_RETURN);
}

bool CasinoFixture::SignIn(const std::string& name, const std::string& password)
{
    if (!Shown(kLogin))
        return false;
    bool nameOpen = false;
    // A dialog without a control 1001 counts as one with a closed name field, so the password
    // alone is typed.
    for (const auto& c : Window(kLogin, true).controls)
        if (c.id == 1001)
            nameOpen = c.enabled;
    // True means the input went in, not that the server accepted it; the caller has to wait for a
    // sign of that.
    return (!nameOpen || Field(kLogin, 1001, name)) && Field(kLogin, 1002, password) &&
           Press(kLogin, win::VK_RETURN);
}

void CasinoFixture::StartPeer(const std::vector<std::string>& script, const std::vector<std::string>& extra)
{
    peerDb = Folder() + "/peer.db";
    {
        // The inner block closes the file, so the rules are flushed before the server is started
        // on them.
        std::ofstream rules(Folder() + "/peer.script", std::ios::binary | std::ios::trunc);
        for (const std::string& r : script)
            rules << r << "\n";
    }
    std::vector<std::string> args{CORVEL_SERVER,
                                  "--db",
                                  peerDb,
                                  "--dispatcher",
                                  "0",
                                  "--casino",
                                  "0",
                                  "--gaming",
                                  "0",
                                  "--script",
                                  Folder() + "/peer.script",
                                  "--log",
                                  Folder() + "/peer.log"};
    args.insert(args.end(), extra.begin(), extra.end());
    peer = std::make_unique<peertest::ServerProcess>(args);
    // ASSERT leaves only this function: the caller runs on, with casino.INI still lacking the new
    // peer's address.
    ASSERT_EQ(peer->ports.size(), 5u) << "the peer did not start";
    WriteIni({"DispatcherAddress=127.0.0.1", "DispatcherPort=" + std::to_string(peer->ports["dispatcher"])});
}

std::string CasinoFixture::AddUser(const std::string& name, const std::string& password,
                                   const std::string& mail, const std::vector<std::string>& extra)
{
    // The same path as in StartPeer, so users can be added before the server runs.
    peerDb = Folder() + "/peer.db";
    std::vector<std::string> args{CORVEL_SERVER, "add-user", "--db",       peerDb,
                                  "--name",      name,       "--password", password};
    if (!mail.empty()) {
        args.push_back("--mail");
        args.push_back(mail);
    }
    args.insert(args.end(), extra.begin(), extra.end());
    std::string out;
    EXPECT_EQ(peertest::RunToEnd(args, &out), 0) << out;
    return out.substr(0, out.find('\n'));
}

void CasinoFixture::AddLocalUser(const std::string& name, const std::string& id, const std::string& file)
{
    // Through the test's C: drive, as the program sees it.
    ::corvel::CRecordFile records("C:\\corvel\\" + file);
    EXPECT_EQ(records.Create(name, id, "50000", ::corvel::key_scheme::kDefaultNewUserKey, ""), 1);
}

std::string CasinoFixture::PeerLog() const
{
    // A log not there yet reads as empty text, which lets callers poll it from the start; a check
    // that some text is absent passes then too.
    std::ifstream in(Folder() + "/peer.log", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string CasinoFixture::Scene()
{
    std::string out = "windows:\n";
    for (const auto& w : Auto().List(true)) {
        out += "  " + w.cls + " \"" + w.title + "\"" + (w.visible ? "" : " hidden") +
               (w.enabled ? "" : " disabled") + "\n";
        for (const auto& c : w.controls)
            out += "    " + std::to_string(c.id) + " \"" + c.text.substr(0, 40) + "\"" +
                   (c.enabled ? "" : " disabled") + "\n";
    }
    return out + "boxes:\n" + LogOf("msgbox") + "peer:\n" + PeerLog();
}

std::vector<CasinoFixture::Record> CasinoFixture::Records(const std::string& file) const
{
    std::ifstream in(fs::path(corvel) / file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Cuts a fixed-width field at its first zero byte; one that fills its width has none and is
    // kept whole.
    auto field = [](const std::string& r, size_t at, size_t width) {
        std::string f = r.substr(at, width);
        return f.substr(0, f.find('\0'));
    };
    std::vector<Record> out;
    // Whole records only: 500 bytes give two, and the last 10 are left out.
    for (size_t at = 0; at + 245 <= bytes.size(); at += 245) {
        std::string r = bytes.substr(at, 245);
        // The stored bytes are the complement of the text: 0xBE reads as 0x41, 'A', and 0xFF as
        // the zero that ends a field.
        for (char& c : r)
            c = static_cast<char>(~static_cast<unsigned char>(c));
        out.push_back(
            {field(r, 0, 11), field(r, 11, 13), field(r, 24, 150), field(r, 174, 21), field(r, 195, 50)});
    }
    return out;
}

} // namespace e2e
