/*
 * Shows message boxes as modal dialogs, or answers them unattended when the WIN_MSGBOX policy says
 * so. MessageBox logs each box, asks CurrentMessageBoxPolicy what to do and, for a box to be
 * shown, has Layout measure the text and build a dialog template that BoxProc then runs. The
 * button table behind ButtonsOf is shared by layout, default choice and command handling, so the
 * three agree on what a type offers. The log and the set of open box windows are shared state
 * under one mutex.
 */
#include "platform/ui/message_box.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

#include "platform/kernel/automation_log.h"
#include "platform/kernel/path.h"
#include "platform/kernel/thread.h"
#include "platform/media/playsound.h"
#include "platform/ui/control_common.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icons.h"

namespace win {
namespace ui {
// BoxProc calls this from the unnamed namespace below, ahead of its definition.
void NoteMessageBoxWindow(HWND hwnd, bool open);
}
namespace {

struct ButtonSpec {
    int id;
    const char* text;
};

struct ButtonSet {
    UINT type;
    std::vector<ButtonSpec> buttons;
};

// The table is static, so references to its rows and the text pointers in them stay valid while a
// box is open. MB_OK has to stay first, as ButtonsOf falls back on the front row.
const std::vector<ButtonSet>& ButtonSets()
{
    static const std::vector<ButtonSet> sets = {
        {MB_OK, {{IDOK, "OK"}}},
        {MB_OKCANCEL, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}}},
        {MB_ABORTRETRYIGNORE, {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}}},
        {MB_YESNOCANCEL, {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}}},
        {MB_YESNO, {{IDYES, "&Yes"}, {IDNO, "&No"}}},
        {MB_RETRYCANCEL, {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}}},
    };
    return sets;
}

const std::vector<ButtonSpec>& ButtonsOf(UINT type)
{
    for (const ButtonSet& s : ButtonSets())
        if (s.type == (type & MB_TYPEMASK))
            return s.buttons;
    return ButtonSets().front().buttons;
}

// The MB_DEFBUTTON flags count in steps of 0x100, so the shift gives a zero-based index. It is
// capped at the last button: MB_YESNO with MB_DEFBUTTON3 gives 2, cut to 1, which is No.
size_t DefaultIndex(UINT type)
{
    size_t i = (type & MB_DEFMASK) >> 8;
    return std::min(i, ButtonsOf(type).size() - 1);
}

// Guards both gLog and gBoxes. The automation log is written outside it.
std::mutex gLogMutex;
std::vector<ui::MessageBoxRecord> gLog;
std::set<HWND> gBoxes;

// The one place every box is entered: the process's automation log gets the box
// when it opens ("Caption|Text|type") and its answer when it closes.
size_t LogMessageBox(const ui::MessageBoxRecord& r)
{
    detail::AppendAutomationLog("msgbox", r.caption + "|" + r.text + "|" + std::to_string(r.type));
    std::lock_guard g(gLogMutex);
    gLog.push_back(r);
    // An index is handed out instead of a pointer, because another box logged before this one
    // closes can make the vector move its records.
    return gLog.size() - 1;
}

void SetLoggedAnswer(size_t index, int answer)
{
    std::string caption;
    {
        std::lock_guard g(gLogMutex);
        // ClearMessageBoxLog may have emptied the log while the box was open; an index past the
        // end is dropped and no answer line is written.
        if (index >= gLog.size())
            return;
        gLog[index].answer = answer;
        caption = gLog[index].caption;
    }
    detail::AppendAutomationLog("msgbox-answer", caption + "|" + ui::AnswerName(answer));
}

// Control ids of the parts that are not buttons.
constexpr int kTextId = 0xFFFF;

// Handed to BoxProc by pointer and read only in WM_INITDIALOG, which packs it into the window's
// user data.
struct BoxInfo {
    UINT type = 0;
    bool hasCancel = false;
};

