#include "register/ticket/CLigneRecord.h"

#include <algorithm>

CLigneRecord* CGrilleTicket::AjouterLigne(std::unique_ptr<CLigneRecord> ligne, bool selection, bool focus) {
  CLigneRecord* ajoutee = ligne.get();
  m_lignes.push_back(std::move(ligne));
  if (selection) m_selection = {ajoutee};
  if (focus) m_focus = ajoutee;
  return ajoutee;
}

void CGrilleTicket::RemoveAll() {
  m_lignes.clear();
  m_selection.clear();
  m_focus = nullptr;
}

void CGrilleTicket::RemoveAt(int index) {
  CLigneRecord* ligne = GetAt(index);
  std::erase(m_selection, ligne);
  if (m_focus == ligne) m_focus = nullptr;
  m_lignes.erase(m_lignes.begin() + index);
}

int CGrilleTicket::IndexOf(const CLigneRecord* ligne) const {
  for (size_t i = 0; i < m_lignes.size(); ++i)
    if (m_lignes[i].get() == ligne) return static_cast<int>(i);
  return -1;
}

void CGrilleTicket::Selectionner(CLigneRecord* ligne) {
  if (std::find(m_selection.begin(), m_selection.end(), ligne) == m_selection.end()) m_selection.push_back(ligne);
}
