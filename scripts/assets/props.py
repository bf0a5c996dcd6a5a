# The pieces arenas are built of: each arena's wall segment and ground tile, and the cover and
# clutter placed on it (crates, barrels, sandbags, barriers, block walls, containers, the shed,
# houses, the well, carts, low walls), the yard's sign, the medic kit, the tutorial's supply crate
# and its ammunition boxes. Writes one <name>.glb each.
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(__file__))
import common as C
from mathutils import Matrix, Vector


def rot(deg, axis="Z"):
    return Matrix.Rotation(math.radians(deg), 4, axis)


# ---------------------------------------------------------------------------------------------
# Tiling textures (a repeat covers `metres` of surface).

def tex_concrete_blocks(seed=1):
    c = C.Canvas(256)
    c.fill((0, 0, 256, 256), C.bricks((0.64, 0.62, 0.57), (0.50, 0.48, 0.44), 5, 2, seed=seed, grain=0.12))
    return c


def tex_plaster(base, seed=2):
    c = C.Canvas(256)
    n = [C.Noise(seed, 4), C.Noise(seed + 1, 16), C.Noise(seed + 2, 64)]
    stones = C.bricks(tuple(x * 0.8 for x in base), tuple(x * 0.55 for x in base), 8, 4, seed=seed + 3, grain=0.2)

    def f(u, v, x, y):
        k = C.fbm(n, u, v)
        if k < 0.3 and v < 0.45:
            return stones(u, v, x, y)
        g = 1.0 + (k - 0.5) * 0.25
        return tuple(ch * g for ch in base)
    c.fill((0, 0, 256, 256), f)
    return c


def tex_corrugated(base, ribs=16, seed=3, rust=0.0):
    c = C.Canvas(256)
    n = [C.Noise(seed, 4), C.Noise(seed + 1, 32)]
    rust_col = (0.45, 0.25, 0.12)

    def f(u, v, x, y):
        s = 0.82 + 0.18 * math.sin(u * ribs * 2 * math.pi)
        k = C.fbm(n, u, v)
        col = base
        if rust and k > 1.0 - rust * 0.5:
            col = C.mix(base, rust_col, min(1.0, (k - (1.0 - rust * 0.5)) * 6))
        g = s * (0.94 + (k - 0.5) * 0.2)
        return tuple(ch * g for ch in col)
    c.fill((0, 0, 256, 256), f)
    return c


def tex_ground(base, seed, stones=0.2, ruts=False, size=512):
    c = C.Canvas(size)
    n = [C.Noise(seed, 4), C.Noise(seed + 1, 12), C.Noise(seed + 2, 48)]
    pebbles = C.Noise(seed + 3, 96)
    dark = tuple(x * 0.8 for x in base)
    light = tuple(min(1.0, x * 1.12) for x in base)

    def f(u, v, x, y):
        k = C.fbm(n, u, v)
        col = C.mix(dark, light, k)
        p = pebbles.at(u, v)
        if p > 1.0 - stones * 0.5:
            col = tuple(ch * 1.15 for ch in col)
        elif p < stones * 0.2:
            col = tuple(ch * 0.8 for ch in col)
        if ruts:
            for r in (0.3, 0.42):
                if abs(u - r) < 0.025:
                    col = tuple(ch * 0.88 for ch in col)
        return col
    c.fill((0, 0, size, size), f)
    return c


def tex_slabs(base, seed):
    c = C.Canvas(512)
    n = [C.Noise(seed, 4), C.Noise(seed + 1, 16), C.Noise(seed + 2, 64)]
    stain = C.Noise(seed + 5, 3)
    r = random.Random(seed)
    tones = [0.9 + 0.2 * r.random() for _ in range(4)]

    def f(u, v, x, y):
        i = int(u * 2) + 2 * int(v * 2)
        fu, fv = (u * 2) % 1.0, (v * 2) % 1.0
        if fu < 0.012 or fv < 0.012:
            return tuple(ch * 0.55 for ch in base)
        k = C.fbm(n, u, v)
        g = tones[i] * (0.92 + (k - 0.5) * 0.25)
        s = stain.at(u, v)
        t = min(1.0, max(0.0, (s - 0.6) / 0.25))
        g *= 1.0 - 0.14 * t * t * (3 - 2 * t)
        return tuple(ch * g for ch in base)
    c.fill((0, 0, 512, 512), f)
    return c


def tex_cobbles(base, seed):
    c = C.Canvas(512)
    r = random.Random(seed)
    # Cobbles on a jittered grid: each pixel takes its nearest stone centre.
    cells = 10
    centres = {}
    for gy in range(cells):
        for gx in range(cells):
            centres[(gx, gy)] = ((gx + 0.25 + 0.5 * r.random()) / cells, (gy + 0.25 + 0.5 * r.random()) / cells,
                                 0.8 + 0.35 * r.random())
    n = C.Noise(seed + 1, 32)

    def f(u, v, x, y):
        gx, gy = int(u * cells), int(v * cells)
        best, second, tone = 9.0, 9.0, 1.0
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                kx, ky = (gx + dx) % cells, (gy + dy) % cells
                cx, cy, t = centres[(kx, ky)]
                cx += (gx + dx - kx) / cells
                cy += (gy + dy - ky) / cells
                d = math.hypot(u - cx, v - cy)
                if d < best:
                    best, second, tone = d, best, t
                elif d < second:
                    second = d
        if second - best < 0.012:
            return tuple(ch * 0.5 for ch in base)
        g = tone * (0.9 + 0.2 * n.at(u, v)) * (1.0 - 2.0 * best)
        return tuple(ch * (0.75 + g * 0.4) for ch in base)
    c.fill((0, 0, 512, 512), f)
    return c


