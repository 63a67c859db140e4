/*
 * Keeps the text of an edit control as bytes, with a selection between an anchor and a caret that
 * are byte offsets into it. Typed characters pass the checks in Type and then go to ReplaceSel,
 * which applies the limit and puts the caret after the new text. Backspace and Delete use
 * ReplaceSel only to remove a selection and otherwise erase at the caret themselves. Left, Right,
 * Backspace and Delete treat a CR LF pair as one step. WrapLines works apart from the model and
 * describes display lines as offsets into the string it is given.
 */
#include "platform/ui/edit_model.h"

#include <algorithm>
#include <cctype>

namespace win::ui {

void EditModel::SetText(std::string_view text)
{
    text_.assign(text.begin(), text.end());
    // The caret is clamped before the anchor copies it, so both lie inside the new text: caret 10
    // with a new text of 4 bytes gives 4 for both.
    caret_ = std::min(caret_, text_.size());
    anchor_ = caret_;
    modified = false;
}

void EditModel::SetSel(long start, long end)
{
    if (start == -1) {
        anchor_ = caret_;
        return;
    }
    auto clamp = [&](long v) {
        // Negative values are sorted out first, so the cast sees only zero or more. The two ends
        // are not swapped when start is greater than end; selStart and selEnd do the ordering.
        return v < 0 ? text_.size() : std::min(static_cast<size_t>(v), text_.size());
    };
    anchor_ = clamp(start);
    caret_ = clamp(end);
}

EditResult EditModel::Type(unsigned char ch)
{
    if (readOnly())
        return EditResult::Refused;
    if (ch == '\r' || ch == '\n') {
        if (!multiline())
            return EditResult::Unchanged;
        return ReplaceSel("\r\n", true);
    }
    if (ch == '\t' && !multiline())
        return EditResult::Unchanged;
    if (ch < 32 && ch != '\t')
        return EditResult::Unchanged;
    // ReplaceSel would silently drop a character that is not a digit; refusing it here lets the
    // caller see Refused for a typed letter.
    if ((style & ES_NUMBER) && !std::isdigit(ch))
        return EditResult::Refused;
    if (style & ES_UPPERCASE)
        ch = static_cast<unsigned char>(std::toupper(ch));
    else if (style & ES_LOWERCASE)
        ch = static_cast<unsigned char>(std::tolower(ch));
    char c = static_cast<char>(ch);
    return ReplaceSel(std::string_view(&c, 1), true);
}

EditResult EditModel::ReplaceSel(std::string_view with, bool fromUser)
{
    if (fromUser && readOnly())
        return EditResult::Refused;
    std::string add(with);
    // What the user brings in (a paste) passes the same filters as typing.
    if (fromUser) {
        // A pasted "12a-3" becomes "123" and is not refused as a whole.
        if (style & ES_NUMBER)
            add.erase(std::remove_if(add.begin(), add.end(), [](char c) { return c < '0' || c > '9'; }),
                      add.end());
        for (char& c : add)
            if (style & ES_UPPERCASE)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            else if (style & ES_LOWERCASE)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (!multiline()) {
        // A single line keeps only what comes before the first line break.
        size_t br = add.find_first_of("\r\n");
        if (br != std::string::npos)
            add.resize(br);
    }
    // Counts what stays once the selection is gone: with limit 10, 10 bytes of text and 3
    // selected, keep is 7 and room is 3. SetText may leave more text than the limit, and the
    // comparison keeps the unsigned subtraction from wrapping then.
    size_t keep = text_.size() - (selEnd() - selStart());
    size_t room = keep >= limit ? 0 : limit - keep;
    bool cut = add.size() > room;
    if (cut)
        add.resize(room);
    // Nothing to insert and nothing to remove: return before modified is set.
    if (add.empty() && selStart() == selEnd())
        return cut ? EditResult::Refused : EditResult::Unchanged;
    size_t at = selStart();
    text_.replace(at, selEnd() - at, add);
    caret_ = anchor_ = at + add.size();
    modified = true;
    // Typing past the limit is refused even when a selection was replaced.
    return cut && add.empty() ? EditResult::Refused : EditResult::Changed;
}

EditResult EditModel::Backspace()
{
    if (readOnly())
        return EditResult::Refused;
    if (selStart() != selEnd())
        return ReplaceSel("", true);
    if (caret_ == 0)
        return EditResult::Unchanged;
    // In "a\r\n" with the caret at 3, from goes to 2 and then to 1, so both bytes of the line
    // break are erased.
    size_t from = caret_ - 1;
    if (from > 0 && text_[from] == '\n' && text_[from - 1] == '\r')
        --from;
    text_.erase(from, caret_ - from);
    caret_ = anchor_ = from;
    modified = true;
    return EditResult::Changed;
}

EditResult EditModel::Delete()
{
    if (readOnly())
        return EditResult::Refused;
    if (selStart() != selEnd())
        return ReplaceSel("", true);
    if (caret_ >= text_.size())
        return EditResult::Unchanged;
    size_t n = (text_[caret_] == '\r' && caret_ + 1 < text_.size() && text_[caret_ + 1] == '\n') ? 2 : 1;
    text_.erase(caret_, n);
    modified = true;
    return EditResult::Changed;
}

void EditModel::MoveTo(size_t pos, bool extend)
{
    caret_ = std::min(pos, text_.size());
    if (!extend)
        anchor_ = caret_;
}

void EditModel::Left(bool extend)
{
    // With a selection, a plain move only collapses it to its near edge and goes no further.
    if (!extend && selStart() != selEnd()) {
        MoveTo(selStart(), false);
        return;
    }
    size_t p = caret_;
    if (p > 0)
        --p;
    if (p > 0 && text_[p] == '\n' && text_[p - 1] == '\r')
        --p;
    MoveTo(p, extend);
}

void EditModel::Right(bool extend)
{
    if (!extend && selStart() != selEnd()) {
        MoveTo(selEnd(), false);
        return;
    }
    size_t p = caret_;
    if (p < text_.size())
        p += (text_[p] == '\r' && p + 1 < text_.size() && text_[p + 1] == '\n') ? 2 : 1;
    MoveTo(p, extend);
}

std::string EditModel::Shown(char passwordChar) const
{
    if ((style & ES_PASSWORD) && passwordChar && !multiline())
        return std::string(text_.size(), passwordChar);
    return text_;
}

// Gives at least one line, even for an empty text, and a line break at the end adds an empty last
// line: "a\n" gives {0, 1} and {2, 0}.
std::vector<EditLine> WrapLines(const std::string& text, int width,
                                const std::function<int(std::string_view)>& measure)
{
    std::vector<EditLine> lines;
    size_t pos = 0;
    for (;;) {
        size_t br = text.find('\n', pos);
        size_t end = br == std::string::npos ? text.size() : br;
        size_t lineEnd = (end > pos && text[end - 1] == '\r') ? end - 1 : end;
        // Wrap the paragraph [pos, lineEnd) at blanks; a word longer than the width
        // is broken where it overflows.
        size_t s = pos;
        while (width > 0 && lineEnd > s && measure(std::string_view(text).substr(s, lineEnd - s)) > width) {
            size_t fit = s;
            size_t lastBlank = std::string::npos;
            while (fit < lineEnd && measure(std::string_view(text).substr(s, fit + 1 - s)) <= width) {
                if (text[fit] == ' ')
                    lastBlank = fit;
                ++fit;
            }
            // At one unit a byte and width 5, "ab cdefgh" is cut at 3, after the blank, and then
            // at 8, inside the long word. Taking at least s + 1 keeps the loop moving when not
            // even one byte fits.
            size_t cut =
                (lastBlank != std::string::npos && lastBlank > s) ? lastBlank + 1 : std::max(fit, s + 1);
            // Blanks at the cut are left out of the length but stay in the text, so a line's start
            // plus its length need not be the start of the next.
            size_t shown = cut;
            while (shown > s && text[shown - 1] == ' ')
                --shown;
            lines.push_back({s, shown - s});
            s = cut;
        }
        lines.push_back({s, lineEnd - s});
        if (br == std::string::npos)
            break;
        pos = br + 1;
    }
    return lines;
}

} // namespace win::ui
