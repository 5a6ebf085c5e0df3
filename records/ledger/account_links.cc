/*
 * Sets the key descriptors of two indexes, 6 and 40 long.
 */
#include "records/ledger/account_links.h"

namespace orb::ledger {

void DescribeAccountLinkKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {6, 0, 1, 0};
  keys[2] = {40, 1, 0, 0};
}

}  // namespace orb::ledger
