#include "business/catalogue/CPromo.h"
#include "business/catalogue/CopierPlage.h"
#include "data/GTableClasses.h"

#include <cstring>

#include "business/catalogue/CJlEnvoiCaisse.h"
#include "business/catalogue/Libelles.h"
#include "business/catalogue/ListeChoix.h"
#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"

namespace {

void Erreur(QWidget* parent, const Chaine& texte) {
  EAppServices::ShowTaskMessage(parent, texte, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                0);
}

}  // namespace

EDate CPromo::GetAujourdhui() const {
  EDate today;
  today.Today();
  return today;
}

void CPromo::InitBuffer() {
  GDataTable::InitBuffer();
  if (!Record()) return;
  const EDate today = GetAujourdhui();
  RecordPut(Record(), kDateDebut, today);
  RecordPut(Record(), kDateFin, today);
}

void CPromo::CalcExtensions() {
  GDataTable::CalcExtensions();
  uint8_t* r = Record();
  if (!r) return;
  RecordPutText(r, kLibTypePromo, kLibTypePromoSize,
                Libelle(r[kTypePromo] == promoPourcentage ? kTextePourcentage : kTexteValeur).GetString());
}

bool CPromo::DeleteOne(long position) {
  const long pos = position < 0 ? GetCurrent() : position;
  if (pos < 0 || RePos(pos) < 0) return GDataTable::DeleteOne(position);
  const Chaine code = ChampTexte(Record(), kCodePromo, kCodePromoSize);
  if (!StartTransaction()) return false;
  bool ok = true;
  CPromItem items;
  for (int type : {CPromItem::itemArticle, CPromItem::itemFamille, CPromItem::itemGenerique}) {
    if (type == CPromItem::itemArticle) items.SelectArticles(code);
    else if (type == CPromItem::itemFamille) items.SelectFamilles(code);
    else items.SelectArticlesCollectifs(Record());
    ok = ok && items.DeleteLoop() >= 0;
  }
  ok = ok && RePos(pos) >= 0 && GDataTable::DeleteOne(pos);
  return FinTransaction(*this, ok);
}

long CPromo::Update(long position) {
  if (!Record()) return -1;
  CJlEnvoiCaisse journal(GetSchema());
  journal.NoteModification(*this, kJournal, ChampTexte(Record(), kCodePromo, kCodePromoSize), Chaine(), Chaine());
  return GDataTable::Update(position);
}

bool CPromo::Chercher(const Chaine& code) {
  char key[kCodePromoSize];
  PutCode(key, code, kCodePromoSize);
  return GetEqual(0, key, kCodePromoSize) >= 0;
}

bool CPromo::VerifierPromoArticle(QWidget* parent, const Chaine& code, const Chaine& article,
                                  const Chaine& famille, const Chaine& generique) {
  Chaine texte;
  if (!Chercher(code)) {
    texte.Format(Libelle(kPromoInexistante).GetString(), code.GetString());
    Erreur(parent, texte);
    return false;
  }
  CPromItem items;
  if (items.ChercherPourArticle(code, article, famille, generique)) return true;
  if (!items.HasItems(code)) return true;
  texte.Format(Libelle(kPromoNonApplicable).GetString(), code.GetString(), article.GetString());
  Erreur(parent, texte);
  return false;
}

bool CPromo::RemplirComboPromos(const Chaine& article, const Chaine& famille, const Chaine& generique,
                                ListeChoix* combo, uint8_t* ligne, bool affecter) {
  if (combo) {
    combo->Vider();
    combo->Ajouter(Chaine(), 0);
  }
  const EDate date = ligne ? RecordGet<EDate>(ligne, kLigneDate) : EDate();
  const Chaine surLigne = ligne ? ChampTexte(ligne, kLigneCodePromo, kCodePromoSize) : Chaine();
  CPromItem items;
  bool retenue = false;
  for (long p = GetFirst(); p >= 0; p = GetNext()) {
    const uint8_t* r = Record();
    const Chaine code = ChampTexte(r, kCodePromo, kCodePromoSize);
    const bool enCours = RecordGet<EDate>(r, kDateDebut) <= date && date <= RecordGet<EDate>(r, kDateFin);
    bool retenir;
    if (!items.HasItems(code)) {
      retenir = !retenue && enCours;
    } else {
      if (!items.ChercherPourArticle(code, article, famille, generique)) continue;
      retenir = retenue ? code == surLigne : enCours || code == surLigne;
    }
    if (combo) combo->Ajouter(code, 0);
    if (!retenir) continue;
    if (ligne && affecter && surLigne.IsEmpty())
      RecordPutText(ligne, kLigneCodePromo, kCodePromoSize, code.GetString());
    retenue = true;
  }
  return retenue;
}

