#include "business/documents/MajPrixAchatPiece.h"

#include <cstring>

#include "business/catalogue/ArticlePriceCalculator.h"
#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/TotauxRecord.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Societe.h"
#include "framework/orvasse/EDate.h"

namespace {

constexpr int kNbTarifs = ArticlePriceCalculator::kNbTarifs;
// The company manages landed costs ("Gestion des frais d'approche").
constexpr int kSocieteFraisApproche = dict::Societe::PxCout.offset;

double ArrondiMajPrixAchatPiece(double valeur) {
  RoundToDecimals(valeur, totaux::DecimalesPrix());
  return valeur;
}

double Versement(double valeur, bool enDevise, double taux) {
  if (enDevise && taux != 0) DivideRounded(valeur, valeur, taux, totaux::DecimalesPrix());
  return valeur;
}

bool EstLigneArticle(const uint8_t* l) { return l[CLigne::kTypeLigne] == CLigne::kLigneArticle; }

// The article of the line, read by its code; `verrouiller` locks it.
long LireArticleMajPrixAchatPiece(CArticle& articles, const uint8_t* ligne, bool verrouiller) {
  char cle[CArticle::kCodeArtSize] = {};
  std::memcpy(cle, ligne + CLigne::kCodeArticle, CArticle::kCodeArtSize - 1);
  const long pos = articles.GetEqual(0, cle, CArticle::kCodeArtSize);
  if (pos < 0 || !verrouiller) return pos;
  if (articles.Lock(pos, false) < 0) return -2;
  return articles.RePos(pos) >= 0 ? pos : -2;
}

}  // namespace

MajPrixAchatPiece::MajPrixAchatPiece(const uint8_t* cle) {
  std::memcpy(m_cle, cle, kTailleCle);
  m_lue = m_piece.GetEqual(0, m_cle, kTailleCle) >= 0;
  if (!m_lue) return;
  m_enDevise = m_piece.IsEnDevise();
  m_taux = RecordGet<double>(static_cast<const uint8_t*>(m_piece.GetBuffer()), CPiece::kTauxDevise);
}

Chaine MajPrixAchatPiece::GetTitre() { return m_lue ? m_piece.GetTitrePiece(false) : Chaine(); }

double MajPrixAchatPiece::Convertir(double valeur) const { return Versement(valeur, m_enDevise, m_taux); }

double MajPrixAchatPiece::NouveauPrixAchat(const uint8_t* l, bool enDevise, double taux) {
  const double g = Versement(RecordGet<double>(l, CLigne::kPxUnitHT), enDevise, taux);
  const double f = Versement(RecordGet<double>(l, CLigne::kFraisApproche), enDevise, taux);
  const double n = Versement(RecordGet<double>(l, CLigne::kPxAchat), enDevise, taux);
  if (l[CLigne::kSaisieTTC]) return ArrondiMajPrixAchatPiece(g - f);
  return ArrondiMajPrixAchatPiece(n != 0 ? n : g);
}

bool MajPrixAchatPiece::IsMajNecessaire() {
  if (!m_lue) return false;
  CLigne& lignes = *m_piece.GetLignes();
  m_piece.SetKeyRangeLignes();
  CArticle articles;
  const int decimales = totaux::DecimalesPrix();
  for (long p = lignes.GetFirst(0); p >= 0; p = lignes.GetNext()) {
    const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
    if (!EstLigneArticle(l) || NouveauPrixAchat(l, m_enDevise, m_taux) == 0 || LireArticleMajPrixAchatPiece(articles, l, false) < 0)
      continue;
    const auto* a = static_cast<const uint8_t*>(articles.GetBuffer());
    double ecartPrix = NouveauPrixAchat(l, m_enDevise, m_taux) - RecordGet<double>(a, CArticle::kPxAchat);
    double ecartFrais = RecordGet<double>(l, CLigne::kFraisApproche) - RecordGet<double>(a, CArticle::kFraisApproche);
    RoundToDecimals(ecartPrix, decimales);
    RoundToDecimals(ecartFrais, decimales);
    if (ecartPrix != 0 || ecartFrais != 0) return true;
  }
  return false;
}

