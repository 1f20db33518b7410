#include "management/app/preferences/CFuturNoPieceDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <cstring>

#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "dict/Societe.h"
#include "framework/qt/QtText.h"
#include "management/app/preferences/CNewPrefNumeros.h"

namespace {

enum : unsigned { kRemiseEnRetard = 6136 };
constexpr uint32_t kNumeroMax = 2147483647u;
// A schedule: its date, then a counter.
constexpr int kTailleDate = static_cast<int>(sizeof(EDate));
// The document type of each kind; the remittances have none.
constexpr int kTypes[CFuturNoPieceDlg::kNbTypes] = {23, 22, 21, 20, 0};

void Erreur(QWidget* parent, const Chaine& message) {
  EAppServices::ShowTaskMessage(parent, message, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                0);
}

}  // namespace

CFuturNoPieceDlg::CFuturNoPieceDlg(QWidget* parent, CSociete& societe) : GDialog(IDD, parent), m_societe(societe) {
  m_today.Today();
  const auto* record = static_cast<const uint8_t*>(societe.GetBuffer());
  if (record) m_copy.assign(record, record + std::max(societe.GetSizeBuffer(), 0));
  setWindowTitle(PrefText(IDS_TITRE));
  auto* form = new QFormLayout(this);
  m_combo = new QComboBox;
  m_combo->setObjectName(QStringLiteral("ctl%1").arg(IDC_TYPE));
  m_check = new QCheckBox(PrefText(IDC_APPLIQUER));
  m_check->setObjectName(QStringLiteral("ctl%1").arg(IDC_APPLIQUER));
  m_date = new QDateEdit;
  m_date->setObjectName(QStringLiteral("ctl%1").arg(IDC_DATE));
  m_date->setCalendarPopup(true);
  m_date->setEnabled(false);
  m_numero = new CEditCompteur(IDC_NUMERO, this);
  m_numero->setObjectName(QStringLiteral("ctl%1").arg(IDC_NUMERO));
  m_numero->InitMask();
  m_numero->setEnabled(false);
  form->addRow(PrefText(IDC_TYPE), m_combo);
  form->addRow(m_check);
  form->addRow(PrefText(IDC_DATE), m_date);
  form->addRow(PrefText(IDC_NUMERO), m_numero);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ctl1"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("ctl2"));
  connect(buttons, &QDialogButtonBox::accepted, this, &CFuturNoPieceDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CFuturNoPieceDlg::reject);
  form->addRow(buttons);
  connect(m_check, &QCheckBox::clicked, this, [this] { OnCheck(); });
  connect(m_date, &QDateEdit::dateChanged, this, [this](const QDate& date) {
    if (m_filling || !m_check->isChecked()) return;
    SetDate(m_combo->currentIndex(), EDate(date.year(), date.month(), date.day()));
  });
}

int CFuturNoPieceDlg::Offset(int kind) const {
  return dict::Societe::ChgtNum.offset + dict::Societe::ChgtNum.width * kind;
}

EDate CFuturNoPieceDlg::GetDate(int kind) const {
  EDate date;
  if (kind >= 0 && kind < kNbTypes && m_copy.size() >= static_cast<size_t>(Offset(kind) + kTailleDate))
    std::memcpy(&date, m_copy.data() + Offset(kind), kTailleDate);
  return date;
}

void CFuturNoPieceDlg::SetDate(int kind, const EDate& date) {
  if (kind >= 0 && kind < kNbTypes && m_copy.size() >= static_cast<size_t>(Offset(kind) + kTailleDate))
    std::memcpy(m_copy.data() + Offset(kind), &date, kTailleDate);
}

const uint8_t* CFuturNoPieceDlg::GetEntry(int kind) const { return m_copy.data() + Offset(kind) + kTailleDate; }

bool CFuturNoPieceDlg::OnInitDialog() {
  for (int kind = 0; kind < kNbTypes - 1; ++kind) m_combo->addItem(ToQString(NomPluriel(kTypes[kind])));
  m_combo->addItem(PrefText(IDS_REMISE));
  m_combo->setCurrentIndex(0);
  OnSelection();
  connect(m_combo, &QComboBox::currentIndexChanged, this, [this] { OnSelection(); });
  return true;
}

void CFuturNoPieceDlg::OnSelection() {
  const int kind = m_combo->currentIndex();
  if (kind < 0 || m_copy.empty()) return;
  m_numero->SetCompteur(m_copy.data() + Offset(kind) + kTailleDate);
  m_check->setChecked(GetDate(kind).IsValid());
  OnCheck();
}

