// Windows that a new screen size moves. RedrawScreenAtNewSize (kit_window.h)
// keeps a window in its place where it fits; on a smaller screen it moves the
// window up and left until it fits (a window above the two bottom rows stays
// above them, a window below the status line stays below it, a window lying
// inside a moved one moves with it first), cuts one larger than the room left
// at the screen's edges with its frame drawn again there, and lets a window of
// the whole old screen take the whole new one. The window areas and cursors
// the kit keeps move with their windows; code that keeps screen coordinates of
// a window of its own (an entry screen, a tool's window) follows the moves
// here. A window moved or cut on a smaller screen goes back to its own place
// and size on a screen that has room for it again.
#pragma once
#include <functional>
#include <vector>

#include "ui/kit/kit_window.h"

namespace orb::ui {

// A window that a new screen size moved or cut: its outer corners before and
// after.
struct TWindowMove {
  TWindowArea from, to;
};
// The moves of one new screen size, the top window's first.
using TWindowMoves = std::vector<TWindowMove>;

// Registers the routine told of every new size's moves; owner names the
// follower, and a second call for the same owner replaces its routine.
void FollowWindows(const void* owner, std::function<void(const TWindowMoves&)> follow);
void StopFollowingWindows(const void* owner);
// Moves an area lying inside the old corners of a moved window with that
// window (the top one that holds it), cut at its new corners. False when no
// moved window holds it.
bool FollowWindowMoves(const TWindowMoves& moves, TWindowArea& a);
// The same for a screen cell (a cursor position).
bool FollowWindowMoves(const TWindowMoves& moves, int& col, int& row);

// A pane that the owner of a window draws outside it on the screen under
// the windows (the lines of the current document below a list): a new screen
// size draws it again with `draw`, at the new size and from the owner's data,
// in place of what the old screen showed there, while the window is shown;
// an empty routine ends it. The pane draws with absolute screen writes.
void SetWindowPane(TWindow* w, std::function<void()> draw);

// Where a window goes on a screen of the new size (the rule above);
// bandRows: the bottom rows that move to the new bottom.
TWindowArea FitWindowToScreen(const TWindowArea& a, bool shadow, int oldColumns, int oldRows, int columns, int rows,
                              int bandRows);

}  // namespace orb::ui
