# The player's six weapons as he holds them, with his gloved hands and sleeves, and their clips.
# Writes weapon_<kind>.glb for every kind. The eye is the origin; the weapon points ahead.
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import common as C
from mathutils import Matrix, Vector

STEEL = (0.21, 0.22, 0.23)
PARK = (0.33, 0.34, 0.32)
POLY = (0.15, 0.15, 0.14)
WOOD = (0.45, 0.27, 0.14)
OLIVE = (0.33, 0.33, 0.22)
SAND = (0.62, 0.55, 0.41)
SLEEVE = [(0.32, 0.34, 0.22), (0.22, 0.24, 0.15), (0.42, 0.38, 0.26), (0.14, 0.14, 0.10)]


def rot(deg, axis="X"):
    return Matrix.Rotation(math.radians(deg), 4, axis)


def paint(kind):
    a = C.Atlas(512, 4)
    a.add("steel", C.panels(STEEL, [], border=0.05, seed=2, grain=0.07, dark=1.6))
    a.add("park", C.panels(PARK, [], border=0.05, seed=3, grain=0.09, dark=1.4))
    a.add("poly", C.panels(POLY, [], border=0.05, seed=4, grain=0.05, dark=1.8))
    a.add("wood", C.planks(WOOD, 1, seed=5, grain=0.25))
    a.add("olive", C.panels(OLIVE, [], border=0.05, seed=6, grain=0.06, dark=1.3))
    a.add("sand", C.panels(SAND, [], border=0.05, seed=7, grain=0.06, dark=0.8))
    # Coyote-brown gloves, so the hands stand out against the dark metal.
    a.add("glove", C.panels((0.46, 0.37, 0.26), [], border=0.06, seed=8, grain=0.06, dark=0.75))
    a.add("knuckle", C.panels((0.36, 0.29, 0.20), [("v", 0.5)], border=0.06, seed=9, grain=0.06, dark=0.7))
    a.add("sleeve", C.camo(SLEEVE, seed=10, period=3))
    a.add("cuff", C.panels((0.22, 0.24, 0.16), [("u", 0.5)], border=0.1, seed=11, dark=0.7))
    a.add("glass", C.flat((0.10, 0.16, 0.22), 0.02, 12))
    a.add("brass", C.panels((0.72, 0.55, 0.25), [("u", 0.25), ("u", 0.5), ("u", 0.75)], border=0.08, seed=13, dark=0.6))
    a.add("rail", C.panels(STEEL, [("u", 0.2), ("u", 0.4), ("u", 0.6), ("u", 0.8)], border=0.08, seed=14, dark=0.5))
    a.add("skin", C.flat((0.78, 0.58, 0.45), 0.04, 15))
    return a


def section(y, w, top, bottom):
    """A rectangular section across the weapon at `y`, wound for a loft running toward -Y."""
    return [(w / 2, y, bottom), (w / 2, y, top), (-w / 2, y, top), (-w / 2, y, bottom)]


class Gun:
    """One weapon's parts, in its own axes: the origin is where the right hand grips, the barrel
    points -Y, up is +Z. Parts name the bone they follow."""

    def __init__(self, b):
        self.b = b

    def box(self, c, s, cell, bone="weapon", **kw):
        self.b.box(c, s, cell, bone, **kw)

    def tube(self, p0, p1, r0, r1, cell, bone="weapon", **kw):
        self.b.tube(p0, p1, r0, r1, cell, bone, **kw)

    def stock(self, sections, cell, bone="weapon"):
        """A shaped stock from the butt forward: (y, width, top, bottom) a section."""
        self.b.loft([section(*x) for x in sections], cell, bone)


# Each weapon: where its grip sits before the eye, where the left hand holds it, its magazine,
# moving part, muzzle, ejection port and sight (all in its own axes), and its parts.

def pistol(g):
    g.box((0, -0.07, 0.058), (0.03, 0.19, 0.034), "steel", "bolt")               # slide
    g.box((0, -0.165, 0.078), (0.006, 0.008, 0.01), "steel", "bolt")             # front sight
    g.box((0, 0.02, 0.078), (0.022, 0.01, 0.01), "steel", "bolt")                # rear sight
    g.box((0, -0.06, 0.028), (0.027, 0.17, 0.026), "poly")                       # frame
    g.box((0, 0.005, -0.035), (0.03, 0.05, 0.11), "poly", m=rot(-14))           # grip
    g.box((0, -0.045, -0.005), (0.008, 0.05, 0.008), "poly")                     # trigger guard
    g.box((0, -0.07, 0.0), (0.008, 0.008, 0.03), "poly")
    g.box((0, 0.012, -0.094), (0.026, 0.042, 0.012), "steel", "mag", m=rot(-14))  # magazine base
    g.tube((0, -0.16, 0.052), (0, -0.17, 0.052), 0.007, 0.007, "steel", "bolt", sides=6)


