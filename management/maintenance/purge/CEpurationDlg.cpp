#include "management/maintenance/purge/CEpurationDlg.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <cstring>

#include "base/StringText.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "framework/qt/QtText.h"
#include "reports/documents/PrintDocumentList.h"
#include "ui/browse/IListeRafraichissable.h"
#include "ui/controls/EStepCtrl.h"

namespace {

enum : unsigned {
  kEpurVentes = 4934,     // "Pièces de ventes"
  kEpurAchats = 4935,     // "Pièces d'achats"
  kEpurStock = 5956,      // "Pièces de stock"
  kEpurPaiements = 4828,  // "Paiements"
};

using Sel = EpurationSelection;

// Document types and their stock kinds that go without a transfer state.
bool EpurSansTransfert(uint8_t type) { return type == 13 || type == 25 || type == 26 || type == 27; }

SGNumeros EpurIdentite(const uint8_t* bytes) {
  SGNumeros id;
  std::memcpy(id.prefix, bytes, 3);
  std::memcpy(&id.number, bytes + 4, sizeof id.number);
  return id;
}

// The first and the last kind chosen of `first`..`last` (Sorte), as the
// document types bounding the pass; false when none is chosen.
bool EpurBornes(const Sel& s, int first, int last, uint8_t& from, uint8_t& to) {
  int a = -1, b = -1;
  for (int i = first; i <= last; ++i)
    if (s.m_sortes[i]) {
      if (a < 0) a = i;
      b = i;
    }
  if (a < 0) return false;
  from = Sel::kTypes[a];
  to = Sel::kTypes[b];
  return true;
}

}  // namespace

CEpurationDlg::CEpurationDlg(EpurationSelection& selection)
    : CProgressDlg(IDD, true), m_selection(selection), m_pieces(std::make_unique<CPiece>()) {
  setWindowTitle(ToQString(Chaine("Epuration des données en cours...")));
  m_ecrire = Services::Get().ecrirePdf;
  if (!m_ecrire)
    m_ecrire = [](long position, const Chaine& folder) {
      return PrintDocumentList(true, position, folder, EDate(), true);
    };
}

CEpurationDlg::Services& CEpurationDlg::Services::Get() {
  static Services services;
  return services;
}

CEpurationDlg::~CEpurationDlg() = default;

void CEpurationDlg::BuildTemplate() {
  setFixedSize(DialogPx(236), DialogPx(168));
  AddStyleIcon(ctlIcone, 8, 8, QStyle::SP_TrashIcon);
  m_etapes = new EStepCtrl(this);
  m_etapes->setObjectName(QStringLiteral("ctl%1").arg(ctlEtapes));
  m_etapes->setGeometry(DialogPx(40), DialogPx(8), DialogPx(188), DialogPx(96));
  AddText(ctlStatus, 40, 110, 188, 10);
  AddProgressBar(40, 126, 188, 10);
  auto* annuler = new QPushButton(QStringLiteral("Annuler"), this);
  annuler->setObjectName(QStringLiteral("ctl2"));
  annuler->setGeometry(DialogPx(93), DialogPx(146), DialogPx(50), DialogPx(14));
  connect(annuler, &QPushButton::clicked, this, [this] { OnCancel(); });
}

bool CEpurationDlg::Prepare(const Chaine& dataFolder) {
  if (m_copies.Prepare(dataFolder)) return true;
  m_erreur = "Le dossier des copies PDF n'a pas pu être créé.";
  return false;
}

bool CEpurationDlg::EtapeCourante(unsigned titre) { return m_etapes && m_etapes->SetCurrent(Texte(titre)); }

bool CEpurationDlg::Annule() {
  if (!IsCancelled()) return false;
  m_erreur = "Epuration annulée.";
  return true;
}