bool MajPrixAchatPiece::MajArticle(CArticle& articles, const uint8_t* l) {
  uint8_t* a = static_cast<uint8_t*>(articles.GetBuffer());
  RecordPut(a, CArticle::kNouveauPrixAchat, NouveauPrixAchat(l, m_enDevise, m_taux));

  // Landed costs of a line priced without tax become the article's own,
  // as a formula that adds exactly them.
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const double frais = Convertir(RecordGet<double>(l, CLigne::kFraisApproche));
  double ecartFrais = frais - RecordGet<double>(a, CArticle::kFraisApproche);
  RoundToDecimals(ecartFrais, totaux::DecimalesPrix());
  if (!l[CLigne::kSaisieTTC] && societe && societe[kSocieteFraisApproche] && ecartFrais != 0) {
    RecordPut(a, CArticle::kOperande, a[CArticle::kOperateur] == 2 ? 1.0 : 0.0);
    RecordPut(a, CArticle::kOperande + 8, 0.0);
    RecordPut(a, CArticle::kOperande + 16, 0.0);
    RecordPut(a, CArticle::kOperande + 24, frais);
  }

  const EDate dateLigne = RecordGet<EDate>(l, CLigne::kDatePiece);
  const EDate changement = RecordGet<EDate>(a, CArticle::kDateChangementPrix);
  const bool changementEnAttente = changement.IsValid() && !(changement < dateLigne);
  const bool recalculFamille = articles.IsRecalculCoeffFamille();
  if (m_enDevise) articles.ConvertirPrix(m_taux);
  articles.InitCalculPrix();
  ArticlePriceCalculator& calcul = *articles.GetCalculPrix();
  const int mode = a[CArticle::kCalculTTCAchatCoef] ? 2 : 0;
  calcul.CalcPrixRevientCourant(true);
  for (int i = 0; i < kNbTarifs; ++i) {
    a[CArticle::kNouveauCodeTVA + i] = a[CArticle::kCodeTVA + i];
    const bool garder = changementEnAttente && RecordGet<double>(a, CArticle::kNouveauCoeff + 8 * i) != 0 &&
                        recalculFamille;
    if (!garder) {
      const double coeff = RecordGet<double>(a, CArticle::kCoeff + 8 * i);
      const double coeffFamille = articles.GetCoeffFamille(i);
      if (coeff != 0)
        RecordPut(a, CArticle::kNouveauCoeff + 8 * i, coeff);
      else if (coeffFamille != 0)
        RecordPut(a, CArticle::kNouveauCoeff + 8 * i, coeffFamille);
      const double converti = RecordGet<double>(a, CArticle::kPxVenteHTConv + 8 * i);
      RecordPut(a, CArticle::kNouveauPxVenteHT + 8 * i,
                m_enDevise && converti != 0 ? converti : RecordGet<double>(a, CArticle::kPxVenteHT + 8 * i));
    }
    calcul.CalcTarifFromCoeff(i, recalculFamille, true, mode);
  }
  EDate today;
  today.Today();
  sTime now;
  now.SetCurrent(1);
  RecordPut(a, CArticle::kDateModification, today);
  RecordPut(a, CArticle::kHeureModification, now);
  RecordPut(a, CArticle::kDateChangementPrix, dateLigne);
  return articles.Update() >= 0;
}

bool MajPrixAchatPiece::MajFournisseurs(const uint8_t* l) {
  const double n = RecordGet<double>(l, CLigne::kPxAchat);
  const double prix = Convertir(n != 0 ? n : RecordGet<double>(l, CLigne::kPxUnitHT));
  // A line without a price leaves the supplier's price alone.
  if (prix == 0) return true;
  CArtFourn fournisseurs;
  fournisseurs.SetRangeArticle(Chaine(reinterpret_cast<const char*>(l + CLigne::kCodeArticle),
                                      CLigne::kTailleCodeArticle, true));
  for (long p = fournisseurs.GetFirst(CArtFourn::kClePaire); p >= 0; p = fournisseurs.GetNext()) {
    auto* r = static_cast<uint8_t*>(fournisseurs.GetBuffer());
    if (!r[CArtFourn::kPrincipal]) continue;
    RecordPut(r, CArtFourn::kPrixAchat, prix);
    if (fournisseurs.Update(p) < 0) return false;
  }
  return true;
}

bool MajPrixAchatPiece::Appliquer(bool articles, bool fournisseurs, int& nbArticles) {
  nbArticles = 0;
  if (!m_lue || (!articles && !fournisseurs)) return true;
  CLigne& lignes = *m_piece.GetLignes();
  m_piece.SetKeyRangeLignes();
  CArticle tableArticles;
  if (!tableArticles.StartTransaction()) return false;
  bool ok = true;
  int compte = 0;
  for (long p = lignes.GetFirst(0); ok && p >= 0; p = lignes.GetNext()) {
    const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
    if (!EstLigneArticle(l)) continue;
    // A line without a price gives its article none.
    if (articles && NouveauPrixAchat(l, m_enDevise, m_taux) != 0) {
      const long pos = LireArticleMajPrixAchatPiece(tableArticles, l, true);
      if (pos == -2) ok = false;
      if (pos >= 0) {
        ok = MajArticle(tableArticles, l);
        tableArticles.Unlock();
        if (ok) ++compte;
      }
    }
    if (ok && fournisseurs) ok = MajFournisseurs(l);
  }
  if (ok && tableArticles.CloseTransaction()) {
    nbArticles = compte;
    return true;
  }
  tableArticles.AbortTransaction();
  return false;
}
