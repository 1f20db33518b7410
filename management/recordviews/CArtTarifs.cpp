#include "management/recordviews/CArtTarifs.h"

#include "framework/orvasse/EFieldText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "base/EResources.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/controls/EComboBox.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridMsg.h"
#include "framework/orvasse/grid/EGridWnd.h"
#include "framework/qt/QtText.h"
#include "management/recordviews/CArticleFiche.h"
#include "management/recordviews/CComboCodeTarif.h"
#include "management/recordviews/CMessageCalculTarif.h"
#include "management/referenceviews/CDlgFraisApproche.h"
#include "ui/grid/EGridPropSheet.h"
#include "ui/layout/GLayoutSettings.h"

namespace {
namespace AArtTarifs = dict::Article;
using LigneTarif = CArtTarifsCalc::Ligne;
constexpr int kDouble = 2, kInt32 = 1, kInt16 = 15;
constexpr int kPurchase = 25117;
constexpr const char* kLayoutTarifs = "Grilles/Article/Tarifs";
constexpr const char* kLayoutNouveaux = "Grilles/Article/Nouveaux Tarifs";
constexpr int kLargeur = 90;
constexpr uint32_t kStyleListe = 2048;

Chaine TarifNameArtTarifs(int row) {
  const uint8_t* s = EAppServices::CurrentSocieteRecord();
  if (!s || row < 0 || row > 4) return Chaine();
  return Chaine(reinterpret_cast<const char*>(s + CSociete::kNomTarif + CSociete::kTailleNomTarif * row),
                CSociete::kTailleNomTarif, true);
}
}  // namespace

// The grid's rules: the calculator's, on the row in edition.
class CArtTarifs::GridMsg : public EGridMsg {
 public:
  explicit GridMsg(CArtTarifs& page) : m_page(page) {}
  int IsEditCol(uint32_t column) override {
    return m_page.m_calc.IsEditCol(GetGrid()->GetFocusRow(), static_cast<int>(column)) ? 1 : 0;
  }
  Chaine GetTitleLine(long line) override { return TarifNameArtTarifs(static_cast<int>(line)); }
  // The VAT code and the rounding method are chosen from their lists.
  EControl* GetControl(uint32_t column, QWidget* parent) override {
    if (column != CArtTarifsCalc::colTVA && column != CArtTarifsCalc::colMethode)
      return EGridMsg::GetControl(column, parent);
    const bool tva = column == CArtTarifsCalc::colTVA;
    auto* combo = new CComboCodeTarif(static_cast<int>(column), parent,
                                     tva ? CComboCodeTarif::listeTVA : CComboCodeTarif::listeArrondi);
    combo->Bind(tva ? EFieldDesc{kInt32, offsetof(LigneTarif, codeTVA), 4, 0}
                    : EFieldDesc{kInt16, offsetof(LigneTarif, methode), 2, 0});
    return combo;
  }
  // Their cells show the list's text of the code, as their list does.
  Chaine GetTextCell(long, uint32_t column, const Chaine& text) override {
    if (column != CArtTarifsCalc::colTVA && column != CArtTarifsCalc::colMethode) return text;
    return (column == CArtTarifsCalc::colTVA ? m_tva : m_methodes).Texte(text);
  }
  // AArtTarifs cell's value was accepted: the calculations of its column; a margin
  // rate refused puts the row's former values back.
  void AfterWriteCol(uint32_t column) override {
    EGrid* grid = GetGrid();
    const int row = grid->GetFocusRow();
    if (row < 0 || row >= CArtTarifsCalc::kNbTarifs) return;
    m_page.GResizablePage::ForwardModified(IDC_GRILLE, 0);
    LigneTarif& ligne = m_page.m_calc.GetLigne(row);
    std::memcpy(&ligne, grid->GetBuffer(), sizeof(LigneTarif));
    m_page.m_calc.ModifyCell(row, static_cast<int>(column));
    std::memcpy(grid->GetBuffer(), &ligne, sizeof(LigneTarif));
    m_page.RefreshPrices();
  }
  // The grid's menu: its properties.
  void OnMenu(int, QPoint point) override {
    QMenu menu;
    menu.addAction(ToQString("&Propriétés..."), &m_page, [this] { m_page.OnProprietes(); });
    menu.exec(m_page.m_window->mapToGlobal(point));
  }

 private:
  CArtTarifs& m_page;
  // The lists' codes and texts, read once.
  CComboCodeTarif::Textes m_tva{CComboCodeTarif::listeTVA}, m_methodes{CComboCodeTarif::listeArrondi};
};