bool CEpurationDlg::Groupe(const std::function<bool()>& travail) {
  const EpurationSelection avant = m_selection;
  const auto inventaires = m_inventaires;
  m_copiesGroupe.clear();
  if (!m_pieces->StartTransaction()) {
    m_erreur = "La suppression n'a pas pu commencer.";
    return false;
  }
  if (travail() && m_pieces->CloseTransaction()) return true;
  if (m_pieces->IsInTransaction()) m_pieces->AbortTransaction();
  // The documents of the group are back: so are its results, and its
  // copies leave the folder.
  m_selection = avant;
  m_inventaires = inventaires;
  for (const Chaine& copie : m_copiesGroupe) std::remove(copie.GetString());
  m_copiesGroupe.clear();
  // The depots' cache may have followed blocks rolled back.
  CDepot().ChargerCache();
  if (m_erreur.IsEmpty()) m_erreur = "La suppression a échoué.";
  return false;
}

bool CEpurationDlg::Run() {
  Sel& s = m_selection;
  m_erreur.Empty();
  if (m_copies.GetFolder().IsEmpty()) {
    m_erreur = "Le dossier des copies PDF n'est pas prêt.";
    return false;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (m_etapes) {
    m_etapes->Init(false);
    m_etapes->SetSteps(Texte(kEpurVentes) + "|" + Texte(kEpurAchats) + "|" + Texte(kEpurStock) + "|" +
                           Texte(kEpurPaiements),
                       false);
  }
  const auto fin = [&](const EDate& au) { return au > s.m_dateLimite ? s.m_dateLimite : au; };
  const bool ok = [&] {
    uint8_t from = 0, to = 0;
    // Sales, then purchases: one pass over the types of the kinds chosen.
    const struct {
      bool on;
      int first, last;
      unsigned titre;
      const EDate &du, &au;
    } passes[] = {{s.m_ventes, Sel::devis, Sel::tickets, kEpurVentes, s.m_ventesDu, s.m_ventesAu},
                  {s.m_achats, Sel::commandesFourn, Sel::facturesFourn, kEpurAchats, s.m_achatsDu, s.m_achatsAu}};
    for (const auto& pass : passes) {
      if (!pass.on || !EpurBornes(s, pass.first, pass.last, from, to)) continue;
      EtapeCourante(pass.titre);
      const EDate au = fin(pass.au);
      if (!(au < pass.du) && !Groupe([&] { return PurgeDocuments(from, to, pass.du, au); })) return false;
      if (m_etapes) m_etapes->Step();
    }
    if (s.m_stock && EpurBornes(s, Sel::entrees, Sel::ordresFabrication, from, to)) {
      EtapeCourante(kEpurStock);
      const EDate au = fin(s.m_stockAu);
      const EDate& du = s.m_stockDu;
      if (!(au < du) && !Groupe([&] {
            if (s.m_sortes[Sel::entrees] && !PurgeDocuments(13, 13, du, au)) return false;
            if (s.m_sortes[Sel::sorties] || s.m_sortes[Sel::ordresFabrication]) {
              const uint8_t a = s.m_sortes[Sel::sorties] ? 25 : 26, b = s.m_sortes[Sel::ordresFabrication] ? 26 : 25;
              if (!PurgeDocuments(a, b, du, au)) return false;
            }
            if (s.m_sortes[Sel::transferts] && !PurgeDocuments(27, 27, du, au)) return false;
            if (s.m_sortes[Sel::inventaires]) {
              const long avant = s.m_nombres[Sel::inventaires];
              if (!PurgeDocuments(9, 9, du, au)) return false;
              if (s.m_nombres[Sel::inventaires] != avant && !UpdateInventoryDates()) return false;
            }
            return true;
          }))
        return false;
      if (m_etapes) m_etapes->Step();
    }
    if (s.m_paiementsClients || s.m_paiementsFourn) {
      EtapeCourante(kEpurPaiements);
      const EDate au = fin(s.m_paiementsAu);
      if (!(au < s.m_paiementsDu) && !Groupe([&] { return PurgePaiements(s.m_paiementsDu, au); })) return false;
    }
    return true;
  }();
  QApplication::restoreOverrideCursor();
  return ok;
}

bool CEpurationDlg::PurgeDocuments(uint8_t from, uint8_t to, const EDate& du, const EDate& au) {
  Sel& s = m_selection;
  CPiece& pieces = *m_pieces;
  // The documents that go, read once in key order (key 1: type, date),
  // over the period of each type chosen.
  std::vector<long> positions;
  for (int t = from; t <= to; ++t) {
    const int sorteRange = Sel::SorteDuType(static_cast<uint8_t>(t));
    if (sorteRange == Sel::nbSortes || !s.m_sortes[sorteRange]) continue;
    uint8_t bas[5] = {static_cast<uint8_t>(t)}, haut[5] = {static_cast<uint8_t>(t)};
    std::memcpy(bas + 1, &du, sizeof du);
    std::memcpy(haut + 1, &au, sizeof au);
    pieces.SetKeyRange(1, bas, sizeof bas, haut, sizeof haut);
    for (long p = pieces.GetFirst(1); p >= 0; p = pieces.GetNext()) {
      const auto* h = static_cast<const uint8_t*>(pieces.GetBuffer());
      const uint8_t type = h[CPiece::kTypePiece];
      if (h[CPiece::kCloture] == 0 && !EpurSansTransfert(type)) continue;
      if (type == 24 && h[dict::Piece::ClosTicket.offset] == 0) continue;
      const EDate date = RecordGet<EDate>(h, CPiece::kDatePiece);
      if (type == t && !(date < du) && !(date > au)) positions.push_back(p);
    }
  }
  pieces.SetKeyRange(1, nullptr, 0, nullptr, 0);
  for (const long p : positions) {
    if (Annule()) return false;
    // The copy first (it reads the document through a table of its own),
    // then the document read as it is now, and deleted.
    const Chaine copie = m_ecrire(p, m_copies.GetFolder());
    if (!copie.IsEmpty()) m_copiesGroupe.push_back(copie);
    const bool lue = pieces.RePos(p) >= 0;
    const Chaine titre = lue ? pieces.GetTitrePiece(false) : Chaine();
    if (copie.IsEmpty() || !EpurationCopiesPdf::IsWritten(copie)) {
      m_erreur = "La copie PDF de la pièce " + titre + " n'a pas pu être écrite : la pièce est conservée.";
      return false;
    }
    if (!lue) {
      m_erreur = "Une pièce à supprimer n'a pas pu être lue.";
      return false;
    }
    const auto* h = static_cast<const uint8_t*>(pieces.GetBuffer());
    const uint8_t type = h[CPiece::kTypePiece];
    const SGNumeros id = EpurIdentite(h + CPiece::kPrefixePiece);
    const Chaine depot(reinterpret_cast<const char*>(h + CPiece::kCodeDepot), dict::Piece::CodeDepot.width, true);
    if (!pieces.DeleteOne()) {
      m_erreur = "La pièce " + titre + " n'a pas pu être supprimée.";
      return false;
    }
    SetStatusText(titre);
    const int sorte = Sel::SorteDuType(type);
    ++s.m_nombres[sorte];
    s.m_listes[sorte].push_back(id);
    if (type == 9) m_inventaires[{std::string(id.prefix), id.number}] = depot;
  }
  return true;
}

bool CEpurationDlg::PurgePaiements(const EDate& du, const EDate& au) {
  Sel& s = m_selection;
  CPaiement paiements;
  // Key 5: origin, date: the period of each kind chosen.
  std::vector<long> positions;
  for (const uint8_t sorte : {uint8_t(CPaiement::origineVente), uint8_t(CPaiement::origineAchat)}) {
    if (!(sorte == CPaiement::origineVente ? s.m_paiementsClients : s.m_paiementsFourn)) continue;
    uint8_t bas[5] = {sorte}, haut[5] = {sorte};
    std::memcpy(bas + 1, &du, sizeof du);
    std::memcpy(haut + 1, &au, sizeof au);
    paiements.SetKeyRange(5, bas, sizeof bas, haut, sizeof haut);
    for (long p = paiements.GetFirst(5); p >= 0; p = paiements.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(paiements.GetBuffer());
      if (!r[dict::Paiement::MarqueTransfertCompta.offset] && !r[dict::Paiement::MarqueTransfertCompta2.offset])
        continue;
      const EDate date = RecordGet<EDate>(r, CPaiement::kDatePaiement);
      if (r[CPaiement::kOrigine] == sorte && !(date < du) && !(date > au)) positions.push_back(p);
    }
  }
  paiements.SetKeyRange(5, nullptr, 0, nullptr, 0);
  for (const long p : positions) {
    if (Annule()) return false;
    if (paiements.RePos(p) < 0) continue;
    const auto* r = static_cast<const uint8_t*>(paiements.GetBuffer());
    const EDate date = RecordGet<EDate>(r, CPaiement::kDatePaiement);
    const SGNumeros id = EpurIdentite(r + CPaiement::kPrefixePiece);
    const bool client = r[CPaiement::kOrigine] == CPaiement::origineVente;
    // A payment that cannot go stays, and the others go on.
    if (!paiements.DeleteOne()) continue;
    if (client) {
      ++s.m_nbPaiementsClients;
      s.m_listePaiementsClients[date].push_back(id);
    } else {
      ++s.m_nbPaiementsFourn;
      s.m_listePaiementsFourn[date].push_back(id);
    }
  }
  return true;
}

void CEpurationDlg::RafraichirListes() {
  for (QWidget* widget : QApplication::allWidgets())
    if (auto* liste = dynamic_cast<IListeRafraichissable*>(widget)) liste->RefreshList(true, false, false);
}

bool CEpurationDlg::UpdateInventoryDates() {
  if (m_inventaires.empty()) return true;
  SetStatusText(Chaine("Mise à jour des dates d'inventaire"));
  CArticle articles;
  const long total = articles.GetNbDatas(false);
  ShowProgress(true, static_cast<int32_t>(total > 0 ? total : 1));
  for (long p = articles.GetFirst(0); p >= 0; p = articles.GetNext()) {
    StepIt();
    auto* r = static_cast<uint8_t*>(articles.GetBuffer());
    char prefixe[5] = {};
    std::memcpy(prefixe, r + CArticle::kPrefixeInventaire, 4);
    prefixe[3] = 0;
    const auto it = m_inventaires.find({std::string(prefixe), RecordGet<int32_t>(r, CArticle::kNumeroInventaire)});
    if (it == m_inventaires.end()) continue;
    // The depots' blocks follow the inventories left (the deletion rebuilt
    // them): the article takes its depot's last one, or none.
    const EDate date = CDepot::GetDateDernierInventaire(it->second);
    char nouveau[4] = {};
    int32_t numero = 0;
    if (const int64_t id = CDepot::GetIdDernierInventaire(it->second); id != 0 && !date.IsEmpty())
      CDepot::SplitIdInventaire(id, nouveau, numero);
    RecordPut<EDate>(r, CArticle::kDateInventaire, date.IsEmpty() ? EDate() : date);
    std::memset(r + CArticle::kPrefixeInventaire, 0, 4);
    std::memcpy(r + CArticle::kPrefixeInventaire, nouveau, 3);
    RecordPut<int32_t>(r, CArticle::kNumeroInventaire, date.IsEmpty() ? 0 : numero);
    if (articles.GDataTable::Update(p) < 0) {
      m_erreur = "La date d'inventaire d'un article n'a pas pu être mise à jour.";
      ShowProgress(false, 0);
      return false;
    }
  }
  ShowProgress(false, 0);
  return true;
}
