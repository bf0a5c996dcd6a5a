# Shared tools of the model scripts: a clean scene, a mesh builder that lays each part's UVs into
# a cell of a painted texture atlas, textures painted in Python, armatures, keyed actions and the
# glTF export. Everything is seeded, so the same script writes the same file.
import bmesh
import bpy
import math
import os
import random
import sys
from array import array
from mathutils import Matrix, Quaternion, Vector, Euler

FPS = 30


def args():
    """The script's own arguments, after Blender's `--`."""
    return sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []


def out_dir():
    a = args()
    d = a[0] if a else os.path.join(os.path.dirname(__file__), "..", "..", "data", "models")
    os.makedirs(d, exist_ok=True)
    return d


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    sc = bpy.context.scene
    sc.render.fps = FPS
    sc.frame_start = 0
    sc.frame_end = 0
    for c in list(bpy.data.collections):
        bpy.data.collections.remove(c)


# ---------------------------------------------------------------------------------------------
# Painting

def clamp01(x):
    return 0.0 if x < 0.0 else 1.0 if x > 1.0 else x


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def srgb_to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


class Noise:
    """Tileable value noise on a lattice of `period` cells, seeded."""

    def __init__(self, seed, period):
        r = random.Random(seed)
        self.p = period
        self.v = [r.random() for _ in range(period * period)]

    def at(self, u, v):
        p = self.p
        x, y = u * p, v * p
        xi, yi = math.floor(x), math.floor(y)
        fx, fy = x - xi, y - yi
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        x0, y0 = xi % p, yi % p
        x1, y1 = (x0 + 1) % p, (y0 + 1) % p
        a, b = self.v[y0 * p + x0], self.v[y0 * p + x1]
        c, d = self.v[y1 * p + x0], self.v[y1 * p + x1]
        return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy


def fbm(noises, u, v):
    s, w, t = 0.0, 0.5, 0.0
    for n in noises:
        s += n.at(u, v) * w
        t += w
        w *= 0.5
    return s / t


class Canvas:
    """An RGB picture painted in Python, sRGB colours 0..1, row 0 at the bottom (as UV v = 0)."""

    def __init__(self, w, h=None):
        self.w, self.h = w, h or w
        self.px = [(0.5, 0.5, 0.5)] * (self.w * self.h)

    def fill(self, rect, fn):
        """Calls fn(u, v, x, y) -> rgb for each pixel of rect (x0, y0, x1, y1 pixels); u, v run
        0..1 across the rect."""
        x0, y0, x1, y1 = rect
        w, h = x1 - x0, y1 - y0
        for y in range(y0, y1):
            v = (y - y0 + 0.5) / h
            row = y * self.w
            for x in range(x0, x1):
                self.px[row + x] = fn((x - x0 + 0.5) / w, v, x, y)

    def image(self, name):
        img = bpy.data.images.new(name, self.w, self.h, alpha=False)
        buf = array("f", [0.0]) * (self.w * self.h * 4)
        i = 0
        for r, g, b in self.px:
            buf[i] = clamp01(r)
            buf[i + 1] = clamp01(g)
            buf[i + 2] = clamp01(b)
            buf[i + 3] = 1.0
            i += 4
        img.pixels.foreach_set(buf)
        img.pack()
        return img


