#include "register/screen/keys/CReglementsEcran.h"

#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CIDCaisse.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/parties/CBonAchats.h"
#include "business/parties/CClient.h"
#include "business/parties/CRepresentant.h"
#include "data/EAppServices.h"
#include "dict/EchLink.h"
#include "dict/Fidelite.h"
#include "framework/qt/QtText.h"
#include "register/payment/CReglementDlg.h"
#include "register/payment/CReglementsDlg.h"
#include "register/screen/CAfficheurForm.h"
#include "register/screen/CEcranVenteFrame.h"
#include "register/screen/pads/CButtonForm.h"
#include "register/ticket/dialogs/CCodePostalDialog.h"
#include "register/till/TQLineDisplay.h"

namespace {

// The payment key of a dialog's function type 18 to 20.
constexpr int kPremiereFonctionMode = CReglementsDlg::kFonctionMode1;

// A payment's voucher key: the 4-byte text at 39, the numbers at 43 and 11
// and the position at 15 (the layout of the vouchers' and credit notes'
// payment reference).
void CleBonPaiement(const uint8_t* paiement, uint8_t (&cle)[20]) {
  std::memcpy(cle, paiement + CPaiement::kPrefixePiece, 4);
  std::memcpy(cle + 4, paiement + CPaiement::kNumeroPiece, 4);
  std::memcpy(cle + 8, paiement + CPaiement::kNumPaiement, 4);
  std::memcpy(cle + 12, paiement + CPaiement::kPosPaiement, 8);
}

Chaine LibelleMode(const uint8_t* paiement) {
  char code[CModeRegl::kTailleCode] = {};
  std::memcpy(code, paiement + CPaiement::kCodeModeRegl,
              std::min<size_t>(sizeof code - 1, size_t(CPaiement::kTailleCodeModeRegl)));
  CModeRegl modes;
  if (code[0] == 0 || modes.GetEqual(0, code, sizeof code) < 0) return Chaine();
  return ChampTexte(static_cast<const uint8_t*>(modes.GetBuffer()), CModeRegl::kLibelle, CModeRegl::kTailleLibelle);
}

// The one-payment dialog under a caption of the caller's, which its own
// opening would otherwise replace.
class CReglementDlgTitre : public CReglementDlg {
 public:
  CReglementDlgTitre(QWidget* parent, long positionPaiement, bool validation, unsigned titre)
      : CReglementDlg(parent, positionPaiement, validation), m_titre(titre) {}

 protected:
  bool OnInitDialog() override {
    const bool resultat = CReglementDlg::OnInitDialog();
    if (m_titre) setWindowTitle(ToQString(Chaine(m_titre, nullptr)));
    return resultat;
  }

 private:
  unsigned m_titre;
};

}  // namespace

// --- the payment dialog -------------------------------------------------------------------

SResultatReglements CReglementsEcran::Ouvrir(CPiece& piece, const std::vector<CReglementRecord>& lignes, bool repris) {
  CTicket& ticket = m_frame.GetTicket();
  CReglementsDlg::Contexte contexte;
  contexte.settings = ticket.GetSettings();
  contexte.hote = this;
  contexte.codePostal = [](QWidget* parent, const Chaine& client) {
    CCodePostalDialog dialogue(client, parent);
    dialogue.exec();
  };
  CEcranVenteFrame* frame = &m_frame;
  contexte.miseEnPage = [frame] { return frame->IsModeParametrage(); };
  contexte.modeTouche = [frame](int fonction) {
    char code[7] = {};
    if (!frame->GetTicket().GetModeReglementTouche(CTicket::kToucheMode1 + fonction - kPremiereFonctionMode, code))
      return Chaine();
    return Chaine(code);
  };
  contexte.facturePossible = ticket.m_OptionImpression.FacturePossible();
  CReglementsDlg dialogue(piece, contexte, &m_frame);
  CReglementsModele& modele = dialogue.GetModele();
  modele.m_strDevise = m_frame.SymboleDevise();
  modele.m_strClient = NomClient();
  modele.m_strVendeur = NomVendeur();
  for (const CReglementRecord& ligne : lignes) modele.AjouterLigne(ligne);
  if (repris) modele.SetModificationReglements();
  modele.CalculerResteAPayer();
  dialogue.MAJAffichageTotaux();
  const int resultat = dialogue.exec();
  return SResultatReglements::De(modele, resultat);
}

