# The enemy soldier: a rigged figure in uniform, helmet and webbing with his rifle, one look per
# arena, and the clips the soldier's states play. Writes soldier_<look>.glb for every look.
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import common as C
from mathutils import Matrix, Vector

# Uniform colours of each arena's enemy (sRGB): camo blotches, helmet, vest, webbing, boots, skin.
LOOKS = {
    "yard": dict(camo=[(0.37, 0.39, 0.24), (0.24, 0.27, 0.16), (0.47, 0.42, 0.29), (0.15, 0.15, 0.11)],
                 helmet=(0.31, 0.34, 0.22), vest=(0.46, 0.38, 0.26), webbing=(0.36, 0.31, 0.21),
                 boots=(0.22, 0.16, 0.11), skin=(0.80, 0.60, 0.46), pack=(0.33, 0.35, 0.22), seed=11),
    "depot": dict(camo=[(0.44, 0.46, 0.48), (0.28, 0.30, 0.33), (0.58, 0.59, 0.60), (0.17, 0.18, 0.20)],
                  helmet=(0.22, 0.23, 0.25), vest=(0.14, 0.15, 0.16), webbing=(0.20, 0.21, 0.22),
                  boots=(0.09, 0.09, 0.10), skin=(0.66, 0.48, 0.36), pack=(0.26, 0.27, 0.29), seed=23),
    "street": dict(camo=[(0.40, 0.33, 0.24), (0.28, 0.23, 0.17), (0.50, 0.43, 0.31), (0.21, 0.18, 0.13)],
                   helmet=(0.60, 0.52, 0.37), vest=(0.30, 0.32, 0.21), webbing=(0.26, 0.27, 0.18),
                   boots=(0.30, 0.22, 0.15), skin=(0.55, 0.38, 0.27), pack=(0.35, 0.30, 0.22), seed=37),
}

GUNMETAL = (0.17, 0.18, 0.19)
FURNITURE = (0.12, 0.12, 0.11)

# The skeleton's joints, Blender axes: Z up, the figure faces -Y, his right hand at -X.
SHOULDER = {"L": (0.19, 0.0, 1.44), "R": (-0.19, 0.0, 1.44)}
UPPER, FORE = 0.30, 0.28
HIP = {"L": (0.1, 0.0, 0.93), "R": (-0.1, 0.0, 0.93)}
KNEE_Z, ANKLE_Z = 0.50, 0.09

# The rest pose is the aim: rifle level at the right shoulder, the left hand on the handguard.
GRIP = Vector((-0.10, -0.36, 1.40))          # right hand on the pistol grip
FORE_GRIP = Vector((-0.10, -0.56, 1.43))     # left hand under the handguard


def paint_face(skin):
    dark = (0.10, 0.08, 0.07)
    brow = tuple(c * 0.45 for c in skin)
    base = C.flat(skin, 0.05, 3)

    def f(u, v, x, y):
        c = base(u, v, x, y)
        for eu in (0.3, 0.7):
            if abs(u - eu) < 0.06 and abs(v - 0.56) < 0.03:
                return (0.86, 0.84, 0.80) if abs(u - eu) > 0.025 else dark
            if abs(u - eu) < 0.085 and abs(v - 0.63 - (0.5 - abs(u - 0.5)) * 0.04) < 0.02:
                return brow
            if abs(u - eu) < 0.07 and 0.5 < v < 0.525:
                return tuple(ch * 0.82 for ch in c)
        if abs(u - 0.5) < 0.05 and 0.36 < v < 0.52:
            return tuple(ch * 0.85 for ch in c)
        if abs(u - 0.5) < 0.13 and abs(v - 0.25) < 0.018:
            return tuple(ch * 0.55 for ch in c)
        if v < 0.12:
            return tuple(ch * 0.9 for ch in c)
        return c
    return f


