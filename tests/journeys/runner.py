"""Plays the journeys on one build and says, for a step that fails, which
build and which step.

A build is an object with these methods (tests/wine/wine_journeys.py and
tests/x11/native_journeys.py hold the two desktop builds):

    name, title                  "wine", "the Windows build under Wine"
    start(journey) / stop()      a fresh program showing its icon / end it
    double_click_icon()
    click_icon_twice(apart, off) two clicks, apart ms and off (dx, dy) pixels
    right_click(window)          "icon", or a dialog's caption
    click_icon(button, count)    the icon clicked count times in quick
                                 succession (1 left, 2 middle, 3 right)
    drag_icon(off)               pressed, moved (dx, dy) pixels, let go
    click_control(dialog, point, button, count)
                                 a point of the dialog clicked count times
                                 in quick succession
    click(dialog, point)         point in dialog units of that dialog
    drag(dialog, start, end, via)  via: a point between, or None
    press_mouse(dialog, point)   the left button pressed there and held
    release_mouse()              the held button let go where it is
    click_menu(text, from_bottom)  the open popup's item (1 = the last)
    press(keys)                  xdotool key names
    hold(key, ms)                one key held down ms, then let go
    screenshot(label)            a picture of the screen, and (with a
                                 results directory) the program's windows'
                                 as pictures.py keeps them
    scale                        the pixel scale it runs at (1 or 2)
    wait_shown(window) / wait_gone(window)
    window_rect(dialog)          (x, y, width, height) on the screen
    menu_shown()                 whether a popup menu is shown now
    focus(dialog)                the focused control's identifier, None for
                                 none
    focus_read_aloud(dialog)     (optional) what a screen reader is told has
                                 the focus: (role, name) in the names of
                                 tests/desktop/accessible_tree.py, the role
                                 None where the build tells none of its own;
                                 None for no focus in that dialog
    tones(count)                 waits until at least count tones have been
                                 heard; [(frequency, length ms)] so far
    heard()                      the tones heard so far, without waiting
    exit_status()                waits for the program to end
    timer_ticks(dialog, seconds) (optional) (ticks, expected): what a timer
                                 of a window on the dialog's thread ticked
                                 in that time, and what its interval gives
    failure_details()            (optional) what helps after a failure

A journey stops at the first step that fails, as later steps build on
it; only a window's place is checked without stopping, since nothing
after depends on where a window stands.  Results go, one line a journey
(its first failure), into RESULTS/<build>.txt (see results.py), which
compare_builds.py reads to say which build differs where.
"""
import glob
import os
import time
import traceback

from tests.desktop import accessible_tree
from tests.journeys import journeys as journey_files
from tests.journeys import results
from tests.desktop import wheezle_tables as tables
from tests.desktop.xdesktop import Failure, WAIT_SECONDS, wait_for


# Nothing after them depends on these, so a journey goes on past them.
CHECKED_WITHOUT_STOPPING = ("expect-placed",)


def _tone_text(tone):
    return "%.1f Hz for %.1f ms" % tone


def _matches(heard, frequency, length):
    return (abs(heard[0] - frequency) <= tables.PITCH_TOLERANCE
            and abs(heard[1] - length) <= tables.LENGTH_TOLERANCE)