SResultatReglements CReglementsEcran::OuvrirReglements(CPiece& piece, const std::vector<CReglementRecord>& lignes) {
  return Ouvrir(piece, lignes, false);
}

std::vector<CReglementRecord> CReglementsEcran::ReglementsEnregistres(const CPiece& piece) {
  std::vector<CReglementRecord> lignes;
  const auto* e = static_cast<const uint8_t*>(piece.GetBuffer());
  const int decimales = EAppServices::CurrentDecimals().amounts;
  auto ligne = [&](const uint8_t* p, const Chaine& libelle, double montant, int type, uint8_t famille,
                   int32_t numero) {
    lignes.emplace_back(ChampTexte(p, CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl), libelle, montant,
                        decimales, type, famille, numero, Chaine(), -1);
  };

  // The ticket's own payments.
  uint8_t cle[10] = {1, e[CPiece::kTypePiece]};
  std::memcpy(cle + 2, e + CPiece::kPrefixePiece, 4);
  std::memcpy(cle + 6, e + CPiece::kNumeroPiece, 4);
  CPaiement paiements;
  paiements.SetKeyRange(0, cle, sizeof cle, nullptr, 0);
  for (long pos = paiements.GetFirst(0); pos >= 0; pos = paiements.GetNext()) {
    const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
    const uint8_t nature = p[CPaiement::kNature];
    const double montant = RecordGet<double>(p, CPaiement::kMontant);
    uint8_t bon[20];
    CleBonPaiement(p, bon);
    if (nature == CReglementsModele::kBonAchat) {
      CBonAchats bons;
      if (bons.GetEqual(CBonAchats::kCleUtilisation, bon, sizeof bon) >= 0) {
        const auto* b = static_cast<const uint8_t*>(bons.GetBuffer());
        ligne(p, ChampTexte(b, CBonAchats::kLibelleBon, CBonAchats::kTailleLibelleBon),
              RecordGet<double>(b, CBonAchats::kMontant), nature, b[CBonAchats::kTypeBon],
              RecordGet<int32_t>(b, CBonAchats::kNumBon));
        continue;
      }
      ligne(p, Chaine(), montant, nature, 0, 0);
      continue;
    }
    if (nature == CReglementsModele::kAvoir) {
      CAvoirs avoirs;
      const int cleAvoir = montant < 0 ? CAvoirs::kCleEmission : CAvoirs::kCleUtilisation;
      if (avoirs.GetEqual(cleAvoir, bon, sizeof bon) >= 0) {
        const auto* a = static_cast<const uint8_t*>(avoirs.GetBuffer());
        const double du = RecordGet<double>(a, CAvoirs::kMontant);
        ligne(p, ChampTexte(a, CAvoirs::kLibelleAvoir, CAvoirs::kTailleLibelleAvoir), montant < 0 ? -du : du, nature,
              0, static_cast<int32_t>(RecordGet<uint32_t>(a, CAvoirs::kNumAvoir)));
        continue;
      }
      ligne(p, Chaine(), montant, nature, 0, 0);
      continue;
    }
    ligne(p, LibelleMode(p), montant, nature, 0, 0);
  }

  // The payments recorded through the document links of the ticket.
  uint8_t cleLien[20] = {1};
  std::memcpy(cleLien + 1, e + CPiece::kCodeTiers, 11);
  std::memcpy(cleLien + 12, e + CPiece::kPrefixePiece, 4);
  std::memcpy(cleLien + 16, e + CPiece::kNumeroPiece, 4);
  CEchLink liens;
  liens.SetKeyRange(1, cleLien, sizeof cleLien, nullptr, 0);
  for (long pos = liens.GetFirst(1); pos >= 0; pos = liens.GetNext()) {
    const auto* l = static_cast<const uint8_t*>(liens.GetBuffer());
    const double montant = RecordGet<double>(l, dict::EchLink::AffecteMontantUnites.offset);
    uint8_t clePaiement[24] = {1};
    std::memcpy(clePaiement + 1, e + CPiece::kCodeTiers, 11);
    std::memcpy(clePaiement + 12, l + CEchLink::kNumPaiement, 4);
    std::memcpy(clePaiement + 16, l + CEchLink::kPosPaiement, 8);
    CPaiement lies;
    lies.SetKeyRange(3, clePaiement, sizeof clePaiement, nullptr, 0);
    for (long q = lies.GetFirst(3); q >= 0; q = lies.GetNext()) {
      const auto* p = static_cast<const uint8_t*>(lies.GetBuffer());
      if (RecordGet<int32_t>(p, CPaiement::kNumeroPiece) != 0 || p[CPaiement::kPrefixePiece] == 0) continue;
      const uint8_t nature = p[CPaiement::kNature];
      uint8_t bon[20];
      CleBonPaiement(p, bon);
      Chaine libelle;
      if (nature == CReglementsModele::kBonAchat) {
        CBonAchats bons;
        for (long b = bons.GetGreaterEqual(CBonAchats::kCleUtilisation, bon, sizeof bon); b >= 0; b = bons.GetNext()) {
          const auto* r = static_cast<const uint8_t*>(bons.GetBuffer());
          if (RecordGet<int32_t>(r, CBonAchats::kEtatBon) != 5) continue;
          libelle = ChampTexte(r, CBonAchats::kLibelleBon, CBonAchats::kTailleLibelleBon);
          break;
        }
      } else if (nature == CReglementsModele::kAvoir) {
        CAvoirs avoirs;
        for (long a = avoirs.GetGreaterEqual(CAvoirs::kCleUtilisation, bon, sizeof bon); a >= 0; a = avoirs.GetNext()) {
          const auto* r = static_cast<const uint8_t*>(avoirs.GetBuffer());
          if (RecordGet<int32_t>(r, CAvoirs::kEtatAvoir) != CAvoirs::kUtilise) continue;
          libelle = ChampTexte(r, CAvoirs::kLibelleAvoir, CAvoirs::kTailleLibelleAvoir);
          break;
        }
      } else {
        libelle = LibelleMode(p);
      }
      ligne(p, libelle, montant, nature, 0, 0);
    }
  }
  return lignes;
}