def paint_atlas(look):
    L = LOOKS[look]
    a = C.Atlas(512, 4)
    s = L["seed"]
    a.add("uniform", C.camo(L["camo"], seed=s, period=3))
    a.add("trousers", C.camo(L["camo"], seed=s + 100, period=3))
    a.add("skin", C.flat(L["skin"], 0.05, s + 2))
    a.add("face", paint_face(L["skin"]))
    a.add("helmet", C.camo([L["helmet"], tuple(c * 0.8 for c in L["helmet"])], seed=s + 3, period=3, grain=0.08))
    a.add("vest", C.panels(L["vest"], [("v", 0.5)], border=0.05, seed=s + 4, dark=0.78))
    a.add("pouch", C.panels(tuple(c * 0.92 for c in L["vest"]), [("v", 0.78)], border=0.08, seed=s + 5, dark=0.65))
    a.add("webbing", C.panels(L["webbing"], [("u", 0.5)], border=0.1, seed=s + 6, dark=0.8))
    a.add("boots", C.flat(L["boots"], 0.08, s + 7))
    a.add("gloves", C.flat((0.16, 0.15, 0.13), 0.06, s + 8))
    a.add("metal", C.flat(GUNMETAL, 0.08, s + 9, 32))
    a.add("furniture", C.flat(FURNITURE, 0.05, s + 10))
    a.add("pack", C.panels(L["pack"], [("u", 0.5), ("v", 0.3)], border=0.06, seed=s + 11, dark=0.75))
    a.add("hair", C.flat(tuple(c * 0.35 for c in L["skin"]), 0.1, s + 12))
    a.add("scarf", C.panels((0.56, 0.30, 0.22), [("u", 0.25), ("u", 0.5), ("u", 0.75)], border=0.04, seed=s + 13, dark=0.8))
    a.add("lens", C.flat((0.10, 0.14, 0.16), 0.05, s + 14))
    return a


def along(direction, up=(0, 0, 1)):
    """A rotation whose Z axis points along `direction`."""
    z = Vector(direction).normalized()
    x = Vector(up).cross(z)
    if x.length < 1e-6:
        x = Vector((1, 0, 0)).cross(z)
    x.normalize()
    y = z.cross(x)
    return Matrix((x, y, z)).transposed().to_4x4()


def arm_joints(side, hand):
    s = Vector(SHOULDER[side])
    d = (Vector(hand) - s).normalized()
    wrist = Vector(hand) - d * 0.07
    pole = (0.0, 0.3, -1.0) if side == "L" else (-0.6, 0.2, -1.0)
    elbow = Vector(C.two_bone(s, wrist, UPPER, FORE, pole))
    return s, elbow, wrist


def skeleton():
    bones = [
        ("root", (0, 0, 0), (0, 0, 0.25), None),
        ("hips", (0, 0, 0.96), (0, 0, 1.08), "root"),
        ("spine", (0, 0, 1.08), (0, 0, 1.26), "hips"),
        ("chest", (0, 0, 1.26), (0, 0, 1.47), "spine"),
        ("neck", (0, 0, 1.47), (0, 0, 1.58), "chest"),
        ("head", (0, 0, 1.58), (0, 0, 1.80), "neck"),
    ]
    joints = {}
    for side, hand in (("L", FORE_GRIP), ("R", GRIP)):
        s, e, w = arm_joints(side, hand)
        joints[side] = (s, e, w)
        bones += [
            (f"upper_arm.{side}", tuple(s), tuple(e), "chest"),
            (f"forearm.{side}", tuple(e), tuple(w), f"upper_arm.{side}"),
            (f"hand.{side}", tuple(w), tuple(w + (w - e).normalized() * 0.09), f"forearm.{side}"),
        ]
    for side in ("L", "R"):
        x = HIP[side][0]
        bones += [
            (f"thigh.{side}", (x, 0, 0.93), (x, 0, KNEE_Z), "hips"),
            (f"shin.{side}", (x, 0, KNEE_Z), (x, 0, ANKLE_Z), f"thigh.{side}"),
            (f"foot.{side}", (x, 0, ANKLE_Z), (x, -0.14, 0.03), f"shin.{side}"),
        ]
    bones += [
        ("rifle", tuple(GRIP), tuple(GRIP + Vector((0, -0.2, 0))), "hand.R"),
        ("muzzle", tuple(GRIP + Vector((0, -0.62, 0.045))), tuple(GRIP + Vector((0, -0.72, 0.045))), "rifle"),
    ]
    return bones, joints


