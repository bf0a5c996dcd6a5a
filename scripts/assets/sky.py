# A sky for every arena: a sphere seen from inside, painted from the arena's own light (the
# horizon's and the zenith's colours, the cloud cover, where the sun stands) with a far skyline of
# its own (the yard's hills and trees, the depot's sheds and cranes, the street's village roofs).
# Reads data/arenas.toml, so a changed light paints a new sky. Writes sky_<arena>.glb.
import math
import os
import sys
import tomllib

sys.path.insert(0, os.path.dirname(__file__))
import common as C

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")


# Where the depot's dock cranes stand round the horizon (azimuth 0..1); each has a mast and a jib.
CRANES = (0.13, 0.41, 0.77)


def crane_jib(u, v):
    """Whether (u, v) lies on a crane's jib or its counterweight arm."""
    for c in CRANES:
        if -0.012 < u - c < 0.045 and 0.5 + 0.08 < v < 0.5 + 0.086:
            return True
        if -0.014 < u - c < -0.006 and 0.5 + 0.074 < v < 0.5 + 0.086:
            return True
        # Stays from the mast's top to the jib's tip.
        if 0 < u - c < 0.045 and abs((v - 0.5 - 0.092) + (u - c) * 0.2) < 0.0012:
            return True
    return False


def skyline_height(kind, u, seed):
    """The skyline's height above the horizon (in the picture's v) at azimuth u (0..1)."""
    n1, n2 = C.Noise(seed, 12), C.Noise(seed + 1, 48)
    if kind == "yard":
        h = 0.015 + 0.035 * C.fbm([n1, n2], u, 0.3)
        tree = n2.at(u * 3 % 1.0, 0.7)
        return h + (0.012 * tree if tree > 0.55 else 0.0)
    if kind == "depot":
        k = int(u * 90)
        r = C.Noise(seed + 2, 97).at(k / 97.0, 0.5)
        h = 0.008 + (0.03 * r if r > 0.45 else 0.004)
        for c in CRANES:
            if abs(u - c) < 0.0018:
                h = max(h, 0.09)
        return h
    # Village roofs: blocks with flat tops and the odd pitched roof, hills behind.
    k = int(u * 140)
    r = C.Noise(seed + 3, 141).at(k / 141.0, 0.5)
    hills = 0.01 + 0.025 * C.fbm([n1], u, 0.6)
    house = 0.012 + 0.02 * r if r > 0.35 else 0.0
    return max(hills, house)


def paint_sky(name, light, size=(1024, 512)):
    W, H = size
    cv = C.Canvas(W, H)
    horizon, zenith = light["horizon"], light["zenith"]
    ground = tuple(0.5 * g + 0.5 * h * 0.8 for g, h in zip(light["ground_ambient"], horizon))
    sun_c = light["sun_colour"]
    cover = light.get("clouds", 0.5)
    gx, gy, gz = light["sun_direction"]
    # The game's axes to the sphere's: its x is mirrored, Blender's -Y is the front.
    bx, by, bz = -gx, -gz, gy
    ln = math.sqrt(bx * bx + by * by + bz * bz)
    bx, by, bz = bx / ln, by / ln, bz / ln
    seed = sum(ord(c) for c in name)
    clouds = [C.Noise(seed, 6), C.Noise(seed + 1, 12), C.Noise(seed + 2, 24), C.Noise(seed + 3, 48)]
    silhouette = [skyline_height(name, (x + 0.5) / W, seed) for x in range(W)]
    far = tuple(h * 0.82 + z * 0.08 for h, z in zip(horizon, zenith))
    dark_cloud = tuple(c * 0.72 for c in horizon)

    def f(u, v, x, y):
        el = (v - 0.5) * math.pi
        az = u * 2 * math.pi
        dx, dy, dz = math.cos(az) * math.cos(el), math.sin(az) * math.cos(el), math.sin(el)
        if v < 0.5:
            t = min(1.0, (0.5 - v) * 8)
            return C.mix(horizon, ground, t)
        if v < 0.5 + silhouette[x] or (name == "depot" and crane_jib(u, v)):
            depth = min(1.0, (v - 0.5) / max(1e-4, silhouette[x]))
            return C.mix(far, tuple(c * 0.9 for c in far), depth)
        t = min(1.0, (v - 0.5) * 2.2) ** 0.7
        col = C.mix(horizon, zenith, t)
        # Clouds, thinner toward the horizon, lit on the sun's side.
        cu = u
        cv_ = min(1.0, (v - 0.5) * 2)
        k = C.fbm(clouds, cu, cv_ * 0.5)
        threshold = 1.0 - cover * 0.55
        if k > threshold - 0.08:
            a = min(1.0, (k - threshold + 0.08) / 0.16) * min(1.0, (v - 0.5) * 12)
            sun_dot = max(0.0, dx * bx + dy * by + dz * bz)
            lit = C.mix(dark_cloud, tuple(min(1.0, 0.8 + 0.25 * s) for s in sun_c), 0.5 + 0.5 * sun_dot)
            if cover > 0.8:
                lit = C.mix(lit, dark_cloud, 0.35)
            col = C.mix(col, lit, a * 0.9)
        # The sun's disc and glow.
        d = dx * bx + dy * by + dz * bz
        if d > 0.9995:
            return C.mix(sun_c, (1, 1, 1), 0.5) if cover < 0.85 else C.mix(col, (1, 1, 1), 0.35)
        glow = max(0.0, d - 0.96) / 0.04
        if glow > 0:
            col = C.mix(col, sun_c, glow * glow * (0.6 if cover < 0.85 else 0.2))
        return col
    cv.fill((0, 0, W, H), f)
    return cv


def sphere(b, segments=32, rings=16):
    """A unit sphere whose faces look inward, its UVs the picture's azimuth and elevation."""
    def p(i, j):
        az = i / segments * 2 * math.pi
        el = (j / rings - 0.5) * math.pi
        return (math.cos(az) * math.cos(el), math.sin(az) * math.cos(el), math.sin(el))
    for j in range(rings):
        for i in range(segments):
            a, bq, c, d = p(i, j), p(i + 1, j), p(i + 1, j + 1), p(i, j + 1)
            uv = [(i / segments, j / rings), ((i + 1) / segments, j / rings),
                  ((i + 1) / segments, (j + 1) / rings), (i / segments, (j + 1) / rings)]
            pts = [a, bq, c, d]
            if j == 0:
                pts, uv = [a, c, d], [uv[0], uv[2], uv[3]]
                uv[0] = ((i + 0.5) / segments, 0.0)
            elif j == rings - 1:
                pts, uv = [a, bq, d], [uv[0], uv[1], uv[3]]
                uv[2] = ((i + 0.5) / segments, 1.0)
            b.face(list(reversed(pts)), list(reversed(uv)))


def main():
    with open(os.path.join(ROOT, "data", "arenas.toml"), "rb") as fh:
        arenas = tomllib.load(fh)["arena"]
    wanted = C.args()[1:]
    for arena in arenas:
        name = arena["name"]
        if wanted and name not in wanted:
            continue
        C.reset()
        img = paint_sky(name, arena["light"]).image(f"sky_{name}")
        mat = C.material(f"sky_{name}", img, roughness=1.0, repeat=True)
        b = C.Builder()
        sphere(b)
        b.build(f"sky_{name}", [mat])
        C.report(f"sky_{name}", b)
        C.export(os.path.join(C.out_dir(), f"sky_{name}.glb"), animations=False)


main()
