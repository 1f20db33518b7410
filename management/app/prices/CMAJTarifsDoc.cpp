#include "management/app/prices/CMAJTarifsDoc.h"

#include <algorithm>
#include <cstring>

#include "base/StringText.h"
#include "business/catalogue/ArticlePriceCalculator.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CCatalogueTables.h"
#include "business/catalogue/CPreparationMAJTarifs.h"
#include "business/catalogue/ListeProgression.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CAlgoModificationTvaArticle.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "data/SystemHelpers.h"
#include "dict/Article.h"
#include "dict/MAJArt.h"
#include "framework/wistral/EWistral.h"

namespace {

namespace M = dict::MAJArt;
constexpr int kNbTarifs = CArticle::kNbTarifs;

enum : unsigned {
  kNouveauMAJTarifsDoc = 5097,
  kNouvelle = 5096,
  kHTMAJTarifsDoc = 4911,
  kTTCMAJTarifsDoc = 4912,
  kCoefficientMAJTarifsDoc = 5098,
  kMarge = 5961,
  kPourcMarge = 4677,
  kTaux = 5973,
  kTVA = 5055,
  kPrixAchat = 5094,
  kPrixVenteHT = 4675,
  kPrixVenteTTC = 4676,
  kCoefficientEvt = 4674,
  kRecopie = 7464,
  kTousMAJTarifsDoc = 65401,
  kPasDeDroit = 65402,
  kNonAppliquee = 65403,
  kTitrePxAchat = 5091,
  kTitreHT = 5090,
  kTitreHTs = 5089,
  kTitreTTC = 5087,
  kTitreTTCs = 5088,
  kTitreCoeff = 5085,
  kTitreCoeffs = 5086,
  kTitreTVA = 7404,
  kTitreTVAs = 7403,
};

// The first variable of each group of five, and the flag of each group in
// a proposal.
constexpr uint32_t kPremiers[CMAJTarifsDoc::kNbGroupes] = {M::PxVenteHT0.id, M::PxVenteTTC0.id, M::Coeff0.id,
                                                           M::CodeTVA0.id};
constexpr int kDrapeaux[CMAJTarifsDoc::kNbGroupes] = {M::bModifHT0.offset, M::bModifTTC0.offset, M::bModifCoeff0.offset,
                                                      M::ModifTVA0.offset};

// The tariff of `colonne` within the group of five starting at `premier`;
// -1 when it is not of that group.
int TarifDe(uint32_t colonne, uint32_t premier) {
  return colonne >= premier && colonne < premier + kNbTarifs ? static_cast<int>(colonne - premier) : -1;
}

double DMAJTarifsDoc(const uint8_t* r, int offset) { return RecordGet<double>(r, offset); }

}  // namespace

CMAJTarifsDoc::CMAJTarifsDoc(std::unique_ptr<CPreparationMAJTarifs> preparation)
    : m_preparation(std::move(preparation)), m_article(std::make_unique<CArticle>()) {
  if (m_preparation) {
    m_lignes = &m_preparation->GetMAJArt();
  } else {
    m_lignesPropres = std::make_unique<CMAJArt>();
    m_lignes = m_lignesPropres.get();
  }
}

CMAJTarifsDoc::~CMAJTarifsDoc() = default;

Chaine CMAJTarifsDoc::NomTarif(int i) {
  EAppServices* app = EAppServices::Get();
  EDataTable* societe = app ? app->GetSociete() : nullptr;
  if (!societe || i < 0 || i >= kNbTarifs) return Chaine();
  const auto* s = static_cast<const uint8_t*>(societe->GetBuffer());
  const char* nom = reinterpret_cast<const char*>(s + CSociete::kNomTarif + CSociete::kTailleNomTarif * i);
  return Chaine(nom, static_cast<int>(strnlen(nom, CSociete::kTailleNomTarif)));
}

