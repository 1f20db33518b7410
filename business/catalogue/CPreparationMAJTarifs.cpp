#include "business/catalogue/CPreparationMAJTarifs.h"

#include <cstring>
#include <vector>

#include "base/StringText.h"
#include "business/catalogue/ArticlePriceCalculator.h"
#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CCatalogueTables.h"
#include "business/catalogue/CComposant.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/Libelles.h"
#include "business/catalogue/ListeProgression.h"
#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"

namespace {

// Weight-unit messages: [scale unit, bar-code unit].
constexpr unsigned kDemande[2] = {7425, 4522};
constexpr unsigned kRecalculArticle[2] = {7426, 7027};
constexpr unsigned kRecalculFamille[2] = {7427, 4524};
constexpr unsigned kNonRecalcule[2] = {7428, 4523};

std::vector<char> ClePreparationMAJTarifs(const Chaine& code, int size) {
  std::vector<char> cle(size, 0);
  std::strncpy(cle.data(), code.GetString(), size - 1);
  return cle;
}

}  // namespace

CPreparationMAJTarifs::CPreparationMAJTarifs(int mode)
    : m_articles(std::make_unique<CArticle>()),
      m_composants(std::make_unique<CComposant>()),
      m_artFourn(std::make_unique<CArtFourn>()),
      m_familles(std::make_unique<CFamille>()),
      m_majArt(std::make_unique<CMAJArt>()) {
  ModeAppel = mode == modeUnitePoids ? modeUnitePoids : modeAssistant;
  DateApplication.Today();
  Selection.statut = -1;
  // The proposals are computed from the current prices as stored.
  m_articles->bAppliquerNouveauxPrix = false;
}

CPreparationMAJTarifs::~CPreparationMAJTarifs() = default;

double CPreparationMAJTarifs::CalculerValeur(double v) const {
  if (bValeurFixe) return ValeurFixe;
  if (bDiviser) return Valeur != 0 ? v / Valeur : v;
  if (bMultiplier) return v * Valeur;
  if (bValeur) return v + Valeur;
  return v + Pourcentage * v / 100;
}

bool CPreparationMAJTarifs::Arret() {
  if (m_annule) return true;
  if (m_annuler) {
    m_annule = m_annuler();
  } else if (EAppServices* app = EAppServices::Get()) {
    m_annule = app->IsBreakRequested();
  }
  return m_annule;
}

long CPreparationMAJTarifs::Preparer(QWidget* parent) {
  if (m_progression) m_progression->SetTitre(Texte(kTitre));
  const long n = LancerSelection();
  if (n == 0) {
    if (EAppServices* app = EAppServices::Get())
      app->TaskMessageBox(parent, Texte(kAucunArticle), EAppServices::kTaskButtonOk, Chaine(),
                          EAppServices::kTaskIconInformation, EAppServices::kIdOk);
  } else if (n > 0) {
    bRemis = 1;
  }
  return n;
}

long CPreparationMAJTarifs::LancerSelection() {
  if (!bTous && !bArticles && !bFamilles && !bFournisseurs && !bArticlesCollectifs) return 0;
  m_annule = false;
  const int32_t avant = NbPropositions;
  if (!m_majArt->StartTransaction()) return -1;
  bool ok = true;
  m_articles->SetSelection(nullptr);
  m_articles->SetFilter(nullptr, 0);
  if (bTous) {
    m_articles->SetPlage(0, Chaine(), Chaine());
    ok = TraiterArticles(0);
  } else if (bArticles) {
    m_articles->SetPlage(0, CodeDebut, CodeFin);
    ok = TraiterArticles(0);
  } else if (bFamilles) {
    m_articles->SetPlage(2, CodeDebut, CodeFin);
    ok = TraiterArticles(2);
  } else if (bFournisseurs) {
    ok = TraiterFournisseurs();
  } else {
    m_articles->bExclureSansGenerique = false;
    m_articles->SetSelection(&Selection);
    m_articles->SetPlage(8, CodeDebut, CodeFin);
    ok = TraiterArticles(8);
  }
  m_articles->SetSelection(nullptr);
  if (!ok || !m_majArt->CloseTransaction()) {
    m_majArt->AbortTransaction();
    NbPropositions = avant;
    return -1;
  }
  return NbPropositions - avant;
}

