#include "register/payment/CReglementsModele.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/ETimeStamp.h"
#include "base/StringText.h"
#include "business/catalogue/CCatalogueTables.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/parties/CClient.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Client.h"
#include "dict/Piece.h"
#include "dict/Societe.h"
#include "framework/dravik/EMessageBoxDlg.h"
#include "register/payment/CCaisseMessageBox.h"
#include "register/payment/CCashDro.h"
#include "register/payment/CEnCompteDlg.h"
#include "register/settings/CRegisterSettings.h"
#include "register/settings/RegisterSettingsNames.h"
#include "register/till/STotauxCaisse.h"
#include "trace/Vistrel.h"

namespace {

namespace PieceChamps = dict::Piece;
constexpr uint16_t kTraceTerminalReglements = 0x10;
// Company flags: cheques and bank cards above the amount still due.
constexpr int kChequeSuperieur = dict::Societe::Param.offset, kCarteSuperieure = dict::Societe::Param2.offset;
// Register tickets whose totals follow the current calculation rule.
constexpr int32_t kVersionRegleAncienne = 5677, kVersionRegle = 5969;

double MontantArrondi(double valeur, int decimales) {
  RoundToDecimals(valeur, decimales);
  return valeur;
}

double LireMontantPiece(const uint8_t* r, int offset) { return RecordGet<double>(r, offset); }
void EcrireMontantPiece(uint8_t* r, int offset, double valeur) { RecordPut<double>(r, offset, valeur); }

uint8_t* EntetePiece(CPiece& piece) { return static_cast<uint8_t*>(piece.GetBuffer()); }

bool RegleCalculCourante(const uint8_t* e) {
  const int32_t version = RecordGet<int32_t>(e, PieceChamps::VersionCreation.offset);
  return e[PieceChamps::TypePiece.offset] == 24 && (version == kVersionRegleAncienne || version >= kVersionRegle);
}

Chaine TexteChampReglement(const uint8_t* r, int offset, int taille) {
  return Chaine(reinterpret_cast<const char*>(r + offset),
                static_cast<int>(strnlen(reinterpret_cast<const char*>(r + offset), static_cast<size_t>(taille))));
}

}  // namespace

// --- CReglementRecord ------------------------------------------------------------

CReglementRecord::CReglementRecord(const Chaine& code, const Chaine& libelle, double montant, int decimales, int type,
                                   uint8_t familleBon, int32_t numero, const Chaine& commentaire,
                                   int32_t chequeARestituer)
    : m_strCode(code.Left(6)),
      m_strLibelle(libelle),
      m_strCommentaire(commentaire),
      m_dMontant(montant),
      m_nDecimales(decimales),
      m_nType(type),
      m_nFamilleBon(type == 15 ? familleBon : 0),
      m_nNumero(numero),
      m_nChequeARestituer(chequeARestituer) {}

Chaine CReglementRecord::TexteMontant() const {
  Chaine texte;
  texte.SetDouble(m_dMontant, m_nDecimales < 1 ? 0 : m_nDecimales);
  return texte;
}

// --- the host's defaults ------------------------------------------------------------

bool IReglementsHote::ChoisirClientEnCompte(Chaine& code, const CRegisterSettings* settings) {
  CEnCompteDlg dialogue(Fenetre(), code, settings);
  if (dialogue.exec() != CReglementsModele::kValide) return false;
  code = dialogue.GetCodeClient();
  return true;
}

double IReglementsHote::EspecesEnCaisse() {
  ETimeStamp maintenant;
  maintenant.SetCurrent(1);
  STotauxCaisse totaux;
  totaux.Calculer(maintenant);
  ETimeStamp nul;
  nul.SetNull();
  return STotauxCaisse::MontantInitial(Chaine(), nul) + totaux.Especes;
}

// --- the model ------------------------------------------------------------------------

CReglementsModele::CReglementsModele(CPiece& piece, const CRegisterSettings* settings, IReglementsHote* hote)
    : m_piece(piece), m_settings(settings), m_hote(hote ? hote : &m_hoteDefaut) {
  if (settings) m_bMonnaieTR = settings->GetBoolean(register_settings::kReglements, register_settings::kMonnaieTR);
}

int CReglementsModele::Decimales() const { return EAppServices::CurrentDecimals().amounts; }

