// The doubly linked list that every hand-made list of the framework threads through its nodes:
// the view's pending, drawing and update lists, an object's programs and relations, an
// Action's offsets.
#pragma once

// The list is its two ends, first and last, held wherever the owner keeps them (the fields of
// a View, an AnimObject or an Action); Next and Prev name the node's pair of link fields, so a
// node can sit in several lists at once through different pairs. Nothing is allocated or freed
// here: the owner creates and deletes its nodes.
template <typename Node, Node* Node::*Next = &Node::next, Node* Node::*Prev = &Node::prev>
struct IntrusiveList {
  static void push_front(Node*& first, Node*& last, Node* node) { insert_before(first, last, first, node); }

  static void push_back(Node*& first, Node*& last, Node* node) { insert_before(first, last, nullptr, node); }

  // Links node just before `before`, which is in the list; a null `before` appends.
  static void insert_before(Node*& first, Node*& last, Node* before, Node* node) {
    Node* const after_this = before != nullptr ? before->*Prev : last;
    node->*Next = before;
    node->*Prev = after_this;
    (after_this != nullptr ? after_this->*Next : first) = node;
    (before != nullptr ? before->*Prev : last) = node;
  }

  // The ends move only when they are the node, so unlinking a node that is in no list leaves
  // the list alone. The node's links are cleared.
  static void unlink(Node*& first, Node*& last, Node* node) {
    if (node->*Prev != nullptr) {
      (node->*Prev)->*Next = node->*Next;
    } else if (first == node) {
      first = node->*Next;
    }
    if (node->*Next != nullptr) {
      (node->*Next)->*Prev = node->*Prev;
    } else if (last == node) {
      last = node->*Prev;
    }
    node->*Next = node->*Prev = nullptr;
  }
};
