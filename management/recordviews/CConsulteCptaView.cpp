#include "management/recordviews/CConsulteCptaView.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QRadioButton>
#include <map>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "data/Rounding.h"
#include "dict/Client.h"
#include "dict/Compte.h"
#include "dict/Ecriture.h"
#include "dict/Fourn.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "management/recordviews/CComboPeriode.h"
#include "ui/grid/CGridData.h"
#include "ui/layout/GLayoutStyle.h"

namespace {
namespace E = dict::Ecriture;
namespace Cl = dict::Client;
constexpr unsigned kTitre = 5778, kAu = 4681, kToutes = 6249, kLettrees = 6247, kNonLettrees = 6248;
constexpr int kTypeDouble = 2;

}  // namespace

// The entries' rows, with the account's balance after each entry.
class CGridEcrituresData : public CGridData {
 public:
  explicit CGridEcrituresData(const CConsulteCptaCalc& calc) : m_calc(calc) {}
  // The balance column, last.
  void AddSoldeColumn(int decimals) {
    AddBufferColumn("Solde", &m_vide, kTypeDouble, 8, decimals, 90, Qt::AlignRight);
    m_colonneSolde = GetColumnCount() - 1;
    m_decimals = decimals;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (index.isValid() && index.column() == m_colonneSolde && role == Qt::DisplayRole) {
      double solde = m_calc.GetSolde(GetRowPosition(index.row()));
      return ToQString(FormatAmount(solde, m_decimals, false));
    }
    return CGridData::data(index, role);
  }

 private:
  const CConsulteCptaCalc& m_calc;
  double m_vide = 0;
  int m_colonneSolde = -1;
  int m_decimals = 2;
};

CConsulteCptaView::CConsulteCptaView(QWidget* parent)
    : CFichiersView(IDD, parent), m_data(std::make_unique<CGridEcrituresData>(m_calc)) {
  SetKeyText(Cl::Code.offset, Cl::Code.width);
  auto* layout = new QGridLayout(this);
  m_compte = new EEdit(IDC_COMPTE, this);
  m_compte->Bind(FieldDesc(Cl::NoCompte));
  m_de = new CComboPeriode(IDC_DE, this);
  m_a = new CComboPeriode(IDC_A, this);
  const auto radio = [this](int id, const char* text) {
    auto* button = new QRadioButton(ToQString(text), this);
    button->setObjectName(QStringLiteral("ctl%1").arg(id));
    return button;
  };
  m_lettrees = radio(IDC_LETTREES, "&Lettrées");
  m_non = radio(IDC_NON, "&Non");
  m_toutes = radio(IDC_TOUTES, "&Toutes");
  auto* group = new QButtonGroup(this);
  for (QRadioButton* button : {m_lettrees, m_non, m_toutes}) group->addButton(button);
  m_grid = new CGridCtrl(this, this);
  m_grid->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLE));

  layout->addWidget(new QLabel(QStringLiteral("&Compte"), this), 0, 0);
  layout->addWidget(m_compte, 0, 1);
  layout->addWidget(new QLabel(QStringLiteral("&De :"), this), 0, 2);
  layout->addWidget(m_de, 0, 3);
  layout->addWidget(new QLabel(QStringLiteral("&A :"), this), 0, 4);
  layout->addWidget(m_a, 0, 5);
  layout->addWidget(m_lettrees, 1, 1);
  layout->addWidget(m_non, 1, 3);
  layout->addWidget(m_toutes, 1, 5);
  layout->addWidget(m_grid, 2, 0, 1, 6);
  layout->setRowStretch(2, 1);

  // The rows of amounts: opening, the entries chosen, closing; debit,
  // credit and balance each.
  const auto amount = [this](int id) {
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("ctl%1").arg(id));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
  };
  m_ouvertureRow = new QWidget(this);
  auto* ouverture = new QHBoxLayout(m_ouvertureRow);
  ouverture->setContentsMargins(0, 0, 0, 0);
  m_libOuverture = new QLabel(m_ouvertureRow);
  ouverture->addWidget(m_libOuverture);
  for (int id : {IDC_OUV_DEBIT, IDC_OUV_CREDIT, IDC_OUV_SOLDE}) {
    QLabel* label = amount(id);
    label->setParent(m_ouvertureRow);
    ouverture->addWidget(label);
  }
  layout->addWidget(m_ouvertureRow, 3, 0, 1, 6);
  m_libTotaux = new QLabel(this);
  m_libCloture = new QLabel(this);
  layout->addWidget(m_libTotaux, 4, 0, 1, 2);
  layout->addWidget(amount(IDC_DEBIT), 4, 2);
  layout->addWidget(amount(IDC_CREDIT), 4, 3);
  layout->addWidget(amount(IDC_SOLDE), 4, 4);
  layout->addWidget(m_libCloture, 5, 0, 1, 2);
  layout->addWidget(amount(IDC_CLO_DEBIT), 5, 2);
  layout->addWidget(amount(IDC_CLO_CREDIT), 5, 3);
  layout->addWidget(amount(IDC_CLO_SOLDE), 5, 4);
  layout->addWidget(new QLabel(QStringLiteral("Echu :"), this), 6, 0);
  layout->addWidget(amount(IDC_ECHU), 6, 1);
  layout->addWidget(new QLabel(QStringLiteral("A échoir :"), this), 6, 2);
  layout->addWidget(amount(IDC_A_ECHOIR), 6, 3);
  layout->addWidget(new QLabel(QStringLiteral("Total :"), this), 6, 4);
  layout->addWidget(amount(IDC_TOTAL), 6, 5);
}