def tiled_material(name, canvas, roughness=0.9, relief=None):
    """A repeating material of `canvas`; with `relief` (its strength), a normal map read from the
    picture's light and dark, so mortar, seams and cobbles catch the sun."""
    normal = C.normal_image(name + "_relief", canvas, relief) if relief else None
    return C.material(name, canvas.image(name), roughness=roughness, normal=normal)


# ---------------------------------------------------------------------------------------------
# Atlases for small props.

def atlas_of(cells, size=256, grid=4):
    a = C.Atlas(size, grid)
    for name, painter in cells:
        a.add(name, painter)
    return a


def atlas_material(name, atlas, roughness=0.85):
    return C.material(name, atlas.canvas.image(name), roughness=roughness, repeat=False)


def finish(name, b, mats):
    b.build(name, mats)
    C.report(name, b)
    C.export(os.path.join(C.out_dir(), f"{name}.glb"), animations=False)


# ---------------------------------------------------------------------------------------------
# Walls and floors. A wall segment runs along X, 4 m long, its face toward -Y (the model's
# front, toward the arena's middle), standing on the ground.

def wall_yard():
    C.reset()
    b = C.Builder()
    m0 = tiled_material("wall_yard_blocks", tex_concrete_blocks(11), relief=4.0)
    m1 = C.material("wall_yard_coping", colour=(0.55, 0.54, 0.51), roughness=0.9)
    b.box((0, 0, 1.95), (4.0, 0.3, 3.9), None, world_uv=2.0, mat=0)
    b.box((0, 0, 3.95), (4.04, 0.42, 0.1), None, world_uv=1.0, mat=1)
    b.box((1.8, 0, 2.0), (0.44, 0.44, 4.0), None, world_uv=2.0, mat=0)
    b.box((1.8, 0, 4.05), (0.5, 0.5, 0.1), None, world_uv=1.0, mat=1)
    b.box((0, 0, 0.12), (4.0, 0.36, 0.24), None, world_uv=1.0, mat=1)
    finish("wall_yard", b, [m0, m1])


def wall_depot():
    C.reset()
    b = C.Builder()
    m0 = tiled_material("wall_depot_sheet", tex_corrugated((0.52, 0.56, 0.60), 24, 21, rust=0.25), relief=4.0)
    m1 = C.material("wall_depot_concrete", colour=(0.58, 0.58, 0.56), roughness=0.95)
    m2 = C.material("wall_depot_steel", colour=(0.30, 0.32, 0.34), roughness=0.6)
    b.box((0, 0, 0.5), (4.0, 0.3, 1.0), None, world_uv=1.0, mat=1)
    b.box((0, 0.02, 3.5), (4.0, 0.06, 5.0), None, world_uv=2.0, mat=0)
    for x in (-1.95, 1.95):
        b.box((x, -0.05, 3.5), (0.12, 0.14, 5.0), None, world_uv=1.0, mat=2)
    b.box((0, -0.05, 5.95), (4.0, 0.1, 0.1), None, world_uv=1.0, mat=2)
    b.box((0, -0.05, 2.0), (4.0, 0.08, 0.08), None, world_uv=1.0, mat=2)
    finish("wall_depot", b, [m0, m1, m2])


def wall_street():
    C.reset()
    b = C.Builder()
    m0 = tiled_material("wall_street_plaster", tex_plaster((0.74, 0.66, 0.53), 31), relief=4.0)
    m1 = C.material("wall_street_cap", colour=(0.60, 0.52, 0.42), roughness=0.95)
    b.box((0, 0, 1.45), (4.0, 0.45, 2.9), None, world_uv=2.0, mat=0)
    b.box((0, 0, 2.95), (4.06, 0.55, 0.1), None, world_uv=1.0, mat=1)
    b.box((0, 0, 0.1), (4.0, 0.52, 0.2), None, world_uv=1.0, mat=1)
    finish("wall_street", b, [m0, m1])


def floor(name, canvas, metres):
    """A 10 x 10 m ground tile of 5 x 5 quads, its texture repeating every `metres`, with the
    relief of its picture."""
    C.reset()
    b = C.Builder()
    m = tiled_material(name, canvas, relief=4.0)
    n = 5
    for i in range(n):
        for j in range(n):
            x0, y0 = -5 + 10 * i / n, -5 + 10 * j / n
            x1, y1 = x0 + 10 / n, y0 + 10 / n
            pts = [(x0, y0, 0), (x1, y0, 0), (x1, y1, 0), (x0, y1, 0)]
            b.face(pts, [(p[0] / metres, p[1] / metres) for p in pts])
    finish(name, b, [m])


# ---------------------------------------------------------------------------------------------
# Cover and clutter.

def crate_atlas():
    return atlas_of([
        ("panel", C.planks((0.58, 0.40, 0.22), 4, seed=41)),
        ("frame", C.planks((0.48, 0.32, 0.17), 1, seed=42, vertical=True)),
        ("frame_h", C.planks((0.48, 0.32, 0.17), 1, seed=43)),
        ("iron", C.flat((0.25, 0.24, 0.22), 0.1, 44)),
    ])


def crate_parts(b, centre=(0.0, 0.0), size=(1.2, 1.2, 1.2), yaw=0.0):
    """A wooden crate standing on the ground at `centre`: panels, edge battens standing a little
    proud, and a diagonal brace on its front and back."""
    sx, sy, sz = size
    old = b.xf
    b.xf = Matrix.Translation((centre[0], centre[1], 0.0)) @ rot(yaw)
    b.box((0, 0, sz / 2), (sx - 0.04, sy - 0.04, sz - 0.04), "panel")
    ex, ey, t = sx / 2, sy / 2, 0.07
    for x in (-ex + t / 2, ex - t / 2):
        for y in (-ey + t / 2, ey - t / 2):
            b.box((x, y, sz / 2), (t, t, sz), "frame")
    for z in (t / 2, sz - t / 2):
        for y in (-ey + t / 2, ey - t / 2):
            b.box((0, y, z), (sx - 2 * t, t, t), "frame_h")
        for x in (-ex + t / 2, ex - t / 2):
            b.box((x, 0, z), (t, sy - 2 * t, t), "frame_h")
    ang = math.degrees(math.atan2(sz - 2 * t, sx - 2 * t))
    diag = math.hypot(sx - 2 * t, sz - 2 * t)
    for y in (-ey + 0.01, ey - 0.01):
        b.box((0, y, sz / 2), (diag, 0.03, t), "frame_h", m=rot(-ang, "Y"))
    b.xf = old


