// The two moving pictures of a spin: the small turning wheel in the top left corner
// while the client waits for the answer, and the wheel at the top right in which the
// ball runs its last turns, bounces and drops into the result's pocket. Each is stepped
// once per 20 ms tick by the client.
#pragma once

#include <functional>

#include "lumbra/ro/client/Drawing.h"

namespace lumbra::ro {

class RouletteWheel {
public:
    // The bounce sound ("../wav/bounce2.wav"), played as a sound effect.
    explicit RouletteWheel(std::function<void(const char* file)> playEffect = {})
        : playEffect(std::move(playEffect))
    {
    }
    void Attach(const Drawing& d) { draw = d; }

    // W = (pocket of the result + 17) mod 37.
    void SetWheelStart(int result);
    // One tick: 1 once the ball has come to rest (the animation then starts again).
    int AnimateWheel(int result);
    // One tick of the small picture; it moves every second call.
    void IdleWheelTick();
    void EraseIdleWheel();
    void EraseWheel();

    int Frame() const { return wheelFrame; }
    int Step() const { return ballStep; }
    int IdleFrame() const { return idleFrame; }

private:
    void Blit(int x, int y, int sx, int sy, int w, int h, bool keyed);

    std::function<void(const char*)> playEffect;
    Drawing draw;
    int wheelFrame = 0;
    int ballStep = 57;
    int delay = 0;
    int idleFrame = 0;
    int idleCount = 0;
};

} // namespace lumbra::ro