bool CPreparationMAJTarifs::TraiterArticles(int key) {
  if (bComposes) m_articles->SetFilter(nullptr, CArticle::filtreCompose);
  for (long p = m_articles->GetFirst(key); p >= 0; p = m_articles->GetNext()) {
    if (Arret()) return false;
    const auto* r = static_cast<const uint8_t*>(m_articles->GetBuffer());
    if (ModeAppel == modeUnitePoids && bUnitePoidsRetour && !r[kUnitePoidsModifie]) continue;
    if (!Calculer()) continue;
    if (!Proposer()) return false;
  }
  return true;
}

bool CPreparationMAJTarifs::TraiterFournisseurs() {
  m_artFourn->SetRangeArticles(CodeDebut, CodeFin);
  for (long p = m_artFourn->GetFirst(CArtFourn::kCleFournisseur); p >= 0; p = m_artFourn->GetNext()) {
    if (Arret()) return false;
    const auto* paire = static_cast<const uint8_t*>(m_artFourn->GetBuffer());
    const std::vector<char> cle = ClePreparationMAJTarifs(ChampTexte(paire, 0, CArticle::kCodeArtSize), CArticle::kCodeArtSize);
    if (m_articles->GetEqual(0, cle.data(), CArticle::kCodeArtSize) < 0) continue;
    if (!Calculer()) continue;
    if (!Proposer()) return false;
  }
  return true;
}

bool CPreparationMAJTarifs::Calculer() {
  if (!bMajTarifs) {
    if (bComposes)
      RecalculerCompose();
    else
      RecopierTarif();
    return true;
  }
  return AppliquerModification();
}

bool CPreparationMAJTarifs::AppliquerModification() {
  uint8_t* r = static_cast<uint8_t*>(m_articles->GetBuffer());
  m_articles->LireParamFamille();
  m_articles->InitCalculPrix();
  ArticlePriceCalculator* calcul = m_articles->GetCalculPrix();
  if (bPxAchat) {
    ModifierPrixAchat();
    return true;
  }
  bool modifie = false;
  for (int i = 0; i < CArticle::kNbTarifs; ++i) {
    if (!DansPlage(i)) continue;
    if (bPxVenteHT) {
      RecordPut(r, CArticle::kPxVenteHT + 8 * i, CalculerValeur(RecordGet<double>(r, CArticle::kPxVenteHT + 8 * i)));
      calcul->CalcTarifFromCoeff(i, true, false, 2);
      calcul->ArrondirPxVente(i, 0, false);
      modifie = true;
    } else if (bPxVenteTTC) {
      calcul->CalcPxVenteTTC(i, false);
      RecordPut(r, CArticle::kPxVenteTTC + 8 * i,
                CalculerValeur(RecordGet<double>(r, CArticle::kPxVenteTTC + 8 * i)));
      calcul->CalcPxVenteHTFromTTC(i, true, false);
      calcul->ArrondirPxVente(i, 0, false);
      calcul->CalcTarifFromCoeff(i, true, false, 1);
      modifie = true;
    } else if (bCoeff) {
      RecordPut(r, CArticle::kCoeff + 8 * i, CalculerValeur(RecordGet<double>(r, CArticle::kCoeff + 8 * i)));
      calcul->CalcTarifFromCoeff(i, false, false, 0);
      calcul->ArrondirPxVente(i, 0, false);
      modifie = true;
    } else if (bTVA) {
      if (bTousCodesTVA || r[CArticle::kCodeTVA + i] == FiltreTVA) {
        r[CArticle::kCodeTVA + i] = CodeTVANouveau;
        modifie = true;
      }
    }
  }
  return modifie;
}

