// Adding, reading, drawing and clearing the controls of a screen.
#include "lumbra/mainclient/ControlSet.h"

#include <cstring>
#include <new>
#include <vector>

#include "lumbra/mainclient/ControlProcs.h"
#include "lumbra/mainclient/Report.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/ui_constants.h"
#include "platform/win/activation.h"
#include "platform/win/message.h"
#include "platform/win/modal.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

namespace lumbra::mainclient {

namespace {

constexpr win::UINT kBoxStop = kBoxOk | kBoxIconError;

// Read afresh on each call, so a moved picture is followed; without an origin the picture starts
// at 0, 0.
win::POINT OriginOf(const KitHost& host)
{
    return host.origin ? *host.origin : win::POINT{0, 0};
}

// The kind field alone decides the cast, with no runtime type check; null or another kind gives
// null.
template <class T> T* As(Control* c, int kind)
{
    return c && c->kind == kind ? static_cast<T*>(c) : nullptr;
}

} // namespace

// Counts breaks, not lines begun. Width 80 allows 10 characters: 25 characters without a line feed
// break at index 10 and 20, which gives 2, and the rest is not counted. A width below 8 turns the
// wrapping off, and only line feeds count.
int CountTextBoxLines(const std::string& text, int width)
{
    const std::size_t perLine = width > 0 ? static_cast<std::size_t>(width / 8) : 0;
    int lines = 0;
    std::size_t last = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || (perLine > 0 && i - last >= perLine)) {
            ++lines;
            last = i;
        }
    return lines;
}

