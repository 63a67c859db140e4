// The text, selection, limit and filters of an edit control, apart from its window:
// every typed byte passes through here, so the limit and the style's filters hold
// for any input.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/ui_constants.h"

namespace win::ui {

// The default limit of a new edit; EM_LIMITTEXT 0 sets the largest one.
inline constexpr size_t kDefaultEditLimit = 30000;
inline constexpr size_t kLargestEditLimit = 0x7FFFFFFE;

enum class EditResult {
    Unchanged,
    Changed,
    Refused, // the limit or a filter said no: the control beeps
};

class EditModel {
public:
    DWORD style = 0;
    size_t limit = kDefaultEditLimit;
    bool modified = false;

    const std::string& text() const { return text_; }
    size_t anchor() const { return anchor_; }
    size_t caret() const { return caret_; }
    size_t selStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
    size_t selEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
    bool multiline() const { return (style & ES_MULTILINE) != 0; }
    bool readOnly() const { return (style & ES_READONLY) != 0; }

    // A program's new text (WM_SETTEXT): the limit does not apply, and the caret
    // keeps its place as far as the new text reaches.
    void SetText(std::string_view text);
    // EM_SETSEL: -1 as start removes the selection; an end of -1 or past the text
    // means the end of the text.
    void SetSel(long start, long end);
    // One typed character (WM_CHAR), after the style's filters.
    EditResult Type(unsigned char ch);
    // Replaces the selection (EM_REPLACESEL, paste): cut to what the limit leaves;
    // from the user, the style's filters apply as to typing.
    EditResult ReplaceSel(std::string_view with, bool fromUser);
    EditResult Backspace();
    EditResult Delete();
    // Caret moves; extend keeps the anchor (Shift held).
    void MoveTo(size_t pos, bool extend);
    void Left(bool extend);
    void Right(bool extend);
    std::string Selected() const { return text_.substr(selStart(), selEnd() - selStart()); }

    // What the control shows: the password character in place of every character.
    std::string Shown(char passwordChar) const;

private:
    std::string text_;
    size_t anchor_ = 0;
    size_t caret_ = 0;
};

// A wrapped line of a multi-line edit: where it starts in the text and how many
// bytes it shows (without its line break).
struct EditLine {
    size_t start = 0;
    size_t length = 0;
};
// Breaks the text at CR LF or LF and, when width > 0, wraps words to width as
// measured by the function (pixels of a run of text).
std::vector<EditLine> WrapLines(const std::string& text, int width,
                                const std::function<int(std::string_view)>& measure);

} // namespace win::ui