void CPreparationMAJTarifs::ModifierPrixAchat() {
  uint8_t* r = static_cast<uint8_t*>(m_articles->GetBuffer());
  double achat = CalculerValeur(RecordGet<double>(r, CArticle::kPxAchat));
  RoundToDecimals(achat, EAppServices::CurrentDecimals().unitPrices);
  RecordPut(r, CArticle::kPxAchat, achat);
  ArticlePriceCalculator* calcul = m_articles->GetCalculPrix();
  calcul->CalcPrixRevientCourant(false);
  m_articles->LireParamFamille();
  for (int i = 0; i < CArticle::kNbTarifs; ++i) calcul->ArrondirPxVente(i, 0, false);
}

void CPreparationMAJTarifs::RecalculerCompose() {
  auto* r = static_cast<uint8_t*>(m_articles->GetBuffer());
  bool modifie = false;
  if (bPxAchat) {
    m_composants->CalcPrixCompose(r, true, bPxVenteHT, bPxVenteTTC, 0, modifie, nullptr);
    return;
  }
  for (int i = 0; i < CArticle::kNbTarifs; ++i)
    if (DansPlage(i)) m_composants->CalcPrixCompose(r, false, bPxVenteHT, bPxVenteTTC, i + 1, modifie, nullptr);
}

void CPreparationMAJTarifs::RecopierTarif() {
  if (TarifSource < 0 || TarifSource >= CArticle::kNbTarifs || TarifCible < 0 || TarifCible >= CArticle::kNbTarifs)
    return;
  auto* r = static_cast<uint8_t*>(m_articles->GetBuffer());
  const int s = TarifSource, t = TarifCible;
  m_articles->LireParamFamille();
  m_articles->InitCalculPrix();
  // The family's coefficient option: 1 (recompute the coefficient) when
  // the article has no family.
  uint8_t recalculCoeff = 1;
  const std::vector<char> cle =
      ClePreparationMAJTarifs(ChampTexte(r, CArticle::kCodeFam, CArticle::kCodeFamSize), CArticle::kCodeFamSize);
  if (m_familles->GetEqual(0, cle.data(), CArticle::kCodeFamSize) >= 0)
    recalculCoeff = static_cast<const uint8_t*>(m_familles->GetBuffer())[CFamille::kRecalculCoeff];
  if (r[CArticle::kArrondi + t])
    RecordPut(r, CArticle::kPxVenteTTC + 8 * t, RecordGet<double>(r, CArticle::kPxVenteTTC + 8 * s));
  else if (!recalculCoeff)
    RecordPut(r, CArticle::kCoeff + 8 * t, RecordGet<double>(r, CArticle::kCoeff + 8 * s));
  RecordPut(r, CArticle::kPxVenteHT + 8 * t, RecordGet<double>(r, CArticle::kPxVenteHT + 8 * s));
  m_articles->LireParamFamille();
  m_articles->GetCalculPrix()->ArrondirPxVente(t, 0, false);
}

