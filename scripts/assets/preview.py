# Renders a strip of a model's poses to a PNG for a quick look (not part of the game's data):
#   blender -b --factory-startup --python scripts/assets/preview.py -- MODEL.glb OUT.png VIEW [--size=WxH] POSE...
#   blender -b --factory-startup --python scripts/assets/preview.py -- --montage OUT.png COLUMNS PNG...
# VIEW is "figure" (a soldier seen from the front left), "held" (from the player's eye), "card"
# (a held weapon alone, from its left side), "prop"
# (from above and aside) or "sky" (from the middle, looking at the horizon); each POSE is "rest"
# or "clip:seconds".
import bpy
import math
import os
import sys

import numpy as np
from mathutils import Vector, Euler

argv = sys.argv[sys.argv.index("--") + 1:]


def montage(out, cols, files):
    """Tiles pictures `files` into `out`, `cols` to a row, the first at the top left."""
    imgs = []
    for f in files:
        im = bpy.data.images.load(f)
        imgs.append(np.array(im.pixels[:], dtype=np.float32).reshape(im.size[1], im.size[0], 4))
    h = max(i.shape[0] for i in imgs)
    w = max(i.shape[1] for i in imgs)
    rows = (len(imgs) + cols - 1) // cols
    canvas = np.full((rows * h, cols * w, 4), 0.25, dtype=np.float32)
    canvas[..., 3] = 1.0
    for k, im in enumerate(imgs):
        r, c = rows - 1 - k // cols, k % cols
        canvas[r * h:r * h + im.shape[0], c * w:c * w + im.shape[1]] = im
    res = bpy.data.images.new("montage", cols * w, rows * h)
    res.pixels.foreach_set(canvas.ravel())
    res.filepath_raw = out
    res.file_format = "PNG"
    res.save()


if argv[0] == "--montage":
    montage(argv[1], int(argv[2]), argv[3:])
    sys.exit(0)

model, out, view = argv[0], argv[1], argv[2]
poses = argv[3:] or ["rest"]

# Blender 3.4's importer still names numpy's old alias, gone from the numpy Debian ships.
if not hasattr(np, "bool"):
    np.bool = bool

bpy.ops.wm.read_factory_settings(use_empty=True)
bpy.ops.import_scene.gltf(filepath=model)
sc = bpy.context.scene
sc.render.engine = "BLENDER_WORKBENCH"
sc.display.shading.light = "STUDIO"
sc.display.shading.studio_light = "outdoor.sl"
sc.display.shading.color_type = "TEXTURE"
sc.display.shading.show_shadows = True
sc.display.shading.show_cavity = False
# Faces turned the wrong way vanish, as they do in the game.
sc.display.shading.show_backface_culling = True
sc.render.film_transparent = False
sc.world = bpy.data.worlds.new("w")
sc.display_settings.display_device = "sRGB"
sc.view_settings.view_transform = "Standard"
w, h = (300, 420) if view == "figure" else (480, 270)
if len(argv) > 3 and argv[3].startswith("--size="):
    w, h = (int(x) for x in argv[3][7:].split("x"))
    poses = argv[4:] or ["rest"]
sc.render.resolution_x, sc.render.resolution_y = w, h
sc.render.resolution_percentage = 100

cam_data = bpy.data.cameras.new("cam")
cam = bpy.data.objects.new("cam", cam_data)
sc.collection.objects.link(cam)
sc.camera = cam

meshes = [o for o in sc.objects if o.type == "MESH"]
lo = Vector((1e9, 1e9, 1e9))
hi = -lo
for o in meshes:
    for c in o.bound_box:
        p = o.matrix_world @ Vector(c)
        lo = Vector(map(min, lo, p))
        hi = Vector(map(max, hi, p))
centre, size = (lo + hi) / 2, (hi - lo).length
if view == "figure":
    cam.location = (-2.2, -3.6, 1.35)
    cam.rotation_euler = Euler((math.radians(86), 0, math.radians(-31)))
    cam_data.lens = 70
elif view == "held":
    cam.location = (0, 0, 0)
    cam.rotation_euler = Euler((math.radians(90), 0, math.radians(180)))
    cam_data.sensor_fit = "VERTICAL"
    cam_data.angle = math.radians(60)  # the player's field of view
    cam_data.clip_start = 0.01
elif view == "card":
    # The weapon alone from its left side, as a shop card shows it.
    for o in meshes:
        if o.name.startswith("hands"):
            o.hide_render = True
    meshes = [o for o in meshes if not o.name.startswith("hands")]
    lo = Vector((1e9, 1e9, 1e9))
    hi = -lo
    for o in meshes:
        for c in o.bound_box:
            p = o.matrix_world @ Vector(c)
            lo = Vector(map(min, lo, p))
            hi = Vector(map(max, hi, p))
    centre, size = (lo + hi) / 2, (hi - lo).length
    cam.location = centre + Vector((size * 1.9, 0, size * 0.2))
    cam.rotation_euler = (centre - cam.location).to_track_quat("-Z", "Y").to_euler()
    cam_data.lens = 50
    cam_data.clip_start = 0.01
elif view == "sky":
    sc.display.shading.light = "FLAT"  # the game draws its sky unlit
    cam.location = (0, 0, 0)
    cam.rotation_euler = Euler((math.radians(95), 0, math.radians(180)))
    cam_data.lens = 14
    cam_data.clip_end = 5000
else:
    d = max(size, 0.5) * 1.3
    cam.location = centre + Vector((-0.6 * d, -0.9 * d, 0.6 * d))
    direction = centre - cam.location
    cam.rotation_euler = direction.to_track_quat("-Z", "Y").to_euler()
    cam_data.lens = 40
    cam_data.clip_end = 1000

arm = next((o for o in sc.objects if o.type == "ARMATURE"), None)
tiles = []
for i, pose in enumerate(poses):
    if arm is not None and arm.animation_data is not None:
        for t in arm.animation_data.nla_tracks:
            t.mute = True
        arm.animation_data.action = None
        if pose != "rest":
            clip, t = pose.split(":")
            acts = [a for a in bpy.data.actions if a.name == clip or a.name.startswith(clip + "_")]
            arm.animation_data.action = acts[0]
            sc.frame_set(int(round(float(t) * sc.render.fps)))
        else:
            for pb in arm.pose.bones:
                pb.matrix_basis.identity()
            sc.frame_set(0)
    path = f"{out}.{i}.png"
    sc.render.filepath = path
    bpy.ops.render.render(write_still=True)
    img = bpy.data.images.load(path)
    tiles.append(np.array(img.pixels[:], dtype=np.float32).reshape(h, w, 4))
    os.remove(path)

strip = np.concatenate(tiles, axis=1)
res = bpy.data.images.new("strip", w * len(tiles), h)
res.pixels.foreach_set(strip.ravel())
res.filepath_raw = out
res.file_format = "PNG"
res.save()
