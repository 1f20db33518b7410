#include "management/recordviews/CCliAbo.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "dict/Piece.h"
#include "business/parties/CAbonnement.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CClientFiche.h"
#include "ui/grid/CClientListe.h"

namespace {
constexpr int kRightClients = 34;
constexpr unsigned kNoRightCliAbo = 5805;
constexpr const char* kGrille = "Grilles/Client/HistoAbonnements";
namespace H = dict::AbtHisto;

QString Q(const char* text) { return ToQString(Chaine(text)); }
}  // namespace

CCliAbo::CCliAbo(CClientFiche& fiche, QWidget* parent) : GResizablePage(IDD, parent), m_fiche(fiche) {
  setWindowTitle(Q("Abonnements"));
  auto* layout = new QVBoxLayout(this);
  m_onglets = new QTabBar(this);
  m_onglets->setObjectName(QStringLiteral("ctl%1").arg(IDC_ONGLETS));
  for (const char* onglet : {"Tous", "Utilisables", "Non utilisables"}) m_onglets->addTab(Q(onglet));
  layout->addWidget(m_onglets);
  m_supprimer = new QPushButton(Q("Supprimer la &ligne sélectionnée"), this);
  m_supprimer->setObjectName(QStringLiteral("ctl%1").arg(ID_SUPPRIMER_LIGNE));
  m_supprimerAbonnement = new QPushButton(Q("&Supprimer l'abonnement"), this);
  m_supprimerAbonnement->setObjectName(QStringLiteral("ctl%1").arg(ID_SUPPRIMER_ABONNEMENT));
  m_historique = std::make_unique<CAbtHisto>();
  m_liste = std::make_unique<CClientListe>(
      this, IDC_LISTE, *m_historique,
      [this](EDataTable& table) {
        auto& historique = static_cast<CAbtHisto&>(table);
        historique.SetRangeClient(m_fiche.GetCode().GetString(), 0);
        const int modes[] = {CAbtUsage::filtreClient, CAbtUsage::filtreUtilisables, CAbtUsage::filtreAutres};
        historique.SetFiltre(modes[std::max(0, m_onglets->currentIndex())], m_fiche.Record());
        historique.GetFirst(CAbtHisto::cleClient);
        // A customer not coded yet has no history.
        return !m_fiche.GetCode().IsEmpty();
      },
      kGrille, std::vector<uint32_t>{H::TitrePiece.id, H::Libelle.id, H::LibelleEtat.id, H::LigneAbsente.id});
  m_liste->SetCommandes({{ID_SUPPRIMER_LIGNE, "Supprimer la &ligne sélectionnée", m_supprimer},
                         {ID_SUPPRIMER_ABONNEMENT, "&Supprimer l'abonnement", m_supprimerAbonnement},
                         {-1, "", nullptr},
                         {CGridCtrl::cmdProperties, "&Propriétés", nullptr}});
  m_liste->onSelect = [this](long) { UpdateCommandes(); };
  layout->addWidget(m_liste->GetGrid(), 1);
  auto* commandes = new QHBoxLayout;
  commandes->addWidget(m_supprimer);
  commandes->addWidget(m_supprimerAbonnement);
  commandes->addStretch(1);
  layout->addLayout(commandes);
  connect(m_onglets, &QTabBar::currentChanged, this, [this] { Refresh(); });
  connect(m_supprimer, &QPushButton::clicked, this, [this] { OnSupprimerLigne(); });
  connect(m_supprimerAbonnement, &QPushButton::clicked, this, [this] { OnSupprimerAbonnement(); });
}

CCliAbo::~CCliAbo() = default;

void CCliAbo::Refresh() {
  m_liste->Remplir(-1);
  UpdateCommandes();
}

long CCliAbo::PositionSelectionnee() const { return m_liste->GetCurrentPosition(); }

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
  text.LoadString(kNoRightCliAbo);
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
