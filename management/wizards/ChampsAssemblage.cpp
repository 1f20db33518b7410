#include "management/wizards/ChampsAssemblage.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "business/catalogue/CDepot.h"
#include "framework/qt/QtText.h"
#include "management/app/ClassementLot.h"

namespace champs_lot {

namespace {
enum : unsigned { kDepotChamps = 63875, kQuantiteChamps = 63876, kDateChamps = 63877, kCommentaireChamps = 63878 };
}  // namespace

Chaine CodeDepotCache(int i) {
  return Chaine(reinterpret_cast<const char*>(CDepot::GetCacheEntry(i) + CDepot::kCacheCode), CDepot::kCodeSize, true);
}

void RemplirDepots(QComboBox& combo, const Chaine& depot) {
  combo.clear();
  for (int i = 1; i < CDepot::GetNbCache(); ++i) {
    const uint8_t* e = CDepot::GetCacheEntry(i);
    const Chaine code = CodeDepotCache(i);
    combo.addItem(ToQString(code + " " + Chaine(reinterpret_cast<const char*>(e + CDepot::kCacheLibelle), 33, true)));
    if (code == depot) combo.setCurrentIndex(i - 1);
  }
}

Chaine DepotChoisi(const QComboBox& combo, const Chaine& depot) {
  const int i = combo.currentIndex() + 1;
  return CDepot::IsMultiDepots() && i >= 1 && i < CDepot::GetNbCache() ? CodeDepotCache(i) : depot;
}

ChampsAssemblage::ChampsAssemblage(QGridLayout& layout, const int (&ids)[5], const Chaine& depot) {
  using classement::Named;
  using classement::QText;
  libelleDepot = Named(new QLabel(QText(kDepotChamps)), ids[idLibelleDepot]);
  depots = Named(new QComboBox, ids[idDepot]);
  libelleDepot->setBuddy(depots);
  quantite = Named(new QLineEdit, ids[idQuantite]);
  quantite->setValidator(new QDoubleValidator(quantite));
  date = Named(new QDateEdit, ids[idDate]);
  date->setCalendarPopup(true);
  date->setDisplayFormat("dd/MM/yyyy");
  commentaire = Named(new QLineEdit, ids[idCommentaire]);
  commentaire->setMaxLength(100);
  layout.addWidget(libelleDepot, 0, 0);
  layout.addWidget(depots, 0, 1);
  const struct {
    unsigned texte;
    QWidget* champ;
  } lignes[] = {{kQuantiteChamps, quantite}, {kDateChamps, date}, {kCommentaireChamps, commentaire}};
  int ligne = 1;
  for (const auto& l : lignes) {
    auto* libelle = new QLabel(QText(l.texte));
    libelle->setBuddy(l.champ);
    layout.addWidget(libelle, ligne, 0);
    layout.addWidget(l.champ, ligne++, 1);
  }
  layout.setColumnStretch(1, 1);
  EDate jour;
  jour.Today();
  const EDate mini = CDepot::GetDateMiniPiece(jour, depot);
  if (mini.IsValid() && mini > jour) jour = mini;
  date->setDate(classement::ToQDate(jour));
  const bool plusieurs = CDepot::IsMultiDepots();
  if (plusieurs) RemplirDepots(*depots, depot);
  depots->setVisible(plusieurs);
  libelleDepot->setVisible(plusieurs);
}

EDate ChampsAssemblage::Date() const {
  const QDate jour = date->date();
  return jour.isValid() ? EDate(jour.year(), jour.month(), jour.day()) : EDate();
}

}  // namespace champs_lot