int CReglementsModele::Demander(unsigned /*id*/, const Chaine& texte, int type) const {
  return MessageBoxCaisse(Fenetre(), texte, Chaine(), type);
}

void CReglementsModele::SetModificationReglements() {
  m_bModification = true;
  m_bReglementsModifiables = m_piece.PeutModifierReglements();
}

void CReglementsModele::Initialiser() {
  CalculerResteAPayer();
  m_bOffrirActif = !m_bModification && m_reglements.empty();
  m_bPartageActif = !m_bModification && m_reglements.empty();
  // A ticket taken back: the mode buttons wait for one payment selected.
  m_bBoutonsModesActifs = !m_bModification;
  SelectionnerDernierReglement();
}

void CReglementsModele::Reste() {
  m_dSaisie = m_dResteAPayer != 0 ? m_dResteAPayer : -m_dRenduMonnaie;
  RoundToDecimals(m_dSaisie, Decimales());
}

bool CReglementsModele::AccepterRendu(double montant) const {
  const int decimales = Decimales();
  const double caisse = MontantArrondi(m_hote->EspecesEnCaisse(), decimales);
  if (MontantArrondi(montant, decimales) <= caisse) return true;
  Chaine texte;
  texte.Format(Texte(kMsgFondInsuffisant).GetString(), decimales, caisse, m_strDevise.GetString(), decimales,
               MontantArrondi(montant, decimales), m_strDevise.GetString());
  return Demander(kMsgFondInsuffisant, texte, int(EMessageBoxDlg::kYesNo) | EMessageBoxDlg::kIconWarning) ==
         EMessageBoxDlg::kIdYes;
}

void CReglementsModele::AjouterReglement(const Chaine& code) {
  CModeRegl modes;
  char cle[CModeRegl::kTailleCode] = {};
  code.CopyToBuffer(cle, sizeof cle, 0);
  // A mode that is gone (a key left on a deleted mode) adds nothing.
  if (code.IsEmpty() || modes.GetEqual(0, cle, sizeof cle) < 0) return;
  const auto* mode = static_cast<const uint8_t*>(modes.GetBuffer());
  const int type = mode[CModeRegl::kNature];
  m_nChequeARestituer = -1;

  if (m_bModification) {
    // Only one payment of a kind that carries no document of its own, to
    // such a kind: a voucher or credit note keeps its line.
    if (!m_bReglementsModifiables || !m_bBoutonsModesActifs || m_selection.size() != 1 || type == kBonAchat ||
        type == kAvoir)
      return;
    CReglementRecord& ligne = m_reglements[static_cast<size_t>(m_selection.front())];
    ligne.m_strCode = code.Left(6);
    ligne.m_strLibelle = TexteChampReglement(mode, CModeRegl::kLibelle, CModeRegl::kTailleLibelle);
    ligne.m_nType = type;
    return;
  }

  bool collecte = false;
  CCashDro* machine = m_bReglementsPartage ? nullptr : m_hote->GetCashDro();
  if (type == kEspeces && machine && machine->IsDisponible()) {
    double montant = 0;
    switch (machine->EncaisserTicket(m_dResteAPayer, Decimales(), montant, Fenetre())) {
      case CCashDro::kAbandon:
        return;
      case CCashDro::kPaye:
        collecte = true;
        break;
      case CCashDro::kSaisir:
        break;
    }
    m_dSaisie = montant;
  }
  AjouterSaisie(code, mode, collecte);
}

