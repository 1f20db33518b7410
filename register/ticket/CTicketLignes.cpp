// The sale ticket: its grid rows and foot, and adding lines.
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

#include "base/NumberText.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CArtLie.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/LineAmountCalculator.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CAbonnement.h"
#include "business/parties/CBonAchats.h"
#include "business/parties/CClient.h"
#include "business/parties/CRepresentant.h"
#include "data/EAppServices.h"
#include "data/RandomData.h"
#include "dict/Article.h"
#include "dict/BonAchats.h"
#include "dict/Fidelite.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "dict/Societe.h"
#include "register/settings/CRegisterSettings.h"
#include "register/ticket/CLigneRecord.h"
#include "register/ticket/CTicket.h"
#include "register/ticket/TicketRecord.h"
#include "trace/ETraceClock.h"
#include "trace/Vistrel.h"

namespace {

namespace L = dict::Ligne;
namespace P = dict::Piece;
namespace A = dict::Article;

constexpr int kTailleCode = L::CodeArticle.width;  // 17
constexpr int kTailleDesignation = L::Designation.width;  // 81
// Line states.
enum : uint8_t { etNormal = 0, etPrixSaisi = 1, etCodeBarre = 2, etReservation = 3, etReserve = 4, etPese = 5, etAnnule = 6 };
// Texts of the rows.
constexpr unsigned kTexteChequesCadeau = 6648;
constexpr unsigned kTexteAbonnement = 7356;
constexpr unsigned kTexteSousTotal = 4659;
constexpr unsigned kTexteUtilisationAbonnement = 7364;

void PutTexte(uint8_t* r, int offset, int taille, const Chaine& texte) {
  std::memset(r + offset, 0, static_cast<size_t>(taille));
  std::memcpy(r + offset, texte.GetString(), std::min<size_t>(static_cast<size_t>(texte.GetLength()), taille - 1));
}
uint8_t* Rec(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }
double D(const uint8_t* r, int offset) { return RecordGet<double>(r, offset); }

// Reads the article `code` (cut to its key's width) by key `cle`.
long LireArticle(CArticle& articles, int cle, const Chaine& code) {
  char k[kTailleCode] = {};
  std::memcpy(k, code.GetString(), std::min<size_t>(static_cast<size_t>(code.GetLength()), kTailleCode - 1));
  return articles.GetEqual(cle, k, kTailleCode);
}

int NbGammes() {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const int n = societe ? RecordGet<int16_t>(societe, dict::Societe::NbGammes.offset) : 0;
  return std::clamp(n, 0, CLigneRecord::kNbGammes);
}

}  // namespace

// --- rows ----------------------------------------------------------------------

int CTicket::DecimalesQuantite(double quantite) const {
  if (quantite == std::floor(quantite)) return 0;
  return EAppServices::CurrentDecimals().quantities;
}

void CTicket::RemplirLigne(CLigneRecord& ligne, CArticle* article) {
  const uint8_t* l = Rec(Lignes());
  const auto& decimales = EAppServices::CurrentDecimals();
  std::memcpy(ligne.m_cle, l, CLigneRecord::kTailleCle);
  const uint8_t genre = l[L::TypeLigne.offset];
  ligne.m_genre = genre - 1;
  const double quantite = D(l, L::Quantite.offset);
  auto valeurs = [&] {
    ligne.m_quantite = quantite;
    ligne.m_prixUnitaire = D(l, L::PxUnitTTC.offset);
    ligne.m_tauxRemise = D(l, L::TauxRemise.offset);
    ligne.m_montant = D(l, L::MontantTTC.offset);
    ligne.m_nombre = D(l, L::QteSaisie.offset);
  };
  const Chaine designation = Texte(l, L::Designation.offset, kTailleDesignation);
  switch (genre) {
    case CLigne::kLigneArticle: {
      ligne.m_designation = designation;
      ligne.m_famille = article ? Texte(Rec(*article), A::CodeFam.offset, A::CodeFam.width) : Chaine();
      ligne.m_code = Texte(l, L::CodeArticle.offset, kTailleCode);
      valeurs();
      ligne.m_texte = Texte(l, L::Ligne.offset, L::Ligne.width);
      ligne.m_vendeur = Texte(l, L::CodeRepresentant.offset, L::CodeRepresentant.width);
      ligne.m_decQuantite = ligne.m_decQuantiteSaisie >= 0 ? ligne.m_decQuantiteSaisie : DecimalesQuantite(quantite);
      ligne.m_decPrix = decimales.unitPrices;
      ligne.m_decRemise = decimales.rates;
      ligne.m_octet = l[L::Ligne2.offset];
      ligne.m_etat = l[L::TypeLigneTicket.offset];
      ligne.m_nomTarif = Texte(l, L::NomTarif.offset, L::NomTarif.width);
      ligne.m_apercu = designation;
      ligne.m_nbGammes = NbGammes();
      const int gammes[] = {L::CodeClasse1.offset, L::CodeClasse2.offset, L::CodeClasse3.offset};
      for (int i = 0; i < ligne.m_nbGammes; ++i) ligne.m_gammes[i] = Texte(l, gammes[i], L::CodeClasse1.width);
      break;
    }
    case CLigne::kLigneTexte:
      ligne.m_code = designation;
      ligne.m_texte = Texte(l, L::Ligne.offset, L::Ligne.width);
      ligne.m_vendeur = Texte(l, L::CodeRepresentant.offset, L::CodeRepresentant.width);
      ligne.m_apercu = designation;
      break;
    case CLigne::kLigneSousTotal:
      ligne.m_code = designation;
      ligne.m_prixUnitaire = D(l, L::MontantTTC.offset);
      ligne.m_decPrix = 2;
      break;
    case CLigne::kLigneBonAchat: {
      CBonAchats bons;
      uint8_t cle[CBonAchats::kTailleCle] = {2};
      RecordPut<int32_t>(cle, CBonAchats::kNumBon, Texte(l, L::CodeArticle.offset, kTailleCode).ToInt());
      if (bons.GetEqual(0, cle, sizeof cle) >= 0) {
        ligne.m_designation = Texte(Rec(bons), CBonAchats::kLibelle, dict::BonAchats::Libelle.width);
        ligne.m_code = Texte(Rec(bons), CBonAchats::kLibelleBon, CBonAchats::kTailleLibelleBon);
      }
      ligne.m_famille = Chaine(kTexteChequesCadeau, nullptr);
      valeurs();
      ligne.m_texte = Texte(l, L::Ligne.offset, L::Ligne.width);
      ligne.m_decPrix = decimales.unitPrices;
      ligne.m_apercu = ligne.m_code;
      break;
    }
    case CLigne::kLigneAbonnement:
      ligne.m_designation = designation;
      ligne.m_famille = Chaine(kTexteAbonnement, nullptr);
      ligne.m_code = Texte(l, L::CodeArticle.offset, kTailleCode);
      valeurs();
      ligne.m_texte = Texte(l, L::Ligne.offset, L::Ligne.width);
      ligne.m_vendeur = Texte(l, L::CodeRepresentant.offset, L::CodeRepresentant.width);
      ligne.m_decPrix = decimales.unitPrices;
      ligne.m_decRemise = decimales.rates;
      ligne.m_nomTarif = Texte(l, L::NomTarif.offset, L::NomTarif.width);
      ligne.m_apercu = designation;
      break;
    default:
      break;
  }
}

std::unique_ptr<CLigneRecord> CTicket::ConstruireLigne(CArticle* article) {
  const uint8_t genre = Rec(Lignes())[L::TypeLigne.offset];
  if (genre < CLigne::kLigneArticle || genre > CLigne::kLigneAbonnement) return nullptr;
  auto ligne = std::make_unique<CLigneRecord>();
  RemplirLigne(*ligne, article);
  return ligne;
}