def smg(g):
    g.box((0, -0.08, 0.045), (0.045, 0.30, 0.065), "steel")                     # receiver
    g.box((0, -0.08, 0.085), (0.016, 0.22, 0.014), "rail")                       # top rail
    g.box((0, 0.01, 0.093), (0.03, 0.03, 0.025), "steel")                        # rear sight
    g.box((0, -0.2, 0.093), (0.01, 0.02, 0.03), "steel")                         # front sight
    g.box((0, 0.0, -0.035), (0.034, 0.05, 0.1), "poly", m=rot(-12))             # grip
    g.box((0, -0.085, -0.07), (0.03, 0.04, 0.18), "steel", "mag", m=rot(6))     # magazine
    g.box((0, -0.19, 0.03), (0.05, 0.1, 0.05), "poly")                           # handguard
    g.tube((0, -0.24, 0.045), (0, -0.33, 0.045), 0.013, 0.013, "steel", sides=8)  # barrel
    g.box((0.0, 0.12, 0.055), (0.01, 0.2, 0.014), "steel")                       # stock struts
    g.box((0.0, 0.12, 0.01), (0.01, 0.2, 0.012), "steel")
    g.box((0.0, 0.22, 0.03), (0.035, 0.02, 0.09), "poly")                        # butt pad
    g.box((0.03, -0.05, 0.055), (0.012, 0.02, 0.012), "steel", "bolt")           # cocking knob


def rifle(g):
    g.box((0, -0.05, 0.045), (0.052, 0.3, 0.075), "park")                       # receiver
    g.box((0, -0.05, 0.092), (0.02, 0.26, 0.018), "rail")                        # top rail
    g.box((0, 0.03, 0.106), (0.026, 0.035, 0.012), "steel")                      # rear sight base
    for x in (-0.009, 0.009):
        g.box((x, 0.035, 0.122), (0.005, 0.012, 0.022), "steel")                 # its aperture
    g.box((0, -0.33, 0.105), (0.022, 0.02, 0.012), "steel")                      # front sight base
    for x in (-0.008, 0.008):
        g.box((x, -0.33, 0.12), (0.004, 0.012, 0.022), "steel")                  # its ears
    g.box((0, -0.33, 0.118), (0.003, 0.006, 0.018), "steel")                     # and post
    g.box((-0.027, -0.03, 0.05), (0.004, 0.07, 0.025), "poly")                   # ejection port
    g.stock([(0.33, 0.046, 0.085, -0.045), (0.25, 0.044, 0.08, -0.03), (0.14, 0.04, 0.075, 0.0),
             (0.08, 0.042, 0.08, 0.01)], "poly")                                   # stock
    g.box((0, 0.34, 0.02), (0.05, 0.02, 0.135), "poly")                          # butt pad
    g.box((0, 0.11, 0.075), (0.04, 0.08, 0.02), "poly")                          # cheek rest
    g.box((0, 0.012, -0.04), (0.034, 0.05, 0.1), "poly", m=rot(-16))            # grip
    g.box((0, -0.025, -0.005), (0.008, 0.06, 0.008), "park")                     # trigger guard
    g.box((0, -0.115, -0.04), (0.03, 0.07, 0.1), "park", "mag", m=rot(8))       # magazine, upper
    g.box((0, -0.135, -0.125), (0.029, 0.07, 0.08), "park", "mag", m=rot(22))   # and its curve
    g.box((0, -0.32, 0.045), (0.062, 0.26, 0.066), "poly")                       # handguard
    for z, w in ((0.08, 0.02), (0.01, 0.02)):
        g.box((0, -0.32, z), (w, 0.24, 0.012), "rail")
    g.tube((0, -0.45, 0.045), (0, -0.6, 0.045), 0.011, 0.011, "steel", sides=8)  # barrel
    g.tube((0, -0.6, 0.045), (0, -0.65, 0.045), 0.016, 0.016, "steel", sides=8)  # flash hider
    g.box((0.032, -0.03, 0.055), (0.012, 0.05, 0.014), "steel", "bolt")          # charging handle


