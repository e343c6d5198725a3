// Damage: where a surface's pixels may change from one frame to the next.
//
// A painter plays a frame's commands in order, each touching only its own
// rect, so the pixels can differ only under a command that differs: its
// rect in the old frame and in the new one.  Frames of the same length are
// compared command by command.  Where one frame has commands the other has
// not (a focus rectangle drawn, a menu opened), the common head and tail
// are set aside and everything between them, in both frames, is damaged.
//
// Repainting a rect means playing the whole new frame clipped to it, so
// overlapping rects would be painted twice: they are merged into their
// bounding box, and past kMostRects the lot becomes one box, which costs
// the host less than many small updates.
#include "user32/damage.h"

#include "user32/geometry.h"

namespace winapi {

namespace {

constexpr size_t kMostRects = 8;

Rect boundingBox(const Rect &a, const Rect &b) {
    const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return Rect{x, y, std::max(right(a), right(b)) - x, std::max(bottom(a), bottom(b)) - y};
}

bool touch(const Rect &a, const Rect &b) {
    return a.x <= right(b) && b.x <= right(a) && a.y <= bottom(b) && b.y <= bottom(a);
}

void add(std::vector<Rect> &rects, Rect r, const Rect &bounds) {
    r = intersect(r, bounds);
    if (isEmpty(r)) return;
    // Grown, a rect may now touch one it did not: merge until none do.
    for (size_t i = 0; i < rects.size();) {
        if (touch(rects[i], r)) {
            r = boundingBox(rects[i], r);
            rects.erase(rects.begin() + static_cast<long>(i));
            i = 0;
        } else {
            ++i;
        }
    }
    rects.push_back(r);
}

}  // namespace

bool sameCommand(const host::DrawCommand &a, const host::DrawCommand &b) {
    return a.kind == b.kind && sameRect(a.rect, b.rect) && a.color.red == b.color.red &&
           a.color.green == b.color.green && a.color.blue == b.color.blue && a.text == b.text && a.image == b.image;
}

bool sameFrame(const host::DrawList &a, const host::DrawList &b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!sameCommand(a[i], b[i])) return false;
    return true;
}

std::vector<Rect> damageBetween(const host::DrawList &before, const host::DrawList &after, const Rect &bounds) {
    std::vector<Rect> rects;
    if (before.size() == after.size()) {
        for (size_t i = 0; i < after.size(); ++i)
            if (!sameCommand(before[i], after[i])) {
                add(rects, before[i].rect, bounds);
                add(rects, after[i].rect, bounds);
            }
    } else {
        const size_t shorter = std::min(before.size(), after.size());
        size_t head = 0;
        while (head < shorter && sameCommand(before[head], after[head])) ++head;
        size_t tail = 0;
        while (tail < shorter - head && sameCommand(before[before.size() - 1 - tail], after[after.size() - 1 - tail]))
            ++tail;
        for (size_t i = head; i < before.size() - tail; ++i) add(rects, before[i].rect, bounds);
        for (size_t i = head; i < after.size() - tail; ++i) add(rects, after[i].rect, bounds);
    }
    if (rects.size() > kMostRects) {
        Rect all = rects.front();
        for (const Rect &r : rects) all = boundingBox(all, r);
        rects = {all};
    }
    return rects;
}

}  // namespace winapi
