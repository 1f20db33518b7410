#include "management/recordviews/CCliAbo.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <algorithm>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "dict/Piece.h"
#include "business/parties/CAbonnement.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CClientFiche.h"

namespace {
constexpr int kRightClients = 34;
constexpr unsigned kNoRight = 5805;

QString Q(const char* text) { return ToQString(Chaine(text)); }

QString Texte(const uint8_t* record, int offset, int width) {
  return ToQString(Chaine(reinterpret_cast<const char*>(record + offset), width, true));
}
}  // namespace

CCliAbo::CCliAbo(CClientFiche& fiche, QWidget* parent) : GResizablePage(IDD, parent), m_fiche(fiche) {
  setWindowTitle(Q("Abonnements"));
  auto* layout = new QVBoxLayout(this);
  m_onglets = new QTabBar(this);
  m_onglets->setObjectName(QStringLiteral("ctl%1").arg(IDC_ONGLETS));
  for (const char* onglet : {"Tous", "Utilisables", "Non utilisables"}) m_onglets->addTab(Q(onglet));
  layout->addWidget(m_onglets);
  m_liste = new QTableWidget(0, 4, this);
  m_liste->setObjectName(QStringLiteral("ctl%1").arg(IDC_LISTE));
  m_liste->setHorizontalHeaderLabels({Q("Pièce"), Q("Abonnement"), Q("Etat"), Q("Ligne absente")});
  m_liste->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_liste->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(m_liste, 1);
  m_supprimer = new QPushButton(Q("Supprimer la &ligne sélectionnée"), this);
  m_supprimer->setObjectName(QStringLiteral("ctl%1").arg(ID_SUPPRIMER_LIGNE));
  m_supprimerAbonnement = new QPushButton(Q("&Supprimer l'abonnement"), this);
  m_supprimerAbonnement->setObjectName(QStringLiteral("ctl%1").arg(ID_SUPPRIMER_ABONNEMENT));
  auto* commandes = new QHBoxLayout;
  commandes->addWidget(m_supprimer);
  commandes->addWidget(m_supprimerAbonnement);
  commandes->addStretch(1);
  layout->addLayout(commandes);
  connect(m_onglets, &QTabBar::currentChanged, this, [this] { Refresh(); });
  connect(m_liste, &QTableWidget::itemSelectionChanged, this, [this] { UpdateCommandes(); });
  connect(m_supprimer, &QPushButton::clicked, this, [this] { OnSupprimerLigne(); });
  connect(m_supprimerAbonnement, &QPushButton::clicked, this, [this] { OnSupprimerAbonnement(); });
}

void CCliAbo::Refresh() {
  m_liste->setRowCount(0);
  CAbtHisto historique;
  historique.SetRangeClient(m_fiche.GetCode().GetString(), 0);
  const int modes[] = {CAbtUsage::filtreClient, CAbtUsage::filtreUtilisables, CAbtUsage::filtreAutres};
  historique.SetFiltre(modes[std::max(0, m_onglets->currentIndex())], m_fiche.Record());
  const auto* h = static_cast<const uint8_t*>(historique.GetBuffer());
  for (long p = m_fiche.GetCode().IsEmpty() ? -1 : historique.GetFirst(CAbtHisto::cleClient); p >= 0;
       p = historique.GetNext()) {
    const int row = m_liste->rowCount();
    m_liste->insertRow(row);
    const QString cells[] = {Texte(h, CAbtHisto::kTitrePiece, CAbtHisto::kTailleTitre),
                             Texte(h, CAbtHisto::kLibelle, dict::AbtHisto::Libelle.width),
                             Texte(h, CAbtHisto::kLibelleEtat, dict::AbtHisto::LibelleEtat.width),
                             h[CAbtHisto::kLigneAbsente] ? Q("Oui") : QString()};
    for (int c = 0; c < 4; ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      item->setData(Qt::UserRole, static_cast<qlonglong>(p));
      m_liste->setItem(row, c, item);
    }
  }
  UpdateCommandes();
}

long CCliAbo::PositionSelectionnee() const {
  const QModelIndexList rows = m_liste->selectionModel()->selectedRows();
  if (rows.size() != 1) return -1;
  const QTableWidgetItem* item = m_liste->item(rows.front().row(), 0);
  return item ? static_cast<long>(item->data(Qt::UserRole).toLongLong()) : -1;
}

