/*
 * Paints one text line into the back buffer and brings a kept message back when the mouse has been
 * idle. A printed text goes through line_ to the erased strip and sets showAgain_. StatusLineTick
 * counts frames off an enabled button, first blanks the line, then asks for the sticky text, which
 * is painted only while showAgain_ is set. SetStatusMsg and SetClientStatusMsg paint nothing
 * themselves; they fill sticky_ and set the same flag.
 */
#include "lumbra/framework/StatusLine.h"

#include <cstdio>
#include <cstring>

#include "lumbra/framework/BackBuffer.h"
#include "lumbra/framework/Buttons.h"

namespace lumbra {

namespace {

constexpr int kHoverFrames = 15;
constexpr int kStickyFrames = 50;

constexpr int kMoneyX = 18, kMoneyY = 434, kMoneyW = 80, kMoneyH = 13;

bool Printable(char c)
{
    // The unsigned cast sends bytes from 128 up above 90, so they are refused and not taken for
    // negative codes.
    const int code = static_cast<unsigned char>(c);
    return (code >= 32 && code <= 90) || (c >= 'a' && c <= 'z');
}

} // namespace

void StatusLine::FormatLine(const char* format, va_list args)
{
    // vsnprintf returns the length the full text needs, so a text of 281 to 299 characters is
    // replaced too, although it would fit line_.
    const int n = std::vsnprintf(line_.data(), line_.size(), format, args);
    if (n < 0 || n > kStatusLineMax)
        std::snprintf(line_.data(), line_.size(), "%s", "PrintStatusMsg: String to long");
}

void StatusLine::PrintStatusMsg(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatLine(format, args);
    va_end(args);
    showAgain_ = true;
    Print(line_.data());
}

void StatusLine::PrintStatusMsg()
{
    if (!showAgain_)
        return;
    std::snprintf(line_.data(), line_.size(), "%s", sticky_.data());
    showAgain_ = false;
    Print(line_.data());
}

void StatusLine::Print(const char* text)
{
    buffer_.EraseRect(layout_.x, layout_.y, layout_.width, layout_.height);
    DrawClippedText(layout_.x, layout_.y, layout_.width, text);
}

void StatusLine::SetStatusMsg(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(sticky_.data(), sticky_.size(), format, args);
    va_end(args);
    showAgain_ = true;
}

void StatusLine::SetClientStatusMsg(std::string& clientText, int blanks, const char* format, ...)
{
    // Formatting ends in this local buffer before clientText is assigned, so an argument may point
    // into clientText itself.
    std::array<char, kStickyMessageMax + 1> text{};
    va_list args;
    va_start(args, format);
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    clientText = text.data();
    clientText.append(static_cast<std::size_t>(blanks < 0 ? 0 : blanks), ' ');
    std::snprintf(sticky_.data(), sticky_.size(), "%s", clientText.c_str());
    showAgain_ = true;
}

void StatusLine::PrintModeMsg(const char* modeText)
{
    buffer_.EraseRect(layout_.modeX, layout_.y, layout_.modeWidth, layout_.height);
    DrawClippedText(layout_.modeX, layout_.y, layout_.modeWidth, modeText ? modeText : "");
}

void StatusLine::DrawClippedText(int x, int y, int width, const char* text)
{
    std::string copy;
    int running = 0;
    for (const char* p = text; p && *p; ++p) {
        const char c = Printable(*p) ? *p : ' ';
        running += font_.Glyph(c).width + 1;
        // Tested before the character is added, so the text stops at a whole glyph: with glyphs 6
        // wide and a width of 50, seven take 49 and the eighth is dropped.
        if (running > width)
            break;
        copy += c;
    }
    buffer_.DrawText(sheet_, font_, copy.c_str(), x, y, font_.key | kKeyFlag);
}

void StatusLine::StatusLineTick()
{
    const int row = buttons_.RowUnderMouse();
    if (row != 0 && buttons_.IsEnabled(row)) {
        idle_ = 0;
        return;
    }
    // The blank text also sets showAgain_, which is what lets the sticky message return later.
    // Counting after the test puts the blank on the 16th frame off the button and the sticky text
    // on the 51st.
    if (idle_ == kHoverFrames)
        PrintStatusMsg("%s", "");
    else if (idle_ >= kStickyFrames)
        PrintStatusMsg();
    // Held at the sticky threshold: past it every frame is the same.
    if (idle_ < kStickyFrames)
        ++idle_;
}

void StatusLine::ShowMoney(double amount, bool bettingOpen)
{
    buffer_.EraseRect(kMoneyX, kMoneyY, kMoneyW, kMoneyH);
    char text[64];
    std::snprintf(text, sizeof text, "$%.2f", amount);
    buffer_.DrawText(sheet_, font_, text, kMoneyX, kMoneyY, font_.key | kKeyFlag);
    buttons_.EnableChipsFor(amount, bettingOpen);
    buttons_.DrawButtons();
}

} // namespace lumbra