CLigneRecord* CTicket::AjouterGrille(std::unique_ptr<CLigneRecord> ligne, bool selection) {
  if (m_bTestAuto || !m_host || !ligne) return nullptr;
  CGrilleTicket* grille = m_host->GetGrille();
  if (!grille) return nullptr;
  CLigneRecord* ajoutee = grille->AjouterLigne(std::move(ligne), selection, selection);
  if (ajoutee->m_genre != CLigneRecord::rSousTotal) m_host->OnLigneAjoutee(ajoutee);
  return ajoutee;
}

void CTicket::RedrawListeTicket(int numero, const uint8_t* cle) {
  if (m_bTestAuto || !m_host) return;
  std::fill(std::begin(m_tempsRedraw), std::end(m_tempsRedraw), 0);
  int64_t t = Millisecondes();
  auto mesurer = [&](int i) {
    const int64_t maintenant = Millisecondes();
    m_tempsRedraw[i] += maintenant - t;
    t = maintenant;
  };
  if (numero == 0) numero = static_cast<int8_t>(Entete()[P::NumeroCourant.offset]);
  CGrilleTicket* grille = m_host->GetGrille();
  if (!grille) return;
  grille->RemoveAll();
  m_bSousTotal = false;
  m_PieceTmp.SetKeyRangeLignes();
  CLigne& lignes = Lignes();
  CArticle articles;
  CLigneRecord* choisie = nullptr;
  m_nbLignesRedraw = 0;
  mesurer(0);
  for (long p = lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = lignes.GetNext()) {
    ++m_nbLignesRedraw;
    mesurer(1);
    const uint8_t* l = Rec(lignes);
    const bool selection = cle ? std::memcmp(cle, l, CLigneRecord::kTailleCle) == 0
                               : numero != 0 && numero == l[L::NumeroLigne.offset];
    const uint8_t genre = l[L::TypeLigne.offset];
    CArticle* article = nullptr;
    if (genre == CLigne::kLigneArticle && LireArticle(articles, 0, Texte(l, L::CodeArticle.offset, kTailleCode)) >= 0)
      article = &articles;
    if (genre == CLigne::kLigneSousTotal) m_bSousTotal = true;
    mesurer(2);
    std::unique_ptr<CLigneRecord> ligne = ConstruireLigne(article);
    mesurer(3);
    if (!ligne) continue;
    CLigneRecord* ajoutee = grille->AjouterLigne(std::move(ligne), selection, false);
    if (selection) choisie = ajoutee;
    mesurer(4);
  }
  if (grille->IsModeRegroupement()) {
    for (int i = grille->GetCount() - 1; i >= 0; --i)
      if (grille->GetAt(i)->m_genre == CLigneRecord::rSousTotal) grille->RemoveAt(i);
  }
  grille->Populate();
  if (choisie) grille->SetFocus(choisie);
  mesurer(5);
}

void CTicket::MAJListeTicket() {
  if (m_bTestAuto || !m_host) return;
  Vistrel trace("CTicket::MAJListeTicket", kTraceTickets);
  const int64_t debut = Millisecondes();
  int64_t t = debut;
  auto tracer = [&](const char* format, int n) {
    const int64_t maintenant = Millisecondes();
    Chaine ligne;
    if (n >= 0)
      ligne.Format(format, n, static_cast<int>(maintenant - t));
    else
      ligne.Format(format, static_cast<int>(maintenant - t));
    trace.Print(ligne);
    t = maintenant;
  };
  CGrilleTicket* grille = m_host->GetGrille();
  if (grille) {
    m_PieceTmp.SetKeyRangeLignes();
    CLigne& lignes = Lignes();
    CArticle articles;
    for (int i = 0; i < grille->GetCount();) {
      CLigneRecord* ligne = grille->GetAt(i);
      if (grille->IsModeRegroupement() && ligne->m_genre == CLigneRecord::rSousTotal) {
        grille->RemoveAt(i);
        continue;
      }
      if (lignes.GetEqual(CLigne::kCleLigne, ligne->m_cle, CLigneRecord::kTailleCle) >= 0) {
        const uint8_t* l = Rec(lignes);
        CArticle* article = nullptr;
        if (l[L::TypeLigne.offset] == CLigne::kLigneArticle &&
            LireArticle(articles, 0, Texte(l, L::CodeArticle.offset, kTailleCode)) >= 0)
          article = &articles;
        const Chaine texte = ligne->m_texte, vendeur = ligne->m_vendeur;
        RemplirLigne(*ligne, article);
        ligne->m_texte = texte;
        ligne->m_vendeur = vendeur;
      }
      ++i;
    }
    tracer("\tCTicket::MAJListeTicket  Parcours des %d lignes en %d ms", grille->GetCount());
    const std::vector<CLigneRecord*> selection = grille->GetSelection();
    tracer("\tCTicket::MAJListeTicket  SelectedRows.Add() des %d lignes en %d ms", static_cast<int>(selection.size()));
    grille->Populate();
    tracer("\tCTicket::MAJListeTicket  m_EcranVenteFrame->m_ReportArticles.Populate() en %d ms", -1);
    grille->SetSelection(selection);
    tracer("\tCTicket::MAJListeTicket  pSelectedRows->Add() des %d lignes en %d ms", static_cast<int>(selection.size()));
    if (selection.empty() && grille->GetCount() > 0) grille->Selectionner(grille->GetAt(grille->GetCount() - 1));
  }
  MAJPiedTicket();
  tracer("\tCTicket::MAJListeTicket  MAJPiedTicket() en %d ms", -1);
  if (m_host->GetAfficheur()) m_host->OnLigneAjoutee(grille ? grille->GetPremiereSelection() : nullptr);
  Chaine total;
  total.Format("*** CTicket::MAJListeTicket (%d lignes) terminé en %d ms", grille ? grille->GetCount() : 0,
               static_cast<int>(Millisecondes() - debut));
  trace.Print(total);
}

void CTicket::FixerRemiseTTC(double montant) {
  uint8_t* e = Entete();
  e[P::RemiseTTC.offset] = 1;
  e[P::RemiseSuppEnMontant.offset] = 0;
  RecordPut<double>(e, P::MontantRemiseSupp.offset, 0);
  RecordPut<double>(e, P::TauxRemiseSupp.offset, 0);
  e[P::RemiseEnMontant.offset] = 0;
  RecordPut<double>(e, P::MontantRemiseTTC.offset, montant);
  m_PieceTmp.CalcTauxRemise();
}

void CTicket::MAJPiedTicket() {
  uint8_t* e = Entete();
  if (m_bTicketEnCours && RecordGet<uint16_t>(m_Fidelite, dict::Fidelite::CodeFidelite.offset) != 0 &&
      RecordGet<int32_t>(m_Fidelite, dict::Fidelite::TypeGain.offset) == 3) {
    const double remise =
        RoundToDigits(D(e, P::BaseFid.offset) * RecordGet<double>(m_Fidelite, dict::Fidelite::ValeurGain.offset) / 100,
                      EAppServices::CurrentDecimals().amounts);
    FixerRemiseTTC(remise);
    m_PieceTmp.CalcTotaux();
    m_PieceTmp.CalcResteAPayer();
    m_PieceTmp.CalcExtensions();
  }
  if (m_bTestAuto || !m_host) return;
  SAfficheurTextes* afficheur = m_host->GetAfficheur();
  if (!afficheur) return;
  afficheur->resteAPayer.Format("%.*f %s", EAppServices::CurrentDecimals().amounts, D(e, P::ResteAPayer.offset),
                                SymboleDevise().GetString());
  m_host->UpdateCaptions();
}

