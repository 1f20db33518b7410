// What a change of the header or of the footer brings about in the working
// copy: the party applied, the lines re-priced, the currency converted,
// the due date, the discounts and totals recomputed, and the footer's
// single payment kept in the payment table.
#include <cstring>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPaiement.h"
#include "business/documents/ReglementsCommon.h"
#include "business/documents/TotauxRecord.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CFourn.h"
#include "business/parties/CRepresentant.h"
#include "data/Rounding.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Contacts.h"
#include "dict/Fourn.h"
#include "dict/GrilleTarifs.h"
#include "dict/Paiement.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CFactureTabbedView.h"
#include "management/editor/FactureDocOutils.h"

using namespace totaux;

namespace {

constexpr unsigned kTvaIntraManquante = 5682, kCoursManquant = 5832, kModeReglementManquant = 5649;
constexpr unsigned kClientInactifDevis = 6763, kClientInactifClient = 6758, kClientInactifAutre = 6806,
                   kFournisseurInactif = 7053, kCommercialInactif = 7183;
// A customer's status code that marks it inactive.
constexpr int16_t kClientInactif = 5;
// The footer's terms: the first entry of the derived due-date block.
constexpr int kPiedJours = CPiece::kEchJours, kPiedRegle = CPiece::kEchRegle, kPiedJourMois = CPiece::kEchJourMois,
              kPiedParam = CPiece::kEchParam, kPiedDate = CPiece::kEchDate;
// Terms the footer may set.
constexpr int kRegleMax = 32, kJoursMax = 365;

bool EstVente(uint8_t type) { return !TypePiece::IsAchat(type); }

EDate EcheanceTermes(const uint8_t* c, int jours, uint8_t regle, uint8_t jourDuMois, uint8_t param) {
  return CalcEcheance(RecordGet<EDate>(c, CPiece::kDatePiece), jours, regle, jourDuMois, param,
                      RecordGet<int32_t>(c, CPiece::kVersion));
}

}  // namespace

bool CFactureDoc::ModifTarifLignes(int mode) {
  SaveGridEdits();
  return m_copie->ModifTarifLignes(mode);
}

void CFactureDoc::RecalculerLignes() {
  m_copie->RecalculLignes(nullptr, nullptr, false, false, 0, true);
  UpdateAllViews(nullptr, 14);
}

void CFactureDoc::SetValidable(bool validable, int control) {
  m_validable = validable;
  PostToPages({CFactureTabbedView::pgEntete, CFactureTabbedView::pgEnteteFrn}, WM_VALIDATION_CHANGED, control);
  PostToPages({CFactureTabbedView::pgCorps, CFactureTabbedView::pgPied, CFactureTabbedView::pgPiedFrn,
               CFactureTabbedView::pgPiedAcompte, CFactureTabbedView::pgChampsPerso, CFactureTabbedView::pgEcheances,
               CFactureTabbedView::pgInfos, CFactureTabbedView::pgReglements},
              WM_VALIDATION_CHANGED, 0);
}

void CFactureDoc::MajTauxDevise() {
  uint8_t* c = Copie();
  if (!PositionnerDevise()) return;
  // A currency without a rate keeps the one the document had.
  const double taux = m_devise.GetTauxADate(RecordGet<EDate>(c, CPiece::kDatePiece));
  if (taux != 0) Ecrire(c, CPiece::kTauxDevise, taux);
}

