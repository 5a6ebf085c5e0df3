// The cost centre and performance that a plot, order or machine names in
// its code list: a line that gets one of these codes takes them over.
#pragma once
#include <string>
#include <string_view>

namespace orb::codelists {

// In the order of the plot, order and machine columns of the document lines.
enum class TLinkedDimension { Plot = 0, Order = 1, Machine = 2 };

struct TLinkedDimensions {
  std::string centre;       // the cost centre (5 characters as stored)
  std::string performance;  // the performance (4 characters; a plot's first one)
};

// The cost centre and performance of the plot, order or machine with the
// code (right-aligned into the list's key width before the look-up); false
// for a blank code, a code not in its list or a closed list. With
// openWhenClosed a closed list is opened for the look-up and closed again.
bool FindLinkedDimensions(TLinkedDimension kind, std::string_view code, TLinkedDimensions& found,
                          bool openWhenClosed = false);

}  // namespace orb::codelists