def normal_image(name, canvas, strength=3.0, soften=1):
    """A tangent-space normal map of `canvas` read as a height field, dark low (mortar, seams,
    the gaps between cobbles, a corrugation's hollows): x along u, y up the picture, z out, as
    glTF has it. It tiles as the picture does; `soften` blurs the height that many times first."""
    import numpy as np
    px = np.array(canvas.px, dtype=np.float64).reshape(canvas.h, canvas.w, 3)
    h = px @ np.array([0.3, 0.59, 0.11])
    for _ in range(soften):
        h = (h * 2 + np.roll(h, 1, 0) + np.roll(h, -1, 0) + np.roll(h, 1, 1) + np.roll(h, -1, 1)) / 6
    # Rows run bottom to top (as v), so a step up the rows is a step up the picture.
    dx = (np.roll(h, -1, 1) - np.roll(h, 1, 1)) * 0.5 * strength * canvas.w / 256.0
    dy = (np.roll(h, -1, 0) - np.roll(h, 1, 0)) * 0.5 * strength * canvas.h / 256.0
    n = np.dstack([-dx, -dy, np.ones_like(h)])
    n /= np.linalg.norm(n, axis=2, keepdims=True)
    rgba = np.ones((canvas.h, canvas.w, 4), dtype=np.float32)
    rgba[..., :3] = n * 0.5 + 0.5
    img = bpy.data.images.new(name, canvas.w, canvas.h, alpha=False)
    img.colorspace_settings.name = "Non-Color"
    img.pixels.foreach_set(rgba.ravel())
    img.pack()
    return img


# Painters: each returns fn(u, v, x, y) -> rgb for Canvas.fill.

def flat(colour, grain=0.04, seed=1, period=16):
    n = [Noise(seed, period), Noise(seed + 1, period * 4)]

    def f(u, v, x, y):
        k = 1.0 + (fbm(n, u, v) - 0.5) * 2 * grain
        return tuple(c * k for c in colour)
    return f


def camo(colours, seed=1, period=4, grain=0.05):
    """Blotches of up to four colours, as a printed field uniform."""
    n = [Noise(seed, period), Noise(seed + 7, period * 2), Noise(seed + 13, period * 4)]
    m = [Noise(seed + 21, period + 1), Noise(seed + 29, period * 2 + 1)]
    fine = Noise(seed + 41, 64)

    def f(u, v, x, y):
        a = fbm(n, u, v)
        b = fbm(m, u, v)
        if a > 0.58:
            c = colours[1]
        elif b > 0.6 and len(colours) > 2:
            c = colours[2]
        elif a < 0.36 and len(colours) > 3:
            c = colours[3]
        else:
            c = colours[0]
        k = 1.0 + (fine.at(u, v) - 0.5) * 2 * grain
        return tuple(ch * k for ch in c)
    return f


def panels(colour, lines, border=0.06, seed=3, grain=0.05, dark=0.7):
    """A flat colour with darker seams: `lines` is a list of (axis, position) seams."""
    base = flat(colour, grain, seed)

    def f(u, v, x, y):
        c = base(u, v, x, y)
        for axis, p in lines:
            d = abs((u if axis == "u" else v) - p)
            if d < border * 0.5:
                return tuple(ch * dark for ch in c)
        if u < border * 0.5 or u > 1 - border * 0.5 or v < border * 0.5 or v > 1 - border * 0.5:
            return tuple(ch * dark for ch in c)
        return c
    return f


def planks(colour, count, seed=5, grain=0.12, vertical=False):
    """Boards of wood with grain and dark gaps."""
    n = [Noise(seed, 4), Noise(seed + 1, 32)]
    r = random.Random(seed)
    tones = [0.82 + 0.3 * r.random() for _ in range(count)]

    def f(u, v, x, y):
        a, b = (u, v) if vertical else (v, u)
        i = min(count - 1, int(a * count))
        fa = a * count - i
        if fa < 0.06 or fa > 0.94:
            return tuple(c * 0.45 for c in colour)
        g = 0.5 + 0.5 * math.sin((b * 40 + fbm(n, b, a + i * 0.3) * 10) * 2)
        k = tones[i] * (1.0 - grain + grain * g)
        return tuple(c * k for c in colour)
    return f


def bricks(colour, mortar, rows, cols, seed=7, grain=0.1):
    n = [Noise(seed, 8), Noise(seed + 1, 32)]
    r = random.Random(seed)
    tones = [0.8 + 0.35 * r.random() for _ in range(rows * cols * 2)]

    def f(u, v, x, y):
        row = int(v * rows)
        fv = v * rows - row
        uu = u * cols + (0.5 if row % 2 else 0.0)
        col = int(uu)
        fu = uu - col
        if fv < 0.08 or fu < 0.04:
            return mortar
        k = tones[(row * cols * 2 + col) % len(tones)] * (1.0 + (fbm(n, u, v) - 0.5) * 2 * grain)
        return tuple(c * k for c in colour)
    return f


