// What every page of the cashier sheet shares.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "corvel/casino/CasinoSession.h"
#include "corvel/casino/Resources.h"
#include "corvel/casino/cashier/CashierPages.h"
#include "corvel/casino/cashier/CashierResources.h"
#include "corvel/casino/cashier/MainCash.h"
#include "corvel/casino/ecash/CashierHooks.h"
#include "corvel/casino/ecash/EcashState.h"
#include "corvel/casino/wire/RecordFile.h"
#include "platform/media/playsound.h"

namespace corvel {

using namespace afx;
using namespace cashier;

namespace {

// Copies the control's current text out of the window, so that callers can compare it with, or
// store it in, the strings the fields point to.
std::string ControlText(CWnd* page, int id)
{
    CString t;
    page->GetDlgItemText(id, t);
    return static_cast<const char*>(t);
}

} // namespace

// Only painting is routed through the map. Edit notifications go through the OnCommand override
// instead, because the set of edits differs from page to page and is known only from fields_.
BEGIN_MESSAGE_MAP(CashierPage, CPropertyPage)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CashierPage::CashierPage(cashier::Page page)
    : CPropertyPage(static_cast<UINT>(cashier::Info(page).dialog)), page_(page)
{
    m_nIDHelp = static_cast<UINT>(Info().help);
}

CashierPage::~CashierPage() = default;

void CashierPage::LoadPicture()
{
    if (pictureTried_)
        return;
    pictureTried_ = true; // a missing picture is told once
    char name[32];
    // The name is relative to the working directory: picture 7 gives res\b7.bmp. Even the longest
    // int fits the 32 bytes.
    std::snprintf(name, sizeof name, "res\\b%d.bmp", Info().picture);
    CClientDC dc(this);
    picture = std::make_unique<CDibBitmap>(&dc, name, nullptr);
}

// The reference number is looked up before Fill so that a page can already use it there. Without a
// session reference_ stays empty. Fields get their limits first, then Fill sets the members and
// WriteFields copies them to the controls.
BOOL CashierPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (Session()) {
        CRecordFile file(Session()->recordFilePath);
        reference_ = ReferenceNumber(file.FindId(Session()->userName));
    }
    // Setting an edit's text raises EN_CHANGE just as typing does. The flag makes OnCommand pass
    // those notifications by, otherwise filling the page would run the edit step and could mark it
    // modified.
    updating_ = true;
    for (const Field& f : fields_)
        SendDlgItemMessage(f.id, EM_LIMITTEXT, static_cast<WPARAM>(f.limit), 0);
    Fill();
    WriteFields();
    updating_ = false;
    LoadPicture();
    return TRUE;
}

BOOL CashierPage::OnSetActive()
{
    if (auto* sheet = dynamic_cast<CMainCash*>(GetSheet()))
        sheet->RedrawPanel();
    return CPropertyPage::OnSetActive();
}

// Takes the raw control text into the members for all fields, with no filtering; EditChanged does
// the filtering for the one field that changed.
void CashierPage::ReadFields()
{
    for (const Field& f : fields_)
        *f.text = ControlText(this, f.id);
}

// Copies the members to the controls, touching only those whose text differs. The earlier value of
// updating_ is put back rather than false, so a call from inside OnInitDialog leaves the flag set
// for its caller.
void CashierPage::WriteFields()
{
    const bool was = updating_;
    updating_ = true;
    for (const Field& f : fields_)
        if (ControlText(this, f.id) != *f.text)
            SetDlgItemText(f.id, f.text->c_str());
    updating_ = was;
}

