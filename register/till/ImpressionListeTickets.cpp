// The reprint of the tickets chosen in the ticket list, through the ticket
// print dialog: on the ticket printer or with a page model.
#include <QEventLoop>
#include <QTimer>
#include <memory>

#include "base/StringText.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "device/CDevice.h"
#include "device/CDeviceFactory.h"
#include "device/CPOSPrinter.h"
#include "device/config/CDevicesConfiguration.h"
#include "dict/Piece.h"
#include "dict/PieceFO.h"
#include "framework/plandor/CompositeDoc.h"
#include "framework/plandor/ObjLib.h"
#include "register/till/CListeTickets.h"
#include "register/till/CPrintTicketDlg.h"
#include "register/till/DevicesCaisse.h"
#include "register/till/ImpressionRecus.h"
#include "reports/documents/SPrintPiece.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/SPrintOption.h"

namespace impression_liste_tickets {
namespace {

constexpr const char* kFamilleTicket = "Ticket";
constexpr const char* kFamilleAttente = "Ticket en attente";
constexpr int kPauseMs = 500;

void Pause(const CListeTickets::SImpression& impression) {
  if (impression.pause) {
    impression.pause();
    return;
  }
  QEventLoop boucle;
  QTimer::singleShot(kPauseMs, &boucle, &QEventLoop::quit);
  boucle.exec();
}

// The dialog's ticket printer from the factory, opened, without the
// loading window and without joining its cache (the one already cached, if
// any). A printer that failed is tried again once its retry interval
// passed; one configured and not reached is told, with what it said.
CPOSPrinter* PrendreImprimante(const CPrintTicketDlg& dialogue) {
  const DeviceKey cle = LireCleConfiguree(dialogue.m_imprimanteTicket.ToString());
  if (!cle.IsUsable()) return nullptr;
  CDeviceFactory* fabrique = CDeviceFactory::GetFactory().Get();
  CDevice* appareil = nullptr;
  Chaine raison;
  {
    CDeviceErrorScope erreurs;
    appareil = OpenConfiguredDevice(cle, false, true);
    raison = erreurs.Text();
  }
  auto* imprimante = dynamic_cast<CPOSPrinter*>(appareil);
  if (!imprimante && appareil && !fabrique->IsDeviceInCache(appareil)) delete appareil;
  if (!appareil) SignalerNonImprime(Chaine(), cle, raison);
  return imprimante;
}

// The cached printer leaves the factory; another one is ours to delete.
void RendreImprimante(CPOSPrinter* imprimante) {
  if (!imprimante) return;
  CDeviceFactory* fabrique = CDeviceFactory::GetFactory().Get();
  if (fabrique->IsDeviceInCache(imprimante))
    fabrique->RemoveDevice(imprimante);
  else
    delete imprimante;
}

int SurImprimanteTicket(CPrintTicketDlg& dialogue, SPrintTicket& requete, const std::vector<long>& positions,
                        bool attente, const CRegisterSettings* settings, const CListeTickets::SImpression& impression) {
  if (!settings) return 0;
  std::unique_ptr<CPiece> pieces = attente ? std::make_unique<CPieceFO>() : std::make_unique<CPiece>();
  const CDevicesConfiguration configuration(false);
  CPOSPrinter* imprimante = PrendreImprimante(dialogue);
  if (!imprimante) return 0;
  const bool partagee = configuration.isPrinterShared(imprimante);
  int imprimes = 0;
  for (size_t i = 0; i < positions.size(); ++i) {
    if (!imprimante) imprimante = PrendreImprimante(dialogue);
    if (!imprimante) break;
    if (pieces->RePos(positions[i]) >= 0) {
      requete.piece = pieces.get();
      requete.reglages = settings;
      // As one ticket, only the last one ends.
      requete.fin = !dialogue.IsUnSeulTicket() || i + 1 == positions.size() ? 1 : 0;
      if (imprimante->PrintReceipt(&requete, attente ? &PrintTicketAttenteDeviceCbk : &PrintTicketDeviceCbk,
                                   attente ? &PrintTicketAttenteInitCbk : &PrintTicketInitCbk))
        ++imprimes;
    }
    if (partagee) {
      // Another station may claim it between two tickets.
      RendreImprimante(imprimante);
      imprimante = nullptr;
    } else if (i + 1 < positions.size()) {
      Pause(impression);
    }
  }
  // Kept for the run, it goes with it unless the factory keeps it.
  if (imprimante && !CDeviceFactory::GetFactory().Get()->IsDeviceInCache(imprimante)) delete imprimante;
  return imprimes;
}

int SurPage(CPrintTicketDlg& dialogue, SPrintTicketQuilvex& modele, const std::vector<long>& positions, bool attente,
            const CRegisterSettings* settings, int commande) {
  const Chaine titre = dialogue.GetCaption();
  if (!PrepareTempOutput(modele, commande, titre, false)) return 0;
  Chaine chemin = modele.GetModelPath();
  if (ObjLib* bibliotheque = GetModelLibrary(); bibliotheque && !dialogue.GetModeleWin().IsEmpty()) {
    const Chaine trouve = bibliotheque->GetPath(modele.GetModelFamily(), dialogue.GetModeleWin());
    if (!trouve.IsEmpty()) chemin = trouve;
  }
  if (chemin.IsEmpty()) return 0;
  CompositeDoc composite(titre);
  composite.StartNew();
  composite.LockAll();
  int imprimes = 0;
  for (const long position : positions) {
    // The engine owns each ticket's provider.
    auto* provider = new SPrintTicketQuilvex;
    provider->positionPiece = position;
    provider->idTablePiece = attente ? dict::PieceFO::kTableId : dict::Piece::kTableId;
    provider->reglages = settings;
    provider->SetModelFamily(modele.GetModelFamily());
    provider->SetModelName(dialogue.GetModeleWin());
    provider->SetModelPath(chemin);
    provider->SetOutputKind(modele.GetOutputKind());
    provider->SetPrinterId(modele.GetPrinterId());
    provider->SetPrefOutputPathName(modele.GetPrefOutputPathName());
    provider->SetTitle(titre);
    provider->SetDocumentTitle(titre);
    provider->m_outputCommand = commande;
    if (!PrintReport(titre, attente ? &PrintTicketAttenteReportCbk : &PrintTicketReportCbk, provider, &composite,
                     commande))
      break;
    ++imprimes;
  }
  composite.UnlockAll();
  composite.Close();
  return imprimes;
}

}  // namespace
}  // namespace impression_liste_tickets

