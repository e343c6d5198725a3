// The page's accessible mirror of the core's windows (web_mirror.cpp).
#pragma once

namespace host::web {

// From now on the page keeps a DOM tree beside its canvas that mirrors the
// core's accessible tree.
void mirrorAccessibleTree();

}  // namespace host::web
