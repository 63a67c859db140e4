// cashier: the module's row of the shell's table and its hooks; the program's wiring
// (screen, shell, WinMain) is ModuleProgram's, Rududa.cfg and the boxes are the shell's.
// The game object holds the window's view, the cashier's state, the client and the
// play-for-fun server. The cashier has no hit map and no button rows on the screen (its
// view draws the buttons and finds them by their rectangles), no tune, no options and no
// restore.
#include <array>
#include <memory>
#include <string>

#include "lumbra/Cash/AccountLog.h"
#include "lumbra/Cash/CashierClient.h"
#include "lumbra/Cash/OrderDialog.h"
#include "lumbra/Cash/OrderPages.h"
#include "lumbra/Cash/Resources.h"
#include "lumbra/Cash/TempPath.h"
#include "lumbra/Cash/Window.h"
#include "lumbra/Cash/layout.h"
#include "lumbra/Cash/server/LocalCashServer.h"
#include "lumbra/framework/Boxes.h"
#include "lumbra/framework/Limits.h"
#include "lumbra/framework/PlayWave.h"
#include "lumbra/framework/shell/ModuleProgram.h"
#include "platform/kernel/files.h"
#include "platform/win/user.h"
#include "platform/win/winmain.h"

namespace {

using namespace lumbra;
using namespace lumbra::cash;
namespace L = lumbra::cash::layout;

constexpr const char* kBackgroundFile = "res\\BGround.bmp";
constexpr const char* kBackgroundError = "Failed to load the \"res\\BGround.bmp\" file!";

std::string LoadText(win::UINT id)
{
    char buffer[1024];
    const int n = win::LoadString(nullptr, id, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

class CashierGame {
public:
    static constexpr const char* kKey = "cashier";
    // The view draws the buttons itself; the screen has none of its own.
    static constexpr std::array<ButtonRow, 0> kButtons{};
    static constexpr win::POINT kSpriteKeyPixel{L::kButtonKeyPixel.x, L::kButtonKeyPixel.y};
    static BitmapFont Font() { return FontFromCells(L::kFont, L::kLineHeight); }

    explicit CashierGame(ModuleParts& m)
        : parts(m), rows(L::kButtons), background(m.screen.AddPicture(kBackgroundFile, kBackgroundError)),
          view(cashier, rows, ViewOutside())
    {
        m.screen.onRemap = [this](ModuleScreen& s) {
            view.Attach(&s.Buffer(), &s.Sheet(), &s.Font(), s.SpriteKeyIndex());
            win::HCURSOR hand = win::LoadCursor(nullptr, win::MAKEINTRESOURCE(parts.params.handCursorId));
            view.SetHandCursor(hand ? hand : win::LoadCursor(nullptr, win::IDC_HAND));
            return 1;
        };
        // The cashier's own resources (its dialogs and the order types' texts) before the
        // shell would set the modules' common ones.
        win::SetResourceTable(&CashierResources(m.params));
        FillPageItems(cashier.orderTypes, LoadText);
    }

    void UseHooks(ModuleHooks& h, ModuleParts&)
    {
        h.setCursor = [this] {
            view.SetButtonCursor();
            return true;
        };
        // No status line: the wait animation's tick.
        h.statusLineTick = [this] { view.WaitAnimation(kWaitTick, 0); };
        h.clientInit = [this] {
            client = ClientInit(cashier, view);
            if (!client)
                return 0;
            view.SetClient(client.get());
            view.SetOrigin(parts.screen.WindowOrigin());
            view.SelectTransferKind(kKindDeposit, 0);
            return 1;
        };
        h.clientStep = [this](MessageChannel& channel) {
            TakeAccount();
            return ClientStep(*client, channel);
        };
        h.clientFree = [this] {
            view.SetClient(nullptr);
            ClientFree(std::move(client));
        };
        h.serverInit = [this](const char*) {
            server = ServerInit(cashier.account);
            return server ? 1 : 0;
        };
        h.serverStep = [this](MessageChannel& channel) {
            const int result = ServerStep(*server, channel);
            // The main client takes the balance from the account record the link sends.
            SetMoney(cashier.account.GetBalance());
            return result;
        };
        h.serverFree = [this] { ServerFree(std::move(server)); };
        h.onTableMouse = [this](int x, int y, win::UINT msg, win::WPARAM keys, int forced) {
            view.SetOrigin(parts.screen.WindowOrigin());
            view.OnTableMouse(x, y, msg, keys, forced);
        };
        h.isButtonEnabled = [this](int row) { return view.Table().IsEnabled(row) ? 1 : 0; };
        h.onKey = [this](win::UINT msg, win::WPARAM key, win::LPARAM) {
            if (msg != win::WM_CHAR)
                return false;
            const int row = key == 'd' || key == 'D'   ? kButtonDeposit
                            : key == 'v' || key == 'V' ? kButtonViewLog
                            : key == 'w' || key == 'W' ? kButtonWithdraw
                                                       : 0;
            if (row == 0)
                return false;
            parts.shell.PressButton(row, kPressLeft);
            return true;
        };
        h.setExitRequest = [this](int request) {
            if (client && request)
                client->exitRequest = 1;
        };
        h.loadGameConfig = [this] {
            tempFile = BuildTempPath();
            return 1;
        };
        // ModuleShutdown: the temporary file goes (when start-up came as far as naming it).
        h.writeGameConfig = [this] {
            if (!tempFile.empty())
                win::DeleteFile(tempFile.c_str());
        };
    }

private:
    win::HWND Window() { return parts.Window(); }

    WindowOutside ViewOutside()
    {
        WindowOutside o;
        o.box = [this](const char* text, const char* title) {
            ShowBox(Window(), text, title, kBoxOk | kBoxSetForeground);
        };
        o.playSound = [this](const char* file) { PlayWave(parts.shell.Casino(), file); };
        o.postClose = [this] { win::PostMessage(Window(), win::WM_CLOSE, 0, 0); };
        o.orderDialog = [this](int mode) {
            OrderDialog dialog({&cashier, client.get(), &background, parts.screen.PaletteHandle(),
                                [this](win::HWND) { parts.shell.ShowHelp(); }},
                               mode);
            return dialog.Run(Window());
        };
        o.accountLog = [this](MessageChannel& channel) {
            AccountLogSetup setup{&channel, &cashier, client.get(),
                                  [this](win::HWND) { parts.shell.ShowHelp(); }};
            RunAccountLog(Window(), setup);
        };
        return o;
    }

    // The account record of the greeting: the name, the mode and the play-for-fun balance.
    void TakeAccount()
    {
        if (cashier.mode != kModeUnknown)
            return;
        const AccountRecord& record = parts.shell.Link().Account();
        if (!*record.GetMode())
            return;
        cashier.account.SetName(record.GetName());
        cashier.account.SetMode(record.GetMode());
        cashier.account.SetBalance(record.GetBalance());
        cashier.TakeMode(record.GetMode());
    }

    ModuleParts& parts;
    std::array<ButtonRow, L::kButtonRows> rows;
    CashierState cashier;
    Dib& background;
    CashierWindowView view;
    std::unique_ptr<CashierClient> client;
    std::unique_ptr<LocalCashServer> server;
    std::string tempFile;
};

} // namespace

int WinMain(win::HINSTANCE instance, win::HINSTANCE, win::LPSTR commandLine, int showCommand)
{
    return lumbra::RunModule<CashierGame>(instance, commandLine, showCommand);
}
