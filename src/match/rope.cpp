// The ninja rope: a hook that sticks into terrain, a worm or a crate, and a chain of
// segments paid out behind it that bends around the level and pulls when taut.
#include <cmath>

#include "match/match.h"
#include "shell/game_settings.h"
#include "shell/random.h"
#include "shell/sound_cues.h"
#include "terrain/terrain.h"
#include "match/world.h"

namespace zerk {

namespace {

// Rest distance between neighbouring nodes. relaxChain pulls nodes to it, and ropeUpdate counts
// each segment as this much rope.
constexpr float spacing = 6.0f;

// No rope moves more than the level is wide in one go; a runaway velocity must not
// turn the stepping below into an endless loop.
constexpr int32_t maxAxisSteps = 8000;

bool isHook(const RopeSegment* n) { return n->previous == nullptr; }

float distanceBetween(const RopeSegment& a, const RopeSegment& b) { return distance(a.x, a.y, b.x, b.y); }

// From n towards the hook over the nodes that do not rest on terrain; the first one that
// does (or the hook) is where the rope bends. count grows by one per node passed.
RopeSegment* bendTowardsHook(RopeSegment* n, int32_t& count) {
    // The start node is tested too: if n itself is anchored it is returned at once, with count
    // unchanged.
    while (!isHook(n) && !n->anchored) {
        ++count;
        n = n->previous;
    }
    return n;
}

// n comes to rest when the straight line to the bend is longer than the free nodes between can
// span. With k0 = 0 and three free nodes the reach is 16.8 plus less than 0.143. A negative k0
// from moveChain shortens the reach, so the node anchors sooner. Each call draws once from the
// level's generator, so an extra or missing call shifts later random results.
void anchorIfStretched(World& world, RopeSegment& n, int32_t k0) {
    int32_t count = k0;
    RopeSegment* bend = bendTowardsHook(&n, count);
    float reach = float(count) * 5.6f + float(rand(world.level.random) % 1000) / 7000.0f;
    if (reach < distanceBetween(n, *bend)) n.anchored = true;
}

// A segment walks to the target along x, then along y, in short steps; touching terrain
// on the side it walks to, it bounces off and may come to rest there.
void stepTowards(World& world, RopeSegment& n, float targetX, float targetY, int32_t k0) {
    // The step of 0.14 is smaller than the tolerance of 0.15, so a walk cannot overshoot and turn
    // back. With 0.5 to go it leaves 0.36, 0.22, then 0.08 and stops. The step cap limits a walk
    // to about 1120 units per axis.
    for (int32_t i = 0; i < maxAxisSteps && std::fabs(targetX - n.x) > 0.15f; ++i) {
        bool right = targetX > n.x;
        bool blocked = right ? isSolidRightOf(world.level, n.x, n.y) : isSolidLeftOf(world.level, n.x, n.y);
        if (blocked) {
            n.velX = right ? -0.3f : 0.3f;
            // Backs off by 0.22 and drops the fraction: moving right at 10.7 gives 10.48, then 10.
            // Only the x walk ends here; the y walk below still runs from the new x.
            n.x = std::trunc(right ? n.x - 0.22f : n.x + 0.22f);
            anchorIfStretched(world, n, k0);
            break;
        }
        n.x += right ? 0.14f : -0.14f;
    }
    for (int32_t i = 0; i < maxAxisSteps && std::fabs(targetY - n.y) > 0.15f; ++i) {
        // y grows upwards here, which is why moveChain subtracts gravity from velY.
        bool up = targetY > n.y;
        bool blocked = up ? isSolidAbove(world.level, n.x, n.y) : isSolidBelow(world.level, n.x, n.y);
        if (blocked) {
            n.velY = up ? -0.3f : 0.3f;
            n.y = std::trunc(up ? n.y - 0.22f : n.y + 0.22f);
            anchorIfStretched(world, n, k0);
            break;
        }
        n.y += up ? 0.14f : -0.14f;
    }
}

// The hook flies in steps of less than a cell and sticks in the middle of what it meets.
void flyHook(World& world, RopeSegment& hook) {
    // The added 1 keeps m at 1 or more, so the division below is defined for a hook at rest, and
    // keeps a step under one cell: a velocity of 2.5 gives m = 3 and steps of 0.83.
    float speed = std::sqrt(hook.velX * hook.velX + hook.velY * hook.velY) + 1.0f;
    // Written as a negated comparison so that NaN is capped too; converting NaN to an integer
    // would be undefined.
    if (!(speed < 4096.0f)) speed = 4096.0f;
    int32_t m = int32_t(speed);
    float stepX = hook.velX / float(m), stepY = hook.velY / float(m);
    for (int32_t i = 0; i < m; ++i) {
        // The cell is tested before each move, so the hook stands in what it met. One more step,
        // dropped to a whole cell plus 0.5, puts it in a cell's middle.
        if (cellAtPoint(world.level, hook.x, hook.y) > Liquid) {
            hook.x = std::trunc(hook.x + stepX) + 0.5f;
            hook.y = std::trunc(hook.y + stepY) + 0.5f;
            // speed includes the added 1, so the sound needs a velocity above 0.5, and a hook
            // merely resting there stays silent.
            if (speed > 1.5f) addSoundCue(CueKind::RopeCatch, hook.x, hook.y);
            hook.velX = 0.0f;
            hook.velY = 0.0f;
            return;
        }
        hook.x += stepX;
        hook.y += stepY;
    }
}

// The new node starts 5.5 from the worm's centre towards the old last node, between the 4.5 and
// 7.5 at which ropeUpdate drops or adds one. On a rope without segments lastNode is the hook, so
// linking needs no special case. The rope owns the node until dropLastSegment or freeSegments
// deletes it.
void appendSegment(Rope& rope, const Worm& w, float ux, float uy) {
    RopeSegment* last = rope.lastNode;
    RopeSegment* s = new RopeSegment();
    s->x = w.x + 9.0f + 5.5f * ux;
    s->y = w.y + 9.0f + 5.5f * uy;
    s->velX = 0.6f * last->velX + 0.5f * w.velX;
    s->velY = 0.6f * last->velY + 0.5f * w.velY;
    s->previous = last;
    last->next = s;
    rope.segmentCount += 1;
    rope.lastNode = s;
}

// Must not be called when the last node is the hook: the hook is part of the Rope, not allocated,
// and has no previous node. ropeUpdate checks this first.
void dropLastSegment(Rope& rope) {
    RopeSegment* last = rope.lastNode;
    RopeSegment* before = last->previous;
    before->next = nullptr;
    delete last;
    rope.segmentCount -= 1;
    rope.lastNode = before;
}

// Direction and distance from the worm's centre to the last node.
struct Reach {
    float ux, uy, length;
};

Reach reachOf(const Rope& rope, const Worm& w) {
    float dx = rope.lastNode->x - (w.x + 9.0f), dy = rope.lastNode->y - (w.y + 9.0f);
    float a = angleDeg(dx, dy);
    return Reach{cosDeg(a), sinDeg(a), std::sqrt(dx * dx + dy * dy)};
}

// Only marks the rope as gone. The segments stay linked until the next ropeUpdate sees ropeTicks 0
// and frees them.
void letGo(Rope& rope) {
    addSoundCue(CueKind::RopeRelease, rope.hook.x, rope.hook.y);
    rope.ropeTicks = 0;
}

// The worm the hook rides on, if it is another worm.
Worm* hookedWorm(World& world, const Rope& rope, const Worm& w) {
    // Cells from PlayerCell upwards encode the player's index, so PlayerCell + 2 is the worm of
    // player 2. The rope owner's own cells do not count as a catch.
    uint8_t v = cellAtPoint(world.level, rope.hook.x, rope.hook.y);
    if (v < PlayerCell || v == PlayerCell + w.index) return nullptr;
    return &world.fight.players.at(v - PlayerCell).worm;
}

void pullWhenHeld(World& world, Rope& rope, Worm& w, const Reach& r, float length) {
    RopeSegment* last = rope.lastNode;
    int32_t k = 0;
    RopeSegment* bend = bendTowardsHook(last, k);
    bool taut = distanceBetween(*bend, *last) > float(k) * 5.6f + float(rand(world.level.random) % 1000) / 7000.0f;
    // Time can also make the rope count as taut: possible from tick 502, certain from 801. The
    // second random number is drawn only if the length test failed, so reordering the two tests
    // would change the generator's sequence.
    taut = taut || rope.ropeTicks > 800 - rand(world.level.random) % 300;

    if (!taut) {
        w.velX += 0.03f * r.ux;
        w.velY += 0.03f * r.uy;
    } else if (rope.segmentCount > 4) {
        // More than four segments means a length of at least 30, so the root is taken of a
        // positive number. A length of 124 pulls with 0.15; the cap at 150 limits the pull to
        // about 0.168.
        if (length > 150.0f) length = 150.0f;
        float pull = std::sqrt(length - 24.0f) * 0.015f;
        Worm* q = hookedWorm(world, rope, w);
        if (q != nullptr && rope.hook.next != nullptr) {
            // The other worm is pulled just as hard, along the rope's first segment as it leaves
            // that worm, which need not point at this one.
            float b = angleDeg(rope.hook.next->x - (q->x + 9.0f), rope.hook.next->y - (q->y + 9.0f));
            q->velX += pull * cosDeg(b);
            q->velY += pull * sinDeg(b);
        }
        w.velX += pull * r.ux;
        w.velY += pull * r.uy;
    }

    // Taut or slack, the rope's end is now drawn to the worm. Once it is within 4.5, ropeUpdate
    // drops it, and so a held rope shortens.
    bool trailing = !isHook(last) && rope.segmentCount > 4;
    if (r.length <= 6.0f) {
        last->velX -= 1.8f * r.ux;
        last->velY -= 1.8f * r.uy;
        if (trailing) {
            last->x -= 0.19f * r.ux;
            last->y -= 0.19f * r.uy;
        }
    } else {
        last->velX = -4.5f * r.ux;
        last->velY = -4.5f * r.uy;
        if (trailing) {
            last->x -= 0.23f * r.ux;
            last->y -= 0.23f * r.uy;
        }
    }
}

}  // namespace

// The hook is not deleted, and lastNode goes back to it, so the rope is ready to be paid out
// again.
void freeSegments(Rope& rope) {
    RopeSegment* n = rope.hook.next;
    while (n != nullptr) {
        RopeSegment* after = n->next;
        delete n;
        n = after;
    }
    rope.hook.next = nullptr;
    rope.segmentCount = 0;
    rope.lastNode = &rope.hook;
}

void moveChain(World& world, RopeSegment* node) {
    for (RopeSegment* n = node; n != nullptr; n = n->next) {
        uint8_t v = cellAtPoint(world.level, n->x, n->y);
        if (n->fixed && isSolid(v)) {
            n->velX = 0.0f;
            n->velY = 0.0f;
            continue;
        }
        // Rest is decided afresh each tick from the cell alone, liquid included; stepTowards may
        // then set it again on a bounce.
        n->anchored = v != Empty;
        int32_t k0 = -(rand(world.level.random) % 3);
        if (isHook(n)) flyHook(world, *n);
        else stepTowards(world, *n, n->x + n->velX, n->y + n->velY, k0);

        if (cellAtPoint(world.level, n->x, n->y) > Liquid) {
            n->velX = 0.0f;
            n->velY = 0.0f;
        }
        float heavy = n->fixed ? 1.0f : 0.0f;
        // A fixed node such as the hook falls and slows less: gravity is divided by 4500 instead
        // of 4000, and drag is 0.9997 instead of 0.999. This comes after the stop above, so a
        // stopped node still starts the next tick with a slight fall.
        n->velY -= float(world.settings.gravity) / (500.0f * heavy + 4000.0f);
        float drag = 0.0007f * heavy + 0.999f;
        n->velX *= drag;
        n->velY *= drag;
    }
}

// Each neighbour is moved to 6 units from the current node, then becomes the current one, so a
// correction runs along the chain. With current at x = 10 and neighbour at 0, the target is 4 and
// ex is -4: current gains -1.2, the neighbour +1.6, and it walks to 4 unless terrain stops it. The
// hook and fixed nodes are never moved as neighbours.
void relaxChain(World& world, RopeSegment* start, bool towardsHook) {
    RopeSegment* current = start;
    while (current != nullptr) {
        RopeSegment* neighbour = towardsHook ? current->previous : current->next;
        if (neighbour == nullptr || isHook(neighbour) || neighbour->fixed) return;
        float b = angleDeg(current->x - neighbour->x, current->y - neighbour->y);
        float tx = current->x - spacing * cosDeg(b);
        float ty = current->y - spacing * sinDeg(b);
        float ex = neighbour->x - tx, ey = neighbour->y - ty;
        float weight = 25.0f * (current->fixed ? 1.0f : 0.0f) + 1.0f;
        current->velX += ex * 0.3f / weight;
        current->velY += ey * 0.3f / weight;
        neighbour->velX -= ex * 0.4f;
        neighbour->velY -= ey * 0.4f;
        stepTowards(world, *neighbour, tx, ty, 0);
        current = neighbour;
    }
}

void unstickSegments(World& world, RopeSegment* first) {
    for (RopeSegment* n = first; n != nullptr; n = n->next) {
        if (!isSolid(cellAtPoint(world.level, n->x, n->y))) continue;
        float startX = n->x, startY = n->y;
        bool free = false;
        for (int32_t direction = 45; direction <= 405 && !free; direction += 45) {
            float c = cosDeg(float(direction)), s = sinDeg(float(direction));
            // Direction comes before distance: seven steps at 45 degrees win over one step at 90.
            // The factor makes a diagonal step exactly one cell on both axes.
            for (int32_t r = 1; r <= 7; ++r) {
                float d = float(r) * 1.41421354f;
                n->x = startX + d * c;
                n->y = startY + d * s;
                if (!isSolid(cellAtPoint(world.level, n->x, n->y))) {
                    free = true;
                    break;
                }
            }
        }
    }
}

void ropeUpdate(World& world, Rope& rope, Worm& w) {
    rope.hook.fixed = true;
    if (rope.ropeTicks == 0) {
        freeSegments(rope);
        rope.hookedBonus = nullptr;
        return;
    }
    rope.ropeTicks += 1;
    float cx = w.x + 9.0f, cy = w.y + 9.0f;

    // Hook and crate are coupled while within 16 units: the crate takes the hook's velocity, the
    // hook the crate's place. Within 25 of the worm the crate is released at a third of its speed.
    // letGo comes before the hook is moved, so its sound plays at the crate.
    WeaponDef* crate = rope.hookedBonus;
    if (crate != nullptr && distance(rope.hook.x, rope.hook.y, crate->crateX, crate->crateY) < 16.0f) {
        crate->crateVelX = rope.hook.velX;
        crate->crateVelY = rope.hook.velY;
        rope.hook.x = crate->crateX;
        rope.hook.y = crate->crateY;
        if (distance(rope.hook.x, rope.hook.y, cx, cy) < 25.0f) {
            letGo(rope);
            rope.hook.x = cx;
            rope.hook.y = cy;
            crate->crateVelX /= 3.0f;
            crate->crateVelY /= 3.0f;
            return;
        }
    } else {
        rope.hookedBonus = nullptr;
    }

    moveChain(world, &rope.hook);

    if (Worm* q = hookedWorm(world, rope, w)) {
        rope.hook.x = q->x + 9.0f;
        rope.hook.y = q->y + 9.0f;
    }

    // The pass from the hook comes last, so its spacing prevails over the one from the worm's end.
    relaxChain(world, rope.lastNode, true);
    relaxChain(world, &rope.hook, false);
    if (rope.segmentCount > 0) unstickSegments(world, rope.hook.next);

    // At most one segment is added or dropped per tick; between 4.5 and 7.5 the count stays. A
    // bare hook back within 4.5 ends the rope.
    Reach r = reachOf(rope, w);
    if (r.length > 7.5f) {
        appendSegment(rope, w, r.ux, r.uy);
    } else if (r.length < 4.5f) {
        if (isHook(rope.lastNode)) {
            letGo(rope);
            return;
        }
        dropLastSegment(rope);
    }

    // Measured again because the last node may have just changed.
    r = reachOf(rope, w);
    float length = r.length + spacing * float(rope.segmentCount);
    if (rope.segmentCount > 4) {
        RopeSegment* last = rope.lastNode;
        last->velX += (w.velX - last->velX) * 0.125f;
        last->velY += (w.velY - last->velY) * 0.125f;
    }

    if (isOpen(cellAtPoint(world.level, rope.hook.x, rope.hook.y))) {
        RopeSegment* last = rope.lastNode;
        if (rope.hookedBonus != nullptr) {
            last->velX -= 6.0f * r.ux;
            last->velY -= 6.0f * r.uy;
            w.velX += 0.05f * r.ux;
            w.velY += 0.05f * r.uy;
            return;
        }
        // A hook that caught nothing is drawn back, harder the longer it has been out.
        float f = 3.0f;
        // The factor rises without a jump: 1 up to tick 100, 2 at tick 300, 3 from tick 500.
        if (rope.ropeTicks < 100) f = 1.0f;
        else if (rope.ropeTicks < 500) f = 1.0f + float(rope.ropeTicks - 100) / 200.0f;
        last->velX -= r.ux * f;
        last->velY -= r.uy * f;
        w.velX += 0.005f * r.ux;
        w.velY += 0.005f * r.uy;
        return;
    }

    pullWhenHeld(world, rope, w, r, length);
}

}  // namespace zerk