def crate():
    C.reset()
    a = crate_atlas()
    b = C.Builder(a)
    crate_parts(b)
    finish("crate", b, [atlas_material("crate", a)])


def crate_row():
    """Three crates side by side, a little askew: low cover longer than it is deep."""
    C.reset()
    a = crate_atlas()
    b = C.Builder(a)
    for x, y, yaw in ((-1.0, 0.02, 3.0), (0.02, -0.03, -2.0), (1.02, 0.03, 4.0)):
        crate_parts(b, (x, y), (0.96, 0.98, 1.2), yaw)
    finish("crate_row", b, [atlas_material("crate_row", a)])


def barrel():
    C.reset()
    stripe = (0.70, 0.62, 0.18)

    def painted(u, v, x, y, base=C.flat((0.18, 0.30, 0.42), 0.08, 51), rust=C.Noise(52, 8)):
        c = base(u, v, x, y)
        if 0.8 < v < 0.9:
            c = stripe
        if rust.at(u, v) > 0.72:
            c = C.mix(c, (0.42, 0.24, 0.12), 0.7)
        return c
    a = atlas_of([("side", painted), ("lid", C.panels((0.20, 0.30, 0.40), [("u", 0.5)], border=0.2, seed=53, dark=0.7)),
                  ("rib", C.flat((0.15, 0.24, 0.33), 0.1, 54))])
    b = C.Builder(a)
    r, h = 0.29, 0.88
    b.tube((0, 0, 0), (0, 0, h), r, r, "side", sides=12, caps=(True, False))
    b.tube((0, 0, h), (0, 0, h - 0.02), r * 0.98, r * 0.98, "lid", sides=12, caps=(False, True))
    for z in (0.3, 0.58):
        b.tube((0, 0, z - 0.015), (0, 0, z + 0.015), r + 0.012, r + 0.012, "rib", sides=12, caps=(False, False))
    b.tube((0, 0, h - 0.02), (0, 0, h + 0.015), r + 0.008, r + 0.008, "rib", sides=12, caps=(False, True))
    b.tube((0.12, 0.05, h - 0.03), (0.12, 0.05, h + 0.005), 0.03, 0.03, "rib", sides=6)
    finish("barrel", b, [atlas_material("barrel", a, 0.6)])


def pillow(b, centre, length, width, height, cell, m):
    """A filled sack lying along x: a six-sided section, full in the middle, pinched at the ends."""
    cx, cy, cz = centre
    prof = [(-0.5, -0.2), (0.0, -0.5), (0.5, -0.2), (0.5, 0.25), (0.0, 0.5), (-0.5, 0.25)]

    def ring(x, k):
        return [tuple(Vector((cx, cy, cz)) + m.to_3x3() @ Vector((x, py * width * k, pz * height * k)))
                for py, pz in prof]
    # Profiles listed so each ring winds counter-clockwise looking along +x.
    # The pinched ends hide against the next sack, so they need no caps.
    b.loft([ring(-length / 2, 0.55), ring(-length / 2 + 0.06, 1.0), ring(length / 2 - 0.06, 1.0), ring(length / 2, 0.55)],
           cell, cap_bottom=False, cap_top=False)


def sandbags():
    C.reset()
    a = atlas_of([("bag", C.panels((0.62, 0.55, 0.40), [("u", 0.5)], border=0.12, seed=61, grain=0.12, dark=0.82)),
                  ("bag2", C.panels((0.55, 0.49, 0.35), [("v", 0.5)], border=0.12, seed=62, grain=0.12, dark=0.82))])
    b = C.Builder(a)
    r = random.Random(63)
    length, height, depth = 3.0, 1.2, 1.0
    layers = 7
    lh = height / layers
    for layer in range(layers):
        z = lh * (layer + 0.5)
        shrink = 0.05 * layer  # a battered wall: each layer a little further in
        rows = 2 if layer < layers - 2 else 1
        for row in range(rows):
            y = 0.0 if rows == 1 else (-0.25 + 0.5 * row) * (depth - shrink) / depth
            count = 5
            bag_len = (length - shrink) / count
            off = (bag_len * 0.5) if layer % 2 else 0.0
            for k in range(count if not off else count - 1):
                x = -length / 2 + shrink / 2 + bag_len * (k + 0.5) + off
                jit = rot((r.random() - 0.5) * 8)
                pillow(b, (x, y + (r.random() - 0.5) * 0.03, z), bag_len * 1.02, 0.5 if rows == 2 else 0.55,
                       lh * 1.15, "bag" if (k + layer) % 2 else "bag2", jit)
    finish("sandbags", b, [atlas_material("sandbags", a, 0.95)])


def barrier():
    """A concrete traffic barrier, 3 m, its sloped profile along X."""
    C.reset()
    m = tiled_material("barrier", tex_ground((0.63, 0.63, 0.60), 71, stones=0.05, size=256))
    b = C.Builder()
    # Profile: half widths at heights, the classic slope.
    prof = [(0.0, 0.4), (0.08, 0.4), (0.3, 0.3), (1.6, 0.12)]
    L = 3.0
    rings = []
    for x in (-L / 2, L / 2):
        ring = [(x, -w, z) for z, w in prof] + [(x, w, z) for z, w in reversed(prof)]
        rings.append(ring)
    n = len(rings[0])
    for i in range(n):
        j = (i + 1) % n
        pts = [rings[0][i], rings[0][j], rings[1][j], rings[1][i]]
        my, mz = (pts[0][1] + pts[1][1]) / 2, (pts[0][2] + pts[1][2]) / 2
        b.face(pts, C.planar_uvs(pts, 2.0), facing=(0, my, mz - 0.5))
    for ring, x in ((rings[0], -1), (rings[1], 1)):
        b.face(list(ring), C.planar_uvs(list(ring), 2.0), facing=(x, 0, 0))
    # Lifting loops.
    b.box((-0.9, 0, 1.63), (0.06, 0.06, 0.06), None, world_uv=1.0)
    b.box((0.9, 0, 1.63), (0.06, 0.06, 0.06), None, world_uv=1.0)
    finish("barrier", b, [m])


