"""The program's one window on Wayland, handled as a desktop's window is:
resized by the compositor, and closed from its frame.


weston runs its desktop shell here (a panel at the top, windows framed by
libdecor once they leave full screen).  The keyboard is opened from the
icon, then the program's window leaves full screen (mod+Shift+F) and is
maximised (mod+Shift+M), which makes it smaller than the output by the
panel and the frame's title bar.  Then:

- the icon stands whole at the bottom left of the smaller desktop, at the
  place along the row it had; the keyboard, dragged partly below the
  bottom edge before, is moved in to a frame's width short of it, keeps
  its size and its place along the edge, and still plays;
- the close button of the window's frame ends the program with status 0,
  with the keyboard open, as closing its main window does.
"""
import os
import time


from tests.wayland.sight import DESKTOP
from tests.wayland.wayland_journeys import WaylandBuild
from tests.desktop.weston import WestonDesktop
from tests.desktop.xdesktop import wait_for

EXIT_SECONDS = 5.0


def desktop_top(pixels):
    """The first row of the program's desktop colour down the middle of the
    output: where the window's content starts under the panel and frame."""
    column = (pixels[:, pixels.shape[1] // 2] == DESKTOP).all(axis=1)
    rows = column.nonzero()[0]
    assert len(rows) > 0, "no desktop colour on the output"
    return int(rows[0])


def point(desk, x, y):
    """The pointer to x, y.  weston's nested output follows the X pointer
    only by its moves, from where it last knew it: from the top left
    corner, which both agree on, it gets there."""
    for at in ((0, 0), (x, y)):
        desk.xdotool("mousemove", at[0], at[1])
        time.sleep(0.3)


def drag(desk, start, end, steps=8):
    point(desk, *start)
    desk.xdotool("mousedown", 1)
    for i in range(1, steps + 1):
        desk.xdotool("mousemove", start[0] + (end[0] - start[0]) * i // steps,
                     start[1] + (end[1] - start[1]) * i // steps)
        time.sleep(0.05)
    desk.xdotool("mouseup", 1)


def test_maximised_under_the_panel_and_closed_from_its_frame(wheezle, shots, tmp_path):
    screenshots = shots
    with WestonDesktop(shell="desktop-shell.so") as desk:
        build = WaylandBuild(wheezle, desk, str(tmp_path), screenshots)
        build.start(None)
        try:
            width, height = desk.size
            icon = build.window_rect("icon")
            assert desktop_top(desk.still()) == 0, "the program does not start on the whole output"
            point(desk, icon[0] + icon[2] // 2, icon[1] + 20)
            desk.xdotool("click", "--repeat", 2, "--delay", 100, 1)
            build.wait_shown("keyboard")
            # Dragged by its caption to the right, and down until its bottom
            # is off the screen, clear of the icon.
            opened = build.window_rect("keyboard")
            caption = (opened[0] + opened[2] // 2, opened[1] + build.sight.border + 5)
            drag(desk, caption, (caption[0] + 400, caption[1] + 40))
            keyboard = wait_for(lambda: build.seen().get("keyboard") != opened and build.seen().get("keyboard"),
                                "the keyboard dragged")
            desk.screenshot(os.path.join(screenshots, "wayland-desktop-full.png"))

            desk.xdotool("key", "super+shift+f")
            desk.xdotool("key", "super+shift+m")
            wait_for(lambda: desktop_top(desk.still()) > 0, "the window maximised under the panel")
            pixels = desk.screenshot(os.path.join(screenshots, "wayland-desktop-maximised.png"))
            top = desktop_top(pixels)
            moved_icon = wait_for(lambda: build.seen().get("icon"), "the icon whole on the smaller desktop")
            moved = build.window_rect("keyboard")
            print("the desktop %dx%d at y 0 became %dx%d at y %d: icon %r -> %r, keyboard %r -> %r"
                  % (width, height, width, height - top, top, icon, moved_icon, keyboard, moved))
            assert moved_icon[0] == icon[0], "the icon left its place along the row"
            assert moved_icon[1] + moved_icon[3] == height, "the icon is not on the bottom row"
            assert moved[2:] == keyboard[2:], "the keyboard changed size"
            border = build.sight.border
            assert moved[0] == keyboard[0], "the keyboard moved sideways, with room for it"
            assert moved[1] >= top and moved[1] + moved[3] == height - border, (
                "the keyboard is not moved in to a frame's width short of the bottom edge")
            desk.key("space")  # the focused key, the first
            print("a note after: %r" % (build.tones(1),))

            # The frame's close button: the right end of the title bar,
            # which lies just above the desktop.
            point(desk, width - 17, top - 12)
            started = time.monotonic()
            desk.xdotool("click", 1)
            status = build.program.wait_exit(timeout=20)
            seconds = time.monotonic() - started
            print("closed from the frame with the keyboard open: status %d after %.2f s" % (status, seconds))
            assert status == 0, "exit status %d" % status
            assert seconds <= EXIT_SECONDS, "ended %.2f s after the close" % seconds
        except BaseException:
            desk.screenshot(os.path.join(screenshots, "wayland-desktop-failure.png"))
            raise
        finally:
            build.program.close()
            build.program = None
