/*
 * Keeps one process-wide loader function and passes picture requests to it, answering false while
 * none is set.
 */
#include "platform/win/cursor_image.h"

#include <atomic>

namespace win::detail {
namespace {
std::atomic<CursorImageLoader> gLoader{nullptr};
}

void SetCursorImageLoader(CursorImageLoader loader)
{
    gLoader = loader;
}

bool LoadCursorImage(WORD id, Surface& out)
{
    CursorImageLoader l = gLoader.load();
    return l && l(id, out);
}

} // namespace win::detail
