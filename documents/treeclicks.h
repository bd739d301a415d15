#pragma once

#include <functional>

class QAbstractItemView;

// Every left click in `tree` runs `clicked`: on a node, its expand sign or the
// blank space below the nodes alike, so it watches the viewport rather than
// the items. It runs on the release, when the press has already moved the
// selection. The view would clear the selection on a click on blank space; that
// click is kept from it, so the node chosen stays chosen and the next such
// click still has one to re-apply.
namespace treeclicks {

void watch(QAbstractItemView *tree, std::function<void()> clicked);

}
