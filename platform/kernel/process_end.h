// The program's end, in one known order. A layer that holds threads, devices or
// connections (sounds and music, multimedia timers, the window system) says here how it
// ends, when it first starts them; the program's entry ends them after WinMain returns,
// the last registered first, so a layer always ends before the ones it was built on.
// Each layer stays callable afterwards (its calls then do nothing), so a destructor that
// runs later still finds it; no layer is left to an exit handler.
#pragma once

#include <functional>

namespace win::detail {

void AtProcessEnd(std::function<void()> end);
// Runs the registered ends once; later registrations run at the next call.
void EndProcessLayers();

} // namespace win::detail