bool CPreparationMAJTarifs::Proposer() {
  const auto* a = static_cast<const uint8_t*>(m_articles->GetBuffer());
  if (m_progression)
    m_progression->Ajouter(ChampTexte(a, CArticle::kCodeArt, CArticle::kCodeArtSize) + " " +
                           ChampTexte(a, CArticle::kDesignation, CArticle::kDesignationSize));
  m_majArt->InitBuffer();
  auto* l = static_cast<uint8_t*>(m_majArt->GetBuffer());
  std::memcpy(l + kCodeArt, a + CArticle::kCodeArt, CArticle::kCodeArtSize);
  std::memcpy(l + kDesignation, a + CArticle::kDesignation, CArticle::kDesignationSize);
  RecordPut(l, kPxAchat, RecordGet<double>(a, CArticle::kPxAchat));
  for (int i = 0; i < CArticle::kNbTarifs; ++i) {
    RecordPut(l, kPxVenteHT + 8 * i, RecordGet<double>(a, CArticle::kPxVenteHT + 8 * i));
    RecordPut(l, kCoeff + 8 * i, RecordGet<double>(a, CArticle::kCoeff + 8 * i));
    RecordPut(l, kPxVenteTTC + 8 * i, RecordGet<double>(a, CArticle::kPxVenteTTC + 8 * i));
    l[kCodeTVA + i] = a[CArticle::kCodeTVA + i];
    RecordPut(l, kMarge + 8 * i, RecordGet<double>(a, CArticle::kMarge + 8 * i));
    RecordPut(l, kPourcMarge + 8 * i, RecordGet<double>(a, CArticle::kPourcMarge + 8 * i));
    const bool plage = DansPlage(i);
    l[kModifHT + i] = bPxVenteHT && plage;
    l[kModifTTC + i] = bPxVenteTTC && plage;
    l[kModifCoeff + i] = bCoeff && plage;
    l[kModifTVA + i] = bTVA && plage ? (bTVAModifHT ? 2 : 1) : 0;
  }
  RecordPut(l, kDateApplication, DateApplication);
  std::memcpy(l + kCodeFam, a + CArticle::kCodeFam, CArticle::kCodeFamSize);
  std::memcpy(l + kCodeFourn, a + CArticle::kCodeFourn, CArticle::kCodeFournSize);
  l[kRecopieFournisseur] = bRecopieFournisseur;
  l[kModifPxAchat] = bPxAchat;
  l[kModeUnitePoids] = ModeAppel == modeUnitePoids ? (bUnitePoidsRetour ? 2 : 1) : 0;
  // A row that could not be written is not counted; the run goes on.
  if (m_majArt->Insert() != -1) ++NbPropositions;
  return true;
}

long CPreparationMAJTarifs::RecalculerUnitePoids(QWidget* parent, bool demander, bool parArticle,
                                                 const Chaine& code, bool prixTTC, bool recalculePrecedemment) {
  CodeDebut = CodeFin = code;
  bTous = bArticlesCollectifs = bFournisseurs = 0;
  bArticles = parArticle;
  bFamilles = !parArticle;
  bPxVenteHT = !prixTTC;
  bPxVenteTTC = prixTTC;
  bMajTarifs = 1;
  ChoixTarif = 0;
  EAppServices* app = EAppServices::Get();
  const EDataTable* societe = app ? app->GetSociete() : nullptr;
  const bool balance =
      societe && societe->GetBuffer() && static_cast<const uint8_t*>(societe->GetBuffer())[kSocieteBalance];
  const int u = balance ? 0 : 1;
  Valeur = balance ? 10 : 1000;
  bMultiplier = bDiviser = 0;
  auto afficher = [&](unsigned id, int boutons) {
    // Through the message function, which a recorder may answer.
    return app || EMessageRecorder::Active()
               ? EAppServices::ShowTaskMessage(parent, Texte(id), boutons, Chaine(),
                                               EAppServices::kTaskIconInformation,
                                               boutons == EAppServices::kTaskButtonOk ? EAppServices::kIdOk
                                                                                      : EAppServices::kIdYes)
               : EAppServices::kIdNo;
  };
  if (demander) {
    if (afficher(kDemande[u], EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo) != EAppServices::kIdYes)
      return 0;
    (balance ? bDiviser : bMultiplier) = 1;
    bUnitePoidsRecalcul = 1;
  } else if (recalculePrecedemment) {
    afficher(parArticle ? kRecalculArticle[u] : kRecalculFamille[u], EAppServices::kTaskButtonOk);
    (balance ? bMultiplier : bDiviser) = 1;
    bUnitePoidsRetour = 1;
  } else {
    afficher(kNonRecalcule[u], EAppServices::kTaskButtonOk);
    return 0;
  }
  const long n = LancerSelection();
  if (n > 0) {
    bRemis = 1;
    bParArticle = parArticle;
  }
  return n;
}