void CCliAbo::UpdateCommandes() {
  const long position = PositionSelectionnee();
  m_supprimer->setEnabled(position >= 0 && IsUsageOrphelin(position));
  m_supprimerAbonnement->setEnabled(position >= 0 && IsVenteOrpheline(position));
}

bool CCliAbo::IsVenteOrpheline(long position) {
  CAbtHisto historique;
  if (historique.RePos(position) != position) return false;
  const auto* h = static_cast<const uint8_t*>(historique.GetBuffer());
  return h[CAbtHisto::kCreation] && h[CAbtHisto::kLigneAbsente];
}

bool CCliAbo::Autorise() {
  if (EWistral::HasRight(kRightClients)) return true;
  Chaine text;
  text.LoadString(kNoRight);
  EAppServices::ShowTaskMessage(this, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
  return false;
}

void CCliAbo::OnSupprimerAbonnement() {
  const long position = PositionSelectionnee();
  if (position < 0 || !IsVenteOrpheline(position) || !Autorise()) return;
  CAbtHisto historique;
  if (historique.RePos(position) != position) return;
  const auto* h = static_cast<const uint8_t*>(historique.GetBuffer());
  CAbtUsage usages;
  if (usages.GetEqualId(RecordGet<int32_t>(h, CAbtHisto::kNumAbonnement)) < 0) return;
  GDataTable pieces(dict::Piece::kTableId);
  const bool piecePresente = pieces.GetEqual(0, h + CAbtHisto::kTypePiece, CPiece::kTailleIdentite) >= 0;
  Chaine text;
  if (piecePresente) {
    Chaine format;
    format.LoadString(kConfirmerPiecePresente);
    text.Format(format.GetString(),
                Chaine(reinterpret_cast<const char*>(h + CAbtHisto::kTitrePiece), CAbtHisto::kTailleTitre, true).GetString());
  } else {
    text.LoadString(kConfirmer);
  }
  if (EAppServices::ShowTaskMessage(this, text, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, Chaine(),
                                    EAppServices::kTaskIconInformation, 0) != EAppServices::kIdYes)
    return;
  if (usages.SupprimerAbonnement()) Refresh();
}

bool CCliAbo::IsUsageOrphelin(long position) {
  CAbtHisto historique;
  if (historique.RePos(position) != position) return false;
  const auto* h = static_cast<const uint8_t*>(historique.GetBuffer());
  return !h[CAbtHisto::kCreation] && h[CAbtHisto::kLigneAbsente];
}

bool CCliAbo::SupprimerUsage(long position) {
  if (!IsUsageOrphelin(position)) return false;
  CAbtHisto historique;
  if (historique.RePos(position) != position) return false;
  const auto* h = static_cast<const uint8_t*>(historique.GetBuffer());
  const auto numero = RecordGet<int32_t>(h, CAbtHisto::kNumAbonnement);
  const auto idLigne = RecordGet<int32_t>(h, CAbtHisto::kIdLigne);
  if (!historique.StartTransaction()) return false;
  bool ok = true;
  CAbtUsage usages;
  const long usage = usages.GetEqualId(numero);
  if (usage >= 0) {
    auto* u = static_cast<uint8_t*>(usages.GetBuffer());
    const auto restants = RecordGet<uint16_t>(u, CAbtUsage::kNbPassagesRestants);
    if (restants < RecordGet<uint16_t>(u, CAbtUsage::kNbPassages))
      RecordPut<uint16_t>(u, CAbtUsage::kNbPassagesRestants, static_cast<uint16_t>(restants + 1));
    ok = usages.Update(usage) >= 0;
  }
  // A line now on another subscription keeps it.
  CLigne lignes;
  const long ligne = ok ? lignes.GetEqual(CLigne::kCleIdLigne, &idLigne, sizeof idLigne) : -1;
  if (ligne >= 0) {
    auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
    if (RecordGet<int32_t>(l, CLigne::kNumAbonnement) == numero) {
      RecordPut<int32_t>(l, CLigne::kNumAbonnement, 0);
      ok = lignes.Update(ligne) >= 0;
    }
  }
  historique.SetSansCalcul(true);
  ok = ok && historique.DeleteOne(position);
  if (!ok) {
    historique.AbortTransaction();
    return false;
  }
  return historique.CloseTransaction();
}

void CCliAbo::OnSupprimerLigne() {
  const long position = PositionSelectionnee();
  if (position < 0 || !Autorise()) return;
  if (!SupprimerUsage(position)) {
    Chaine text;
    text.LoadString(5283);
    EAppServices::ShowTaskMessage(this, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
  }
  Refresh();
}