class Player:
    """Plays one journey's steps on a build."""

    def __init__(self, build, journey):
        self.build = build
        self.journey = journey
        self.tones_expected = 0
        self.icon_before_drag = None  # (x, y) before the first drag of the icon

    def play(self):
        """The failed steps, [(step number, what happened)], in order."""
        failures = []
        for number, step in enumerate(self.journey.steps, 1):
            started = time.monotonic()
            try:
                getattr(self, "_" + step.kind.replace("-", "_"))(step)
            except Failure as failure:
                failures.append((number, str(failure)))
                if step.kind not in CHECKED_WITHOUT_STOPPING:
                    return failures
            print("   %2d %5.2f s  %s" % (number, time.monotonic() - started, step.source), flush=True)
        leftover = self.build.heard()[self.tones_expected:]
        if leftover:
            failures.append((len(self.journey.steps),
                             "tones no step expected: " + ", ".join(map(_tone_text, leftover))))
        return failures

    # ---- steps a person takes ----

    def _double_click(self, step):
        self.build.double_click_icon()

    def _click_twice(self, step):
        self.build.click_icon_twice(step.apart, step.off)

    def _click_icon(self, step):
        self.build.click_icon(step.button, step.count)

    def _click_control(self, step):
        self.build.click_control(step.window, step.point, step.button, step.count)

    def _drag_icon(self, step):
        if self.icon_before_drag is None:
            self.icon_before_drag = self.build.window_rect("icon")[:2]
        self.build.drag_icon(step.off)

    def _right_click(self, step):
        self.build.right_click(step.window)

    def _click(self, step):
        self.build.click(step.window, step.point)

    def _drag(self, step):
        self.build.drag(step.window, step.point, step.to, step.via)

    def _press_mouse(self, step):
        self.build.press_mouse(step.window, step.point)

    def _release_mouse(self, step):
        self.build.release_mouse()

    def _wait(self, step):
        time.sleep(step.length / 1000.0)

    def _hold(self, step):
        self.build.hold(step.keys[0], step.length)

    def _click_menu(self, step):
        self.build.click_menu(step.text, step.from_bottom)

    def _press(self, step):
        self.build.press(step.keys)

    def _screenshot(self, step):
        self.build.screenshot(step.text)

    # ---- what must follow ----

    def _expect_window(self, step):
        self.build.wait_shown(step.window)

    def _expect_no_window(self, step):
        self.build.wait_gone(step.window)

    def _expect_menu(self, step):
        wait_for(self.build.menu_shown, "a popup menu")

    def _expect_no_menu(self, step):
        # A menu that closes takes a moment; one that opens late would be
        # caught by the next step that looks.
        wait_for(lambda: not self.build.menu_shown(), "the popup menu to close")

    def _expect_icon_moved(self, step):
        if self.icon_before_drag is None:
            raise Failure("no `drag icon` came before")
        # The pointer's pixels, at any scale.
        wanted = tuple(before + off for before, off in zip(self.icon_before_drag, step.off))
        try:
            wait_for(lambda: self.build.window_rect("icon")[:2] == wanted, "the icon at %s" % (wanted,))
        except Failure:
            x, y = self.build.window_rect("icon")[:2]
            raise Failure("the icon moved by (%d,%d), expected (%d,%d)"
                          % (x - self.icon_before_drag[0], y - self.icon_before_drag[1], wanted[0]
                             - self.icon_before_drag[0], wanted[1] - self.icon_before_drag[1]))

    def _expect_placed(self, step):
        x, y, w, h = self.build.window_rect(step.window)
        if getattr(self.build, "scale", 1) != 1:
            return  # the journeys give places in pixels at scale 1
        if (x, y + h) != (step.left, step.bottom):
            raise Failure("the %s is at (%d,%d)-(%d,%d): left %d, bottom %d; expected left %d, bottom %d"
                          % (step.window, x, y, x + w, y + h, x, y + h, step.left, step.bottom))

    def _expect_focus(self, step):
        # The focus moves when the program has taken the keys: wait for it.
        deadline = time.monotonic() + WAIT_SECONDS
        while True:
            focus = self.build.focus(step.window)
            if focus == step.control:
                break
            if time.monotonic() > deadline:
                raise Failure("the focus is %s, expected on %s %d"
                              % ("nowhere" if focus is None else "on %s %s" % (step.window, focus),
                                 step.window, step.control))
            time.sleep(0.05)
        read_aloud = getattr(self.build, "focus_read_aloud", None)
        if read_aloud is not None:
            self._expect_focus_read_aloud(step, read_aloud, deadline)

    def _expect_focus_read_aloud(self, step, read_aloud, deadline):
        """A screen reader is told of the same focus: the control's role
        and name, as the expected tree has them."""
        tree = accessible_tree.TREES[step.window]
        node = [n for n in tree.children if n.id == step.control][0]
        while True:
            told = read_aloud(step.window)
            if told is not None and node.name_matches(told[1]) and told[0] in (node.role, None):
                if told[0] is None:
                    print("      %s tells no role of its own; the name %r is right" % (self.build.title, told[1]),
                          flush=True)
                return
            if time.monotonic() > deadline:
                raise Failure("a screen reader is told the focus is %s, expected a %s named %r"
                              % ("nowhere" if told is None else "on a %s named %r" % told, node.role, node.name))
            time.sleep(0.05)

    def _expect_ticking(self, step):
        timer_ticks = getattr(self.build, "timer_ticks", None)
        if timer_ticks is None:
            print("      not observable on %s: no timer runs on the program's thread" % self.build.title, flush=True)
            return
        ticks, expected = timer_ticks(step.window, 1.0)
        # Half the interval's count: a loaded machine delays ticks, a
        # stopped loop delivers none.
        if ticks < expected / 2:
            raise Failure("a timer on the %s's thread ticked %d times in a second; %d expected"
                          % (step.window, ticks, expected))

    def _expect_tone(self, step):
        index = self.tones_expected
        self.tones_expected += 1
        wanted = "%d Hz for %d ms" % (step.frequency, step.length)
        try:
            heard = self.build.tones(index + 1)
        except Failure:
            so_far = self.build.heard()
            raise Failure("tone %d (%s) never came; heard %s" % (
                index + 1, wanted, ", ".join(map(_tone_text, so_far)) or "nothing"))
        if not _matches(heard[index], step.frequency, step.length):
            raise Failure("tone %d is %s, expected %s; heard in all: %s" % (
                index + 1, _tone_text(heard[index]), wanted, ", ".join(map(_tone_text, heard))))

    def _expect_exit(self, step):
        status = self.build.exit_status()
        if status != step.status:
            raise Failure("exit status %s, expected %d" % (status, step.status))