void CReglementsModele::AjouterSaisie(const Chaine& code, const uint8_t* mode, bool collecte) {
  const int type = mode[CModeRegl::kNature];
  const int decimales = Decimales();
  RoundToDecimals(m_dSaisie, decimales);
  // Nothing keyed takes what is still due; a share of the split that
  // rounds to nothing stays nothing.
  if (m_dSaisie == 0 && !m_bReglementsPartage) Reste();
  if (m_dSaisie == 0) return;

  if (m_dSaisie < 0) {
    if (type != kCheque && type != kCarte && type != kEspeces) return;
    if (type == kEspeces && !AccepterRendu(-m_dSaisie)) return;
    if (type == kCheque) {
      CPaiement paiements;
      const Chaine client = TexteChampReglement(EntetePiece(m_piece), CPiece::kCodeTiers, CPiece::kTailleCodeTiers);
      const long pos =
          paiements.ChercherChequeARestituer(-m_dSaisie, client.GetString(), m_strDevise, false, 0, Fenetre());
      m_nChequeARestituer = pos >= 0 ? static_cast<int>(pos) : -1;
    }
  } else if (m_dSaisie > m_dResteAPayer && (type == kCheque || type == kCarte || type == kTitreRestaurant ||
                                            type == kChequeVacances)) {
    // A voucher above what is due is taken only when its excess is given
    // back as change; the shop would otherwise keep money that is neither
    // a sale nor a movement of the till.
    const uint8_t* societe = EAppServices::CurrentSocieteRecord();
    const bool permis = type == kCheque || type == kCarte
                            ? societe && societe[type == kCheque ? kChequeSuperieur : kCarteSuperieure] != 0
                            : m_bMonnaieTR || m_bReglementsPartage;
    if (!permis) {
      Chaine texte;
      texte.Format(Texte(kMsgSuperieurReste).GetString(), CModeRegl::LibelleNature(static_cast<uint8_t>(type)).GetString());
      Demander(kMsgSuperieurReste, texte, int(EMessageBoxDlg::kOk) | EMessageBoxDlg::kIconWarning);
      return;
    }
  }

  if (type == kCarte && !m_bReglementsPartage) {
    Vistrel trace("CReglementsDlg::AjouterReglement", kTraceTerminalReglements);
    const int caisse = EAppServices::Get() ? EAppServices::Get()->GetCodeCaisse().ToInt() : 0;
    Chaine ligne;
    ligne.Format("CAttenteTPEDlg(%5.2f, %d)...", m_dSaisie, caisse);
    const int resultat = m_hote->AutoriserCarte(m_dSaisie, caisse);
    if (resultat == IReglementsHote::kSansTerminal) {
      trace.Print(Chaine("GetCreditAuthorizationTerminal() failed"));
    } else {
      trace.Print(ligne);
      if (resultat == IReglementsHote::kAnnule) {
        trace.Print(Chaine("CAttenteTPEDlg Cancelled"));
        return;
      }
      trace.Print(Chaine("CAttenteTPEDlg Succeeded"));
    }
  }

  Chaine commentaire;
  if (m_nChequeARestituer != -1)
    commentaire = kRestitutionCheque;
  else if (type == kCheque && m_dSaisie < 0)
    commentaire = kChequeAuClient;

  m_reglements.emplace_back(code, TexteChampReglement(mode, CModeRegl::kLibelle, CModeRegl::kTailleLibelle), m_dSaisie,
                            decimales, type, 0, 0, commentaire, m_nChequeARestituer);
  CalculerResteAPayer();
  // The payment keyed is the one selected, and the customer display shows it.
  m_selection = {static_cast<int>(m_reglements.size()) - 1};
  OnSelectionReglement();
  m_bOffrirActif = false;
  Effacer();
  m_bPartageActif = false;
  if (collecte && !m_bReglementsPartage) m_nResultat = Valider(false);
}

void CReglementsModele::AjouterLigne(const CReglementRecord& ligne) {
  m_reglements.push_back(ligne);
  CalculerResteAPayer();
  m_bOffrirActif = false;
  m_bPartageActif = false;
}

void CReglementsModele::SupprimerReglements() {
  std::vector<int> selection = m_selection;
  for (int index : selection) {
    const CReglementRecord& ligne = m_reglements[static_cast<size_t>(index)];
    if (ligne.m_nType == kBonAchat || ligne.m_nType == kAvoir) m_hote->LibererBon(ligne);
  }
  // Removed from the end, so that the other indexes stay.
  std::sort(selection.begin(), selection.end(), std::greater<>());
  selection.erase(std::unique(selection.begin(), selection.end()), selection.end());
  for (int index : selection) m_reglements.erase(m_reglements.begin() + index);
  m_selection.clear();
  CalculerResteAPayer();
  if (m_reglements.empty()) m_bOffrirActif = !m_bModification;
  if (!m_reglements.empty())
    m_selection = {static_cast<int>(m_reglements.size()) - 1};
  else
    m_hote->AfficherTotalAfficheur();
  m_bPartageActif = !m_bModification && m_reglements.empty();
}

