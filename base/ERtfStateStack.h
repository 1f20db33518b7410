#pragma once
// The stack of reader states that the rich-text reader pushes at each
// opening brace and pops at the closing one. One thread only.
#include <cstdint>

// One 20-byte reader state.
struct sRtfState {
  int32_t words[4] = {1, 1, 0, 0};
  uint32_t flags = 0;  // bits 0 and 1 cleared in the default state
};
static_assert(sizeof(sRtfState) == 20, "a reader state is five 32-bit words");

class ERtfStateStack {
 public:
  ERtfStateStack() = default;
  ~ERtfStateStack() { RemoveAll(); }
  ERtfStateStack(const ERtfStateStack&) = delete;
  ERtfStateStack& operator=(const ERtfStateStack&) = delete;

  // Copies the state on top of the stack.
  void Push(const sRtfState& state);
  // Copies the top state into `state` and drops it; an empty stack gives
  // the default state.
  void Pop(sRtfState& state);
  // Drops the top state, if any.
  void DropHead();
  void RemoveAll();
  int GetCount() const { return m_count; }

 private:
  struct Node {
    sRtfState state;
    Node* next;
  };
  Node* m_head = nullptr;
  int m_count = 0;
};