def block_wall():
    """A free-standing concrete block wall, 5 m long and 2.4 m high, to break sight."""
    C.reset()
    b = C.Builder()
    m0 = tiled_material("block_wall_blocks", tex_concrete_blocks(81))
    m1 = C.material("block_wall_cap", colour=(0.55, 0.54, 0.51), roughness=0.9)
    b.box((0, 0, 1.15), (4.9, 0.9, 2.3), None, world_uv=2.0, mat=0)
    b.box((0, 0, 2.35), (5.0, 1.0, 0.1), None, world_uv=1.0, mat=1)
    for x in (-2.3, 2.3):
        b.box((x, 0, 1.15), (0.4, 1.0, 2.3), None, world_uv=2.0, mat=0)
    finish("block_wall", b, [m0, m1])


def container():
    """A shipping container, 6 x 2.6 x 2.4 m, painted a light grey the game tints with the block's
    colour; its doors at the +X end."""
    C.reset()
    a = C.Atlas(512, 2)
    a.add("side", lambda u, v, x, y, f=tex_corrugated_fn((0.92, 0.92, 0.90), 30, 91, 0.15): f(u, v, x, y))
    a.add("door", C.panels((0.9, 0.9, 0.88), [("u", 0.5), ("v", 0.08), ("v", 0.92)], border=0.04, seed=92, dark=0.75))
    a.add("roof", lambda u, v, x, y, f=tex_corrugated_fn((0.85, 0.85, 0.83), 12, 93, 0.2): f(v, u, x, y))
    a.add("frame", C.flat((0.55, 0.55, 0.53), 0.08, 94))
    b = C.Builder(a)
    L, H, D = 6.0, 2.6, 2.4
    b.box((0, 0, H / 2), (L - 0.1, D - 0.1, H - 0.12), "side", cells={"+x": "door", "-x": "door", "+z": "roof", "-z": "frame"})
    for x in (-L / 2 + 0.06, L / 2 - 0.06):
        for y in (-D / 2 + 0.06, D / 2 - 0.06):
            b.box((x, y, H / 2), (0.12, 0.12, H), "frame")
        b.box((x, 0, 0.06), (0.12, D, 0.12), "frame")
        b.box((x, 0, H - 0.06), (0.12, D, 0.12), "frame")
    for y in (-D / 2 + 0.06, D / 2 - 0.06):
        b.box((0, y, 0.06), (L, 0.12, 0.12), "frame")
        b.box((0, y, H - 0.06), (L, 0.12, 0.12), "frame")
    # Door bars.
    for y in (-0.8, -0.35, 0.35, 0.8):
        b.box((L / 2 - 0.03, y, H / 2), (0.04, 0.04, H - 0.3), "frame")
    finish("container", b, [atlas_material("container", a, 0.7)])


def tex_corrugated_fn(base, ribs, seed, rust):
    n = [C.Noise(seed, 4), C.Noise(seed + 1, 32)]

    def f(u, v, x, y):
        s = 0.85 + 0.15 * math.sin(u * ribs * 2 * math.pi)
        k = C.fbm(n, u, v)
        g = s * (0.95 + (k - 0.5) * 0.15)
        col = base
        if k > 1.0 - rust * 0.4:
            col = C.mix(base, (0.5, 0.35, 0.25), 0.5)
        return tuple(ch * g for ch in col)
    return f


def shed():
    """The depot's shed: 22 x 10 m, walls 6 m, a low gable to 8 m, a big roller door in front."""
    C.reset()
    b = C.Builder()
    m0 = tiled_material("shed_sheet", tex_corrugated((0.58, 0.60, 0.58), 20, 101, rust=0.3))
    m1 = tiled_material("shed_roof", tex_corrugated((0.40, 0.42, 0.43), 20, 102, rust=0.4))
    m2 = tiled_material("shed_door", tex_corrugated((0.34, 0.40, 0.46), 4, 103))
    m3 = C.material("shed_steel", colour=(0.22, 0.24, 0.26), roughness=0.6)
    m4 = C.material("shed_base", colour=(0.55, 0.55, 0.53), roughness=0.95)
    W, D, Hw, Hr = 22.0, 10.0, 6.0, 8.0
    b.box((0, 0, Hw / 2), (W, D, Hw), None, world_uv=2.0, mat=0)
    b.box((0, 0, 0.3), (W + 0.1, D + 0.1, 0.6), None, world_uv=2.0, mat=4)
    # Gable: two sloped roof planes and the end triangles.
    ov = 0.4
    for side in (-1, 1):
        pts = [(-W / 2 - ov, side * (D / 2 + ov), Hw - 0.1), (W / 2 + ov, side * (D / 2 + ov), Hw - 0.1),
               (W / 2 + ov, 0, Hr), (-W / 2 - ov, 0, Hr)]
        if side > 0:
            pts = [pts[1], pts[0], pts[3], pts[2]]
        b.face(pts, C.planar_uvs(pts, 2.0), mat=1)
        under = list(reversed(pts))
        b.face([(p[0], p[1], p[2] - 0.08) for p in under], C.planar_uvs(under, 2.0), mat=3)
    for x, rev in ((-W / 2, True), (W / 2, False)):
        pts = [(x, -D / 2, Hw), (x, D / 2, Hw), (x, 0, Hr)]
        if rev:
            pts = list(reversed(pts))
        b.face(pts, C.planar_uvs(pts, 2.0), mat=0)
    # Roller door and a side door on the front (-Y), with a steel frame.
    b.box((-3, -D / 2 - 0.05, 2.4), (7.0, 0.1, 4.8), None, world_uv=2.0, mat=2)
    b.box((-3, -D / 2 - 0.12, 4.95), (7.6, 0.3, 0.3), None, world_uv=1.0, mat=3)
    for x in (-6.6, 0.6):
        b.box((x, -D / 2 - 0.1, 2.4), (0.25, 0.2, 4.8), None, world_uv=1.0, mat=3)
    b.box((6, -D / 2 - 0.04, 1.05), (1.0, 0.08, 2.1), None, world_uv=1.0, mat=3)
    # Windows high on the front, dark glass.
    for x in (3.0, 8.0):
        b.box((x, -D / 2 - 0.03, 4.6), (2.4, 0.06, 0.9), None, world_uv=1.0, mat=3)
    # Gutters and down pipes.
    b.box((0, -D / 2 - 0.5, Hw - 0.15), (W + 0.8, 0.15, 0.15), None, world_uv=1.0, mat=3)
    for x in (-W / 2 + 0.3, W / 2 - 0.3):
        b.box((x, -D / 2 - 0.5, Hw / 2), (0.12, 0.12, Hw), None, world_uv=1.0, mat=3)
    finish("shed", b, [m0, m1, m2, m3, m4])


