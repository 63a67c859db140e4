// The module program's common objects and the TableOutside they give a card table.
#include "lumbra/framework/shell/ModuleProgram.h"

#include "lumbra/framework/Boxes.h"
#include "lumbra/framework/PlayWave.h"
#include "platform/win/user.h"

namespace lumbra {

// FindModuleParams' result is dereferenced at once, so key must name a row of the table. Members
// are built in declaration order: rows copies the game's buttons before screen takes a span over
// that copy, and shell comes last, with empty hooks that are filled later.
ModuleParts::ModuleParts(const char* key, std::span<const ButtonRow> buttons, const BitmapFont& font,
                         win::POINT spriteKeyPixel)
    : params(*FindModuleParams(key)), rows(buttons.begin(), buttons.end()),
      screen(params, rows, font, spriteKeyPixel), shell(params, {})
{
    // Wired in the body because the callbacks reach into shell, which is made after services.
    services.resetPlaybackLogs = [this] { shell.Logs().ResetPlaybackLogs(); };
    services.reportPlaybackError = [this](const char* text) {
        shell.Logs().ReportPlaybackError(text, 0, params.serverTag, 0, 0);
    };
}

int ModuleParts::Run(win::HINSTANCE instance, const char* commandLine, int showCommand)
{
    return shell.ModuleMain(instance, commandLine, showCommand);
}

void ModuleParts::Play(const char* file, int wait, int kind)
{
    PlayWave(shell.Casino(), shell.GameSettings(), file, wait, kind);
}

TableOutside ModuleParts::Outside()
{
    TableOutside o;
    o.playWave = Player();
    o.box = [this](const char* text, const char* caption, unsigned type) {
        return ShowBox(Window(), text, caption, type);
    };
    o.showOptions = [this] { return shell.OptionsDialog() != 0; };
    // Posted, not sent: the command is handled by the message loop after the table's own handler
    // has returned. postClose works the same way.
    o.postHelp = [this] { win::PostMessage(Window(), win::WM_COMMAND, kHelpCommand, 0); };
    o.postClose = [this] { win::PostMessage(Window(), win::WM_CLOSE, 0, 0); };
    o.pressButton = [this](int row) { shell.PressButton(row, kPressLeft); };
    o.writeCasinoCfg = [this] { shell.WriteCasinoConfig(); };
    o.modeText = [this] { return std::string(shell.Link().Account().GetMode()); };
    return o;
}

} // namespace lumbra