def shotgun(g):
    g.box((0, -0.04, 0.04), (0.05, 0.24, 0.07), "steel")                        # receiver
    g.stock([(0.29, 0.045, 0.06, -0.07), (0.2, 0.043, 0.055, -0.045), (0.09, 0.036, 0.05, -0.01),
             (0.07, 0.04, 0.06, 0.0)], "wood")                                     # stock
    g.box((0, 0.3, -0.005), (0.05, 0.02, 0.135), "poly")                         # butt pad
    g.box((0, 0.035, -0.035), (0.034, 0.06, 0.09), "wood", m=rot(-22))          # wrist
    g.box((0, -0.02, -0.003), (0.008, 0.06, 0.008), "steel")
    g.tube((0, -0.16, 0.055), (0, -0.72, 0.055), 0.015, 0.015, "steel", sides=8)  # barrel
    g.tube((0, -0.16, 0.02), (0, -0.66, 0.02), 0.013, 0.013, "steel", sides=8)   # magazine tube
    g.tube((0, -0.3, 0.02), (0, -0.48, 0.02), 0.026, 0.026, "wood", "bolt", sides=8)  # pump
    g.box((0, -0.7, 0.075), (0.008, 0.012, 0.012), "brass")                       # bead sight
    g.box((0, -0.06, 0.08), (0.02, 0.16, 0.01), "rail")


def sniper(g):
    g.box((0, -0.04, 0.04), (0.048, 0.22, 0.06), "steel")                       # action
    g.stock([(0.28, 0.05, 0.075, -0.07), (0.2, 0.05, 0.085, -0.05), (0.12, 0.048, 0.085, -0.02),
             (0.07, 0.04, 0.05, -0.02), (0.03, 0.05, 0.06, 0.0)], "olive")         # stock, cheek piece
    g.box((0, 0.29, 0.0), (0.054, 0.02, 0.15), "poly")                           # butt pad
    g.box((0, 0.02, -0.035), (0.035, 0.06, 0.09), "olive", m=rot(-18))          # grip
    g.box((0, -0.28, 0.015), (0.05, 0.34, 0.055), "olive", top=(0.9, 1.0))     # fore-end
    g.box((0, -0.09, -0.02), (0.03, 0.07, 0.05), "steel", "mag")                 # magazine
    g.tube((0, -0.45, 0.045), (0, -0.92, 0.045), 0.013, 0.01, "steel", sides=8)  # barrel
    g.tube((0, -0.92, 0.045), (0, -0.97, 0.045), 0.016, 0.016, "steel", sides=8)  # brake
    # Scope with its mounts and bells.
    g.tube((0, 0.06, 0.105), (0, -0.22, 0.105), 0.018, 0.018, "steel", sides=10)
    g.tube((0, 0.1, 0.105), (0, 0.06, 0.105), 0.024, 0.02, "steel", sides=10)
    g.tube((0, -0.22, 0.105), (0, -0.28, 0.105), 0.02, 0.028, "steel", sides=10, caps=(True, False))
    g.tube((0, -0.279, 0.105), (0, -0.28, 0.105), 0.026, 0.026, "glass", sides=10, caps=(False, True))
    g.tube((0, 0.101, 0.105), (0, 0.1, 0.105), 0.022, 0.022, "glass", sides=10, caps=(False, True))
    g.tube((0, -0.08, 0.128), (0, -0.08, 0.15), 0.01, 0.01, "steel", sides=6)   # turret
    for y in (0.0, -0.15):
        g.box((0, y, 0.08), (0.024, 0.02, 0.03), "steel")
    g.tube((0.03, 0.02, 0.06), (0.07, 0.03, 0.05), 0.005, 0.005, "steel", "bolt", sides=6)  # bolt handle
    g.box((0.075, 0.03, 0.05), (0.016, 0.016, 0.016), "steel", "bolt")
    g.box((0, -0.4, -0.02), (0.012, 0.2, 0.012), "park")                          # bipod, folded
    g.box((0.018, -0.4, -0.02), (0.012, 0.2, 0.012), "park")


def machine_gun(g):
    g.box((0, -0.03, 0.045), (0.075, 0.34, 0.09), "park")                       # receiver
    g.box((0, -0.05, 0.1), (0.07, 0.18, 0.02), "steel")                          # feed cover
    g.box((0, 0.0, 0.13), (0.012, 0.1, 0.02), "steel")                           # carry handle
    g.box((0, 0.2, 0.03), (0.05, 0.24, 0.09), "poly", top=(1.0, 1.0))          # stock
    g.box((0, 0.33, 0.02), (0.055, 0.02, 0.13), "poly")
    g.box((0, 0.01, -0.04), (0.036, 0.05, 0.1), "poly", m=rot(-14))             # grip
    g.box((0.075, -0.08, -0.02), (0.08, 0.12, 0.12), "olive", "mag")            # belt box
    g.box((0.075, -0.08, 0.045), (0.084, 0.124, 0.012), "olive", "mag")
    g.box((0.04, -0.08, 0.05), (0.03, 0.03, 0.02), "brass", "mag")               # the belt
    g.box((0, -0.26, 0.04), (0.06, 0.14, 0.07), "poly")                          # handguard
    g.tube((0, -0.33, 0.045), (0, -0.6, 0.045), 0.024, 0.024, "rail", sides=8)   # barrel shroud
    g.tube((0, -0.6, 0.045), (0, -0.7, 0.045), 0.013, 0.016, "steel", sides=8)   # barrel, hider
    g.box((0, -0.6, 0.09), (0.01, 0.02, 0.04), "steel")                          # front sight
    g.box((0.015, -0.55, -0.05), (0.01, 0.012, 0.16), "steel", m=rot(-60))      # bipod legs
    g.box((-0.015, -0.55, -0.05), (0.01, 0.012, 0.16), "steel", m=rot(-60))
    g.box((-0.045, -0.02, 0.06), (0.014, 0.03, 0.014), "steel", "bolt")          # cocking handle


