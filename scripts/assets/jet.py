# The air strike's jet, a single-seat ground-attack plane in two-tone grey, and the bomb it drops.
# Writes jet.glb and bomb.glb. The nose points ahead (-Y in Blender, +Z in the file).
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import common as C

GREY = [(0.46, 0.49, 0.52), (0.36, 0.39, 0.42)]


def paint():
    a = C.Atlas(512, 4)
    a.add("skin", C.camo([GREY[0], GREY[1]], seed=301, period=3, grain=0.04))
    a.add("panel", C.panels(GREY[0], [("u", 0.33), ("u", 0.66), ("v", 0.5)], border=0.02, seed=302, dark=0.82))
    a.add("dark", C.flat((0.16, 0.17, 0.18), 0.05, 303))
    a.add("glass", C.flat((0.12, 0.16, 0.20), 0.03, 304))
    a.add("nozzle", C.panels((0.25, 0.23, 0.21), [("u", 0.25), ("u", 0.5), ("u", 0.75)], border=0.04, seed=305, dark=0.6))

    def roundel(u, v, x, y, base=C.camo([GREY[0], GREY[1]], seed=306, period=3)):
        d = math.hypot(u - 0.5, v - 0.5)
        if d < 0.12:
            return (0.85, 0.82, 0.75)
        if d < 0.3:
            return (0.20, 0.26, 0.22)
        if d < 0.36:
            return (0.85, 0.82, 0.75)
        return base(u, v, x, y)
    a.add("roundel", roundel)
    a.add("bomb", C.panels((0.30, 0.33, 0.22), [("v", 0.8)], border=0.05, seed=307, dark=0.7))
    a.add("band", C.flat((0.75, 0.62, 0.15), 0.05, 308))
    # Undersides a paler grey, as a ground-attack plane is painted against the sky.
    a.add("belly", C.panels((0.62, 0.64, 0.66), [("u", 0.33), ("u", 0.66)], border=0.02, seed=309, dark=0.85))
    return a


def ring(y, rx, rz, zc=0.0, n=8):
    return [(math.cos((i + 0.5) / n * 2 * math.pi) * rx, y, zc + math.sin((i + 0.5) / n * 2 * math.pi) * rz)
            for i in range(n)]