void CReglementsModele::AjouterReglementsPartage(const std::vector<SReglementPartage>& entrees) {
  const int decimales = Decimales();
  m_bReglementsPartage = true;
  for (const SReglementPartage& entree : entrees) {
    m_bPartieAvecRendu = entree.rendu != 0;
    const double recu = MontantArrondi(entree.recu, decimales);
    if (entree.quantite > 0) {
      // Each payment its rounded share, the last one what remains, so that
      // they add up to what the part received.
      const double part = MontantArrondi(recu / entree.quantite, decimales);
      for (int i = 0; i < entree.quantite; ++i) {
        m_dSaisie = i + 1 < entree.quantite ? part : MontantArrondi(recu - part * (entree.quantite - 1), decimales);
        AjouterReglement(entree.code);
        Effacer();
      }
    } else {
      m_dSaisie = recu;
      AjouterReglement(entree.code);
      Effacer();
    }
    m_bPartieAvecRendu = false;
  }
  m_bReglementsPartage = false;
  SelectionnerDernierReglement();
}

void CReglementsModele::Selectionner(const std::vector<int>& lignes) {
  m_selection.clear();
  for (int index : lignes)
    if (index >= 0 && index < static_cast<int>(m_reglements.size())) m_selection.push_back(index);
  OnSelectionReglement();
}

void CReglementsModele::OnSelectionReglement() {
  const CReglementRecord* premiere = nullptr;
  if (!m_selection.empty()) premiere = &m_reglements[static_cast<size_t>(*std::min_element(m_selection.begin(), m_selection.end()))];
  if (m_bModification && m_bReglementsModifiables) {
    const int type = premiere ? premiere->m_nType : -1;
    m_bBoutonsModesActifs = m_selection.size() == 1 &&
                            (type == kCheque || type == kCarte || type == kEspeces || type == kTitreRestaurant);
  }
  if (premiere) m_hote->AfficherReglement(*premiere, m_dRenduMonnaie > 0 ? m_dRenduMonnaie : 0);
}

void CReglementsModele::SelectionnerDernierReglement() {
  if (m_reglements.empty()) {
    m_hote->AfficherTotalAfficheur();
    return;
  }
  if (m_selection.empty()) m_selection = {static_cast<int>(m_reglements.size()) - 1};
  OnSelectionReglement();
}

void CReglementsModele::CalculerResteAPayer() {
  const int decimales = Decimales();
  m_bRenduVisible = false;
  m_bLibelleResteVisible = false;
  uint8_t* e = EntetePiece(m_piece);
  double reste = LireMontantPiece(e, CPiece::kResteAPayer);
  if (reste == 0) reste = m_piece.CalcNetAPayer();
  for (const CReglementRecord& ligne : m_reglements) reste -= ligne.m_dMontant;
  RoundToDecimals(reste, decimales);
  const bool bonsSeuls = !m_reglements.empty() && std::all_of(m_reglements.begin(), m_reglements.end(),
                                                              [](const CReglementRecord& l) { return l.m_nType == kBonAchat; });
  if (bonsSeuls && reste < 0) reste = 0;
  m_dResteAPayer = reste;
  const bool negatif = reste < 0;
  CalculerRenduMonnaie();
  if (negatif)
    m_bRenduVisible = m_dRenduMonnaie != 0 && (!m_bModification || LireMontantPiece(e, CPiece::kRenduMonnaie) != 0);
  m_bLibelleResteVisible = m_dResteAPayer != 0;
  m_hote->AfficherTotal();
}

void CReglementsModele::CalculerRenduMonnaie() {
  const int decimales = Decimales();
  double rendable = 0;
  for (const CReglementRecord& ligne : m_reglements)
    if (ligne.m_nType == kEspeces || (m_bMonnaieTR && (ligne.m_nType == kTitreRestaurant || ligne.m_nType == kChequeVacances)))
      rendable += ligne.m_dMontant;
  RoundToDecimals(rendable, decimales);
  m_dRenduMonnaie = 0;
  if ((!m_bReglementsPartage || m_bPartieAvecRendu) && m_dResteAPayer < 0 && rendable > 0) {
    const double excedent = -m_dResteAPayer;
    m_dRenduMonnaie = excedent;
    m_dResteAPayer = 0;
    if (rendable < excedent) {
      m_dRenduMonnaie = rendable;
      m_dResteAPayer = MontantArrondi(rendable - excedent, decimales);
    }
  }
}

// --- footer discounts --------------------------------------------------------------

