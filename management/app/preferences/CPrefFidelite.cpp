#include "management/app/preferences/CPrefFidelite.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <cstring>
#include <limits>

#include "business/parties/CBonAchats.h"
#include "data/EAppServices.h"
#include "dict/Societe.h"

namespace {

namespace s = dict::Societe;

constexpr int32_t kMaximum = std::numeric_limits<int32_t>::max();
enum : unsigned { kLibelleBonAchat = 5833, kLibelleChequeCadeau = 5859 };

int Offset(int kind) { return kind == CBonAchats::kBonAchat ? s::NumBonAchat1.offset : s::NumBonAchat2.offset; }

int32_t Numero(const uint8_t* record, int kind) {
  int32_t value;
  std::memcpy(&value, record + Offset(kind), sizeof value);
  return value;
}

}  // namespace

CPrefFidelite::CPrefFidelite(uint8_t* record, QWidget* parent)
    : CNewPrefPage(IDD, PrefText(IDD), 4324, parent), m_record(record) {}

QLineEdit* CPrefFidelite::GetEdit(int kind) const {
  return kind == CBonAchats::kBonAchat ? m_bonAchat : kind == CBonAchats::kChequeCadeau ? m_chequeCadeau : nullptr;
}

void CPrefFidelite::OnInitDialog() {
  auto* layout = new QVBoxLayout(this);
  auto* groupe = new QGroupBox(PrefText(IDS_GROUPE_NUMEROS), this);
  auto* form = new QFormLayout(groupe);
  const QRegularExpression chiffres(QStringLiteral("-?\\d{0,12}"));
  for (auto [edit, id, kind] : {std::tuple{&m_bonAchat, IDC_BON_ACHAT, int{CBonAchats::kBonAchat}},
                                std::tuple{&m_chequeCadeau, IDC_CHEQUE_CADEAU, int{CBonAchats::kChequeCadeau}}}) {
    *edit = new QLineEdit(groupe);
    (*edit)->setObjectName(QStringLiteral("ctl%1").arg(id));
    (*edit)->setValidator(new QRegularExpressionValidator(chiffres, *edit));
    form->addRow(PrefText(static_cast<unsigned>(id)), *edit);
    if (m_record) {
      (*edit)->setText(QString::number(Numero(m_record, kind)));
      connect(*edit, &QLineEdit::textEdited, this, [this, k = kind] { OnEdited(k); });
    }
  }
  layout->addWidget(groupe);
  layout->addStretch();
}

void CPrefFidelite::OnEdited(int kind) {
  QLineEdit* edit = GetEdit(kind);
  bool ok = false;
  const qlonglong typed = edit->text().toLongLong(&ok);
  if (!ok && !edit->text().isEmpty()) return;
  // A number past the record's range is kept as the greatest one, which
  // the sheet then refuses.
  const auto value = static_cast<int32_t>(
      std::clamp<qlonglong>(typed, std::numeric_limits<int32_t>::min(), kMaximum));
  std::memcpy(m_record + Offset(kind), &value, sizeof value);
  ForwardModified(edit == m_bonAchat ? IDC_BON_ACHAT : IDC_CHEQUE_CADEAU, 0);
}

bool CPrefFidelite::CheckNumero(QWidget* parent, int kind) const {
  if (!m_record) return true;
  const int32_t numero = Numero(m_record, kind);
  Chaine message;
  if (numero >= kMaximum || numero < 0) {
    message.FormatId(IDS_MAXIMUM, static_cast<unsigned long>(kMaximum));
  } else {
    CBonAchats bons;
    uint8_t cle[CBonAchats::kTailleCle] = {};
    cle[CBonAchats::kTypeBon] = static_cast<uint8_t>(kind);
    std::memcpy(cle + CBonAchats::kNumBon, &numero, sizeof numero);
    if (!bons.IsNumeroDepasse(cle)) return true;
    int32_t dernier;
    std::memcpy(&dernier, static_cast<const uint8_t*>(bons.GetBuffer()) + CBonAchats::kNumBon, sizeof dernier);
    Chaine libelle;
    libelle.LoadString(kind == CBonAchats::kBonAchat ? kLibelleBonAchat : kLibelleChequeCadeau);
    message.FormatId(IDS_DERNIER_NUMERO, libelle.GetString(), static_cast<long>(dernier));
  }
  EAppServices::ShowTaskMessage(parent, message, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                0);
  return false;
}
