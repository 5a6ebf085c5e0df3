// The full build of the month's linking file in the window " Průběh
// zpracování dat ", over the runs of report_link_files.h.
#pragma once
#include "closing/core/report_link_files.h"

namespace orb::closing {

// The range window, the full build and a key (the external-accounting
// closing when its output asks for it).
void RebuildLinkFileWithProgress();

}  // namespace orb::closing