void CFuturNoPieceDlg::OnCheck() {
  const int kind = m_combo->currentIndex();
  if (kind < 0 || m_copy.empty()) return;
  const bool on = m_check->isChecked();
  if (on) {
    if (!GetDate(kind).IsValid()) {
      // The first day of the next month.
      int month = m_today.GetMonth() + 1, year = m_today.GetYear();
      if (month > 12) month = 1, ++year;
      SetDate(kind, EDate(year, month, 1));
    }
    uint8_t* entry = m_copy.data() + Offset(kind) + kTailleDate;
    if (entry[0] == 0) {
      const int counter = kind == kNbTypes - 1 ? dict::Societe::PrefixeRemiseSuivant.offset
                                               : CSociete::GetOffsetCompteur(static_cast<uint8_t>(kTypes[kind]));
      std::memcpy(entry, m_copy.data() + counter, CSociete::kTaillePrefixe);
      m_numero->Refresh();
    }
  } else {
    EDate empty;
    empty.SetEmpty();
    SetDate(kind, empty);
  }
  m_filling = true;
  const EDate date = GetDate(kind);
  m_date->setDate(date.IsValid() ? QDate(date.GetYear(), date.GetMonth(), date.GetDay()) : QDate());
  m_filling = false;
  m_date->setEnabled(on);
  m_numero->setEnabled(on);
}

bool CFuturNoPieceDlg::Verifier() {
  // Quotes, customer orders, delivery notes, invoices.
  for (int type : {20, 21, 22, 23}) {
    int kind = 0;
    while (kTypes[kind] != type) ++kind;
    if (!GetDate(kind).IsValid()) continue;
    const uint8_t* entry = GetEntry(kind);
    int32_t number;
    std::memcpy(&number, entry + CSociete::kTaillePrefixe, sizeof number);
    char prefix[CSociete::kTaillePrefixe] = {};
    std::memcpy(prefix, entry, CSociete::kTaillePrefixe - 1);
    uint32_t used = 0;
    if (static_cast<uint32_t>(number) > kNumeroMax - 1) {
      Chaine message;
      message.FormatId(CSociete::kNumeroDepasse, static_cast<unsigned long>(kNumeroMax));
      m_combo->setCurrentIndex(kind);
      m_numero->setFocus();
      Erreur(this, message);
      return false;
    }
    if (m_societe.IsCompteurEnRetard(static_cast<uint8_t>(type), prefix, number, used)) {
      m_combo->setCurrentIndex(kind);
      m_numero->setFocus();
      AfficherCompteurEnRetard(this, type, prefix, used);
      return false;
    }
  }
  constexpr int kRemise = kNbTypes - 1;
  if (GetDate(kRemise).IsValid()) {
    char prefix[CSociete::kTaillePrefixe] = {};
    uint32_t number = 0;
    if (m_societe.GetDerniereRemise(0, prefix, number)) {
      const uint8_t* entry = GetEntry(kRemise);
      char ours[CSociete::kTaillePrefixe] = {};
      std::memcpy(ours, entry, CSociete::kTaillePrefixe - 1);
      uint32_t scheduled;
      std::memcpy(&scheduled, entry + CSociete::kTaillePrefixe, sizeof scheduled);
      const int order = std::strcmp(ours, prefix);
      if ((order == 0 && scheduled < number) || order < 0) {
        Chaine message;
        message.FormatId(kRemiseEnRetard, prefix, static_cast<long>(number));
        m_combo->setCurrentIndex(kRemise);
        m_numero->setFocus();
        Erreur(this, message);
        return false;
      }
    }
  }
  return true;
}

void CFuturNoPieceDlg::OnOK() {
  if (!Verifier()) return;
  const long pos = m_societe.InitSociete();
  if (pos < 0 || m_societe.LockSociete(pos, true) < 0) return;
  auto* record = static_cast<uint8_t*>(m_societe.GetBuffer());
  // Delivery notes, invoices, customer orders, quotes, remittances.
  for (int kind : {1, 0, 2, 3, 4})
    std::memcpy(record + Offset(kind), m_copy.data() + Offset(kind), dict::Societe::ChgtNum.width);
  const bool written = m_societe.Update(pos) >= 0;
  m_societe.UnlockMultiple(pos);
  if (written) QDialog::accept();
}
