/*
 * Keeps one string for the whole process behind a mutex, so copying and pasting threads take
 * turns.
 */
#include "platform/ui/clipboard.h"

#include <mutex>

namespace win::ui {
namespace {

std::mutex gMutex;
std::string gText;

} // namespace

void SetClipboardText(const std::string& text)
{
    std::lock_guard g(gMutex);
    gText = text;
}

std::string ClipboardText()
{
    std::lock_guard g(gMutex);
    return gText;
}

} // namespace win::ui
