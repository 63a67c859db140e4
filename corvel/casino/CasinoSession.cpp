/*
 * Holds the state of one casino visit and the helpers for help, message boxes and voices. The
 * application owns the session and publishes it through SetSession; Session() gives that borrowed
 * pointer, or null outside its lifetime, which ShowHelp allows for.
 */
#include "corvel/casino/CasinoSession.h"

#include "corvel/casino/Resources.h"
#include "platform/kernel/files.h"
#include "platform/media/playsound.h"
#include "platform/ui/help.h"
#include "platform/win/shell.h"

namespace corvel {

namespace {
CasinoSession* gSession = nullptr;
}

LobbyWords& Words()
{
    static LobbyWords* words = new LobbyWords; // never freed: watchers may outlive everything else
    return *words;
}

CasinoSession* Session()
{
    return gSession;
}

void SetSession(CasinoSession* session)
{
    gSession = session;
}

CasinoSession::CasinoSession(CasinoSettings s, bool practiceMode)
    : settings(std::move(s)), practice(practiceMode)
{
}

// The old processor is destroyed before the new one is built, so the two never exist together;
// references from an earlier call become invalid.
MessageProcessor& CasinoSession::NewProcessor()
{
    processor.reset();
    processor = std::make_unique<MessageProcessor>();
    return *processor;
}

// Needs recordFilePath to be set. A last index of 1 still counts as the first time, 2 does not,
// and practice never does.
void CasinoSession::RecomputeFirstTime()
{
    CRecordFile file(recordFilePath);
    firstTime = !practice && file.LastIndex() < 2;
}

bool CasinoSession::Installed(int kind) const
{
    const std::string& program = settings.Program(kind);
    // Mode 0 asks only whether the file exists, not whether it can be run.
    return !program.empty() && win::_access(program.c_str(), 0) == 0;
}

void ShowHelp(unsigned context, afx::HWND owner)
{
    if (TitleHas("Tarvolo")) {
        const std::string& page = Session() ? Session()->settings.helpAddress : std::string();
        auto r = win::ShellExecute(nullptr, "open", page.c_str(), nullptr, nullptr, win::SW_SHOWNORMAL);
        // ShellExecute reports success with a value above 32.
        if (reinterpret_cast<intptr_t>(r) <= 32)
            CasinoBox(owner, Str(res::kStrNoBrowser), res::kStrInternalError, " M1010-0597",
                      win::MB_OK | win::MB_ICONWARNING);
        return;
    }
    if (context)
        win::WinHelp(owner, "casino.hlp", win::HELP_CONTEXT, context);
    else
        win::WinHelp(owner, "casino.hlp", win::HELP_CONTENTS, 0);
}

int CasinoBox(afx::HWND owner, const afx::CString& text, afx::UINT captionId, const char* code,
              afx::UINT type)
{
    afx::CString caption = Str(captionId);
    caption += code;
    return win::MessageBox(owner, text, caption, type);
}

void PlayVoice(const char* file)
{
    win::PlaySound(file, nullptr, win::SND_ASYNC | win::SND_FILENAME);
}

} // namespace corvel