namespace ILT = impression_liste_tickets;

int CListeTickets::Imprimer(const std::vector<long>& positions, bool attente, const CRegisterSettings* settings,
                            const SImpression& impression, QWidget* parent, int* imprimes) {
  if (imprimes) *imprimes = 0;
  if (positions.empty()) return 0;
  SPrintTicketQuilvex modele;
  modele.SetModelFamily(DocumentFamilyName(TypePiece::kTicketCaisse, true, false) + (attente ? " en attente" : ""));
  SPrintTicket requete;
  requete.family = attente ? ILT::kFamilleAttente : ILT::kFamilleTicket;
  int commande = 0;
  int sortis = 0;
  {
    CPrintTicketDlg dialogue(&modele, &requete, attente, parent);
    dialogue.SetCaption(Texte(liste_tickets::IDS_IMPRESSION_TICKET));
    if (impression.executerDialogue) {
      commande = impression.executerDialogue(dialogue);
    } else {
      dialogue.exec();
      commande = dialogue.GetOutputCommand();
    }
    if (commande != CPrintTicketDlg::IDC_IMPRIMER && commande != CPrintTicketDlg::IDC_SORTIE &&
        commande != CPrintTicketDlg::IDC_PDF)
      return 0;
    sortis = dialogue.UtiliseImprimanteTicket()
                 ? ILT::SurImprimanteTicket(dialogue, requete, positions, attente, settings, impression)
                 : ILT::SurPage(dialogue, modele, positions, attente, settings, commande);
  }
  if (imprimes) *imprimes = sortis;
  return commande;
}
