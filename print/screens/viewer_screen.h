// The text viewer's window "Prohlížeč textových souborů": shows a finished
// report on the full screen (scrolling, search, marks, fixed rows and
// columns), prints it or a range of its lines with the current printer's
// definition, or exports its lines to a DBF file. The computations reach it
// through ViewReport (print/core/viewer.h).
#pragma once
#include <string>
#include <string_view>

#include "print/core/viewer.h"

namespace orb::print {

// The viewer's window over a file (a mask: the file is picked first).
void ShowViewer(std::string_view fileName);
// Prints the viewed file (or its range) to the current printer, or exports
// it to DBF where the print form defines an export.
void PrintTextFile();
bool PickFile(std::string_view mask, std::string& result, std::string_view title);
// Opens a finished HTML output in the desktop's browser (xdg-open with the
// path as one argument); false where no desktop is present.
bool OpenInDesktopBrowser(std::string_view path);

// Stores the window and the defaults of its hooks into the viewer's core
// (the report output's start-up; a test that shows a report calls it).
void StoreViewerScreen();

// Fills the viewer into the program: the report hooks of the lower units,
// the printer settings, and the start-up defaults of the viewer's hooks.
void InitReportOutput();

}  // namespace orb::print
