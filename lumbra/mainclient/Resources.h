// The main client's resources: the F1 accelerator and the options dialog.
#pragma once

#include "platform/ui/resources.h"

namespace lumbra::mainclient {

inline constexpr int kOptAnimations = 1008;
inline constexpr int kOptSounds = 1006;
inline constexpr int kOptMusic = 1009;

const win::ResourceTable& MainClientResources();

} // namespace lumbra::mainclient