void CTicket::RefreshBtnsTarif(uint8_t index) {
  if (m_bTestAuto || !m_host || index >= 5) return;
  for (int i = 0; i < 5; ++i)
    if (m_host->HasTouche(kTouchesTarif[i])) m_host->SetToucheCochee(kTouchesTarif[i], i == index);
}

// --- line helpers ------------------------------------------------------------------

void CTicket::CalcLigneDevise() {
  const uint8_t* e = Entete();
  double tva[CPiece::kNbCodesTaxe], tpf[CPiece::kNbCodesTaxe];
  std::memcpy(tva, e + CPiece::kTauxTVA, sizeof tva);
  std::memcpy(tpf, e + CPiece::kTauxTPF, sizeof tpf);
  Lignes().GetCalcul().CalcLigneDevise(tva, tpf, D(e, P::TauxDevise.offset), m_PieceTmp.IsEnDevise());
}

void CTicket::PreparerLigne(uint8_t genre) {
  uint8_t* l = Rec(Lignes());
  const uint8_t* e = Entete();
  std::memcpy(l, e, CPiece::kTailleIdentite);
  Lignes().NouveauGroupe();
  l[L::TypeLigne.offset] = genre;
  const ITicketHost::Etat* etat = m_host && !m_bTestAuto ? &m_host->GetEtat() : nullptr;
  if (etat && !etat->client.empty())
    std::memcpy(l + L::CodeTiers.offset, etat->client.data() + CClient::kCode, L::CodeTiers.width);
  else
    std::memcpy(l + L::CodeTiers.offset, e + P::CodeTiers.offset, L::CodeTiers.width);
  if (etat && etat->vendeur.size() > CRepresentant::kCode && etat->vendeur[CRepresentant::kCode] != 0)
    std::memcpy(l + L::CodeRepresentant.offset, etat->vendeur.data() + CRepresentant::kCode, L::CodeRepresentant.width);
  else
    std::memcpy(l + L::CodeRepresentant.offset, e + P::CodeRepresentant.offset, L::CodeRepresentant.width);
  l[L::CodeTiers.offset + L::CodeTiers.width - 1] = 0;
  l[L::CodeRepresentant.offset + L::CodeRepresentant.width - 1] = 0;
}

bool CTicket::Ecrire(const std::function<bool()>& ecrire, std::initializer_list<EDataTable*> autres,
                     const std::vector<uint8_t>* ligne) {
  const std::vector<uint8_t> entete(Entete(), Entete() + CPiece::kTailleRecord);
  Transaction transaction(*this, autres);
  if (transaction.IsOuverte() && ecrire() && transaction.Valider()) return true;
  // Nothing was written: the header, the line and the totals as they were.
  std::memcpy(Entete(), entete.data(), entete.size());
  if (ligne) std::memcpy(Rec(Lignes()), ligne->data(), ligne->size());
  m_PieceTmp.RecalculLignes(nullptr, nullptr, false, false, 1, true);
  std::memcpy(Entete(), entete.data(), entete.size());
  return false;
}

void CTicket::NouvelleLigneVente(const Chaine& code, const Chaine& designation, double prix) {
  CLigne& lignes = Lignes();
  lignes.InitBuffer();
  uint8_t* l = Rec(lignes);
  l[L::SaisieTTC.offset] = 1;
  PutTexte(l, L::CodeArticle.offset, kTailleCode, code);
  PutTexte(l, L::Designation.offset, kTailleDesignation, designation.Left(kTailleDesignation - 1));
  RecordPut<double>(l, L::Quantite.offset, 1);
  RecordPut<double>(l, L::QteSaisie.offset, 1);
  RecordPut<EDate>(l, L::DatePiece.offset, RecordGet<EDate>(Entete(), P::DatePiece.offset));
  RecordPut<double>(l, L::TauxRemise.offset, 0);
  RecordPut<double>(l, L::PxUnitTTC.offset, prix);
  RecordPut<double>(l, L::MontantTTC.offset, prix);
}

bool CTicket::TotaliserEntete(CLigne* nouvelle, CLigne* ancienne) {
  m_PieceTmp.MajTotauxLigne(nouvelle, ancienne);
  m_PieceTmp.CalcTotaux();
  m_PieceTmp.CalcResteAPayer();
  return m_PieceTmp.Update() >= 0;
}

bool CTicket::LireLigne(const uint8_t* cle) {
  m_PieceTmp.SetKeyRangeLignes();
  return Lignes().GetEqual(CLigne::kCleLigne, cle, CLigne::kTailleCle) >= 0;
}

bool CTicket::IsLigneBloquee(const uint8_t* ligne) const {
  const uint8_t etat = ligne[L::TypeLigneTicket.offset];
  return etat == etCodeBarre || etat == etReservation || etat == etReserve || etat == etAnnule;
}

bool CTicket::MajLigne(const std::vector<uint8_t>& copie) {
  CLigne& lignes = Lignes();
  uint8_t* l = Rec(lignes);
  if (l[L::TypeLigne.offset] == CLigne::kLigneSousTotal) return true;
  m_PieceTmp.AjouterLigneTotaux(&lignes);
  m_PieceTmp.CalcTotaux();
  m_PieceTmp.CalcResteAPayer();
  // The sub-total that follows the line takes the change, and nothing more.
  if (RecordGet<int16_t>(Entete(), P::NumeroLignesTotalSous.offset) != 0) {
    const std::vector<uint8_t> nouvelle(l, l + CLigne::kTailleRecord);
    const long position = lignes.GetCurrent();
    for (long p = lignes.GetGreaterEqual(CLigne::kCleLigne, nouvelle.data(), CLigne::kTailleCle); p >= 0;
         p = lignes.GetNext()) {
      uint8_t* s = Rec(lignes);
      if (s[L::TypeLigne.offset] != CLigne::kLigneSousTotal) continue;
      if (!copie.empty()) CLigne::CumulerSousLigne(s, copie.data(), false);
      CLigne::CumulerSousLigne(s, nouvelle.data(), true);
      if (lignes.Update(p) < 0) return false;
      lignes.RePos(position);
      return m_PieceTmp.Update() >= 0;
    }
    lignes.RePos(position);
  }
  // Another article: its components go.
  CLigneComp* composants = lignes.GetLignesComp();
  if (composants && !copie.empty() &&
      Texte(copie.data(), L::CodeArticle.offset, kTailleCode) != Texte(l, L::CodeArticle.offset, kTailleCode) &&
      !composants->SupprimerComposants(l))
    return false;
  // A composite article or package: its components follow the line.
  if (composants && l[L::TypeLigne.offset] == CLigne::kLigneArticle && Entete()[P::TypePiece.offset] > 19) {
    CArticle articles;
    if (LireArticle(articles, 0, Texte(l, L::CodeArticle.offset, kTailleCode)) >= 0 &&
        (Rec(articles)[A::TypeArt.offset] == 1 || Rec(articles)[A::TypeArt.offset] == 2)) {
      m_PieceTmp.RetirerLigneTotaux(&lignes);
      if (!composants->GenererComposants(l, copie.empty() ? nullptr : copie.data(), Entete(), false, true))
        return false;
      CalcLigneDevise();
      m_PieceTmp.AjouterLigneTotaux(&lignes);
      if (lignes.Update() < 0) return false;
      m_PieceTmp.CalcTotaux();
      m_PieceTmp.CalcResteAPayer();
    }
  }
  return m_PieceTmp.Update() >= 0;
}

bool CTicket::ModifierLigne(const uint8_t* cle, Operation operation, const std::function<bool(uint8_t*)>& changer) {
  if (!LireLigne(cle)) return false;
  CLigne& lignes = Lignes();
  uint8_t* l = Rec(lignes);
  if (!IsModifiable(l, operation)) return false;
  const std::vector<uint8_t> copie(l, l + CLigne::kTailleRecord);
  m_PieceTmp.RetirerLigneTotaux(&lignes);
  if (!changer(l)) {
    std::memcpy(l, copie.data(), copie.size());
    m_PieceTmp.AjouterLigneTotaux(&lignes);
    return false;
  }
  return Ecrire([&] { return lignes.Update() >= 0 && MajLigne(copie); }, {}, &copie);
}

