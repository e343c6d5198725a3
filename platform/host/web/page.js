// The page's side of the web host (see web_host.cpp and page.h): the
// canvas that is the screen, the desktop the core composes on it (the
// pixels the host painted, put on it rect by rect as they come), input,
// sleeping and Web Audio.  Linked into wheezle.js as an emscripten JS
// library.
//
// Events go into one queue, in the order they happened; wz_wait_event
// takes the next one at once, or sleeps (ASYNCIFY) until one arrives or
// its timeout passes.  Each event is eight numbers:
//   kind (1 move, 2 press, 3 release, 4 key down, 5 key up, 6 focus lost,
//   7 resized), x, y (canvas pixels), button (DOM numbering), keyCode,
//   modifiers (1 Shift, 2 Ctrl, 4 Alt), repeat, and the time it happened
//   (ms since the page's time origin, the clock of performance.now()).
//
// The canvas (or the mirror) keeps the keyboard: every key the program knows is kept
// from the browser (preventDefault), so TAB, arrows, Space, Return and
// Escape never move the page's focus or scroll it.  Keys with Ctrl, and F5,
// F11 and F12 stay the browser's (reload, full screen, developer tools).
// Some keys never reach a page at all: under a window manager Alt+F4 closes
// the browser's window, and a desktop may keep Alt+Space for its own window
// menu; the system-menu box of a caption always works with the mouse.
//
// window.wheezleWindows() lists the core's shown top-level windows, lowest
// first, as a window system would (title, place, size in canvas pixels),
// read off the accessible tree the core last told (access.js); a menu's
// title is empty.  window.wheezleFirstFrameMs is when the first pixels
// were put on the canvas, and window.wheezleExitStatus is WinMain's result once the
// program has ended.  For tests, an address with ?tick-probe=MS (1 to
// 60000) starts the core's tick probe, and window.wheezleTicks counts its
// ticks; without it there is no probe.
//
// Beside the canvas, access.js keeps the accessible mirror of the core's
// windows; the page's keyboard focus is on its element of the focused
// control, or on the canvas.
//
// Sound: the AudioContext is made, or resumed, at the first press or key
// (browsers allow sound only from a user gesture).  A tone's buffer starts
// at the next render quantum (start(0)) and lasts exactly its frames; the
// program goes on once it has ended and the output's latency has passed.
var LibraryWheezlePage = {
    $WZ__postset: 'WZ.init();',
    $WZ: {
        canvas: null,
        context: null,
        queue: [],
        waiter: null,
        audio: null,
        tone: null,  // the tone started last, until it is waited for
        paintAsked: false,
        firstFrameMs: 0,
        ended: false,
        desktop: 'rgb(0, 128, 128)',

        init: function() {
            var canvas = document.getElementById('screen');
            WZ.canvas = canvas;
            WZ.context = canvas.getContext('2d', {alpha: false});
            WZ.fit();
            window.addEventListener('resize', function() {
                WZ.fit();
                WZ.push([7, 0, 0, 0, 0, 0, 0, 0]);
            });
            canvas.addEventListener('pointerdown', function(e) {
                WZ.gesture();
                WZ.home().focus({preventScroll: true});
                canvas.setPointerCapture(e.pointerId);
                WZ.pushMouse(2, e);
                e.preventDefault();
            });
            canvas.addEventListener('pointerup', function(e) {
                WZ.pushMouse(3, e);
                e.preventDefault();
            });
            canvas.addEventListener('pointermove', function(e) {
                WZ.pushMouse(1, e);
            });
            canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
            canvas.addEventListener('keydown', function(e) { WZ.key(4, e); });
            canvas.addEventListener('keyup', function(e) { WZ.key(5, e); });
            canvas.addEventListener('blur', function(e) { WZ.focusLeaving(e); });
            canvas.focus({preventScroll: true});
            // What a window system tells about its windows: the core's shown
            // top-level windows, lowest first, with their titles and rects.
            window.wheezleWindows = function() { return WZ.windows(); };
        },

        // One canvas pixel per device pixel, filling the window.
        fit: function() {
            var ratio = window.devicePixelRatio || 1;
            var width = Math.max(1, Math.round(window.innerWidth * ratio));
            var height = Math.max(1, Math.round(window.innerHeight * ratio));
            if (WZ.canvas.width !== width || WZ.canvas.height !== height) {
                WZ.canvas.width = width;
                WZ.canvas.height = height;
            }
        },

        // Where the page's keyboard focus belongs: the accessible mirror's
        // element of the focused control (access.js), else the canvas.
        home: function() {
            return (typeof WZA !== 'undefined' && WZA.focusedElement()) || WZ.canvas;
        },

        // The focus left the canvas or a mirror element.  Moving between
        // them, or off an element the mirror removed, keeps the page's
        // keyboard; only the page losing it (another window, the browser's
        // own bar) is the window system taking it away.
        focusLeaving: function(e) {
            var inPage = function(element) {
                return element === WZ.canvas || (typeof WZA !== 'undefined' && WZA.holds(element));
            };
            if (inPage(e.relatedTarget)) return;
            setTimeout(function() {
                if (inPage(document.activeElement)) return;
                if (document.hasFocus()) {
                    WZ.home().focus({preventScroll: true});
                    return;
                }
                WZ.push([6, 0, 0, 0, 0, 0, 0, 0]);
            }, 0);
        },

        modifiers: function(e) {
            return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0);
        },

        pushMouse: function(kind, e) {
            var box = WZ.canvas.getBoundingClientRect();
            var x = Math.floor((e.clientX - box.left) * WZ.canvas.width / box.width);
            var y = Math.floor((e.clientY - box.top) * WZ.canvas.height / box.height);
            WZ.push([kind, x, y, e.button, 0, WZ.modifiers(e), 0, WZ.timeOf(e)]);
        },

        // An event's time on the clock of performance.now(), which is the
        // one emscripten_get_now reads.
        timeOf: function(e) {
            return Math.max(0, Math.floor(e.timeStamp || performance.now()));
        },

        browserKeeps: function(e) {
            return e.ctrlKey || e.metaKey || e.keyCode === 116 || e.keyCode === 122 || e.keyCode === 123;
        },

        key: function(kind, e) {
            if (WZ.browserKeeps(e)) return;
            if (kind === 4) WZ.gesture();
            e.preventDefault();
            WZ.push([kind, 0, 0, 0, e.keyCode, WZ.modifiers(e), e.repeat ? 1 : 0, WZ.timeOf(e)]);
        },

        push: function(event) {
            if (WZ.ended) return;
            WZ.queue.push(event);
            WZ.wake(1);
        },

        wake: function(value) {
            var waiter = WZ.waiter;
            if (!waiter) return;
            WZ.waiter = null;
            if (waiter.timer !== null) clearTimeout(waiter.timer);
            waiter.wakeUp(value);
        },

        gesture: function() {
            var Context = window.AudioContext || window.webkitAudioContext;
            if (!Context) return;
            try {
                // Not the shortest buffer (latencyHint 0): it starts a tone
                // sooner but runs dry now and then on a busy machine, and a
                // note with a hole in it is worse than a later one.
                if (!WZ.audio) WZ.audio = new Context({latencyHint: 'interactive'});
                if (WZ.audio.state === 'suspended') WZ.audio.resume();
            } catch (error) {
                WZ.audio = null;
            }
        },

        windows: function() {
            if (WZ.ended || typeof WZA === 'undefined' || !WZA.pending) return [];
            return JSON.parse(WZA.pending).w.map(function(node) {
                return {title: node.n, x: node.x, y: node.y, width: node.w, height: node.h};
            });
        },

        showEnd: function() {
            var c = WZ.context;
            var ratio = window.devicePixelRatio || 1;
            c.fillStyle = WZ.desktop;
            c.fillRect(0, 0, WZ.canvas.width, WZ.canvas.height);
            c.fillStyle = 'rgb(255, 255, 255)';
            c.font = Math.round(15 * ratio) + 'px sans-serif';
            c.textBaseline = 'top';
            c.fillText('Wheezle has ended. Reload the page to play again.', Math.round(16 * ratio),
                       Math.round(16 * ratio));
        },
    },

    wz_screen_width__deps: ['$WZ'],
    wz_screen_width: function() { return WZ.canvas.width; },
    wz_screen_height: function() { return WZ.canvas.height; },
    wz_device_pixel_ratio: function() { return window.devicePixelRatio || 1; },

    wz_screen_pixels: function(rgba, x, y, w, h) {
        var data = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4).slice(), w, h);
        WZ.context.putImageData(data, x, y);
        if (!WZ.firstFrameMs) {
            WZ.firstFrameMs = performance.now();
            window.wheezleFirstFrameMs = WZ.firstFrameMs;
        }
    },

    wz_paint_soon: function() {
        if (WZ.paintAsked) return;
        WZ.paintAsked = true;
        requestAnimationFrame(function() {
            WZ.paintAsked = false;
            if (!WZ.ended) Module['_wz_paint']();
        });
    },

    wz_wait_event: function(out, timeoutMs) {
        return Asyncify.handleSleep(function(wakeUp) {
            var deliver = function(value) {
                if (value) {
                    var event = WZ.queue.shift();
                    for (var i = 0; i < 8; ++i) HEAP32[(out >> 2) + i] = event[i];
                }
                wakeUp(value);
            };
            if (WZ.queue.length) {
                deliver(1);
                return;
            }
            if (timeoutMs === 0) {
                deliver(0);
                return;
            }
            var waiter = {wakeUp: deliver, timer: null};
            if (timeoutMs > 0) waiter.timer = setTimeout(function() { WZ.wake(0); }, timeoutMs);
            WZ.waiter = waiter;
        });
    },

    wz_sleep: function(ms) {
        return Asyncify.handleSleep(function(wakeUp) { setTimeout(function() { wakeUp(0); }, ms); });
    },

    wz_audio_rate: function() {
        return WZ.audio ? WZ.audio.sampleRate : 0;
    },

    // A tone starts at once and is waited for apart (wz_wait_tone), so
    // that the host can put the screen's pixels between the two.
    wz_start_samples: function(samples, frames, rate) {
        var audio = WZ.audio;
        var tone = {ended: false, heardAt: 0, waiter: null};
        var finish = function() {
            if (tone.ended) return;
            tone.ended = true;
            var latency = (audio.outputLatency || audio.baseLatency || 0) * 1000;
            tone.heardAt = performance.now() + latency;
            if (tone.waiter) setTimeout(tone.waiter, latency);
        };
        try {
            var buffer = audio.createBuffer(1, frames, rate);
            buffer.copyToChannel(HEAPF32.subarray(samples >> 2, (samples >> 2) + frames), 0);
            var source = audio.createBufferSource();
            source.buffer = buffer;
            source.connect(audio.destination);
            source.onended = finish;
            source.start(0);
            // A context the browser keeps suspended never ends the
            // buffer: the tone is then a silence of its length.
            setTimeout(function() { if (audio.state !== 'running') finish(); }, frames * 1000 / rate + 250);
        } catch (error) {
            WZ.tone = null;
            return 0;
        }
        WZ.tone = tone;
        return 1;
    },

    wz_wait_tone: function() {
        return Asyncify.handleSleep(function(wakeUp) {
            var tone = WZ.tone;
            WZ.tone = null;
            var done = function() { wakeUp(0); };
            if (!tone) {
                done();
            } else if (tone.ended) {
                setTimeout(done, Math.max(0, tone.heardAt - performance.now()));
            } else {
                tone.waiter = done;
            }
        });
    },

    wz_tick_probe_ms: function() {
        var asked = new URLSearchParams(window.location.search).get('tick-probe');
        if (asked === null || !/^[0-9]+$/.test(asked)) return 0;
        var ms = parseInt(asked, 10);
        return ms >= 1 && ms <= 60000 ? ms : 0;
    },

    wz_probe_ticked: function(ticks) { window.wheezleTicks = ticks; },

    wz_program_ended: function(status) {
        WZ.ended = true;
        WZ.queue = [];
        WZ.showEnd();
        var welcome = document.getElementById('welcome');
        if (welcome) welcome.remove();
        window.wheezleExitStatus = status;
    },
};

autoAddDeps(LibraryWheezlePage, '$WZ');
mergeInto(LibraryManager.library, LibraryWheezlePage);
