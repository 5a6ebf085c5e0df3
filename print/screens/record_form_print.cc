/*
 * Saves the picture of a table's record form as a text file and shows it in the report viewer. The
 * text comes either from the form's virtual screen or from its window's area of the real screen,
 * and both ways share the same file name and error path.
 */
#include "print/screens/record_form_print.h"

#include "base/kamenicky.h"
#include "common/codepage.h"
#include "common/document_services.h"
#include "platform/console.h"
#include "platform/file.h"
#include "print/core/viewer.h"
#include "records/shell/folders.h"
#include "shell/main/desk_functions.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/kit_window.h"
#include "ui/lists/record_form.h"

namespace orb::print {

namespace {

constexpr std::string_view kTitle = "Tisk formuláře"_kam;

// The rows of the virtual screen, each as plain text.
std::string VirtualScreenText(const platform::TScreenBuffer& vs) {
  std::string text;
  for (int row = 1; row <= vs.rows; ++row) {
    std::string line;
    // The cells are counted from 1 in both directions, hence the inclusive loops.
    for (int col = 1; col <= vs.columns; ++col) line += char(vs.At(col, row).ch);
    text += common::ScreenTextToPlain(line) + "\r\n";
  }
  return text;
}

}  // namespace

std::string RecordFormListName(const recfile::TRecordFile* table) {
  std::string name = table != nullptr ? table->Name : std::string();
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  std::string file = shell::GetListFolder() + name + ".LST";
  if (file.size() > 79) file.resize(79);
  return file;
}

void PrintRecordForm(recfile::TRecordFile* table) {
  if (table == nullptr) return;
  const ui::TEntryScreen* form = ui::RecordFormScreen(table);
  const auto* window = static_cast<const ui::TWindow*>(table->FormWindow);
  if (form == nullptr && window == nullptr) return;
  const std::string file = RecordFormListName(table);
  int error = 0;
  // The virtual screen is read only while output goes elsewhere; otherwise the window's area is
  // dumped, which needs a window.
  if (form != nullptr && form->virtualState == 1 && !platform::VirtualScreenActive()) {
    error = platform::ReplaceFileContents(file, VirtualScreenText(form->virtualScreen));
  } else if (window != nullptr) {
    error = shell::DumpScreenArea(file, window->left, window->top, window->right, window->bottom, true);
  } else {
    return;
  }
  // The viewer must not open after a failed write, as it could show an older file of the same
  // name.
  if (error != 0) {
    common::SmallDialogSources().reportFileError(kTitle, file, error);
    return;
  }
  ViewReport(file);
}

}  // namespace orb::print