// For example "a\r\nb\n" becomes "a\r\nb\r\n", and a lone CR vanishes. The reserve covers the
// worst case, a text of line feeds only, which doubles in size.
std::string TextBoxCopy(const std::string& text)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) {
        if (c == '\r')
            continue;
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

void DrawFieldFrame(Dib& bitmap, const KitHost& host, int x, int y, int w, int h)
{
    // The lambda selects the template in the header instead of this overload, so the frame's
    // geometry is kept in one place for bitmaps and the back buffer.
    DrawFieldFrame(
        [&bitmap](int fx, int fy, int fw, int fh, int colour) { bitmap.Fill(fx, fy, fw, fh, colour); }, host,
        x, y, w, h);
}

// T and kind must belong together, because later code casts by kind alone. The control is not in
// the list yet: until Append takes it, the caller owns it.
template <class T> T* ControlSet::Make(int id, int kind, int x, int y)
{
    T* c = new (std::nothrow) T;
    if (!c)
        return nullptr;
    c->id = id;
    c->kind = kind;
    c->x = x;
    c->y = y;
    return c;
}

// Takes over the control: the list holds it on success, and it is deleted here when the list
// cannot take it. A null control gives 0.
int ControlSet::Append(Control* control)
{
    if (!control)
        return 0;
    if (!controls.Append(control)) {
        delete control;
        return 0;
    }
    return 1;
}

win::HWND ControlSet::CreateChild(const char* className, const char* text, uint32_t style, int x, int y,
                                  int width, int height)
{
    // Controls keep picture coordinates; the origin is added only when a window is placed, here
    // and in MoveAll.
    const win::POINT o = OriginOf(host);
    return win::CreateWindowEx(0, className, text, style, o.x + x, o.y + y, width, height, host.mainWindow,
                               nullptr, nullptr, nullptr);
}

int ControlSet::AddButton(int id, int x, int y, int width, int height, int pressedX, int pressedY,
                          int normalX, int normalY)
{
    auto* b = Make<ButtonControl>(id, kControlButton, x, y);
    if (!b)
        return 0;
    b->width = width;
    b->height = height;
    // The pressed and normal positions are places in the host's sheet, not on the screen; both
    // looks share one width and height.
    b->pressedX = pressedX;
    b->pressedY = pressedY;
    b->normalX = normalX;
    b->normalY = normalY;
    return Append(b);
}

int ControlSet::AddLabel(int id, int x, int y, const char* text)
{
    auto* l = Make<LabelControl>(id, kControlLabel, x, y);
    if (!l)
        return 0;
    // Only the pointer is kept, so the text must live as long as the control.
    l->text = text ? text : "";
    l->width = host.font ? BackBuffer::TextWidth(*host.font, l->text) : 0;
    l->height = host.font ? host.font->lineHeight : 0;
    return Append(l);
}

int ControlSet::AddInputField(int id, const char* initialText, int x, int y, int width, int capacity,
                              uint32_t style, const char* label, int labelOffset)
{
    // At least one byte is needed for the terminator, so a capacity of 0 or less becomes an empty
    // but readable field.
    if (capacity < 1)
        capacity = 1;
    auto* f = Make<InputField>(id, kControlInputField, x, y);
    if (!f)
        return 0;
    f->text.reset(new (std::nothrow) char[static_cast<std::size_t>(capacity)]);
    if (!f->text) {
        delete f;
        return 0;
    }
    f->text[0] = 0;
    f->capacity = static_cast<std::size_t>(capacity);
    // One byte stays for the terminator: capacity 16 admits 15 characters.
    f->maxChars = capacity - 1;
    f->style = style;
    f->label = label ? label : "";
    f->labelOffset = labelOffset == -1 ? kDefaultLabelOffset : labelOffset;
    f->owner = this;
    f->width = width;
    f->height = kFieldFallbackHeight;
    f->window = CreateChild("EDIT", initialText ? initialText : "",
                            win::WS_CHILD | win::ES_AUTOHSCROLL | style, x, y, width, kFieldFallbackHeight);
    if (!f->window) {
        // The field is kept without a window: its label is still drawn and FieldText gives "".
        // That is why the other methods test the window before they use it.
        Box(host.mainWindow, "EDIT window creation failure", kControlBoxTitle, kBoxStop);
        return Append(f);
    }
    // The fallback height gives way to the real text height of the window's device context, which
    // has to be released again after the measuring.
    if (win::HDC dc = win::GetDC(f->window)) {
        win::TEXTMETRIC tm{};
        if (win::GetTextMetrics(dc, &tm) && tm.tmHeight > 0)
            f->height = tm.tmHeight;
        win::ReleaseDC(f->window, dc);
    }
    // SWP_NOMOVE makes the two zeros count for nothing; only the size changes to the measured
    // height.
    win::SetWindowPos(f->window, nullptr, 0, 0, width, f->height, win::SWP_NOMOVE | win::SWP_NOZORDER);
    win::SendMessage(f->window, win::EM_LIMITTEXT, static_cast<win::WPARAM>(f->maxChars), 0);
    // The order matters. Read after the swap, this would be InputFieldProc itself, which would
    // then call itself without end; and the user data must be in place before the first message
    // reaches the new procedure.
    f->originalProc = reinterpret_cast<win::WNDPROC>(win::GetWindowLongPtr(f->window, win::GWLP_WNDPROC));
    win::SetWindowLongPtr(f->window, win::GWLP_USERDATA, reinterpret_cast<win::LONG_PTR>(f));
    win::SetWindowLongPtr(f->window, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(InputFieldProc));
    if (!Append(f)) {
        win::DestroyWindow(f->window);
        return 0;
    }
    return 1;
}

int ControlSet::AddTextBox(int id, int x, int y, int width, int height, const char* text, uint32_t style)
{
    auto* t = Make<TextBox>(id, kControlTextBox, x, y);
    if (!t)
        return 0;
    t->width = width;
    t->height = height;
    const std::string given = text ? text : "";
    // A line is taken as 16 high, with two lines kept back: height 96 gives 96 / 16 - 2 = 4, so a
    // fifth counted line brings the scroll bar. It has to be decided before the window is created
    // with this style.
    if (CountTextBoxLines(given, width) > height / 16 - 2)
        style |= win::WS_VSCROLL;
    t->style = style;
    t->text = TextBoxCopy(given);
    t->window =
        CreateChild("EDIT", t->text.c_str(), win::WS_CHILD | win::ES_READONLY | win::ES_MULTILINE | style, x,
                    y, width, height);
    if (!t->window) {
        Box(host.mainWindow, "Can't create text box", kControlBoxTitle, kBoxStop);
        return Append(t);
    }
    // The edit's own procedure goes into the user data, where TextBoxProc looks for it. It must be
    // read before the next call replaces it.
    win::SetWindowLongPtr(t->window, win::GWLP_USERDATA, win::GetWindowLongPtr(t->window, win::GWLP_WNDPROC));
    win::SetWindowLongPtr(t->window, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(TextBoxProc));
    if (!Append(t)) {
        win::DestroyWindow(t->window);
        return 0;
    }
    return 1;
}

int ControlSet::AddPopupList(int id, int x, int y, int width, int height, int capacity, uint32_t style,
                             const char* label)
{
    if (capacity < 1)
        capacity = 1;
    auto* p = Make<PopupList>(id, kControlPopupList, x, y);
    if (!p)
        return 0;
    p->selection.reset(new (std::nothrow) char[static_cast<std::size_t>(capacity)]);
    if (!p->selection) {
        delete p;
        return 0;
    }
    p->selection[0] = 0;
    p->capacity = static_cast<std::size_t>(capacity);
    p->maxChars = capacity - 1;
    p->style = style;
    p->label = label ? label : "";
    p->width = width;
    p->height = height;
    // CBS_SORT orders the items by text, so an item's index does not tell when it was added.
    // PopupSelect therefore looks items up by text.
    p->window = CreateChild("COMBOBOX", "",
                            win::WS_CHILD | win::WS_VSCROLL | win::CBS_SORT | win::CBS_DROPDOWNLIST | style,
                            x, y, width, height);
    if (!p->window) {
        Box(host.mainWindow, "Can't create popup list", kControlBoxTitle, kBoxStop);
        return Append(p);
    }
    win::SendMessage(p->window, win::CB_LIMITTEXT, static_cast<win::WPARAM>(p->maxChars), 0);
    const win::POINT o = OriginOf(host);
    win::SetWindowPos(p->window, nullptr, o.x + x, o.y + y, 0, 0, win::SWP_NOSIZE | win::SWP_NOZORDER);
    Repaint(p->window, p->shown);
    if (!Append(p)) {
        win::DestroyWindow(p->window);
        return 0;
    }
    return 1;
}

// Ids need to be unique only within a kind: a button and a field may share one. Among equals the
// first added is found.
Control* ControlSet::Find(int id, int kind) const
{
    for (PointerCell<Control>* c = controls.First(); c; c = c->next.get())
        if (c->data && c->data->kind == kind && c->data->id == id)
            return c->data;
    return nullptr;
}

const char* ControlSet::FieldText(int id)
{
    auto* f = static_cast<InputField*>(Find(id, kControlInputField));
    if (!f || !f->text)
        return nullptr;
    // Emptied first, so that a field without a window reads as "" and not as the text of an
    // earlier read.
    f->text[0] = 0;
    if (f->window)
        win::SendMessage(f->window, win::WM_GETTEXT, static_cast<win::WPARAM>(f->capacity),
                         reinterpret_cast<win::LPARAM>(f->text.get()));
    return f->text.get();
}

const char* ControlSet::PopupSelection(int id)
{
    auto* p = static_cast<PopupList*>(Find(id, kControlPopupList));
    if (!p || !p->selection)
        return nullptr;
    // Each early return below then hands out "", which callers can tell from the null of a missing
    // list.
    p->selection[0] = 0;
    if (!p->window)
        return p->selection.get();
    const win::LRESULT index = win::SendMessage(p->window, win::CB_GETCURSEL, 0, 0);
    if (index == win::CB_ERR)
        return p->selection.get();
    const win::LRESULT length =
        win::SendMessage(p->window, win::CB_GETLBTEXTLEN, static_cast<win::WPARAM>(index), 0);
    // CB_GETLBTEXT takes no buffer size, so the length is checked before the copy. With capacity
    // 16 a text of 15 characters fits with its terminator, and one of 16 gives "".
    if (length == win::CB_ERR || length > p->maxChars)
        return p->selection.get();
    if (win::SendMessage(p->window, win::CB_GETLBTEXT, static_cast<win::WPARAM>(index),
                         reinterpret_cast<win::LPARAM>(p->selection.get())) == win::CB_ERR)
        p->selection[0] = 0;
    return p->selection.get();
}

void ControlSet::PopupAddItem(int id, const char* text)
{
    // Goes to every list with this id, whereas PopupSelection reads only the first.
    for (PointerCell<Control>* c = controls.First(); c; c = c->next.get())
        if (auto* p = As<PopupList>(c->data, kControlPopupList); p && p->id == id && p->window)
            win::SendMessage(p->window, win::CB_ADDSTRING, 0,
                             reinterpret_cast<win::LPARAM>(text ? text : ""));
}

void ControlSet::PopupSelect(int id, const char* text)
{
    for (PointerCell<Control>* c = controls.First(); c; c = c->next.get()) {
        auto* p = As<PopupList>(c->data, kControlPopupList);
        if (!p || p->id != id || !p->window)
            continue;
        // The start index -1 searches the whole list from its top. Without a match the current
        // selection stays as it is.
        const win::LRESULT index =
            win::SendMessage(p->window, win::CB_FINDSTRINGEXACT, static_cast<win::WPARAM>(-1),
                             reinterpret_cast<win::LPARAM>(text ? text : ""));
        if (index != win::CB_ERR)
            win::SendMessage(p->window, win::CB_SETCURSEL, static_cast<win::WPARAM>(index), 0);
    }
}

void ControlSet::Repaint(win::HWND window, bool shown)
{
    // A window not yet shown is left alone. RDW_ERASENOW has the background erased before the call
    // returns, while the painting itself follows with the window's next WM_PAINT.
    if (window && shown)
        win::RedrawWindow(window, nullptr, nullptr, win::RDW_INVALIDATE | win::RDW_ERASE | win::RDW_ERASENOW);
}

void ControlSet::DrawButton(int id, bool pressedLook)
{
    // OnMouse passes pressedId without testing it and relies on 0 drawing nothing.
    if (id == 0 || !host.buffer)
        return;
    for (PointerCell<Control>* c = controls.First(); c; c = c->next.get())
        if (auto* b = As<ButtonControl>(c->data, kControlButton); b && b->id == id) {
            // Changes the back buffer only; bringing it to the screen is left to the host.
            host.buffer->DrawBackground(b->x, b->y, host.sheet, pressedLook ? b->pressedX : b->normalX,
                                        pressedLook ? b->pressedY : b->normalY, b->width, b->height, kOpaque);
            return;
        }
}

void ControlSet::DrawLabel(const LabelControl& label)
{
    if (host.buffer && host.font)
        host.buffer->DrawText(host.sheet, *host.font, label.text, label.x, label.y,
                              host.font->key | kKeyFlag);
}

void ControlSet::DrawFieldLabel(const InputField& field)
{
    // The label stands to the left of the field: a field at x 200 with offset 80 has its label at
    // x 120, and 3 down to sit level with the edit's text.
    if (host.buffer && host.font)
        host.buffer->DrawText(host.sheet, *host.font, field.label, field.x - field.labelOffset, field.y + 3,
                              host.font->key | kKeyFlag);
}

// Draws and presents the frame, shows the window, then does the frame once more. The window's
// repaint comes last because the frame fills the box's inside with black and the text has to
// appear over it.
void ControlSet::ShowTextBox(TextBox& box)
{
    auto fill = [this](int x, int y, int w, int h, int colour) {
        if (host.buffer)
            host.buffer->FillRect(x, y, w, h, colour);
    };
    DrawFieldFrame(fill, host, box.x, box.y, box.width, box.height);
    if (host.presentAll)
        host.presentAll();
    // Without a window only the frame is drawn, and shown stays false, so DrawAll passes the box
    // by.
    if (!box.window)
        return;
    win::ShowWindow(box.window, win::SW_SHOWNORMAL);
    win::UpdateWindow(box.window);
    box.shown = true;
    DrawFieldFrame(fill, host, box.x, box.y, box.width, box.height);
    if (host.presentAll)
        host.presentAll();
    Repaint(box.window, box.shown);
}

// Drawn controls go into the buffer in list order, so a later one covers an earlier one. Buttons
// get their normal look even while held, until the next OnMouse. Field labels are not drawn here;
// ShowAll and DrawFieldLabels do that.
void ControlSet::DrawAll()
{
    for (PointerCell<Control>* c = controls.First(); c; c = c->next.get()) {
        Control* k = c->data;
        if (!k)
            continue;
        switch (k->kind) {
        case kControlButton: {
            auto* b = static_cast<ButtonControl*>(k);
            if (host.buffer)
                host.buffer->DrawBackground(b->x, b->y, host.sheet, b->normalX, b->normalY, b->width,
                                            b->height, kOpaque);
            break;
        }
        case kControlLabel:
            DrawLabel(*static_cast<LabelControl*>(k));
            break;
        case kControlInputField: {
            auto* f = static_cast<InputField*>(k);
            Repaint(f->window, f->shown);
            break;
        }
        case kControlPopupList: {
            auto* p = static_cast<PopupList*>(k);
            Repaint(p->window, p->shown);
            break;
        }
        case kControlTextBox: {
            auto* t = static_cast<TextBox*>(k);
            if (t->shown)
                ShowTextBox(*t);
            break;
        }
        default:
            break;
        }
    }
}

void ControlSet::ShowAll()
{
    // One pass for each kind: the field labels are in the buffer before a text box presents it,
    // and the popup lists are shown after the last of those presents.
    for (int kind : {kControlInputField, kControlTextBox, kControlPopupList})
        for (PointerCell<Control>* c = controls.First(); c; c = c->next.get()) {
            Control* k = c->data;
            if (!k || k->kind != kind)
                continue;
            if (auto* f = As<InputField>(k, kControlInputField)) {
                if (f->window) {
                    win::ShowWindow(f->window, win::SW_SHOWNORMAL);
                    win::UpdateWindow(f->window);
                    f->shown = true;
                    Repaint(f->window, f->shown);
                }
                // Outside the window test, so a field whose window failed still gets its label.
                DrawFieldLabel(*f);
            } else if (auto* t = As<TextBox>(k, kControlTextBox)) {
                ShowTextBox(*t);
            } else if (auto* p = As<PopupList>(k, kControlPopupList); p && p->window) {
                win::ShowWindow(p->window, win::SW_SHOWNORMAL);
                win::UpdateWindow(p->window);
                p->shown = true;
                Repaint(p->window, p->shown);
            }
        }
}

// For a changed origin. Buttons and labels lie in the picture and move with it, so only controls
// with a child window need placing.
void ControlSet::MoveAll()
{
    const win::POINT o = OriginOf(host);
    for (PointerCell<Control>* c = controls.First(); c; c = c->next.get()) {
        Control* k = c->data;
        win::HWND window = nullptr;
        bool shown = false;
        if (auto* f = As<InputField>(k, kControlInputField)) {
            window = f->window;
            shown = f->shown;
        } else if (auto* t = As<TextBox>(k, kControlTextBox)) {
            window = t->window;
            shown = t->shown;
        } else if (auto* p = As<PopupList>(k, kControlPopupList)) {
            window = p->window;
            shown = p->shown;
        }
        if (!window)
            continue;
        // Hidden windows are moved too, so they are in place when shown later. Origin 100, 50 and
        // a control at 20, 30 give 120, 80; the stored x and y do not change.
        win::SetWindowPos(window, nullptr, o.x + k->x, o.y + k->y, 0, 0, win::SWP_NOSIZE | win::SWP_NOZORDER);
        Repaint(window, shown);
    }
}

void ControlSet::RedrawFields()
{
    for (PointerCell<Control>* c = controls.First(); c; c = c->next.get())
        if (auto* f = As<InputField>(c->data, kControlInputField))
            Repaint(f->window, f->shown);
}

void ControlSet::DrawFieldLabels()
{
    for (PointerCell<Control>* c = controls.First(); c; c = c->next.get())
        if (auto* f = As<InputField>(c->data, kControlInputField))
            DrawFieldLabel(*f);
}

// Uses the height AddInputField measured, so the fields must be added first. Text boxes are not
// included: ShowTextBox draws their frames into the back buffer.
void ControlSet::DrawFieldFrames(Dib& bitmap)
{
    for (PointerCell<Control>* c = controls.First(); c; c = c->next.get())
        if (auto* f = As<InputField>(c->data, kControlInputField))
            DrawFieldFrame(bitmap, host, f->x, f->y, f->width, f->height);
}

void ControlSet::Clear()
{
    // A TAB still waiting must not move the focus on the next screen.
    tabRequest = 0;
    // The handles are collected first, so no window procedure runs while the list is being walked.
    std::vector<win::HWND> windows;
    for (PointerCell<Control>* c = controls.First(); c; c = c->next.get()) {
        Control* k = c->data;
        if (auto* f = As<InputField>(k, kControlInputField)) {
            if (f->window)
                windows.push_back(f->window);
            f->text.reset();
            f->shown = false;
        } else if (auto* t = As<TextBox>(k, kControlTextBox)) {
            if (t->window)
                windows.push_back(t->window);
        } else if (auto* p = As<PopupList>(k, kControlPopupList)) {
            if (p->window)
                windows.push_back(p->window);
            p->selection.reset();
        }
    }
    // The controls must still exist here: during WM_DESTROY InputFieldProc writes to its field
    // through the pointer in the user data. That is why the list is freed only after the wait.
    for (win::HWND w : windows)
        win::DestroyWindow(w);
    // DestroyWindow delivers WM_DESTROY at once; a field kept without a window (its
    // creation failed) has nothing to wait for, and neither has one already gone.
    for (PointerCell<Control>* c = controls.First(); c; c = c->next.get())
        if (auto* f = As<InputField>(c->data, kControlInputField))
            while (f->window && !f->destroyed && win::IsWindow(f->window))
                win::PumpWaitingMessages();
    controls.ClearAndFree();
    pressed = false;
    clickedId = 0;
    pressedId = 0;
    // A position of 0, 0 tells OnMouse that its next call is the first on the new screen.
    mouseX = 0;
    mouseY = 0;
    win::SetCursor(win::LoadCursor(nullptr, win::IDC_ARROW));
}

} // namespace lumbra::mainclient
