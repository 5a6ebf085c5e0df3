// The full build of the month's linking file in the window " Průběh
// zpracování dat ", over the runs of runs/link_file_reports.h.
#pragma once
#include "runs/link_file_reports.h"

namespace orb::closing {

// The range window, the full build and a key (the external-accounting
// closing when its output asks for it).
void RebuildLinkFileWithProgress();

}  // namespace orb::closing