bool CTicket::IsModifiable(const uint8_t* l, Operation operation) const {
  const uint8_t genre = l[L::TypeLigne.offset];
  const uint8_t etat = l[L::TypeLigneTicket.offset];
  const bool cadeauFidelite = RecordGet<int16_t>(l, L::NumFidelite.offset) != 0 &&
                              RecordGet<uint16_t>(m_Fidelite, dict::Fidelite::CodeFidelite.offset) != 0 &&
                              RecordGet<int32_t>(m_Fidelite, dict::Fidelite::TypeGain.offset) == 2;
  const bool abonnement = RecordGet<int32_t>(l, L::NumAbonnement.offset) != 0;
  switch (operation) {
    case opQuantite:
      return genre == CLigne::kLigneArticle && !IsLigneBloquee(l) && etat != etPese;
    case opPrix:
      return genre == CLigne::kLigneArticle && !IsLigneBloquee(l);
    case opRemise:
      return genre == CLigne::kLigneArticle && !IsLigneBloquee(l) && !abonnement && !cadeauFidelite;
    case opRemiseOrigine:
      // A deposit may settle a reserved line, no other locked one.
      return genre == CLigne::kLigneArticle && !abonnement && !cadeauFidelite &&
             (!IsLigneBloquee(l) || etat == etReservation || etat == etReserve);
    case opAbonnement:
      return genre == CLigne::kLigneArticle || genre == CLigne::kLigneAbonnement;
    case opOffre:
      return genre == CLigne::kLigneArticle && !abonnement;
  }
  return false;
}

bool CTicket::RefuserSommeil(const uint8_t* l, double valeur, CArticle& articles, bool& article) {
  article = LireArticle(articles, 0, Texte(l, L::CodeArticle.offset, kTailleCode)) >= 0;
  if (!article || !Rec(articles)[A::bNonFacturable.offset] || valeur <= 0) return false;
  Chaine texte;
  texte.FormatId(5475, Texte(l, L::CodeArticle.offset, kTailleCode).GetString());
  Message(5475, texte, ITicketHost::iAvertissement);
  return true;
}

bool CTicket::ChangerQuantite(const uint8_t* cle, double quantite) {
  CArticle articles;
  bool article = false;
  const bool change = ModifierLigne(cle, opQuantite, [&](uint8_t* l) {
    if (RefuserSommeil(l, quantite, articles, article)) return false;
    RecordPut<double>(l, L::Quantite.offset, quantite);
    // Without a dimension coefficient the count is the quantity.
    if (D(l, L::Coefficient.offset) == 0) RecordPut<double>(l, L::QteSaisie.offset, quantite);
    CalcLigneDevise();
    Lignes().CalcExtensionsLigne();
    if (article) Lignes().AppliquerTarif(Rec(articles), Entete());
    CalcLigneDevise();
    return true;
  });
  if (change && quantite > 0 && article) VerifierStock(articles);
  return change;
}

bool CTicket::ChangerNombre(const uint8_t* cle, double nombre, uint8_t etat) {
  CArticle articles;
  bool article = false;
  return ModifierLigne(cle, opQuantite, [&](uint8_t* l) {
    if (RefuserSommeil(l, nombre, articles, article)) return false;
    RecordPut<double>(l, L::QteSaisie.offset, nombre);
    const double coefficient = D(l, L::Coefficient.offset);
    RecordPut<double>(l, L::Quantite.offset, nombre * (coefficient != 0 ? coefficient : 1));
    if (etat != 0) l[L::TypeLigneTicket.offset] = etat;
    CalcLigneDevise();
    Lignes().CalcExtensionsLigne();
    if (article) Lignes().AppliquerTarif(Rec(articles), Entete());
    CalcLigneDevise();
    return true;
  });
}

bool CTicket::ChangerPrixUnitaire(const uint8_t* cle, double prix, uint8_t etat) {
  return ModifierLigne(cle, opPrix, [&](uint8_t* l) {
    RecordPut<double>(l, L::PxUnitTTC.offset, prix);
    if (l[L::TypeLigneTicket.offset] != etPese) l[L::TypeLigneTicket.offset] = etat;
    CalcLigneDevise();
    CArticle articles;
    if (LireArticle(articles, 0, Texte(l, L::CodeArticle.offset, kTailleCode)) >= 0)
      Lignes().AppliquerTarif(Rec(articles), Entete());
    CalcLigneDevise();
    return true;
  });
}

void CTicket::SetAbonnementLigne(const uint8_t* cle, int abonnement) {
  ModifierLigne(cle, opAbonnement, [&](uint8_t* l) {
    RecordPut<int32_t>(l, L::NumAbonnement.offset, abonnement);
    return true;
  });
}

bool CTicket::ChangerRemiseLigne(const uint8_t* cle, double taux) {
  return ModifierLigne(cle, opRemise, [&](uint8_t* l) {
    RecordPut<double>(l, L::TauxRemise.offset, taux);
    l[L::FlagFidelite.offset] = 0;
    l[L::ApplyCodesRemiseAvant.offset] = 0;
    CalcLigneDevise();
    return true;
  });
}

bool CTicket::ChangerRemiseLigneMontant(const uint8_t* cle, double montant, const char* origine) {
  const bool avecOrigine = origine && *origine;
  return ModifierLigne(cle, avecOrigine ? opRemiseOrigine : opRemise, [&](uint8_t* l) {
    RecordPut<double>(l, L::RemiseUnitTTC.offset, montant);
    l[L::FlagFidelite.offset] = 0;
    l[L::ApplyCodesRemiseAvant.offset] = 0;
    const double prix = D(l, L::PxUnitTTC.offset);
    RecordPut<double>(l, L::TauxRemise.offset, prix == 0 ? 0 : montant * 100 / prix);
    if (avecOrigine) {
      l[L::TypeLigneTicket.offset] = etReservation;
      PutTexte(l, L::TexteAffaire.offset, L::TexteAffaire.width, Chaine(origine));
    }
    CalcLigneDevise();
    // Without a price nothing gives the amount back: it stays as keyed.
    if (prix == 0) RecordPut<double>(l, L::RemiseUnitTTC.offset, montant);
    return true;
  });
}

bool CTicket::OffrirLigne(const uint8_t* cle, int nature) {
  const bool change = ModifierLigne(cle, opOffre, [&](uint8_t* l) {
    l[L::ApplyCodesRemiseAvant.offset] = 0;
    if (l[L::FlagFidelite.offset]) {
      l[L::FlagFidelite.offset] = 0;
      RecordPut<double>(l, L::TauxRemise.offset, 0);
      RecordPut<int32_t>(l, L::NatureOffre.offset, 0);
    } else {
      l[L::FlagFidelite.offset] = 1;
      RecordPut<double>(l, L::TauxRemise.offset, 100);
      RecordPut<int32_t>(l, L::NatureOffre.offset, nature);
    }
    CalcLigneDevise();
    return true;
  });
  if (change && m_host && !m_bTestAuto) m_host->MAJBoutonsFonctions();
  return change;
}

void CTicket::ModifierDesignation(const uint8_t* cle, const Chaine& texte) {
  if (!LireLigne(cle)) return;
  uint8_t* l = Rec(Lignes());
  const std::vector<uint8_t> copie(l, l + CLigne::kTailleRecord);
  PutTexte(l, L::Designation.offset, kTailleDesignation, texte.Left(kTailleDesignation - 1));
  Ecrire([&] { return Lignes().Update() >= 0; }, {}, &copie);
}

