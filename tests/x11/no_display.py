#!/usr/bin/python3
"""Without a display the program says so in one line and fails.

usage: no_display.py WHEEZLE

Neither DISPLAY nor WAYLAND_DISPLAY, and a runtime directory without a
Wayland socket: SDL's own choice of driver, and SDL_VIDEODRIVER=x11 named
explicitly.  Each run must end by itself with a nonzero status and exactly
one line on stderr that names the missing display.
"""
import os
import subprocess
import sys
import tempfile


def main(program):
    failures = []
    with tempfile.TemporaryDirectory(prefix="wheezle-nodisplay-") as runtime:
        os.chmod(runtime, 0o700)
        base = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        base.update(XDG_RUNTIME_DIR=runtime, SDL_AUDIODRIVER="disk",
                    SDL_DISKAUDIOFILE=os.path.join(runtime, "audio"))
        for name, extra in (("default drivers", {}), ("SDL_VIDEODRIVER=x11", {"SDL_VIDEODRIVER": "x11"})):
            result = subprocess.run([program], env=dict(base, **extra), capture_output=True,
                                    text=True, timeout=30)
            lines = result.stderr.splitlines()
            if result.returncode == 0:
                failures.append("%s: exit status 0" % name)
            if len(lines) != 1:
                failures.append("%s: %d lines on stderr: %r" % (name, len(lines), result.stderr))
            elif "display" not in lines[0].lower() and "window" not in lines[0].lower():
                failures.append("%s: the line does not say what is missing: %r" % (name, lines[0]))
            print("%s: status %d, stderr %r" % (name, result.returncode, result.stderr))
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
