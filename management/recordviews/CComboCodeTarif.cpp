#include "management/recordviews/CComboCodeTarif.h"

#include <cstdlib>

#include "business/company/CSociete.h"
#include "data/EAppServices.h"

CComboCodeTarif::CComboCodeTarif(int id, QWidget* parent, Liste liste) : EComboBox(id, parent) {
  setEditable(false);
  setMaxVisibleItems(10);
  if (liste == listeTVA) {
    if (auto* societe = dynamic_cast<CSociete*>(EAppServices::Get() ? EAppServices::Get()->GetSociete() : nullptr))
      societe->RemplirComboTVA(this);
  } else {
    CSociete::RemplirComboArrondi(this);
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
