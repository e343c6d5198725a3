"""A person's gestures for the journeys, the same on every build that runs
in an X server: a build's runner mixes this in and gives it `pointer`
(an object with click(x, y, button, repeat), click_twice(first, second,
apart_ms), drag(start, end, via=None), mouse_down(point), mouse_up() and
hold_key(name, ms), in the build's screen pixels), window_rect(name) and
dialog(name)."""

from tests.desktop import wheezle_tables as tables


class Gestures:
    def double_click_icon(self):
        self.pointer.click(*tables.icon_click_point(self.window_rect("icon")), repeat=2)

    def click_icon_twice(self, apart, off):
        x, y = tables.icon_click_point(self.window_rect("icon"))
        self.pointer.click_twice((x, y), (x + off[0], y + off[1]), apart)

    def click_icon(self, button, count):
        self.pointer.click(*tables.icon_click_point(self.window_rect("icon")), button=button, repeat=count)

    def drag_icon(self, off):
        x, y = tables.icon_click_point(self.window_rect("icon"))
        self.pointer.drag((x, y), (x + off[0], y + off[1]))

    def right_click(self, window):
        if window == "icon":
            point = tables.icon_click_point(self.window_rect("icon"))
        else:
            point = self.dialog(window).caption_point()
        self.pointer.click(*point, button=3)

    def click(self, dialog, point):
        self.pointer.click(*self.dialog(dialog).point(*point))

    def click_control(self, dialog, point, button, count):
        self.pointer.click(*self.dialog(dialog).point(*point), button=button, repeat=count)

    def drag(self, dialog, start, end, via=None):
        on_screen = self.dialog(dialog)
        if via is None:
            self.pointer.drag(on_screen.point(*start), on_screen.point(*end))
        else:
            self.pointer.drag(on_screen.point(*start), on_screen.point(*end), via=on_screen.point(*via))

    def press_mouse(self, dialog, point):
        self.pointer.mouse_down(self.dialog(dialog).point(*point))

    def release_mouse(self):
        self.pointer.mouse_up()

    def hold(self, key, ms):
        self.pointer.hold_key(key, ms)
