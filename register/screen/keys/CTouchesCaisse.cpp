#include "register/screen/keys/CTouchesCaisse.h"

#include <QPointer>
#include <cstring>
#include <memory>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CRepresentant.h"
#include "device/CCashDrawer.h"
#include "dict/Client.h"
#include "register/payment/CEnCompteDlg.h"
#include "register/screen/CEcranVenteFrame.h"
#include "register/screen/TouchesFonctions.h"
#include "register/screen/keys/CReglementsEcran.h"
#include "register/screen/pads/CButtonForm.h"
#include "register/screen/pads/CButtonFormDivers.h"
#include "register/settings/CRegisterSettings.h"
#include "register/ticket/dialogs/CSelectionRappelTicket.h"
#include "register/till/COptionImpression.h"
#include "register/till/DevicesCaisse.h"
#include "register/touch/CXTPReportControlCaisse.h"
#include "reports/framework/ReportHelpers.h"
#include "trace/Vistrel.h"

namespace {

namespace tf = touches_fonctions;

}  // namespace

bool CTouchesCaisse::Executer(int commande) {
  CTicket& ticket = m_frame.m_Ticket;
  switch (commande) {
    case tf::kReglements: Reglements(); return true;
    case tf::kModeReglement1:
    case tf::kModeReglement2:
    case tf::kModeReglement3:
    case tf::kValidationTicket: ReglerParTouche(commande); return true;
    case tf::kEnCompte: EnCompte(); return true;
    case tf::kAvoir: ticket.ReglerParAvoir(); return true;
    case tf::kMettreEnAttente:
      if (m_frame.m_etat.ticketOuvert) ticket.MettreEnAttente(nullptr, true);
      return true;
    case tf::kRappelTicket: RappelTicket(); return true;
    case tf::kAnnulerTicket: ticket.NouveauTicket(true, false); return true;
    case tf::kOuvertureTiroir: OuvrirTiroir(); return true;
    case tf::kTare:
      if (ILienBalance* balance = ticket.GetBalance()) balance->Tare();
      return true;
    case tf::kVerrouiller: Verrouiller(); return true;
    case tf::kOptionsImpression: OptionsImpression(); return true;
    case tf::kAImprimer:
      m_frame.m_bImprimerTicket = !m_frame.m_bImprimerTicket;
      m_frame.SetToucheCochee(tf::kAImprimer, m_frame.m_bImprimerTicket);
      return true;
    case tf::kModeFormation: ModeFormation(); return true;
    case tf::kQuitter: m_frame.close(); return true;
    default: return false;
  }
}

void CTouchesCaisse::ReglerParTouche(int commande) {
  QPointer<CEcranVenteFrame> frame(&m_frame);
  m_frame.m_Ticket.ReglerParTouche(commande);
  if (!frame) return;
  if (ILienBalance* balance = m_frame.m_Ticket.GetBalance()) balance->FinVente();
}

// --- payments ------------------------------------------------------------------------------

void CTouchesCaisse::Reglements() {
  if (m_frame.m_grille.GetCount() == 0) return;
  CTicket& ticket = m_frame.m_Ticket;
  CPieceTemp& piece = ticket.GetPiece();
  piece.RecalcPiece(true);
  ticket.MAJPiedTicket();
  m_frame.m_bLecteursBloques = true;
  auto* e = static_cast<uint8_t*>(piece.GetBuffer());
  const double tauxSupp = RecordGet<double>(e, CPiece::kTauxRemiseSupp);
  const double tauxRemise = RecordGet<double>(e, CPiece::kTauxRemise);
  const double reste = piece.CalcResteAPayer();
  if (ILienBalance* balance = ticket.GetBalance()) balance->EnvoyerTotal(ticket.GetNbLignesArticles(), reste);
  m_frame.AfficherTotal();

  const bool repris = m_frame.m_etat.ticketRepris;
  QPointer<CEcranVenteFrame> frame(&m_frame);
  const SResultatReglements resultat = m_frame.m_reglementsEcran->Ouvrir(
      piece, repris ? CReglementsEcran::ReglementsEnregistres(piece) : std::vector<CReglementRecord>(), repris);
  if (resultat.IsValide()) {
    if (ticket.ReprendreReglements(resultat) && ticket.m_enregistrerPiece)
      ticket.m_enregistrerPiece(resultat.IsFacturette(), resultat.ticketEchange, false);
  } else if (!repris) {
    // Nothing the dialog keyed stays: the discounts and totals of before.
    e = static_cast<uint8_t*>(piece.GetBuffer());
    RecordPut<double>(e, CPiece::kTauxRemiseSupp, tauxSupp);
    RecordPut<double>(e, CPiece::kTauxRemise, tauxRemise);
    piece.CalcRemise(false, false);
    piece.CalcRemiseSupp();
    piece.CalcTotaux();
    piece.CalcResteAPayer();
    piece.Update();
    ticket.MAJListeTicket();
  }
  if (!frame) return;
  m_frame.m_bLecteursBloques = false;
  if (ILienBalance* balance = ticket.GetBalance()) balance->FinVente();
}