def rifle(b, origin):
    """The soldier's rifle around its grip point, barrel along -Y."""
    o = Vector(origin)
    bone = "rifle"
    P = lambda x, y, z: tuple(o + Vector((x, y, z)))
    b.box(P(0, -0.06, 0.045), (0.05, 0.30, 0.075), "metal", bone)                       # receiver
    b.box(P(0, 0.17, 0.02), (0.045, 0.24, 0.085), "furniture", bone, top=(1.0, 1.0))   # stock
    b.box(P(0, 0.30, 0.01), (0.05, 0.03, 0.12), "furniture", bone)                      # butt plate
    b.box(P(0, 0.015, -0.045), (0.034, 0.05, 0.10), "furniture", bone,
          m=Matrix.Rotation(math.radians(-15), 4, "X"))                                   # grip
    b.box(P(0, -0.13, -0.06), (0.03, 0.075, 0.15), "metal", bone,
          m=Matrix.Rotation(math.radians(12), 4, "X"))                                    # magazine
    b.box(P(0, -0.33, 0.045), (0.058, 0.24, 0.062), "furniture", bone)                  # handguard
    b.tube(P(0, -0.45, 0.045), P(0, -0.64, 0.045), 0.012, 0.011, "metal", bone, sides=6)  # barrel
    b.box(P(0, -0.43, 0.09), (0.012, 0.02, 0.04), "metal", bone)                         # front sight
    b.box(P(0, 0.0, 0.095), (0.03, 0.06, 0.03), "metal", bone)                           # rear sight
    b.box(P(0.03, -0.06, 0.06), (0.01, 0.05, 0.012), "metal", bone)                      # charging handle