# ---------------------------------------------------------------------------------------------
# Atlas and materials

class Atlas:
    """A square texture cut into a grid of cells; each surface of a model paints one cell."""

    def __init__(self, size=512, grid=4):
        self.canvas = Canvas(size)
        self.size, self.grid = size, grid
        self.cells = {}

    def add(self, name, painter, index=None):
        i = len(self.cells) if index is None else index
        gx, gy = i % self.grid, i // self.grid
        s = self.size // self.grid
        rect = (gx * s, gy * s, gx * s + s, gy * s + s)
        self.canvas.fill(rect, painter)
        pad = 2.0 / self.size
        self.cells[name] = (gx / self.grid + pad, gy / self.grid + pad,
                            (gx + 1) / self.grid - pad, (gy + 1) / self.grid - pad)
        return name

    def uv(self, name, u, v):
        x0, y0, x1, y1 = self.cells[name]
        return (x0 + (x1 - x0) * u, y0 + (y1 - y0) * v)


def material(name, image=None, colour=(1, 1, 1), roughness=0.8, metallic=0.0, repeat=True, normal=None):
    """A material of `image` (else a grainy plain `colour`), with the normal map `normal` if
    given."""
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Roughness"].default_value = roughness
    bsdf.inputs["Metallic"].default_value = metallic
    bsdf.inputs["Specular"].default_value = 0.3
    if image is None:
        # A plain colour still gets a small grainy picture, so every surface has some tooth.
        c = Canvas(32)
        c.fill((0, 0, 32, 32), flat(colour, 0.06, sum(ord(ch) for ch in name), 4))
        image = c.image(name)
    if image is not None:
        tex = m.node_tree.nodes.new("ShaderNodeTexImage")
        tex.image = image
        tex.extension = "REPEAT" if repeat else "EXTEND"
        m.node_tree.links.new(tex.outputs["Color"], bsdf.inputs["Base Color"])
        if normal is not None:
            nt = m.node_tree.nodes.new("ShaderNodeTexImage")
            nt.image = normal
            nt.extension = tex.extension
            nm = m.node_tree.nodes.new("ShaderNodeNormalMap")
            m.node_tree.links.new(nt.outputs["Color"], nm.inputs["Color"])
            m.node_tree.links.new(nm.outputs["Normal"], bsdf.inputs["Normal"])
    else:
        bsdf.inputs["Base Color"].default_value = (srgb_to_linear(colour[0]), srgb_to_linear(colour[1]),
                                                   srgb_to_linear(colour[2]), 1.0)
    return m


# ---------------------------------------------------------------------------------------------
# Geometry

