/*
 * Lays out a range of help blocks as positioned pieces of text, then paints, scrolls and hit-tests
 * those pieces. ShowInView stores the page and runs Layout, which rebuilds the pieces, bullets,
 * links and content height; UpdateBar must follow, since it clamps the scroll position against
 * that height. ViewProc finds the state kept for the window and hands painting, keys, clicks and
 * scrolling to the helpers. Followed links, Backspace and Esc leave through the caller's
 * callbacks.
 */
#include "platform/ui/help_view.h"

#include <algorithm>
#include <array>
#include <memory>

#include "platform/gdi/gdi.h"
#include "platform/ui/control_common.h"
#include "platform/ui/scroll_bar.h"

namespace win::help {

namespace {

constexpr const char* kViewClass = "CasinoHelpPage";
constexpr int kMargin = 12;
constexpr int kListIndent = 22;
constexpr int kLineStep = 18;
constexpr COLORREF kHeadingColour = RGB(0x1d, 0x5e, 0x2e);
constexpr COLORREF kLinkColour = RGB(0x10, 0x30, 0xb0);
constexpr COLORREF kTextColour = RGB(0, 0, 0);

// Fonts by the piece's look: body, code, and the three heading ranks, each plain,
// bold, italic or both, links underlined.
enum FontSlot { kBody, kCodeFont, kH1, kH2, kH3, kSlots };

// Owns one GDI font. Copying is barred because two owners would delete the same handle, and Layout
// and Paint deselect the fonts they used before they end.
class Font {
public:
    Font() = default;
    explicit Font(const LOGFONT& lf) : font_(CreateFontIndirect(&lf)) {}
    ~Font()
    {
        if (font_)
            DeleteObject(font_);
    }
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    HFONT get() const { return font_; }

private:
    HFONT font_ = nullptr;
};

// A stretch of text on one line, in one font and with one link. Its position counts from the top
// of the laid-out content, not of the window, so scrolling needs no new layout.
struct Piece {
    int x = 0, y = 0, width = 0, height = 0;
    std::string text;
    int font = 0;  // index into the view's fonts
    int link = -1; // index into the view's links
    bool heading = false;
};

// What one view window holds. Layout rebuilds pieces, bullets, links and contentHeight together,
// so the link numbers in pieces are valid only against the current links.
struct ViewState {
    ViewEvents events;
    HWND bar = nullptr;
    Page page;
    Range range;
    std::vector<Piece> pieces;
    std::vector<POINT> bullets; // centres
    std::vector<std::string> links;
    int contentHeight = 0;
    // Pixels of content above the client area; UpdateBar keeps it within the content.
    int scroll = 0;
    // Index into links, -1 for none. It stays valid over a resize because links are numbered by
    // runs, whatever the wrapping.
    int focusLink = -1;
    std::array<std::unique_ptr<Font>, kSlots * 8> fonts;
};

ui::ControlStore<ViewState>& States()
{
    static ui::ControlStore<ViewState> states;
    return states;
}

// Packs a look into an index: eight variants per slot, adding 1 for bold, 2 for italic and 4 for a
// link. A bold link in a second-rank heading is 3 * 8 + 1 + 4 = 29. kCode adds nothing because
// code text has a slot of its own.
int FontIndex(int slot, unsigned style, bool link)
{
    return slot * 8 + ((style & kBold) ? 1 : 0) + ((style & kItalic) ? 2 : 0) + (link ? 4 : 0);
}

// Unpacks FontIndex's number and creates the font on first use; the state keeps it, so callers
// must not delete the handle.
HFONT FontOf(ViewState& s, int index)
{
    auto& f = s.fonts[static_cast<size_t>(index)];
    if (!f) {
        const int slot = index / 8;
        LOGFONT lf{};
        static constexpr int kHeights[kSlots] = {15, 14, 22, 18, 15};
        lf.lfHeight = -kHeights[slot];
        const bool heading = slot >= kH1;
        lf.lfWeight = heading || (index & 1) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = (index & 2) ? 1 : 0;
        lf.lfUnderline = (index & 4) ? 1 : 0;
        const char* face = slot == kCodeFont ? "Courier New" : "Arial";
        std::copy(face, face + std::char_traits<char>::length(face) + 1, lf.lfFaceName);
        f = std::make_unique<Font>(lf);
    }
    return f->get();
}

int BarWidth()
{
    const int w = GetSystemMetrics(SM_CXVSCROLL);
    return w > 0 ? w : 16;
}

// Lays the range out for the client width: words wrapped onto lines, each line's
// pieces on one baseline.
void Layout(HWND hwnd, ViewState& s)
{
    s.pieces.clear();
    s.bullets.clear();
    s.links.clear();
    RECT client{};
    GetClientRect(hwnd, &client);
    // In a narrow window the right edge stops at 12 + 80 = 92, so unindented text keeps 80 pixels
    // instead of a zero or negative width.
    const int right = std::max(client.right - BarWidth() - kMargin, kMargin + 80);
    HDC dc = GetDC(hwnd);
    const HGDIOBJ oldFont = SelectObject(dc, FontOf(s, FontIndex(kBody, kPlain, false)));
    int y = 8;
    struct Metrics {
        int ascent = 0, height = 0;
    };
    std::array<Metrics, kSlots * 8> metrics{};
    // Returns the text's width and, if m is given, the font's ascent and height, which are read
    // once per font and layout (height 0 marks an entry not yet read). The font stays selected, so
    // the old one is put back after the loop.
    const auto measure = [&](int font, const std::string& text, Metrics* m) {
        SelectObject(dc, FontOf(s, font));
        if (m && metrics[static_cast<size_t>(font)].height == 0) {
            TEXTMETRIC tm{};
            GetTextMetrics(dc, &tm);
            metrics[static_cast<size_t>(font)] = {static_cast<int>(tm.tmAscent),
                                                  static_cast<int>(tm.tmHeight)};
        }
        if (m)
            *m = metrics[static_cast<size_t>(font)];
        SIZE size{};
        GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
        return static_cast<int>(size.cx);
    };

    const size_t end = std::min(s.range.last, s.page.blocks.size());
    for (size_t bi = s.range.first; bi < end; ++bi) {
        const Block& b = s.page.blocks[bi];
        const bool heading = b.kind == BlockKind::Heading;
        if (heading && bi != s.range.first)
            y += b.level == 1 ? 14 : 8;
        const int slot = heading ? (b.level == 1 ? kH1 : b.level == 2 ? kH2 : kH3) : kBody;
        const int left = kMargin + (b.kind == BlockKind::ListItem ? kListIndent : 0);

        // The line being filled: its pieces (x set, y later) and its tallest font.
        std::vector<Piece> line;
        int lineAscent = 0, lineHeight = 0;
        std::vector<int> ascents;
        int x = left;
        // Sets the pending pieces on one baseline and moves y below them. With y at 100 and
        // ascents of 20 and 12, the pieces go to 100 and 108. An empty line changes nothing, so a
        // block without text adds no line height.
        const auto flush = [&] {
            if (line.empty())
                return;
            for (size_t i = 0; i < line.size(); ++i) {
                line[i].y = y + lineAscent - ascents[i];
                s.pieces.push_back(std::move(line[i]));
            }
            y += lineHeight;
            line.clear();
            ascents.clear();
            lineAscent = lineHeight = 0;
            x = left;
        };
        const int firstLineTop = y;
        const std::string* previousLink = nullptr; // runs of one link (styles inside it) share it
        for (const Run& run : b.runs) {
            const int slotFor = (run.style & kCode) ? kCodeFont : slot;
            int link = -1;
            if (!run.link.empty()) {
                // Neighbouring runs with the same target share a number, so Tab stops once at a
                // link that changes style midway. A run without a link resets previousLink, and
                // the same target after it counts as a new link.
                if (!previousLink || *previousLink != run.link)
                    s.links.push_back(run.link);
                link = static_cast<int>(s.links.size()) - 1;
            }
            previousLink = run.link.empty() ? nullptr : &run.link;
            const int font = FontIndex(slotFor, run.style, link >= 0);
            size_t i = 0;
            while (i < run.text.size()) {
                // A word and the blanks after it.
                size_t wordEnd = run.text.find(' ', i);
                if (wordEnd == std::string::npos)
                    wordEnd = run.text.size();
                size_t next = wordEnd;
                while (next < run.text.size() && run.text[next] == ' ')
                    ++next;
                const std::string word = run.text.substr(i, wordEnd - i);
                const std::string token = run.text.substr(i, next - i);
                Metrics m;
                const int wordWidth = measure(font, word, &m);
                // The word is judged without its blanks, so trailing blanks may pass the right
                // edge instead of forcing a break. The x > left test lets a word wider than the
                // line stay at the line's start, where breaking would gain nothing.
                if (x + wordWidth > right && x > left)
                    flush();
                const int width = measure(font, token, nullptr);
                // Text of the same look and link extends the last piece; the font is the same, so
                // ascents needs no new entry.
                const bool join = !line.empty() && line.back().font == font && line.back().link == link;
                if (join) {
                    line.back().text += token;
                    line.back().width += width;
                } else {
                    Piece p;
                    p.x = x;
                    p.width = width;
                    p.height = m.height;
                    p.text = token;
                    p.font = font;
                    p.link = link;
                    p.heading = heading;
                    line.push_back(std::move(p));
                    ascents.push_back(m.ascent);
                }
                lineAscent = std::max(lineAscent, m.ascent);
                lineHeight = std::max(lineHeight, m.height);
                x += width;
                i = next;
            }
        }
        // Read before flush clears it. It is the height of the line still pending, and it serves
        // to tell an item with text from an empty one.
        const int firstLineHeight = lineHeight;
        flush();
        if (b.kind == BlockKind::ListItem) {
            Metrics m;
            measure(FontIndex(kBody, kPlain, false), "x", &m);
            // Half a body line below the item's top: a height of 16 puts the centre 8 + 1 = 9
            // pixels down. Its x is 12 + 11 - 2 = 21, inside the indent.
            s.bullets.push_back(
                {kMargin + kListIndent / 2 - 2, firstLineTop + (firstLineHeight ? m.height : 0) / 2 + 1});
        }
        const bool lastItem = b.kind == BlockKind::ListItem &&
                              (bi + 1 >= end || s.page.blocks[bi + 1].kind != BlockKind::ListItem);
        y += heading                          ? 6
             : b.kind == BlockKind::Paragraph ? 10
             : b.kind == BlockKind::ListItem  ? (lastItem ? 10 : 3)
                                              : 0;
    }
    SelectObject(dc, oldFont);
    ReleaseDC(hwnd, dc);
    s.contentHeight = y + 8;
}

int PageHeight(HWND hwnd)
{
    RECT r{};
    GetClientRect(hwnd, &r);
    return std::max(1, static_cast<int>(r.bottom));
}

void UpdateBar(HWND hwnd, ViewState& s)
{
    const int page = PageHeight(hwnd);
    s.scroll = std::clamp(s.scroll, 0, std::max(0, s.contentHeight - page));
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    si.nMin = 0;
    // The range is inclusive. For content of 1000 and a page of 300, nMax is 999 and the bar's
    // last position is 999 - 300 + 1 = 700, the same limit as the clamp above.
    si.nMax = std::max(0, s.contentHeight - 1);
    si.nPage = static_cast<UINT>(page);
    si.nPos = s.scroll;
    SetScrollInfo(s.bar, SB_CTL, &si, TRUE);
}

// Callers may pass a position out of range, as VK_END does with the content height; UpdateBar
// clamps it. The comparison uses the clamped value, so a step against either end causes no
// repaint.
void ScrollTo(HWND hwnd, ViewState& s, int pos)
{
    const int before = s.scroll;
    s.scroll = pos;
    UpdateBar(hwnd, s);
    if (s.scroll != before)
        InvalidateRect(hwnd, nullptr, TRUE);
}

// Brings the focused link into view.
void RevealFocus(HWND hwnd, ViewState& s)
{
    for (const Piece& p : s.pieces)
        if (p.link == s.focusLink) {
            const int page = PageHeight(hwnd);
            if (p.y < s.scroll)
                ScrollTo(hwnd, s, p.y - 4);
            else if (p.y + p.height > s.scroll + page)
                ScrollTo(hwnd, s, p.y + p.height - page + 4);
            return;
        }
}

void Paint(HWND hwnd, ViewState& s)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client{};
    GetClientRect(hwnd, &client);
    client.right -= BarWidth();
    ui::FillSolid(dc, client, ui::SysColor(COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    const HGDIOBJ oldFont = SelectObject(dc, FontOf(s, 0));
    for (const Piece& p : s.pieces) {
        const int top = p.y - s.scroll;
        if (top + p.height < 0 || top > client.bottom)
            continue;
        // The highlight shows only while the view has the keyboard focus, which is why ViewProc
        // repaints when focus comes or goes.
        const bool focused = p.link >= 0 && p.link == s.focusLink && GetFocus() == hwnd;
        if (focused)
            ui::FillSolid(dc, RECT{p.x - 1, top, p.x + p.width + 1, top + p.height},
                          ui::SysColor(COLOR_HIGHLIGHT));
        SelectObject(dc, FontOf(s, p.font));
        SetTextColor(dc, focused       ? ui::SysColor(COLOR_HIGHLIGHTTEXT)
                         : p.link >= 0 ? kLinkColour
                         : p.heading   ? kHeadingColour
                                       : kTextColour);
        TextOut(dc, p.x, top, p.text.c_str(), static_cast<int>(p.text.size()));
    }
    for (const POINT& b : s.bullets) {
        const int cy = b.y - s.scroll;
        if (cy < -4 || cy > client.bottom + 4)
            continue;
        ui::FillSolid(dc, RECT{b.x - 2, cy - 2, b.x + 3, cy + 3}, kTextColour);
    }
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

// Takes client coordinates and adds the scroll position to compare them with the pieces. Returns
// the link's number, or -1 where there is none.
int LinkAt(const ViewState& s, int x, int y)
{
    for (const Piece& p : s.pieces)
        if (p.link >= 0 && x >= p.x && x < p.x + p.width && y + s.scroll >= p.y &&
            y + s.scroll < p.y + p.height)
            return p.link;
    return -1;
}

void Follow(ViewState& s, int link)
{
    if (link < 0 || link >= static_cast<int>(s.links.size()) || !s.events.link)
        return;
    // The handler may show another topic in this view: it gets its own copy.
    const std::string target = s.links[static_cast<size_t>(link)];
    s.events.link(target);
}

void Key(HWND hwnd, ViewState& s, WPARAM vk)
{
    const int page = PageHeight(hwnd);
    switch (vk) {
    case VK_UP:
        ScrollTo(hwnd, s, s.scroll - kLineStep);
        break;
    case VK_DOWN:
        ScrollTo(hwnd, s, s.scroll + kLineStep);
        break;
    case VK_PRIOR:
        // Paging by key keeps kLineStep pixels of the old view in sight: a page of 300 moves by
        // 282.
        ScrollTo(hwnd, s, s.scroll - (page - kLineStep));
        break;
    case VK_NEXT:
    case VK_SPACE:
        ScrollTo(hwnd, s, s.scroll + (page - kLineStep));
        break;
    case VK_HOME:
        ScrollTo(hwnd, s, 0);
        break;
    case VK_END:
        ScrollTo(hwnd, s, s.contentHeight);
        break;
    case VK_TAB: {
        const int n = static_cast<int>(s.links.size());
        if (n == 0)
            break;
        const bool backwards = GetKeyState(VK_SHIFT) < 0;
        // Without a focused link, Tab takes the first and Shift+Tab the last. Otherwise it steps
        // round: with n = 3, going back from 0 gives (0 + 2) % 3 = 2. Adding n - 1 avoids a
        // negative remainder.
        s.focusLink = s.focusLink < 0 ? (backwards ? n - 1 : 0) : (s.focusLink + (backwards ? n - 1 : 1)) % n;
        RevealFocus(hwnd, s);
        InvalidateRect(hwnd, nullptr, TRUE);
        break;
    }
    case VK_RETURN:
        Follow(s, s.focusLink);
        break;
    case VK_BACK:
        if (s.events.back)
            s.events.back();
        break;
    case VK_ESCAPE:
        if (s.events.close)
            s.events.close();
        break;
    default:
        break;
    }
}

LRESULT ViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ViewState* s = States().Get(hwnd);
    // The state is made after the window and erased in WM_DESTROY, so messages outside that span
    // get default handling.
    if (!s)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_SIZE: {
        const int w = LOWORD(lParam), h = HIWORD(lParam);
        if (s->bar)
            MoveWindow(s->bar, w - BarWidth(), 0, BarWidth(), h, TRUE);
        // A new width changes the wrapping, so the layout comes first and UpdateBar then clamps
        // against the new height.
        Layout(hwnd, *s);
        UpdateBar(hwnd, *s);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case WM_PAINT:
        Paint(hwnd, *s);
        return 0;
    case WM_ERASEBKGND:
        // Paint fills the text area itself, so erasing it beforehand would only add flicker.
        return 1;
    case WM_VSCROLL: {
        const int page = PageHeight(hwnd);
        switch (LOWORD(wParam)) {
        case SB_LINEUP:
            ScrollTo(hwnd, *s, s->scroll - kLineStep);
            break;
        case SB_LINEDOWN:
            ScrollTo(hwnd, *s, s->scroll + kLineStep);
            break;
        case SB_PAGEUP:
            ScrollTo(hwnd, *s, s->scroll - page);
            break;
        case SB_PAGEDOWN:
            ScrollTo(hwnd, *s, s->scroll + page);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            ScrollTo(hwnd, *s, static_cast<short>(HIWORD(wParam)));
            break;
        case SB_TOP:
            ScrollTo(hwnd, *s, 0);
            break;
        case SB_BOTTOM:
            ScrollTo(hwnd, *s, s->contentHeight);
            break;
        default:
            break;
        }
        return 0;
    }
    case WM_MOUSEWHEEL:
        // One notch forward is +120 and scrolls up by 1 * 3 * 18 = 54 pixels.
        ScrollTo(hwnd, *s, s->scroll - static_cast<short>(HIWORD(wParam)) / 120 * 3 * kLineStep);
        return 0;
    case WM_LBUTTONDOWN: {
        SetFocus(hwnd);
        const int link = LinkAt(*s, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        if (link >= 0) {
            // Set before Follow, because the handler may call ShowInView, which resets focusLink
            // for the new links. Setting it afterwards would mark an unrelated link.
            s->focusLink = link;
            Follow(*s, link);
        }
        return 0;
    }
    case WM_SETCURSOR: {
        POINT pt{};
        GetCursorPos(&pt);
        ScreenToClient(hwnd, &pt);
        SetCursor(LoadCursor(nullptr, LinkAt(*s, pt.x, pt.y) >= 0 ? IDC_HAND : IDC_ARROW));
        return TRUE;
    }
    case WM_GETDLGCODE:
        // Without this, a dialog's keyboard handling would take Tab, Enter and Esc before they
        // reach Key.
        return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        Key(hwnd, *s, wParam);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_DESTROY:
        States().Erase(hwnd);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

bool RegisterViewClass()
{
    static const bool registered = [] {
        WNDCLASS wc;
        wc.lpfnWndProc = ViewProc;
        wc.lpszClassName = kViewClass;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        return RegisterClass(&wc) != 0;
    }();
    return registered;
}

} // namespace

// Returns null if the class or the window cannot be made. Size messages sent during creation find
// no state yet, so the bar gets its first position here rather than from WM_SIZE.
HWND CreatePageView(HWND parent, int id, const RECT& rect, ViewEvents events)
{
    if (!RegisterViewClass())
        return nullptr;
    HWND view = CreateWindowEx(0, kViewClass, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect.left, rect.top,
                               rect.right - rect.left, rect.bottom - rect.top, parent,
                               reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    if (!view)
        return nullptr;
    ViewState* s = States().Make(view);
    s->events = std::move(events);
    const int h = rect.bottom - rect.top, w = rect.right - rect.left;
    s->bar = CreateWindowEx(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, w - BarWidth(), 0,
                            BarWidth(), h, view, nullptr, nullptr, nullptr);
    return view;
}

void ShowInView(HWND view, const Page& page, Range range, int scroll)
{
    ViewState* s = States().Get(view);
    if (!s)
        return;
    s->page = page;
    s->range = range;
    s->focusLink = -1;
    // Stored as given: the limit is not known until Layout has measured the new content, and
    // UpdateBar then applies it.
    s->scroll = scroll;
    Layout(view, *s);
    UpdateBar(view, *s);
    SetWindowText(view, PlainText(page, range).c_str());
    InvalidateRect(view, nullptr, TRUE);
}

int ViewScroll(HWND view)
{
    const ViewState* s = States().Get(view);
    return s ? s->scroll : 0;
}

std::vector<LinkSpot> ViewLinks(HWND view)
{
    std::vector<LinkSpot> spots;
    const ViewState* s = States().Get(view);
    if (!s)
        return spots;
    // A piece is taken only when its link number equals the count of spots so far, so the further
    // pieces of a wrapped link are passed over.
    for (const Piece& p : s->pieces)
        if (p.link >= 0 && p.link == static_cast<int>(spots.size()))
            spots.push_back({s->links[static_cast<size_t>(p.link)],
                             RECT{p.x, p.y - s->scroll, p.x + p.width, p.y - s->scroll + p.height}});
    return spots;
}

} // namespace win::help
