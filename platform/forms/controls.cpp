/*
 * Keeps the controls' places, looks and texts in fields and passes changes on to whatever shows
 * them. Lightweight controls invalidate their place on the form, which reads the fields again when
 * it paints; windowed ones push the value to their child window if there is one. Setters therefore
 * work before the window exists: Create builds it later from the stored fields, and Made follows
 * for what is sent as messages. A move must store the new rectangle before Placed runs, because
 * the child's position is read back from it.
 */
#include "platform/forms/controls.h"

#include <algorithm>

#include "platform/forms/form.h"
#include "platform/forms/units.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/ui.h"

namespace forms {

const char* KindName(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Image:
        return "Image";
    case ControlKind::Shape:
        return "Shape";
    case ControlKind::Label:
        return "Label";
    case ControlKind::TextBox:
        return "TextBox";
    case ControlKind::CommandButton:
        return "CommandButton";
    case ControlKind::ProgressBar:
        return "ProgressBar";
    }
    return "Control";
}

// The far edges are converted from left + width and top + height, not from the sizes alone, so a
// control ending at twip 150 and a neighbour starting there land on the same pixel.
Control::Control(Form& form, const ControlSpec& spec)
    : form_(form), name_(spec.name), index_(spec.index),
      kind_(spec.kind), rect_{TwipsToPixels(spec.left), TwipsToPixels(spec.top),
                              TwipsToPixels(spec.left + spec.width), TwipsToPixels(spec.top + spec.height)},
      visible_(spec.visible), tag_(spec.tag), toolTip_(spec.toolTip)
{
}

// Form uses this to leave a control out of its lightweight drawing and hit test, so a new kind
// with a child window has to be listed here.
bool Control::Windowed() const
{
    return kind_ == ControlKind::TextBox || kind_ == ControlKind::CommandButton ||
           kind_ == ControlKind::ProgressBar;
}

void Control::Move(int left, int top, int width, int height)
{
    win::RECT old = rect_;
    if (width < 0)
        width = Width();
    if (height < 0)
        height = Height();
    win::RECT now{left, top, left + width, top + height};
    if (win::EqualRect(&old, &now))
        return;
    // The first call invalidates the old place and the second the new one; with either missing, a
    // lightweight control would leave a stale picture or stay undrawn.
    Changed();
    rect_ = now;
    Changed();
    Placed();
}

void Control::SetVisible(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    Changed();
    Placed();
}

void Control::Changed() const
{
    // A text box's border and back colour are drawn by the form as well.
    if (!Windowed() || kind_ == ControlKind::TextBox)
        form_.Invalidate(rect_);
}

Image::Image(Form& form, const ControlSpec& spec)
    : Control(form, spec), stretch_(spec.stretch), border_(spec.border)
{
}

void Image::SetPicture(Picture picture)
{
    if (picture == picture_)
        return;
    picture_ = std::move(picture);
    Changed();
}

Shape::Shape(Form& form, const ControlSpec& spec)
    : Control(form, spec), colour_(spec.borderColor), width_(spec.borderWidth)
{
}

void Shape::SetBorderColor(win::COLORREF colour)
{
    colour_ = colour;
    Changed();
}

void Shape::SetBorderWidth(int width)
{
    width_ = width;
    Changed();
}

ControlFont::~ControlFont()
{
    if (font_)
        win::DeleteObject(font_);
}

// Deletes the old font at once and leaves the new one to the next Handle(), so a handle fetched
// before the change is no longer valid.
void ControlFont::Set(FontSpec spec)
{
    if (spec == spec_)
        return;
    spec_ = std::move(spec);
    if (font_)
        win::DeleteObject(font_);
    font_ = nullptr;
}

win::HFONT ControlFont::Handle()
{
    // The font is made on first use and kept. The minus sign asks for a character height; a
    // positive number would mean the cell height and give smaller letters.
    if (!font_)
        font_ = win::CreateFont(-PointsToPixels(spec_.points), 0, 0, 0,
                                spec_.bold ? win::FW_BOLD : win::FW_NORMAL, 0, 0, 0, win::ANSI_CHARSET, 0, 0,
                                0, 0, spec_.name.c_str());
    return font_;
}