WEAPONS = {
    # grip before the eye, the grip's middle, size (across, front to back) and lean, the left hand
    # and the bottom and half width of what it holds, magazine, moving part's travel, muzzle,
    # port, sight.
    "pistol": dict(build=pistol, grip_at=(0, 0.005, -0.035), grip_size=(0.03, 0.05), grip_tilt=14, grip=(-0.120, -0.40, -0.120), left=(0.012, 0.01, -0.045), two_hand=True, yaw=9.0,
                   mag=(0, 0.005, -0.05), travel=0.035, muzzle=(0, -0.17, 0.052), eject=(-0.016, -0.03, 0.06),
                   sight=(0, 0.0, 0.085), kick=7, fire=6),
    "smg": dict(build=smg, grip_at=(0, 0.0, -0.035), grip_size=(0.034, 0.05), grip_tilt=12, fore=(0.005, 0.025), grip=(-0.150, -0.38, -0.165), left=(0, -0.19, 0.0), mag=(0, -0.085, -0.07),
                travel=0.05, muzzle=(0, -0.33, 0.045), eject=(-0.025, -0.05, 0.06), sight=(0, 0.0, 0.1),
                kick=3, fire=3),
    "rifle": dict(build=rifle, grip_at=(0, 0.012, -0.04), grip_size=(0.034, 0.05), grip_tilt=16, fore=(0.012, 0.031), grip=(-0.155, -0.36, -0.170), left=(0, -0.30, 0.005), mag=(0, -0.12, -0.07),
                  travel=0.06, muzzle=(0, -0.65, 0.045), eject=(-0.028, -0.04, 0.055), sight=(0, 0.03, 0.12),
                  kick=4, fire=4),
    "shotgun": dict(build=shotgun, grip_at=(0, 0.035, -0.035), grip_size=(0.034, 0.06), grip_tilt=22, fore=(-0.006, 0.026), grip=(-0.155, -0.34, -0.170), left=(0, -0.39, 0.0), mag=(0, -0.3, 0.02),
                    travel=0.09, muzzle=(0, -0.72, 0.055), eject=(-0.027, -0.05, 0.05), sight=(0, -0.1, 0.085),
                    kick=10, fire=15, pump=True),
    "sniper": dict(build=sniper, grip_at=(0, 0.02, -0.035), grip_size=(0.035, 0.06), grip_tilt=18, fore=(-0.0125, 0.025), grip=(-0.155, -0.34, -0.165), left=(0, -0.3, -0.015), mag=(0, -0.09, -0.02),
                   travel=0.07, muzzle=(0, -0.97, 0.045), eject=(-0.026, -0.05, 0.06), sight=(0, 0.1, 0.105),
                   kick=9, fire=18, bolt_action=True),
    "machine_gun": dict(build=machine_gun, grip_at=(0, 0.01, -0.04), grip_size=(0.036, 0.05), grip_tilt=14, fore=(0.005, 0.03), grip=(-0.160, -0.35, -0.180), left=(0, -0.26, 0.0),
                        mag=(0.075, -0.08, -0.02), travel=0.07, muzzle=(0, -0.7, 0.045),
                        eject=(-0.04, -0.05, 0.04), sight=(0, 0.0, 0.14), kick=3, fire=3),
}


def limb(b, pts, radii, cell, bone, sides=6, root=False, tip=True, ref=(0, 0, 1)):
    """A round part through `pts` (a finger, a wrist, a sleeve): a ring of `sides` corners at each
    point, of radius `radii[i]` (or (across, up) for an oval), turned along the part's path so it
    bends without twisting; its tip closed, its root too if asked."""
    pts = [Vector(p) for p in pts]
    dirs = []
    for i in range(len(pts)):
        if i == 0:
            d = pts[1] - pts[0]
        elif i == len(pts) - 1:
            d = pts[-1] - pts[-2]
        else:
            d = (pts[i + 1] - pts[i]).normalized() + (pts[i] - pts[i - 1]).normalized()
        dirs.append(d.normalized())
    u = dirs[0].cross(Vector(ref))
    if u.length < 1e-6:
        u = dirs[0].cross(Vector((1, 0, 0)))
    rings = []
    for p, d, r in zip(pts, dirs, radii):
        u = (u - d * u.dot(d)).normalized()
        w = d.cross(u)
        ra, rb = r if isinstance(r, tuple) else (r, r)
        ring = []
        for k in range(sides):
            t = (k + 0.5) / sides * 2 * math.pi
            ring.append(tuple(p + u * (math.cos(t) * ra) + w * (math.sin(t) * rb)))
        rings.append(ring)
    b.loft(rings, cell, bone, cap_bottom=root, cap_top=tip)


