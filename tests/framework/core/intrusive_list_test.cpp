// The one doubly linked list: inserts at either end and in the middle, unlinks from anywhere,
// two lists through one node's two link pairs, and a node in no list left alone.
#include "framework/core/intrusive_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Node {
  int value = 0;
  Node* next = nullptr;
  Node* prev = nullptr;
  Node* otherNext = nullptr;
  Node* otherPrev = nullptr;
};
using List = IntrusiveList<Node>;
using OtherList = IntrusiveList<Node, &Node::otherNext, &Node::otherPrev>;

// The values from first to last, checked against the walk from last to first.
template <Node* Node::*Next, Node* Node::*Prev>
std::vector<int> walk(Node* first, Node* last) {
  std::vector<int> forward, backward;
  for (Node* n = first; n != nullptr; n = n->*Next) forward.push_back(n->value);
  for (Node* n = last; n != nullptr; n = n->*Prev) backward.insert(backward.begin(), n->value);
  EXPECT_EQ(forward, backward);
  return forward;
}

TEST(IntrusiveList, InsertsAndUnlinksKeepBothDirectionsAndBothEnds) {
  Node n[5];
  for (int i = 0; i < 5; ++i) n[i].value = i;
  Node *first = nullptr, *last = nullptr;
  List::push_back(first, last, &n[2]);
  List::push_front(first, last, &n[0]);
  List::push_back(first, last, &n[4]);
  List::insert_before(first, last, &n[2], &n[1]);  // in the middle
  List::insert_before(first, last, nullptr, &n[3]);  // null: at the end
  EXPECT_EQ((walk<&Node::next, &Node::prev>(first, last)), (std::vector<int>{0, 1, 2, 4, 3}));

  List::unlink(first, last, &n[0]);  // the first
  List::unlink(first, last, &n[2]);  // a middle one
  List::unlink(first, last, &n[3]);  // the last
  EXPECT_EQ((walk<&Node::next, &Node::prev>(first, last)), (std::vector<int>{1, 4}));
  EXPECT_EQ(n[2].next, nullptr);
  EXPECT_EQ(n[2].prev, nullptr);

  List::unlink(first, last, &n[2]);  // in no list: nothing changes
  EXPECT_EQ((walk<&Node::next, &Node::prev>(first, last)), (std::vector<int>{1, 4}));
  List::unlink(first, last, &n[1]);
  List::unlink(first, last, &n[4]);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(last, nullptr);
}

TEST(IntrusiveList, ANodeSitsInTwoListsThroughItsTwoLinkPairs) {
  Node n[3];
  for (int i = 0; i < 3; ++i) n[i].value = i;
  Node *first = nullptr, *last = nullptr, *otherFirst = nullptr, *otherLast = nullptr;
  for (Node& node : n) {
    List::push_back(first, last, &node);
    OtherList::push_front(otherFirst, otherLast, &node);
  }
  OtherList::unlink(otherFirst, otherLast, &n[1]);
  EXPECT_EQ((walk<&Node::next, &Node::prev>(first, last)), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ((walk<&Node::otherNext, &Node::otherPrev>(otherFirst, otherLast)), (std::vector<int>{2, 0}));
}

}  // namespace
