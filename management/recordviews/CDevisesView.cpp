#include "management/recordviews/CDevisesView.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "data/EAppServices.h"
#include "dict/Devises.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"

namespace {
namespace VDevisesView = dict::Devises;
constexpr unsigned kNoRightDevisesView = 5805;

EEdit* AddEditDevisesView(QGridLayout* grid, QWidget* parent, int row, int column, const char* label, int id,
               const DFieldLayout& field) {
  auto* edit = new EEdit(id, parent);
  edit->Bind(FieldDesc(field));
  auto* caption = new QLabel(ToQString(label), parent);
  caption->setBuddy(edit);
  grid->addWidget(caption, row, column);
  grid->addWidget(edit, row, column + 1);
  return edit;
}

QDate ToQDateDevisesView(const EDate& date) {
  return date.IsValid() ? QDate(date.GetYear(), date.GetMonth(), date.GetDay()) : QDate();
}

EDate Aujourdhui() {
  EDate today;
  today.Today();
  return today;
}
}  // namespace

CDevisesView::CDevisesView(QWidget* parent)
    : CFicheTravailView(IDD, parent), m_fiche(std::make_unique<CDevisesFiche>()), m_dateTaux(Aujourdhui()) {
  SetKeyText(VDevisesView::Code.offset, VDevisesView::Code.width);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  m_code = AddEditDevisesView(grid, this, 0, 0, "&Code :", IDC_CODE, VDevisesView::Code);
  m_code->setMaxLength(VDevisesView::Code.width - 1);
  m_in = new QCheckBox(ToQString("Devise &IN"), this);
  m_in->setObjectName(QStringLiteral("ctl%1").arg(IDC_IN));
  grid->addWidget(m_in, 0, 2);
  AddEditDevisesView(grid, this, 1, 0, "&Libellé :", IDC_LIBELLE, VDevisesView::Libelle);
  AddEditDevisesView(grid, this, 2, 0, "&Unité monétaire :", IDC_UNITE, VDevisesView::NomUniteDevise);
  AddEditDevisesView(grid, this, 3, 0, "&Sous-unité :", IDC_SOUS_UNITE, VDevisesView::NomUniteSousDevise);
  AddEditDevisesView(grid, this, 4, 0, "&Symbole :", IDC_SYMBOLE, VDevisesView::Symbole);
  m_decimales = new QSpinBox(this);
  m_decimales->setObjectName(QStringLiteral("ctl%1").arg(IDC_DECIMALES));
  m_decimales->setRange(0, 5);
  auto* decimales = new QLabel(ToQString("&Décimales :"), this);
  decimales->setBuddy(m_decimales);
  grid->addWidget(decimales, 5, 0);
  grid->addWidget(m_decimales, 5, 1);
  connect(m_decimales, &QSpinBox::valueChanged, this, [this](int value) {
    SetModified(true);
    if (IsModified()) {
      RecordPut<uint16_t>(GetBuffer(), VDevisesView::Decimales.offset, static_cast<uint16_t>(value));
      return;
    }
    const QSignalBlocker blocker(m_decimales);
    m_decimales->setValue(RecordGet<uint16_t>(GetBuffer(), VDevisesView::Decimales.offset));
  });
  layout->addLayout(grid);
  auto* cours = new QGroupBox(ToQString("Cours : "), this);
  auto* coursGrid = new QGridLayout(cours);
  m_valeur = AddEditDevisesView(coursGrid, cours, 0, 0, "Valeur :", IDC_VALEUR, VDevisesView::Taux);
  SetOwnerWindow(m_valeur, this);
  m_date = new QDateEdit(cours);
  m_date->setObjectName(QStringLiteral("ctl%1").arg(IDC_DATE));
  m_date->setCalendarPopup(true);
  m_date->setDate(ToQDateDevisesView(m_dateTaux));
  auto* du = new QLabel(ToQString("D&u :"), cours);
  du->setBuddy(m_date);
  coursGrid->addWidget(du, 0, 2);
  coursGrid->addWidget(m_date, 0, 3);
  layout->addWidget(cours);
  auto* historique = new QGroupBox(ToQString("Historique : "), this);
  auto* box = new QVBoxLayout(historique);
  m_historique = new QTableWidget(0, 2, historique);
  m_historique->setObjectName(QStringLiteral("ctl%1").arg(IDC_HISTORIQUE));
  m_historique->setHorizontalHeaderLabels({ToQString("Date"), ToQString("Cours")});
  m_historique->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_historique->setSelectionMode(QAbstractItemView::SingleSelection);
  m_historique->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_historique->verticalHeader()->hide();
  m_historique->horizontalHeader()->setStretchLastSection(true);
  box->addWidget(m_historique);
  layout->addWidget(historique, 1);

  connect(m_in, &QCheckBox::toggled, this, [this](bool on) {
    SetModified(true);
    if (IsModified()) {
      RecordPut<int32_t>(GetBuffer(), VDevisesView::DeviseIN.offset, on ? 1 : 0);
    } else {
      const QSignalBlocker blocker(m_in);
      m_in->setChecked(!on);
    }
  });
  connect(m_date, &QDateEdit::dateChanged, this, [this](const QDate& date) {
    if (!date.isValid()) return;
    m_dateTaux = EDate(date.year(), date.month(), date.day());
    long position = -1;
    ShowTaux(m_fiche->TauxA(Code(), m_dateTaux, &position));
    if (position >= 0) RemplirHistorique(position);
  });
  connect(m_historique, &QTableWidget::cellClicked, this, [this](int row, int) { ChoisirLigne(row); });
}