void CFactureDoc::OnEnteteModified(int control, const uint8_t* choisi) {
  SetModifiedFlag(true);
  uint8_t* c = Copie();
  const uint8_t type = c[CPiece::kTypePiece];
  switch (control) {
    case IDC_TTC: {
      c[CPiece::kRemiseTTC] = 0;
      ModifTarifLignes(0);
      c = Copie();
      if (c[CPiece::kSaisieTTC]) {
        EDataTable tiers(static_cast<int>(facture::TableTiers(type)), nullptr);
        tiers.SetReadLinks(false);
        if (facture::LireTiers(tiers, c) >= 0)
          c[CPiece::kRemiseTTC] = static_cast<const uint8_t*>(
              tiers.GetBuffer())[EstVente(type) ? CClient::kRemiseTTC : dict::Fourn::RemiseTTC.offset];
      }
      PostToPages({CFactureTabbedView::pgCorps}, WM_TOTALS_CHANGED);
      RecalculerLignes();
      return;
    }
    case IDC_DATE: {
      const EDate date = RecordGet<EDate>(c, CPiece::kDatePiece);
      if (!date.IsValid()) return;
      m_dateModifiee = true;
      RecordPut<EDate>(c, kPiedDate,
                       EcheanceTermes(c, RecordGet<int16_t>(c, CPiece::kJoursEcheance), c[CPiece::kTypeEcheance],
                                      c[CPiece::kJourEcheance], c[CPiece::kModeCalculEcheance]));
      RecordPut<EDate>(c, CPiece::kDateLivraison, date + RecordGet<int16_t>(c, CPiece::kDelaiLivraison));
      m_copie->SetKeyRangeLignes();
      if (m_copie->GetLignes()->GetFirst(0) < 0) m_dateLivraisonCreation = RecordGet<EDate>(c, CPiece::kDateLivraison);
      Ecrire(c, CPiece::kTotalEcheances, 0);
      MajTauxDevise();
      GenererEcheancesReste(false);
      return;
    }
    case IDC_NUMERO:
      m_numeroEfface = m_numeroDemande;
      return;
    case IDC_DEVISE:
      OnChangeDevise();
      std::memcpy(m_instantane.data() + (CPiece::kCodeDevise - CPiece::kCodeTiers), c + CPiece::kCodeDevise,
                  CPiece::kTailleCodeDevise);
      MajTauxDevise();
      SetTitle();
      return;
    case IDC_CODE_TIERS:
      if (!m_stored) AppliquerTiers();
      return;
    case IDC_GRILLE: {
      const Chaine grille = facture::Texte(c, CPiece::kCodeGrille, dict::Piece::CodeGrille.width);
      if (!grille.IsEmpty()) {
        EDataTable grilles(static_cast<int>(dict::GrilleTarifs::kTableId), nullptr);
        char code[dict::GrilleTarifs::CodeGrille.width] = {};
        grille.CopyToBuffer(code, sizeof code, 0);
        if (grilles.GetEqual(0, code, sizeof code) < 0) return;
      }
      const bool reprise = ModifTarifLignes(CPiece::mtGrilleClient | CPiece::mtActualiser);
      c = Copie();
      std::memcpy(m_instantane.data() + (CPiece::kCodeGrille - CPiece::kCodeTiers), c + CPiece::kCodeGrille,
                  dict::Piece::CodeGrille.width);
      if (reprise) RecalculerLignes();
      return;
    }
    case IDC_REGIME:
      if (c[CPiece::kRegimeTaxe] == 1 && EstVente(type)) {
        CClient clients;
        if (facture::LireTiers(clients, c) < 0)
          std::memset(c + CPiece::kNumTVAIntra, 0, dict::Piece::NumTVAIntra.width);
        else if (!static_cast<const uint8_t*>(clients.GetBuffer())[dict::Client::NumTVAIntra.offset])
          facture::Information(GetParentWindow(), kTvaIntraManquante);
      }
      SetValidable(true, IDC_REGIME);
      m_copie->RecalculLignes(nullptr, nullptr, true, false, 0, true);
      UpdateAllViews(nullptr, 14);
      PrendreInstantane();
      return;
    case IDC_CONTACT_FACT:
    case IDC_CONTACT_LIV:
      // The contact's block, as a document keeps it.
      if (choisi)
        std::memcpy(c + (control == IDC_CONTACT_FACT ? CPiece::kContactFacturation : CPiece::kContactLivraison),
                    choisi + dict::Contacts::CodeTiers.End(), CPiece::kTailleContact);
      return;
    case IDC_AUTOLIQUIDATION:
    case IDC_AUTOLIQUIDATION_PIECE:
      if (c[CPiece::kAutoLiquidation]) c[CPiece::kSaisieTTC] = 0;
      SaveGridEdits();
      m_copie->RecalculLignes(nullptr, nullptr, true, false, 0, true);
      UpdateAllViews(nullptr, 14);
      PostToPages({CFactureTabbedView::pgCorps}, WM_TOTALS_CHANGED);
      return;
    case IDC_TARIF: {
      const bool reprise = ModifTarifLignes(CPiece::mtActualiser);
      PrendreInstantane();
      if (reprise) RecalculerLignes();
      return;
    }
    default:
      return;
  }
}

