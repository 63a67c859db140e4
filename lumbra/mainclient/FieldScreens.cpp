// What the screens with input fields share: the panel composed in the panel bitmap and
// shown, the push buttons, the build's failure box, the field read and the run.
#include "lumbra/mainclient/MainClient.h"
#include "lumbra/mainclient/Report.h"

namespace lumbra::mainclient {

// Clears the whole picture area to the panel colour first, so nothing of an earlier panel shows
// round a smaller source. With `keyed` the blit gets that same colour as its key.
void MainClient::ComposePanel(const layout::Rect& source, const layout::Point& at, bool keyed)
{
    panel.Fill(0, 0, kPictureW, kPictureH, panelColour);
    sheet.Blit(&panel, at.x, at.y, source.x, source.y, source.w, source.h,
               keyed ? panelColour | kKeyFlag : kOpaque);
}

// Draws from back to front: black, then the panel part copied to the same position in the buffer,
// then fields, labels and controls. Drawn later, the panel would cover them.
void MainClient::ShowPanel(ControlSet& set, const layout::Point& at, const layout::Rect& size)
{
    buffer.Refresh(kRefreshSprites | kRefreshBackground);
    FillBlack();
    buffer.DrawBackground(at.x, at.y, &panel, at.x, at.y, size.w, size.h, kOpaque);
    set.RedrawFields();
    set.DrawFieldLabels();
    set.DrawAll();
}

bool MainClient::Built(int added, const char* failure)
{
    if (added)
        return true;
    Box(mainWindow, failure, kControlBoxTitle, kBoxOk | kBoxIconError);
    return false;
}

int AddPushButton(ControlSet& set, int id, layout::Point at, const layout::ButtonLooks& looks, int height)
{
    return set.AddButton(id, at.x, at.y, layout::kPushButtonW, height, looks.pressed.x, looks.pressed.y,
                         looks.normal.x, looks.normal.y);
}

// `store` runs in either case, with null when there is no text. A 0 from it for a real text brings
// up the `tooLong` refusal.
void MainClient::ReadField(const char* text, const std::function<int(const char*)>& store,
                           const char* missing, const char* tooLong)
{
    if (!text) {
        store(nullptr);
        ShowInputRefusal(missing, mainWindow);
    } else if (!store(text)) {
        ShowInputRefusal(tooLong, mainWindow);
    }
}

int MainClient::RunFieldScreen(ControlSet& set, const std::function<void()>& show,
                               const std::function<int()>& result, const std::function<void()>& shown)
{
    show();
    set.DrawAll();
    set.ShowAll();
    if (shown)
        shown();
    win::DWORD lastTick = 0;
    // Gives 1 once `result` is set, -1 on a lost link or quitting, 0 while neither holds. `result`
    // is asked first, so a finished screen still gives 1 if the link drops at the same moment.
    auto ended = [&]() -> int {
        if (result() != 0) {
            set.Clear();
            return 1;
        }
        if (link.fromMainClient2ClientState == MAINCLIENT2CLIENTLOST || Mode() == QUITTING) {
            set.Clear();
            return -1;
        }
        return 0;
    };
    return ModalLoop(
        set, ended, [&] { ScreenTick(set, lastTick); }, true);
}

} // namespace lumbra::mainclient
