// The screen inventory: while a recorder is set (the test that lists the
// program's forms and lists, driving every command of the menu tree), the
// entry loop hands it each entry screen it starts editing, and the browse
// loop each list it shows, with what the list's caller gave it, when it has
// drawn the list and its hint line the first time, and again when the list
// closes. Unset, as in the program, nothing is recorded and nothing changes.
// The screen kit's menus and pick lists have a recorder of their own
// (ui/kit/kit_inventory.h), set the same way.
#pragma once
#include <functional>
#include <string_view>

#include "ui/entry/entry_screen.h"

namespace orb::recfile {
struct TRecordFile;
}

namespace orb::ui {

// What a list's caller gave the browse loop.
struct TListInventory {
  recfile::TRecordFile* table = nullptr;
  std::string_view title;
  bool selectMode = false;
  bool nested = false;          // another list runs below it
  bool marksAllowed = false;    // Enter, plus and minus mark records
  bool search = false;          // a search form of its own (typed characters)
  bool sort = false;            // a sort procedure (F7)
  bool frame = false;           // a procedure that draws the frame's texts (mark counts, sums)
  bool markedTest = false;      // a test of the marked records for the filter key
  bool newRecord = false;       // a new-record procedure
  bool form = false;            // a form procedure
  bool formBelow = false;       // the form stands below the list
  bool moduleCommands = false;  // the module sees the commands first (its keys)
  bool moduleMenuKey = false;   // the module takes F10 for itself
};

struct TScreenInventoryHooks {
  std::function<void(TEntryScreen& screen)> form;
  std::function<void(const TListInventory& list, bool opened)> list;
};
extern TScreenInventoryHooks ScreenInventory;

}  // namespace orb::ui
