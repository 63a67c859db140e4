// The curved flight of the table animations: a coordinate between a start and an end
// that leaves the straight line by a bend at each end. Cards, chips and piles of every
// game fly along it, one call per coordinate and frame.
#pragma once

namespace lumbra {

// The coordinate at `step` of `steps` (0 gives the start, `steps` the end). With
// k = 128 / steps, t = whole part of k x step and h = whole part of steps x k (128 for
// the step counts the games use), the result is the whole part, cut toward zero, of
// ((start + bend1 x t) x (h - t) + t x (end + bend2 x (h - t))) / h: the straight line
// plus (bend1 + bend2) x t x (h - t) / h, up to 32 x (bend1 + bend2) pixels in the
// middle. No steps at all gives the end.
int Tween(int start, double bend1, int end, double bend2, int step, int steps);

} // namespace lumbra
