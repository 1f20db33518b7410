#include "management/editor/CTransfertPieces.h"

#include <cstring>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "dict/Societe.h"
#include "framework/wistral/EWistral.h"
#include "management/editor/CArticlesRecus.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CMajTarifsAchatDlg.h"
#include "management/editor/FactureDocOutils.h"
#include "ui/controls/CProgressDlg.h"

namespace {

// The string texts, beside the record texts of the library's other files.
using ::Texte;

constexpr unsigned kOperationImpossible = 6553, kDevisRefuses = 7006, kDevisTraites = 6477, kTransfertEnCours = 4933,
                   kTransfertSelection = 4944, kPiecesGenerees = 5940, kVisualiser = 6815,
                   kCommandesGenerees = 5804, kSansFournisseur = 5813, kDroitRefuseTransfertPieces = 5805, kDejaTraitees = 6058;
// Company: new documents numbered when they are created (their number may
// be chosen then).
constexpr int kSocieteNumeroVentesCreation = dict::Societe::LivraisonBonsEtCommandes.offset;
constexpr int kSocieteNumeroAchatsCreationTransfertPieces = dict::Societe::FacturesEtReceptionBons.offset;

int Question(QWidget* parent, const Chaine& instruction, unsigned contenu) {
  return EAppServices::ShowTaskMessage(parent, instruction, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                       Texte(contenu), EAppServices::kTaskIconInformation, 0);
}

bool IsTransferee(const uint8_t* r) { return r[CPiece::kCloture] != 0; }

bool ACible(const uint8_t* r) {
  return r[CPiece::kTypeTransfert] != 0 || r[CPiece::kPrefixeTransfert] != 0 ||
         RecordGet<int32_t>(r, CPiece::kNumeroTransfert) != 0;
}

}  // namespace

bool CTransfertPieces::IsTransfertPossible(uint8_t typeListe, bool lignes) {
  return lignes && typeListe != 19 && typeListe != TypePiece::kTicketCaisse;
}

CTransfertPieces::CTransfertPieces(QWidget* parent, uint8_t typeListe, Dialogues dialogues)
    : m_parent(parent), m_typeListe(typeListe), m_dialogues(std::move(dialogues)) {}

bool CTransfertPieces::VerifierSelection(const std::vector<long>& selection) {
  if (m_typeListe == TypePiece::kFacture || m_typeListe == TypePiece::kBonReception ||
      m_typeListe == TypePiece::kFactureFournisseur)
    return true;
  CPiece pieces;
  pieces.SetReadLinks(false);
  if (m_typeListe == TypePiece::kCommandeFournisseur) {
    // Supplier orders already received or closed are not transferred.
    for (const long position : selection)
      if (pieces.RePosPiece(position) && !IsTransferee(static_cast<const uint8_t*>(pieces.GetBuffer()))) return true;
    EAppServices::ShowTaskMessage(m_parent, Texte(kDejaTraitees), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconInformation, 0);
    return false;
  }
  bool refuses = false, traites = false;
  for (const long position : selection) {
    if (!pieces.RePosPiece(position)) continue;
    const auto* r = static_cast<const uint8_t*>(pieces.GetBuffer());
    if (r[CPiece::kTypePiece] != TypePiece::kDevis) return true;
    if (r[CPiece::kEtatDevis] == CPiece::kDevisRefuse) {
      if (!traites) refuses = true;
      continue;
    }
    // A quote whose order was deleted may be transferred again.
    pieces.VerifierTransfert(position, false);
    if (!IsTransferee(static_cast<const uint8_t*>(pieces.GetBuffer()))) return true;
    traites = true;
  }
  EAppServices::ShowTaskMessage(m_parent, Texte(kOperationImpossible), EAppServices::kTaskButtonOk,
                                Texte(refuses ? kDevisRefuses : kDevisTraites), EAppServices::kTaskIconInformation, 0);
  return false;
}

