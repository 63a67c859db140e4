// The controls of a form. Lightweight ones (Image, Shape, Label) have no window: their
// form draws them in table order over its picture and routes clicks to the topmost one.
// Windowed ones (TextBox, CommandButton, ProgressBar) are platform/ui children above
// every lightweight control. Places are in pixels of the form's client area.
#pragma once

#include <functional>
#include <string>

#include "platform/forms/picture.h"
#include "platform/kernel/types.h"

namespace forms {

class Form;

enum class ControlKind { Image, Shape, Label, TextBox, CommandButton, ProgressBar };
enum class Alignment { Left, Right, Center };

const char* KindName(ControlKind kind);

inline constexpr win::COLORREF kSystemColour = 0xFFFFFFFF; // the system's colour for the role

struct FontSpec {
    std::string name = "MS Sans Serif";
    double points = 8.25;
    bool bold = false;
    bool operator==(const FontSpec&) const = default;
};

// One row of a form table; places and sizes in twips.
struct ControlSpec {
    ControlKind kind = ControlKind::Label;
    std::string name = {};
    int index = -1; // a control array's element; -1 for a single control
    int left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    std::string caption = {}; // a label's or button's caption, a text box's text
    std::string tag = {};
    std::string toolTip = {};
    win::COLORREF foreColor = kSystemColour;
    win::COLORREF backColor = kSystemColour;
    bool opaque = false; // a label's back style
    Alignment alignment = Alignment::Left;
    FontSpec font = {};
    bool stretch = false; // an image scaled to its size
    bool border = false;  // a fixed single border (images, labels)
    win::COLORREF borderColor = 0;
    int borderWidth = 1; // a shape's, in pixels
    int max = 100;       // a progress bar's
};

class Control {
public:
    Control(Form& form, const ControlSpec& spec);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& Name() const { return name_; }
    int Index() const { return index_; }
    ControlKind Kind() const { return kind_; }
    bool Windowed() const;

    int Left() const { return rect_.left; }
    int Top() const { return rect_.top; }
    int Width() const { return rect_.right - rect_.left; }
    int Height() const { return rect_.bottom - rect_.top; }
    win::RECT Rect() const { return rect_; }
    void SetLeft(int left) { Move(left, Top()); }
    void SetTop(int top) { Move(Left(), top); }
    void SetWidth(int width) { Move(Left(), Top(), width, Height()); }
    void SetHeight(int height) { Move(Left(), Top(), Width(), height); }
    // A negative width or height keeps the old one.
    void Move(int left, int top, int width = -1, int height = -1);

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    const std::string& ToolTipText() const { return toolTip_; }
    void SetToolTipText(std::string text) { toolTip_ = std::move(text); }

    // The caption of a label or button, the text of a text box ("" for the rest): what
    // the listing of controls shows.
    virtual std::string Text() const { return {}; }

    std::function<void()> Click;

protected:
    // Asks the form to draw the control's place again (old and new places on a move).
    void Changed() const;
    // Windowed controls follow their place and visibility.
    virtual void Placed() {}