void CMAJTarifsDoc::Initialiser() {
  m_pxAchat = false;
  for (int& c : m_cibles) c = cibleAucune;
  if (m_lignes->GetFirst(0) >= 0) {
    const auto* r = static_cast<const uint8_t*>(m_lignes->GetBuffer());
    m_pxAchat = r[M::bModifPxAchat.offset] != 0;
    for (int t = 0; t < kNbTarifs; ++t)
      for (int g = 0; g < kNbGroupes; ++g)
        if (r[kDrapeaux[g] + t]) {
          m_cibles[g] = m_cibles[g] == cibleAucune ? t : ciblePlusieurs;
          break;
        }
    m_modifie = true;
  }
  if (m_pxAchat) {
    m_titre = Texte(kTitrePxAchat);
    return;
  }
  static constexpr unsigned kUn[kNbGroupes] = {kTitreHT, kTitreTTC, kTitreCoeff, kTitreTVA};
  static constexpr unsigned kPlusieurs[kNbGroupes] = {kTitreHTs, kTitreTTCs, kTitreCoeffs, kTitreTVAs};
  m_titre = Texte(kTitreHTs);
  for (int g = 0; g < kNbGroupes; ++g) {
    if (m_cibles[g] == cibleAucune) continue;
    if (m_cibles[g] == ciblePlusieurs) {
      m_titre = Texte(kPlusieurs[g]);
    } else {
      m_titre.Format(Texte(kUn[g]).GetString(), NomTarif(m_cibles[g]).GetString());
    }
    break;
  }
}

std::vector<uint32_t> CMAJTarifsDoc::GetColonnes() const {
  std::vector<uint32_t> colonnes{M::CodeArt.id};
  if (m_pxAchat) colonnes.push_back(M::PxAchat.id);
  for (int t = 0; t < kNbTarifs; ++t)
    for (int g = 0; g < kNbGroupes; ++g)
      if (m_cibles[g] == t || m_cibles[g] == ciblePlusieurs) {
        colonnes.push_back(kPremiers[g] + t);
        break;
      }
  return colonnes;
}

bool CMAJTarifsDoc::IsColonneModifiable(uint32_t colonne) {
  if (colonne == M::PxAchat.id || colonne == M::DateApplication.id) return true;
  for (uint32_t premier :
       {M::PxVenteHT0.id, M::Coeff0.id, M::PxVenteTTC0.id, M::Marge0.id, M::PourcMarge0.id, M::CodeTVA0.id})
    if (TarifDe(colonne, premier) >= 0) return true;
  return false;
}

Chaine CMAJTarifsDoc::GetTitreColonne(uint32_t colonne) {
  const Chaine nouveau = Texte(kNouveauMAJTarifsDoc), nouvelle = Texte(kNouvelle);
  if (colonne == M::PxAchat.id) return nouveau + " " + Texte(kPrixAchat);
  struct Forme {
    uint32_t premier;
    Chaine (*texte)(const Chaine& nouveau, const Chaine& nouvelle, const Chaine& nom);
  };
  static const Forme kFormes[] = {
      {M::PxVenteHT0.id,
       [](const Chaine& n, const Chaine&, const Chaine& nom) { return n + " " + nom + " " + Texte(kHTMAJTarifsDoc); }},
      {M::PxVenteTTC0.id,
       [](const Chaine& n, const Chaine&, const Chaine& nom) { return n + " " + nom + " " + Texte(kTTCMAJTarifsDoc); }},
      {M::Coeff0.id,
       [](const Chaine& n, const Chaine&, const Chaine& nom) { return n + " " + Texte(kCoefficientMAJTarifsDoc) + " " + nom; }},
      {M::Marge0.id,
       [](const Chaine&, const Chaine& e, const Chaine& nom) { return e + " " + Texte(kMarge) + " " + nom; }},
      {M::PourcMarge0.id,
       [](const Chaine&, const Chaine& e, const Chaine& nom) { return e + " " + Texte(kPourcMarge) + " " + nom; }},
      {M::CodeTVA0.id, [](const Chaine& n, const Chaine&,
                          const Chaine& nom) { return n + " " + Texte(kTaux) + " " + Texte(kTVA) + " " + nom; }},
  };
  for (const Forme& forme : kFormes) {
    const int t = TarifDe(colonne, forme.premier);
    if (t < 0) continue;
    const Chaine nom = NomTarif(t);
    return nom.IsEmpty() ? Chaine() : forme.texte(nouveau, nouvelle, nom);
  }
  return Chaine();
}