// kSystemColour is replaced here, once, so unlike a windowed control a label holds real colours
// from the start and its drawing needs no lookup.
Label::Label(Form& form, const ControlSpec& spec)
    : Control(form, spec), caption_(spec.caption),
      fore_(spec.foreColor == kSystemColour ? win::RGB(0, 0, 0) : spec.foreColor),
      back_(spec.backColor == kSystemColour ? win::GetSysColor(win::COLOR_BTNFACE) : spec.backColor),
      opaque_(spec.opaque), alignment_(spec.alignment), border_(spec.border), font_(spec.font)
{
}

void Label::SetCaption(std::string caption)
{
    if (caption == caption_)
        return;
    caption_ = std::move(caption);
    Changed();
}

void Label::SetForeColor(win::COLORREF colour)
{
    if (colour == fore_)
        return;
    fore_ = colour;
    Changed();
}

void Label::SetBackColor(win::COLORREF colour)
{
    if (colour == back_)
        return;
    back_ = colour;
    Changed();
}

void Label::Refresh()
{
    if (form_.Hwnd()) {
        win::RECT r = Rect();
        win::RedrawWindow(form_.Hwnd(), &r, nullptr, win::RDW_INVALIDATE | win::RDW_UPDATENOW);
    }
}

WindowedControl::WindowedControl(Form& form, const ControlSpec& spec)
    : Control(form, spec), back_(spec.backColor), fore_(spec.foreColor), font_(spec.font)
{
}

WindowedControl::~WindowedControl()
{
    if (hwnd_)
        win::DestroyWindow(hwnd_);
}