void CFactureDoc::AppliquerTiers() {
  uint8_t* c = Copie();
  const uint8_t type = c[CPiece::kTypePiece];
  const bool vente = EstVente(type);
  QWidget* parent = GetParentWindow();
  const bool saisi = c[CPiece::kCodeTiers] != 0;
  m_tiersManquant = 0;
  std::vector<uint8_t> tiers;
  if (vente) {
    CClient clients;
    if (facture::LireTiers(clients, c) >= 0) tiers.assign(static_cast<const uint8_t*>(clients.GetBuffer()),
                                                          static_cast<const uint8_t*>(clients.GetBuffer()) + dict::Client::kSize);
    // A message of a check moves the focus: the change it reports comes
    // while the document counts as stored, and is ignored.
    m_stored = true;
    const bool refuse = !tiers.empty() && (clients.IsNonFacturable(parent) || clients.IsEncoursDepasse(true, parent));
    m_stored = false;
    if (refuse) tiers.clear();
  } else {
    CFourn fournisseurs;
    if (facture::LireTiers(fournisseurs, c) >= 0)
      tiers.assign(static_cast<const uint8_t*>(fournisseurs.GetBuffer()),
                   static_cast<const uint8_t*>(fournisseurs.GetBuffer()) + dict::Fourn::kSize);
    m_stored = true;
    const bool refuse = !tiers.empty() && fournisseurs.IsAdresseIncomplete(parent);
    m_stored = false;
    if (refuse) tiers.clear();
  }
  if (tiers.empty()) {
    m_tiersManquant = 1;
  } else {
    m_tiersApplique = 0;
    // What the snapshot held before the party came.
    const std::vector<uint8_t> avant = m_instantane;
    if (vente)
      m_copie->InitTiersClient(tiers.data());
    else
      m_copie->InitTiersFourn(tiers.data());
    c = Copie();
    OnChangeDevise();
    c = Copie();
    const auto champ = [&](int offset) { return m_instantane.data() + (offset - CPiece::kCodeTiers); };
    std::memcpy(champ(CPiece::kCodeDevise), c + CPiece::kCodeDevise, CPiece::kTailleCodeDevise);
    if (vente) {
      const size_t tarif = m_instantane.size() - sizeof(int32_t);
      const bool autreTarif = RecordGet<int32_t>(m_instantane.data(), static_cast<int>(tarif)) !=
                              RecordGet<int32_t>(c, CPiece::kNumTarif);
      const bool autreGrille = !facture::MemeTexte(champ(CPiece::kCodeGrille), c + CPiece::kCodeGrille,
                                                   dict::Piece::CodeGrille.width);
      if (autreTarif || autreGrille) {
        facture::WaitCursor attente;
        if (ModifTarifLignes(CPiece::mtGrilleClient | CPiece::mtActualiser)) RecalculerLignes();
        c = Copie();
        std::memcpy(champ(CPiece::kCodeGrille), c + CPiece::kCodeGrille, dict::Piece::CodeGrille.width);
        RecordPut<int32_t>(m_instantane.data(), static_cast<int>(tarif), RecordGet<int32_t>(c, CPiece::kNumTarif));
      }
    }
    UpdateAllViews(nullptr, 1);
    m_copie->SetKeyRangeLignes();
    c = Copie();
    if (m_copie->GetLignes()->GetFirst(0) < 0)
      std::memcpy(champ(CPiece::kCodeRepresentant), c + CPiece::kCodeRepresentant, CPiece::kTailleCodeRepresentant);
    if (vente && avant.size() == m_instantane.size() &&
        avant[CPiece::kRegimeTaxe - CPiece::kCodeTiers] != c[CPiece::kRegimeTaxe]) {
      m_copie->RecalculLignes(nullptr, nullptr, true, false, 0, true);
      UpdateAllViews(nullptr, 14);
      PrendreInstantane();
    }
    m_tiersApplique = 1;
  }
  m_copie->CalcTotaux();
  m_copie->CalcResteAPayer();
  SetValidable(saisi && !m_tiersManquant, IDC_CODE_TIERS);
}

