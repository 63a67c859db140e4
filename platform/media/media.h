// Everything the programs call for sound, music and multimedia time.
#pragma once

#include "platform/media/mci.h"
#include "platform/media/mmsystem.h"
#include "platform/media/mmtimer.h"
#include "platform/media/playsound.h"
#include "platform/media/sound_log.h"
