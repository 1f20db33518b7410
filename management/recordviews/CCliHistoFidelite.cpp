#include "management/recordviews/CCliHistoFidelite.h"

#include <QTabBar>
#include <QVBoxLayout>
#include <cstring>
#include <vector>

#include "business/documents/TypePiece.h"
#include "business/parties/CHistFid.h"
#include "business/parties/CHistReportCFClient.h"
#include "dict/HistFid.h"
#include "dict/HistReportCFClient.h"
#include "dict/Piece.h"
#include "framework/qt/QtText.h"
#include "management/recordviews/CClientFiche.h"
#include "management/recordviews/CClientListe.h"
#include "management/recordviews/CTicketFidelite.h"
#include "ui/grid/CGridCtrl.h"

namespace {

namespace F = dict::Piece;
namespace G = dict::HistFid;
namespace R = dict::HistReportCFClient;

QString Q(const char* text) { return ToQString(Chaine(text)); }

// The customer's code as its keys begin with it (11 bytes, zero filled).
void CleClient(char* cle, const Chaine& code) {
  std::memset(cle, 0, F::CodeTiers.width);
  code.CopyToBuffer(cle, F::CodeTiers.width, 0);
}

// `table` ranged on the keys of `key` that begin with `cle`, newest first.
void Borner(EDataTable& table, int key, const char* cle, int taille) {
  table.SetKeyRange(key, cle, taille, cle, taille);
  table.SetOrder(false);
}

}  // namespace

CCliHistoFidelite::CCliHistoFidelite(CClientFiche& fiche, QWidget* parent)
    : GResizablePage(IDD, parent),
      m_fiche(fiche),
      m_tickets(std::make_unique<CTicketFidelite>()),
      m_gains(std::make_unique<CHistFid>()),
      m_reports(std::make_unique<CHistReportCFClient>()) {
  setWindowTitle(Q("Fidélité::Historique"));
  auto* layout = new QVBoxLayout(this);
  m_onglets = new QTabBar(this);
  m_onglets->setObjectName(QStringLiteral("ctl%1").arg(IDC_ONGLETS));
  for (const char* onglet : {"Tickets de caisse", "Gains obtenus", "Reports Fidélité"}) m_onglets->addTab(Q(onglet));
  layout->addWidget(m_onglets);
  // A customer not coded yet has no history.
  const auto code = [this] { return m_fiche.GetCode(); };
  m_listes[ongletTickets] = std::make_unique<CClientListe>(
      this, IDC_TICKETS, *m_tickets,
      [code](EDataTable& table) {
        char cle[1 + F::CodeTiers.width];
        cle[0] = static_cast<char>(TypePiece::kTicketCaisse);
        CleClient(cle + 1, code());
        Borner(table, F::Key2.number, cle, sizeof cle);
        return !code().IsEmpty();
      },
      "Grilles/Client/Fidelite/Ticket",
      std::vector<uint32_t>{F::DatePiece.id, F::NumeroPiece.id, F::FidPoints.id, F::FidMontant.id, F::FidPassages.id,
                            F::FidBasePoints.id, F::FidBasePassages.id});
  m_listes[ongletGains] = std::make_unique<CClientListe>(
      this, IDC_GAINS, *m_gains,
      [code](EDataTable& table) {
        char cle[G::CodeClient.width];
        CleClient(cle, code());
        Borner(table, G::Key2.number, cle, sizeof cle);
        return !code().IsEmpty();
      },
      "Grilles/Client/Fidelite/Historique",
      std::vector<uint32_t>{G::DatePiece.id, G::NumeroEspacePrefixePiece.id, G::Recompense.id, G::Seuil.id,
                            G::ValeurGain.id, G::DateUtilisation.id, G::NumBon.id});
  m_listes[ongletReports] = std::make_unique<CClientListe>(
      this, IDC_REPORTS, *m_reports,
      [code](EDataTable& table) {
        char cle[R::CodeClient.width];
        CleClient(cle, code());
        Borner(table, R::Key0.number, cle, sizeof cle);
        return !code().IsEmpty();
      },
      "Grilles/Client/Fidelite/Reports/Historique",
      std::vector<uint32_t>{R::EnregistreValeurs.id, R::ReportPoints.id, R::ReportMontant.id, R::ReportPassages.id,
                            R::ReportBasePoints.id, R::ReportBasePassages.id});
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