def jet():
    C.reset()
    a = paint()
    b = C.Builder(a)
    # Fuselage from the tail (+Y) to the nose (-Y).
    stations = [(6.2, 0.55, 0.55, 0.1), (5.0, 0.75, 0.8, 0.1), (2.0, 0.85, 0.95, 0.1), (-1.5, 0.8, 0.9, 0.15),
                (-3.5, 0.6, 0.75, 0.2), (-5.5, 0.3, 0.35, 0.1), (-6.6, 0.05, 0.05, 0.05)]
    rings = [ring(y, rx, rz, zc) for y, rx, rz, zc in stations]
    b.loft(rings, "skin", cap_bottom=True, cap_top=True)
    # Canopy.
    b.loft([ring(y, rx, rz, zc, 6) for y, rx, rz, zc in
            [(-0.3, 0.3, 0.2, 0.85), (-1.5, 0.42, 0.45, 0.9), (-2.8, 0.35, 0.35, 0.85), (-3.6, 0.1, 0.1, 0.75)]],
           "glass")
    # Wings: swept, thin, with a roundel on top.
    quad = [(0, 0), (1, 0), (1, 1), (0, 1)]

    def slab(top, thick, top_cell, bottom_cell, edge_cell):
        """A flat plate: its top face, its bottom `thick` below, and the edges between."""
        bot = [(x, y, z - thick) for x, y, z in top]
        cx = sum(p[0] for p in top) / 4
        cy = sum(p[1] for p in top) / 4
        b.face(top, b.cell_uvs(top_cell, quad), facing=(0, 0, 1))
        b.face(bot, b.cell_uvs(bottom_cell, quad), facing=(0, 0, -1))
        for i in range(4):
            j = (i + 1) % 4
            mx, my = (top[i][0] + top[j][0]) / 2 - cx, (top[i][1] + top[j][1]) / 2 - cy
            b.face([top[i], bot[i], bot[j], top[j]], b.cell_uvs(edge_cell, quad), facing=(mx, my, 0))

    for s in (-1, 1):
        root_le, root_te, tip_le, tip_te = -1.0, 2.6, 1.6, 3.3
        span = 5.2
        slab([(s * 0.7, root_le, 0.12), (s * span, tip_le, 0.05), (s * span, tip_te, 0.05), (s * 0.7, root_te, 0.12)],
             0.16, "roundel", "belly", "dark")
        # Pylon under each wing.
        b.box((s * 2.6, 1.2, -0.25), (0.12, 1.2, 0.2), "dark")
        # Tailplanes.
        slab([(s * 0.5, 4.6, 0.2), (s * 2.4, 5.9, 0.2), (s * 2.4, 6.5, 0.2), (s * 0.5, 6.3, 0.2)], 0.08,
             "panel", "belly", "dark")
        # Intakes beside the cockpit.
        b.box((s * 0.85, -0.6, -0.05), (0.4, 1.6, 0.6), "panel", top=(0.9, 1.0), cells={"-y": "dark"})
    # Fin.
    fin_l = [(0.04, 3.8, 0.7), (0.04, 6.2, 0.6), (0.04, 6.8, 2.6), (0.04, 5.8, 2.6)]
    fin_r = [(-0.04, y, z) for _, y, z in fin_l]
    b.face(fin_l, b.cell_uvs("panel", quad), facing=(1, 0, 0))
    b.face(fin_r, b.cell_uvs("panel", quad), facing=(-1, 0, 0))
    for i in range(4):
        j = (i + 1) % 4
        my, mz = (fin_l[i][1] + fin_l[j][1]) / 2 - 5.6, (fin_l[i][2] + fin_l[j][2]) / 2 - 1.6
        b.face([fin_l[i], fin_l[j], fin_r[j], fin_r[i]], b.cell_uvs("dark", quad), facing=(0, my, mz))
    # Nozzle.
    b.tube((0, 6.1, 0.1), (0, 6.9, 0.1), 0.55, 0.45, "nozzle", sides=10, caps=(False, True))
    b.tube((0, 6.9, 0.1), (0, 6.88, 0.1), 0.4, 0.4, "dark", sides=10, caps=(False, True))
    # Nose probe.
    b.tube((0, -6.5, 0.05), (0, -7.6, 0.05), 0.03, 0.02, "dark", sides=6)
    mat = C.material("jet", a.canvas.image("jet"), roughness=0.6, repeat=False)
    b.build("jet", [mat])
    C.report("jet", b)
    C.export(os.path.join(C.out_dir(), "jet.glb"), animations=False)


def bomb():
    C.reset()
    a = paint()
    b = C.Builder(a)
    # A 250 kg bomb, 2.2 m, nose ahead.
    stations = [(1.1, 0.08), (0.7, 0.17), (-0.4, 0.18), (-0.9, 0.12), (-1.1, 0.03)]
    rings = [ring(y, r, r, 0.0, 10) for y, r in stations]
    b.loft(rings, "bomb", cap_bottom=True, cap_top=True)
    b.tube((0, -0.7, 0), (0, -0.75, 0), 0.185, 0.185, "band", sides=10, caps=(False, False))
    for k in range(4):
        ang = math.radians(45 + 90 * k)
        dx, dz = math.cos(ang), math.sin(ang)
        b.box((dx * 0.17, 1.0, dz * 0.17), (0.02, 0.35, 0.24), "dark",
              m=C.Matrix.Rotation(math.radians(45 + 90 * k), 4, "Y"))
    mat = C.material("bomb", a.canvas.image("bomb"), roughness=0.6, repeat=False)
    b.build("bomb", [mat])
    C.report("bomb", b)
    C.export(os.path.join(C.out_dir(), "bomb.glb"), animations=False)


jet()
bomb()