bool CTicket::SupprimerLigne(const uint8_t* cle, bool confirme, bool partiel) {
  if (!LireLigne(cle)) return false;
  CLigne& lignes = Lignes();
  uint8_t* l = Rec(lignes);
  const std::vector<uint8_t> copie(l, l + CLigne::kTailleRecord);
  const std::vector<uint8_t> fidelite(m_Fidelite, m_Fidelite + kTailleFidelite);
  const bool cadeau = RecordGet<int16_t>(l, L::NumFidelite.offset) != 0;
  if (cadeau && !partiel && RecordGet<uint16_t>(m_Fidelite, dict::Fidelite::CodeFidelite.offset) != 0 &&
      RecordGet<int32_t>(m_Fidelite, dict::Fidelite::TypeGain.offset) == 2) {
    if (!confirme) return false;
    // The gift is withdrawn.
    const ITicketHost::Etat* etat = Etat();
    if (!(etat && etat->modeFormation)) SetFidelite(nullptr);
  }
  const uint8_t genre = l[L::TypeLigne.offset];
  const bool fait = Ecrire(
      [&] {
        std::memcpy(l, copie.data(), copie.size());
        if (!partiel) m_PieceTmp.RetirerLigneTotaux(&lignes);
        if (genre == CLigne::kLigneBonAchat && !lignes.MajBonAchat(false, true, false)) return false;
        if (!lignes.DeleteOne()) return false;
        uint8_t* e = Entete();
        if (genre == CLigne::kLigneSousTotal)
          RecordPut<int16_t>(e, P::NumeroLignesTotalSous.offset,
                             static_cast<int16_t>(RecordGet<int16_t>(e, P::NumeroLignesTotalSous.offset) - 1));
        if (!partiel && (genre == CLigne::kLigneArticle || genre == CLigne::kLigneAbonnement)) {
          m_PieceTmp.CalcTotaux();
          m_PieceTmp.CalcResteAPayer();
        }
        if (cadeau && !partiel) {
          std::memcpy(l, copie.data(), copie.size());
          if (!lignes.CalcFideliteLigne(true)) return false;
        }
        if (!partiel && RecordGet<int16_t>(e, P::NumeroLignesTotalSous.offset) != 0) {
          m_PieceTmp.RecalculLignes(nullptr, nullptr, false, false, 1, true);
          m_PieceTmp.CalcResteAPayer();
        }
        return partiel || m_PieceTmp.Update() >= 0;
      },
      {}, &copie);
  if (!fait) SetFidelite(fidelite.data());
  return fait;
}

void CTicket::RegrouperLignes() {
  struct Ligne {
    std::vector<uint8_t> cle;
    bool fait = false;
  };
  std::vector<Ligne> cles;
  CLigne& lignes = Lignes();
  m_PieceTmp.SetKeyRangeLignes();
  for (long p = lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = lignes.GetNext())
    if (Rec(lignes)[L::TypeLigne.offset] == CLigne::kLigneArticle)
      cles.push_back({std::vector<uint8_t>(Rec(lignes), Rec(lignes) + CLigne::kTailleCle)});
  const bool ticket = Entete()[P::TypePiece.offset] == 24;
  auto reservee = [&](const uint8_t* l) {
    return ticket && (l[L::TypeLigneTicket.offset] == etReservation || l[L::TypeLigneTicket.offset] == etReserve);
  };
  Ecrire([&] {
    for (size_t i = 0; i < cles.size(); ++i) {
      if (cles[i].fait || !LireLigne(cles[i].cle.data())) continue;
      std::vector<uint8_t> a(Rec(lignes), Rec(lignes) + CLigne::kTailleRecord);
      if (reservee(a.data())) continue;
      for (size_t j = i + 1; j < cles.size(); ++j) {
        if (cles[j].fait || !LireLigne(cles[j].cle.data())) continue;
        const std::vector<uint8_t> b(Rec(lignes), Rec(lignes) + CLigne::kTailleRecord);
        if (reservee(b.data()) ||
            Texte(a.data(), L::CodeArticle.offset, kTailleCode) != Texte(b.data(), L::CodeArticle.offset, kTailleCode) ||
            D(a.data(), L::TauxRemise.offset) != D(b.data(), L::TauxRemise.offset) ||
            D(a.data(), L::PxUnitTTC.offset) != D(b.data(), L::PxUnitTTC.offset))
          continue;
        cles[j].fait = true;
        // B goes, with its components, and A takes its quantity.
        CLigneComp* composants = lignes.GetLignesComp();
        const bool avaitComposants = composants && composants->GetFirstComposant(b.data()) >= 0;
        if (!lignes.DeleteOne()) return false;
        if (!LireLigne(cles[i].cle.data())) return false;
        uint8_t* l = Rec(lignes);
        m_PieceTmp.RetirerLigneTotaux(&lignes);
        RecordPut<double>(l, L::Quantite.offset, D(l, L::Quantite.offset) + D(b.data(), L::Quantite.offset));
        RecordPut<double>(l, L::QteSaisie.offset, D(l, L::QteSaisie.offset) + D(b.data(), L::QteSaisie.offset));
        CArticle articles;
        if (LireArticle(articles, 0, Texte(l, L::CodeArticle.offset, kTailleCode)) >= 0)
          lignes.CalcPromoLigne(Entete(), Texte(Rec(articles), A::CodeFam.offset, A::CodeFam.width));
        RecordPut<double>(l, L::TauxRemise.offset, D(b.data(), L::TauxRemise.offset));
        CalcLigneDevise();
        if (avaitComposants && !composants->GenererComposants(l, b.data(), Entete(), false, true)) return false;
        if (lignes.Update() < 0) return false;
        // The totals lose B and take A as it is now.
        std::vector<uint8_t> nouvelle(l, l + CLigne::kTailleRecord);
        std::memcpy(l, b.data(), b.size());
        m_PieceTmp.RetirerLigneTotaux(&lignes);
        std::memcpy(l, nouvelle.data(), nouvelle.size());
        m_PieceTmp.AjouterLigneTotaux(&lignes);
        a = nouvelle;
      }
    }
    m_PieceTmp.CalcTotaux();
    m_PieceTmp.CalcResteAPayer();
    return m_PieceTmp.Update() >= 0;
  });
}

// --- adding articles -------------------------------------------------------------

