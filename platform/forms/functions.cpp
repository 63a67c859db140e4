/*
 * Wraps message and input boxes, picture loading, waiting and number formatting in plain calls on
 * the win layer. Both boxes take their owner from BoxOwner, so they stand over the active window
 * or, failing that, the main form. LoadPicture reports failure by raising Error; InputBox turns a
 * missing answer into an empty string.
 */
#include "platform/forms/functions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/forms/form.h"
#include "platform/gdi/bmp_file.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/files.h"
#include "platform/kernel/sync.h"
#include "platform/media/playsound.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/message_box.h"
#include "platform/win/message.h"

namespace forms {
namespace {

win::HWND BoxOwner()
{
    if (win::HWND active = win::GetActiveWindow())
        return active;
    Form* main = Form::Main();
    return main ? main->Hwnd() : nullptr;
}

} // namespace

int MsgBox(const std::string& prompt, unsigned style, const std::string& title)
{
    std::string caption = title.empty() ? "Project1" : title;
    return win::MessageBox(BoxOwner(), prompt.c_str(), caption.c_str(), style);
}

std::string InputBox(const std::string& prompt, const std::string& title)
{
    return win::ui::InputBox(BoxOwner(), prompt, title, "").value_or("");
}

void Beep()
{
    win::MessageBeep(win::MB_OK);
}

std::string AppPath()
{
    char buf[win::MAX_PATH] = {};
    win::DWORD n = win::GetModuleFileName(nullptr, buf, sizeof buf);
    std::string path(buf, n);
    // "C:\Games\app.exe" cuts at 8 and gives "C:\Games"; "C:\app.exe" cuts at 2 and keeps the
    // separator, since "C:" alone would mean the drive's current folder.
    size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos)
        return ".";
    // "C:\" stays whole; any other folder loses its separator.
    if (cut == 2 && path[1] == ':')
        return path.substr(0, 3);
    return path.substr(0, cut);
}

Picture LoadPicture(const std::string& path)
{
    auto bitmap = reinterpret_cast<win::HBITMAP>(win::LoadImage(
        nullptr, path.c_str(), win::IMAGE_BITMAP, 0, 0, win::LR_LOADFROMFILE | win::LR_CREATEDIBSECTION));
    if (!bitmap) {
        // A null handle carries no reason, so the file goes through LoadBmpFile once more for its
        // text; these words remain when that leaves none.
        std::string why = "not a picture";
        win::gdi::LoadBmpFile(path, &why);
        throw Error("LoadPicture \"" + path + "\": " + why);
    }
    return Picture(bitmap);
}

void Pause(unsigned ms)
{
    // While a message waits in the queue the wait would return at once: the short sleeps
    // between looks keep it from spinning.
    constexpr uint64_t kLook = 10;
    const uint64_t end = win::clock::NowMs() + ms;
    for (uint64_t now = win::clock::NowMs(); now < end; now = win::clock::NowMs()) {
        win::DWORD r = win::MsgWaitForMultipleObjects(0, nullptr, win::FALSE,
                                                      static_cast<win::DWORD>(end - now), win::QS_ALLINPUT);
        if (r == win::WAIT_TIMEOUT)
            return;
        // Read again because the wait took time of its own. The difference is unsigned, so it is
        // formed only while now is below end; otherwise it would wrap to a huge sleep.
        now = win::clock::NowMs();
        if (now < end)
            win::Sleep(static_cast<win::DWORD>(std::min<uint64_t>(kLook, end - now)));
    }
}

bool Quitting()
{
    win::MSG m;
    // The filter lets no other message answer, and PM_NOREMOVE leaves the quit for the loop that
    // has to end on it.
    return win::PeekMessage(&m, nullptr, win::WM_QUIT, win::WM_QUIT, win::PM_NOREMOVE) != win::FALSE;
}

std::string Str(double number)
{
    char buf[64];
    // -0.0 passes this test and prints as "-0", hence the comparison below. Infinities and NaN
    // take the other branch.
    if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", number);
    else
        std::snprintf(buf, sizeof buf, "%.15g", number);
    // A negative zero prints as zero; positive numbers keep the sign's place as a space.
    const char* shown = std::strcmp(buf, "-0") == 0 ? "0" : buf;
    return shown[0] == '-' ? std::string(shown) : std::string(" ") + shown;
}

} // namespace forms
