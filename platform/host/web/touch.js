// A finger on the canvas, given to the core as a touch screen gives it to a
// program on the platform: as the left mouse button, or the right one for a
// press held still.  Linked into wheezle.js as an emscripten JS library
// beside page.js, whose queue its events join.
//
//   tap         a press and a release of the left button where the finger
//               touched, the press at the moment it touched: two taps are
//               a double-click when the core's double-click rule says so,
//               exactly as two clicks of a mouse are.
//   hold        a finger held still for HOLD_MS is the right button: its
//               press and release when the finger lifts.
//   drag        a finger that moves further than SLOP_PX presses the left
//               button where it touched, moves it, and lets go where it
//               lifts: a caption drags its window.
//   others      a second finger while one is down, and a touch the browser
//               cancels before it moved, are nothing.
//
// The browser's own gestures never happen on the canvas (touch-action:
// none in index.html): no double-tap zoom, no scrolling, no pull to
// reload.  A touch makes sound possible only as it ends (a browser counts
// a finger's lift, not its touch, as the user's gesture), so the audio
// context is made or resumed there, before the click reaches the core.
var LibraryWheezleTouch = {
    $WZT__deps: ['$WZ'],
    $WZT__postset: 'WZT.init();',
    $WZT: {
        HOLD_MS: 600,
        SLOP_PX: 10,  // CSS pixels, about a fingertip's wobble
        finger: null,  // {id, clientX, clientY, timeStamp, held, moved, timer}

        init: function() {
            // On the window and capturing: these come before page.js's
            // handlers on the canvas, which then never see a finger.
            window.addEventListener('pointerdown', WZT.down, true);
            window.addEventListener('pointermove', WZT.move, true);
            window.addEventListener('pointerup', WZT.up, true);
            window.addEventListener('pointercancel', WZT.cancel, true);
        },

        isFinger: function(e) {
            return e.pointerType === 'touch' && WZ.canvas && e.target === WZ.canvas;
        },

        // The finger's own pointer, taken from page.js's handlers.
        take: function(e) {
            if (!WZT.isFinger(e)) return false;
            e.stopPropagation();
            e.preventDefault();
            return !!WZT.finger && WZT.finger.id === e.pointerId;
        },

        // A mouse event of the left (0) or right (2) button at where the
        // finger touched, at the time given.
        at: function(kind, button, timeStamp) {
            var f = WZT.finger;
            WZ.pushMouse(kind, {clientX: f.clientX, clientY: f.clientY, button: button, timeStamp: timeStamp});
        },

        down: function(e) {
            if (!WZT.isFinger(e)) return;
            e.stopPropagation();
            e.preventDefault();
            if (WZT.finger) return;
            WZ.home().focus({preventScroll: true});
            var f = WZT.finger = {id: e.pointerId, clientX: e.clientX, clientY: e.clientY,
                                  timeStamp: e.timeStamp, held: false, moved: false, timer: null};
            f.timer = setTimeout(function() { f.held = true; }, WZT.HOLD_MS);
        },

        move: function(e) {
            if (!WZT.take(e)) return;
            var f = WZT.finger;
            if (!f.moved) {
                if (f.held || Math.hypot(e.clientX - f.clientX, e.clientY - f.clientY) <= WZT.SLOP_PX) return;
                clearTimeout(f.timer);
                f.moved = true;
                WZT.at(2, 0, f.timeStamp);
            }
            WZ.pushMouse(1, e);
        },

        up: function(e) {
            if (!WZT.take(e)) return;
            var f = WZT.finger;
            clearTimeout(f.timer);
            WZ.gesture();
            if (f.moved) {
                WZ.pushMouse(3, e);
            } else if (f.held) {
                WZT.at(2, 2, e.timeStamp);
                WZT.at(3, 2, e.timeStamp);
            } else {
                WZT.at(2, 0, f.timeStamp);
                WZT.at(3, 0, e.timeStamp);
            }
            WZT.finger = null;
        },

        cancel: function(e) {
            if (!WZT.take(e)) return;
            var f = WZT.finger;
            clearTimeout(f.timer);
            if (f.moved) WZ.pushMouse(3, e);
            WZT.finger = null;
        },
    },

    // Named in the link (CMakeLists.txt), as the program imports nothing
    // of this file, to keep it in wheezle.js.
    wz_touch_kept: function() {},
};

autoAddDeps(LibraryWheezleTouch, '$WZT');
mergeInto(LibraryManager.library, LibraryWheezleTouch);