void CReglementsModele::AppliquerRemise(Remise remise) {
  uint8_t* e = EntetePiece(m_piece);
  e[PieceChamps::RemiseTTC.offset] = remise == Remise::HT ? 0 : 1;
  if (remise == Remise::HT)
    m_dTauxRemiseTTC = m_dMontantRemiseTTC = 0;
  else
    m_dTauxRemiseHT = m_dMontantRemiseHT = 0;

  const int genre = m_hote->GenreFidelite();
  if (!m_hote->IsModeFormation() && (genre == 1 || genre == 3)) {
    switch (Demander(kMsgRemiseFidelite, Texte(kMsgRemiseFidelite),
                     int(EMessageBoxDlg::kYesNoCancel) | EMessageBoxDlg::kIconQuestion)) {
      case EMessageBoxDlg::kIdCancel:
        return;
      case EMessageBoxDlg::kIdNo:
        m_hote->AbandonnerFidelite();
        e = EntetePiece(m_piece);
        RecordPut<int16_t>(e, PieceChamps::FideliteUtilisee.offset, 0);
        EcrireMontantPiece(e, PieceChamps::BaseFid.offset, 0);
        break;
      default:
        break;
    }
  }

  const double paye = m_piece.CalcResteAPayer() - m_dResteAPayer;
  e = EntetePiece(m_piece);
  const bool courante = RegleCalculCourante(e);
  EcrireMontantPiece(e, PieceChamps::TauxRemiseSupp.offset, 0);
  EcrireMontantPiece(e, PieceChamps::MontantRemiseSupp.offset, 0);
  e[PieceChamps::RemiseEnMontant.offset] = 0;
  e[PieceChamps::RemiseSuppEnMontant.offset] = 0;
  if (remise == Remise::MontantTTC) e[PieceChamps::RemiseTTCEnMontant.offset] = 0;

  // The rate, or for "Rem TTC" the amount, as keyed; on tickets of the
  // current rule rounded, the amount flag telling which one was keyed.
  const bool enMontant = remise == Remise::MontantTTC;
  double valeur = m_dSaisie;
  if (courante) {
    e[PieceChamps::RemiseTTCEnMontant.offset] = enMontant ? 1 : 0;
    const EAppServices::Decimals& decimales = EAppServices::CurrentDecimals();
    RoundToDecimals(valeur, enMontant ? decimales.amounts : decimales.rates);
  }
  EcrireMontantPiece(e, enMontant ? PieceChamps::MontantRemiseTTC.offset : PieceChamps::TauxRemise.offset, valeur);
  switch (remise) {
    case Remise::HT:
      m_dTauxRemiseHT = valeur;
      m_dMontantRemiseHT = m_piece.CalcRemise(false, true);
      break;
    case Remise::TTC:
      m_dTauxRemiseTTC = valeur;
      m_dMontantRemiseTTC = m_piece.CalcRemiseTTC(false);
      break;
    case Remise::MontantTTC:
      m_dMontantRemiseTTC = valeur;
      m_piece.CalcTauxRemiseTTC();
      m_dTauxRemiseTTC = LireMontantPiece(EntetePiece(m_piece), PieceChamps::TauxRemise.offset);
      break;
  }
  m_piece.CalcTotaux();
  m_dResteAPayer = m_piece.CalcResteAPayer() - paye;
  if (remise == Remise::MontantTTC && courante) {
    m_piece.RecalculLignes(nullptr, nullptr, false, false, 1, true);
    m_piece.CalcResteAPayer();
  }
  Effacer();
  SelectionnerDernierReglement();
  CalculerResteAPayer();
}

int CReglementsModele::OffrirTicket() {
  int nature = 0;
  CNaturesOffres natures;
  if (natures.GetFirst(0) >= 0 && !m_hote->ChoisirNatureOffre(nature)) return 0;
  if (!m_hote->OffrirTicket(nature)) return 0;
  m_nResultat = kValide;
  return kValide;
}

// --- validation ------------------------------------------------------------------------