def slab(b, along, sections, cell, bone):
    """A flat part with bevelled edges (the back of a hand, a palm): `sections` are
    (place along `along`, half width, half thickness) at points given by a function
    `along(t, x, z)` -> point, x across the part and z through it."""
    rings = []
    for t, hw, ht in sections:
        c = min(hw, ht) * 0.45
        corners = [(hw, -ht + c), (hw, ht - c), (hw - c, ht), (-hw + c, ht), (-hw, ht - c), (-hw, -ht + c),
                   (-hw + c, -ht), (hw - c, -ht)]
        rings.append([tuple(along(t, x, z)) for x, z in corners])
    b.loft(rings, cell, bone)


def finger(b, pts, r, bone, cell="glove"):
    """A gloved finger from its knuckle through its joints to its tip: the knuckle and the joints
    a little thicker than the bones between, the tip rounded."""
    pts = [Vector(p) for p in pts]
    path, radii = [pts[0]], [r * 1.12]
    for i in range(1, len(pts)):
        a, c = pts[i - 1], pts[i]
        path += [a.lerp(c, 0.5), c]
        radii += [r * 0.94, r * (1.06 if i < len(pts) - 1 else 0.9)]
    tip = pts[-1] + (pts[-1] - pts[-2]).normalized() * r * 0.6
    path.append(tip)
    radii.append(r * 0.45)
    limb(b, path, radii, cell, bone, sides=6, root=True)


def sleeve(b, wrist, toward, bone, glove_r=0.032):
    """The glove's cuff from the wrist, the sleeve's rolled cuff over it, and the sleeve running
    back out of the view along `toward`."""
    d = Vector(toward).normalized()
    w = Vector(wrist)
    limb(b, [w - d * 0.012, w + d * 0.025, w + d * 0.05], [(glove_r * 0.95, glove_r * 0.8), glove_r * 1.05,
                                                          glove_r * 1.2], "glove", bone, sides=10, root=True)
    limb(b, [w + d * 0.042, w + d * 0.05, w + d * 0.075, w + d * 0.085],
         [0.044, 0.05, 0.051, 0.047], "cuff", bone, sides=10, root=True, tip=False)
    limb(b, [w + d * 0.08, w + d * 0.17, w + d * 0.3, w + d * 0.42, w + d * 0.6],
         [0.047, 0.055, 0.058, 0.064, 0.07], "sleeve", bone, sides=10, tip=True)


def grip_hand(b, frame, hx, hy, bone, fingers_r=0.0098):
    """A right hand closed round a grip of half width `hx` (across) and half depth `hy` (front to
    back), in the grip's own axes placed by `frame` (its axis is z, its front -y, the hand's back
    on -x): the back of the hand over the grip's right side, four fingers wrapped round its
    front onto its left side (the index forward along the trigger guard), the thumb over the top
    of the backstrap and forward along the left. Returns the wrist, in `frame`'s space."""
    F = lambda x, y, z: frame @ Vector((x, y, z))
    # Back of the hand: from the wrist behind the grip to the knuckles at its front-right corner.
    slab(b, lambda t, x, z: F(-hx - 0.013 + z, t, x * 0.95 - 0.006 - 0.3 * (t - hy)),
         [(hy + 0.05, 0.03, 0.014), (hy + 0.01, 0.042, 0.013), (-hy + 0.014, 0.045, 0.012)], "glove", bone)
    for z, r in ((0.014, 1.02), (-0.008, 1.0), (-0.03, 0.96), (-0.05, 0.86)):
        finger(b, [F(-hx - 0.01, -hy + 0.01, z), F(-hx + 0.002, -hy - 0.012, z - 0.002),
                   F(hx - 0.002, -hy - 0.012, z - 0.004), F(hx + 0.008, -hy + 0.008, z - 0.004)],
               fingers_r * r, bone)
    finger(b, [F(-hx - 0.01, -hy + 0.006, 0.035), F(-hx - 0.006, -hy - 0.02, 0.04), F(-hx - 0.001, -hy - 0.045, 0.036)],
           fingers_r * 0.98, bone)
    finger(b, [F(-hx - 0.008, hy + 0.008, 0.034), F(-0.002, hy - 0.004, 0.05), F(hx + 0.008, -0.004, 0.044),
               F(hx + 0.01, -hy + 0.004, 0.04)], fingers_r * 1.12, bone)
    return F(-hx - 0.012, hy + 0.05, -0.012)


