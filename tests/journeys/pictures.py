"""What the program showed at a journey's `screenshot` step, as every build
keeps it, so that the builds' pictures can be compared pixel for pixel.

A picture is the program's windows alone: the smallest rectangle that holds
every shown window of the program, with each window's pixels where it
stands (as the screen showed them, so a window above another hides it
there) and black wherever no window is.  The desktop, the screen's size
and where on it the windows stand (placement has journey steps of its own)
are left out; what the windows show, and where they stand to each other,
are not.

Each build's runner writes its pictures into RESULTS/pictures/BUILD/, one
file a step, named JOURNEY-LABEL.pic: the line "wheezle picture WIDTH
HEIGHT\\n", then the RGB bytes row by row.  compare_builds.py reads them.
A build that cannot keep a step's picture for a reason of its desktop
writes JOURNEY-LABEL.none in its place, the reason as its text.
"""
import os

import numpy as np

MAGIC = b"wheezle picture"


def of_windows(screen, rects):
    """The picture of the windows [(x, y, width, height)] on the screen
    (an array of rows of RGB pixels)."""
    rects = [r for r in rects if r[2] > 0 and r[3] > 0]
    if not rects:
        return np.zeros((0, 0, 3), dtype=np.uint8)
    left = min(r[0] for r in rects)
    top = min(r[1] for r in rects)
    right = max(r[0] + r[2] for r in rects)
    bottom = max(r[1] + r[3] for r in rects)
    picture = np.zeros((bottom - top, right - left, 3), dtype=np.uint8)
    height, width = screen.shape[:2]
    for x, y, w, h in rects:
        x0, y0, x1, y1 = max(x, 0), max(y, 0), min(x + w, width), min(y + h, height)
        if x1 > x0 and y1 > y0:
            picture[y0 - top:y1 - top, x0 - left:x1 - left] = screen[y0:y1, x0:x1]
    return picture


def directory(results, build):
    return os.path.join(results, "pictures", build)


def forget(results, build, journey):
    """Removes a journey's pictures of an earlier run."""
    folder = directory(results, build)
    if os.path.isdir(folder):
        for name in os.listdir(folder):
            if name.startswith(journey + "-") and name.endswith((".pic", ".none")):
                os.remove(os.path.join(folder, name))


def write(results, build, journey, label, picture):
    folder = directory(results, build)
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "%s-%s.pic" % (journey, label))
    height, width = picture.shape[:2]
    with open(path + ".new", "wb") as f:
        f.write(b"%s %d %d\n" % (MAGIC, width, height))
        f.write(np.ascontiguousarray(picture, dtype=np.uint8).tobytes())
    os.replace(path + ".new", path)
    return path


def excuse(results, build, journey, label, reason):
    """Says why the build keeps no picture of the step."""
    folder = directory(results, build)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "%s-%s.none" % (journey, label)), "w") as f:
        f.write(reason)


def read_excuses(results, build):
    """{(journey-label): why the build keeps no picture of it}."""
    folder = directory(results, build)
    found = {}
    if os.path.isdir(folder):
        for name in sorted(os.listdir(folder)):
            if name.endswith(".none"):
                with open(os.path.join(folder, name)) as f:
                    found[name[:-5]] = f.read().strip()
    return found


def read(path):
    """The picture in the file, as an array of rows of RGB pixels; None
    when the file is not one."""
    with open(path, "rb") as f:
        data = f.read()
    header, _, pixels = data.partition(b"\n")
    fields = header.split()
    if len(fields) != 4 or b" ".join(fields[:2]) != MAGIC:
        return None
    width, height = int(fields[2]), int(fields[3])
    if len(pixels) != width * height * 3:
        return None
    return np.frombuffer(pixels, dtype=np.uint8).reshape(height, width, 3)


def read_build(results, build):
    """{(journey-label): picture} of a build."""
    folder = directory(results, build)
    found = {}
    if os.path.isdir(folder):
        for name in sorted(os.listdir(folder)):
            if name.endswith(".pic"):
                picture = read(os.path.join(folder, name))
                if picture is not None:
                    found[name[:-4]] = picture
    return found
