#include "management/variants/CStockDispoParDepotDlg.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <cstddef>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"
#include "framework/qt/WindowText.h"

namespace {

enum : unsigned {
  kTitre = 4772,
  kTitreTransfert = 7008,
  kLibelleArticle = 64801,
  kLibelleDepot = 64802,
  kLibelleQuantite = 64803,
  kLibelleStock = 64804,
  kColonneDepots = 6873,
  kColonneStock = 4511,
  kColonneTransfert = 4537,
  kColonneRepartition = 4512,
  kBoutonSuivant = 7048,
  kBoutonPrecedent = 27320,
  kQuantiteNegative = 6102,
  kQuantiteSuperieure = 4538,
  kConfirmation = 5654,
};

QLabel* Libelle(unsigned id) {
  auto* label = new QLabel(ToQString(Texte(id)));
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

QLabel* Valeur(int id) {
  auto* label = new QLabel;
  label->setObjectName(QStringLiteral("ctl%1").arg(id));
  return label;
}

Chaine Quantite(double q) {
  Chaine texte;
  texte.Format("%.*f", EAppServices::CurrentDecimals().quantities, q);
  return texte;
}

}  // namespace

// --- the grid's rules ----------------------------------------------------------------------

int CStockDispoParDepotDlg::EGridMsgStockDispo::IsEditCol(uint32_t column) {
  if (column != kColQuantite || !m_grid) return 0;
  const auto* row = static_cast<const CStockDispoParDepot::Row*>(m_grid->GetBuffer());
  return row->depot[0] != 0;
}

int CStockDispoParDepotDlg::EGridMsgStockDispo::BeforeWriteLine() {
  if (!m_grid) return 1;
  const auto* row = static_cast<const CStockDispoParDepot::Row*>(m_grid->GetBuffer());
  switch (m_etat.CheckQuantite(m_grid->GetFocusRow(), row->quantite)) {
    case CStockDispoParDepot::saisieRefusee:
      EAppServices::ShowTaskMessage(m_grid->GetWindow(), Texte(kQuantiteNegative), EAppServices::kTaskButtonOk,
                                    Chaine(), EAppServices::kTaskIconError, 0);
      return 0;
    case CStockDispoParDepot::saisieAConfirmer: {
      Chaine question;
      question.FormatId(kQuantiteSuperieure, Chaine(row->nom));
      question += "\n";
      question += Texte(kConfirmation);
      return EAppServices::ShowTaskMessage(m_grid->GetWindow(), question,
                                           EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, Chaine(),
                                           EAppServices::kTaskIconWarning, 0) ==
             EAppServices::kIdYes;
    }
    case CStockDispoParDepot::saisieAcceptee:
      break;
  }
  return 1;
}

// --- the dialog ----------------------------------------------------------------------------

CStockDispoParDepotDlg::CStockDispoParDepotDlg(const Chaine& article, const uint8_t* piece, const Chaine& depot,
                                               double quantite, const uint8_t* ligne, QWidget* parent)
    : GDialog(IDD, parent), m_etat(article, piece, depot, quantite, ligne), m_msg(m_etat) {
  Construire();
}

CStockDispoParDepotDlg::CStockDispoParDepotDlg(const std::vector<Chaine>& articles, const std::vector<Chaine>& depots,
                                               const std::vector<double>& quantites, QWidget* parent)
    : GDialog(IDD, parent), m_etat(articles, depots, quantites), m_msg(m_etat) {
  Construire();
}

CStockDispoParDepotDlg::~CStockDispoParDepotDlg() = default;

void CStockDispoParDepotDlg::Construire() {
  SetWindowText(this, Texte(kTitre));
  auto* layout = new QGridLayout(this);
  m_article = Valeur(IDC_ARTICLE);
  m_depot = Valeur(IDC_DEPOT);
  m_quantite = Valeur(IDC_QUANTITE);
  m_libelleStock = Libelle(kLibelleStock);
  m_libelleStock->setObjectName(QStringLiteral("ctl%1").arg(IDC_LIBELLE_STOCK));
  m_stock = Valeur(IDC_STOCK);
  layout->addWidget(Libelle(kLibelleArticle), 0, 0);
  layout->addWidget(m_article, 0, 1);
  layout->addWidget(Libelle(kLibelleDepot), 1, 0);
  layout->addWidget(m_depot, 1, 1);
  layout->addWidget(Libelle(kLibelleQuantite), 2, 0);
  layout->addWidget(m_quantite, 2, 1);
  layout->addWidget(m_libelleStock, 3, 0);
  layout->addWidget(m_stock, 3, 1);
  m_grille = new GGridWnd(this);
  m_grille->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLE));
  layout->addWidget(m_grille, 4, 0, 1, 2);
  auto* boutons = new QDialogButtonBox;
  m_precedent = boutons->addButton(ToQString(Texte(kBoutonPrecedent)), QDialogButtonBox::ActionRole);
  m_precedent->setObjectName(QStringLiteral("ctl%1").arg(IDC_PRECEDENT));
  m_ok = boutons->addButton(QDialogButtonBox::Ok);
  m_ok->setObjectName(QStringLiteral("ctl1"));
  QPushButton* annuler = boutons->addButton(QDialogButtonBox::Cancel);
  annuler->setObjectName(QStringLiteral("ctl2"));
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(m_precedent, &QPushButton::clicked, this, [this] { OnPrecedent(); });
  layout->addWidget(boutons, 5, 0, 1, 2);
}