def support_hand(b, f, bottom, hw, bone, fingers_r=0.0098):
    """A left hand cupping a handguard from below: the palm under it at `f` (its bottom at height
    `bottom`, half width `hw`), the fingers curled up its right side, the thumb along its left.
    Returns the wrist."""
    f = Vector(f)
    x_axis = Vector((-0.9, -0.44, 0)).normalized()   # heel to knuckles, across under the handguard
    y_axis = Vector((0, 0, 1)).cross(x_axis)
    centre = Vector((0.012, f.y, bottom - 0.015))
    slab(b, lambda t, x, z: centre + x_axis * t + y_axis * x + Vector((0, 0, z)),
         [(-0.05, 0.028, 0.013), (-0.015, 0.038, 0.013), (0.03, 0.04, 0.011)], "glove", bone)
    knuckles = centre + x_axis * 0.03
    for s, r in ((-0.027, 0.86), (-0.009, 0.96), (0.009, 1.0), (0.027, 1.0)):
        root = knuckles + y_axis * s
        y = root.y
        finger(b, [root, Vector((-hw - 0.008, y - 0.004, bottom - 0.004)), Vector((-hw - 0.008, y - 0.006, bottom + 0.02)),
                   Vector((-hw + 0.002, y - 0.006, bottom + 0.034))], fingers_r * r, bone)
    finger(b, [centre + Vector((0.02, 0.026, 0.002)), Vector((hw + 0.008, f.y + 0.006, bottom + 0.0)),
               Vector((hw + 0.011, f.y - 0.024, bottom + 0.006)), Vector((hw + 0.008, f.y - 0.048, bottom + 0.009))],
           fingers_r * 1.1, bone)
    return centre + Vector((0.036, 0.036, -0.016))


RIGHT_ARM = (-0.14, 0.42, -0.36)
LEFT_ARM = (0.2, 0.44, -0.36)


def hands(b, w):
    """The gloved hands and the sleeves, right on the grip, left where the weapon says."""
    hx, hy, gc = w["grip_size"][0] / 2, w["grip_size"][1] / 2, Vector(w["grip_at"])
    frame = Matrix.Translation(gc) @ rot(-w["grip_tilt"])
    wrist = grip_hand(b, frame, hx, hy, "hand.R")
    sleeve(b, wrist, RIGHT_ARM, "hand.R")
    if w.get("two_hand"):
        # A pistol: the left hand's palm over the grip's left side, its fingers round the right
        # hand's, its thumb forward along the frame under the right thumb.
        F = lambda x, y, z: frame @ Vector((x, y, z))
        slab(b, lambda t, x, z: F(hx + 0.016 + z, t, x - 0.02 - 0.3 * (t - hy)),
             [(hy + 0.05, 0.028, 0.014), (hy + 0.01, 0.04, 0.013), (-hy + 0.01, 0.043, 0.012)], "glove", "hand.L")
        for z, r in ((-0.0, 1.0), (-0.022, 1.0), (-0.044, 0.96), (-0.064, 0.86)):
            finger(b, [F(hx + 0.014, -hy + 0.004, z), F(hx + 0.002, -hy - 0.03, z - 0.002),
                       F(-hx + 0.002, -hy - 0.03, z - 0.003), F(-hx - 0.014, -hy - 0.012, z - 0.003)], 0.0098 * r,
                   "hand.L")
        finger(b, [F(hx + 0.02, hy - 0.004, 0.012), F(hx + 0.014, -0.004, 0.026), F(hx + 0.01, -hy - 0.014, 0.03)],
               0.0108, "hand.L")
        wrist_l = F(hx + 0.02, hy + 0.05, -0.03)
    else:
        fore = w["fore"]
        wrist_l = support_hand(b, w["left"], fore[0], fore[1], "hand.L")
    sleeve(b, wrist_l, LEFT_ARM, "hand.L")