bool CTransfertPieces::Transferer(const std::vector<long>& selection) {
  m_generees.clear();
  m_commandes.clear();
  m_articlesRecus.clear();
  if (selection.empty() || !m_dialogues.transfert || !VerifierSelection(selection)) return false;
  Choix choix;
  choix.cible.assign(CPiece::kTailleRecord, 0);
  if (!m_dialogues.transfert(m_parent, selection, choix) || choix.cible.size() < CPiece::kTailleRecord) return false;
  const uint8_t typeCible = choix.cible[CPiece::kTypePiece];
  // Supplier orders made from sales documents; a purchase document goes
  // into its target as a sales one into its.
  const bool achat = typeCible < TypePiece::kDevis && m_typeListe >= TypePiece::kDevis;
  // Making supplier orders needs their right; the other kinds were asked by
  // the dialog, and are checked again here.
  const int droit = achat ? CCommandesFournisseur::kDroitCommandeFournisseur : CFactureDoc::GetDroitModif(typeCible);
  if (droit && !EWistral::HasRight(droit)) {
    EAppServices::ShowTaskMessage(m_parent, Texte(kDroitRefuseTransfertPieces), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return false;
  }

  CSociete* societe = facture::Societe();
  if (societe) societe->InitSociete();
  CCommandesFournisseur commandes(m_parent);
  commandes.SetOptions(choix.commandes);
  commandes.SetDate(RecordGet<EDate>(choix.cible.data(), CPiece::kDatePiece));
  CCommandesFournisseur::Numero numero;
  if (choix.cible[CPiece::kPrefixePiece] != 0 || RecordGet<int32_t>(choix.cible.data(), CPiece::kNumeroPiece) != 0) {
    numero.choisi = selection.size() == 1;
    std::memcpy(numero.prefixe, choix.cible.data() + CPiece::kPrefixePiece, CPiece::kTaillePrefixe);
    numero.numero = RecordGet<int32_t>(choix.cible.data(), CPiece::kNumeroPiece);
  }

  {
    facture::WaitCursor attente;
    CProgressDlg progression(CProgressDlg::IDD_CLIENT, true);
    progression.Create(m_parent);
    progression.SetCaption(Texte(kTransfertEnCours));
    CPiece source;
    bool arret = false;
    for (const long position : selection) {
      if (arret) break;
      // Documents another station holds are left out.
      if (source.IsPieceVerrouillee(m_parent, position, false, false)) continue;
      const auto* r = static_cast<const uint8_t*>(source.GetBuffer());
      // A transferred customer order can still give supplier orders.
      const bool transferable = !IsTransferee(r) || !ACible(r) || typeCible < m_typeListe;
      if (transferable) {
        Chaine etat;
        etat.Format("%s - %s", source.GetTitrePiece(false).GetString(),
                    RecordGet<EDate>(r, CPiece::kDatePiece).DateToString().GetString());
        progression.SetStatusText(etat);
        progression.PumpMessages();
        if (achat)
          arret = !commandes.Rassembler(source, numero);
        else
          TransfererPiece(source, choix, selection.size() == 1);
      }
      source.Unlock();
    }
    if (achat && choix.commandes.regroupement && !arret) commandes.EcrireCommandes(numero);
    commandes.Liberer();
    m_commandes = commandes.GetCommandesGenerees();
    progression.DestroyWindow();
  }

  if (!m_generees.empty()) {
    Chaine texte;
    texte.Format(Texte(kPiecesGenerees).GetString(), static_cast<int>(m_generees.size()));
    if (Question(m_parent, texte, kVisualiser) == EAppServices::kIdYes && m_dialogues.piecesGenerees)
      m_dialogues.piecesGenerees(m_parent, kTransfertSelection, m_generees);
  }
  if (societe) societe->UnlockMultiple(-1);
  if (!m_commandes.empty()) {
    Chaine texte;
    texte.Format(Texte(kCommandesGenerees).GetString(), static_cast<int>(m_commandes.size()));
    if (Question(m_parent, texte, kVisualiser) == EAppServices::kIdYes && m_dialogues.piecesGenerees)
      m_dialogues.piecesGenerees(m_parent, kTransfertSelection, m_commandes);
  } else if (achat && commandes.IsFournisseurManquant()) {
    EAppServices::ShowTaskMessage(m_parent, Texte(kSansFournisseur), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconInformation, 0);
  }
  if (!m_articlesRecus.empty() && m_dialogues.commandesALivrer) m_dialogues.commandesALivrer(m_parent, m_articlesRecus);
  return true;
}

void CTransfertPieces::TransfererPiece(CPiece& source, Choix& choix, bool unSeul) {
  const auto* r = static_cast<const uint8_t*>(source.GetBuffer());
  const uint8_t typeCible = choix.cible[CPiece::kTypePiece];
  if (TypePiece::IsAchat(r[CPiece::kTypePiece])) {
    // A supplier order received or closed goes nowhere; another purchase
    // document already carried into the target's kind or beyond stays.
    if (IsTransferee(r) &&
        (r[CPiece::kTypePiece] == TypePiece::kCommandeFournisseur || r[CPiece::kTypeTransfert] >= typeCible))
      return;
  } else if (IsTransferee(r) && r[CPiece::kTypePiece] < typeCible) {
    return;
  }
  CPiece cible;
  auto* t = static_cast<uint8_t*>(cible.GetBuffer());
  const uint8_t* modele = choix.cible.data();
  std::memcpy(t, r, CPiece::kTailleRecord);
  t[CPiece::kTypePiece] = typeCible;
  std::memcpy(t + CPiece::kDatePiece, modele + CPiece::kDatePiece, sizeof(EDate));
  if (unSeul) std::memcpy(t + CPiece::kCodeTiers, modele + CPiece::kCodeTiers, CPiece::kTailleCodeTiers);
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  // One document keeps the number the dialog reserved when the company
  // numbers its kind by hand (sales invoices never).
  const bool achat = TypePiece::IsAchat(typeCible);
  const bool numeroChoisi = unSeul && societe &&
                            (achat ? societe[kSocieteNumeroAchatsCreationTransfertPieces] != 0
                                   : societe[kSocieteNumeroVentesCreation] != 0 && typeCible != TypePiece::kFacture);
  if (numeroChoisi) {
    std::memcpy(t + CPiece::kPrefixePiece, modele + CPiece::kPrefixePiece, CPiece::kTaillePrefixe);
    std::memcpy(t + CPiece::kNumeroPiece, modele + CPiece::kNumeroPiece, sizeof(int32_t));
  }
  CPiece::CopiePiece copie = choix.options;
  copie.mode = 1;
  copie.cible = &cible;
  copie.changerTiers = std::memcmp(t + CPiece::kCodeTiers, r + CPiece::kCodeTiers, CPiece::kTailleCodeTiers) != 0;
  copie.numeroter = !numeroChoisi;
  copie.contexte = "TRS";
  copie.parent = m_parent;
  // What supplier orders bring counts once their document is made.
  std::vector<Chaine> recus;
  if (r[CPiece::kTypePiece] == TypePiece::kCommandeFournisseur) copie.articles = &recus;
  const long position = source.CopierPiece(copie);
  if (position < 0) return;
  m_generees.push_back(position);
  CArticlesRecus::Ajouter(m_articlesRecus, recus);
  // Receipts and supplier invoices may bring new purchase prices.
  if ((typeCible == TypePiece::kBonReception || typeCible == TypePiece::kFactureFournisseur) &&
      cible.RePos(position) >= 0)
    CMajTarifsAchatDlg::ProposerApresEnregistrement(static_cast<const uint8_t*>(cible.GetBuffer()), m_parent);
}