def house():
    """A village house, 16 m along the street, 7 m deep, 6 m to its flat roof's parapet; its front
    with doors, shuttered windows and a balcony toward -Y."""
    C.reset()
    b = C.Builder()
    m0 = tiled_material("house_plaster", tex_plaster((0.76, 0.67, 0.54), 111))
    m1 = C.material("house_trim", colour=(0.62, 0.54, 0.43), roughness=0.95)
    m2 = C.material("house_dark", colour=(0.10, 0.09, 0.09), roughness=0.9)
    wood = C.planks((0.38, 0.26, 0.16), 4, seed=112, vertical=True)
    wc = C.Canvas(128)
    wc.fill((0, 0, 128, 128), wood)
    m3 = C.material("house_wood", wc.image("house_wood"), roughness=0.85)
    blue = C.planks((0.25, 0.38, 0.45), 3, seed=113, vertical=True)
    sc = C.Canvas(128)
    sc.fill((0, 0, 128, 128), blue)
    m4 = C.material("house_shutter", sc.image("house_shutter"), roughness=0.85)
    L, D, H = 16.0, 7.0, 6.0
    b.box((0, 0, H / 2), (L, D, H), None, world_uv=2.0, mat=0)
    b.box((0, 0, H + 0.2), (L + 0.1, D + 0.1, 0.4), None, world_uv=2.0, mat=1)      # parapet
    b.box((0, 0, 3.0), (L + 0.06, D + 0.06, 0.15), None, world_uv=1.0, mat=1)     # floor band
    b.box((0, 0, 0.25), (L + 0.06, D + 0.06, 0.5), None, world_uv=1.0, mat=1)     # plinth
    front = -D / 2
    for x in (-5.5, 2.0):
        b.box((x, front - 0.03, 1.1), (1.2, 0.08, 2.2), None, world_uv=1.0, mat=3)   # doors
        b.box((x, front - 0.06, 2.3), (1.5, 0.14, 0.15), None, world_uv=1.0, mat=1)
    for x in (-2.0, 5.5):
        b.box((x, front - 0.02, 1.5), (1.0, 0.06, 1.2), None, world_uv=1.0, mat=2)   # ground windows
        for s in (-1, 1):
            b.box((x + s * 0.8, front - 0.05, 1.5), (0.5, 0.06, 1.3), None, world_uv=1.0, mat=4)
    for x in (-6.0, -2.0, 2.0, 6.0):
        b.box((x, front - 0.02, 4.5), (1.0, 0.06, 1.3), None, world_uv=1.0, mat=2)   # upper windows
        b.box((x, front - 0.08, 3.8), (1.3, 0.16, 0.1), None, world_uv=1.0, mat=1)
        for s in (-1, 1):
            b.box((x + s * 0.8, front - 0.05, 4.5), (0.5, 0.06, 1.4), None, world_uv=1.0, mat=4)
    # Balcony over the second door.
    b.box((2.0, front - 0.5, 3.2), (3.0, 1.0, 0.15), None, world_uv=1.0, mat=1)
    b.box((2.0, front - 0.98, 3.7), (3.0, 0.05, 0.9), None, world_uv=1.0, mat=3)
    # Back and end windows, plain.
    for x in (-4.0, 4.0):
        b.box((x, D / 2 + 0.02, 4.5), (1.0, 0.06, 1.2), None, world_uv=1.0, mat=2)
    for x in (-L / 2 - 0.02, L / 2 + 0.02):
        b.box((x, 0, 4.5), (0.06, 1.0, 1.2), None, world_uv=1.0, mat=2)
    # Roof clutter: a water tank and a chimney.
    b.tube((-4, 1.5, H), (-4, 1.5, H + 1.0), 0.5, 0.5, None, sides=8)
    b.box((5, 2.0, H + 0.6), (0.6, 0.6, 1.2), None, world_uv=1.0, mat=1)
    # The tank's UVs: planar in metres.
    finish("house", b, [m0, m1, m2, m3, m4])