class Builder:
    """Collects faces of a model: each face has its corners, their UVs, a material slot and the
    bone its corners follow (one bone a part: a rigid, low-poly skin)."""

    def __init__(self, atlas=None):
        self.atlas = atlas
        self.verts = []
        self.faces = []   # (vertex indices, uvs, material index)
        self.vbone = []
        self.xf = Matrix.Identity(4)

    def _v(self, p, bone):
        self.verts.append(tuple(self.xf @ Vector(p)))
        self.vbone.append(bone)
        return len(self.verts) - 1

    def face(self, pts, uvs, bone=None, mat=0, facing=None):
        """A face of corners `pts`, counter-clockwise seen from its front; given `facing` (a
        direction), it is turned to look that way whatever the corners' order."""
        if facing is not None and newell(pts).dot(Vector(facing)) < 0:
            pts, uvs = list(reversed(pts)), list(reversed(uvs))
        idx = [self._v(p, bone) for p in pts]
        self.faces.append((idx, uvs, mat))

    def cell_uvs(self, cell, corners):
        if self.atlas is None or cell is None:
            return [tuple(c) for c in corners]
        return [self.atlas.uv(cell, u, v) for u, v in corners]

    def box(self, centre, size, cell, bone=None, m=None, top=None, cells=None, mat=0, world_uv=None):
        """A box of `size` around `centre`, its top face scaled by `top` (sx, sy) for a taper,
        placed by matrix `m` about its centre. `cells` names a cell per face (keys -x +x -y +y
        -z +z) over `cell`. `world_uv` gives metres per texture repeat instead of atlas cells."""
        sx, sy, sz = size[0] / 2, size[1] / 2, size[2] / 2
        tx, ty = top if top else (1.0, 1.0)
        c = Vector(centre)
        mm = m if m is not None else Matrix.Identity(4)

        def P(x, y, z):
            k = (tx, ty) if z > 0 else (1.0, 1.0)
            return tuple(c + (mm.to_3x3() @ Vector((x * sx * k[0], y * sy * k[1], z * sz))))

        quads = {
            "-x": [(-1, 1, -1), (-1, -1, -1), (-1, -1, 1), (-1, 1, 1)],
            "+x": [(1, -1, -1), (1, 1, -1), (1, 1, 1), (1, -1, 1)],
            "-y": [(-1, -1, -1), (1, -1, -1), (1, -1, 1), (-1, -1, 1)],
            "+y": [(1, 1, -1), (-1, 1, -1), (-1, 1, 1), (1, 1, 1)],
            "-z": [(-1, 1, -1), (1, 1, -1), (1, -1, -1), (-1, -1, -1)],
            "+z": [(-1, -1, 1), (1, -1, 1), (1, 1, 1), (-1, 1, 1)],
        }
        for key, q in quads.items():
            pts = [P(*p) for p in q]
            fc = (cells or {}).get(key, cell)
            if fc == "skip":
                continue
            if world_uv:
                uvs = planar_uvs(pts, world_uv)
            else:
                uvs = self.cell_uvs(fc, [(0, 0), (1, 0), (1, 1), (0, 1)])
            self.face(pts, uvs, bone, mat)

    def tube(self, p0, p1, r0, r1, cell, bone=None, sides=8, caps=(True, True), mat=0, phase=0.5,
             squash=(1.0, 1.0)):
        """A tapered prism from p0 (radius r0) to p1 (radius r1)."""
        a, b = Vector(p0), Vector(p1)
        axis = (b - a).normalized()
        ref = Vector((0, 0, 1)) if abs(axis.z) < 0.9 else Vector((1, 0, 0))
        u = axis.cross(ref).normalized()
        w = axis.cross(u).normalized()
        ring = []
        for i in range(sides):
            t = (i + phase) / sides * 2 * math.pi
            ring.append((math.cos(t) * squash[0], math.sin(t) * squash[1]))
        ra = [tuple(a + (u * x + w * y) * r0) for x, y in ring]
        rb = [tuple(b + (u * x + w * y) * r1) for x, y in ring]
        for i in range(sides):
            j = (i + 1) % sides
            self.face([ra[i], ra[j], rb[j], rb[i]],
                      self.cell_uvs(cell, [(i / sides, 0), ((i + 1) / sides, 0), ((i + 1) / sides, 1), (i / sides, 1)]),
                      bone, mat)
        disc = [(0.5 + 0.5 * x, 0.5 + 0.5 * y) for x, y in ring]
        if caps[0]:
            self.face(list(reversed(ra)), self.cell_uvs(cell, list(reversed(disc))), bone, mat)
        if caps[1]:
            self.face(rb, self.cell_uvs(cell, disc), bone, mat)

    def loft(self, rings, cell, bone=None, cap_bottom=True, cap_top=True, mat=0):
        """Joins rings of equal point counts (each a list of points) bottom to top."""
        n = len(rings[0])
        for k in range(len(rings) - 1):
            ra, rb = rings[k], rings[k + 1]
            for i in range(n):
                j = (i + 1) % n
                self.face([ra[i], ra[j], rb[j], rb[i]],
                          self.cell_uvs(cell, [(i / n, k / (len(rings) - 1)), ((i + 1) / n, k / (len(rings) - 1)),
                                               ((i + 1) / n, (k + 1) / (len(rings) - 1)), (i / n, (k + 1) / (len(rings) - 1))]),
                          bone, mat)
        if cap_bottom:
            self.face(list(reversed(rings[0])), self.cell_uvs(cell, [(0.5, 0.5)] * n), bone, mat)
        if cap_top:
            self.face(list(rings[-1]), self.cell_uvs(cell, [(0.5, 0.5)] * n), bone, mat)

    def triangles(self):
        return sum(len(f[0]) - 2 for f in self.faces)

    def build(self, name, materials, armature=None, smooth=None):
        """The mesh as an object of `name`; given `smooth` (degrees), corners that meet are joined
        and faces meeting at less than that angle shade smoothly (round parts), the rest stay
        hard-edged."""
        me = bpy.data.meshes.new(name)
        me.from_pydata(self.verts, [], [f[0] for f in self.faces])
        me.update()
        uvl = me.uv_layers.new(name="UVMap")
        li = 0
        for poly, f in zip(me.polygons, self.faces):
            poly.material_index = f[2]
            for k in range(poly.loop_total):
                uvl.data[poly.loop_start + k].uv = f[1][k]
            poly.use_smooth = False
        for m in materials:
            me.materials.append(m)
        ob = bpy.data.objects.new(name, me)
        bpy.context.scene.collection.objects.link(ob)
        if armature is not None:
            groups = {}
            for i, bn in enumerate(self.vbone):
                if bn is None:
                    raise ValueError(f"{name}: a part has no bone")
                if bn not in groups:
                    groups[bn] = ob.vertex_groups.new(name=bn)
                groups[bn].add([i], 1.0, "REPLACE")
            ob.parent = armature
            mod = ob.modifiers.new("Armature", "ARMATURE")
            mod.object = armature
        if smooth is not None:
            bm = bmesh.new()
            bm.from_mesh(me)
            bmesh.ops.remove_doubles(bm, verts=bm.verts, dist=1e-6)
            bm.to_mesh(me)
            bm.free()
            for poly in me.polygons:
                poly.use_smooth = True
            me.use_auto_smooth = True
            me.auto_smooth_angle = math.radians(smooth)
        return ob


