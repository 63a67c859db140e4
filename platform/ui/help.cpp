#include "platform/ui/help.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "platform/kernel/automation_log.h"
#include "platform/kernel/path.h"
#include "platform/ui/ui_constants.h"
#include "platform/win/activation.h"
#include "platform/win/window.h"

namespace win {

namespace {

constexpr const char* kHelpClass = "CasinoHelpViewer";
constexpr int kTextId = 100;
constexpr size_t kMaxHelpFile = 4u << 20; // a help page is a few kilobytes

struct HelpState {
    HWND window = nullptr;
    HWND text = nullptr;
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
        if (out.size() + n > kMaxHelpFile) {
            ok = false;
            break;
        }
        out.append(buf, n);
    }
    if (std::ferror(f))
        ok = false;
    std::fclose(f);
    return ok;
}

bool LooksLikeHtml(std::string_view page)
{
    size_t i = 0;
    while (i < page.size() && std::isspace(static_cast<unsigned char>(page[i])))
        ++i;
    return i < page.size() && page[i] == '<';
}

std::string TagName(std::string_view tag)
{
    std::string name;
    size_t i = 0;
    if (i < tag.size() && tag[i] == '/')
        ++i;
    while (i < tag.size() && std::isalnum(static_cast<unsigned char>(tag[i])))
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(tag[i++])));
    return name;
}

bool IsBlock(const std::string& name)
{
    static const char* const kBlocks[] = {"p",  "br", "div", "h1",    "h2",    "h3", "h4",  "h5", "h6", "li",
                                          "ul", "ol", "tr",  "table", "title", "hr", "pre", "dt", "dd"};
    for (const char* b : kBlocks)
        if (name == b)
            return true;
    return false;
}

struct Entity {
    const char* name;
    char ch;
};
constexpr Entity kEntities[] = {{"amp", '&'},   {"lt", '<'},   {"gt", '>'},  {"quot", '"'},
                                {"apos", '\''}, {"#39", '\''}, {"nbsp", ' '}};

// Ends the text with a line break (two for a paragraph), never more than one blank line.
void Break(std::string& out, int lines)
{
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    if (out.empty())
        return;
    int have = 0;
    for (size_t i = out.size(); i >= 2 && out.compare(i - 2, 2, "\r\n") == 0; i -= 2)
        ++have;
    for (; have < lines; ++have)
        out += "\r\n";
}

LRESULT HelpProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HelpState& s = State();
    switch (msg) {
    case WM_CREATE: {
        RECT r{};
        GetClientRect(hwnd, &r);
        s.text = CreateWindowEx(
            0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
            0, 0, r.right, r.bottom, hwnd, reinterpret_cast<HMENU>(kTextId), nullptr, nullptr);
        return s.text ? 0 : -1;
    }
    case WM_SIZE:
        if (s.text)
            MoveWindow(s.text, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_DESTROY:
        s.window = nullptr;
        s.text = nullptr;
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

bool RegisterHelpClass()
{
    static const bool registered = [] {
        WNDCLASS wc;
        wc.lpfnWndProc = HelpProc;
        wc.lpszClassName = kHelpClass;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
        return RegisterClass(&wc) != 0;
    }();
    return registered;
}

} // namespace

std::string HelpText(std::string_view page)
{
    std::string out;
    if (!LooksLikeHtml(page)) {
        for (size_t i = 0; i < page.size(); ++i) {
            if (page[i] == '\r')
                continue;
            if (page[i] == '\n')
                out += "\r\n";
            else
                out += page[i];
        }
        return out;
    }
    bool skipping = false; // inside <style> or <script>
    for (size_t i = 0; i < page.size();) {
        char c = page[i];
        if (c == '<') {
            size_t end = page.find('>', i);
            if (end == std::string_view::npos)
                break;
            std::string_view tag = page.substr(i + 1, end - i - 1);
            std::string name = TagName(tag);
            const bool closing = !tag.empty() && tag[0] == '/';
            if (name == "style" || name == "script")
                skipping = !closing;
            else if (!skipping && IsBlock(name))
                Break(out,
                      (name == "p" || name[0] == 'h' || name == "ul" || name == "ol") && closing ? 2 : 1);
            if (!skipping && !closing && name == "li")
                out += "- ";
            i = end + 1;
            continue;
        }
        if (skipping) {
            ++i;
            continue;
        }
        if (c == '&') {
            bool decoded = false;
            for (const Entity& e : kEntities) {
                std::string_view n(e.name);
                if (page.substr(i + 1, n.size()) == n && i + 1 + n.size() < page.size() &&
                    page[i + 1 + n.size()] == ';') {
                    out += e.ch;
                    i += n.size() + 2;
                    decoded = true;
                    break;
                }
            }
            if (decoded)
                continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!out.empty() && out.back() != ' ' && out.back() != '\n')
                out += ' ';
            ++i;
            continue;
        }
        out += c;
        ++i;
    }
    Break(out, 0);
    while (out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0)
        out.resize(out.size() - 2);
    return out;
}

HWND HelpWindow()
{
    return State().window;
}

BOOL WinHelp(HWND owner, LPCSTR helpFile, UINT command, ULONG_PTR)
{
    HelpState& s = State();
    if (command == HELP_QUIT) {
        if (s.window)
            DestroyWindow(s.window);
        return TRUE;
    }
    std::string page;
    if (!helpFile || !ReadWhole(helpFile, page))
        return FALSE;
    if (!s.window) {
        if (!RegisterHelpClass())
            return FALSE;
        s.window = CreateWindowEx(0, kHelpClass, "Help", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                  560, 420, owner, nullptr, nullptr, nullptr);
        if (!s.window)
            return FALSE;
    }
    SetWindowText(s.text, HelpText(page).c_str());
    ShowWindow(s.window, SW_SHOWNORMAL);
    SetForegroundWindow(s.window);
    detail::AppendAutomationLog("help", helpFile);
    return TRUE;
}

} // namespace win
