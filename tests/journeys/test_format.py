"""The journeys' format: held buttons and keys, and drags by way of a
point, read as every runner needs them, and the journeys that would leave
a build's mouse button down refused."""
import pytest

from tests.journeys import journeys


def one_journey(*steps):
    text = "journey j: a sentence\n" + "".join("    %s\n" % s for s in steps)
    return journeys.parse(text, "t.journeys")[0].steps


def test_held_gestures_are_read_with_their_points_and_lengths():
    drag, press, release, hold = one_journey("drag keyboard from 59 7 via 59 -4 to 60 8", "press-mouse keyboard 109",
                                             "release-mouse", "hold shift+space 1000")
    assert (drag.kind, drag.point, drag.via, drag.to) == ("drag", (59, 7), (59, -4), (60, 8))
    assert (press.kind, press.window, press.control) == ("press-mouse", "keyboard", 109)
    assert press.point == journeys.tables.TEMPLATES["keyboard"].control(109).centre()
    assert release.kind == "release-mouse"
    assert (hold.kind, hold.keys, hold.length) == ("hold", ("shift+space",), 1000)
    assert one_journey("drag keyboard from 1 2 to 3 4")[0].via is None
    at, wait, _ = one_journey("press-mouse keyboard at 141 92", "wait 4000", "release-mouse")
    assert (at.kind, at.window, at.point, at.control) == ("press-mouse", "keyboard", (141, 92), None)
    assert (wait.kind, wait.length) == ("wait", 4000)
    assert journeys.key_code("Page_Down") == (0x22, 0)


@pytest.mark.parametrize("steps, complaint", [
    (["release-mouse"], "no button is held down"),
    (["press-mouse keyboard 109"], "never let go"),
    (["press-mouse keyboard 109", "press-mouse keyboard 105", "release-mouse"], "held down already"),
    (["press-mouse keyboard 109", "click keyboard 105", "release-mouse"], "busy holding"),
    (["press-mouse keyboard 109", "drag keyboard from 1 2 to 3 4", "release-mouse"], "busy holding"),
    (["press-mouse keyboard 999", "release-mouse"], "no control 999"),
    (["press-mouse icon 109", "release-mouse"], "none of"),
    (["hold space 0"], "cannot be held"),
    (["hold banana 100"], "unknown key"),
    (["hold space"], "no such step"),
    (["wait 0"], "no wait"),
    (["press-mouse keyboard at 1", "release-mouse"], "no such step"),
    (["drag keyboard from 1 2 via 3 to 4 5"], "no such step"),
])
def test_steps_that_no_build_can_play_are_refused(steps, complaint):
    with pytest.raises(journeys.FormatError, match=complaint):
        one_journey(*steps)


def test_the_mouse_held_while_keys_go_on_is_allowed():
    steps = one_journey("press-mouse keyboard 109", "press space", "hold space 200", "screenshot held",
                        "expect focus keyboard 109", "release-mouse")
    assert [s.kind for s in steps] == ["press-mouse", "press", "hold", "screenshot", "expect-focus", "release-mouse"]
