"""What the page tells a screen reader, read as one does: the browser's
own accessibility tree (DevTools' Accessibility.getFullAXTree), its roles
by the names the expected trees use (tests/desktop/accessible_tree.py),
and the focused node with the dialog it lies in."""
from tests.desktop import wheezle_tables as want


# The browser's roles for the tree's.
ARIA_ROLE = {
    "dialog": "dialog",
    "push button": "button",
    "scroll bar": "scrollbar",
    "static text": "paragraph",
    "graphic": "image",
}


class AXTree:
    """One reading of the page's accessibility tree."""

    def __init__(self, nodes):
        self.nodes = {n["nodeId"]: n for n in nodes if not n.get("ignored")}
        self.all = {n["nodeId"]: n for n in nodes}

    @staticmethod
    def role(node):
        return node.get("role", {}).get("value")

    def name(self, node):
        """The node's name; a paragraph's is the text it reads."""
        if self.role(node) == "paragraph":
            return "".join(self.name(c) for c in map(self.all.get, node.get("childIds", []))
                           if c is not None and self.role(c) in ("StaticText", "InlineTextBox"))
        return node.get("name", {}).get("value", "")

    @staticmethod
    def prop(node, name):
        for p in node.get("properties", []):
            if p["name"] == name:
                return p["value"].get("value")
        return None

    def focused(self):
        """The focused element (the document is marked focused too)."""
        found = [n for n in self.nodes.values() if self.prop(n, "focused") and self.role(n) != "RootWebArea"]
        return found[0] if found else None

    def ancestors(self, node):
        out = []
        while node.get("parentId") in self.all:
            node = self.all[node["parentId"]]
            if not node.get("ignored"):
                out.append(node)
        return out

    def find(self, role, name):
        for n in self.nodes.values():
            if self.role(n) == role and self.name(n) == name:
                return n
        return None

    def children(self, node):
        """The unignored children, looking through ignored ones."""
        out = []
        for child in node.get("childIds", []):
            c = self.all.get(child)
            if c is None:
                continue
            if c.get("ignored") or self.role(c) in ("generic", "none"):
                out += self.children(c)
            else:
                out.append(c)
        return out


def read_tree(p):
    return AXTree(p.devtools.call("Accessibility.getFullAXTree")["nodes"])


def focus_of(p):
    """(role, name, the dialog's name) of the focused node, or None."""
    tree = read_tree(p)
    node = tree.focused()
    if node is None:
        return None
    dialogs = [tree.name(a) for a in tree.ancestors(node) if tree.role(a) == "dialog"]
    return (tree.role(node), tree.name(node), dialogs[0] if dialogs else None)


def focus_matches(found, expected):
    """expected: (role, name, dialog), the name a str or a Text."""
    if found is None:
        return False
    role, name, dialog = expected
    named = name.matches(found[1]) if isinstance(name, want.Text) else found[1] == name
    return found[0] == role and named and found[2] == dialog
