#include "base/ERtfStateStack.h"

void ERtfStateStack::Push(const sRtfState& state) {
  m_head = new Node{state, m_head};
  ++m_count;
}

void ERtfStateStack::Pop(sRtfState& state) {
  if (!m_head) {
    state = sRtfState();
    return;
  }
  state = m_head->state;
  DropHead();
}

void ERtfStateStack::DropHead() {
  if (!m_head) return;
  Node* head = m_head;
  m_head = head->next;
  delete head;
  --m_count;
}

void ERtfStateStack::RemoveAll() {
  while (m_head) DropHead();
}
