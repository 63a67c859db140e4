// deskctl: the command line of desktop automation.
//   deskctl [--desktop PATH] list | shot W out.png | click W x y [--right] | move W x y | key W NAME | type W
//   text
//                            | activate W | clock PID +MS | log PID [--clear] | wait NAME [MS] [--gone]
// W is a window handle (decimal or 0x hex), a class or a title.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/desktop/automation.h"
#include "platform/desktop/transport.h"
#include "platform/kernel/process.h"
#include "platform/win/user_constants.h"

using namespace win;
using namespace win::desk;

namespace {

struct KeyName {
    const char* name;
    UINT vk;
};
// Names must be in upper case here, because ParseKey raises its input to upper case before it
// compares. Several names may share one key code.
const KeyName kKeys[] = {
    {"ESC", VK_ESCAPE},    {"ESCAPE", VK_ESCAPE}, {"ENTER", VK_RETURN}, {"RETURN", VK_RETURN},
    {"TAB", VK_TAB},       {"SPACE", VK_SPACE},   {"BACK", VK_BACK},    {"BACKSPACE", VK_BACK},
    {"DELETE", VK_DELETE}, {"INSERT", VK_INSERT}, {"HOME", VK_HOME},    {"END", VK_END},
    {"PGUP", VK_PRIOR},    {"PGDN", VK_NEXT},     {"LEFT", VK_LEFT},    {"RIGHT", VK_RIGHT},
    {"UP", VK_UP},         {"DOWN", VK_DOWN},     {"SHIFT", VK_SHIFT},  {"CTRL", VK_CONTROL},
    {"ALT", VK_MENU},      {"F1", VK_F1},         {"F2", VK_F2},        {"F3", VK_F3},
    {"F4", VK_F4},         {"F5", VK_F5},         {"F6", VK_F6},        {"F7", VK_F7},
    {"F8", VK_F8},         {"F9", VK_F9},         {"F10", VK_F10},      {"F11", VK_F11},
    {"F12", VK_F12},
};

// Help that was asked for goes to stdout and gives exit status 0; a bad command line gets the same
// text on stderr and status 2.
int Usage(std::FILE* to = stderr)
{
    std::fprintf(
        to, "usage: deskctl [--desktop PATH] list | shot W out.png | click W x y [--right] | move W x y |\n"
            "               key W NAME | type W text | activate W | clock PID +MS | log PID [--clear] |\n"
            "               wait NAME [MS] [--gone]\n"
            "W: a window handle, class or title\n"
            "log: the program's message boxes, menu choices, sounds, music, help and shell\n");
    return to == stdout ? 0 : 2;
}

// The whole string has to be a decimal number: for "12a" strtoll stops at the 'a', so *end is not
// 0 and the result is false. "0x10" fails the same way at the 'x'. After a false result out may
// already have been overwritten, so callers must not use it.
bool ParseInt(const std::string& s, long long& out)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    out = std::strtoll(s.c_str(), &end, 10);
    return *end == 0;
}

// A key by name, a single letter or digit, or a virtual-key number.
bool ParseKey(const std::string& s, UINT& vk)
{
    std::string up;
    for (char c : s)
        up += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The order of the three attempts decides what a digit means: "5" is taken below as the key of
    // the digit 5 (code 53), while "05" is too long for that and becomes virtual key 5.
    for (const KeyName& k : kKeys)
        if (up == k.name) {
            vk = k.vk;
            return true;
        }
    if (up.size() == 1 && std::isalnum(static_cast<unsigned char>(up[0]))) {
        // The virtual-key codes of letters and digits equal their upper-case ASCII codes, so "a"
        // becomes 'A', 65.
        vk = static_cast<UINT>(up[0]);
        return true;
    }
    long long n = 0;
    if (ParseInt(s, n) && n > 0 && n < 256) {
        vk = static_cast<UINT>(n);
        return true;
    }
    return false;
}

void PrintRect(const RECT& r)
{
    std::printf("(%d,%d)-(%d,%d)", r.left, r.top, r.right, r.bottom);
}

// Prints one line for a window and an indented line for each of its controls. The handle is
// printed in hex, a form the other commands take as W. Having no windows is no failure: nothing is
// printed and the status is 0.
int List(Automation& a)
{
    for (const WindowInfo& w : a.List(true)) {
        std::printf("0x%llx pid %u %s \"%s\" %s%s ",
                    static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(w.hwnd)), w.pid,
                    w.cls.c_str(), w.title.c_str(), w.visible ? "visible" : "hidden",
                    w.enabled ? "" : " disabled");
        PrintRect(w.rect);
        std::printf("\n");
        for (const ControlInfo& c : w.controls) {
            // The window's own entries (no window) by name, index and tag.
            if (!c.hwnd && !c.name.empty()) {
                std::printf("    %s", c.name.c_str());
                // A negative id means there is no index to show, so the parentheses are left out.
                if (c.id >= 0)
                    std::printf("(%d)", c.id);
                std::printf(" %s \"%s\" tag \"%s\" %s ", c.cls.c_str(), c.text.c_str(), c.tag.c_str(),
                            c.visible ? "visible" : "hidden");
            } else {
                std::printf("    id %d %s \"%s\" %s%s ", c.id, c.cls.c_str(), c.text.c_str(),
                            c.visible ? "visible" : "hidden", c.enabled ? "" : " disabled");
            }
            PrintRect(c.rect);
            std::printf("\n");
        }
    }
    return 0;
}

// Reports a failed lookup itself, so a caller that gets null only has to return 1.
HWND Window(Automation& a, const std::string& name)
{
    HWND h = a.Resolve(name);
    if (!h)
        std::fprintf(stderr, "deskctl: no window \"%s\"\n", name.c_str());
    return h;
}