def well():
    C.reset()
    a = atlas_of([("stone", C.bricks((0.62, 0.58, 0.50), (0.40, 0.37, 0.32), 4, 6, seed=121, grain=0.2)),
                  ("top", C.flat((0.55, 0.52, 0.46), 0.1, 122)),
                  ("water", C.flat((0.08, 0.12, 0.12), 0.05, 123)),
                  ("wood", C.planks((0.42, 0.29, 0.17), 1, seed=124, vertical=True)),
                  ("roof", C.planks((0.55, 0.30, 0.20), 6, seed=125))])
    b = C.Builder(a)
    r = 1.15
    b.tube((0, 0, 0), (0, 0, 0.85), r, r * 0.98, "stone", sides=12, caps=(False, False))
    b.tube((0, 0, 0.85), (0, 0, 0.0), r - 0.25, r - 0.25, "stone", sides=12, caps=(False, False), phase=0.5)
    # Rim ring: a flat annulus.
    for i in range(12):
        t0, t1 = (i + 0.5) / 12 * 2 * math.pi, (i + 1.5) / 12 * 2 * math.pi
        o0, o1 = (math.cos(t0) * r * 0.98, math.sin(t0) * r * 0.98), (math.cos(t1) * r * 0.98, math.sin(t1) * r * 0.98)
        i0, i1 = (math.cos(t0) * (r - 0.25), math.sin(t0) * (r - 0.25)), (math.cos(t1) * (r - 0.25), math.sin(t1) * (r - 0.25))
        pts = [(i0[0], i0[1], 0.85), (o0[0], o0[1], 0.85), (o1[0], o1[1], 0.85), (i1[0], i1[1], 0.85)]
        b.face(pts, b.cell_uvs("top", [(0, 0), (1, 0), (1, 1), (0, 1)]))
    b.tube((0, 0, 0.3), (0, 0, 0.3), r - 0.25, r - 0.25, "water", sides=12, caps=(False, True))
    for x in (-1.0, 1.0):
        b.box((x, 0, 1.15), (0.12, 0.12, 2.3), "wood")
    b.box((0, 0, 2.05), (2.2, 0.1, 0.1), "wood")
    b.tube((0, 0, 1.6), (0, 0, 1.35), 0.14, 0.12, "wood", sides=8)                     # bucket
    for s in (-1, 1):
        pts = [(-1.3, 0, 2.5), (1.3, 0, 2.5), (1.3, s * 0.9, 2.1), (-1.3, s * 0.9, 2.1)]
        if s > 0:
            pts = list(reversed(pts))
        b.face(pts, b.cell_uvs("roof", [(0, 0), (1, 0), (1, 1), (0, 1)]))
        b.face(list(reversed(pts)), b.cell_uvs("wood", [(0, 0), (1, 0), (1, 1), (0, 1)]))
    finish("well", b, [atlas_material("well", a)])


def cart():
    """A market cart: 3 m long, 1 m wide, its boards, wheels, a load of sacks and crates and a
    striped cloth over it, 1.6 m at the top."""
    C.reset()

    def stripes(u, v, x, y, base=C.flat((0.75, 0.70, 0.58), 0.05, 131)):
        return (0.62, 0.22, 0.15) if int(u * 6) % 2 else base(u, v, x, y)
    a = atlas_of([("board", C.planks((0.45, 0.30, 0.20), 3, seed=132)),
                  ("wood", C.planks((0.36, 0.24, 0.15), 1, seed=133, vertical=True)),
                  ("wheel", C.flat((0.30, 0.21, 0.14), 0.1, 134)),
                  ("cloth", stripes),
                  ("sack", C.panels((0.66, 0.58, 0.42), [("v", 0.8)], border=0.1, seed=135, dark=0.8)),
                  ("fruit", C.camo([(0.80, 0.45, 0.12), (0.62, 0.15, 0.10), (0.55, 0.60, 0.18)], seed=136, period=8))])
    b = C.Builder(a)
    L, W = 3.0, 1.0
    b.box((0, 0, 0.6), (L, W, 0.08), "board")
    for s in (-1, 1):
        b.box((0, s * (W / 2 - 0.03), 0.8), (L, 0.05, 0.35), "board")
        b.box((s * (L / 2 - 0.03), 0, 0.8), (0.05, W, 0.35), "board")
        b.tube((-0.4, s * (W / 2 + 0.08), 0.4), (-0.4, s * (W / 2 + 0.16), 0.4), 0.4, 0.4, "wheel", sides=10)
    b.tube((-0.4, -W / 2 - 0.2, 0.4), (-0.4, W / 2 + 0.2, 0.4), 0.04, 0.04, "wood", sides=6)
    for s in (-1, 1):
        b.box((L / 2 + 0.6, s * 0.3, 0.55), (1.4, 0.06, 0.06), "wood", m=rot(-8, "Y"))  # shafts
    b.box((1.4, 0, 0.25), (0.06, 0.06, 0.5), "wood")                                      # prop leg
    b.box((-0.7, -0.15, 0.8), (0.6, 0.5, 0.35), "fruit", top=(0.9, 0.9))
    b.box((0.3, 0.1, 0.85), (0.7, 0.6, 0.45), "sack", top=(0.8, 0.8))
    b.box((0.9, -0.2, 0.8), (0.4, 0.4, 0.35), "board")
    for x in (-L / 2 + 0.05, L / 2 - 0.05):
        for s in (-1, 1):
            b.box((x, s * (W / 2 - 0.05), 1.1), (0.05, 0.05, 1.0), "wood")
    for s in (-1, 1):
        pts = [(-L / 2 - 0.1, 0, 1.62), (L / 2 + 0.1, 0, 1.62), (L / 2 + 0.1, s * (W / 2 + 0.15), 1.45),
               (-L / 2 - 0.1, s * (W / 2 + 0.15), 1.45)]
        if s > 0:
            pts = list(reversed(pts))
        b.face(pts, b.cell_uvs("cloth", [(0, 0), (1, 0), (1, 1), (0, 1)]))
        b.face(list(reversed(pts)), b.cell_uvs("cloth", [(0, 0), (1, 0), (1, 1), (0, 1)]))
    finish("cart", b, [atlas_material("cart", a)])