CLigneRecord* CTicket::AjouterArticle(const Chaine& code, int fidelite, bool scanne, int offert, int abonnement,
                                      double quantite, double valeur) {
  if (Repris()) return nullptr;
  const Chaine cle = code.Left(kTailleCode - 1);
  // The article table is kept from one line to the next; a linked article
  // added while its parent's addition runs takes one of its own.
  std::unique_ptr<CArticle> propre;
  if (m_bArticlesLiesEnCours)
    propre = std::make_unique<CArticle>();
  else if (!m_articles || !m_articles->IsOpen())
    m_articles = std::make_unique<CArticle>();  // again after an opening that failed (a server away)
  CArticle& articles = propre ? *propre : *m_articles;
  double prix = 0;
  bool trouve = false;
  if (!m_bTestAuto && scanne && valeur == 0) {
    const uint8_t* societe = EAppServices::CurrentSocieteRecord();
    if (!societe || !societe[dict::Societe::ParamBaremeWeighing.offset]) {
      Chaine texte = cle;
      double quantiteLue = 0;
      trouve = !articles.RechercherCodeBarre(texte, prix, quantiteLue).IsEmpty();
      valeur = quantiteLue;
    }
    if (!trouve) {
      prix = valeur = 0;
      trouve = LireArticle(articles, 5, cle) >= 0;
    }
  } else {
    trouve = LireArticle(articles, 0, cle) >= 0;
  }
  if (!trouve) {
    DossierIllisible(articles, kMsgArticleIllisible, cle);
    return nullptr;
  }
  const uint8_t* a = Rec(articles);
  const bool pese = a[A::OptionFamille2.offset] != 0;
  const bool parCentGrammes = a[A::OptionFamille3.offset] != 0;

  // The scale gives the value of a weighed article.
  if (!m_bTestAuto && m_pBalance && pese && quantite >= 0) {
    const double poids = m_pBalance->Peser(articles, Entete()[P::NumTarif.offset]);
    if (poids == 0) {
      Message(kMsgPesage, Chaine(kMsgPesage, nullptr), ITicketHost::iErreur);
      return nullptr;
    }
    valeur = poids;
  }
  if (valeur != 0 && !m_bTestAuto && m_host) m_host->SetValeurPave(valeur);

  CLigneRecord* ligne = AjouterLigneArticle(articles, fidelite, offert, abonnement, quantite, 0, false);
  m_pDerniereLigne = ligne;
  if (!ligne && !m_bTestAuto) return nullptr;
  if (!m_bTicketEnCours) return nullptr;

  const uint8_t etat = scanne ? etCodeBarre : (pese ? etPese : etNormal);
  const uint8_t* l = Rec(Lignes());
  uint8_t cleLigne[CLigne::kTailleCle];
  std::memcpy(cleLigne, l, sizeof cleLigne);
  double prixAFixer = prix;
  if (!m_bTestAuto && !scanne && prix == 0 && m_pBalance && pese && parCentGrammes)
    prixAFixer = D(l, L::PxUnitTTC.offset) * 10;
  // The count first: a weighed line (state 5) refuses a count once its
  // state is set, and the weight would be lost.
  if (valeur != 0) ChangerNombre(cleLigne, valeur, etat);
  if (prixAFixer != 0) ChangerPrixUnitaire(cleLigne, prixAFixer, etat);
  if (prixAFixer != 0 || valeur != 0 || abonnement != 0 || quantite != 0) MAJListeTicket();
  if (!m_bTestAuto && m_pBalance && !pese && LireLigne(cleLigne)) {
    const uint8_t* n = Rec(Lignes());
    m_pBalance->AfficherArticle(static_cast<int>(D(n, L::Quantite.offset)), D(n, L::PxUnitTTC.offset),
                                Texte(n, L::Designation.offset, kTailleDesignation));
  }
  VerifierStock(articles);
  return ligne;
}

CLigneRecord* CTicket::AjouterLigneArticle(CArticle& articles, int fidelite, int offert, int abonnement,
                                           double quantite, double sansSaisiePrix, bool reserve) {
  if (Repris()) return nullptr;
  if (!Demarrer()) return nullptr;
  // 2. What the pad gives.
  double facteur = 1, prixSaisi = 0;
  if (m_bTestAuto) {
    // The self-test draws what the pad would give, from the seeded
    // generator, unless the caller gives the quantity.
    m_bTestQuantite = false;
    m_dTestQuantite = 1;
    m_bTestPrix = false;
    m_dTestPrix = 0;
    if (quantite == 0 && RandomBool()) {
      facteur = RandomInRange(0, 19) != 0 ? RandomDouble(4, 1) * RandomDouble(3, 1) : RandomDouble(10000, 1);
      if (RandomInRange(0, 19) == 0) facteur = -facteur;
      if (RandomInRange(0, 4) == 0) prixSaisi = RandomDouble(1.5, 0) + 0.5;
      if (facteur != 1) {
        m_dTestQuantite = facteur;
        m_bTestQuantite = true;
      }
    }
  } else if (m_host) {
    const double pave = m_host->GetValeurPave();
    if (m_host->GetEtat().saisiePrixUnitaire)
      prixSaisi = pave;
    else
      facteur = pave;
  }
  // 3. An article that may be sold or returned.
  const uint8_t* a = Rec(articles);
  const bool sommeil = a[A::bNonFacturable.offset] != 0;
  if (!a[A::bActif.offset] && !sommeil) return nullptr;

  // 4. The line from the article.
  CLigne& lignes = Lignes();
  // The line's pricing reads the customer and the loyalty programme once.
  std::optional<CLigne::LecturesUniques> lectures;
  lectures.emplace(lignes);
  m_PieceTmp.SetKeyRangeLignes();
  lignes.InitBuffer();
  uint8_t* l = Rec(lignes);
  const uint8_t* e = Entete();
  l[L::TypePiece.offset] = TypePiece::kTicketCaisse;
  if (m_PieceTmp.IsEnDevise() && D(a, A::PxVenteHTConv0.offset) == 0)
    articles.ConvertirPrix(D(e, P::TauxDevise.offset));
  lignes.InitLigneArticle(articles, e);
  l[L::SaisieTTC.offset] = 1;
  PutTexte(l, L::CodeArticle.offset, kTailleCode, Texte(a, A::CodeArt.offset, kTailleCode));
  PutTexte(l, L::Designation.offset, kTailleDesignation, Texte(a, A::Designation.offset, A::Designation.width));
  RecordPut<EDate>(l, L::DatePiece.offset, RecordGet<EDate>(e, P::DatePiece.offset));

  // 5. Quantity.
  double q = quantite != 0 ? quantite : facteur;
  if (q == 0) q = D(l, L::Quantite.offset);
  if (q == 0) q = 1;
  RecordPut<double>(l, L::Quantite.offset, q);
  RecordPut<double>(l, L::QteSaisie.offset, q);

  // 6. Price.
  if (prixSaisi == 0 && sansSaisiePrix == 0 && D(l, L::PxUnitTTC.offset) == 0 && !offert && !m_bTestAuto && m_host &&
      !(m_settings && m_settings->GetModificationPrixUnitaire())) {
    double prix = 0;
    if (m_host->SaisirPrixUnitaire(Texte(l, L::Designation.offset, kTailleDesignation), prix)) prixSaisi = prix;
  }
  if (prixSaisi != 0 && m_bTestAuto) {
    // The drawn factor applies to the article's own price.
    prixSaisi = RoundToDigits(prixSaisi * D(l, L::PxUnitTTC.offset), EAppServices::CurrentDecimals().amounts);
    m_bTestPrix = prixSaisi != 0;
    m_dTestPrix = prixSaisi;
    if (prixSaisi != 0) RecordPut<double>(l, L::PxUnitTTC.offset, prixSaisi);
  } else if (prixSaisi != 0) {
    RecordPut<double>(l, L::PxUnitTTC.offset, prixSaisi);
    l[L::TypeLigneTicket.offset] = etPrixSaisi;
  }
  // 8. A dormant article can only be returned.
  if (sommeil && q > 0 && abonnement == 0) RecordPut<double>(l, L::Quantite.offset, -q), RecordPut<double>(l, L::QteSaisie.offset, -q);
  // 9.
  RecordPut<int32_t>(l, L::NumAbonnement.offset, abonnement);
  CalcLigneDevise();
  // 10. Promotion, else the price grids.
  if (prixSaisi == 0 && !offert) {
    lignes.CalcPromoLigne(e, Texte(a, A::CodeFam.offset, A::CodeFam.width));
    if (l[L::CodePromo.offset] == 0 || D(l, L::TauxRemise.offset) == 0) lignes.AppliquerTarif(a, e);
  }
  lectures.reset();
  // 11. Identity and place.
  PreparerLigne(CLigne::kLigneArticle);
  RecordPut<int16_t>(l, L::NumFidelite.offset, static_cast<int16_t>(fidelite));
  if (offert) {
    l[L::FlagFidelite.offset] = 1;
    RecordPut<double>(l, L::TauxRemise.offset, 100);
  }
  RecordPut<int16_t>(l, L::Court752.offset, 0);
  if (reserve) l[L::TypeLigneTicket.offset] = etReserve;
  CalcLigneDevise();

  // 12, 13. Written with the totals and the header, in one transaction.
  const bool compose = a[A::TypeArt.offset] == 1 || a[A::TypeArt.offset] == 2;
  if (!Ecrire([&] {
        bool ok = lignes.Insert() >= 0;
        if (ok && compose)
          ok = lignes.GetLignesComp()->GenererComposants(l, nullptr, e, false, true) && lignes.Update() >= 0;
        return ok && TotaliserEntete(&lignes, nullptr);
      }))
    return nullptr;

  // 14. The grid row.
  std::unique_ptr<CLigneRecord> ligne = ConstruireLigne(&articles);
  ligne->m_texte = m_strTexteLigne;
  ligne->m_octet = a[A::AfficheGrille.offset];
  CLigneRecord* ajoutee = AjouterGrille(std::move(ligne), true);
  if (ajoutee) m_host->MAJBoutonsFonctions();

  // 15. Linked articles, one level deep.
  if (!m_bTestAuto && m_host && !m_bArticlesLiesEnCours) {
    const Chaine code = Texte(a, A::CodeArt.offset, kTailleCode);
    if (!m_liens || !m_liens->IsOpen()) m_liens = std::make_unique<CArtLie>();
    CArtLie& liens = *m_liens;
    std::vector<SArticleLie> lies;
    if (liens.HasArticlesLies(code)) {
      liens.SetRangeArticle(code);
      for (long p = liens.GetFirst(0); p >= 0; p = liens.GetNext()) {
        const uint8_t* r = Rec(liens);
        lies.push_back({Texte(r, CArtLie::kCodeArtLie, kTailleCode), RecordGet<float>(r, CArtLie::kQteLiee),
                        r[CArtLie::kOffert] != 0});
      }
    }
    if (!lies.empty()) {
      m_bArticlesLiesEnCours = true;
      ITicketHost::Etat& etat = m_host->GetEtat();
      const bool saisie = etat.saisiePrixUnitaire;
      etat.saisiePrixUnitaire = false;
      for (const SArticleLie& lie : m_host->ChoisirArticlesLies(code, lies)) {
        m_host->SetValeurPave(lie.quantite);
        AjouterArticle(lie.code, 0, false, lie.offert, 0, 0, 0);
      }
      etat.saisiePrixUnitaire = saisie;
      m_bArticlesLiesEnCours = false;
    }
  }
  return m_bTestAuto ? nullptr : ajoutee;
}