def build(kind):
    w = WEAPONS[kind]
    atlas = paint(kind)
    img = atlas.canvas.image(f"weapon_{kind}")
    mat = C.material(f"weapon_{kind}", img, roughness=0.55, metallic=0.0, repeat=False)
    G = Vector(w["grip"])
    # Parts are built around the grip, then the whole is moved before the eye. The weapon and the
    # hands are meshes of their own ("gun", "hands"), so a shop card can show the weapon alone.
    b = C.Builder(atlas)
    w["build"](Gun(b))
    bh = C.Builder(atlas)
    hands(bh, w)
    # Turned in a little toward the crosshair, so its side shows and its muzzle points ahead.
    yaw = Matrix.Rotation(math.radians(w.get("yaw", 4.0)), 3, "Z")
    place = lambda p: G + yaw @ Vector(p)
    b.verts = [tuple(place(v)) for v in b.verts]
    bh.verts = [tuple(place(v)) for v in bh.verts]
    mag, muzzle, eject, sight = (place(w[k]) for k in ("mag", "muzzle", "eject", "sight"))
    left = place(w["left"])
    straight_sight = G + Vector(w["sight"])
    ahead = yaw @ Vector((0, -0.1, 0))
    bones = [
        ("root", (0, 0, 0), (0, -0.1, 0), None),
        ("weapon", tuple(G), tuple(G + ahead), "root"),
        ("hand.R", tuple(G), tuple(G + Vector((0, 0, -0.08))), "weapon"),
        ("hand.L", tuple(left), tuple(left + Vector((0, 0, -0.08))), "weapon"),
        ("mag", tuple(mag), tuple(mag + Vector((0, 0, -0.06))), "weapon"),
        ("bolt", tuple(G + Vector((0, 0, 0.06))), tuple(G + Vector((0, 0.06, 0.06))), "weapon"),
        ("muzzle", tuple(muzzle), tuple(muzzle + ahead * 0.5), "weapon"),
        ("eject", tuple(eject), tuple(eject + Vector((-0.05, 0, 0))), "weapon"),
        ("sight", tuple(sight), tuple(sight + ahead * 0.5), "weapon"),
    ]
    arm = C.armature(f"weapon_{kind}", bones)
    b.build("gun", [mat], arm)
    bh.build("hands", [mat], arm, smooth=65)
    print(f"weapon_{kind}: {b.triangles() + bh.triangles()} triangles")
    clips(C.Animator(arm), w, G, mag, left, straight_sight)


def clips(an, w, G, mag, left, sight):
    travel = w["travel"]
    kick = w["kick"]
    an.action("idle", [
        (0, {}),
        (30, {"weapon": ((0.6, 0, 0.4), (0, 0, -0.004))}),
        (60, {}),
    ])
    # A shot: the weapon kicks back and up, the moving part cycles; a pump or a bolt is worked.
    fire = [
        (0, {}),
        (1, {"weapon": ((-kick, 0, kick * 0.15), (0, 0.035, 0.01)), "bolt": (None, (0, travel, 0))}),
        (3, {"weapon": ((-kick * 0.4, 0, 0), (0, 0.012, 0.004)), "bolt": (None, (0, travel * 0.3, 0))}),
    ]
    n = w["fire"]
    if w.get("pump") or w.get("bolt_action"):
        fire += [
            (5, {"weapon": ((-2, 0, -3), (0, 0.005, 0))}),
            (round(n * 0.5), {"weapon": ((2, 0, -8), (0, 0.01, -0.01)), "bolt": (None, (0, travel, 0))}),
            (round(n * 0.8), {"weapon": ((0, 0, -3), None)}),
            (n, {}),
        ]
    else:
        fire.append((n, {}))
    an.action("fire", fire)
    # The magazine drops away, the left hand brings a fresh one up and in, and the action is
    # worked; 45 frames, played to the weapon's own reload time.
    # Raised, turned in and rolled onto its right side, so the magazine well shows.
    tilt = {"weapon": ((-10, -28, 14), (0.07, 0.02, 0.05))}
    drop = Vector((0, 0, -0.4))
    below = Vector((0.02, 0.05, -0.3))
    well = Vector((0, 0, -0.07))
    to_mag = mag - left
    reload = [
        (0, {}),
        (8, merge(tilt, {})),
        (12, merge(tilt, {"mag": (None, (0, 0, -0.04)), "hand.L": (None, tuple(to_mag + Vector((0, 0.02, -0.05))))})),
        (18, merge(tilt, {"mag": (None, tuple(drop)), "hand.L": (None, tuple(to_mag + below))})),
        (19, merge(tilt, {"mag": (None, tuple(below)), "hand.L": (None, tuple(to_mag + below))})),
        (27, merge(tilt, {"mag": ((6, 0, 0), tuple(well)), "hand.L": (None, tuple(to_mag + well))})),
        (31, merge(tilt, {"mag": (None, None), "hand.L": (None, tuple(to_mag + Vector((0, 0, -0.01))))})),
        (36, merge({"weapon": ((-4, -12, 6), (0.03, 0.01, 0.02))}, {"bolt": (None, (0, travel, 0))})),
        (39, {"weapon": ((-2, 0, 0), None)}),
        (45, {}),
    ]
    an.action("reload", reload)
    # Out of rounds: the slide or bolt stays back, the weapon dips.
    an.action("empty", [
        (0, {}),
        (3, {"weapon": ((-kick * 0.5, 0, 0), (0, 0.02, 0)), "bolt": (None, (0, travel, 0))}),
        (10, {"weapon": ((5, 0, -4), (0, 0.01, -0.015)), "bolt": (None, (0, travel, 0))}),
    ])
    # Drawn: up from below the view; played backwards to put it away.
    an.action("switch", [
        (0, {"weapon": ((45, 0, -10), (0.02, 0.05, -0.3))}),
        (10, {"weapon": ((-3, 0, 0), (0, 0, 0.005))}),
        (15, {}),
    ])
    # Aimed: turned straight and the sight brought onto the line of the eye (`sight` is where
    # it stands with the weapon straight).
    ads = (-sight.x, -0.04 if not w.get("bolt_action") else 0.02, -sight.z)
    an.action("scope_in", [
        (0, {}),
        (8, {"weapon": ((0, 0, -w.get("yaw", 4.0)), ads)}),
    ])


