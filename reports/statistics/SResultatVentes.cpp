// The sales result: the tickets of the period through the register's key
// or the key of all tickets, summed ticket by ticket.
#include "reports/statistics/SResultatVentes.h"

#include <cstring>
#include <vector>

#include "business/company/CIDCaisse.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/catalogue/RecordBytes.h"
#include "dict/Piece.h"
#include "dict/ResultatVentes.h"
#include "reports/statistics/ActiviteCaisse.h"
#include "ui/controls/CProgressDlg.h"

namespace {
constexpr uint8_t kFacture = 23;
}  // namespace

SResultatVentes::Issue SResultatVentes::Calculer(IProgressDlg* progression) {
  const Resultat vide{.Debut = m_resultat.Debut, .Fin = m_resultat.Fin, .Caisse = m_resultat.Caisse};
  m_resultat = vide;
  CPieceFiltreDate pieces;
  const int cle = SelectionnerTickets(pieces, m_resultat.Caisse, m_resultat.Debut, m_resultat.Fin);
  auto* dialogue = dynamic_cast<CProgressPrintDlg*>(progression);
  bool annule = false, unTicket = false;
  Resultat& r = m_resultat;
  for (long pos = pieces.GetFirst(cle); pos >= 0 && !annule; pos = pieces.GetNext()) {
    unTicket = true;
    if (progression && progression->IsCancelled()) annule = true;
    const auto* p = static_cast<const uint8_t*>(pieces.GetBuffer());
    if (dialogue) {
      dialogue->SetActionText(Chaine());
      dialogue->SetDetailText(Chaine(reinterpret_cast<const char*>(p + CPiece::kTitrePiece),
                                     strnlen(reinterpret_cast<const char*>(p + CPiece::kTitrePiece), CPiece::kTailleTitrePiece)));
    }
    if (p[CPiece::kTypeTransfert] == kFacture) continue;
    // The header as read: summing the lines recomputes their extensions.
    const std::vector<uint8_t> entete(p, p + pieces.GetSizeBuffer());
    const CPiece::TotauxTicket t = pieces.CumulerLignes();
    p = entete.data();
    r.VentesTTC += RecordGet<double>(p, CPiece::kNetAPayer) - t.MontantBonsAchat;
    r.VentesHT += RecordGet<double>(p, dict::Piece::TotalHTNetPort.offset) - t.MontantBonsAchat;
    r.RemisesHorsPromo += t.RemiseHorsPromo;
    r.RemisesPromo += t.RemisePromo;
    r.BaseFidelite += t.MontantFidelite;
    // The three amounts that follow the ticket's total incl. tax.
    r.AutresMontants += RecordGet<double>(p, CPiece::kNetAPayer + 8) + RecordGet<double>(p, CPiece::kNetAPayer + 16) +
                        RecordGet<double>(p, CPiece::kNetAPayer + 24);
    if (t.QteVendue != 0 || t.QteRetournee != 0)
      ++r.NbVentes;
    else
      ++r.NbSansQuantite;
    r.QteHorsFidelite += t.QteVendue - t.QteFidelite;
    r.QteFidelite += t.QteFidelite;
    r.QteRetournee += t.QteRetournee;
    r.AvoirsEmis += t.AvoirsEmis;
    r.AvoirsUtilises += t.AvoirsUtilises;
    r.BonsAchatVendus += t.MontantBonsAchat;
    r.BonsAchatUtilises += t.ReglBonsAchat;
  }
  if (annule) return Issue::Annule;
  if (!unTicket) return Issue::Rien;
  if (r.NbVentes != 0) {
    r.PanierMoyen = r.VentesTTC / r.NbVentes;
    r.QteMoyenne = r.QteHorsFidelite / r.NbVentes;
  }
  return Issue::Imprimer;
}

std::vector<uint8_t> SResultatVentes::Enregistrement() const {
  namespace R = dict::ResultatVentes;
  std::vector<uint8_t> e(R::kSize, 0);
  const Resultat& r = m_resultat;
  uint8_t* p = e.data();
  RecordPut<sDate>(p, R::DateDebut.offset, r.Debut);
  RecordPut<sDate>(p, R::DateFin.offset, r.Fin);
  RecordPut<double>(p, R::VentesTTC.offset, r.VentesTTC);
  RecordPut<double>(p, R::VentesHT.offset, r.VentesHT);
  RecordPut<double>(p, R::RemisesHorsPromo.offset, r.RemisesHorsPromo);
  RecordPut<double>(p, R::RemisesPromo.offset, r.RemisesPromo);
  RecordPut<double>(p, R::BaseFidelite.offset, r.BaseFidelite);
  RecordPut<double>(p, R::AutresMontants.offset, r.AutresMontants);
  RecordPut<uint32_t>(p, R::NbVentes.offset, r.NbVentes);
  RecordPut<int16_t>(p, R::NbSansQuantite.offset, r.NbSansQuantite);
  RecordPut<double>(p, R::QteHorsFidelite.offset, r.QteHorsFidelite);
  RecordPut<double>(p, R::QteFidelite.offset, r.QteFidelite);
  RecordPut<double>(p, R::QteRetournee.offset, r.QteRetournee);
  RecordPut<double>(p, R::AvoirsEmis.offset, r.AvoirsEmis);
  RecordPut<double>(p, R::AvoirsUtilises.offset, r.AvoirsUtilises);
  RecordPut<double>(p, R::BonsAchatVendus.offset, r.BonsAchatVendus);
  RecordPut<double>(p, R::BonsAchatUtilises.offset, r.BonsAchatUtilises);
  RecordPut<double>(p, R::PanierMoyen.offset, r.PanierMoyen);
  RecordPut<double>(p, R::QteMoyenne.offset, r.QteMoyenne);
  RecordPut<int32_t>(p, R::Caisse.offset, r.Caisse);
  return e;
}