// The box's icon is the standard icon its MB_ICON... flag names.
void DrawBoxIcon(HDC dc, UINT icon, int x, int y)
{
    WORD id = 32516; // IDI_ASTERISK, the information mark
    if (icon == MB_ICONHAND)
        id = 32513;
    else if (icon == MB_ICONEXCLAMATION)
        id = 32515;
    else if (icon == MB_ICONQUESTION)
        id = 32514;
    ui::DrawStandardIcon(dc, id, x, y);
}

INT_PTR BoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG: {
        auto* info = reinterpret_cast<const BoxInfo*>(lParam);
        // Bit 31 carries hasCancel and the lower bits the type: a MB_YESNOCANCEL box (3) is stored
        // as 0x80000003. WM_COMMAND takes the two apart with the same masks.
        SetWindowLongPtr(hwnd, GWLP_USERDATA,
                         static_cast<LONG_PTR>(info->type | (info->hasCancel ? 0x80000000u : 0)));
        const auto& buttons = ButtonsOf(info->type);
        HWND def = GetDlgItem(hwnd, buttons[DefaultIndex(info->type)].id);
        SetFocus(def);
        // Focus alone doesn't settle what Enter does, so the dialog is also told its default id.
        SendMessage(hwnd, DM_SETDEFID, static_cast<WPARAM>(GetDlgCtrlID(def)), 0);
        if (info->type & MB_SETFOREGROUND)
            SetForegroundWindow(hwnd);
        ui::NoteMessageBoxWindow(hwnd, true);
        // FALSE tells the dialog code that focus has been set already; TRUE would let it move the
        // focus to the first tab stop, losing a default such as the second button.
        return FALSE;
    }
    case WM_DESTROY:
        ui::NoteMessageBoxWindow(hwnd, false);
        return FALSE;
    case WM_PAINT: {
        UINT icon = static_cast<UINT>(GetWindowLongPtr(hwnd, GWLP_USERDATA)) & MB_ICONMASK;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        // The position repeats the margin of 11 in Layout, which keeps room for the icon there;
        // change them together. BeginPaint and EndPaint run even without an icon, since they mark
        // the window as painted.
        if (icon)
            DrawBoxIcon(dc, icon, 11, 11);
        EndPaint(hwnd, &ps);
        return TRUE;
    }
    case WM_COMMAND: {
        int id = LOWORD(wParam);
        auto data = static_cast<UINT>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
        UINT type = data & 0x7FFFFFFFu;
        bool hasCancel = (data & 0x80000000u) != 0;
        if (id == IDCANCEL && !hasCancel) {
            // Escape or the close box: a lone OK answers; Yes/No boxes must be answered.
            if ((type & MB_TYPEMASK) == MB_OK)
                EndDialog(hwnd, IDOK);
            return TRUE;
        }
        // Only the ids of this type's own buttons end the dialog, and the id is the answer.
        // IDCANCEL gets here only when the box has a Cancel button.
        for (const ButtonSpec& b : ButtonsOf(type))
            if (b.id == id) {
                EndDialog(hwnd, id);
                return TRUE;
            }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

// Turns pixels into dialog units, rounding up so that a control never gets fewer pixels than asked
// for. With a base of 8 and div 4, 75 pixels give 307 / 8 = 38 units, which is 76 pixels.
int Du(int px, int base, int div)
{
    return (px * div + base - 1) / base;
}

// Works in pixels throughout and converts to dialog units only when filling the template. The
// template points into keep, so the caller must hold keep until the dialog has ended.
DialogTemplate Layout(const std::string& caption, const std::string& text, UINT type,
                      std::vector<std::string>& keep)
{
    const auto& buttons = ButtonsOf(type);
    bool icon = (type & MB_ICONMASK) != 0;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, ui::DialogFont());
    // Text is wrapped at 420 pixels; DT_CALCRECT then sets the rectangle to the size needed
    // without drawing.
    RECT tr{0, 0, 420, 0};
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &tr, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    DeleteDC(dc);
    const int bw = 75, bh = 23, gap = 6, margin = 11;
    int textLeft = margin + (icon ? ui::kIconSize + 12 : 0);
    int textW = std::max<int>(tr.right - tr.left, 20) + 4;
    int textH = std::max<int>(tr.bottom - tr.top, icon ? ui::kIconSize : 13);
    // Three buttons need 3 * 75 + 2 * 6 = 237 pixels. With a short text the box is then 237 + 22 =
    // 259 wide and the row starts at (259 - 237) / 2 = 11.
    int rowW = static_cast<int>(buttons.size()) * bw + (static_cast<int>(buttons.size()) - 1) * gap;
    int width = std::max(textLeft + textW + margin, rowW + 2 * margin);
    int buttonsTop = margin + std::max(textH, icon ? ui::kIconSize : 0) + 16;
    int height = buttonsTop + bh + margin;
    DialogTemplate t;
    keep.push_back(caption);
    keep.push_back(text);
    // Pointers are taken only after both strings are in, since the second push_back may move the
    // first string and its characters.
    t.caption = keep[keep.size() - 2].c_str();
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    t.cx = static_cast<short>(Du(width, kDialogBaseX, 4));
    t.cy = static_cast<short>(Du(height, kDialogBaseY, 8));
    int textTop = margin + (icon && textH < ui::kIconSize ? (ui::kIconSize - textH) / 2 : 0);
    t.items.push_back(DialogItemTemplate{
        kTextId, "STATIC", keep.back().c_str(), WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
        static_cast<short>(Du(textLeft, kDialogBaseX, 4)), static_cast<short>(Du(textTop, kDialogBaseY, 8)),
        static_cast<short>(Du(textW, kDialogBaseX, 4)), static_cast<short>(Du(textH, kDialogBaseY, 8))});
    int x = (width - rowW) / 2;
    size_t def = DefaultIndex(type);
    for (size_t i = 0; i < buttons.size(); ++i) {
        // WS_GROUP on the first button alone makes the row one group, within which the arrow keys
        // move.
        DWORD style =
            WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) | (i == def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        t.items.push_back(DialogItemTemplate{
            buttons[i].id, "BUTTON", buttons[i].text, style, static_cast<short>(Du(x, kDialogBaseX, 4)),
            static_cast<short>(Du(buttonsTop, kDialogBaseY, 8)), static_cast<short>(Du(bw, kDialogBaseX, 4)),
            static_cast<short>(Du(bh, kDialogBaseY, 8))});
        x += bw + gap;
    }
    return t;
}

