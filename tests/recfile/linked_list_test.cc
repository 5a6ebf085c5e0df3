/*
 * Nodes that log their own destruction show how the list links what it is given and in which order
 * it disposes it. Each node's destructor looks back at the list's cursor, so the log proves both
 * the order and that current stood on the dying node.
 */
#include "recfile/containers/linked_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orb::recfile {
namespace {

// A node that records its destruction and what the list's cursor showed.
struct TNamedNode : TListNode {
  TNamedNode(std::string n, std::vector<std::string>& log, const TNodeList* list)
      : name(std::move(n)), log_(log), list_(list) {}
  ~TNamedNode() override {
    bool isCurrent = list_ && list_->current == this;
    log_.push_back(name + (isCurrent ? " (current)" : ""));
  }
  std::string name;
  // Written from the destructor, so each test declares the log before the list and it outlives the
  // nodes.
  std::vector<std::string>& log_;
  // Null in the linking test; the destructor then logs the bare name.
  const TNodeList* list_;
};

TEST(LinkedList, AppendLinksAtTheTailAndKeepsTheFirstAsCurrent) {
  std::vector<std::string> log;
  TNodeList list;
  auto* a = list.ListAppend(std::make_unique<TNamedNode>("a", log, nullptr));
  auto* b = list.ListAppend(std::make_unique<TNamedNode>("b", log, nullptr));
  auto* c = list.ListAppend(std::make_unique<TNamedNode>("c", log, nullptr));
  EXPECT_EQ(list.first, a);
  EXPECT_EQ(list.last, c);
  EXPECT_EQ(list.current, a);
  EXPECT_EQ(a->prev, nullptr);
  EXPECT_EQ(b->prev, a);
  EXPECT_EQ(b->next, c);
  EXPECT_EQ(c->next, nullptr);
}

TEST(LinkedList, DestroyingTheListDestroysEveryNodeInOrderOfAppending) {
  std::vector<std::string> log;
  {
    // Held by pointer in an inner scope, so that the list's destructor has run before the last
    // checks.
    auto list = std::make_unique<TNodeList>();
    for (const char* n : {"a", "b", "c"}) list->ListAppend(std::make_unique<TNamedNode>(n, log, list.get()));
    list->ListDone();
    EXPECT_EQ(list->first, nullptr);
    EXPECT_EQ(list->last, nullptr);
    EXPECT_EQ(list->current, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a (current)", "b (current)", "c (current)"}));
    // The list can be filled again and its destructor disposes the new nodes.
    list->ListAppend(std::make_unique<TNamedNode>("d", log, list.get()));
  }
  EXPECT_EQ(log.back(), "d (current)");
  // Four entries, a to d: no node was destroyed twice.
  EXPECT_EQ(log.size(), 4u);
}

TEST(LinkedList, AnEmptyListDisposesNothing) {
  TNodeList list;
  list.ListDone();
  EXPECT_EQ(list.first, nullptr);
  // Appending null gives null back and leaves last null.
  EXPECT_EQ(list.ListAppend(nullptr), nullptr);
  EXPECT_EQ(list.last, nullptr);
}

}  // namespace
}  // namespace orb::recfile