// --- the one-payment dialog ---------------------------------------------------------------

SResultatReglement CReglementsEcran::Ouvrir(const SDemandeReglement& demande, unsigned titre) {
  CTicket& ticket = m_frame.GetTicket();
  CReglementDlgTitre dialogue(&m_frame, demande.chequeARestituer, demande.validation, titre);
  CReglementDlg::Contexte contexte;
  contexte.settings = ticket.GetSettings();
  if (const CIDCaisse* caisse = ticket.GetCaisse()) contexte.numCaisse = uint16_t(caisse->GetNumCaisse().ToInt());
  contexte.facturePossible = ticket.m_OptionImpression.FacturePossible();
  contexte.codePostal = [frame = &m_frame](const Chaine& client) {
    CCodePostalDialog postal(client, frame);
    postal.exec();
  };
  dialogue.SetContexte(contexte);
  dialogue.SetResume(SResumeReglement::DeEntete(static_cast<const uint8_t*>(ticket.GetPiece().GetBuffer())));
  dialogue.m_strDevise = demande.devise.IsEmpty() ? m_frame.SymboleDevise() : demande.devise;
  dialogue.m_strClient = demande.client.IsEmpty() ? NomClient() : demande.client;
  dialogue.m_strVendeur = NomVendeur();
  dialogue.m_dMontantRemis = demande.montant;
  dialogue.SetCodeModeRegl(demande.code);
  SResultatReglement resultat;
  switch (dialogue.exec()) {
    case CReglementDlg::kIdOk: resultat.resultat = CReglementsModele::kValide; break;
    case CReglementDlg::kIdFacturette: resultat.resultat = CReglementsModele::kFacturette; break;
    default: return resultat;
  }
  resultat.montant = demande.montant;
  resultat.commentaire = dialogue.m_strCommentaire;
  resultat.ticketEchange = dialogue.m_bTicketEchange != 0;
  return resultat;
}

// --- the screen -------------------------------------------------------------------------