// Needs at least one word in args, which main makes sure of. Each command tests its exact word
// count, so a known command with too few or too many words falls through to the usage at the end.
// The result is the exit status: 0 for success, 1 when the desktop or a file failed, 2 for a bad
// command line.
int Run(Automation& a, const std::vector<std::string>& args)
{
    const std::string& cmd = args[0];
    size_t n = args.size();
    auto done = [](bool ok, const char* what) {
        if (!ok)
            std::fprintf(stderr, "deskctl: %s failed\n", what);
        return ok ? 0 : 1;
    };
    if (cmd == "list" && n == 1)
        return List(a);
    if (cmd == "shot" && n == 3) {
        HWND h = Window(a, args[1]);
        if (!h)
            return 1;
        // The capture comes before the file is opened, since opening it for writing empties a
        // picture that is already there.
        std::vector<uint8_t> png = a.Capture(h);
        if (png.empty())
            return done(false, "capture");
        std::ofstream out(args[2], std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // A failed open also leaves the stream in a failed state, so this one test covers a path
        // that cannot be created too.
        return done(static_cast<bool>(out), "writing the picture");
    }
    // The fifth word is accepted for click alone: "move W 3 4 --right" matches neither form and
    // ends in the usage.
    const bool right = cmd == "click" && n == 5 && args[4] == "--right";
    if ((cmd == "click" || cmd == "move") && (n == 4 || right)) {
        long long x = 0, y = 0;
        if (!ParseInt(args[2], x) || !ParseInt(args[3], y))
            return Usage();
        HWND h = Window(a, args[1]);
        MouseAction action = cmd == "click" ? MouseAction::Click : MouseAction::Move;
        MouseButton button = right ? MouseButton::Right : MouseButton::Left;
        return h ? done(a.Mouse(h, action, static_cast<int>(x), static_cast<int>(y), button), cmd.c_str())
                 : 1;
    }
    if (cmd == "key" && n == 3) {
        UINT vk = 0;
        if (!ParseKey(args[2], vk)) {
            std::fprintf(stderr, "deskctl: unknown key \"%s\"\n", args[2].c_str());
            return 2;
        }
        HWND h = Window(a, args[1]);
        return h ? done(a.Key(h, KeyAction::Press, vk), "key") : 1;
    }
    if (cmd == "type" && n == 3) {
        HWND h = Window(a, args[1]);
        return h ? done(a.Type(h, args[2]), "type") : 1;
    }
    if (cmd == "activate" && n == 2) {
        HWND h = Window(a, args[1]);
        return h ? done(a.Activate(h), "activate") : 1;
    }
    if (cmd == "clock" && n == 3) {
        long long pid = 0, ms = 0;
        // The plus sign is optional: "+500" and "500" both give 500. "+-5" leaves "-5", which the
        // test for ms < 0 refuses, and an empty word is refused by ParseInt.
        std::string step = args[2][0] == '+' ? args[2].substr(1) : args[2];
        if (!ParseInt(args[1], pid) || pid <= 0 || !ParseInt(step, ms) || ms < 0)
            return Usage();
        return done(a.AdvanceClock(static_cast<DWORD>(pid), static_cast<uint64_t>(ms)),
                    "clock (is the program's clock virtual?)");
    }
    if (cmd == "log" && (n == 2 || (n == 3 && args[2] == "--clear"))) {
        long long pid = 0;
        if (!ParseInt(args[1], pid) || pid <= 0)
            return Usage();
        // With three words the last is known to be --clear from the condition above, so n == 3
        // serves as the clear flag.
        auto log = a.Log(static_cast<DWORD>(pid), n == 3);
        if (!log)
            return done(false, "log");
        for (const LogEntry& e : *log)
            std::printf("%llu %s %s\n", static_cast<unsigned long long>(e.timeMs), e.kind.c_str(),
                        e.text.c_str());
        return 0;
    }
    if (cmd == "wait" && n >= 2 && n <= 4) {
        long long ms = 10000;
        bool gone = false;
        // The time and --gone may come in either order. The limit of 3600000 ms is one hour and
        // keeps the later cast to uint32_t from losing anything.
        for (size_t i = 2; i < n; ++i) {
            if (args[i] == "--gone")
                gone = true;
            else if (!ParseInt(args[i], ms) || ms < 0 || ms > 3600000)
                return Usage();
        }
        HWND h = a.Wait(args[1], static_cast<uint32_t>(ms), gone);
        // With --gone a non-null handle still means success, but it is not printed because that
        // window is no longer there to be used.
        if (h && !gone)
            std::printf("0x%llx\n", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(h)));
        return done(h != nullptr, "wait");
    }
    return Usage();
}

} // namespace

int main()
{
    // The words come from the command line, which a starting program hands over apart
    // from the arguments (those hold the program's name alone); from a shell it is argv.
    std::vector<std::string> args = win::detail::SplitCommandLine(win::GetCommandLine());
    // The first word is the program's own name; once it is gone, args[0] is the command or
    // --desktop.
    if (!args.empty())
        args.erase(args.begin());
    // The usage needs no desktop.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h"))
        return Usage(stdout);
    std::string path = DesktopPath();
    // --desktop is recognised only ahead of the command. It is removed together with its path, so
    // that Run finds the command in args[0].
    if (args.size() >= 2 && args[0] == "--desktop") {
        path = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty())
        return Usage();
    std::string error;
    auto a = Automation::Connect(path, false, &error);
    if (!a) {
        std::fprintf(stderr, "deskctl: %s\n", error.c_str());
        return 1;
    }
    return Run(*a, args);
}