void CTouchesCaisse::EnCompte() {
  if (!m_frame.m_etat.ticketOuvert) return;
  CTicket& ticket = m_frame.m_Ticket;
  std::vector<uint8_t>& client = m_frame.m_etat.client;
  Chaine code;
  if (client.size() >= size_t(CClient::kCode + CClient::kCodeSize))
    code = ChampTexte(client.data(), CClient::kCode, CClient::kCodeSize);
  CEnCompteDlg dialogue(m_frame.GetPadFonctions() ? static_cast<QWidget*>(m_frame.GetPadFonctions()) : &m_frame,
                        code, ticket.GetSettings());
  if (dialogue.exec() != QDialog::Accepted) return;
  char cle[CClient::kCodeSize] = {};
  const Chaine choisi = dialogue.GetCodeClient();
  std::strncpy(cle, choisi.GetString(), sizeof cle - 1);
  CClient clients;
  if (clients.GetEqual(0, cle, sizeof cle) < 0) return;
  // The customer copy keeps its three bytes after the record.
  const std::vector<uint8_t> avant = client;
  const size_t taille = std::max<size_t>(client.size(), size_t(dict::Client::kSize));
  client.assign(taille, 0);
  std::memcpy(client.data(), clients.GetBuffer(), size_t(dict::Client::kSize));
  SChangementClient changement;
  changement.code = ChampTexte(client.data(), CClient::kCode, CClient::kCodeSize);
  changement.verifierCompte = true;
  // A customer the sale refuses (account blocked or over its limit) takes
  // nothing on account: the sale stays with its customer.
  if (!ticket.ChangerClient(changement)) {
    client = avant;
    return;
  }
  if (ticket.m_enregistrerPiece) ticket.m_enregistrerPiece(false, false, true);
}

// --- hold and recall -------------------------------------------------------------------

bool CTouchesCaisse::TicketEnCours() { return m_frame.TicketEnCours(false); }

void CTouchesCaisse::RappelTicket() {
  if (TicketEnCours()) return;
  CTicket& ticket = m_frame.m_Ticket;
  if (ticket.IsTestAuto()) return;
  CSelectionRappelTicket choix(&m_frame);
  if (choix.exec() != QDialog::Accepted || choix.GetPosition() < 0) return;
  std::unique_ptr<CPiece> table = choix.CreerTable();
  if (!table || table->RePos(choix.GetPosition()) < 0) return;
  // A held ticket reopened leaves the held tickets.
  if (ticket.OuvrirTicket(*table, Chaine()) && choix.GetType() == CSelectionRappelTicket::kEnAttente)
    table->DeleteOne(choix.GetPosition());
}

// --- the till ---------------------------------------------------------------------------

void CTouchesCaisse::OuvrirTiroir() {
  CTicket& ticket = m_frame.m_Ticket;
  const CRegisterSettings* settings = ticket.GetSettings();
  CCashDrawer* tiroir = settings ? GetCashDrawer(*settings, true) : nullptr;
  ILienBalance* balance = ticket.GetBalance();
  if (!tiroir && !balance) return;
  if (!m_frame.m_etat.ticketOuvert || ticket.GetNbLignes() == 0) {
    const Vistrel trace("CTouchesCaisse::OuvrirTiroir", kTraceTouches);
    Chaine texte;
    texte.Format("Ouverture du tiroir sans vente par le vendeur %s",
                 CEcranVenteFrame::CodeVendeur(m_frame.m_etat.vendeur).GetString());
    trace.Print(texte);
  }
  if (tiroir)
    tiroir->OpenDrawer();
  else
    balance->OuvrirTiroir();
}

void CTouchesCaisse::Verrouiller() { m_frame.VerrouillerEcran(); }

void CTouchesCaisse::OptionsImpression() {
  COptionImpression::Edit(m_frame.m_Ticket.m_OptionImpression, GetModelLibrary(), &m_frame);
}

void CTouchesCaisse::ModeFormation() {
  bool& formation = m_frame.m_etat.modeFormation;
  formation = !formation;
  {
    const Vistrel trace("CTouchesCaisse::ModeFormation", kTraceTouches);
    Chaine texte;
    texte.Format(formation ? "Début du mode formation par le vendeur %s" : "Fin du mode formation par le vendeur %s",
                 CEcranVenteFrame::CodeVendeur(m_frame.m_etat.vendeur).GetString());
    trace.Print(texte);
  }
  m_frame.MAJBoutonsFonctions();
  if (CXTPReportControlCaisse* grille = m_frame.m_ReportArticles) {
    grille->SetTrainingMode(formation);
    grille->viewport()->update();
  }
}