void CFactureDoc::OnChangeDevise() {
  uint8_t* c = Copie();
  const int decalage = CPiece::kCodeDevise - CPiece::kCodeTiers;
  if (m_instantane.size() < static_cast<size_t>(decalage + CPiece::kTailleCodeDevise)) return;
  if (facture::MemeTexte(m_instantane.data() + decalage, c + CPiece::kCodeDevise, CPiece::kTailleCodeDevise)) return;
  const EDate date = RecordGet<EDate>(c, CPiece::kDatePiece);
  if (m_copie->IsEnDevise() && PositionnerDevise()) {
    const double taux = m_devise.GetTauxADate(date);
    if (taux != 0)
      Ecrire(c, CPiece::kTauxDevise, taux);
    else
      facture::Information(GetParentWindow(), kCoursManquant,
                           facture::Texte(static_cast<const uint8_t*>(m_devise.GetBuffer()), CDevises::kLibelle,
                                          CDevises::kTailleLibelle));
  }
  SaveGridEdits();
  if (m_copie->ModifTarifLignes(CPiece::mtChangeDevise | CPiece::mtActualiser)) {
    m_copie->RecalculLignes(nullptr, nullptr, false, false, 0, true);
    m_copie->CalcFraisPort();
    UpdateAllViews(nullptr, 14);
  }
  c = Copie();
  Ecrire(c, CPiece::kTotalEcheances, 0);
  GenererEcheancesReste(false);
  SyncReglementPied(true);
  RecalcReglements(false);
  m_copie->CalcTotalReglements(nullptr, false);
  m_copie->CalcResteAPayer();
  if (!m_copie->IsEnDevise()) {
    Ecrire(c, CPiece::kTauxDevise, 1);
    PrendreDeviseSociete();
    PositionnerDevise();
  }
  SetTitle();
  PostToPages({CFactureTabbedView::pgReglements, CFactureTabbedView::pgEcheances}, WM_TOTALS_CHANGED);
  UpdateAllViews(nullptr, 4);
}

void CFactureDoc::OnPiedModified(int control) {
  SetModifiedFlag(true);
  uint8_t* c = Copie();
  switch (control) {
    case IDC_TAUX_REMISE: m_copie->CalcRemise(false, false); break;
    case IDC_MONTANT_REMISE: m_copie->CalcTauxRemise(); break;
    case IDC_TAUX_REMISE_SUPP: m_copie->CalcRemiseSupp(); break;
    case IDC_MONTANT_REMISE_SUPP: m_copie->CalcTauxRemiseSupp(); break;
    case IDC_TAUX_ESCOMPTE: m_copie->CalcEscompte(); break;
    case IDC_FRAIS_PORT:
    case IDC_DIVERS_TTC:
    case IDC_ACOMPTES:
    case IDC_ARRONDI: break;
    case IDC_REGLEMENT:
      if (!c[CPiece::kCodeReglement]) {
        facture::Message(GetParentWindow(), kModeReglementManquant, EAppServices::kTaskButtonOk,
                         EAppServices::kTaskIconWarning);
        Ecrire(c, CPiece::kTotalRegle, 0);
      }
      break;
    case IDC_JOURS:
    case IDC_JOUR_MOIS:
    case IDC_REGLE: {
      const int jours = RecordGet<int16_t>(c, kPiedJours);
      const uint8_t regle = c[kPiedRegle];
      if (regle >= kRegleMax || jours < 0 || jours >= kJoursMax) return;
      RecordPut<EDate>(c, kPiedDate, EcheanceTermes(c, jours, regle, c[kPiedJourMois], c[kPiedParam]));
      RecordPut<int16_t>(c, CPiece::kJoursEcheance, static_cast<int16_t>(jours));
      c[CPiece::kTypeEcheance] = regle;
      c[CPiece::kJourEcheance] = c[kPiedJourMois];
      c[CPiece::kModeCalculEcheance] = c[kPiedParam];
      return;
    }
    default: return;
  }
  m_copie->CalcTotaux();
  m_copie->CalcResteAPayer();
  // The header page of the kind made the change and is not told again.
  CFacturePage* entete = nullptr;
  const int kind = TypePiece::IsAchat(c[CPiece::kTypePiece]) ? CFactureTabbedView::pgEnteteFrn : CFactureTabbedView::pgEntete;
  for (CFacturePage* page : m_views)
    if (page->GetPageKind() == kind) entete = page;
  UpdateAllViews(entete, control + 2);
}