bool CStockDispoParDepotDlg::OnInitDialog() {
  if (!m_etat.IsTransfert()) {
    m_libelleStock->hide();
    m_stock->hide();
  } else if (!m_etat.IsListe()) {
    Chaine titre = Texte(kTitreTransfert);
    if (!m_etat.GetDepot().IsEmpty()) titre += " (" + CStockDispoParDepot::GetNomDepot(m_etat.GetDepot()) + ")";
    SetWindowText(this, titre);
  }
  m_etat.ChargerArticle();
  AfficherArticle();
  MajBoutons();
  return true;
}

void CStockDispoParDepotDlg::AfficherArticle() {
  if (m_etat.IsTransfert() && m_etat.IsListe()) SetWindowText(this, m_etat.GetTitreListe());
  if (m_etat.GetNbArticles() > 0) {
    m_article->setText(ToQString(m_etat.GetArticle()));
    m_depot->setText(ToQString(CStockDispoParDepot::GetNomDepot(m_etat.GetDepot())));
    m_quantite->setText(ToQString(Quantite(m_etat.GetQuantite())));
    m_stock->setText(ToQString(Quantite(m_etat.GetStockDispo())));
  }
  std::vector<CStockDispoParDepot::Row>& rows = m_etat.GetRows();
  m_grid.Init(m_grille, &m_msg, rows.data(), sizeof(CStockDispoParDepot::Row), static_cast<int>(rows.size()));
  if (!m_colonnes) {
    using Row = CStockDispoParDepot::Row;
    const int decimales = EAppServices::CurrentDecimals().quantities;
    m_grid.AddCol(kColDepot, Texte(kColonneDepots), EFieldDesc{0, offsetof(Row, nom), 33, 0}, 200);
    m_grid.AddCol(kColStock, Texte(kColonneStock), EFieldDesc{2, offsetof(Row, stock), 8, decimales}, 90, 0,
                  EGrid::kindNumber);
    m_grid.AddCol(kColQuantite, Texte(m_etat.IsTransfert() ? kColonneTransfert : kColonneRepartition),
                  EFieldDesc{2, offsetof(Row, quantite), 8, decimales}, 90, 0, EGrid::kindNumber);
    m_grid.SetModeEdit(true);
    m_grid.SetModeInsert(false);
    m_colonnes = true;
  }
  m_grid.Reset();
  m_grille->setFocus();
  if (m_grid.GetNbRows() > 0) m_grid.SetFocus(0, kColQuantite);
}

void CStockDispoParDepotDlg::MajBoutons() {
  const bool plusieurs = m_etat.IsListe() && m_etat.GetNbArticles() >= 2;
  m_precedent->setVisible(plusieurs);
  m_precedent->setEnabled(m_etat.GetCourant() > 0);
  m_ok->setText(plusieurs && !m_etat.IsDernier() ? ToQString(Texte(kBoutonSuivant)) : QStringLiteral("OK"));
}

void CStockDispoParDepotDlg::OnOK() {
  // A refused quantity keeps the dialog open on it.
  if (!m_grid.SaveCurrent(true)) return;
  const int avant = m_etat.GetCourant();
  if (m_etat.Valider(this)) {
    GDialog::OnOK();
    return;
  }
  if (m_etat.GetCourant() != avant) {
    AfficherArticle();
    MajBoutons();
  }
}

void CStockDispoParDepotDlg::OnPrecedent() {
  if (!m_grid.SaveCurrent(true)) return;
  m_etat.Precedent();
  AfficherArticle();
  MajBoutons();
}
