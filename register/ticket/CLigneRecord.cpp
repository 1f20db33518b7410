#include "register/ticket/CLigneRecord.h"

#include <algorithm>

CLigneRecord* CGrilleTicket::AjouterLigne(std::unique_ptr<CLigneRecord> ligne, bool selection, bool focus) {
  CLigneRecord* ajoutee = ligne.get();
  const int index = GetCount();
  if (m_vue) m_vue->AvantAjout(index);
  m_lignes.push_back(std::move(ligne));
  if (m_vue) m_vue->ApresAjout(index);
  if (selection) m_selection = {ajoutee};
  if (focus) m_focus = ajoutee;
  if (m_vue && (selection || focus)) m_vue->SelectionChangee();
  return ajoutee;
}

void CGrilleTicket::RemoveAll() {
  m_selection.clear();
  m_focus = nullptr;
  if (m_lignes.empty()) return;
  if (m_vue) m_vue->AvantSuppression(0, GetCount() - 1);
  m_lignes.clear();
  if (m_vue) m_vue->ApresSuppression();
}

void CGrilleTicket::RemoveAt(int index) {
  CLigneRecord* ligne = GetAt(index);
  std::erase(m_selection, ligne);
  if (m_focus == ligne) m_focus = nullptr;
  if (m_vue) m_vue->AvantSuppression(index, index);
  m_lignes.erase(m_lignes.begin() + index);
  if (m_vue) m_vue->ApresSuppression();
}

void CGrilleTicket::SetSelection(const std::vector<CLigneRecord*>& selection) {
  m_selection = selection;
  if (m_vue) m_vue->SelectionChangee();
}

void CGrilleTicket::SetFocus(CLigneRecord* ligne) {
  m_focus = ligne;
  if (m_vue) m_vue->SelectionChangee();
}

void CGrilleTicket::Populate() {
  ++m_nbPopulate;
  if (m_vue) m_vue->Montrer();
}

int CGrilleTicket::IndexOf(const CLigneRecord* ligne) const {
  for (size_t i = 0; i < m_lignes.size(); ++i)
    if (m_lignes[i].get() == ligne) return static_cast<int>(i);
  return -1;
}

void CGrilleTicket::Selectionner(CLigneRecord* ligne) {
  if (std::find(m_selection.begin(), m_selection.end(), ligne) == m_selection.end()) m_selection.push_back(ligne);
  if (m_vue) m_vue->SelectionChangee();
}