void CFactureDoc::OnPiedComboChoisi(int control) {
  if (control != IDC_CODE_FRAIS_PORT && control != IDC_MODE_REGLEMENT) return;
  SetModifiedFlag(true);
  if (control == IDC_CODE_FRAIS_PORT) {
    m_copie->SetFraisPortARecalculer(true);
    m_copie->RecalcTVAPort();
    m_copie->CalcTotaux();
    m_copie->CalcResteAPayer();
  } else {
    GenererEcheancesReste(false);
  }
  UpdateAllViews(nullptr, 2);
}

void CFactureDoc::SyncReglementPied(bool convertir) {
  uint8_t* c = Copie();
  const std::vector<uint8_t> entete(c, c + CPiece::kTailleRecord);
  const int decimales = DecimalesMontant();
  const EDate date = RecordGet<EDate>(c, CPiece::kDatePiece);
  const Chaine devise = Reglements::Texte(c, CPiece::kCodeDevise, CPiece::kTailleCodeDevise);
  const Chaine societe = Reglements::DeviseSociete();
  CDevises devises;
  m_copie->SetKeyRangePaiements();
  CPaiement& paiements = *m_copie->GetPaiements();
  std::vector<long> positions;
  double somme = 0;
  for (long pos = paiements.GetFirst(CPaiement::kCleDocument); pos >= 0; pos = paiements.GetNext()) {
    positions.push_back(pos);
    auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
    somme = Arrondi(somme + Lire(p, CPaiement::kMontant), decimales);
    if (!convertir) continue;
    devise.CopyToBuffer(reinterpret_cast<char*>(p + CPaiement::kCodeDevise), dict::Paiement::CodeDevise.width, 0);
    const double taux = devises.GetTauxConversion(societe.GetString(), devise.GetString(),
                                                  RecordGet<EDate>(p, CPaiement::kDatePaiement), false);
    Ecrire(p, CPaiement::kTaux, taux);
    double converti = 0;
    MultiplyRounded(Lire(p, CPaiement::kMontant), converti, taux, decimales);
    Ecrire(p, CPaiement::kMontantDevise, converti);
    paiements.Update(pos);
  }
  std::memcpy(c, entete.data(), entete.size());
  const double regle = Arrondi(Lire(c, CPiece::kTotalRegle), decimales);
  Ecrire(c, CPiece::kTotalRegle, regle);
  if (!positions.empty() && !c[CPiece::kCodeReglement]) {
    if (paiements.RePos(positions.back()) >= 0)
      std::memcpy(c + CPiece::kCodeReglement, static_cast<const uint8_t*>(paiements.GetBuffer()) + CPaiement::kCodeModeRegl,
                  CPiece::kTailleCodeReglement);
    if (!c[CPiece::kCodeReglement])
      std::memcpy(c + CPiece::kCodeReglement, c + CPiece::kCodeReglementDefaut, CPiece::kTailleCodeReglement);
  }
  if (regle == 0 || !c[CPiece::kCodeReglement]) {
    // No footer payment: the document has none.
    for (const long pos : positions)
      if (paiements.RePos(pos) >= 0) paiements.DeleteOne(pos);
  } else if (positions.size() == 1 || positions.empty()) {
    const bool enDevise = m_copie->IsEnDevise();
    bool garder = false;
    if (positions.size() == 1 && paiements.RePos(positions.front()) >= 0) {
      const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
      garder = convertir || (facture::MemeTexte(p + CPaiement::kCodeModeRegl, c + CPiece::kCodeReglement,
                                                CPiece::kTailleCodeReglement) &&
                             Lire(p, enDevise ? CPaiement::kMontantDevise : CPaiement::kMontant) == regle);
    }
    if (!garder) {
      const bool nouveau = positions.empty();
      if (nouveau) {
        paiements.InitBuffer();
        auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
        p[CPaiement::kOrigine] = TypePiece::GetOrigineReglement(c[CPiece::kTypePiece]);
        std::memcpy(p + CPaiement::kCodeTiers, c + CPiece::kCodeTiers, CPiece::kTailleCodeTiers);
        paiements.InitNumeroPaiement(false);
        RecordPut<EDate>(p, CPaiement::kDatePaiement, date);
        std::memcpy(p + CPaiement::kTypePiece, c, CPiece::kTailleIdentite);
      }
      auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
      std::memcpy(p + CPaiement::kCodeModeRegl, c + CPiece::kCodeReglement, CPiece::kTailleCodeReglement);
      devise.CopyToBuffer(reinterpret_cast<char*>(p + CPaiement::kCodeDevise), dict::Paiement::CodeDevise.width, 0);
      Ecrire(p, CPaiement::kMontant, regle);
      if (Lire(p, CPaiement::kTaux) == 0)
        Ecrire(p, CPaiement::kTaux, devises.GetTauxConversion(societe.GetString(), devise.GetString(),
                                                              RecordGet<EDate>(p, CPaiement::kDatePaiement), false));
      double converti = 0;
      MultiplyRounded(regle, converti, Lire(p, CPaiement::kTaux), decimales);
      Ecrire(p, CPaiement::kMontantDevise, converti);
      p[CPaiement::kTypePiece] = c[CPiece::kTypePiece];
      if (nouveau)
        paiements.Insert();
      else
        paiements.Update(positions.front());
    }
  }
  if (regle != somme) RecalcEcheances(false);
}

