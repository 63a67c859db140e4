/*
 * Runs the program's single help window from one shared HelpState. WinHelp reads and parses a
 * file, creates the window when there is none, and ends in Show; links, Back and Contents end
 * there too. Show replaces s.current, so Remember has to run before it, while the view still has
 * the scroll position of the place being left. The page and the name of its file change together,
 * which lets a move inside the same file skip reading it again. Destroying the window resets the
 * whole state, history included.
 */
#include "platform/ui/help.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/kernel/automation_log.h"
#include "platform/kernel/files.h"
#include "platform/kernel/path.h"
#include "platform/ui/help_page.h"
#include "platform/ui/help_view.h"
#include "platform/ui/ui_constants.h"
#include "platform/win/activation.h"
#include "platform/win/window.h"

namespace win {

namespace {

constexpr const char* kHelpClass = "CasinoHelpViewer";
constexpr int kPageId = 100;
constexpr int kContentsId = 101;
constexpr int kBackId = 102;
constexpr int kButtonBar = 32;
constexpr size_t kMaxHelpFile = 4u << 20; // a help page is a few kilobytes
constexpr size_t kMaxHistory = 64;

// Where the window is: a file, and in it a topic by id, by context number or the whole page.
struct Place {
    std::string file;
    std::string topic;
    unsigned long context = 0;
    // Filled in by Remember when the place is left; a new place starts at 0.
    int scroll = 0;
};

struct HelpState {
    HWND window = nullptr;
    HWND view = nullptr;
    HWND contents = nullptr;
    HWND back = nullptr;
    help::Page page;
    std::string pageFile; // the file `page` was read from
    Place current;
    // Places to go back to, the latest at the end.
    std::vector<Place> history;
};
HelpState& State()
{
    static HelpState state;
    return state;
}

bool ReadWhole(const char* name, std::string& out)
{
    FILE* f = win::fopen(name, "rb");
    if (!f)
        return false;
    out.clear();
    char buf[4096];
    size_t n = 0;
    bool ok = true;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        // Checked before appending, so out never grows past the maximum; a file that is too large
        // fails as a whole and is not cut short.
        if (out.size() + n > kMaxHelpFile) {
            ok = false;
            break;
        }
        out.append(buf, n);
    }
    // fread returns 0 at the end of the file and on an error alike; only ferror tells them apart.
    if (std::ferror(f))
        ok = false;
    std::fclose(f);
    return ok;
}

bool LoadPage(HelpState& s, const std::string& file)
{
    std::string text;
    if (!ReadWhole(file.c_str(), text))
        return false;
    // Reached only after a good read, so a failure leaves the old page and its file name in place.
    s.page = help::ParsePage(text);
    s.pageFile = file;
    return true;
}

// The running program's name as topics are named: its file name without folder and
// extension, in lower case.
std::string ProgramTopic()
{
    char path[1024] = {};
    GetModuleFileName(nullptr, path, sizeof path);
    std::string name(path);
    const size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    // The folder is already gone, so a dot in a folder name cannot be taken for the extension:
    // "C:\games.old\BlackJack.EXE" gives "blackjack". A dot in first place does not count as an
    // extension either.
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

help::Range RangeOf(const help::Page& page, const Place& place)
{
    // A context number goes before a topic id, and a place with neither, or with one the page
    // lacks, shows the whole page.
    if (place.context)
        if (auto r = help::FindContext(page, place.context))
            return *r;
    if (!place.topic.empty())
        if (auto r = help::FindTopic(page, place.topic))
            return *r;
    return help::Whole(page);
}

void Show(HelpState& s, Place place)
{
    // s.page must already be the page of this place, since RangeOf looks up the topic in it.
    s.current = std::move(place);
    help::ShowInView(s.view, s.page, RangeOf(s.page, s.current), s.current.scroll);
    SetWindowText(s.window, s.page.title.empty() ? "Help" : s.page.title.c_str());
    EnableWindow(s.back, s.history.empty() ? FALSE : TRUE);
}

void Remember(HelpState& s)
{
    s.current.scroll = help::ViewScroll(s.view);
    s.history.push_back(s.current);
    // The oldest place is dropped once there are more than kMaxHistory.
    if (s.history.size() > kMaxHistory)
        s.history.erase(s.history.begin());
}

// A link's file part, beside the file shown; empty for a name that would leave it
// (an absolute path or a drive).
std::string Beside(const std::string& shown, const std::string& name)
{
    if (name.empty() || name.find(':') != std::string::npos || name[0] == '/' || name[0] == '\\')
        return {};
    // A link to "b.hlp" from "..\help\a.hlp" gives "..\help\b.hlp"; when the shown file has no
    // folder, the name stands alone.
    const size_t slash = shown.find_last_of("\\/");
    return slash == std::string::npos ? name : shown.substr(0, slash + 1) + name;
}

void FollowLink(HelpState& s, const std::string& target)
{
    // "cards.hlp#poker" splits into a file and a topic. "#poker" has an empty file part and stays
    // in the current file; without a '#' the whole target is the file.
    const size_t hash = target.find('#');
    const std::string filePart = target.substr(0, hash);
    const std::string topic = hash == std::string::npos ? std::string() : target.substr(hash + 1);
    Place to;
    to.file = filePart.empty() ? s.current.file : Beside(s.current.file, filePart);
    to.topic = topic;
    // Another file is parsed into this local page and the topic is looked up there first, so a
    // dead link leaves the page, the place and the history as they were.
    help::Page other;
    const help::Page* page = &s.page;
    if (to.file != s.pageFile) {
        std::string text;
        if (to.file.empty() || !ReadWhole(to.file.c_str(), text)) {
            std::fprintf(stderr, "help: no help file \"%s\" for the link \"%s\"\n", filePart.c_str(),
                         target.c_str());
            return;
        }
        other = help::ParsePage(text);
        page = &other;
    }
    if (!topic.empty() && !help::FindTopic(*page, topic)) {
        std::fprintf(stderr, "help: no topic \"%s\" in \"%s\"\n", topic.c_str(), to.file.c_str());
        return;
    }
    Remember(s);
    if (page == &other) {
        s.page = std::move(other);
        s.pageFile = to.file;
    }
    Show(s, std::move(to));
}

void GoBack(HelpState& s)
{
    if (s.history.empty())
        return;
    // The entry is taken off before the file is read, so a file that can no longer be read is not
    // tried again by the next Back. The place being left is not remembered, so there is no way
    // forward again.
    Place to = std::move(s.history.back());
    s.history.pop_back();
    if (to.file != s.pageFile && !LoadPage(s, to.file)) {
        std::fprintf(stderr, "help: the help file \"%s\" cannot be read again\n", to.file.c_str());
        return;
    }
    Show(s, std::move(to));
}

void ShowContents(HelpState& s)
{
    Remember(s);
    // With no topic and no context, RangeOf gives the whole page, shown from its top.
    Place to;
    to.file = s.current.file;
    Show(s, std::move(to));
}

RECT PageRect(HWND hwnd)
{
    RECT r{};
    GetClientRect(hwnd, &r);
    r.top = kButtonBar;
    // In a window lower than the button bar this keeps the height at zero instead of negative.
    if (r.bottom < r.top)
        r.bottom = r.top;
    return r;
}

LRESULT HelpProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HelpState& s = State();
    switch (msg) {
    case WM_CREATE: {
        // WinHelp does not keep the handle that CreateWindowEx returns; it relies on this one.
        s.window = hwnd;
        const auto button = [&](const char* text, int id, int x) {
            return CreateWindowEx(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, x, 5, 84, 22,
                                  hwnd, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
        };
        s.contents = button("&Contents", kContentsId, 6);
        s.back = button("&Back", kBackId, 96);
        help::ViewEvents events;
        events.link = [](const std::string& target) { FollowLink(State(), target); };
        events.back = [] { GoBack(State()); };
        // Posted and not sent, so the view's callback returns before the window is closed.
        events.close = [] { PostMessage(State().window, WM_CLOSE, 0, 0); };
        s.view = help::CreatePageView(hwnd, kPageId, PageRect(hwnd), std::move(events));
        // Returning -1 makes CreateWindowEx fail, and WinHelp then returns FALSE.
        return s.view && s.contents && s.back ? 0 : -1;
    }
    case WM_SIZE:
        if (s.view) {
            const RECT r = PageRect(hwnd);
            MoveWindow(s.view, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
        }
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == kContentsId)
            ShowContents(s);
        else if (LOWORD(wParam) == kBackId)
            GoBack(s);
        if (s.view)
            SetFocus(s.view); // the keys stay with the page
        return 0;
    case WM_SETFOCUS:
        if (s.view)
            SetFocus(s.view);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
            PostMessage(hwnd, WM_CLOSE, 0, 0);
            return 0;
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_DESTROY:
        // Clears the handles as well, so the next WinHelp creates a new window and starts with an
        // empty history.
        s = HelpState{};
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

bool RegisterHelpClass()
{
    // Runs once in the program's life; a failed registration is remembered too and not tried
    // again.
    static const bool registered = [] {
        WNDCLASS wc;
        wc.lpfnWndProc = HelpProc;
        wc.lpszClassName = kHelpClass;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1));
        return RegisterClass(&wc) != 0;
    }();
    return registered;
}

} // namespace

std::string HelpText(std::string_view page)
{
    const help::Page parsed = help::ParsePage(page);
    return help::PlainText(parsed, help::Whole(parsed));
}

HWND HelpWindow()
{
    return State().window;
}

BOOL WinHelp(HWND owner, LPCSTR helpFile, UINT command, ULONG_PTR data)
{
    HelpState& s = State();
    // Handled before the file is looked at, so quitting needs no file name, and it succeeds even
    // when no window is open.
    if (command == HELP_QUIT) {
        if (s.window)
            DestroyWindow(s.window);
        return TRUE;
    }
    std::string text;
    if (!helpFile || !ReadWhole(helpFile, text))
        return FALSE;
    if (!s.window) {
        if (!RegisterHelpClass())
            return FALSE;
        // WM_CREATE runs inside this call and fills in s.window, s.view and the buttons used
        // below.
        if (!CreateWindowEx(0, kHelpClass, "Help", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 580,
                            460, owner, nullptr, nullptr, nullptr))
            return FALSE;
    }
    help::Page page = help::ParsePage(text);
    Place place;
    place.file = helpFile;
    std::string logged = helpFile;
    if (command == HELP_CONTEXT) {
        const unsigned long context = static_cast<unsigned long>(data);
        if (help::FindContext(page, context)) {
            place.context = context;
            logged += "#" + std::to_string(context);
        } else {
            std::fprintf(stderr, "help: no context %lu in \"%s\"; the contents are shown\n", context,
                         helpFile);
        }
    }
    // Serves the other commands and also a context that was not found. If the page has no topic of
    // the program's name, RangeOf falls back to the whole page.
    if (!place.context)
        place.topic = ProgramTopic();
    // Asked again while open: Back returns to where the reader was, unless it is the same place.
    const bool same =
        place.file == s.current.file && place.topic == s.current.topic && place.context == s.current.context;
    // An empty current file means the window has shown nothing yet, so there is no place to return
    // to.
    if (!s.current.file.empty() && !same)
        Remember(s);
    s.page = std::move(page);
    s.pageFile = helpFile;
    Show(s, std::move(place));
    ShowWindow(s.window, SW_SHOWNORMAL);
    SetForegroundWindow(s.window);
    SetFocus(s.view);
    // Only calls that got as far as showing the page are logged.
    detail::AppendAutomationLog("help", logged);
    return TRUE;
}

} // namespace win
