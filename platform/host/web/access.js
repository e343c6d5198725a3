// The page's accessible mirror (see web_mirror.cpp): DOM elements beside
// the canvas, one for each window, control and menu item the core shows,
// with ARIA roles and names, so that a screen reader reads what a sighted
// player sees.  Linked into wheezle.js as an emscripten JS library beside
// page.js, whose queue its input joins.
//
//   roles      dialog, button, scrollbar (aria-valuenow/min/max), static
//              text as a paragraph a line, img for an icon, menu and
//              menuitem while a menu is open, group for a plain window.
//   focus      the DOM focus stays on the element of the node that has the
//              core's focus, so a screen reader announces it when a dialog
//              opens and at every Tab.  Elements take the focus only from
//              here (tabindex -1): TAB is the core's.
//   input      keys on the mirror go to the core as keys on the canvas do;
//              a click on an element (a screen reader's press) is a click
//              of the left button at its middle.
//   unseen     each element lies over what it mirrors, with no colour,
//              outline or border, and lets the mouse through to the canvas:
//              a sighted player sees and touches only the canvas.
var LibraryWheezleAccess = {
    $WZA__deps: ['$WZ'],
    $WZA: {
        root: null,
        elements: {},  // key -> element
        nodes: {},     // key -> the node as last told
        focusKey: null,
        pending: null,     // the latest tree told, as JSON
        scheduled: false,  // its mirroring is due

        ROLES: {
            'window': 'group',
            'dialog': 'dialog',
            'push button': 'button',
            'scroll bar': 'scrollbar',
            'graphic': 'img',
            'menu': 'menu',
            'menu item': 'menuitem',
            'separator': 'separator',
        },
        FOCUSED: 1,
        FOCUSABLE: 2,
        DISABLED: 8,

        start: function() {
            if (WZA.root) return;
            var style = document.createElement('style');
            style.textContent =
                '#access { position: fixed; left: 0; top: 0; width: 100vw; height: 100vh; overflow: hidden;' +
                ' pointer-events: none; }' +
                '#access * { position: absolute; box-sizing: border-box; margin: 0; padding: 0; border: 0;' +
                ' overflow: hidden; white-space: pre; color: transparent; background: transparent;' +
                ' outline: none; user-select: none; font: 1px sans-serif; }';
            document.head.appendChild(style);
            var root = document.createElement('div');
            root.id = 'access';
            document.body.appendChild(root);
            WZA.root = root;
            root.addEventListener('keydown', function(e) { WZ.key(4, e); });
            root.addEventListener('keyup', function(e) { WZ.key(5, e); });
            root.addEventListener('click', function(e) {
                var element = e.target.closest('[data-key]');
                var node = element && WZA.nodes[element.dataset.key];
                if (!node) return;
                e.preventDefault();
                WZ.gesture();
                var x = node.x + Math.floor(node.w / 2), y = node.y + Math.floor(node.h / 2);
                var time = WZ.timeOf(e);
                WZ.push([2, x, y, 0, 0, 0, 0, time]);
                WZ.push([3, x, y, 0, 0, 0, 0, time]);
            });
            root.addEventListener('focusout', function(e) { WZ.focusLeaving(e); });
        },

        // The element the page's focus belongs on: the core's focused
        // node's, or null when it has none.
        focusedElement: function() {
            var element = WZA.focusKey === null ? null : WZA.elements[WZA.focusKey];
            return element && element.isConnected ? element : null;
        },

        holds: function(element) { return !!element && !!WZA.root && WZA.root.contains(element); },

        // Canvas pixels to the CSS pixels elements are placed in, relative
        // to the element's parent (whose place is given too).
        place: function(element, node, parent) {
            var box = WZ.canvas.getBoundingClientRect();
            var sx = box.width / WZ.canvas.width, sy = box.height / WZ.canvas.height;
            var ox = parent ? parent.x : -box.left / sx, oy = parent ? parent.y : -box.top / sy;
            element.style.left = ((node.x - ox) * sx) + 'px';
            element.style.top = ((node.y - oy) * sy) + 'px';
            element.style.width = (node.w * sx) + 'px';
            element.style.height = (node.h * sy) + 'px';
        },

        element: function(node) {
            var role = node.r === 'static text' ? 'p' : 'div';
            var element = WZA.elements[node.k];
            if (!element || element.dataset.kind !== role) {
                element = document.createElement(role);
                element.dataset.kind = role;
                element.dataset.key = node.k;
                WZA.elements[node.k] = element;
            }
            return element;
        },

        sync: function(node, parent, container, seen) {
            var element = WZA.element(node);
            seen[node.k] = true;
            WZA.nodes[node.k] = node;
            var role = WZA.ROLES[node.r];
            if (role) element.setAttribute('role', role); else element.removeAttribute('role');
            // A button's name is its text; a dialog's, a window's and an
            // icon's are labels, as their content is other elements.
            if (node.r === 'push button' || node.r === 'static text' || node.r === 'menu item') {
                if (element.textContent !== node.n) element.textContent = node.n;
                element.removeAttribute('aria-label');
            } else if (node.n) {
                element.setAttribute('aria-label', node.n);
            } else {
                element.removeAttribute('aria-label');
            }
            if (node.s & WZA.FOCUSABLE) element.tabIndex = -1; else element.removeAttribute('tabindex');
            if (node.s & WZA.DISABLED) element.setAttribute('aria-disabled', 'true');
            else element.removeAttribute('aria-disabled');
            if (node.v) {
                element.setAttribute('aria-orientation', 'horizontal');
                element.setAttribute('aria-valuenow', node.v[0]);
                element.setAttribute('aria-valuemin', node.v[1]);
                element.setAttribute('aria-valuemax', node.v[2]);
            }
            WZA.place(element, node, parent);
            if (element.parentNode !== container) container.appendChild(element);
            for (var i = 0; i < node.c.length; ++i) WZA.sync(node.c[i], node, element, seen);
            WZA.arrange(element, node.c.map(function(c) { return WZA.elements[c.k]; }));
        },

        // Keeps only these children, in this order, moving an element only
        // when it stands out of place (a moved element loses the focus).
        arrange: function(container, children) {
            for (var j = container.children.length - 1; j >= 0; --j)
                if (children.indexOf(container.children[j]) < 0) container.removeChild(container.children[j]);
            for (var i = 0; i < children.length; ++i)
                if (container.children[i] !== children[i]) container.insertBefore(children[i], container.children[i] || null);
        },

        update: function(tree) {
            WZA.start();
            var seen = {};
            for (var i = 0; i < tree.w.length; ++i) WZA.sync(tree.w[i], null, WZA.root, seen);
            // Stacked in the core's order, the uppermost last.
            WZA.arrange(WZA.root, tree.w.map(function(w) { return WZA.elements[w.k]; }));
            for (var key in WZA.elements) {
                if (!seen[key]) {
                    delete WZA.elements[key];
                    delete WZA.nodes[key];
                }
            }
            WZA.focusKey = tree.f;
            WZA.follow();
        },

        // Moves the page's focus to the core's, while the page has it.
        follow: function() {
            var active = document.activeElement;
            if (active !== WZ.canvas && !WZA.holds(active) && active !== document.body && active !== null) return;
            var element = WZA.focusedElement();
            var target = element || WZ.canvas;
            if (active !== target) target.focus({preventScroll: true});
        },
    },

    wz_access_tree__deps: ['$WZA'],
    // The tree is read at once and mirrored once the core's work is done
    // (a microtask, after the tone that may follow has started), so that
    // the DOM's update never delays a note.
    wz_access_tree: function(json, changes, sinceMs) {
        var tree = UTF8ToString(json);
        var told = performance.now();
        // What each update cost, for the benchmarks (bench/web_bench.py):
        // in the core's path, from the tree's JSON to here, and then the
        // DOM's update.
        var costs = window.wheezleMirrorMs = window.wheezleMirrorMs || [];
        WZA.pending = tree;
        if (WZA.scheduled) return;
        WZA.scheduled = true;
        Promise.resolve().then(function() {
            WZA.scheduled = false;
            var start = performance.now();
            WZA.update(JSON.parse(WZA.pending));
            if (costs.length < 10000) costs.push({path: told - sinceMs, dom: performance.now() - start});
        });
    },
};

autoAddDeps(LibraryWheezleAccess, '$WZA');
mergeInto(LibraryManager.library, LibraryWheezleAccess);