def figure(atlas, look):
    bones, joints = skeleton()
    b = C.Builder(atlas)
    # Legs and boots.
    for side in ("L", "R"):
        x = HIP[side][0]
        b.tube((x, 0, KNEE_Z - 0.02), (x, 0.005, 0.95), 0.072, 0.092, "trousers", f"thigh.{side}", sides=8)
        b.tube((x, 0, 0.17), (x, 0, KNEE_Z + 0.02), 0.066, 0.074, "trousers", f"shin.{side}", sides=8)
        b.tube((x, 0.0, 0.05), (x, 0.0, 0.2), 0.068, 0.07, "boots", f"shin.{side}", sides=8)
        b.box((x, -0.035, 0.05), (0.115, 0.27, 0.08), "boots", f"foot.{side}", top=(1.0, 0.9))
        b.box((x, -0.035, 0.008), (0.122, 0.285, 0.016), "gloves", f"foot.{side}")        # sole
        b.box((x, -0.065, 0.5), (0.1, 0.04, 0.1), "pouch", f"shin.{side}")               # knee pad
        b.box((x + (0.085 if side == "L" else -0.085), -0.01, 0.76), (0.04, 0.15, 0.16), "pouch", f"thigh.{side}")
    # Pelvis, belt and pouches.
    b.box((0, 0, 0.985), (0.34, 0.2, 0.19), "trousers", "hips", top=(1.0, 1.0))
    b.box((0, 0, 1.045), (0.355, 0.215, 0.06), "webbing", "hips")
    for x in (-0.15, 0.15):
        b.box((x, 0.02, 1.02), (0.07, 0.12, 0.1), "pouch", "hips")
    b.box((0, 0.12, 1.02), (0.16, 0.05, 0.09), "pouch", "hips")
    # Torso, vest, pouches and pack.
    b.box((0, 0, 1.17), (0.31, 0.18, 0.2), "uniform", "spine")
    b.box((0, 0, 1.37), (0.36, 0.21, 0.22), "uniform", "chest", top=(1.1, 1.0))
    b.box((0, -0.005, 1.30), (0.35, 0.245, 0.28), "vest", "chest", top=(0.95, 1.0),
          cells={"-z": "webbing", "+z": "webbing"})
    for x in (-0.085, 0.0, 0.085):
        b.box((x, -0.14, 1.23), (0.075, 0.04, 0.1), "pouch", "chest", cells={"-y": "pouch"})
    b.box((0.08, -0.135, 1.36), (0.06, 0.03, 0.07), "pouch", "chest")
    b.box((0, 0.17, 1.31), (0.27, 0.1, 0.3), "pack", "chest", top=(0.95, 0.9))
    for x in (-0.12, 0.12):
        b.box((x, -0.01, 1.455), (0.06, 0.24, 0.03), "webbing", "chest")                  # straps
    # Neck, head and helmet.
    b.tube((0, 0.0, 1.46), (0, 0.0, 1.59), 0.058, 0.054, "skin", "neck", sides=8, caps=(False, False))
    b.tube((0, 0.01, 1.44), (0, 0.01, 1.5), 0.085, 0.075, "uniform", "chest", sides=8, caps=(False, False))  # collar
    b.box((0, -0.005, 1.665), (0.19, 0.21, 0.2), "skin", "head", top=(0.92, 0.9),
          cells={"-y": "face", "+y": "hair", "+z": "hair"})
    b.box((0, -0.11, 1.64), (0.03, 0.025, 0.045), "skin", "head", top=(0.7, 0.6))         # nose
    for x in (-0.097, 0.097):
        b.box((x, 0.0, 1.655), (0.018, 0.05, 0.06), "skin", "head")                       # ears
    rings = []
    for z, r in ((1.685, 0.142), (1.705, 0.136), (1.765, 0.124), (1.81, 0.09), (1.83, 0.04)):
        ring = []
        for i in range(10):
            t = (i + 0.5) / 10 * 2 * math.pi
            ring.append((math.cos(t) * r, 0.012 + math.sin(t) * r * 1.1, z))
        rings.append(ring)
    b.loft(rings, "helmet", "head", cap_bottom=True, cap_top=True)
    b.box((0, 0.01, 1.64), (0.19, 0.17, 0.012), "webbing", "head", cells={"-y": "skip", "+y": "skip"})  # chin strap
    # Arms, gloves.
    for side in ("L", "R"):
        s, e, w = joints[side]
        b.tube(s, e, 0.062, 0.052, "uniform", f"upper_arm.{side}", sides=8)
        b.tube(e, w, 0.05, 0.04, "uniform", f"forearm.{side}", sides=8)
        d = (w - e).normalized()
        b.box(tuple(w + d * 0.045), (0.075, 0.045, 0.1), "gloves", f"hand.{side}", m=along(d))
        b.box(tuple(s + Vector((0, 0, 0.03))), (0.13, 0.15, 0.06), "uniform", f"upper_arm.{side}")  # shoulder
    # What tells the looks apart at a distance besides the colours.
    if look == "yard":
        b.tube((0, 0.012, 1.715), (0, 0.012, 1.74), 0.138, 0.134, "webbing", "head", sides=10, caps=(False, False),
               squash=(1.0, 1.1))                                                             # helmet band
    elif look == "depot":
        b.box((0, -0.15, 1.75), (0.17, 0.03, 0.05), "webbing", "head")                        # goggles
        for x in (-0.045, 0.045):
            b.box((x, -0.166, 1.75), (0.06, 0.012, 0.04), "lens", "head")
        b.tube((0.1, 0.2, 1.4), (0.12, 0.2, 1.85), 0.006, 0.004, "furniture", "chest", sides=4)   # radio aerial
    else:
        b.tube((0, 0.0, 1.455), (0, 0.0, 1.56), 0.09, 0.07, "scarf", "neck", sides=8, caps=(False, False))  # scarf
        b.box((0, 0.09, 1.44), (0.12, 0.04, 0.12), "scarf", "chest", top=(0.4, 1.0))
    rifle(b, GRIP)
    return bones, b


# ---------------------------------------------------------------------------------------------
# Clips. Angles in degrees about the armature's axes (X: a positive turn tips a forward-pointing
# part down and swings a hanging leg back), offsets in metres.

def arms(pitch, roll=0.0):
    return {"upper_arm.L": ((pitch, 0, 0), None), "upper_arm.R": ((pitch, roll, 0), None)}