CArtTarifs::CArtTarifs(CArticleFiche& fiche, bool nouveaux, QWidget* parent)
    : GResizablePage(nouveaux ? IDD_NOUVEAUX : IDD_TARIFS, parent),
      m_fiche(fiche),
      m_calc(nouveaux ? fiche.GetNouveauxTarifs() : fiche.GetTarifs()),
      m_msg(std::make_unique<GridMsg>(*this)),
      m_grid(std::make_unique<EGrid>()) {
  setWindowTitle(ToQString(Chaine(GetTemplateId(), FindResourceModule("recordviews"))));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  auto* achatLabel = new QPushButton(ToQString("Prix d'achat :"), this);
  achatLabel->setObjectName(QStringLiteral("ctl%1").arg(IDC_TTC));
  achatLabel->setFlat(true);
  top->addWidget(achatLabel, 0, 0);
  m_achat = new EEdit(IDC_ACHAT, this);
  m_achat->Bind(FieldDesc(nouveaux ? AArtTarifs::NouveauPrixAchat : AArtTarifs::PxAchat));
  top->addWidget(m_achat, 0, 1);
  top->addWidget(new QLabel(ToQString("Prix de &revient :"), this), 1, 0);
  m_revient = new QLabel(this);
  m_revient->setObjectName(QStringLiteral("ctl27139"));
  top->addWidget(m_revient, 1, 1);
  m_frais = new QLabel(this);
  m_frais->setObjectName(QStringLiteral("ctl25118"));
  if (!nouveaux) {
    m_fraisButton = new QPushButton(ToQString("&Frais d'approche..."), this);
    m_fraisButton->setObjectName(QStringLiteral("ctl%1").arg(IDC_FRAIS));
    connect(m_fraisButton, &QPushButton::clicked, this, [this] { OnFraisApproche(); });
    top->addWidget(m_fraisButton, 2, 0);
  } else {
    top->addWidget(new QLabel(ToQString("Frais d'approche :"), this), 2, 0);
    m_dateCheck = new QCheckBox(ToQString("&Date de mise en application :"), this);
    m_dateCheck->setObjectName(QStringLiteral("ctl%1").arg(IDC_DATE));
    m_date = new QDateEdit(this);
    m_date->setObjectName(QStringLiteral("ctl26841"));
    m_date->setCalendarPopup(true);
    connect(m_dateCheck, &QCheckBox::clicked, this, [this](bool on) { OnDateCheck(on); });
    connect(m_date, &QDateEdit::dateChanged, this, [this](const QDate& date) { OnDateChanged(date); });
    top->addWidget(m_dateCheck, 3, 0);
    top->addWidget(m_date, 3, 1);
  }
  top->addWidget(m_frais, 2, 1);
  if (!nouveaux) {
    // The parafiscal tax: a change recomputes every tariff.
    top->addWidget(new QLabel(ToQString("T&PF :"), this), 3, 0);
    m_tpf = new QComboBox(this);
    m_tpf->setObjectName(QStringLiteral("ctl%1").arg(IDC_TPF));
    if (auto* societe = dynamic_cast<CSociete*>(EAppServices::Get() ? EAppServices::Get()->GetSociete() : nullptr))
      societe->RemplirComboTPF(m_tpf);
    connect(m_tpf, &QComboBox::activated, this, [this](int index) { OnTPF(m_tpf->itemData(index).toInt()); });
    top->addWidget(m_tpf, 3, 1);
    // The WEEE scale, the eco-furniture scale and its forced amount.
    top->addWidget(new QLabel(ToQString("&Barème DEEE :"), this), 4, 0);
    m_deee = new EEdit(IDC_DEEE, this);
    m_deee->Bind(FieldDesc(AArtTarifs::ValeurFamille2));
    top->addWidget(m_deee, 4, 1);
    m_deeeTexte = new QLabel(this);
    m_deeeTexte->setObjectName(QStringLiteral("ctl27637"));
    top->addWidget(m_deeeTexte, 4, 2);
    top->addWidget(new QLabel(ToQString("Eco-participation sur mobilier :"), this), 5, 0);
    m_eco = new EEdit(IDC_ECO, this);
    m_eco->Bind(FieldDesc(AArtTarifs::IdEcoMobilier));
    top->addWidget(m_eco, 5, 1);
    m_ecoTexte = new QLabel(this);
    m_ecoTexte->setObjectName(QStringLiteral("ctl27665"));
    top->addWidget(m_ecoTexte, 5, 2);
    top->addWidget(new QLabel(ToQString("Montant forcé éco-participation"), this), 6, 0);
    m_ecoMontant = new EEdit(IDC_ECO_MONTANT, this);
    m_ecoMontant->Bind(FieldDesc(AArtTarifs::EcoMontant));
    top->addWidget(m_ecoMontant, 6, 1);
  }
  layout->addLayout(top);

  m_window = new EGridWnd(this);
  m_window->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLE));
  layout->addWidget(m_window, 1);
  m_grid->Init(m_window, m_msg.get(), &m_calc.GetLigne(0), sizeof(LigneTarif), CArtTarifsCalc::kNbTarifs);
  const int prix = EAppServices::CurrentDecimals().unitPrices, taux = EAppServices::CurrentDecimals().rates;
  struct Col {
    unsigned title;
    EFieldDesc field;
    int kind;
  };
  const Col cols[] = {
      {4674, {kDouble, offsetof(LigneTarif, coeff), 8, EAppServices::CurrentDecimals().coefficients}, EGrid::kindNumber},
      {4675, {kDouble, offsetof(LigneTarif, ht), 8, prix}, EGrid::kindNumber},
      {4676, {kDouble, offsetof(LigneTarif, ttc), 8, prix}, EGrid::kindNumber},
      {5961, {kDouble, offsetof(LigneTarif, marge), 8, prix}, EGrid::kindNumber},
      {4677, {kDouble, offsetof(LigneTarif, pourcMarge), 8, taux}, EGrid::kindNumber},
      {5055, {kInt32, offsetof(LigneTarif, codeTVA), 4, 0}, EGrid::kindNumber},
      {6901, {kInt16, offsetof(LigneTarif, methode), 2, 0}, EGrid::kindNumber},
  };
  // The columns in the order and widths the layout kept, then those it
  // does not hold in their own order; the lists' columns are styled 2048.
  m_layout.Load(Chaine(nouveaux ? kLayoutNouveaux : kLayoutTarifs), m_grid.get());
  std::vector<GLayoutColumn> saved;
  std::vector<uint32_t> sortFields;
  m_layout.AddColumnsToGrid(saved, nullptr, false, nullptr, sortFields);
  auto add = [&](uint32_t id, int width, uint32_t flags) {
    const Col& c = cols[id - 1];
    m_grid->AddCol(id, Chaine(c.title, FindResourceModule("recordviews")), c.field, width, flags, c.kind);
  };
  for (const GLayoutColumn& column : saved)
    if (column.field >= CArtTarifsCalc::colCoeff && column.field <= CArtTarifsCalc::colMethode)
      add(column.field, column.width > 0 ? column.width : kLargeur, column.flags);
  // AddCol passes over a column already there.
  const int kept = m_grid->GetNbCols();
  for (uint32_t id = CArtTarifsCalc::colCoeff; id <= CArtTarifsCalc::colMethode; ++id)
    add(id, kLargeur, id >= CArtTarifsCalc::colTVA ? kStyleListe : 0);
  m_grid->WidenToHeadings(kept);
  m_grid->SetModeEdit(true);
  m_grid->SetModeInsert(false);
  m_ttcButton = achatLabel;
  connect(achatLabel, &QPushButton::clicked, this, [this] { OnCalculTTC(); });
  EControl::SetOrigin(this, m_fiche.Record());
}