BOOL CollectEnabled(HWND hwnd, LPARAM lParam)
{
    auto* list = reinterpret_cast<std::vector<HWND>*>(lParam);
    DWORD pid = 0;
    // Windows already disabled are left out, so that MessageBox doesn't enable them when the box
    // closes.
    if (IsWindowEnabled(hwnd) && GetWindowThreadProcessId(hwnd, &pid) == GetQueueThreadId())
        list->push_back(hwnd);
    return TRUE;
}

} // namespace

namespace ui {

MessageBoxPolicy CurrentMessageBoxPolicy(std::string* logFile)
{
    const char* v = std::getenv("WIN_MSGBOX");
    if (!v || !*v)
        return MessageBoxPolicy::Show;
    std::string s = v;
    if (s == "fail")
        return MessageBoxPolicy::Fail;
    if (s == "first")
        return MessageBoxPolicy::First;
    // "log:out.txt" gives the file "out.txt". A bare "log:" names no file and, like an unknown
    // value, falls through to Show.
    if (s.rfind("log:", 0) == 0 && s.size() > 4) {
        if (logFile)
            *logFile = s.substr(4);
        return MessageBoxPolicy::Log;
    }
    return MessageBoxPolicy::Show;
}

std::vector<MessageBoxRecord> MessageBoxLog()
{
    std::lock_guard g(gLogMutex);
    return gLog;
}

void ClearMessageBoxLog()
{
    std::lock_guard g(gLogMutex);
    gLog.clear();
}

const char* AnswerName(int answer)
{
    static const struct {
        int id;
        const char* name;
    } names[] = {{IDOK, "OK"},         {IDCANCEL, "Cancel"}, {IDABORT, "Abort"}, {IDRETRY, "Retry"},
                 {IDIGNORE, "Ignore"}, {IDYES, "Yes"},       {IDNO, "No"}};
    for (const auto& n : names)
        if (n.id == answer)
            return n.name;
    // Covers 0 too, so a box that could not be shown is logged with an empty answer.
    return "";
}

bool IsMessageBoxWindow(HWND hwnd)
{
    std::lock_guard g(gLogMutex);
    return gBoxes.count(hwnd) != 0;
}

void NoteMessageBoxWindow(HWND hwnd, bool open)
{
    std::lock_guard g(gLogMutex);
    if (open)
        gBoxes.insert(hwnd);
    else
        gBoxes.erase(hwnd);
}

} // namespace ui

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    std::string t = text ? text : "";
    std::string c = caption ? caption : "Error";
    // An unknown button set is shown as a plain OK box.
    if ((type & MB_TYPEMASK) > MB_RETRYCANCEL)
        type &= ~MB_TYPEMASK;
    // Logged before the policy is looked at, so unattended boxes are recorded as well, with the
    // type already reduced to a known button set.
    size_t entry = LogMessageBox(ui::MessageBoxRecord{c, t, type, 0});
    std::string logFile;
    const auto& buttons = ButtonsOf(type);
    switch (ui::CurrentMessageBoxPolicy(&logFile)) {
    case ui::MessageBoxPolicy::Fail:
        std::fprintf(stderr, "unexpected message box \"%s\": %s\n", c.c_str(), t.c_str());
        std::fflush(stderr);
        // _Exit runs no destructors or exit handlers, so the program stops here even in the middle
        // of other work.
        std::_Exit(3);
    case ui::MessageBoxPolicy::First:
        // First and Log can differ: for MB_YESNO with MB_DEFBUTTON2, First answers Yes and Log
        // answers No.
        SetLoggedAnswer(entry, buttons.front().id);
        return buttons.front().id;
    case ui::MessageBoxPolicy::Log: {
        int answer = buttons[DefaultIndex(type)].id;
        SetLoggedAnswer(entry, answer);
        // If the file can't be opened the line is lost, but the answer is still given.
        if (std::FILE* f = win::fopen(logFile.c_str(), "a")) {
            std::fprintf(f, "%s\t%s\t%s\n", c.c_str(), t.c_str(), ui::AnswerName(answer));
            std::fclose(f);
        }
        return answer;
    }
    case ui::MessageBoxPolicy::Show:
        break;
    }
    UINT icon = type & MB_ICONMASK;
    MessageBeep(icon ? icon : 0);
    std::vector<std::string> keep;
    DialogTemplate tmpl = Layout(c, t, type, keep);
    BoxInfo info{type, false};
    for (const ButtonSpec& b : buttons)
        info.hasCancel = info.hasCancel || b.id == IDCANCEL;
    // A task-modal box with no owner keeps every window of the thread from input.
    std::vector<HWND> disabled;
    if (!owner && (type & MB_TASKMODAL)) {
        EnumWindows(CollectEnabled, reinterpret_cast<LPARAM>(&disabled));
        for (HWND h : disabled)
            EnableWindow(h, FALSE);
    }
    tmpl.style |= WS_VISIBLE;
    int answer = static_cast<int>(ui::RunModalDialog(&tmpl, owner, BoxProc, reinterpret_cast<LPARAM>(&info)));
    // Only windows disabled above are enabled again, and those destroyed in the meantime are
    // passed over.
    for (HWND h : disabled)
        if (IsWindow(h))
            EnableWindow(h, TRUE);
    // A dialog that failed may give a negative result; callers get 0 for it.
    if (answer <= 0)
        answer = 0;
    SetLoggedAnswer(entry, answer);
    return answer;
}

} // namespace win
