#include "business/catalogue/CGTArtFam.h"
#include "data/GTableClasses.h"

#include <cstring>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CJlEnvoiCaisse.h"
#include "business/catalogue/Libelles.h"
#include "business/catalogue/ListeChoix.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"

void CGTArtFam::Selection(const Chaine& grille, uint8_t type) {
  char key[kCodeGrilleSize + 1];
  PutCode(key, grille, kCodeGrilleSize);
  key[kTypeLigne] = static_cast<char>(type);
  SetKeyRange(0, key, sizeof key, nullptr, 0);
}

void CGTArtFam::SelectArticles(const Chaine& grille) { Selection(grille, ligneArticle); }
void CGTArtFam::SelectFamilles(const Chaine& grille) { Selection(grille, ligneFamille); }

double CGTArtFam::TauxTVA() {
  uint8_t* r = Record();
  if (r[kCodeTVA] > 9) r[kCodeTVA] = 0;
  return CSociete::GetTaux(EAppServices::CurrentSocieteRecord(), 0, r[kCodeTVA]);
}

void CGTArtFam::CalcPrixTTC() {
  if (!Record()) return;
  const double taux = TauxTVA();
  const double ht = RecordGet<double>(Record(), kPrixHT);
  RecordPut(Record(), kPrixTTC, ht + ht * taux / 100);
}

void CGTArtFam::CalcPrixHT() {
  if (!Record()) return;
  const double taux = TauxTVA();
  RecordPut(Record(), kPrixHT, RecordGet<double>(Record(), kPrixTTC) / (taux / 100 + 1));
}

void CGTArtFam::ArrondirPrixGrille(bool ttc) {
  if (!Record()) return;
  const int offset = ttc ? kPrixTTC : kPrixHT;
  RecordPut(Record(), offset, RoundedToDecimals(RecordGet<double>(Record(), offset), EAppServices::CurrentDecimals().unitPrices));
}

void CGTArtFam::ConvertirPrixGrille(double taux) {
  if (taux == 0 || !Record()) return;
  const int decimals = EAppServices::CurrentDecimals().unitPrices;
  RecordPut(Record(), kPrixHTDevise, RoundedToDecimals(RecordGet<double>(Record(), kPrixHT) * taux, decimals));
  RecordPut(Record(), kPrixTTCDevise, RoundedToDecimals(RecordGet<double>(Record(), kPrixTTC) * taux, decimals));
}

bool CGTArtFam::FindTarif(const Chaine& grille, const uint8_t* article, double taux) {
  if (!article) return false;
  char key[kCleSize];
  PutCode(key, grille, kCodeGrilleSize);
  key[kTypeLigne] = ligneArticle;
  PutCode(key + kCode, ChampTexte(article, CArticle::kCodeArt, CArticle::kCodeArtSize), kCodeSize);
  if (GetEqual(0, key, kCleSize) < 0) {
    const Chaine famille = ChampTexte(article, CArticle::kCodeFam, CArticle::kCodeFamSize);
    if (famille.IsEmpty()) return false;
    key[kTypeLigne] = ligneFamille;
    PutCode(key + kCode, famille, kCodeSize);
    if (GetEqual(0, key, kCleSize) < 0) return false;
  }
  ConvertirPrixGrille(taux);
  return true;
}

bool CGTArtFam::RemiseAtteinte(double quantite, double montant, double taux, double& valeur,
                               bool& pourcentage) const {
  const uint8_t* r = Record();
  if (!r) return false;
  double seuil = RecordGet<double>(r, kSeuil);
  if (seuil == 0) return false;
  if (r[kBaseSeuil] == seuilQuantite) {
    if (quantite < seuil) return false;
  } else if (r[kBaseSeuil] == seuilCA) {
    if (taux != 0) MultiplyRounded(seuil, seuil, taux, EAppServices::CurrentDecimals().amounts);
    if (montant < seuil) return false;
  } else {
    return false;
  }
  valeur = RecordGet<float>(r, kRemise);
  pourcentage = r[kTypeRemise] != 0;
  return true;
}

void CGTArtFam::CalcExtensions() {
  uint8_t* r = Record();
  if (!r) return;
  if (!m_temp) {
    if (m_grille.GetEqual(0, r + kCodeGrille, kCodeGrilleSize) < 0) m_grille.InitBuffer();
  }
  GDataTable::CalcExtensions();
  CalcPrixTTC();
  const auto* g = static_cast<const uint8_t*>(m_grille.GetBuffer());
  ArrondirPrixGrille(g && g[CGrilleTarifs::kGrilleTTC] == 1);
  const uint8_t base = r[kBaseSeuil];
  RecordPutText(r, kLibBaseSeuil, kLibBaseSeuilSize,
                base == seuilCA ? Libelle(kTexteCA).GetString()
                : base == seuilQuantite ? Libelle(kTexteQuantite).GetString() : "");
}

long CGTArtFam::Update(long position) {
  uint8_t* r = Record();
  if (!r) return -1;
  Chaine type;
  type.Format("%d", r[kTypeLigne]);
  CJlEnvoiCaisse journal(GetSchema());
  journal.NoteModification(*this, kJournal, type, ChampTexte(r, kCodeGrille, kCodeGrilleSize),
                           ChampTexte(r, kCode, kCodeSize));
  return GDataTable::Update(position);
}

void CGTArtFam::RemplirComboBaseSeuil(ListeChoix* combo) {
  if (!combo) return;
  combo->Ajouter(Libelle(kTexteQuantite), seuilQuantite);
  combo->Ajouter(Libelle(kTexteCA), seuilCA);
}

TRALON_TABLE_CLASS(CGTArtFam);
