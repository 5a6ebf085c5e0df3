// A doubly linked list of polymorphic nodes that owns them: destroying the
// list destroys every node, head first, through the node's own virtual
// destructor. The dBASE file object keeps its field descriptions in one.
#pragma once
#include <memory>

namespace orb::recfile {

class TListNode {
 public:
  TListNode() = default;  // next and prev null
  virtual ~TListNode() = default;
  TListNode(const TListNode&) = delete;
  TListNode& operator=(const TListNode&) = delete;

  TListNode* next = nullptr;  // the following node, null at the tail
  TListNode* prev = nullptr;  // the preceding node, null at the head
};

class TNodeList {
 public:
  TNodeList() = default;  // first, last and current null
  virtual ~TNodeList() { ListDone(); }
  TNodeList(const TNodeList&) = delete;
  TNodeList& operator=(const TNodeList&) = delete;

  // Links the node in at the tail; the list owns it from now on. The first
  // node also becomes current. Returns the node.
  TListNode* ListAppend(std::unique_ptr<TListNode> node);

  // Destroys every node from head to tail; while a node's destructor runs,
  // current points at it. Afterwards first, last and current are null.
  void ListDone();

  TListNode* first = nullptr;
  TListNode* last = nullptr;
  TListNode* current = nullptr;  // a cursor for derived types
};

}  // namespace orb::recfile