CArtTarifs::~CArtTarifs() = default;

void CArtTarifs::OnProprietes() {
  EGridPropSheet sheet(&m_layout, m_grid.get(), this);
  sheet.exec();
}

void CArtTarifs::SaveLayout() {
  m_layout.SaveGrid(ShapeOfGrid(*m_grid), 0);
}

void CArtTarifs::FillGrid() {
  m_calc.FillRows();
  RefreshPrices();
  m_grid->Reset();
  // The tariffs' names whole beside their rows.
  m_grid->WidenRowTitles();
}

void CArtTarifs::RefreshPrices() {
  const uint8_t* r = m_fiche.Record();
  const int prix = EAppServices::CurrentDecimals().unitPrices;
  const bool p = m_calc.IsNouveaux();
  if (!m_achat->hasFocus()) m_achat->UpdateFromRecord();
  // Hidden purchase data are not edited: a save keeps the stored ones.
  m_achat->setReadOnly(m_calc.IsPxAchatMasque());
  if (m_fraisButton) m_fraisButton->setEnabled(!m_calc.IsPxAchatMasque());
  RefreshBaremes();
  m_ttcButton->setToolTip(ToQString(
      Chaine(r[AArtTarifs::bCalculTTCAchatCoef.offset] ? 6923 : 6924, FindResourceModule("recordviews"))));
  // As their bound fields show them: the dossier's decimal comma.
  m_revient->setText(ToQString(
      NumberFieldText(RecordGet<double>(r, p ? AArtTarifs::NouveauPrixRevient.offset : AArtTarifs::PxRevient.offset), prix)));
  m_frais->setText(ToQString(
      NumberFieldText(RecordGet<double>(r, p ? AArtTarifs::NouveauFraisApproch.offset : AArtTarifs::FraisApproche.offset), prix)));
  if (m_dateCheck) {
    const EDate date = RecordGet<EDate>(r, AArtTarifs::DateChangementPrix.offset);
    m_dateCheck->setChecked(date.IsValid());
    m_date->setEnabled(date.IsValid());
    m_fillingDate = true;
    if (date.IsValid()) m_date->setDate(QDate(date.GetYear(), date.GetMonth(), date.GetDay()));
    m_fillingDate = false;
  }
}