CDevisesView::~CDevisesView() = default;

Chaine CDevisesView::Code() const {
  return Chaine(reinterpret_cast<const char*>(const_cast<CDevisesView*>(this)->GetBuffer() + VDevisesView::Code.offset),
                VDevisesView::Code.width, true);
}

void CDevisesView::OnInitialUpdate() {
  CFichiersView::OnInitialUpdate();
  if (!GetTable()) return;
  UpdateControls();
}

void CDevisesView::UpdateControls() {
  CFichiersView::UpdateControls();
  m_code->setReadOnly(GetPosition() != -1);
  {
    const QSignalBlocker blocker(m_in);
    m_in->setChecked(RecordGet<int32_t>(GetBuffer(), VDevisesView::DeviseIN.offset) != 0);
  }
  {
    const QSignalBlocker blocker(m_decimales);
    m_decimales->setValue(RecordGet<uint16_t>(GetBuffer(), VDevisesView::Decimales.offset));
  }
  if (!IsGarderTravail()) m_fiche->Charger(Code());
  RemplirHistorique(-1);
}

void CDevisesView::RemplirHistorique(long position) {
  const Chaine code = Code();
  CHistDevTemp& travail = m_fiche->GetTravail();
  m_historique->setRowCount(0);
  travail.SetRangeDevise(code.GetString());
  if (code.IsEmpty()) return;
  int selected = -1;
  for (long p = travail.GetFirst(); p >= 0; p = travail.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(travail.GetBuffer());
    EDate date;
    std::memcpy(&date, r + CHistDev::kDate, sizeof date);
    const int row = m_historique->rowCount();
    m_historique->insertRow(row);
    auto* dateItem = new QTableWidgetItem(ToQString(date.DateToString(EDate::formatFull)));
    dateItem->setData(Qt::UserRole, static_cast<qlonglong>(p));
    m_historique->setItem(row, 0, dateItem);
    m_historique->setItem(row, 1, new QTableWidgetItem(QString::number(RecordGet<double>(r, CHistDev::kTaux), 'g', 15)));
    if (p == position) selected = row;
  }
  if (selected >= 0) m_historique->selectRow(selected);
}

void CDevisesView::ShowTaux(double rate) {
  RecordPut<double>(GetBuffer(), VDevisesView::Taux.offset, rate);
  m_valeur->UpdateFromRecord();
}

void CDevisesView::SetDateTaux(const EDate& date) { m_date->setDate(ToQDateDevisesView(date)); }

void CDevisesView::ChoisirLigne(int row) {
  const QTableWidgetItem* item = row >= 0 ? m_historique->item(row, 0) : nullptr;
  if (!item) return;
  CHistDevTemp& travail = m_fiche->GetTravail();
  if (travail.RePos(item->data(Qt::UserRole).toLongLong()) < 0) return;
  const auto* r = static_cast<const uint8_t*>(travail.GetBuffer());
  EDate date;
  std::memcpy(&date, r + CHistDev::kDate, sizeof date);
  ShowTaux(RecordGet<double>(r, CHistDev::kTaux));
  m_dateTaux = date;
  const QSignalBlocker blocker(m_date);
  m_date->setDate(ToQDateDevisesView(date));
}

intptr_t CDevisesView::OnControlModified(intptr_t wParam, intptr_t lParam) {
  const intptr_t result = CFichiersView::OnControlModified(wParam, lParam);
  if (wParam == IDC_VALEUR && IsModified()) {
    const double rate = RecordGet<double>(GetBuffer(), VDevisesView::Taux.offset);
    const long position = m_fiche->SaisirTaux(Code(), m_dateTaux, rate);
    if (position >= 0) RemplirHistorique(position);
  }
  return result;
}

void CDevisesView::OnDelete() {
  const QList<QTableWidgetItem*> chosen = m_historique->selectedItems();
  if (chosen.isEmpty()) return;
  const int row = chosen.front()->row();
  const QTableWidgetItem* item = m_historique->item(row, 0);
  if (!item || !CanModify()) return;
  SetModified(true);
  if (!IsModified() || !m_fiche->Supprimer(item->data(Qt::UserRole).toLongLong())) return;
  RemplirHistorique(-1);
  if (m_historique->rowCount() > 0) {
    m_historique->selectRow(0);
    ChoisirLigne(0);
  } else {
    ShowTaux(0);
    SetDateTaux(Aujourdhui());
  }
}

void CDevisesView::OnUpdateDelete(QAction* action) const { action->setEnabled(m_historique->rowCount() > 0); }

bool CDevisesView::CanModify() {
  if (EWistral::HasRight(kRightDevises)) return true;
  ShowError(kNoRightDevisesView);
  return false;
}

bool CDevisesView::ValiderFiche() {
  if (Code().IsEmpty()) {
    m_code->setFocus();
    ShowError(kCodeVide);
    return false;
  }
  // The current rate the record keeps is the history's first one.
  double rate = 0;
  EDate date;
  m_fiche->Premier(Code(), rate, date);
  RecordPut<double>(GetBuffer(), VDevisesView::Taux.offset, rate);
  RecordPut<double>(GetBuffer(), VDevisesView::TauxCourant.offset, rate);
  std::memcpy(GetBuffer() + VDevisesView::DateTaux.offset, &date, sizeof date);
  return true;
}

bool CDevisesView::EcrireTravail() { return m_fiche->Enregistrer(Code()); }

void CDevisesView::AfterCommit() { CDevises::ChargerCache(); }