CConsulteCptaView::~CConsulteCptaView() {
  if (m_grid->IsSetUp()) m_layout.SaveColumns(m_grid);
}

QLabel* CConsulteCptaView::GetAmount(int id) const {
  return findChild<QLabel*>(QStringLiteral("ctl%1").arg(id));
}

Chaine CConsulteCptaView::Compte() const {
  const uint8_t* r = const_cast<CConsulteCptaView*>(this)->GetBuffer();
  return r ? Chaine(reinterpret_cast<const char*>(r + Cl::NoCompte.offset), Cl::NoCompte.width, true) : Chaine();
}

void CConsulteCptaView::OnInitialUpdate() {
  CFichiersView::OnInitialUpdate();
  m_data->SetData(&m_ecritures);
  m_grid->SetDataSource(m_data.get());
  m_de->Remplir();
  m_a->Remplir();
  m_de->setCurrentIndex(m_de->count() ? 0 : -1);
  EDate today;
  today.Today();
  m_a->SelectDate(today);
  m_exercice = {m_de->GetDebutExercice(), m_de->GetDateReport(), m_de->GetFinExercice()};

  m_grid->SetLayout(&m_layout);
  if (!m_layout.Load("Consultation des écritures comptables", m_grid) || m_layout.CreateColumns(m_grid) < 0 ||
      m_data->GetColumnCount() == 0)
    for (uint32_t field : {E::DateEcriture.id, E::Libelle.id, E::Debit.id, E::Credit.id, E::CompareDateJourSolde.id})
      m_data->AddColumn(field, nullptr, 90, 0);
  m_data->AddSoldeColumn(EAppServices::CurrentDecimals().amounts);
  m_grid->SetUp();

  m_toutes->setChecked(true);
  connect(m_de, &QComboBox::activated, this, [this] { OnSelchangeDe(); });
  connect(m_a, &QComboBox::activated, this, [this] { OnSelchangeA(); });
  for (QRadioButton* button : {m_lettrees, m_non, m_toutes})
    connect(button, &QRadioButton::clicked, this, [this] { Refresh(false); });
  Refresh(true);
  UpdateTitle();
}

void CConsulteCptaView::UpdateTitle() {
  Chaine title = Texte(kTitre);
  const uint8_t* r = GetBuffer();
  if (r && r[Cl::Code.offset]) {
    const bool fournisseur = GetTable() && GetTable()->GetRubric() &&
                             GetTable()->GetRubric()->GetAccelerator() == dict::Fourn::kTableId;
    const DFieldLayout& nom = fournisseur ? dict::Fourn::Nom : Cl::Nom;
    title += " : ";
    title += Chaine(reinterpret_cast<const char*>(r + Cl::Code.offset), Cl::Code.width, true);
    title += " - ";
    title += Chaine(reinterpret_cast<const char*>(r + nom.offset), nom.width, true);
  }
  setWindowTitle(ToQString(title));
  if (parentWidget()) parentWidget()->setWindowTitle(ToQString(title));
}

void CConsulteCptaView::UpdateControls() {
  CFichiersView::UpdateControls();
  if (GetBuffer() && m_grid->IsSetUp()) Refresh(true);
  UpdateTitle();
}

