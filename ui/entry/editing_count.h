// How many entry screens are being edited now: a form, and a dialog opened
// from it, count as two.
#pragma once

namespace orb::ui {

int EntryScreensEditing();

}  // namespace orb::ui
