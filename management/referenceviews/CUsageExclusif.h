#pragma once
// CUsageExclusif: the exclusive use of the dossier's database held for one
// scope: asked at construction through `exclusif(true)`, given back at
// destruction through `exclusif(false)` when it was granted, whatever way
// the scope is left. User-interface thread.
#include <functional>

class CUsageExclusif {
 public:
  // `exclusif(on)` asks for or gives back the exclusive use; it answers
  // whether the asked state holds. Null: never granted.
  explicit CUsageExclusif(std::function<bool(bool)> exclusif) : m_exclusif(std::move(exclusif)) {
    m_tenu = m_exclusif && m_exclusif(true);
  }
  ~CUsageExclusif() {
    if (m_tenu) m_exclusif(false);
  }
  CUsageExclusif(const CUsageExclusif&) = delete;
  CUsageExclusif& operator=(const CUsageExclusif&) = delete;
  bool IsTenu() const { return m_tenu; }

 private:
  std::function<bool(bool)> m_exclusif;
  bool m_tenu = false;
};