CLigneRecord* CTicket::AjouterLigneGamme(long position, int fidelite, int offert, int abonnement, double quantite) {
  if (Repris()) return nullptr;
  CArticle articles;
  if (articles.RePos(position) < 0) return nullptr;
  return AjouterLigneArticle(articles, fidelite, offert, abonnement, quantite, 0, false);
}

CLigneRecord* CTicket::AjouterArticleReserve(const Chaine& code, double quantite, double prix, long reservation) {
  CArticle articles;
  if (LireArticle(articles, 0, code.Left(kTailleCode - 1)) < 0) return nullptr;
  CLigneRecord* ligne = AjouterLigneArticle(articles, 0, 0, 0, quantite, 1, false);
  if (!m_bTicketEnCours || (!ligne && !m_bTestAuto)) return nullptr;
  // Linked articles may have followed it: read it again by its key.
  if (ligne && !LireLigne(ligne->m_cle)) return nullptr;
  // The line just written takes the reservation's price, without discount.
  CLigne& lignes = Lignes();
  uint8_t* l = Rec(lignes);
  const std::vector<uint8_t> copie(l, l + CLigne::kTailleRecord);
  m_PieceTmp.RetirerLigneTotaux(&lignes);
  RecordPut<double>(l, L::PxUnitTTC.offset, prix);
  l[L::TypeLigneTicket.offset] = etReserve;
  RecordPut<double>(l, L::TauxRemise.offset, 0);
  CalcLigneDevise();
  if (!Ecrire([&] { return lignes.Update() >= 0 && MajLigne(copie); }, {}, &copie)) return nullptr;
  if (ligne) {
    RemplirLigne(*ligne, &articles);
    MAJListeTicket();
    if (reservation >= 0)
      m_reservationsReprises.push_back({reservation, std::vector<uint8_t>(ligne->m_cle, ligne->m_cle + sizeof ligne->m_cle)});
  }
  return ligne;
}

std::vector<long> CTicket::ReservationsReprises() {
  std::vector<long> positions;
  if (!m_bTicketEnCours) {
    m_reservationsReprises.clear();
    return positions;
  }
  // A line deleted since gives its reservation back to the list.
  std::vector<SReservationReprise> gardees;
  for (SReservationReprise& reprise : m_reservationsReprises)
    if (LireLigne(reprise.cle.data()) && Rec(Lignes())[L::TypeLigneTicket.offset] == etReserve) {
      positions.push_back(reprise.position);
      gardees.push_back(std::move(reprise));
    }
  m_reservationsReprises = std::move(gardees);
  return positions;
}

bool CTicket::ChoisirGamme(const Chaine& codeGenerique, bool signalerAbsent) {
  if (m_bTestAuto || !m_host || Repris()) return false;
  return m_host->ChoisirGamme(codeGenerique.Left(8), signalerAbsent);
}

// --- comments, sub-totals, vouchers, subscriptions ------------------------------------

CLigneRecord* CTicket::AjouterCommentaire(const Chaine& texte, int, int, int abonnement) {
  if (!Demarrer()) return nullptr;
  m_PieceTmp.SetKeyRangeLignes();
  CLigne& lignes = Lignes();
  lignes.InitBuffer();
  uint8_t* l = Rec(lignes);
  PutTexte(l, L::Designation.offset, kTailleDesignation, texte.Left(kTailleDesignation - 1));
  RecordPut<int32_t>(l, L::NumAbonnement.offset, abonnement);
  PreparerLigne(CLigne::kLigneTexte);
  RecordPut<double>(l, L::Quantite.offset, 0);
  if (!Ecrire([&] { return lignes.Insert() >= 0 && TotaliserEntete(&lignes, nullptr); })) return nullptr;
  if (m_bTestAuto) return nullptr;
  std::unique_ptr<CLigneRecord> ligne = ConstruireLigne(nullptr);
  ligne->m_texte = m_strTexteLigne;
  CLigneRecord* ajoutee = AjouterGrille(std::move(ligne), true);
  m_host->EffacerPave();
  return ajoutee;
}

void CTicket::AjouterSousTotal() {
  if (!Demarrer()) return;
  const uint8_t* e = Entete();
  auto nouveau = [&] {
    std::vector<uint8_t> st(CLigne::kTailleRecord, 0);
    PutTexte(st.data(), L::Designation.offset, kTailleDesignation, Chaine(kTexteSousTotal, nullptr));
    st[L::TypeLigne.offset] = CLigne::kLigneSousTotal;
    st[L::LigneTotalSousBrouillon.offset] = 0;
    st[L::TotalSousBrouillon.offset] = 0;
    st[L::SaisieTTC.offset] = e[P::SaisieTTC.offset];
    std::memcpy(st.data() + L::CodeDevise.offset, e + P::CodeDevise.offset, L::CodeDevise.width);
    return st;
  };
  std::vector<uint8_t> st = nouveau();
  m_PieceTmp.SetKeyRangeLignes();
  CLigne& lignes = Lignes();
  for (long p = lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = lignes.GetNext()) {
    uint8_t* l = Rec(lignes);
    const uint8_t genre = l[L::TypeLigne.offset];
    if (genre == CLigne::kLigneArticle || genre == CLigne::kLigneAbonnement) {
      CalcLigneDevise();
      CLigne::CumulerSousLigne(st.data(), l, true);
    } else if (genre == CLigne::kLigneSousTotal) {
      st = nouveau();
    }
  }
  lignes.InitBuffer();
  uint8_t* l = Rec(lignes);
  std::memcpy(l, st.data(), CLigne::kTailleRecord);
  PreparerLigne(CLigne::kLigneSousTotal);
  if (!Ecrire([&] {
        if (lignes.Insert() < 0) return false;
        uint8_t* en = Entete();
        RecordPut<int16_t>(en, P::NumeroLignesTotalSous.offset,
                           static_cast<int16_t>(RecordGet<int16_t>(en, P::NumeroLignesTotalSous.offset) + 1));
        return TotaliserEntete(&lignes, nullptr);
      }))
    return;
  m_bSousTotal = true;
  if (m_bTestAuto) return;
  std::unique_ptr<CLigneRecord> ligne = ConstruireLigne(nullptr);
  ligne->m_decQuantite = 0;
  ligne->m_decPrix = EAppServices::CurrentDecimals().unitPrices;
  ligne->m_decRemise = 2;
  AjouterGrille(std::move(ligne), true);
}

