#include "management/recordviews/CCliHistoFidelite.h"

#include <QTabBar>
#include <QVBoxLayout>
#include <memory>
#include <utility>
#include <vector>

#include "business/documents/TypePiece.h"
#include "business/parties/CHistFid.h"
#include "business/parties/CHistReportCFClient.h"
#include "dict/HistFid.h"
#include "dict/HistReportCFClient.h"
#include "dict/Piece.h"
#include "framework/qt/QtText.h"
#include "management/recordviews/CClientFiche.h"
#include "ui/grid/CClientListe.h"
#include "management/recordviews/CTicketFidelite.h"
#include "ui/grid/CGridCtrl.h"

namespace {

namespace F = dict::Piece;
namespace G = dict::HistFid;
namespace R = dict::HistReportCFClient;

QString QCliHistoFidelite(const char* text) { return ToQString(Chaine(text)); }

// A list of the customer's rows of `table`: those of `key` beginning with
// the document type `type` (none when negative) and the customer's code,
// newest first. A customer not coded yet has none.
std::unique_ptr<CClientListe> Liste(QWidget* page, CClientFiche& fiche, int id, EDataTable& table, int key, int type,
                                    const char* layout, std::vector<uint32_t> colonnes) {
  return std::make_unique<CClientListe>(
      page, id, table,
      [&fiche, key, type](EDataTable& t) {
        char cle[1 + F::CodeTiers.width] = {};
        const int debut = type < 0 ? 0 : 1;
        if (type >= 0) cle[0] = static_cast<char>(type);
        fiche.GetCode().CopyToBuffer(cle + debut, F::CodeTiers.width, 0);
        const int taille = debut + F::CodeTiers.width;
        t.SetKeyRange(key, cle, taille, cle, taille);
        t.SetOrder(false);
        return !fiche.GetCode().IsEmpty();
      },
      layout, std::move(colonnes));
}

}  // namespace

CCliHistoFidelite::CCliHistoFidelite(CClientFiche& fiche, QWidget* parent)
    : GResizablePage(IDD, parent),
      m_fiche(fiche),
      m_tickets(std::make_unique<CTicketFidelite>()),
      m_gains(std::make_unique<CHistFid>()),
      m_reports(std::make_unique<CHistReportCFClient>()) {
  setWindowTitle(QCliHistoFidelite("Fidélité::Historique"));
  auto* layout = new QVBoxLayout(this);
  m_onglets = new QTabBar(this);
  m_onglets->setObjectName(QStringLiteral("ctl%1").arg(IDC_ONGLETS));
  for (const char* onglet : {"Tickets de caisse", "Gains obtenus", "Reports Fidélité"}) m_onglets->addTab(QCliHistoFidelite(onglet));
  layout->addWidget(m_onglets);
  static_assert(G::CodeClient.width == F::CodeTiers.width && R::CodeClient.width == F::CodeTiers.width);
  m_listes[ongletTickets] =
      Liste(this, m_fiche, IDC_TICKETS, *m_tickets, F::Key2.number, TypePiece::kTicketCaisse,
            "Grilles/Client/Fidelite/Ticket",
            {F::DatePiece.id, F::NumeroPiece.id, F::FidPoints.id, F::FidMontant.id, F::FidPassages.id,
             F::FidBasePoints.id, F::FidBasePassages.id});
  m_listes[ongletGains] = Liste(this, m_fiche, IDC_GAINS, *m_gains, G::Key2.number, -1,
                                "Grilles/Client/Fidelite/Historique",
                                {G::DatePiece.id, G::NumeroEspacePrefixePiece.id, G::Recompense.id, G::Seuil.id,
                                 G::ValeurGain.id, G::DateUtilisation.id, G::NumBon.id});
  m_listes[ongletReports] = Liste(this, m_fiche, IDC_REPORTS, *m_reports, R::Key0.number, -1,
                                  "Grilles/Client/Fidelite/Reports/Historique",
                                  {R::EnregistreValeurs.id, R::ReportPoints.id, R::ReportMontant.id,
                                   R::ReportPassages.id, R::ReportBasePoints.id, R::ReportBasePassages.id});
  for (const auto& liste : m_listes) {
    liste->SetCommandes({{CGridCtrl::cmdProperties, "&Propriétés", nullptr}});
    layout->addWidget(liste->GetGrid(), 1);
  }
  connect(m_onglets, &QTabBar::currentChanged, this, [this] { MontrerOnglet(); });
  MontrerOnglet();
}

CCliHistoFidelite::~CCliHistoFidelite() = default;

void CCliHistoFidelite::MontrerOnglet() {
  for (int onglet = 0; onglet < kNbOnglets; ++onglet)
    m_listes[onglet]->GetGrid()->setVisible(onglet == m_onglets->currentIndex());
}

void CCliHistoFidelite::SetRanges() {
  for (const auto& liste : m_listes) liste->Remplir(-1);
}