def merge(*poses):
    out = {}
    for p in poses:
        out.update(p)
    return out


def legs(l_thigh, l_shin, r_thigh, r_shin, l_foot=0, r_foot=0):
    return {"thigh.L": ((l_thigh, 0, 0), None), "shin.L": ((l_shin, 0, 0), None),
            "thigh.R": ((r_thigh, 0, 0), None), "shin.R": ((r_shin, 0, 0), None),
            "foot.L": ((l_foot, 0, 0), None), "foot.R": ((r_foot, 0, 0), None)}


def hips(rot=(0, 0, 0), off=(0, 0, 0)):
    return {"hips": (rot, off)}


def cycle(frames, swing, knee, bob, lean, arm_pitch, twist):
    """A walking or running loop of `frames`: two steps, left leg forward first."""
    q = frames / 4
    keys = []
    for k, (lt, ls, rt, rs, z) in enumerate([
        (-swing, 5, swing * 0.8, knee * 0.3, -bob),         # left heel down
        (0, 5, -swing * 0.4, knee, bob),                     # right leg passing
        (swing * 0.8, knee * 0.3, -swing, 5, -bob),          # right heel down
        (-swing * 0.4, knee, 0, 5, bob),                     # left leg passing
    ]):
        yaw = twist if k in (0, 1) else -twist
        if k % 2:
            yaw = 0
        keys.append((round(k * q), merge(
            legs(lt, ls, rt, rs, -ls * 0.3, -rs * 0.3),
            hips((0, 0, yaw), (0, 0, z)),
            {"spine": ((lean, 0, -yaw * 0.6), None), "chest": ((lean * 0.5, 0, -yaw * 0.6), None)},
            arms(arm_pitch + (1.5 if k % 2 else -1.5)))))
    keys.append((frames, keys[0][1]))
    return keys