void CReglementsEcran::BloquerLecteurs(bool bloquer) { m_frame.m_bLecteursBloques = bloquer; }

void CReglementsEcran::ValiderPave() {
  if (CPaveNum* pave = m_frame.GetPaveNum()) pave->ArrondirValeur();
}

void CReglementsEcran::AfficherTotal() { m_frame.AfficherTotal(); }

void CReglementsEcran::AfficherTotalAfficheur() {
  if (const CRegisterSettings* settings = m_frame.GetTicket().GetSettings())
    TQLineDisplay(*settings).AfficherTotal(&m_frame.GetTicket().GetPiece());
}

void CReglementsEcran::AfficherReglement(const CReglementRecord& ligne, double rendu) {
  // The customer display shows the payment keyed or selected, with the
  // change to give back when there is some.
  const CRegisterSettings* settings = m_frame.GetTicket().GetSettings();
  if (!settings) return;
  SReglementAfficheur afficheur;
  afficheur.SetTotal(RecordGet<double>(static_cast<const uint8_t*>(m_frame.GetTicket().GetPiece().GetBuffer()), CPiece::kNetAPayer));
  afficheur.SetCode(ligne.m_strCode);
  afficheur.SetMontant(ligne.m_dMontant);
  afficheur.SetRendu(rendu > 0 ? rendu : 0);
  afficheur.SetLibelle(ligne.m_strLibelle);
  TQLineDisplay(*settings).AfficherReglementOuRendu(afficheur);
}

CCashDro* CReglementsEcran::GetCashDro() { return m_frame.GetCashDro(); }

QWidget* CReglementsEcran::Fenetre() { return &m_frame; }

bool CReglementsEcran::IsTicketRepris() { return m_frame.IsTicketRepris(); }

bool CReglementsEcran::IsModeFormation() { return m_frame.GetEtat().modeFormation; }

Chaine CReglementsEcran::CodeClient() {
  const std::vector<uint8_t>& client = m_frame.GetEtat().client;
  if (client.size() < size_t(CClient::kCode + CClient::kCodeSize)) return Chaine();
  return ChampTexte(client.data(), CClient::kCode, CClient::kCodeSize);
}

int CReglementsEcran::GenreFidelite() {
  const uint8_t* fidelite = m_frame.GetTicket().GetFidelite();
  if (RecordGet<uint16_t>(fidelite, dict::Fidelite::CodeFidelite.offset) == 0) return 0;
  return RecordGet<int32_t>(fidelite, dict::Fidelite::TypeGain.offset);
}

void CReglementsEcran::AbandonnerFidelite() { m_frame.GetTicket().SetFidelite(nullptr); }

bool CReglementsEcran::OuvrirTiroirBalance() {
  ILienBalance* balance = m_frame.GetTicket().GetBalance();
  return balance && balance->OuvrirTiroir();
}

bool CReglementsEcran::ChangerClient(const std::vector<uint8_t>& client) {
  if (client.size() < size_t(CClient::kCode + CClient::kCodeSize)) return false;
  SChangementClient changement;
  changement.code = ChampTexte(client.data(), CClient::kCode, CClient::kCodeSize);
  changement.verifierCompte = true;
  changement.garderRemises = true;
  return m_frame.GetTicket().ChangerClient(changement);
}

Chaine CReglementsEcran::NomClient() const {
  const std::vector<uint8_t>& client = m_frame.m_etat.client;
  if (client.size() < size_t(CClient::kNom + CClient::kNomSize)) return Chaine();
  return ChampTexte(client.data(), CClient::kNom, CClient::kNomSize);
}

Chaine CReglementsEcran::NomVendeur() const {
  const std::vector<uint8_t>& vendeur = m_frame.m_etat.vendeur;
  if (vendeur.size() < size_t(CRepresentant::kPrenom + CRepresentant::kPrenomSize)) return Chaine();
  Chaine nom = ChampTexte(vendeur.data(), CRepresentant::kNom, CRepresentant::kNomSize);
  nom += " ";
  nom += ChampTexte(vendeur.data(), CRepresentant::kPrenom, CRepresentant::kPrenomSize);
  return nom;
}
