/*
 * Turns a card table's key messages into calls on the callbacks the game filled in, skipping any
 * left empty; the result says whether the message counts as handled.
 */
#include "lumbra/framework/shell/TableKeys.h"

#include "platform/win/user_constants.h"

namespace lumbra {

namespace {

void Call(const std::function<void()>& f)
{
    if (f)
        f();
}

} // namespace

bool TableKeys::OnKey(win::UINT message, win::WPARAM key, win::LPARAM) const
{
    auto pressRow = [this](int row) {
        if (press)
            press(row);
    };
    switch (message) {
    case win::WM_KEYUP:
        // No key is tested here, so Esc and Space also press New game before their own action
        // below.
        if (isEnabled && isEnabled(newGameRow))
            pressRow(newGameRow);
        // An unset option counts as on: no request is made.
        if (newGameOption && !newGameOption())
            Call(requestNewGame);
        if (key == win::VK_ESCAPE)
            Call(postClose);
        else if (key == win::VK_SPACE)
            Call(repeatLastBet);
        return true;
    case win::WM_CHAR:
        if (key == 'D' || key == 'd')
            pressRow(dealRow);
        else if (key == 'O' || key == 'o')
            pressRow(optionsRow);
        // Characters without a button are reported as handled too.
        return true;
    case win::WM_KEYDOWN:
        return key == win::VK_ESCAPE;
    default:
        return false;
    }
}

} // namespace lumbra
