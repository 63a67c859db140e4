// Any bytes typed, pasted or set into an edit: the limit and the filters hold and
// the selection stays inside the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/ui/edit_model.h"

// The first byte picks the styles, the second the limit, and each later byte is one edit step
// chosen by its top three bits. The checks run after every step, so an abort points at the step
// that broke a rule.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace win;
    using namespace win::ui;
    if (size < 2)
        return 0;
    EditModel m;
    m.style = (data[0] & 1 ? ES_NUMBER : 0) | (data[0] & 2 ? ES_MULTILINE : 0) |
              (data[0] & 4 ? ES_UPPERCASE : 0) | (data[0] & 8 ? ES_PASSWORD : 0);
    // Limits run from 0 to 39, small enough for short inputs to reach.
    m.limit = data[1] % 40;
    for (size_t i = 2; i < size; ++i) {
        uint8_t b = data[i];
        switch (b >> 5) {
        case 0:
            m.Backspace();
            break;
        case 1:
            m.Delete();
            break;
        case 2:
            // Both ends run from -1 to 14 and may be reversed or past the text: 0x45 gives 4 and
            // 1.
            m.SetSel(static_cast<long>(b & 15) - 1, static_cast<long>((b >> 1) & 15) - 1);
            break;
        case 3:
            m.Left((b & 1) != 0);
            break;
        case 4:
            m.Right((b & 1) != 0);
            break;
        case 5: {
            // Clipped to the bytes left: 0xA5 asks for 5, but with 2 remaining it pastes 2.
            size_t n = std::min<size_t>(b & 7, size - i - 1);
            m.ReplaceSel(std::string_view(reinterpret_cast<const char*>(data + i + 1), n), true);
            i += n;
            break;
        }
        default:
            m.Type(b);
            break;
        }
        if (m.caret() > m.text().size() || m.anchor() > m.text().size())
            std::abort();
        if ((m.style & ES_NUMBER) && !(m.style & ES_MULTILINE))
            for (char c : m.text())
                if (c < '0' || c > '9')
                    std::abort();
        // Typing and pasting never grow the text past the limit.
        if (m.text().size() > m.limit)
            std::abort();
    }
    // At 6 per character, a width of 30 has room for five.
    if (m.multiline())
        WrapLines(m.text(), 30, [](std::string_view s) { return static_cast<int>(s.size()) * 6; });
    return 0;
}