bool CPromo::ValeurPourArticle(const Chaine& code, const Chaine& article, const Chaine& famille,
                               const Chaine& generique, double& valeur, int& type) {
  if (!Chercher(code)) return false;
  const uint8_t* r = Record();
  type = r[kTypePromo];
  if (type != promoPourcentage && type != promoValeur) return false;
  valeur = RecordGet<double>(r, kValeurPromo);
  CPromItem items;
  const int types[] = {CPromItem::itemArticle, CPromItem::itemFamille, CPromItem::itemGenerique};
  const Chaine* codes[] = {&article, &famille, &generique};
  for (int k = 0; k < 3; ++k) {
    if (codes[k]->IsEmpty() || !items.Chercher(code, types[k], *codes[k])) continue;
    const double propre = RecordGet<double>(static_cast<const uint8_t*>(items.GetBuffer()), CPromItem::kValeurItem);
    if (propre != 0) {
      valeur = propre;
      break;
    }
  }
  return true;
}

// --- items ------------------------------------------------------------------

long CPromItem::Update(long position) {
  const auto* r = static_cast<const uint8_t*>(GetBuffer());
  if (!r) return -1;
  Chaine type;
  type.Format("%d", r[kTypeItem]);
  CJlEnvoiCaisse journal(GetSchema());
  journal.NoteModification(*this, kJournal, type, ChampTexte(r, kCodePromo, CPromo::kCodePromoSize),
                           ChampTexte(r, kCodeItem, kCodeItemSize));
  return GDataTable::Update(position);
}

void CPromItem::Selection(const Chaine& promo, int type) {
  char key[CPromo::kCodePromoSize + 1];
  PutCode(key, promo, CPromo::kCodePromoSize);
  key[kTypeItem] = static_cast<char>(type);
  SetKeyRange(0, key, sizeof key, nullptr, 0);
}

void CPromItem::SelectArticles(const Chaine& promo) { Selection(promo, itemArticle); }
void CPromItem::SelectFamilles(const Chaine& promo) { Selection(promo, itemFamille); }
void CPromItem::SelectArticlesCollectifs(const uint8_t* promo) {
  Selection(promo ? ChampTexte(promo, CPromo::kCodePromo, CPromo::kCodePromoSize) : Chaine(), itemGenerique);
}

bool CPromItem::Chercher(const Chaine& promo, int type, const Chaine& code) {
  char key[kCleSize];
  PutCode(key, promo, CPromo::kCodePromoSize);
  key[kTypeItem] = static_cast<char>(type);
  PutCode(key + kCodeItem, code, kCodeItemSize);
  return GetEqual(0, key, kCleSize) >= 0;
}

bool CPromItem::ChercherPourArticle(const Chaine& promo, const Chaine& article, const Chaine& famille,
                                    const Chaine& generique) {
  return Chercher(promo, itemArticle, article) || Chercher(promo, itemFamille, famille) ||
         Chercher(promo, itemGenerique, generique);
}

bool CPromItem::HasItems(const Chaine& promo) {
  char key[CPromo::kCodePromoSize];
  PutCode(key, promo, CPromo::kCodePromoSize);
  return GetEqual(0, key, CPromo::kCodePromoSize) >= 0;
}

TRALON_TABLE_CLASS(CPromo);
TRALON_TABLE_CLASS(CPromItem);

long CPromo::Dupliquer(const Chaine& source, const Chaine& code) {
  return DupliquerFiche(*this, dict::Promo::CodePromo.offset, dict::Promo::CodePromo.width, source, code, nullptr, [&] {
    return CopierPlageCode(dict::PromItem::kTableId, dict::PromItem::CodePromo.width, source, code);
  });
}
