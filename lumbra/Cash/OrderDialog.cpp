/*
 * Runs the modal order dialog: the player picks an order type on a tab, fills in its page, and the
 * shared OrderForm receives the result. Run opens the box, OrderDlgProc ties the window to its
 * object through gOpen, and Handle serves the messages after that. OrderTypePage creates, reads,
 * redraws and destroys the page that orderForm.type names, so the type must be set before a page
 * is created or read. Page texts are drawn straight on the tab control, which is subclassed so
 * that they can be drawn again after it paints. Confirm reads the page back and lets the order
 * checks decide how the dialog ends.
 */
#include "lumbra/Cash/OrderDialog.h"

#include <algorithm>
#include <string>

#include "lumbra/Cash/Format.h"
#include "lumbra/Cash/OrderCheck.h"
#include "lumbra/Cash/OrderPages.h"
#include "lumbra/Cash/layout.h"
#include "lumbra/framework/Boxes.h"
#include "lumbra/framework/ModuleParams.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/common_controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/resources.h"

namespace lumbra::cash {

using namespace win;
namespace L = layout;

namespace {

// One dialog at a time: the tab control's painting finds it here.
OrderDialog* gOpen = nullptr;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kNormal = 400, kBold = 700;

// The page texts' font: "Arial" 14 high, 5 wide.
struct TextFont {
    // Creates and selects the font for the object's lifetime. Members are initialised in the order
    // they are declared, so dc and font must stay declared before old.
    TextFont(HDC dc, int weight, int height = 14, int width = 5)
        : dc(dc), font(CreateFont(height, width, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial")),
          old(SelectObject(dc, font))
    {
    }
    ~TextFont()
    {
        // The old font goes back first, because GDI must not be asked to delete a font that is
        // still selected.
        SelectObject(dc, old);
        DeleteObject(font);
    }
    // A copy would restore and delete the same font a second time.
    TextFont(const TextFont&) = delete;
    TextFont& operator=(const TextFont&) = delete;
    HDC dc;
    HFONT font;
    HGDIOBJ old;
};

// Draws the text word-wrapped in the rectangle; the height it took.
int DrawOrderText(HDC dc, const std::string& text, RECT rect, UINT format)
{
    // DT_CALCRECT draws nothing but changes the rectangle it is given, so the measuring works on a
    // copy and the drawing still gets the full area.
    RECT need = rect;
    DrawText(dc, text.c_str(), -1, &need, format | DT_CALCRECT);
    DrawText(dc, text.c_str(), -1, &rect, format);
    return need.bottom - need.top;
}

// Every item of the page at the page's origin plus its place, wrapped at the page's right.
void DrawPageItems(HDC dc, const std::vector<PageItem>& items, const RECT& page)
{
    for (const PageItem& item : items) {
        // Style 2 is bold and other values are normal; the font lives for one item only.
        TextFont font(dc, item.style == 2 ? kBold : kNormal);
        DrawOrderText(dc, item.text, RECT{page.left + item.x, page.top + item.y, page.right, page.bottom},
                      DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    }
}

// A bold text at a point of the page, wrapped at its right.
void DrawBold(HDC dc, const std::string& text, const RECT& page, int x, int y)
{
    TextFont font(dc, kBold);
    DrawOrderText(dc, text, RECT{page.left + x, page.top + y, page.right, page.bottom},
                  DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

// Reads from the program's own string table. A missing string gives an empty text, and a long one
// is cut to fit the buffer with its NUL.
std::string LoadText(UINT id)
{
    char buffer[1024];
    const int n = LoadString(nullptr, id, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

// The text of a control, cut to `max` characters.
std::string ControlText(HWND dialog, int id, std::size_t max)
{
    // The extra character holds the NUL that GetDlgItemText writes but does not count: max 7 needs
    // a buffer of 8 and gives at most 7 characters back.
    std::string buffer(max + 1, '\0');
    const UINT n = GetDlgItemText(dialog, id, buffer.data(), static_cast<int>(buffer.size()));
    buffer.resize(std::min<std::size_t>(n, max));
    return buffer;
}

template <std::size_t N> void ReadField(HWND dialog, int id, TextField<N>& field, std::size_t max)
{
    CopyText(field, ControlText(dialog, id, max).c_str());
}

constexpr DWORD kEdit = WS_BORDER | ES_AUTOHSCROLL;

} // namespace

OrderDialog::OrderDialog(OrderDialogSetup setup, int mode) : setup_(std::move(setup)), mode_(mode) {}

// Clears the entry only when it is its own, so destroying an object that never ran leaves another
// open dialog reachable.
OrderDialog::~OrderDialog()
{
    if (gOpen == this)
        gOpen = nullptr;
}

// Blocks until End is called. The object travels to WM_INITDIALOG as the creation parameter, so it
// must stay alive for the whole call.
int OrderDialog::Run(HWND owner)
{
    const INT_PTR r = DialogBoxParam(nullptr, MAKEINTRESOURCE(L::kOrderDialog), owner,
                                     &OrderDialog::OrderDlgProc, reinterpret_cast<LPARAM>(this));
    dialog_ = nullptr;
    return r < 0 ? kDialogFailed : static_cast<int>(r);
}

INT_PTR OrderDialog::OrderDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // gOpen and dialog_ are set before Init, because Init shows the window and sends messages that
    // come back through this procedure.
    if (msg == WM_INITDIALOG) {
        gOpen = reinterpret_cast<OrderDialog*>(lParam);
        gOpen->dialog_ = dialog;
        gOpen->Init();
        return TRUE;
    }
    // Messages that arrive before WM_INITDIALOG, such as WM_SETFONT, find no matching dialog and
    // get the default handling.
    if (!gOpen || gOpen->dialog_ != dialog)
        return FALSE;
    return gOpen->Handle(msg, wParam, lParam);
}

LRESULT OrderDialog::TabPaintProc(HWND tab, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A window procedure gets no object pointer, so the tab handle is compared with that of the
    // open dialog. Without a match there is no saved procedure to call, and the system default
    // takes over.
    OrderDialog* d = gOpen && gOpen->tabs_ == tab ? gOpen : nullptr;
    if (!d)
        return DefWindowProc(tab, msg, wParam, lParam);
    // The control paints first; texts drawn before this call would be covered by it.
    const LRESULT r = CallWindowProc(d->tabProc_, tab, msg, wParam, lParam);
    // The page's texts lie on the control's own picture: they follow its painting.
    if (msg == WM_PAINT)
        d->OrderTypePage(kPageRedraw);
    return r;
}

// The part of the tab's display area that a page may use, in the dialog's client coordinates. A
// display area of {10, 30, 360, 400} gives {17, 38, 353, 395}. Code that draws on the tab control
// must map it to that window first.
RECT OrderDialog::PageArea() const
{
    return RECT{display_.left + 7, display_.top + 8, display_.right - 7, display_.bottom - 5};
}

int OrderDialog::TypeOfTab() const
{
    const int tab = static_cast<int>(SendMessage(tabs_, TCM_GETCURSEL, 0, 0));
    // TCM_GETCURSEL gives -1 when no tab is selected, which counts as the first. Withdraw tabs
    // start at 0 too, so tab 1 there is type kFirstWithdrawType + 1.
    return std::max(0, tab) + (mode_ == kDialogWithdraw ? kFirstWithdrawType : 0);
}

// Prepares the tabs, then the geometry, then the first page. The page comes last because its
// controls are placed by display_ and chosen by orderForm.type.
void OrderDialog::Init()
{
    ShowWindow(dialog_, SW_SHOW);
    SetForegroundWindow(dialog_);
    std::string caption = mode_ == kDialogWithdraw ? kWithdrawCaption : kDepositCaption;
    if (!Online())
        caption += kLocalModeSuffix;
    SetWindowText(dialog_, caption.c_str());

    tabs_ = GetDlgItem(dialog_, kIdTabs);
    // The control uses the font without owning it, so the handle is kept until WM_DESTROY.
    tabFont_ = CreateFont(13, 0, 0, 0, kNormal, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    SendMessage(tabs_, WM_SETFONT, reinterpret_cast<WPARAM>(tabFont_), TRUE);
    const int first = mode_ == kDialogWithdraw ? kFirstWithdrawType : 0;
    const int last = mode_ == kDialogWithdraw ? kOrderTypeCount : kFirstWithdrawType;
    for (int type = first; type < last; ++type) {
        TCITEM item;
        item.mask = TCIF_TEXT;
        // TCITEM wants a non-const pointer because it also serves for reading items; an insertion
        // does not write through it.
        item.pszText =
            const_cast<char*>(setup_.cashier->orderTypes[static_cast<std::size_t>(type)].title.c_str());
        SendMessage(tabs_, TCM_INSERTITEM, static_cast<WPARAM>(type - first),
                    reinterpret_cast<LPARAM>(&item));
    }
    SendMessage(tabs_, TCM_SETCURSEL, 0, 0);
    // TCM_SETCURSEL sends no TCN_SELCHANGE, so the type has to be matched to the first tab by
    // hand.
    setup_.cashier->orderForm.type = first;

    // D: the control's window rectangle in the dialog's client area, then its display area.
    GetWindowRect(tabs_, &display_);
    // The rectangle is mapped as its two corner points, from screen to dialog coordinates.
    MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&display_), 2);
    // With FALSE, a window rectangle becomes the display area below the tabs. The font and the
    // tabs must be in place by now, since they decide how much height the tab row takes.
    SendMessage(tabs_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display_));
    // The previous procedure is kept for TabPaintProc to call and for WM_DESTROY to put back.
    tabProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(tabs_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OrderDialog::TabPaintProc)));
    OrderTypePage(kPageCreate);
}

void OrderDialog::End(int result)
{
    EndDialog(dialog_, result);
}

// TRUE means handled and FALSE leaves the message to the dialog manager. The colour messages
// differ: their return value is the brush itself.
INT_PTR OrderDialog::Handle(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: {
        // The BeginPaint and EndPaint pair validates the window; without it WM_PAINT would keep
        // coming back.
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(dialog_, &ps);
        Paint(dc);
        EndPaint(dialog_, &ps);
        return TRUE;
    }
    case WM_NOTIFY: {
        const auto* n = reinterpret_cast<const NMHDR*>(lParam);
        if (!n || n->hwndFrom != tabs_)
            return FALSE;
        OrderForm& form = setup_.cashier->orderForm;
        // The old tab is still selected at this point. The answer to the control goes through the
        // message result, where FALSE permits the change; the TRUE returned below only says that
        // the message was handled.
        if (n->code == TCN_SELCHANGING) {
            form.type = TypeOfTab();
            SetDialogMsgResult(dialog_, FALSE);
            return TRUE;
        }
        if (n->code == TCN_SELCHANGE) {
            // The order matters: the old controls go first, and the panel's picture is restored
            // because the summary is drawn with a transparent background and would overlay the old
            // text. The type must change before the summary and the new page, which both read it.
            OrderTypePage(kPageDestroy);
            RestorePanel();
            form.type = TypeOfTab();
            HDC dc = GetDC(dialog_);
            PaintOrderSummary(dc);
            ReleaseDC(dialog_, dc);
            OrderTypePage(kPageCreate);
            return TRUE;
        }
        return FALSE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            Confirm();
            return TRUE;
        case IDCANCEL:
            End(kDialogCancelled);
            return TRUE;
        case kIdHelp:
        case kHelpCommand:
            if (setup_.help)
                setup_.help(dialog_);
            return TRUE;
        case kIdRequestCode:
            if (HIWORD(wParam) == BN_CLICKED)
                RequestBoxClicked();
            return TRUE;
        default:
            return FALSE;
        }
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORBTN:
        // A stock brush belongs to the system, so nobody has to delete it.
        return static_cast<INT_PTR>(reinterpret_cast<LONG_PTR>(GetStockObject(LTGRAY_BRUSH)));
    case WM_QUERYNEWPALETTE: {
        if (!setup_.palette)
            return FALSE;
        HDC dc = GetDC(dialog_);
        // Makes the next RealizePalette map the colours afresh instead of keeping the earlier
        // mapping.
        UnrealizeObject(setup_.palette);
        SelectPalette(dc, setup_.palette, FALSE);
        RealizePalette(dc);
        ReleaseDC(dialog_, dc);
        InvalidateRect(dialog_, nullptr, FALSE);
        UpdateWindow(dialog_);
        SetDialogMsgResult(dialog_, TRUE);
        return TRUE;
    }
    case WM_PALETTECHANGED:
        // A change caused by this dialog is passed over, since realizing again in answer to it
        // could go on without end. For others' changes the palette is selected as a background one
        // and the pixels already shown are adapted.
        if (setup_.palette && reinterpret_cast<HWND>(wParam) != dialog_) {
            HDC dc = GetDC(dialog_);
            SelectPalette(dc, setup_.palette, TRUE);
            RealizePalette(dc);
            UpdateColors(dc);
            ReleaseDC(dialog_, dc);
        }
        return TRUE;
    // The parent gets this message while its child windows still exist, so the tab's own procedure
    // can be restored before the tab is destroyed. Cancelling leaves the page's controls to go
    // with the dialog, and the fonts are freed here; a font that kPageDestroy already freed is
    // null and is skipped.
    case WM_DESTROY:
        if (tabs_ && tabProc_)
            SetWindowLongPtr(tabs_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(tabProc_));
        if (tabFont_)
            DeleteObject(tabFont_);
        tabFont_ = nullptr;
        if (bankListFont_)
            DeleteObject(bankListFont_);
        bankListFont_ = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}

// Ends the dialog or, after a refusal, leaves it open. The page is read before any check, because
// the checks see only the form and not the controls.
void OrderDialog::Confirm()
{
    OrderForm& form = setup_.cashier->orderForm;
    form.type = TypeOfTab();
    OrderTypePage(kPageRead);
    // The instruction pages make no order.
    if (form.type != kCreditCardType && !IsWithdrawType(form.type))
        return End(kDialogCancelled);
    if (!Online())
        return End(CheckOfflineOrder(form) ? kDialogConfirmed : kDialogCancelled);
    // An ONLINE dialog must have been set up with a client: it is dereferenced here, whereas the
    // drawing code shows 0 without one.
    const OrderVerdict verdict = ValidateOrder(*setup_.cashier, *setup_.client);
    if (verdict.result == kOrderRefused) {
        ShowBox(dialog_, verdict.text.c_str(), verdict.title.c_str(), kBoxOk | kBoxSetForeground);
        // Returning without End keeps the page and what was typed, so the player can correct it.
        return;
    }
    if (verdict.result == kOrderAccepted) {
        OrderTypePage(kPageDestroy);
        return End(kDialogConfirmed);
    }
    // Reached for a dropped order, such as one with the amount "12,50": no box appears and the
    // dialog closes.
    End(kDialogCancelled);
}

// The box is a plain BS_CHECKBOX, which does not toggle by itself, so the state read here is the
// one from before the click. Ticking it needs OK in the warning; clearing it needs no question.
void OrderDialog::RequestBoxClicked()
{
    if (IsDlgButtonChecked(dialog_, kIdRequestCode) == BST_CHECKED) {
        CheckDlgButton(dialog_, kIdRequestCode, BST_UNCHECKED);
        return;
    }
    if (ShowBox(dialog_, kSecurityCodeWarning, "Security Code Request", kBoxOkCancel) == kBoxIdOk)
        CheckDlgButton(dialog_, kIdRequestCode, BST_CHECKED);
}

// Palette, picture, summary, in that order: the colours must be realized before the picture is
// drawn, and the picture would cover the texts if it came later. Without a picture only the
// summary is drawn.
void OrderDialog::Paint(HDC dc)
{
    if (setup_.palette) {
        SelectPalette(dc, setup_.palette, FALSE);
        RealizePalette(dc);
    }
    RECT client;
    GetClientRect(dialog_, &client);
    if (const Dib* bg = setup_.background; bg && !bg->Empty())
        StretchDIBits(dc, 0, 0, client.right, client.bottom, 0, 0, bg->Width(), bg->Height(),
                      bg->Bits().data(), bg->Info(), DIB_RGB_COLORS, SRCCOPY);
    PaintOrderSummary(dc);
}

// Redraws just the summary's part of the background, so a tab change need not repaint the whole
// dialog.
void OrderDialog::RestorePanel()
{
    const Dib* bg = setup_.background;
    if (!bg || bg->Empty())
        return;
    RECT client;
    GetClientRect(dialog_, &client);
    // The client size is a divisor below.
    if (client.right <= 0 || client.bottom <= 0)
        return;
    const L::Rect& p = L::kSummaryPanel;
    // The same area of the picture as the stretched picture shows there (bottom-up rows).
    const int sx = p.x * bg->Width() / client.right, sw = p.w * bg->Width() / client.right;
    // Multiplying before dividing keeps the precision: a panel 200 high in a client area of 600
    // over a picture of 300 gives 200 * 300 / 600 = 100 rows.
    const int sh = p.h * bg->Height() / client.bottom;
    // The source row counts from the bottom of the picture. With that height of 100 and a panel at
    // y 100, the top offset is 50 and sy is 300 - 50 - 100 = 150.
    const int sy = bg->Height() - (p.y * bg->Height() / client.bottom) - sh;
    HDC dc = GetDC(dialog_);
    if (setup_.palette) {
        SelectPalette(dc, setup_.palette, FALSE);
        RealizePalette(dc);
    }
    StretchDIBits(dc, p.x, p.y, p.w, p.h, sx, sy, sw, sh, bg->Bits().data(), bg->Info(), DIB_RGB_COLORS,
                  SRCCOPY);
    ReleaseDC(dialog_, dc);
}

// Draws on whatever device context it is given, the one from WM_PAINT or one fetched after a tab
// change. It does not clear the panel, so the background must already have been restored.
void OrderDialog::PaintOrderSummary(HDC dc)
{
    const CashierState& cashier = *setup_.cashier;
    // The clamp keeps the table index in range even if the form holds an unset type.
    const OrderTypeRow& row =
        cashier.orderTypes[static_cast<std::size_t>(std::clamp(cashier.orderForm.type, 0, 6))];
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kWhite);
    {
        TextFont font(dc, kNormal);
        const std::string name = cashier.account.GetName();
        TextOut(dc, L::kSummaryName.x, L::kSummaryName.y, name.c_str(), static_cast<int>(name.size()));
        // 12.5 shows as $12.50; without a client the balance reads $0.00.
        const std::string balance = Format("$%.2f", setup_.client ? setup_.client->ACCOUNTSUM : 0.0);
        TextOut(dc, L::kSummaryBalance.x, L::kSummaryBalance.y, balance.c_str(),
                static_cast<int>(balance.size()));
    }
    const L::Rect& p = L::kSummaryPanel;
    int y = p.y;
    const UINT wrap = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX;
    const std::pair<const char*, std::string> parts[] = {
        {"Amount:", row.limitsText.data()}, {"Time:", row.timeText}, {"Service charge:", row.serviceText}};
    for (const auto& [heading, text] : parts) {
        {
            // The inner block ends the bold font before the normal one is selected, so each puts
            // back the font that it replaced.
            TextFont bold(dc, kBold);
            y += DrawOrderText(dc, heading, RECT{p.x, y, p.x + p.w, p.y + p.h}, wrap);
        }
        TextFont normal(dc, kNormal);
        // y moves by the measured heights, so wrapped texts push the later ones down. A heading of
        // 14 and a text of 28 move it by 14 + 28 + 4 = 46.
        y += DrawOrderText(dc, text, RECT{p.x, y, p.x + p.w, p.y + p.h}, wrap) + 4;
    }
}

// The single entry for a page's life. Create and destroy must alternate, because Make adds to
// controls_ and only destroying empties it.
void OrderDialog::OrderTypePage(int mode)
{
    switch (mode) {
    case kPageCreate:
        CreateControls();
        DrawPageTexts();
        break;
    case kPageDestroy: {
        for (HWND c : controls_)
            if (IsWindow(c))
                DestroyWindow(c);
        // Emptied so that destroying again, or creating the next page, does not meet stale
        // handles.
        controls_.clear();
        cardList_ = false;
        // Freed only after the bank list that uses it has been destroyed.
        if (bankListFont_)
            DeleteObject(bankListFont_);
        bankListFont_ = nullptr;
        // The page is cleared with the colour just above and left of it.
        RECT page = PageArea();
        // The page area is in dialog coordinates, but the device context below has its origin at
        // the tab control.
        MapWindowPoints(dialog_, tabs_, reinterpret_cast<POINT*>(&page), 2);
        HDC dc = GetDC(tabs_);
        HBRUSH brush = CreateSolidBrush(GetPixel(dc, page.left - 1, page.top - 1));
        FillRect(dc, &page, brush);
        DeleteObject(brush);
        ReleaseDC(tabs_, dc);
        break;
    }
    case kPageRead:
        ReadBack();
        break;
    case kPageRedraw:
        DrawPageTexts();
        break;
    default:
        break;
    }
}

// Draws the type's name, its items and then what belongs to that type alone. It fetches its own
// device context, so it works both right after the controls are created and after the tab control
// has painted.
void OrderDialog::DrawPageTexts()
{
    const CashierState& cashier = *setup_.cashier;
    const int type = std::clamp(cashier.orderForm.type, 0, kOrderTypeCount - 1);
    const OrderTypeRow& row = cashier.orderTypes[static_cast<std::size_t>(type)];
    RECT page = PageArea();
    MapWindowPoints(dialog_, tabs_, reinterpret_cast<POINT*>(&page), 2);
    HDC dc = GetDC(tabs_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kBlack);
    {
        TextFont bold(dc, kBold);
        // Centred across the page's full width.
        DrawOrderText(dc, row.name, page, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    }
    DrawPageItems(dc, row.items, page);
    const bool online = Online();
    switch (type) {
    case kCreditCardType: {
        TextFont normal(dc, kNormal);
        const double limit = setup_.client ? setup_.client->securitylimit : 0.0;
        const double left = setup_.client ? setup_.client->currentsecuritylimit : 0.0;
        DrawOrderText(
            dc,
            Format("Until you have got a security code you can only deposit up to $%.0f. (You have $%.0f "
                   "left to deposit without a security code)",
                   limit, left),
            RECT{page.left + 12, page.top + 190, page.right, page.bottom},
            DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
        break;
    }
    case 1:
        DrawBold(dc, LoadText(kStrPostalAddress), page, 120, 98);
        break;
    case 3:
        DrawBold(dc, LoadText(kStrQuickPayReceiver), page, 100, 130);
        break;
    case 4:
        DrawBold(dc, LoadText(kStrPostalAddress), page, 120, 148);
        break;
    case kBankDraftWithdrawType: {
        TextFont bold(dc, kBold);
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        // Falls back to the height requested for the font if the metrics give none.
        const int line = tm.tmHeight > 0 ? tm.tmHeight : 14;
        if (online) {
            const UserInfo& u = cashier.userInfo;
            const struct {
                const char* text;
                bool optional;
            } lines[] = {{u.name.data(), true},     {u.address1.data(), true}, {u.address2.data(), true},
                         {u.address3.data(), true}, {u.zipcode.data(), false}, {u.town.data(), false},
                         {u.state.data(), false},   {u.country.data(), false}};
            int y = page.top + 175;
            // Empty optional lines take no space, but zip code, town, state and country keep their
            // line even when empty. With a line height of 14 and only name and address1 filled,
            // the zip code lands at 175 + 2 * 14 = 203 below the page's top.
            for (const auto& [text, optional] : lines) {
                if (optional && !*text)
                    continue;
                TextOut(dc, page.left + 100, y, text, static_cast<int>(std::char_traits<char>::length(text)));
                y += line;
            }
        } else {
            // The second sentence starts two lines down, leaving one blank: with a line height of
            // 14 the rows are at 180, 208 and 222.
            const int y = page.top + 180;
            const char* a = "You are playing offline.";
            const char* b = "The amount will only be decreased from";
            const char* c = "your play-for-fun account";
            TextOut(dc, page.left + 110, y, a, static_cast<int>(std::char_traits<char>::length(a)));
            TextOut(dc, page.left + 60, y + 2 * line, b, static_cast<int>(std::char_traits<char>::length(b)));
            TextOut(dc, page.left + 105, y + 3 * line, c,
                    static_cast<int>(std::char_traits<char>::length(c)));
        }
        break;
    }
    default:
        break;
    }
    ReleaseDC(tabs_, dc);
}

// Creates one control of the page as a child of the dialog, not of the tab control, so positions
// are in dialog coordinates and GetDlgItemText can find it. On failure it returns null and records
// nothing.
HWND OrderDialog::Make(const char* cls, int id, DWORD style, POINT at, int w, int h, const char* text,
                       int limit)
{
    // For a child window the menu parameter carries the control's id.
    HWND c = CreateWindowEx(0, cls, text ? text : "", WS_CHILD | WS_VISIBLE | style, at.x, at.y, w, h,
                            dialog_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    if (!c)
        return nullptr;
    SendMessage(c, WM_SETFONT, SendMessage(dialog_, WM_GETFONT, 0, 0), FALSE);
    // A limit of 0 leaves the control's own limit in force.
    if (limit > 0)
        SendMessage(c, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
    // Recorded so that kPageDestroy can find it; a control made without this would stay on the
    // next page.
    controls_.push_back(c);
    return c;
}

void OrderDialog::CreateControls()
{
    CashierState& cashier = *setup_.cashier;
    OrderForm& form = cashier.orderForm;
    const RECT p = PageArea();
    const RECT& d = display_;
    // Two origins are in use: atP counts from the inset page area and atD from the tab's display
    // area. With display_ starting at (10, 30), atP(264, 83) is (281, 121) and atD(245, 70) is
    // (255, 100).
    auto atP = [&](int x, int y) { return POINT{p.left + x, p.top + y}; };
    auto atD = [&](int x, int y) { return POINT{d.left + x, d.top + y}; };
    const bool online = Online();
    // The security code never shows as typed.
    const DWORD code = kEdit | ES_PASSWORD | (online ? WS_TABSTOP : ES_READONLY);
    switch (form.type) {
    case kCreditCardType: {
        Make("EDIT", kIdAmount, kEdit | WS_TABSTOP, atP(264, 83), 64, 20, "0");
        // Card data can be typed only ONLINE and with no card on file; otherwise the boxes just
        // show it.
        const bool fixed = form.cardOnFile || !online;
        const DWORD cardStyle = kEdit | (fixed ? ES_READONLY : WS_TABSTOP);
        // Tells ReadBack whether kIdCardType is a list with a selection or a plain edit box, since
        // both use the same id.
        cardList_ = !fixed;
        if (cardList_) {
            HWND list = Make("COMBOBOX", kIdCardType, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
                             atP(178, 112), 150, 150, nullptr);
            for (CardType& t : cashier.cardTypes)
                t.index = static_cast<int32_t>(
                    SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.shown)));
            // Setting a selection from code makes the first card type the default if the player
            // never opens the list.
            SendMessage(list, CB_SETCURSEL, 0, 0);
        } else {
            Make("EDIT", kIdCardType, kEdit | ES_READONLY, atP(178, 112), 150, 20,
                 online ? form.cardtype.data() : "OFFLINE");
        }
        const char* exp = fixed && online ? form.expdate.data() : "";
        const char* number = !online ? "OFFLINE" : fixed ? form.cardno.data() : "";
        const char* holder = !online ? "OFFLINE" : fixed ? form.name.data() : "";
        Make("EDIT", kIdExpDate, cardStyle, atP(70, 140), 48, 20, exp, 8);
        Make("EDIT", kIdCardNo, cardStyle, atP(178, 140), 150, 20, number, 30);
        Make("EDIT", kIdHolder, cardStyle, atP(178, 163), 150, 20, holder, 30);
        // Starts empty, so a code typed earlier has to be typed again whenever the page is
        // created.
        Make("EDIT", kIdSecurityCode, code, atP(178, 222), 64, 20, "", 7);
        Make("BUTTON", kIdRequestCode, BS_CHECKBOX | (online ? WS_TABSTOP : WS_DISABLED), atP(98, 287), 12,
             12, nullptr);
        break;
    }
    case 1:
    case 2:
    case 3:
    case 4: {
        // Indexed by the type itself; entry 0 is a filler because type 0 is the card page. Type 2,
        // for example, puts the box at (130, 290).
        const POINT pin[] = {{}, {100, 227}, {130, 290}, {100, 248}, {100, 265}};
        Make("EDIT", kIdPin, kEdit | ES_READONLY, atD(pin[form.type].x, pin[form.type].y), 120, 20,
             online ? cashier.userInfo.pin.data() : "OFFLINE");
        if (form.type == 2) {
            // The window keeps its own copy of the text, so this string may end with the block.
            std::string banks = LoadText(kStrBankList);
            HWND list = Make("EDIT", kIdBankList, WS_BORDER | ES_MULTILINE | ES_READONLY | WS_VSCROLL,
                             atP(0, 129), p.right - p.left, 106, banks.c_str());
            if (list) {
                HFONT font = CreateFont(14, 0, 0, 0, kNormal, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
                // Replaces the dialog font that Make has set. The handle is kept because the edit
                // box does not own it.
                SendMessage(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
                bankListFont_ = font;
            }
        }
        break;
    }
    case kBankDraftWithdrawType:
        Make("EDIT", kIdAmount, kEdit, atD(245, 70), 64, 20, "");
        Make("EDIT", kIdSecurityCode, code, atP(178, 125), 64, 20, "", 7);
        break;
    case kWireWithdrawType: {
        Make("EDIT", kIdAmount, kEdit | WS_TABSTOP, atD(250, 57), 64, 20, "");
        // One box serves all three kinds of bank code; the radio buttons below say which form
        // field it fills.
        Make("EDIT", kIdBankCode, kEdit | WS_TABSTOP, atD(250, 110), 80, 20, "");
        // WS_GROUP opens the group in which the automatic radio buttons switch each other off.
        Make("BUTTON", kIdSwift, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, atD(33, 112), 13, 13, nullptr);
        Make("BUTTON", kIdRouting, BS_AUTORADIOBUTTON, atD(100, 112), 13, 13, nullptr);
        Make("BUTTON", kIdAba, BS_AUTORADIOBUTTON, atD(183, 112), 13, 13, nullptr);
        // SWIFT is the starting choice. The call clears the ids from kIdSwift to kIdAba before it
        // checks one, so kIdRouting must lie between them.
        CheckRadioButton(dialog_, kIdSwift, kIdAba, kIdSwift);
        const struct {
            int id, x, y, w, limit;
        } edits[] = {
            {kIdAccountNo, 76, 157, 100, 20},        {kIdAccountName, 230, 157, 100, 30},
            {kIdBankName, 76, 205, 100, 30},         {kIdBankAddress1, 76, 225, 100, 30},
            {kIdBankAddress1 + 1, 76, 245, 100, 30}, {kIdBankAddress1 + 2, 76, 265, 100, 30},
            {kIdBankZip, 230, 205, 100, 10},         {kIdBankTown, 230, 225, 100, 20},
            {kIdBankState, 230, 245, 40, 2},         {kIdBankCountry, 230, 265, 100, 20},
        };
        for (const auto& e : edits)
            Make("EDIT", e.id, kEdit | WS_TABSTOP, atD(e.x, e.y), e.w, 20, "", e.limit);
        Make("EDIT", kIdSecurityCode, code, atP(178, 304), 64, 20, "", 7);
        break;
    }
    default:
        break;
    }
}

// Copies the controls into the form, choosing them by form.type, so the type must still name the
// page on screen. The text is taken as it stands; judging it is left to the order checks.
void OrderDialog::ReadBack()
{
    OrderForm& form = setup_.cashier->orderForm;
    switch (form.type) {
    case kCreditCardType:
        ReadField(dialog_, kIdAmount, form.amount, 19);
        ReadField(dialog_, kIdHolder, form.name, 30);
        ReadField(dialog_, kIdCardNo, form.cardno, 30);
        ReadField(dialog_, kIdExpDate, form.expdate, 8);
        ReadField(dialog_, kIdSecurityCode, form.securitycode, 7);
        form.requestSecurityCode = IsDlgButtonChecked(dialog_, kIdRequestCode) == BST_CHECKED ? 1 : 0;
        // Without the list, cardtype is left as it was. With it, the selection is matched against
        // the index recorded when the list was filled, not against the row's place in the table.
        if (cardList_) {
            const int at = static_cast<int>(SendDlgItemMessage(dialog_, kIdCardType, CB_GETCURSEL, 0, 0));
            for (const CardType& t : setup_.cashier->cardTypes)
                if (t.index == at)
                    CopyText(form.cardtype, t.value);
        }
        break;
    case kBankDraftWithdrawType:
        ReadField(dialog_, kIdSecurityCode, form.securitycode, 7);
        ReadField(dialog_, kIdAmount, form.amount, 19);
        break;
    case kWireWithdrawType: {
        ReadField(dialog_, kIdAmount, form.amount, 19);
        ReadField(dialog_, kIdSecurityCode, form.securitycode, 7);
        // All three are cleared so that no code from an earlier reading remains. CheckWire looks
        // at SWIFT first, so an old one would hide a newly typed ABA#.
        ClearText(form.swift);
        ClearText(form.routing);
        ClearText(form.aba);
        // SWIFT is the last branch and so also covers the case in which no button is checked.
        if (IsDlgButtonChecked(dialog_, kIdAba) == BST_CHECKED)
            ReadField(dialog_, kIdBankCode, form.aba, 10);
        else if (IsDlgButtonChecked(dialog_, kIdRouting) == BST_CHECKED)
            ReadField(dialog_, kIdBankCode, form.routing, 10);
        else
            ReadField(dialog_, kIdBankCode, form.swift, 25);
        ReadField(dialog_, kIdAccountNo, form.accountno, 24);
        ReadField(dialog_, kIdAccountName, form.accountname, 30);
        ReadField(dialog_, kIdBankName, form.bankname, 30);
        ReadField(dialog_, kIdBankAddress1, form.bankaddress1, 30);
        ReadField(dialog_, kIdBankAddress1 + 1, form.bankaddress2, 30);
        ReadField(dialog_, kIdBankAddress1 + 2, form.bankaddress3, 30);
        ReadField(dialog_, kIdBankZip, form.bankzipcode, 10);
        ReadField(dialog_, kIdBankTown, form.banktown, 20);
        ReadField(dialog_, kIdBankState, form.bankstate, 2);
        ReadField(dialog_, kIdBankCountry, form.bankcountry, 20);
        break;
    }
    default: // the instruction pages have nothing to read
        break;
    }
}

} // namespace lumbra::cash
