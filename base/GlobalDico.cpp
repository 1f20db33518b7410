#include "base/GlobalDico.h"

#include "base/EProcessSingleton.h"

GlobalDico* GlobalDico::Instance() {
  static EProcessSingleton<GlobalDico> holder("ProcessDico");
  return holder.Get();
}

bool GlobalDico::Exists(const Chaine& key) {
  std::lock_guard<std::mutex> guard(m_lock);
  return Find(key, 0) >= 0;
}

Chaine GlobalDico::GetValue(const Chaine& key, const Chaine& defaultValue) {
  std::lock_guard<std::mutex> guard(m_lock);
  const int index = Find(key, 0);
  return index >= 0 ? (*this)[index].value : defaultValue;
}

void GlobalDico::SetValue(const Chaine& key, const Chaine& value) {
  std::lock_guard<std::mutex> guard(m_lock);
  SetAt(key, value);
}

bool GlobalDico::Remove(const Chaine& key) {
  std::lock_guard<std::mutex> guard(m_lock);
  RemoveKey(key);
  return true;
}