bool CReglementsModele::ControlerValidation() {
  if (m_hote->IsTicketRepris()) {
    m_hote->DemanderCodePostal();
    return true;
  }
  const uint8_t* e = EntetePiece(m_piece);
  const bool enCompte = m_dResteAPayer > 0 ||
                        (LireMontantPiece(e, CPiece::kNetAPayer) < 0 && m_dResteAPayer < 0 && m_hote->GenreFidelite() != 3 &&
                         LireMontantPiece(e, PieceChamps::TotalTTCBrut.offset) < LireMontantPiece(e, PieceChamps::MontantRemiseTTC.offset));
  if (enCompte) {
    if (Demander(kMsgMettreEnCompte, Texte(kMsgMettreEnCompte), int(EMessageBoxDlg::kYesNo) | EMessageBoxDlg::kIconWarning) !=
        EMessageBoxDlg::kIdYes)
      return false;
    Chaine code = m_hote->CodeClient();
    if (!m_hote->ChoisirClientEnCompte(code, m_settings)) return false;
    CClient clients;
    char cle[CClient::kCodeSize] = {};
    code.CopyToBuffer(cle, sizeof cle, 0);
    if (clients.GetEqual(0, cle, sizeof cle) < 0) return false;
    const auto* c = static_cast<const uint8_t*>(clients.GetBuffer());
    if (!m_hote->ChangerClient(std::vector<uint8_t>(c, c + dict::Client::kSize))) return false;
    m_hote->AfficherTotal();
    return true;
  }
  if (m_dRenduMonnaie == 0) {
    if (m_dResteAPayer < 0) {
      m_bNouvelAvoir = std::any_of(m_reglements.begin(), m_reglements.end(),
                                   [](const CReglementRecord& l) { return l.m_nType == kAvoir; });
      if (m_bNouvelAvoir)
        m_bNouvelAvoir = Demander(kMsgNouvelAvoir, Texte(kMsgNouvelAvoir),
                                  int(EMessageBoxDlg::kYesNo) | EMessageBoxDlg::kIconQuestion) == EMessageBoxDlg::kIdYes;
    }
  } else {
    if (!AccepterRendu(m_dRenduMonnaie)) return false;
    double especes = 0, titres = 0, vacances = 0;
    for (const CReglementRecord& ligne : m_reglements) {
      if (ligne.m_nType == kEspeces) especes += ligne.m_dMontant;
      if (ligne.m_nType == kTitreRestaurant || ligne.m_nType == kBonAchat) titres += ligne.m_dMontant;
      if (ligne.m_nType == kChequeVacances) vacances += ligne.m_dMontant;
    }
    const int decimales = Decimales();
    const double tous = MontantArrondi(especes + titres + vacances, decimales);
    double rendable = MontantArrondi(especes, decimales);
    if (m_bMonnaieTR)
      rendable = tous;
    else if (tous < m_dRenduMonnaie)
      return false;
    if (rendable < m_dRenduMonnaie && (!m_bReglementsPartage || m_bPartieAvecRendu)) m_dRenduMonnaie = rendable;
  }
  m_hote->DemanderCodePostal();
  return true;
}

int CReglementsModele::Valider(bool facturette) {
  if (!ControlerValidation()) return 0;
  m_nResultat = facturette ? kFacturette : kValide;
  return m_nResultat;
}

int CReglementsModele::Annuler() {
  if (!m_hote->IsTicketRepris())
    for (const CReglementRecord& ligne : m_reglements)
      if (ligne.m_nType == kBonAchat || ligne.m_nType == kAvoir) m_hote->LibererBon(ligne);
  m_nResultat = kAnnule;
  return kAnnule;
}

// --- CRemisesPiedSauvees ------------------------------------------------------------

CRemisesPiedSauvees::CRemisesPiedSauvees(const CPiece& piece) {
  const auto* e = static_cast<const uint8_t*>(piece.GetBuffer());
  m_entete.assign(e, e + CPiece::kTailleRecord);
}

void CRemisesPiedSauvees::Restaurer(CPiece& piece) const {
  auto* e = static_cast<uint8_t*>(piece.GetBuffer());
  const bool lignes = RegleCalculCourante(e) && e[PieceChamps::RemiseTTCEnMontant.offset];
  std::memcpy(e, m_entete.data(), m_entete.size());
  if (!lignes) return;
  // The lines were computed with the discount keyed: again without it,
  // then the header exactly as it was.
  piece.RecalculLignes(nullptr, nullptr, false, false, 1, true);
  e = static_cast<uint8_t*>(piece.GetBuffer());
  std::memcpy(e, m_entete.data(), m_entete.size());
}