bool CMAJTarifsDoc::Recalculer(uint8_t* ligne, uint32_t colonne) {
  char cle[dict::Article::CodeArt.width] = {};
  std::memcpy(cle, ligne + M::CodeArt.offset, std::min(M::CodeArt.width, dict::Article::CodeArt.width) - 1);
  if (m_article->GetEqual(0, cle, dict::Article::CodeArt.width) < 0) return false;
  auto* a = static_cast<uint8_t*>(m_article->GetBuffer());
  m_article->LireParamFamille();
  m_article->InitCalculPrix();
  const bool recalculFamille = m_article->IsRecalculCoeffFamille();
  ArticlePriceCalculator* calcul = m_article->GetCalculPrix();

  RecordPut(a, CArticle::kNouveauPrixAchat, DMAJTarifsDoc(ligne, M::PxAchat.offset));
  for (int i = 0; i < kNbTarifs; ++i) {
    RecordPut(a, CArticle::kNouveauPxVenteHT + 8 * i, DMAJTarifsDoc(ligne, M::PxVenteHT0.At(i)));
    RecordPut(a, CArticle::kNouveauCoeff + 8 * i, DMAJTarifsDoc(ligne, M::Coeff0.At(i)));
    RecordPut(a, CArticle::kNouveauPxVenteTTC + 8 * i, DMAJTarifsDoc(ligne, M::PxVenteTTC0.At(i)));
    a[CArticle::kNouveauCodeTVA + i] = ligne[M::CodeTVA0.At(i)];
  }
  calcul->CalcPrixRevientCourant(true);

  auto reprendre = [&](int i) {
    RecordPut(ligne, M::PxAchat.offset, DMAJTarifsDoc(a, CArticle::kNouveauPrixAchat));
    RecordPut(ligne, M::Coeff0.At(i), DMAJTarifsDoc(a, CArticle::kNouveauCoeff + 8 * i));
    RecordPut(ligne, M::PxVenteTTC0.At(i), DMAJTarifsDoc(a, CArticle::kNouveauPxVenteTTC + 8 * i));
    RecordPut(ligne, M::PxVenteHT0.At(i), DMAJTarifsDoc(a, CArticle::kNouveauPxVenteHT + 8 * i));
    RecordPut(ligne, M::Marge0.At(i), DMAJTarifsDoc(a, dict::Article::NouvelleMarge0.At(i)));
    RecordPut(ligne, M::PourcMarge0.At(i), DMAJTarifsDoc(a, dict::Article::NouveauPourcMarge0.At(i)));
  };
  auto depuisHT = [&](int i) {
    calcul->CalcTarifFromCoeff(i, true, true, 0);
    calcul->ArrondirPxVente(i, 0, true);
    reprendre(i);
  };
  const double revient = DMAJTarifsDoc(a, CArticle::kNouveauPrixRevient);
  int i;
  if (colonne == M::PxAchat.id) {
    for (int t = 0; t < kNbTarifs; ++t) {
      calcul->CalcTarifFromCoeff(t, recalculFamille, true, 0);
      calcul->ArrondirPxVente(t, 0, true);
      reprendre(t);
    }
  } else if ((i = TarifDe(colonne, M::PxVenteHT0.id)) >= 0) {
    depuisHT(i);
  } else if ((i = TarifDe(colonne, M::Coeff0.id)) >= 0) {
    if (DMAJTarifsDoc(ligne, M::Coeff0.At(i)) != 0 && DMAJTarifsDoc(a, CArticle::kNouveauPrixAchat) == 0) calcul->CalcRevientFromCoeff(true);
    calcul->CalcTarifFromCoeff(i, false, true, 0);
    calcul->ArrondirPxVente(i, 0, true);
    reprendre(i);
  } else if ((i = TarifDe(colonne, M::PxVenteTTC0.id)) >= 0) {
    calcul->CalcPxVenteHTFromTTC(i, true, true);
    depuisHT(i);
  } else if ((i = TarifDe(colonne, M::Marge0.id)) >= 0) {
    const double marge = DMAJTarifsDoc(ligne, M::Marge0.At(i));
    RecordPut(a, dict::Article::NouvelleMarge0.At(i), marge);
    if (marge != 0 && revient == 0) calcul->CalcRevientFromMarge(i, true);
    calcul->CalcFromMarge(i, true);
    depuisHT(i);
  } else if ((i = TarifDe(colonne, M::PourcMarge0.id)) >= 0) {
    const double taux = DMAJTarifsDoc(ligne, M::PourcMarge0.At(i));
    RecordPut(a, dict::Article::NouveauPourcMarge0.At(i), taux);
    if (taux != 0 && revient == 0) calcul->CalcRevientFromPourcMarge(i, recalculFamille, true);
    calcul->CalcPxVenteFromPourcMarge(i, true);
    depuisHT(i);
  } else {
    return true;
  }
  m_modifie = true;
  return true;
}