def merge(*poses):
    out = {}
    for p in poses:
        out.update(p)
    return out


# The medic kit in the hands: where the bag's bottom sits before the eye, and its size (the
# medic kit prop's).
KIT_AT = Vector((0.0, -0.62, -0.25))
KIT = (0.42, 0.24, 0.2)


def medic():
    """The player's hands using a medic kit (the kit itself is the medic kit prop, which the game
    draws at the "kit" joint): a hand on each of the bag's ends, thumbs along its top, the lid
    with its cross toward the eye; clip "use" brings it up into the view, tips it toward
    the eye and takes it away again."""
    atlas = paint("medic")
    img = atlas.canvas.image("hands_medic")
    mat = C.material("hands_medic", img, roughness=0.55, metallic=0.0, repeat=False)
    b = C.Builder(atlas)
    L, W, H = KIT
    # The left hand holds the bag's left end; the right is the same hand mirrored on its right.
    def end_hand(builder, end, bone):
        # A hand cupping a handguard, turned onto its side: the palm on the bag's end, the
        # fingers round under its bottom edge, the thumb along its top.
        builder.xf = Matrix.Translation(end) @ Matrix.Rotation(math.radians(-90), 4, "Y")
        wrist = builder.xf @ support_hand(builder, Vector((0, 0, 0)), 0.0, 0.03, bone)
        builder.xf = Matrix.Identity(4)
        return wrist

    under = KIT_AT + Vector((L / 2, 0.02, H * 0.5))
    sleeve(b, end_hand(b, under, "hand.L"), LEFT_ARM, "hand.L")
    r = C.Builder(atlas)
    mirror = Vector((-KIT_AT.x, KIT_AT.y, KIT_AT.z)) + Vector((L / 2, 0.02, H * 0.5))
    sleeve(r, end_hand(r, mirror, "hand.R"), LEFT_ARM, "hand.R")
    base = len(b.verts)
    b.verts += [(-x, y, z) for x, y, z in r.verts]
    b.vbone += r.vbone
    b.faces += [([base + i for i in reversed(idx)], list(reversed(uvs)), m) for idx, uvs, m in r.faces]
    right = Vector((-mirror.x, mirror.y, mirror.z))
    up = Vector((0, 0, 0.1))
    arm = C.armature("hands_medic", [
        ("root", (0, 0, 0), (0, -0.1, 0), None),
        ("kit", tuple(KIT_AT), tuple(KIT_AT + up), "root"),
        ("hand.R", tuple(right), tuple(right + up), "kit"),
        ("hand.L", tuple(under), tuple(under + up), "kit"),
    ])
    b.build("hands", [mat], arm, smooth=65)
    print(f"hands_medic: {b.triangles()} triangles")
    an = C.Animator(arm)
    # 1.2 s: up from below the view, the lid tipped toward the eye and held there a moment, and
    # away again.
    below = ((35, 0, 8), (0.06, 0.12, -0.34))
    an.action("use", [
        (0, {"kit": below}),
        (8, {"kit": ((-20, 0, -4), (0, 0.02, 0.01))}),
        (14, {"kit": ((-26, 0, -6), (0, 0.03, 0.02))}),
        (20, {"kit": ((-22, 0, -3), (0, 0.03, 0.01))}),
        (26, {"kit": ((-18, 0, -2), (0, 0.02, 0.01))}),
        (36, {"kit": below}),
    ])


def main():
    out = C.out_dir()
    kinds = C.args()[1:] or list(WEAPONS) + ["medic"]
    for kind in kinds:
        C.reset()
        if kind == "medic":
            medic()
            C.export(os.path.join(out, "hands_medic.glb"))
            continue
        build(kind)
        C.export(os.path.join(out, f"weapon_{kind}.glb"))


main()
