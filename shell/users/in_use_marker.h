// The in-use change marker of the station file (key 4) as the idle loop
// watches it: another station that marks a record in use or releases one
// changes it, and the browse lists then redraw their in-use marks.
#pragma once

namespace orb::shell {

// Whether another station changed the in-use marker since this station last
// looked; this station's own changes do not count. False outside a network.
bool InUseTableChangedSinceLastLook();

}  // namespace orb::shell