def low_wall():
    """A dry-stone garden wall, 4 m long, 1.6 m high, 0.6 m thick."""
    C.reset()
    b = C.Builder()
    m0 = tiled_material("low_wall_stone", tex_stone(141))
    m1 = C.material("low_wall_cap", colour=(0.58, 0.52, 0.44), roughness=0.95)
    b.box((0, 0, 0.75), (4.0, 0.6, 1.5), None, world_uv=1.5, mat=0, top=(1.0, 0.85))
    b.box((0, 0, 1.55), (4.04, 0.56, 0.1), None, world_uv=1.0, mat=1)
    finish("low_wall", b, [m0, m1])


def tex_stone(seed):
    c = C.Canvas(256)
    c.fill((0, 0, 256, 256), C.bricks((0.64, 0.58, 0.48), (0.36, 0.33, 0.28), 6, 3, seed=seed, grain=0.3))
    return c


# ---------------------------------------------------------------------------------------------
# The yard's sign, the medic kit, the tutorial's crate.

def yard_sign():
    """A painted board on the north wall: a soldier's helmet over crossed rifles in a shield,
    yellow and black hazard edges; no words, so it reads in every language."""
    C.reset()
    W, H = 512, 256
    cv = C.Canvas(W, H)
    base = C.flat((0.86, 0.82, 0.68), 0.05, 151)
    olive, black, red = (0.26, 0.30, 0.18), (0.08, 0.08, 0.08), (0.62, 0.16, 0.12)

    def f(u, v, x, y):
        px, py = u * 2.0, v  # metres-ish: the board is twice as wide as high
        # Hazard border.
        if u < 0.04 or u > 0.96 or v < 0.08 or v > 0.92:
            return (0.85, 0.70, 0.10) if int((x + y) / 14) % 2 else black
        # Shield: a rounded-bottom outline around the middle.
        cx, cy = 1.0, 0.5
        dx, dy = px - cx, py - cy
        inside = abs(dx) < 0.32 and dy < 0.34 and (dy > -0.1 or dx * dx / 0.1 + (dy + 0.1) ** 2 / 0.06 < 1.0)
        edge = abs(dx) < 0.35 and dy < 0.37 and (dy > -0.1 or dx * dx / 0.12 + (dy + 0.1) ** 2 / 0.075 < 1.0)
        if edge and not inside:
            return black
        if inside:
            # Crossed rifles: two thick bars at +-35 degrees.
            for s in (-1, 1):
                a = math.radians(35 * s)
                along = dx * math.cos(a) + dy * math.sin(a)
                across = -dx * math.sin(a) + dy * math.cos(a)
                if abs(across) < 0.022 and abs(along) < 0.3:
                    return black
                if abs(across) < 0.04 and 0.18 < along * s * (1 if s > 0 else -1) < 0.3 and across * s < 0:
                    return black
            # Helmet: a dome over a brim, in olive.
            hy = dy - 0.08
            if hy > 0 and dx * dx + hy * hy * 1.6 < 0.03:
                return olive
            if abs(hy) < 0.018 and abs(dx) < 0.21:
                return olive
            return red if dy < -0.18 else (0.90, 0.86, 0.72)
        # Seven stars either side: the yard's number, without a word.
        for side in (-1, 1):
            for k in range(7):
                sx = cx + side * (0.5 + 0.06 * (k % 4))
                sy = 0.62 - 0.12 * (k // 4) - (0.06 if k % 2 else 0.0)
                if (px - sx) ** 2 + (py - sy) ** 2 < 0.022 ** 2:
                    return black
        return base(u, v, x, y)
    cv.fill((0, 0, W, H), f)
    img = cv.image("yard_sign")
    face = C.material("yard_sign", img, roughness=0.8, repeat=False)
    back = C.material("yard_sign_back", colour=(0.30, 0.28, 0.24), roughness=0.9)
    b = C.Builder()
    w, h, t = 4.0, 2.0, 0.06
    b.box((0, 0, h / 2), (w, t, h), None, cells={"-y": "skip"}, mat=0, world_uv=1.0)
    b.face([(-w / 2, -t / 2, 0), (w / 2, -t / 2, 0), (w / 2, -t / 2, h), (-w / 2, -t / 2, h)],
           [(0, 0), (1, 0), (1, 1), (0, 1)], mat=1)
    b.build("yard_sign", [back, face])
    C.report("yard_sign", b)
    C.export(os.path.join(C.out_dir(), "yard_sign.glb"), animations=False)


def medic_kit():
    """A first-aid bag: green, a white cross on the lid and the sides, a carrying handle."""
    C.reset()
    green = (0.16, 0.50, 0.28)

    def cross(u, v, x, y, base=C.flat(green, 0.05, 161)):
        if (abs(u - 0.5) < 0.11 and abs(v - 0.5) < 0.32) or (abs(v - 0.5) < 0.11 and abs(u - 0.5) < 0.32):
            return (0.95, 0.95, 0.92)
        return base(u, v, x, y)
    a = atlas_of([("cross", cross), ("body", C.panels(green, [("v", 0.85)], border=0.06, seed=162, dark=0.75)),
                  ("strap", C.flat((0.12, 0.12, 0.12), 0.05, 163)), ("zip", C.flat((0.55, 0.55, 0.52), 0.05, 164))])
    b = C.Builder(a)
    L, W, H = 0.42, 0.24, 0.2
    b.box((0, 0, H / 2), (L, W, H), "body", cells={"+z": "cross", "-y": "cross", "+y": "cross"}, top=(0.94, 0.9))
    b.box((0, 0, H * 0.72), (L + 0.006, W + 0.006, 0.012), "zip")
    for x in (-0.08, 0.08):
        b.box((x, 0, H + 0.02), (0.02, 0.03, 0.04), "strap")
    b.box((0, 0, H + 0.045), (0.18, 0.03, 0.015), "strap")
    finish("medic_kit", b, [atlas_material("medic_kit", a)])


def supply_crate():
    """The tutorial's supply crate, 0.9 m, olive with black stencil chevrons and rope handles;
    its lid opens on hinges at the back (clip "open")."""
    C.reset()
    olive = (0.34, 0.36, 0.22)

    def stencil(u, v, x, y, base=C.planks(olive, 4, seed=171, grain=0.1)):
        c = base(u, v, x, y)
        for k in range(3):
            d = abs(u - 0.5) - (v - 0.25 - 0.15 * k) * 1.0
            if 0.0 < d < 0.06 and abs(u - 0.5) < 0.3:
                return (0.08, 0.08, 0.07)
        return c
    a = atlas_of([("side", stencil), ("panel", C.planks(olive, 4, seed=172, grain=0.1)),
                  ("edge", C.planks(tuple(c * 0.8 for c in olive), 1, seed=173)),
                  ("metal", C.flat((0.22, 0.22, 0.2), 0.1, 174)),
                  ("inside", C.flat((0.25, 0.22, 0.15), 0.1, 175)),
                  ("rope", C.panels((0.62, 0.55, 0.38), [("u", 0.3), ("u", 0.6)], border=0.1, seed=176, dark=0.7))])
    b = C.Builder(a)
    s, wall, lid = 0.9, 0.04, 0.08
    h = s - lid
    # Open box: four walls and a floor, so the ammunition inside shows when the lid lifts.
    b.box((0, -s / 2 + wall / 2, h / 2), (s, wall, h), "side", "root", cells={"+y": "inside"})
    b.box((0, s / 2 - wall / 2, h / 2), (s, wall, h), "side", "root", cells={"-y": "inside"})
    b.box((-s / 2 + wall / 2, 0, h / 2), (wall, s - 2 * wall, h), "panel", "root", cells={"+x": "inside"})
    b.box((s / 2 - wall / 2, 0, h / 2), (wall, s - 2 * wall, h), "panel", "root", cells={"-x": "inside"})
    b.box((0, 0, 0.03), (s - 2 * wall, s - 2 * wall, 0.02), "inside", "root")
    for y in (-s / 2 - 0.01, s / 2 + 0.01):
        b.box((0, y, 0.05), (s + 0.02, 0.02, 0.1), "edge", "root")
        b.box((0, y, h - 0.05), (s + 0.02, 0.02, 0.1), "edge", "root")
    for x in (-s / 2 - 0.03, s / 2 + 0.03):
        b.tube((x, -0.15, h * 0.6), (x, 0.15, h * 0.6), 0.015, 0.015, "rope", "root", sides=6)
    b.box((0, 0, h + lid / 2), (s + 0.02, s + 0.02, lid), "panel", "lid", cells={"-z": "inside"})
    b.box((0, -s / 2 - 0.015, h + lid / 2), (0.1, 0.02, 0.12), "metal", "lid")            # latch
    for x in (-0.3, 0.3):
        b.box((x, s / 2 + 0.01, h), (0.1, 0.03, 0.04), "metal", "root")                   # hinges
    arm = C.armature("supply_crate", [("root", (0, 0, 0), (0, 0, 0.3), None),
                                      ("lid", (0, s / 2, h), (0, s / 2, h + 0.2), "root")])
    b.build("supply_crate", [atlas_material("supply_crate", a)], arm)
    C.report("supply_crate", b)
    an = C.Animator(arm)
    an.action("open", [(0, {}), (6, {"lid": ((-20, 0, 0), None)}), (15, {"lid": ((-115, 0, 0), None)}),
                       (20, {"lid": ((-105, 0, 0), None)})])
    C.export(os.path.join(C.out_dir(), "supply_crate.glb"))


def ammo_box():
    """A steel ammunition can, 0.3 x 0.25 x 0.45 m, olive, a handle on the lid."""
    C.reset()
    olive = (0.30, 0.33, 0.20)

    def marked(u, v, x, y, base=C.panels(olive, [], border=0.05, seed=181, dark=1.3)):
        if 0.3 < v < 0.38 and 0.15 < u < 0.85:
            return (0.80, 0.68, 0.20)
        return base(u, v, x, y)
    a = atlas_of([("side", marked), ("body", C.panels(olive, [], border=0.05, seed=182, dark=1.3)),
                  ("metal", C.flat((0.2, 0.2, 0.19), 0.1, 183))])
    b = C.Builder(a)
    W, D, H = 0.3, 0.45, 0.25
    b.box((0, 0, H / 2), (W, D, H), "body", cells={"+x": "side", "-x": "side"})
    b.box((0, 0, H + 0.01), (W - 0.03, D - 0.02, 0.02), "body")
    b.box((0, 0, H + 0.035), (0.03, 0.22, 0.02), "metal")
    b.box((0, -D / 2 - 0.01, H - 0.05), (0.08, 0.02, 0.06), "metal")
    finish("ammo_box", b, [atlas_material("ammo_box", a)])


ALL = {
    "wall_yard": wall_yard, "wall_depot": wall_depot, "wall_street": wall_street,
    "floor_yard": lambda: floor("floor_yard", tex_ground((0.58, 0.53, 0.41), 201, stones=0.3), 5.0),
    "floor_depot": lambda: floor("floor_depot", tex_slabs((0.50, 0.51, 0.52), 202), 5.0),
    "floor_street": lambda: floor("floor_street", tex_cobbles((0.56, 0.49, 0.40), 203), 3.0),
    "crate": crate, "crate_row": crate_row, "barrel": barrel, "sandbags": sandbags, "barrier": barrier, "block_wall": block_wall,
    "container": container, "shed": shed, "house": house, "well": well, "cart": cart, "low_wall": low_wall,
    "yard_sign": yard_sign, "medic_kit": medic_kit, "supply_crate": supply_crate, "ammo_box": ammo_box,
}


def main():
    names = C.args()[1:] or list(ALL)
    for n in names:
        ALL[n]()


main()
