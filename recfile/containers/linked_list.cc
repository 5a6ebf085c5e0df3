#include "recfile/containers/linked_list.h"

namespace orb::recfile {

TListNode* TNodeList::ListAppend(std::unique_ptr<TListNode> owned) {
  TListNode* node = owned.release();
  if (!node) return nullptr;
  node->next = nullptr;
  if (last == nullptr) {
    node->prev = nullptr;
    first = last = current = node;
  } else {
    node->prev = last;
    last->next = node;
    last = node;
  }
  return node;
}

void TNodeList::ListDone() {
  while (first != nullptr) {
    current = first;
    first = first->next;
    delete current;
  }
  current = nullptr;
  last = nullptr;
}

}  // namespace orb::recfile