intptr_t CConsulteCptaView::OnControlModified(intptr_t wParam, intptr_t /*lParam*/) {
  if (wParam != IDC_COMPTE) return 0;
  // An account that the chart of accounts does not hold changes nothing.
  GDataTable comptes(static_cast<int>(dict::Compte::kTableId));
  const Chaine compte = Compte();
  char key[dict::Compte::NumeroCompte.width] = {};
  std::memcpy(key, compte.GetString(), std::min<size_t>(sizeof(key) - 1, compte.GetLength()));
  if (comptes.GetEqual(0, key, 16) >= 0) Refresh(true);
  return 0;
}

void CConsulteCptaView::OnSelchangeDe() {
  if (m_de->GetDateDebut() > m_a->GetDateDebut()) m_a->SelectDate(m_de->GetDateDebut());
  Refresh(true);
}

void CConsulteCptaView::OnSelchangeA() {
  if (m_a->GetDateDebut() < m_de->GetDateDebut()) m_de->SelectDate(m_a->GetDateDebut());
  Refresh(true);
}

void CConsulteCptaView::Refresh(bool recalcul) {
  m_ecritures.SetLettrage(m_lettrees->isChecked() ? CEcritureConsult::lettrees
                          : m_non->isChecked()    ? CEcritureConsult::nonLettrees
                                                  : CEcritureConsult::toutes);
  const EDate debutMois = m_de->GetDateDebut();
  const EDate fin = m_a->GetDateFin();
  m_ouvertureRow->setVisible(debutMois.IsValid() && debutMois > m_exercice.debut);
  Chaine texte;
  texte.Format(Texte(kAu).GetString(), (debutMois - 1).DateToString(EDate::formatFull).GetString());
  m_libOuverture->setText(ToQString(texte));
  m_libTotaux->setText(ToQString(Texte(m_toutes->isChecked() ? kToutes : m_lettrees->isChecked() ? kLettrees
                                                                                               : kNonLettrees)));
  texte.Format(Texte(kAu).GetString(), fin.DateToString(EDate::formatFull).GetString());
  m_libCloture->setText(ToQString(texte));
  if (debutMois.IsValid() && fin.IsValid()) {
    // The sum runs at once; a long one shows its progress.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QProgressDialog progress(QStringLiteral("Calcul des soldes..."), QString(), 0, 0, this);
    progress.setMinimumDuration(1000);
    progress.setWindowModality(Qt::WindowModal);
    int etapes = 0;
    m_calc.Calculer(m_ecritures, Compte(), m_exercice, debutMois, fin, recalcul,
                    [&] { progress.setValue(++etapes); });
    QApplication::restoreOverrideCursor();
  }
  UpdateTitle();
  ShowTotals();
  m_data->Refresh(-1, true);
}

void CConsulteCptaView::ShowTotals() {
  const int decimals = EAppServices::CurrentDecimals().amounts;
  const STotauxCompta& choisis = m_toutes->isChecked()     ? m_calc.m_toutes
                                 : m_lettrees->isChecked() ? m_calc.m_lettrees
                                                           : m_calc.m_nonLettrees;
  const std::pair<int, double> montants[] = {
      {IDC_OUV_DEBIT, m_calc.m_ouverture.debit}, {IDC_OUV_CREDIT, m_calc.m_ouverture.credit},
      {IDC_OUV_SOLDE, m_calc.m_ouverture.solde}, {IDC_DEBIT, choisis.debit},
      {IDC_CREDIT, choisis.credit},               {IDC_SOLDE, choisis.solde},
      {IDC_CLO_DEBIT, m_calc.m_cloture.debit},    {IDC_CLO_CREDIT, m_calc.m_cloture.credit},
      {IDC_CLO_SOLDE, m_calc.m_cloture.solde},    {IDC_ECHU, m_calc.m_echu},
      {IDC_A_ECHOIR, m_calc.m_aEchoir},           {IDC_TOTAL, m_calc.m_total}};
  for (const auto& [id, value] : montants) {
    QLabel* label = GetAmount(id);
    double shown = value;
    label->setText(ToQString(FormatAmount(shown, decimals, false)));
    if (id == IDC_OUV_SOLDE || id == IDC_SOLDE || id == IDC_CLO_SOLDE || id == IDC_TOTAL) {
      const uint32_t rgb = CSociete::GetCouleurMontant(value);
      QPalette palette = label->palette();
      palette.setColor(QPalette::WindowText, QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
      label->setPalette(palette);
    }
  }
}

void CConsulteCptaView::OnUpdateNew(QAction* action) const { action->setEnabled(false); }
void CConsulteCptaView::OnUpdateDelete(QAction* action) const { action->setEnabled(false); }