# The interval of the tick probe (platform/user32/tick_probe.h), which the
# native and web builds start the program with for a journey that expects
# a timer to tick.
TICK_PROBE_MS = 100


def wants_tick_probe(journey):
    return journey is not None and any(step.kind == "expect-ticking" for step in journey.steps)


def forget_screenshots(directory, journey):
    """Removes a journey's pictures of an earlier run, so that a failure's
    picture from then is not taken for today's."""
    for path in glob.glob(os.path.join(directory, "journey-%s-*.png" % journey)):
        os.remove(path)


def with_screenshots():
    """The journeys that take a picture."""
    return [j.name for j in journey_files.load() if any(s.kind == "screenshot" for s in j.steps)]


def build_name(name, scale):
    """A build's name in the results: at scale 2, NAME-2x."""
    return name if scale == 1 else "%s-%dx" % (name, scale)


def run(build, results_dir, only=None):
    """Plays every journey (or those named in only) on the build; prints
    what happened; writes the build's results; the exit status for ctest."""
    chosen = [j for j in journey_files.load() if not only or j.name in only]
    outcomes = []
    for journey in chosen:
        print("== %s: journey %s (%s)" % (build.name, journey.name, journey.where), flush=True)
        # A build that cannot make one of the journey's gestures at all (a
        # finger has no middle button) says why, and the journey is not
        # held against it.
        cannot = getattr(build, "cannot_play", None)
        reason = cannot(journey) if cannot else None
        if reason:
            print("   not played on %s: %s" % (build.title, reason), flush=True)
            continue
        started = time.monotonic()
        try:
            build.start(journey)
            failed = Player(build, journey).play()
            if failed:
                try:
                    build.screenshot("failure")
                except Exception as error:
                    print("   (no screenshot at the failure: %s)" % error)
                if hasattr(build, "failure_details"):
                    print(build.failure_details())
        except Failure as failure:
            failed = [(0, "the program did not start: %s" % failure)]
        except Exception:
            failed = [(0, "the runner broke: " + traceback.format_exc())]
        finally:
            try:
                build.stop()
            except Exception as error:
                print("   (stopping the program: %s)" % error)
        seconds = time.monotonic() - started
        for number, message in failed:
            step = journey.steps[number - 1].describe() if number else "(start)"
            if build.name == results.REFERENCE:
                print("FAILED on %s, the reference: journey %s fails at step %d of %d, %s: %s\n"
                      "  (the journey, the test machinery or Wine is not what it was measured to be)"
                      % (build.title, journey.name, number, len(journey.steps), step, message), flush=True)
            else:
                print("FIDELITY: %s differs at journey %s, step %d of %d, %s: %s"
                      % (build.title, journey.name, number, len(journey.steps), step, message), flush=True)
        if failed:
            number, message = failed[0]
            step = journey.steps[number - 1].describe() if number else "(start)"
            outcomes.append(results.Outcome(journey.name, False, number, step, message))
        else:
            print("   passed, %d steps in %.1f s" % (len(journey.steps), seconds), flush=True)
            outcomes.append(results.Outcome(journey.name, True, len(journey.steps), "", ""))
    if results_dir:
        results.write(results_dir, build.name, outcomes, complete=not only)
        print(results.compare_note(results_dir, build.name))
    failures = [o for o in outcomes if not o.passed]
    print("%s: %d of %d journeys passed" % (build.title, len(outcomes) - len(failures), len(outcomes)))
    return 1 if failures else 0