void CArtTarifs::OnDateChanged(const QDate& date) {
  uint8_t* r = m_fiche.Record();
  if (m_fillingDate || !date.isValid() || !RecordGet<EDate>(r, AArtTarifs::DateChangementPrix.offset).IsValid()) return;
  const EDate chosen(date.year(), date.month(), date.day());
  if (chosen == RecordGet<EDate>(r, AArtTarifs::DateChangementPrix.offset)) return;
  RecordPut(r, AArtTarifs::DateChangementPrix.offset, chosen);
  GResizablePage::ForwardModified(IDC_DATE, 0);
}

void CArtTarifs::RecalcTariffs(bool ignoreFamily) {
  m_calc.RecalcTariffs(ignoreFamily);
  FillGrid();
}

void CArtTarifs::showEvent(QShowEvent* event) {
  GResizablePage::showEvent(event);
  EControl::SetOrigin(this, m_fiche.Record());
  OnSetActive();
}

void CArtTarifs::hideEvent(QHideEvent* event) {
  m_grid->SaveCurrent(false);
  GResizablePage::hideEvent(event);
}

void CArtTarifs::OnSetActive() {
  RecalcTariffs(true);
  if (m_calc.IsNouveaux()) m_fiche.SetFlag(CArticleFiche::flagNouveauxTarifsVu);
}

void CArtTarifs::OnTPF(int code) {
  uint8_t* r = m_fiche.Record();
  if (r[AArtTarifs::CodeTPF.offset] == code) return;
  r[AArtTarifs::CodeTPF.offset] = static_cast<uint8_t>(code);
  RecalcTariffs(false);
  GResizablePage::ForwardModified(IDC_TPF, 0);
}

void CArtTarifs::RefreshBaremes() {
  if (m_tpf) m_tpf->setCurrentIndex(m_tpf->findData(static_cast<int>(m_fiche.Record()[AArtTarifs::CodeTPF.offset])));
  if (!m_deee) return;
  for (EEdit* edit : {m_deee, m_eco, m_ecoMontant})
    if (!edit->hasFocus()) edit->UpdateFromRecord();
  m_deeeTexte->setText(ToQString(m_calc.LibelleDEEE()));
  m_ecoTexte->setText(ToQString(m_calc.LibelleEcoMobilier()));
  m_ecoMontant->setEnabled(m_calc.HasEcoMobilier());
}

intptr_t CArtTarifs::ForwardModified(intptr_t wParam, intptr_t lParam) {
  if (wParam == kPurchase) {
    m_calc.PurchaseChanged(m_achat->hasFocus());
    FillGrid();
  } else if (wParam == IDC_ECO) {
    m_calc.EcoMobilierChoisi();
    RefreshBaremes();
  } else if (wParam == IDC_DEEE) {
    RefreshBaremes();
  }
  return GResizablePage::ForwardModified(wParam, lParam);
}

void CArtTarifs::OnFraisApproche() {
  CDlgFraisApproche dialog(m_fiche.GetArticle(), this);
  if (dialog.exec() == QDialog::Accepted && dialog.IsModified()) {
    m_fiche.GetArticle().InitCalculPrix();
    RecalcTariffs(false);
    GResizablePage::ForwardModified(IDC_FRAIS, 0);
  }
}

void CArtTarifs::OnCalculTTC() {
  CMessageCalculTarif question(m_fiche.Record()[AArtTarifs::bCalculTTCAchatCoef.offset] != 0, this);
  if (question.exec() == QDialog::Accepted) SetCalculTTC(question.GetAnswer());
}

void CArtTarifs::SetCalculTTC(bool ttc) {
  if (!m_calc.SetCalculTTC(ttc)) return;
  GResizablePage::ForwardModified(IDC_TTC, 0);
  FillGrid();
}

void CArtTarifs::OnDateCheck(bool on) {
  m_calc.SetDateApplication(on);
  FillGrid();
  GResizablePage::ForwardModified(IDC_DATE, 0);
}