def clips(an):
    idle_arms = 28
    an.action("idle", [
        (0, merge(arms(idle_arms), {"chest": ((0, 0, 0), None), "head": ((4, 0, 0), None)})),
        (30, merge(arms(idle_arms + 2), {"chest": ((-1.5, 0, 0), None), "head": ((3, 0, 4), None)})),
        (60, merge(arms(idle_arms), {"chest": ((0, 0, 0), None), "head": ((4, 0, 0), None)})),
    ])
    an.action("walk", cycle(24, 28, 42, 0.025, 4, 22, 6))
    an.action("run", cycle(18, 44, 85, 0.05, 14, 42, 9))
    an.action("aim", [
        (0, {"head": ((6, 0, 0), None)}),
        (30, merge({"head": ((6, 0, 0), None)}, arms(-0.8), {"chest": ((0.5, 0, 0.8), None)})),
        (60, {"head": ((6, 0, 0), None)}),
    ])
    an.action("shoot", [
        (0, {"head": ((6, 0, 0), None)}),
        (2, merge({"head": ((4, 0, 0), None)}, arms(-7), {"chest": ((-3, 0, 0), None)})),
        (6, {"head": ((6, 0, 0), None)}),
    ], interp="LINEAR")
    low = merge(arms(18, 14), {"head": ((16, 0, 0), None)})
    an.action("reload", [
        (0, {"head": ((6, 0, 0), None)}),
        (6, low),
        (12, merge(low, {"upper_arm.L": ((40, 0, -20), None), "forearm.L": ((-10, 0, 0), None)})),
        (20, merge(low, {"upper_arm.L": ((62, 0, -30), None), "forearm.L": ((-20, 0, 0), None)})),
        (30, merge(low, {"upper_arm.L": ((30, 0, -5), None), "forearm.L": ((-25, 0, 0), None)})),
        (38, low),
        (45, {"head": ((6, 0, 0), None)}),
    ])
    for name, sign in (("hit_front", -1), ("hit_back", 1)):
        an.action(name, [
            (0, {}),
            (3, merge({"spine": ((12 * sign, 0, 0), None), "chest": ((9 * sign, 0, 5), None),
                       "head": ((14 * sign, 0, 0), None)}, arms(-12 * sign),
                      hips((0, 0, 0), (0, -0.06 * sign, -0.02)))),
            (14, {}),
        ])
    an.action("death_back", [
        (0, {}),
        (6, merge(hips((0, 0, 0), (0, 0.03, -0.12)), legs(-20, 35, -10, 30),
                  {"spine": ((-15, 0, 0), None), "head": ((-20, 0, 0), None)}, arms(-30))),
        (18, merge(hips((-62, 0, 8), (0, 0.35, -0.55)), legs(-25, 40, -5, 25),
                   {"spine": ((-10, 0, 0), None), "head": ((-15, 0, 10), None)},
                   {"upper_arm.L": ((-80, 0, 30), None), "upper_arm.R": ((-70, 0, -25), None)})),
        (28, merge(hips((-90, 0, 10), (0, 0.55, -0.78)), legs(20, 30, 5, 20, -30, -30),
                   {"spine": ((0, 0, 0), None), "head": ((0, 0, 25), None)},
                   {"upper_arm.L": ((-100, 0, 55), None), "upper_arm.R": ((-85, 0, -45), None)})),
        (36, merge(hips((-90, 0, 10), (0, 0.56, -0.8)), legs(15, 25, 5, 15, -35, -35),
                   {"spine": ((0, 0, 0), None), "head": ((0, 0, 30), None)},
                   {"upper_arm.L": ((-105, 0, 60), None), "upper_arm.R": ((-88, 0, -48), None)})),
    ])
    an.action("death_front", [
        (0, {}),
        (6, merge(hips((0, 0, 0), (0, -0.02, -0.2)), legs(-35, 60, -25, 55),
                  {"spine": ((15, 0, 0), None), "head": ((10, 0, 0), None)}, arms(20))),
        (16, merge(hips((50, 0, -6), (0, -0.3, -0.5)), legs(-40, 70, -30, 60),
                   {"spine": ((15, 0, 0), None), "head": ((-10, 0, 0), None)}, arms(-30))),
        (26, merge(hips((88, 0, -8), (0, -0.55, -0.79)), legs(-5, 10, 0, 20, 40, 40),
                   {"spine": ((0, 0, 0), None), "head": ((-20, 0, -30), None)}, arms(-120))),
        (34, merge(hips((90, 0, -8), (0, -0.56, -0.8)), legs(-2, 8, 0, 18, 45, 45),
                   {"spine": ((0, 0, 0), None), "head": ((-22, 0, -35), None)}, arms(-125))),
    ])
    an.action("death_side", [
        (0, {}),
        (8, merge(hips((0, 8, 0), (0, 0, -0.3)), legs(-30, 70, -50, 80),
                  {"spine": ((20, 0, 0), None), "head": ((15, 0, 0), None)}, arms(40))),
        (20, merge(hips((20, 60, 0), (0.35, 0, -0.6)), legs(-40, 70, -60, 90),
                   {"spine": ((10, 0, 0), None), "head": ((0, 10, 0), None)}, arms(50))),
        (30, merge(hips((10, 88, 0), (0.55, 0, -0.8)), legs(-35, 60, -55, 85),
                   {"spine": ((5, 0, 0), None), "head": ((0, 15, 0), None)}, arms(60))),
        (38, merge(hips((10, 90, 0), (0.56, 0, -0.81)), legs(-35, 58, -55, 82),
                   {"spine": ((5, 0, 0), None), "head": ((0, 18, 0), None)}, arms(62))),
    ])


def main():
    out = C.out_dir()
    looks = [a for a in C.args()[1:]] or list(LOOKS)
    for look in looks:
        C.reset()
        atlas = paint_atlas(look)
        img = atlas.canvas.image(f"soldier_{look}")
        mat = C.material(f"soldier_{look}", img, roughness=0.85, repeat=False)
        bones, b = figure(atlas, look)
        arm = C.armature("soldier", bones)
        ob = b.build(f"soldier_{look}_body", [mat], arm)
        C.report(f"soldier_{look}", b)
        clips(C.Animator(arm))
        C.export(os.path.join(out, f"soldier_{look}.glb"))


main()
