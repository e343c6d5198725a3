"""The native program on an X desktop of the test's own, its sound
captured (captured_sound.py) and its start-up line read.

    with XDesktop() as desk:
        program = NativeProgram(path, desk, tmp)   # started; icon on the way
        program.base_units                         # the dialog font's, (6, 12)
        program.sound.finished_tones()
        program.wait_exit()
        program.close()                            # ends it if still running

The host prints one line at start (WHEEZLE_HOST_INFO=1) naming its video
driver and the dialog font's metrics; dialog units follow from those, as
the layer computes them.
"""
import itertools
import os
import re
import subprocess

from tests.x11.captured_sound import Capture
from tests.desktop.xdesktop import Failure, check, end_process, wait_for


_runs = itertools.count(1)


class NativeProgram:
    def __init__(self, path, desk, tmp, extra_env=None):
        self.desk = desk
        run = next(_runs)
        self.sound = Capture(os.path.join(tmp, "audio-%d" % run))
        self.stderr_path = os.path.join(tmp, "stderr-%d" % run)
        env = dict(desk.env)
        env.update({"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": self.sound.path,
                    "WHEEZLE_HOST_INFO": "1", "WHEEZLE_SCALE": "1"})
        env.update(extra_env or {})
        env = {name: value for name, value in env.items() if value is not None}  # None: unset
        with open(self.stderr_path, "wb") as stderr:
            self.proc = subprocess.Popen([path], env=env, stdout=subprocess.DEVNULL, stderr=stderr)
        line = wait_for(self._host_line, "the host's start-up line")
        match = re.search(r"height (\d+), ascent (\d+), average width (\d+)", line)
        check(match, "unexpected host line: " + line)
        self.host_line = line
        self.font = {"height": int(match.group(1)), "ascent": int(match.group(2)),
                     "average_width": int(match.group(3))}
        self.base_units = (self.font["average_width"], self.font["height"])

    def _host_line(self):
        check(self.proc.poll() is None, "the program exited early: " + self.stderr())
        for line in self.stderr().splitlines():
            if line.startswith("host: video"):
                return line
        return None

    def host_lines(self, prefix):
        return [line for line in self.stderr().splitlines() if line.startswith(prefix)]

    def stderr(self):
        with open(self.stderr_path, "rb") as f:
            return f.read().decode(errors="replace")

    def wait_exit(self, timeout=20):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not exit")

    def close(self):
        end_process(self.proc)
        self.sound.close()