// Makes the child with the visibility and text stored so far; a failure leaves hwnd_ null and the
// setters go on storing only. The id comes back in WM_COMMAND, which is how the form finds the
// control.
void WindowedControl::Create(win::HWND parent, int id)
{
    win::RECT r = WindowRect();
    win::DWORD style = win::WS_CHILD | Style() | (Visible() ? win::WS_VISIBLE : 0);
    hwnd_ = win::CreateWindowEx(0, ClassName(), Text().c_str(), style, r.left, r.top, r.right - r.left,
                                r.bottom - r.top, parent,
                                reinterpret_cast<win::HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
    if (!hwnd_)
        return;
    win::SendMessage(hwnd_, win::WM_SETFONT, reinterpret_cast<win::WPARAM>(font_.Handle()), 0);
    Made();
}

void WindowedControl::SetBackColor(win::COLORREF colour)
{
    if (colour == back_)
        return;
    back_ = colour;
    Coloured();
}

void WindowedControl::SetForeColor(win::COLORREF colour)
{
    if (colour == fore_)
        return;
    fore_ = colour;
    Coloured();
}

void WindowedControl::Refresh()
{
    if (hwnd_)
        win::RedrawWindow(hwnd_, nullptr, nullptr, win::RDW_INVALIDATE | win::RDW_UPDATENOW);
}

void WindowedControl::Repaint() const
{
    if (hwnd_)
        win::InvalidateRect(hwnd_, nullptr, win::TRUE);
}

void WindowedControl::Placed()
{
    if (!hwnd_)
        return;
    win::RECT r = WindowRect();
    win::MoveWindow(hwnd_, r.left, r.top, r.right - r.left, r.bottom - r.top, win::TRUE);
    win::ShowWindow(hwnd_, Visible() ? win::SW_SHOWNA : win::SW_HIDE);
}

TextBox::TextBox(Form& form, const ControlSpec& spec)
    : WindowedControl(form, spec), text_(spec.caption), alignment_(spec.alignment)
{
}

void TextBox::SetText(std::string text)
{
    if (text == text_)
        return;
    text_ = std::move(text);
    if (Hwnd())
        win::SetWindowText(Hwnd(), text_.c_str());
}

const char* TextBox::ClassName() const
{
    return "EDIT";
}

win::DWORD TextBox::Style() const
{
    win::DWORD align = alignment_ == Alignment::Center  ? win::ES_CENTER
                       : alignment_ == Alignment::Right ? win::ES_RIGHT
                                                        : 0;
    return win::ES_READONLY | align;
}

void TextBox::Made()
{
    win::SetWindowText(Hwnd(), text_.c_str());
}

win::RECT TextBox::WindowRect() const
{
    // One line of the font with a little room, inside the one-pixel border.
    win::RECT r = Rect();
    win::InflateRect(&r, -1, -1);
    // For a font 11 pixels high, 11 * 5 / 4 + 4 gives 17: a place 40 high is inset to 38 and then
    // cut to 17. A place lower than that keeps its inset height.
    int line = PointsToPixels(font_.Spec().points) * 5 / 4 + 4;
    if (r.bottom - r.top > line)
        r.bottom = r.top + line;
    return r;
}

void TextBox::Refresh()
{
    win::RECT r = Rect();
    if (form_.Hwnd())
        win::RedrawWindow(form_.Hwnd(), &r, nullptr, win::RDW_INVALIDATE | win::RDW_UPDATENOW);
    WindowedControl::Refresh();
}

// The form paints the border and the area below the text line, the edit window the line itself, so
// both have to be repainted.
void TextBox::Coloured()
{
    Changed();
    Repaint();
}

CommandButton::CommandButton(Form& form, const ControlSpec& spec)
    : WindowedControl(form, spec), caption_(spec.caption)
{
}

void CommandButton::SetCaption(std::string caption)
{
    if (caption == caption_)
        return;
    caption_ = std::move(caption);
    if (Hwnd())
        win::SetWindowText(Hwnd(), caption_.c_str());
    Repaint();
}

const char* CommandButton::ClassName() const
{
    return "BUTTON";
}

win::DWORD CommandButton::Style() const
{
    // BS_OWNERDRAW makes the button send WM_DRAWITEM to its parent, where Form::DrawButton paints
    // it.
    return win::BS_OWNERDRAW | win::WS_TABSTOP;
}

void CommandButton::Made() {}

ProgressBar::ProgressBar(Form& form, const ControlSpec& spec) : WindowedControl(form, spec), max_(spec.max) {}

void ProgressBar::SetMax(int max)
{
    max_ = max;
    // Lowering the maximum to 50 with the value at 80 pulls the value to 50.
    value_ = std::min(value_, max_);
    if (Hwnd())
        win::SendMessage(Hwnd(), win::PBM_SETRANGE32, 0, max_);
}

void ProgressBar::SetValue(int value)
{
    // With a maximum of 100, 120 becomes 100 and -5 becomes 0. std::clamp requires that the
    // maximum is not negative.
    value_ = std::clamp(value, 0, max_);
    if (Hwnd())
        win::SendMessage(Hwnd(), win::PBM_SETPOS, static_cast<win::WPARAM>(value_), 0);
}

const char* ProgressBar::ClassName() const
{
    return win::PROGRESS_CLASS;
}

win::DWORD ProgressBar::Style() const
{
    return 0;
}

void ProgressBar::Made()
{
    // The range goes first: a new bar runs from 0 to 100 and would cut a position of 150 down to
    // 100.
    win::SendMessage(Hwnd(), win::PBM_SETRANGE32, 0, max_);
    win::SendMessage(Hwnd(), win::PBM_SETPOS, static_cast<win::WPARAM>(value_), 0);
    Coloured();
}

void ProgressBar::Coloured()
{
    if (!Hwnd())
        return;
    // kSystemColour is a marker, not a colour, so it is not sent to the bar.
    if (back_ != kSystemColour)
        win::SendMessage(Hwnd(), win::PBM_SETBKCOLOR, 0, static_cast<win::LPARAM>(back_));
    if (fore_ != kSystemColour)
        win::SendMessage(Hwnd(), win::PBM_SETBARCOLOR, 0, static_cast<win::LPARAM>(fore_));
}

} // namespace forms