void CFactureDoc::CalcStockArticle(const Chaine& article, const Chaine& depot) {
  m_stockArticle = 0;
  if (article.IsEmpty()) return;
  CArticle articles;
  char code[dict::Article::CodeArt.width] = {};
  article.CopyToBuffer(code, sizeof code, 0);
  if (articles.GetEqual(0, code, sizeof code) < 0 || articles.IsHorsStock(false)) return;
  m_stockArticle = CDepot::IsMultiDepots() && !depot.IsEmpty()
                       ? articles.GetStockDepot(depot)
                       : RecordGet<double>(static_cast<const uint8_t*>(articles.GetBuffer()), dict::Article::StockReel.offset);
}

bool CFactureDoc::CheckClientInactif(const uint8_t* client) {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (!societe || !societe[CSociete::kModeStatuts] || RecordGet<int16_t>(client, CClient::kStatut) != kClientInactif)
    return true;
  const uint8_t type = Copie()[CPiece::kTypePiece];
  unsigned message;
  if (type == TypePiece::kDevis)
    message = kClientInactifDevis;
  else if (type >= TypePiece::kCommandeClient && type <= TypePiece::kTicketCaisse)
    message = societe[CSociete::kModeStatuts] == 1 ? kClientInactifClient : kClientInactifAutre;
  else
    return true;
  return facture::Question(GetParentWindow(), message, facture::Texte(client, CClient::kCode, CClient::kCodeSize));
}

bool CFactureDoc::CheckFournInactif(const uint8_t* fournisseur) {
  const uint8_t type = Copie()[CPiece::kTypePiece];
  if (RecordGet<int16_t>(fournisseur, CFourn::kEtat) != CFourn::etatInactif ||
      (type != TypePiece::kCommandeFournisseur && type != TypePiece::kFactureFournisseur))
    return true;
  return facture::Question(GetParentWindow(), kFournisseurInactif,
                           facture::Texte(fournisseur, CFourn::kCode, dict::Fourn::Code.width));
}

bool CFactureDoc::CheckCommercialInactif(const uint8_t* representant) {
  const uint8_t type = Copie()[CPiece::kTypePiece];
  if (RecordGet<int16_t>(representant, CRepresentant::kEtat) != CRepresentant::etatInactif ||
      type < TypePiece::kDevis || type > TypePiece::kTicketCaisse)
    return true;
  return facture::Question(GetParentWindow(), kCommercialInactif,
                           facture::Texte(representant, CRepresentant::kCode, CRepresentant::kCodeSize));
}
