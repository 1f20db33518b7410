#include "management/recordviews/CComboCodeTarif.h"

#include <cstdlib>

#include "business/catalogue/CGTArtFam.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"
#include "ui/controls/ComboChoix.h"

CComboCodeTarif::CComboCodeTarif(int id, QWidget* parent, Liste liste) : EComboBox(id, parent) {
  setEditable(false);
  setMaxVisibleItems(10);
  if (liste == listeTVA) {
    if (auto* societe = dynamic_cast<CSociete*>(EAppServices::Get() ? EAppServices::Get()->GetSociete() : nullptr))
      societe->RemplirComboTVA(this);
  } else if (liste == listeArrondi) {
    CSociete::RemplirComboArrondi(this);
  } else {
    ComboChoix choix(this);
    CGTArtFam::RemplirComboBaseSeuil(&choix);
  }
  connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    if (index < 0) return;
    Chaine text;
    text.Format("%d", itemData(index).toInt());
    OnUserChange(text);
  });
}

void CComboCodeTarif::UpdateFromRecord() {
  SetFilling(true);
  const Chaine text = GetFieldText();
  setCurrentIndex(findData(text.GetString() ? std::atoi(text.GetString()) : 0));
  SetFilling(false);
}

Chaine CComboCodeTarif::Textes::Texte(const Chaine& text) {
  if (m_items.empty()) {
    CComboCodeTarif combo(0, nullptr, m_liste);
    for (int i = 0; i < combo.count(); ++i) m_items.emplace_back(combo.itemData(i).toInt(), combo.itemText(i).trimmed());
    if (m_items.empty()) m_items.emplace_back(-1, QString());
  }
  const int code = text.GetString() ? std::atoi(text.GetString()) : 0;
  for (const auto& [value, shown] : m_items)
    if (value == code) return FromQString(shown);
  return text;
}