def newell(pts):
    """The normal of a polygon (not normalised), by Newell's method."""
    n = Vector((0, 0, 0))
    for i in range(len(pts)):
        a, b = Vector(pts[i]), Vector(pts[(i + 1) % len(pts)])
        n.x += (a.y - b.y) * (a.z + b.z)
        n.y += (a.z - b.z) * (a.x + b.x)
        n.z += (a.x - b.x) * (a.y + b.y)
    return n


def planar_uvs(pts, metres):
    """UVs of a flat face in metres / `metres` along its own two widest axes."""
    a, b, c = Vector(pts[0]), Vector(pts[1]), Vector(pts[-1])
    e1 = (b - a)
    n = e1.cross(c - a)
    if n.length < 1e-9:
        return [(0, 0)] * len(pts)
    n.normalize()
    # Keep "up" the v axis on walls, so bricks stay level.
    if abs(n.z) < 0.7:
        vdir = Vector((0, 0, 1))
        udir = vdir.cross(n).normalized()
    else:
        udir = Vector((1, 0, 0))
        vdir = n.cross(udir).normalized()
    return [(Vector(p).dot(udir) / metres, Vector(p).dot(vdir) / metres) for p in pts]


# ---------------------------------------------------------------------------------------------
# Skeletons and animation

def armature(name, bones):
    """bones: list of (name, head, tail, parent or None) in Blender axes (Z up, front -Y)."""
    ad = bpy.data.armatures.new(name)
    ob = bpy.data.objects.new(name, ad)
    bpy.context.scene.collection.objects.link(ob)
    bpy.context.view_layer.objects.active = ob
    bpy.ops.object.mode_set(mode="EDIT")
    for bn, head, tail, parent in bones:
        eb = ad.edit_bones.new(bn)
        eb.head, eb.tail = head, tail
        eb.roll = 0.0
        if parent:
            eb.parent = ad.edit_bones[parent]
    bpy.ops.object.mode_set(mode="OBJECT")
    for pb in ob.pose.bones:
        pb.rotation_mode = "QUATERNION"
    return ob


