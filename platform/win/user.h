// Everything of windows, messages, painting, timers, activation and modal loops.
#pragma once

#include "platform/win/activation.h"
#include "platform/win/global_memory.h"
#include "platform/win/message.h"
#include "platform/win/modal.h"
#include "platform/win/paint.h"
#include "platform/win/timer.h"
#include "platform/win/user_constants.h"
#include "platform/win/user_types.h"
#include "platform/win/version.h"
#include "platform/win/window.h"
#include "platform/win/window_tree.h"
