/*
 * Reports the outcome of an MCI command to the window that asked for it and to the sound log.
 * PostNotify writes the log line first, then hands the message to the installed sink or, without
 * one, to PostMessage. Where the build lacks the message header and no sink is set, the log line
 * is the only trace.
 */
#include "platform/media/notify.h"

#include <mutex>

#include "platform/media/sound_log.h"

#if __has_include("platform/win/message.h")
#include "platform/win/message.h"
#define MEDIA_HAVE_POST_MESSAGE 1
#endif

namespace win::media {
namespace {

std::mutex gSinkMutex;
NotifySink gSink;

const char* CodeName(WPARAM code)
{
    switch (code) {
    case MCI_NOTIFY_SUCCESSFUL:
        return "successful";
    case MCI_NOTIFY_SUPERSEDED:
        return "superseded";
    case MCI_NOTIFY_ABORTED:
        return "aborted";
    default:
        return "failure";
    }
}

} // namespace

void SetNotifySink(NotifySink sink)
{
    std::lock_guard g(gSinkMutex);
    gSink = std::move(sink);
}

void PostNotify(HWND window, WPARAM code, MCIDEVICEID device, const std::string& element)
{
    if (!window)
        return;
    AddSoundLog(SoundEvent::MusicNotified, element,
                std::string(CodeName(code)) + " id " + std::to_string(device));
    // The sink is copied under the lock and called after its release, so a sink may itself call
    // SetNotifySink or PostNotify without deadlock.
    NotifySink sink;
    {
        std::lock_guard g(gSinkMutex);
        sink = gSink;
    }
    if (sink) {
        sink(window, MM_MCINOTIFY, code, static_cast<LPARAM>(device));
        return;
    }
#ifdef MEDIA_HAVE_POST_MESSAGE
    win::PostMessage(window, MM_MCINOTIFY, code, static_cast<LPARAM>(device));
#endif
}

} // namespace win::media
