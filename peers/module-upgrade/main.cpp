// lumbra-upgrade: the stand-in for a module's upgrade program. Run from the main
// client's folder, it reads the instruction block appended to its own file and writes
// the new version into that module's mod.inf (the main client rescans and sees it).
#include <cstdio>
#include <string>

#include "peers/module-upgrade/UpgradeBlock.h"
#include "platform/kernel/files.h"
#include "platform/kernel/path.h"
#include "platform/win/winmain.h"

namespace {

bool ReadAll(const char* path, std::string& out)
{
    std::FILE* f = win::fopen(path, "rb");
    if (!f)
        return false;
    char buf[8192];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        out.append(buf, n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

int Fail(const std::string& why)
{
    std::fprintf(stderr, "lumbra-upgrade: %s\n", why.c_str());
    return 1;
}

} // namespace

int WinMain(win::HINSTANCE, win::HINSTANCE, win::LPSTR, int)
{
    char self[win::MAX_PATH];
    const win::DWORD n = win::GetModuleFileName(nullptr, self, sizeof self);
    std::string program;
    if (n == 0 || n >= sizeof self || !ReadAll(self, program))
        return Fail("cannot read my own file");
    const auto instruction = module_upgrade::ReadBlock(program);
    if (!instruction)
        return Fail("no instruction block");
    const std::string modInf = "GAMES\\" + instruction->folder + "\\mod.inf";
    std::string text;
    if (!ReadAll(modInf.c_str(), text))
        return Fail("cannot read " + modInf);
    const auto rewritten = module_upgrade::RewriteVersion(text, instruction->version);
    if (!rewritten)
        return Fail(modInf + " has no version line");
    std::FILE* out = win::fopen(modInf.c_str(), "wb");
    if (!out)
        return Fail("cannot write " + modInf);
    const bool written = std::fwrite(rewritten->data(), 1, rewritten->size(), out) == rewritten->size();
    if (std::fclose(out) != 0 || !written)
        return Fail("cannot write " + modInf);
    std::printf("lumbra-upgrade: %s now at version %s\n", instruction->folder.c_str(),
                instruction->version.c_str());
    return 0;
}