    Form& form_;

private:
    std::string name_;
    int index_;
    ControlKind kind_;
    win::RECT rect_;
    bool visible_;
    std::string tag_;
    std::string toolTip_;
};

class Image : public Control {
public:
    Image(Form& form, const ControlSpec& spec);
    const Picture& GetPicture() const { return picture_; }
    void SetPicture(Picture picture);
    bool Stretch() const { return stretch_; }
    bool Border() const { return border_; }

private:
    Picture picture_;
    bool stretch_;
    bool border_;
};

// A rectangle's outline; clicks pass through it.
class Shape : public Control {
public:
    Shape(Form& form, const ControlSpec& spec);
    win::COLORREF BorderColor() const { return colour_; }
    void SetBorderColor(win::COLORREF colour);
    int BorderWidth() const { return width_; }
    void SetBorderWidth(int width);

private:
    win::COLORREF colour_;
    int width_;
};

// A font made for a control, remade when its description changes.
class ControlFont {
public:
    explicit ControlFont(FontSpec spec) : spec_(std::move(spec)) {}
    ~ControlFont();
    ControlFont(const ControlFont&) = delete;
    ControlFont& operator=(const ControlFont&) = delete;
    const FontSpec& Spec() const { return spec_; }
    void Set(FontSpec spec);
    win::HFONT Handle();

private:
    FontSpec spec_;
    win::HFONT font_ = nullptr;
};

class Label : public Control {
public:
    Label(Form& form, const ControlSpec& spec);
    std::string Text() const override { return caption_; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    win::COLORREF ForeColor() const { return fore_; }
    void SetForeColor(win::COLORREF colour);
    win::COLORREF BackColor() const { return back_; }
    void SetBackColor(win::COLORREF colour);
    bool Opaque() const { return opaque_; }
    Alignment GetAlignment() const { return alignment_; }
    bool Border() const { return border_; }
    ControlFont& Font() { return font_; }
    // Draws the label now, before returning.
    void Refresh();

private:
    std::string caption_;
    win::COLORREF fore_, back_;
    bool opaque_;
    Alignment alignment_;
    bool border_;
    ControlFont font_;
};

// A windowed control's child window, made with its form's window.
class WindowedControl : public Control {
public:
    WindowedControl(Form& form, const ControlSpec& spec);
    ~WindowedControl() override;
    win::HWND Hwnd() const { return hwnd_; }
    // Made by the form when its window is made; gone with it.
    void Create(win::HWND parent, int id);
    void Destroyed() { hwnd_ = nullptr; }
    ControlFont& Font() { return font_; }
    win::COLORREF BackColor() const { return back_; }
    win::COLORREF ForeColor() const { return fore_; }
    void SetBackColor(win::COLORREF colour);
    void SetForeColor(win::COLORREF colour);
    // Paints the control now, before returning.
    virtual void Refresh();
    // Where the child window lies in the form: the control's place unless the control
    // keeps part of its place for the form to draw.
    virtual win::RECT WindowRect() const { return Rect(); }

protected:
    virtual const char* ClassName() const = 0;
    virtual win::DWORD Style() const = 0;
    virtual void Made() {}
    // After a colour changed; the default repaints.
    virtual void Coloured() { Repaint(); }
    void Placed() override;
    void Repaint() const;

    win::COLORREF back_, fore_;
    ControlFont font_;

private:
    win::HWND hwnd_ = nullptr;
};

// A read-only edit box. Its text stands on its top line, as a tall box shows it: the edit
// window covers that line inside the border, and the form draws the border and the back
// colour of the whole place.
class TextBox : public WindowedControl {
public:
    TextBox(Form& form, const ControlSpec& spec);
    std::string Text() const override { return text_; }
    void SetText(std::string text);
    void Refresh() override;
    win::RECT WindowRect() const override;

protected:
    const char* ClassName() const override;
    win::DWORD Style() const override;
    void Made() override;
    void Coloured() override;

private:
    std::string text_;
    Alignment alignment_;
};

// A graphical button: drawn by its form in its back colour with its caption.
class CommandButton : public WindowedControl {
public:
    CommandButton(Form& form, const ControlSpec& spec);
    std::string Text() const override { return caption_; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);

protected:
    const char* ClassName() const override;
    win::DWORD Style() const override;
    void Made() override;

private:
    std::string caption_;
};

class ProgressBar : public WindowedControl {
public:
    ProgressBar(Form& form, const ControlSpec& spec);
    std::string Text() const override { return std::to_string(value_); }
    int Max() const { return max_; }
    void SetMax(int max);
    int Value() const { return value_; }
    void SetValue(int value);

protected:
    const char* ClassName() const override;
    win::DWORD Style() const override;
    void Made() override;
    void Coloured() override;

private:
    int max_;
    int value_ = 0;
};

} // namespace forms