bool CMAJTarifsDoc::SaveModified(QWidget* parent, const FabriqueProgression& progression) {
  if (!m_modifie || m_lignes->GetFirst(0) < 0) return true;
  const int reponse = EAppServices::ShowTaskMessage(
      parent, Texte(kQuestionValider),
      EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo | EAppServices::kTaskButtonCancel, Chaine(),
      EAppServices::kTaskIconInformation, EAppServices::kIdYes);
  if (reponse == EAppServices::kIdCancel) return false;
  if (reponse == EAppServices::kIdYes) {
    std::unique_ptr<ListeProgression> liste = progression ? progression() : nullptr;
    return Appliquer(parent, liste.get()) >= 0;
  }
  m_modifie = false;
  return true;
}

long CMAJTarifsDoc::Appliquer(QWidget* parent, ListeProgression* progression) {
  EAppServices* app = EAppServices::Get();
  if (!EWistral::HasRight(kDroit)) {
    EAppServices::ShowTaskMessage(parent, Texte(kPasDeDroit), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, EAppServices::kIdOk);
    return 0;
  }
  if (!m_modifie) return 0;
  if (progression) progression->SetTitre(Texte(kTitreProgression));
  const long modifies = CAlgoModificationTvaArticleTarif::AppliquerLignes(*m_lignes, progression, [progression, app] {
    return (progression && progression->IsArretDemande()) || (app && app->IsBreakRequested());
  });
  if (modifies < 0) {
    EAppServices::ShowTaskMessage(parent, Texte(kNonAppliquee), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconWarning, EAppServices::kIdOk);
    return -1;
  }
  if (modifies > 0) {
    Chaine texte;
    texte.Format(Texte(kMessageModifies).GetString(), static_cast<int>(modifies));
    EAppServices::ShowTaskMessage(parent, texte, EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconInformation, EAppServices::kIdOk);
  }
  if (m_preparation) AddEventToLog("TAR", TexteEvenement(), Chaine(), true);
  m_modifie = false;
  return modifies;
}

Chaine CMAJTarifsDoc::TexteEvenement() const {
  if (!m_preparation) return Chaine();
  const CPreparationMAJTarifs& p = *m_preparation;
  const Chaine date = p.DateApplication.DateToString(EDate::formatFull);
  Chaine texte;
  if (p.bMajTarifs || p.bComposes) {
    const std::pair<uint8_t, unsigned> libelles[] = {{p.bPxVenteHT, kPrixVenteHT},
                                                     {p.bPxVenteTTC, kPrixVenteTTC},
                                                     {p.bPxAchat, kPrixAchat},
                                                     {p.bCoeff, kCoefficientEvt},
                                                     {p.bTVA, kTVA}};
    for (const auto& [choisi, libelle] : libelles)
      if (choisi) texte += Texte(libelle) + " ";
    texte += date + "\r\n" + (p.ChoixTarif == 0 ? Texte(kTousMAJTarifsDoc) : NomTarif(p.ChoixTarif - 1));
  } else {
    texte = Texte(kRecopie) + " " + date + "\r\n" + NomTarif(p.TarifSource) + "=>" + NomTarif(p.TarifCible);
  }
  return texte;
}
