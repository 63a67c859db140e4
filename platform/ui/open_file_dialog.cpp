/*
 * Runs the "Open" dialog: the user walks through folders, narrows the list by type or pattern, and
 * the chosen path is written back to the caller's OPENFILENAME. GetOpenFileName sets up an
 * OpenState from the request and runs OpenProc on it. User actions change the folder or filter in
 * that state and call Fill to rebuild the lists, while Accept decides whether a typed or picked
 * name ends the dialog. The caller's buffers are written only after the dialog has ended with OK.
 */
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/kernel/files.h"
#include "platform/kernel/path.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"

namespace win {
namespace {

// The template in GetOpenFileName and the handling in OpenProc both rely on these ids.
constexpr int kNameId = 1152, kFilesId = 1120, kFoldersId = 1121, kTypesId = 1136, kFolderTextId = 1088;

struct Filter {
    std::string label;
    std::vector<std::string> patterns; // "*.bmp", "*.*"
};

// "Pictures\0*.bmp;*.dib\0All files\0*.*\0\0"
std::vector<Filter> ParseFilters(LPCSTR spec)
{
    // Gives at least one filter whatever comes in, so index 0 is valid for Fill and Accept.
    std::vector<Filter> out;
    if (!spec)
        return {{"All files", {"*.*"}}};
    // Bounded walk: a filter list longer than this is taken as ended.
    constexpr size_t kMaxSpec = 4096;
    size_t i = 0;
    auto next = [&]() -> std::string {
        std::string s;
        while (i < kMaxSpec && spec[i]) {
            s += spec[i];
            ++i;
        }
        // Steps over the terminating zero to the start of the next string. After "Pictures" i goes
        // from 8 to 9, where the patterns begin.
        ++i;
        return s;
    };
    while (i < kMaxSpec && spec[i]) {
        Filter f;
        f.label = next();
        // The limit was reached after a label, so there are no patterns for it and the entry is
        // dropped.
        if (i >= kMaxSpec)
            break;
        std::string pats = next();
        size_t p = 0;
        // p may equal the size after a trailing ';'. substr then gives an empty piece, which is
        // skipped like the one in "*.bmp;;*.dib".
        while (p <= pats.size()) {
            size_t semi = pats.find(';', p);
            std::string one = pats.substr(p, semi == std::string::npos ? std::string::npos : semi - p);
            if (!one.empty())
                f.patterns.push_back(one);
            if (semi == std::string::npos)
                break;
            p = semi + 1;
        }
        out.push_back(f);
    }
    if (out.empty())
        out.push_back({"All files", {"*.*"}});
    return out;
}

// A pattern of '*' and '?' without regard to case; "*.*" matches everything.
bool Matches(const std::string& name, const std::string& pattern)
{
    // "*.*" has to be caught here, because the loop below would ask for a real dot and turn down
    // "README".
    if (pattern == "*.*" || pattern == "*")
        return true;
    size_t n = 0, p = 0, star = std::string::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == '?' || std::tolower(static_cast<unsigned char>(pattern[p])) ==
                                      std::tolower(static_cast<unsigned char>(name[n])))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // Remembers the latest '*' and where in the name it began to match, taking it as empty
            // at first. On a mismatch the branch below lets it swallow one more character and
            // tries again. For "a.tar.gz" against "*.gz", the first dot fails at 't', and mark
            // moves on until it reaches the second dot at 5, where ".gz" fits to the end.
            star = p++;
            mark = n;
        } else if (star != std::string::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    // The name is used up; stars left in the pattern can match nothing, but anything else left
    // means no match.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// Lives on GetOpenFileName's stack for as long as the dialog runs; the window holds only a pointer
// to it. filter is zero-based, unlike nFilterIndex.
struct OpenState {
    OPENFILENAME* ofn = nullptr;
    std::vector<Filter> filters;
    int filter = 0;
    std::string folder; // as the program writes paths
    std::string result;
};

// Adds a backslash only where one is needed: "C:\Work" and "a.bmp" give "C:\Work\a.bmp", while
// "C:\" gets no second one.
std::string Join(const std::string& folder, const std::string& name)
{
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/')
        return folder + name;
    return folder + "\\" + name;
}

// Rebuilds both lists from st, so call it after each change of folder or filter.
void Fill(HWND dlg, OpenState& st)
{
    SendDlgItemMessage(dlg, kFilesId, LB_RESETCONTENT, 0, 0);
    SendDlgItemMessage(dlg, kFoldersId, LB_RESETCONTENT, 0, 0);
    SetDlgItemText(dlg, kFolderTextId, st.folder.c_str());
    auto host = MapPath(st.folder.empty() ? "." : st.folder);
    // Added before the folder is checked, so there is a way back up even from a folder that can't
    // be mapped.
    SendDlgItemMessage(dlg, kFoldersId, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("[..]"));
    if (!host)
        return;
    std::error_code ec;
    // With ec passed, a folder that can't be opened gives an empty walk instead of an exception.
    for (const auto& e : std::filesystem::directory_iterator(*host, ec)) {
        std::string name = e.path().filename().string();
        if (name.empty() || name[0] == '.')
            continue;
        if (e.is_directory(ec)) {
            // The brackets mark a folder in the list; EnterFolder takes them off again. Folders
            // are listed whatever the filter is.
            std::string shown = "[" + name + "]";
            SendDlgItemMessage(dlg, kFoldersId, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
            continue;
        }
        const Filter& f = st.filters[static_cast<size_t>(st.filter)];
        if (std::any_of(f.patterns.begin(), f.patterns.end(),
                        [&](const std::string& p) { return Matches(name, p); }))
            SendDlgItemMessage(dlg, kFilesId, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
}

std::string ListText(HWND dlg, int id)
{
    LRESULT i = SendDlgItemMessage(dlg, id, LB_GETCURSEL, 0, 0);
    // No selection is reported as a negative index and becomes an empty string.
    if (i < 0)
        return {};
    LRESULT n = SendDlgItemMessage(dlg, id, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    // One more than the length, because LB_GETTEXT also writes a terminating zero; the resize
    // below cuts it off.
    std::string s(static_cast<size_t>(std::max<LRESULT>(n, 0)) + 1, '\0');
    SendDlgItemMessage(dlg, id, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<size_t>(std::max<LRESULT>(n, 0)));
    return s;
}

void EnterFolder(HWND dlg, OpenState& st, const std::string& shown)
{
    // Drops the first and last character, so "[src]" gives "src" and "[..]" gives "..". The latter
    // is appended like a name: from "C:\Work" the folder becomes "C:\Work\..".
    std::string name = shown.size() > 2 ? shown.substr(1, shown.size() - 2) : shown;
    st.folder = Join(st.folder, name);
    Fill(dlg, st);
}

// OK: a folder is entered, a pattern becomes the filter, a file ends the dialog.
bool Accept(HWND dlg, OpenState& st)
{
    char buf[512] = {};
    GetDlgItemText(dlg, kNameId, buf, sizeof buf);
    std::string name = buf;
    if (name.empty())
        return false;
    // Wildcards are tested before the name is taken as a path. The typed pattern replaces those of
    // the selected type in st, while the label in the type list stays as it was.
    if (name.find_first_of("*?") != std::string::npos) {
        st.filters[static_cast<size_t>(st.filter)].patterns = {name};
        Fill(dlg, st);
        return false;
    }
    // A leading slash or a colon in second place means the name doesn't depend on the current
    // folder, so "D:\a.bmp" is used as typed and "sub\a.bmp" is joined to the folder.
    bool absolute = name[0] == '\\' || name[0] == '/' || (name.size() > 1 && name[1] == ':');
    std::string path = absolute ? name : Join(st.folder, name);
    auto host = MapPath(path);
    std::error_code ec;
    if (host && std::filesystem::is_directory(*host, ec)) {
        st.folder = path;
        SetDlgItemText(dlg, kNameId, "");
        Fill(dlg, st);
        return false;
    }
    bool exists = host && std::filesystem::exists(*host, ec);
    // Without OFN_FILEMUSTEXIST a name that doesn't exist is accepted, which lets the caller
    // handle it.
    if (!exists && (st.ofn->Flags & OFN_FILEMUSTEXIST)) {
        std::string msg = name + "\nFile not found.\nPlease verify the correct file name was given.";
        MessageBox(dlg, msg.c_str(), "Open", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    st.result = path;
    return true;
}

INT_PTR OpenProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* st = reinterpret_cast<OpenState*>(GetWindowLongPtr(dlg, GWLP_USERDATA));
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowLongPtr(dlg, GWLP_USERDATA, lParam);
        // The value read at the top of the function predates this message, so st has to be set
        // again before it is used here.
        st = reinterpret_cast<OpenState*>(lParam);
        for (const Filter& f : st->filters)
            SendDlgItemMessage(dlg, kTypesId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.label.c_str()));
        SendDlgItemMessage(dlg, kTypesId, CB_SETCURSEL, static_cast<WPARAM>(st->filter), 0);
        // Keeps a typed name well inside the 512 bytes that Accept reads it into.
        SendDlgItemMessage(dlg, kNameId, EM_LIMITTEXT, 260, 0);
        // CB_SETCURSEL sends no CBN_SELCHANGE, so the lists have to be filled explicitly the first
        // time.
        Fill(dlg, *st);
        return TRUE;
    }
    case WM_COMMAND: {
        int id = LOWORD(wParam), code = HIWORD(wParam);
        if (id == kFilesId && code == LBN_SELCHANGE) {
            // Accept reads the name field and not the list, so a selection is copied there for OK
            // or a double click to find.
            SetDlgItemText(dlg, kNameId, ListText(dlg, kFilesId).c_str());
        } else if (id == kFilesId && code == LBN_DBLCLK) {
            if (Accept(dlg, *st))
                EndDialog(dlg, IDOK);
        } else if (id == kFoldersId && code == LBN_DBLCLK) {
            EnterFolder(dlg, *st, ListText(dlg, kFoldersId));
        } else if (id == kTypesId && code == CBN_SELCHANGE) {
            st->filter = static_cast<int>(SendDlgItemMessage(dlg, kTypesId, CB_GETCURSEL, 0, 0));
            Fill(dlg, *st);
        } else if (id == IDOK) {
            // Enter on the folder list opens the folder.
            if (GetFocus() == GetDlgItem(dlg, kFoldersId) && !ListText(dlg, kFoldersId).empty())
                EnterFolder(dlg, *st, ListText(dlg, kFoldersId));
            else if (Accept(dlg, *st))
                EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
        } else {
            return FALSE;
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

} // namespace

BOOL GetOpenFileName(OPENFILENAME* ofn)
{
    if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0)
        return FALSE;
    OpenState st;
    st.ofn = ofn;
    st.filters = ParseFilters(ofn->lpstrFilter);
    // nFilterIndex counts from 1: a value of 2 selects filters[1]. Zero or a number past the end
    // selects the first filter.
    st.filter = ofn->nFilterIndex > 0 && ofn->nFilterIndex <= st.filters.size()
                    ? static_cast<int>(ofn->nFilterIndex) - 1
                    : 0;
    if (ofn->lpstrInitialDir && *ofn->lpstrInitialDir) {
        st.folder = ofn->lpstrInitialDir;
    } else {
        char cur[512] = {};
        GetCurrentDirectory(sizeof cur, cur);
        st.folder = cur;
    }
    DialogTemplate t;
    t.caption = ofn->lpstrTitle ? ofn->lpstrTitle : "Open";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    t.cx = 270;
    t.cy = 150;
    // The order here is the tab order, and a label's mnemonic goes to the next control that can
    // take focus, so each label must stay in front of its field.
    t.items = {
        {IDC_STATIC, "STATIC", "File &name:", WS_VISIBLE | SS_LEFT, 7, 6, 76, 9},
        {kNameId, "EDIT", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 7, 16, 120, 12},
        {kFilesId, "LISTBOX", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY, 7,
         32, 120, 80},
        {IDC_STATIC, "STATIC", "&Folders:", WS_VISIBLE | SS_LEFT, 134, 6, 76, 9},
        {kFolderTextId, "STATIC", "", WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 134, 18, 130, 9},
        {kFoldersId, "LISTBOX", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY,
         134, 32, 76, 80},
        {IDC_STATIC, "STATIC", "Files of &type:", WS_VISIBLE | SS_LEFT, 7, 116, 120, 9},
        {kTypesId, "COMBOBOX", "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 7, 127, 120, 60},
        {IDOK, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 216, 16, 48, 14},
        {IDCANCEL, "BUTTON", "Cancel", WS_VISIBLE | WS_TABSTOP, 216, 34, 48, 14},
    };
    if (DialogBoxIndirectParam(nullptr, &t, ofn->hwndOwner, OpenProc, reinterpret_cast<LPARAM>(&st)) != IDOK)
        return FALSE;
    // The terminating zero counts too: "C:\a.bmp" has 8 characters and needs an nMaxFile of at
    // least 9. A longer path fails with lpstrFile untouched.
    if (st.result.size() + 1 > ofn->nMaxFile)
        return FALSE;
    std::memcpy(ofn->lpstrFile, st.result.c_str(), st.result.size() + 1);
    size_t slash = st.result.find_last_of("\\/");
    // For "C:\pics\cat.bmp" the last slash is at 7, so the name starts at 8; the dot at 11 puts
    // the extension at 12.
    size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    ofn->nFileOffset = static_cast<WORD>(nameAt);
    size_t dot = st.result.find_last_of('.');
    ofn->nFileExtension =
        static_cast<WORD>(dot != std::string::npos && dot > nameAt ? dot + 1 : st.result.size());
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
        std::string title = st.result.substr(nameAt);
        // Unlike the path, the title is cut to fit: with nMaxFileTitle of 5, "cat.bmp" becomes
        // "cat." and its zero. The check for a size above zero keeps the subtraction from
        // wrapping.
        size_t n = std::min(title.size(), static_cast<size_t>(ofn->nMaxFileTitle) - 1);
        std::memcpy(ofn->lpstrFileTitle, title.data(), n);
        ofn->lpstrFileTitle[n] = 0;
    }
    return TRUE;
}

} // namespace win
