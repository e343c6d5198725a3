// What changed between two frames of a surface (damage.cpp): the frames'
// equality and the damage rectangles the compositor hands the host.
#pragma once

#include <vector>

#include "host/host.h"

namespace winapi {

bool sameCommand(const host::DrawCommand &a, const host::DrawCommand &b);
bool sameFrame(const host::DrawList &a, const host::DrawList &b);

// The rectangles, inside bounds, where after's pixels may differ from
// before's; none when the frames are the same.
std::vector<host::Rect> damageBetween(const host::DrawList &before, const host::DrawList &after,
                                      const host::Rect &bounds);

}  // namespace winapi