int CTicket::VendreChequeCadeau(int numero) {
  if (Repris()) return 0;
  CBonAchats bons;
  uint8_t cle[CBonAchats::kTailleCle] = {2};
  RecordPut<int32_t>(cle, CBonAchats::kNumBon, numero);
  const long position = bons.GetEqual(0, cle, sizeof cle);
  // Without waiting: a voucher another register is selling is refused at
  // once rather than freezing this one.
  if (position < 0 || bons.Lock(position, false) < 0) return 0;
  struct Deverrou {
    CBonAchats& b;
    ~Deverrou() { b.Unlock(); }
  } deverrou{bons};
  if (bons.RePos(position) < 0) return 0;
  const uint8_t* b = Rec(bons);
  if (RecordGet<int32_t>(b, CBonAchats::kEtatBon) != 0 || b[CBonAchats::kVentePrefixe] != 0 ||
      RecordGet<int32_t>(b, CBonAchats::kVenteNumero) != 0)
    return 0;
  if (!Demarrer()) return 0;
  m_PieceTmp.SetKeyRangeLignes();
  CLigne& lignes = Lignes();
  Chaine code;
  code.Format("%d", numero);
  NouvelleLigneVente(code, Texte(b, CBonAchats::kLibelleBon, CBonAchats::kTailleLibelleBon), D(b, CBonAchats::kMontant));
  PreparerLigne(CLigne::kLigneBonAchat);
  // The line, the voucher marked sold on it and the header: one transaction.
  if (!Ecrire(
          [&] {
            return lignes.Insert() >= 0 && lignes.MajBonAchat(false, false, false) &&
                   TotaliserEntete(&lignes, nullptr);
          },
          {&bons}))
    return 0;
  if (!m_bTestAuto) {
    std::unique_ptr<CLigneRecord> ligne = ConstruireLigne(nullptr);
    ligne->m_decQuantite = 0;
    ligne->m_decRemise = EAppServices::CurrentDecimals().rates;
    if (AjouterGrille(std::move(ligne), true)) m_host->MAJBoutonsFonctions();
  }
  return 1;
}

int CTicket::VendreAbonnement(const Chaine& code) {
  if (Repris()) return 0;
  CAbtDesc abonnements;
  const Chaine c = code.Left(CAbtDesc::kTailleCode - 1);
  if (abonnements.GetByCodeKey1(c.GetString()) < 0) return 0;
  if (!Demarrer()) return 0;
  const uint8_t* d = Rec(abonnements);
  m_PieceTmp.SetKeyRangeLignes();
  CLigne& lignes = Lignes();
  NouvelleLigneVente(c, Texte(d, CAbtDesc::kLibelle, CAbtDesc::kTailleLibelle), D(d, CAbtDesc::kPrixTTC));
  uint8_t* l = Rec(lignes);
  RecordPut<int32_t>(l, L::NumAbonnement.offset, 0);
  l[L::CodeTVA.offset] = d[CAbtDesc::kCodeTVA];
  PreparerLigne(CLigne::kLigneAbonnement);
  CalcLigneDevise();
  if (!Ecrire([&] { return lignes.Insert() >= 0 && TotaliserEntete(&lignes, nullptr); })) return 0;
  if (!m_bTestAuto) {
    std::unique_ptr<CLigneRecord> ligne = ConstruireLigne(nullptr);
    if (AjouterGrille(std::move(ligne), true)) m_host->MAJBoutonsFonctions();
  }
  return 1;
}

bool CTicket::UtiliserAbonnement(int numero) {
  CAbtUsage usages;
  if (usages.GetEqualId(numero) < 0) return false;
  const uint8_t* u = Rec(usages);
  const Chaine client = m_host && !m_bTestAuto && !m_host->GetEtat().client.empty()
                            ? Texte(m_host->GetEtat().client.data(), CClient::kCode, CClient::kCodeSize)
                            : Texte(Entete(), P::CodeTiers.offset, P::CodeTiers.width);
  if (Texte(u, CAbtUsage::kCodeClient, CAbtUsage::kTailleCodeClient) != client) return false;
  Chaine texte;
  texte.FormatId(kTexteUtilisationAbonnement, numero, static_cast<int>(RecordGet<int16_t>(u, CAbtUsage::kNbPassages)));
  AjouterCommentaire(texte, 0, 0, numero);
  if (!m_bTicketEnCours) return true;
  CAbtUsageLigne lignes;
  lignes.SetRangeAbonnement(numero);
  std::vector<std::pair<Chaine, double>> articles;
  for (long p = lignes.GetFirst(0); p >= 0; p = lignes.GetNext())
    articles.emplace_back(Texte(Rec(lignes), CAbtUsageLigne::kCodeArticle, kTailleCode),
                          D(Rec(lignes), CAbtUsageLigne::kQuantite));
  for (const auto& [code, quantite] : articles) AjouterArticle(code, 0, false, 1, numero, quantite, 0);
  return true;
}

void CTicket::VerifierStock(CArticle& articles) {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (!societe || articles.IsHorsStock(false)) return;
  const bool rupture = societe[dict::Societe::WarnNegativeStockMakes.offset] != 0;
  const bool alerte = societe[dict::Societe::WarnAtteintStockAlerte.offset] != 0;
  if (!rupture && !alerte) return;
  const uint8_t* a = Rec(articles);
  const Chaine code = Texte(a, A::CodeArt.offset, kTailleCode);
  double vendu = 0;
  m_PieceTmp.SetKeyRangeLignes();
  CLigne& lignes = Lignes();
  for (long p = lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = lignes.GetNext()) {
    const uint8_t* l = Rec(lignes);
    if (l[L::TypeLigne.offset] == CLigne::kLigneArticle && Texte(l, L::CodeArticle.offset, kTailleCode) == code)
      vendu += D(l, L::Quantite.offset);
  }
  const double reste = D(a, A::StockReel.offset) - vendu;
  const double seuil = RecordGet<float>(a, A::StockMini.offset);
  Chaine texte;
  if (rupture && reste <= 0) {
    texte.FormatId(kMsgRupture, code.GetString());
    Message(kMsgRupture, texte, ITicketHost::iAvertissement);
  } else if (alerte && reste <= seuil) {
    texte.FormatId(kMsgStockAlerte, code.GetString());
    Chaine suite;
    suite.FormatId(kMsgStockReste, static_cast<int>(reste),
                   Texte(a, A::Designation.offset, A::Designation.width).GetString(),
                   static_cast<unsigned>(seuil));
    texte += "\n";
    texte += suite;
    Message(kMsgStockAlerte, texte, ITicketHost::iAvertissement);
  }
}
