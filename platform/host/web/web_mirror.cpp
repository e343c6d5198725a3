// The core's accessible tree (user32/accessible.h), handed to the page
// (access.js) as JSON each time it changes, for the page to mirror in DOM
// elements a screen reader reads.
//
// A node is {"k": key, "r": role, "n": name, "s": states, "x", "y", "w",
// "h": its place in canvas pixels, "v": [value, minimum, maximum] for a
// scroll bar, "c": its children}; the tree is {"f": the focused node's key
// or null, "w": the top-level nodes, lowest first}.  A window's key is its
// handle's number, a menu item's that and its index: "12.3".
#include "host/web/web_mirror.h"

#include <emscripten.h>

#include <string>

#include "host/web/page.h"
#include "host/web/utf8.h"
#include "user32/accessible.h"

namespace host::web {

namespace {

namespace a11y = winapi::accessible;

std::string keyText(const a11y::Key &key) {
    std::string text = std::to_string(key.window);
    if (key.item >= 0) text += "." + std::to_string(key.item);
    return text;
}

void appendString(std::string &out, std::string_view text) {
    out += '"';
    for (char c : utf8Of(text)) {
        const auto byte = static_cast<uint8_t>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

void appendNode(std::string &out, const a11y::Node &node) {
    out += "{\"k\":";
    appendString(out, keyText(node.key));
    out += ",\"r\":";
    appendString(out, a11y::roleName(node.role));
    out += ",\"n\":";
    appendString(out, node.name);
    out += ",\"s\":" + std::to_string(node.states);
    out += ",\"x\":" + std::to_string(node.rect.x) + ",\"y\":" + std::to_string(node.rect.y);
    out += ",\"w\":" + std::to_string(node.rect.width) + ",\"h\":" + std::to_string(node.rect.height);
    if (node.range) {
        out += ",\"v\":[" + std::to_string(node.range->value) + "," + std::to_string(node.range->minimum) + "," +
               std::to_string(node.range->maximum) + "]";
    }
    out += ",\"c\":[";
    for (size_t i = 0; i < node.children.size(); ++i) {
        if (i) out += ',';
        appendNode(out, node.children[i]);
    }
    out += "]}";
}

}  // namespace

void mirrorAccessibleTree() {
    a11y::listen([](unsigned changes, const a11y::Tree &tree) {
        const double since = emscripten_get_now();
        std::string json = "{\"f\":";
        if (tree.focus) {
            appendString(json, keyText(*tree.focus));
        } else {
            json += "null";
        }
        json += ",\"w\":[";
        for (size_t i = 0; i < tree.windows.size(); ++i) {
            if (i) json += ',';
            appendNode(json, tree.windows[i]);
        }
        json += "]}";
        wz_access_tree(json.c_str(), int(changes), since);
    });
}

}  // namespace host::web