def two_bone(shoulder, hand, l1, l2, pole):
    """The elbow of a two-bone limb reaching from `shoulder` to `hand`, bent toward `pole`."""
    s, h = Vector(shoulder), Vector(hand)
    d = h - s
    dist = min(d.length, (l1 + l2) * 0.999)
    dn = d.normalized()
    a = (l1 * l1 - l2 * l2 + dist * dist) / (2 * dist)
    r = math.sqrt(max(0.0, l1 * l1 - a * a))
    p = Vector(pole)
    side = (p - dn * p.dot(dn)).normalized()
    return tuple(s + dn * a + side * r)


class Animator:
    """Keys poses of an armature given in the armature's own axes: each bone turns by Euler
    angles (degrees, X Y Z, about the armature's axes through the bone's head) and moves by an
    offset in armature axes, on top of its parent."""

    def __init__(self, arm):
        self.arm = arm
        self.rest = {b.name: b.matrix_local.to_quaternion() for b in arm.data.bones}
        self.names = [b.name for b in arm.data.bones]

    def action(self, name, keys, interp="BEZIER"):
        """keys: list of (frame, {bone: (rot_deg or None, offset or None)}). Every bone is keyed at
        every key frame (unnamed ones at rest), so clips blend cleanly."""
        arm = self.arm
        act = bpy.data.actions.new(name)
        act.use_fake_user = True
        arm.animation_data_create()
        arm.animation_data.action = act
        for frame, pose in keys:
            for bn in self.names:
                pb = arm.pose.bones[bn]
                rot, off = (pose.get(bn) or (None, None)) if pose else (None, None)
                q = Quaternion()
                if rot:
                    e = Euler([math.radians(x) for x in rot], "XYZ").to_quaternion()
                    r = self.rest[bn]
                    q = r.inverted() @ e @ r
                loc = Vector()
                if off:
                    loc = self.rest[bn].inverted() @ Vector(off)
                pb.rotation_quaternion = q
                pb.location = loc
                pb.keyframe_insert("rotation_quaternion", frame=frame, group=bn)
                pb.keyframe_insert("location", frame=frame, group=bn)
        for fc in act.fcurves:
            for kp in fc.keyframe_points:
                kp.interpolation = interp
        # One muted track a clip: the exporter writes each as an animation of its own name, and
        # muted tracks do not add into one another while it samples.
        track = arm.animation_data.nla_tracks.new()
        track.name = name
        strip = track.strips.new(name, int(keys[0][0]), act)
        strip.name = name
        track.mute = True
        arm.animation_data.action = None
        return act


def clear_pose(arm):
    for pb in arm.pose.bones:
        pb.rotation_quaternion = Quaternion()
        pb.location = Vector()


# ---------------------------------------------------------------------------------------------
# Export

def export(path, animations=True):
    bpy.context.scene.frame_set(0)
    for ob in bpy.context.scene.objects:
        if ob.type == "ARMATURE":
            clear_pose(ob)
    bpy.ops.export_scene.gltf(
        filepath=path,
        export_format="GLB",
        export_yup=True,
        export_apply=False,
        export_texcoords=True,
        export_normals=True,
        export_tangents=False,
        export_materials="EXPORT",
        export_colors=False,
        export_cameras=False,
        export_lights=False,
        export_extras=False,
        export_animations=animations,
        export_nla_strips=True,
        export_force_sampling=True,
        export_frame_step=1,
        export_optimize_animation_size=False,
        export_def_bones=False,
        export_skins=True,
        export_all_influences=False,
        export_morph=False,
        export_image_format="AUTO",
    )
    print("wrote", path)


def report(name, builder):
    print(f"{name}: {builder.triangles()} triangles")