BOOL CashierPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == EN_CHANGE && !updating_) {
        const int id = LOWORD(wParam);
        // Notifications from controls outside fields_ go on to the base class, so a derived page's
        // message map still receives them.
        if (std::any_of(fields_.begin(), fields_.end(), [&](const Field& f) { return f.id == id; })) {
            EditChanged(id);
            return TRUE;
        }
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

// The id must be one of fields_, since the search result is used without a test; OnCommand checks
// this first. The step reads the controls, corrects the changed field's text, writes it back if it
// differs and then sets the modified flag.
void CashierPage::EditChanged(int id)
{
    auto it = std::find_if(fields_.begin(), fields_.end(), [&](const Field& f) { return f.id == id; });
    const Field& f = *it;
    updating_ = true;
    // Runs before ReadFields, so whatever the page changes in its controls here is read along with
    // the rest.
    BeforeEdit(id);
    ReadFields();
    std::string& text = *f.text;
    const std::string typed = text;
    bool beep = false;
    if (f.flags & kRestored) {
        beep = true;
        text = reference_;
    } else {
        // Capitals come before the filter, so a small letter passes a set that lists only
        // capitals.
        if (f.flags & kCapitals)
            for (char& c : text)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (!f.allowed.empty() && !AllCharsAllowed(text, f.allowed)) {
            beep = true;
            KeepAllowedChars(text, f.allowed);
        }
        // EM_LIMITTEXT restrains only what the user enters, not text set by the program, so the
        // length is checked here again.
        if (static_cast<int>(text.size()) > f.limit)
            text.resize(static_cast<size_t>(f.limit));
    }
    if (beep)
        win::MessageBeep(MB_ICONEXCLAMATION);
    if (text != typed) {
        // EM_GETSEL packs the selection's start in the low word and its end in the high word; the
        // end serves as the caret. It must be read before the text is replaced, which resets the
        // selection.
        DWORD sel = static_cast<DWORD>(SendDlgItemMessage(id, EM_GETSEL));
        int caret = static_cast<int>(HIWORD(sel));
        SetDlgItemText(id, text.c_str());
        if (f.flags & kKeepCaret) {
            // The caret stays after the characters that were kept before it.
            std::string before = typed.substr(0, std::min<size_t>(static_cast<size_t>(caret), typed.size()));
            // With digits allowed, typing the a of 12a5 gives caret 3 and text 125; the part
            // before the caret, 12a, is reduced to 12, so the caret goes to 2.
            if (!f.allowed.empty())
                KeepAllowedChars(before, f.allowed);
            const int at = static_cast<int>(std::min(before.size(), text.size()));
            SendDlgItemMessage(id, EM_SETSEL, static_cast<WPARAM>(at), at);
        } else {
            const int end = static_cast<int>(text.size());
            SendDlgItemMessage(id, EM_SETSEL, static_cast<WPARAM>(end), end);
        }
    }
    // The rule is asked afresh after each edit, so clearing the amount on a page that tests only
    // the amount takes the modified flag away again.
    if (!(f.flags & kNoModified))
        SetModified(ModifiedNow());
    updating_ = false;
}

// When Send returns false the typed values and the modified flag stay as they are, so the user can
// correct and apply again.
BOOL CashierPage::OnApply()
{
    if (!IsModified())
        return CPropertyPage::OnApply();
    ReadFields();
    if (!Send())
        return FALSE;
    if (auto* sheet = dynamic_cast<CMainCash*>(GetSheet()))
        sheet->RedrawPanel();
    Emptied();
    // Emptied clears only members; this call carries the change to the controls, with updating_
    // held so that it does not count as an edit.
    WriteFields();
    SetModified(FALSE);
    return CPropertyPage::OnApply();
}

// The page is brought to the front first, because a control on a hidden page cannot take the
// focus. A string id of zero means the failure brings its own text.
void CashierPage::ShowFailure(const Failure& f)
{
    if (GetSheet() && GetSheet()->GetActivePage() != this)
        GetSheet()->SetActivePage(this);
    CString text = f.stringId ? Str(static_cast<UINT>(f.stringId)) : CString(std::string(f.text).c_str());
    CasinoBox(m_hWnd, text, cashier::kStrEcashMessage, std::string(f.code).c_str(), MB_OK | MB_ICONWARNING);
    if (f.focus)
        if (CWnd* c = GetDlgItem(f.focus))
            GotoDlgCtrl(c);
}

// True means the check failed and the user has already been told, so the caller only has to stop.
bool CashierPage::Fails(const std::optional<Failure>& f)
{
    if (!f)
        return false;
    ShowFailure(*f);
    return true;
}

bool CashierPage::CardOnlyConfirmed()
{
    if (!CardOnlyWarning(Which(), Ecash().account))
        return true;
    return CasinoBox(m_hWnd, text::kCardOnly, kStrEcashMessage, " 2003-M0925", MB_OKCANCEL) == IDOK;
}

std::string CashierPage::Request(const std::string& text)
{
    return RunEcashRequest(text);
}

void CashierPage::ShowCard(int typeId, int numberId)
{
    const EcashAccountState& a = Ecash().account;
    SetDlgItemText(typeId, a.CardTypeName().c_str());
    SetDlgItemText(numberId, a.MaskedCardNumber().c_str());
}

void CashierPage::ShowAddress()
{
    using R = UserInfoRecord;
    const UserInfoRecord& u = Ecash().userInfo;
    const std::pair<int, R::Index> rows[] = {{ctl::kStreet, R::Street},
                                             {ctl::kCity, R::City},
                                             {ctl::kState, R::State},
                                             {ctl::kZip, R::Zip},
                                             {ctl::kCountry, R::Country}};
    for (auto [id, field] : rows)
        SetDlgItemText(id, u.Get(field).c_str());
}

BOOL CashierPage::OnEraseBkgnd(CDC*)
{
    return picture ? TRUE : FALSE;
}

// The label statics are hidden and serve only as holders of text and position. The picture is
// drawn first and the labels over it, transparently.
void CashierPage::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CPalette* old = nullptr;
    if (picture && picture->Loaded()) {
        if (picture->palette) {
            old = dc.SelectPalette(picture->palette, FALSE);
            dc.RealizePalette();
        }
        picture->Draw(&dc, 0, 0);
    }
    const int height = LabelFontHeight(client.Width());
    const bool japanese = Session() && Session()->japanese;
    CFont font;
    font.CreateFont(height, 0, 0, 0, japanese ? FW_NORMAL : FW_BOLD, LabelFontItalic(height), 0, 0,
                    japanese ? 128 : ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    // Both measures use the font selected into dc just above and ignore their first argument, so
    // the font must stay selected until the layout is done.
    TextMetrics m{[&](int, std::string_view s) {
                      return dc.GetTextExtent(std::string(s).c_str(), static_cast<int>(s.size())).cx;
                  },
                  [&](int) {
                      TEXTMETRIC tm{};
                      dc.GetTextMetrics(&tm);
                      return static_cast<int>(tm.tmHeight + tm.tmExternalLeading);
                  }};
    std::vector<TextRun> runs;
    for (const Label& l : labels_) {
        CWnd* c = GetDlgItem(l.id);
        if (!c)
            continue;
        CRect r;
        c->GetWindowRect(&r);
        ScreenToClient(&r);
        LayoutLabel(runs, ControlText(this, l.id), l.align, {r.left, r.top, r.right, r.bottom}, m, japanese);
    }
    for (const TextRun& run : runs)
        dc.TextOut(run.x, run.y, run.text.c_str(), static_cast<int>(run.text.size()));
    // The font must be out of the device context before it is destroyed at the end of the
    // function, since GDI does not delete a selected object.
    dc.SelectObject(oldFont);
    if (old)
        dc.SelectPalette(old, FALSE);
}

// An amount equal to the limit passes. With a limit of 50000 cents, 50001 is refused and the box
// ends in "$500."; the limit is shown in whole dollars.
bool WithinWithdrawalLimit(int64_t cents)
{
    const int64_t limit = Ecash().withdrawalLimitCents;
    if (cents <= limit)
        return true;
    char dollars[40];
    std::snprintf(dollars, sizeof dollars, "%.0f", static_cast<double>(limit) / 100.0);
    CasinoBox(nullptr, (std::string(text::kLimitExceeded) + dollars + ".").c_str(), kStrEcashError,
              " 2005-M0935", MB_OK | MB_ICONERROR);
    return false;
}

} // namespace corvel
