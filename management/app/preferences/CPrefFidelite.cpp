#include "management/app/preferences/CPrefFidelite.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <cstring>
#include <limits>

#include "business/parties/CBonAchats.h"
#include "data/EAppServices.h"
#include "business/catalogue/RecordBytes.h"
#include "dict/Societe.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "ui/browse/EEditTableCombos.h"

namespace {

namespace s = dict::Societe;

constexpr int32_t kMaximum = std::numeric_limits<int32_t>::max();
enum : unsigned {
  kLibelleBonAchat = 5833, kLibelleChequeCadeau = 5859, kPeripheriques = 65387, kFideliteGroupe = 65388,
  kComptabilite = 65389, kMois = 65390
};
// The register's accounts: control, caption, variable and chooser class.
struct SCompteCaisse {
  int id;
  unsigned caption;
  uint32_t variable;
  int classe;
};
constexpr SCompteCaisse kComptesPrefFidelite[] = {
    {CPrefFidelite::IDC_COMPTE_CAISSE, 65391, s::RacineCompte21.id, 530},
    {CPrefFidelite::IDC_COMPTE_BONS, 65392, s::RacineCompte22.id, 4},
    {CPrefFidelite::IDC_COMPTE_RETRAIT, 65393, s::RacineCompte23.id, 5},
    {CPrefFidelite::IDC_COMPTE_PROFIT, 65394, s::RacineCompte24.id, 7},
    {CPrefFidelite::IDC_COMPTE_PERTE, 65395, s::RacineCompte25.id, 6},
};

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
  auto* abonnement = PrefNamed(new QLineEdit(groupe), IDC_ABONNEMENT);
  abonnement->setValidator(new QIntValidator(0, std::numeric_limits<int32_t>::max(), abonnement));
  form->addRow(PrefText(IDC_ABONNEMENT), abonnement);
  layout->addWidget(groupe);

  std::vector<std::pair<QCheckBox*, int>> options;
  auto option = [this, &options](QWidget* parent, int id, int offset) {
    auto* box = PrefNamed(new QCheckBox(PrefText(static_cast<unsigned>(id)), parent), id);
    options.emplace_back(box, offset);
    return box;
  };
  auto* peripheriques = new QGroupBox(PrefText(kPeripheriques), this);
  auto* p = new QVBoxLayout(peripheriques);
  p->addWidget(option(peripheriques, IDC_OPEN_SCALE, s::BalanceOpenScale.offset));
  layout->addWidget(peripheriques);

  auto* fidelite = new QGroupBox(PrefText(kFideliteGroupe), this);
  auto* f = new QVBoxLayout(fidelite);
  f->addWidget(option(fidelite, IDC_FIDELITE, s::ManagementFid.offset));
  auto* duree = new QHBoxLayout;
  duree->addWidget(new QLabel(PrefText(IDC_DUREE), fidelite));
  m_duree = PrefNamed(new QSpinBox(fidelite), IDC_SPIN_DUREE);
  m_duree->setRange(0, 9999);
  duree->addWidget(m_duree);
  duree->addWidget(new QLabel(PrefText(kMois), fidelite));
  duree->addStretch();
  f->addLayout(duree);
  f->addWidget(option(fidelite, IDC_REPORT, s::ReportFideliteExpiration.offset));
  f->addWidget(option(fidelite, IDC_SUPPRESSION_BON, s::PointsSupprimeBon.offset));
  layout->addWidget(fidelite);

  auto* compta = new QGroupBox(PrefText(kComptabilite), this);
  auto* c = new QFormLayout(compta);
  c->addRow(option(compta, IDC_VENTES_COMPTOIR, s::PostedVentesCompteurCompte.offset));
  c->addRow(option(compta, IDC_REGL_COMPTOIR, s::ReglComptoirValeursEncaissement.offset));
  for (const SCompteCaisse& compte : kComptesPrefFidelite) {
    auto* field = new EEditNoCompta(compte.id, compta);
    field->setObjectName(QStringLiteral("ctl%1").arg(compte.id));
    m_comptes.push_back(field);
    c->addRow(PrefText(compte.caption), field);
  }
  m_journal = new EEditCodejal(IDC_JOURNAL_CAISSE, compta);
  m_journal->setObjectName(QStringLiteral("ctl%1").arg(IDC_JOURNAL_CAISSE));
  c->addRow(PrefText(IDC_JOURNAL_CAISSE), m_journal);
  layout->addWidget(compta);
  layout->addWidget(option(this, IDC_RESERVES, s::RappelArticlesReserves.offset));
  layout->addStretch();
  if (!m_record) return;

  abonnement->setText(QString::number(RecordGet<int32_t>(m_record, s::NumAbtUsage.offset)));
  connect(abonnement, &QLineEdit::textEdited, this, [this](const QString& text) {
    RecordPut<int32_t>(m_record, s::NumAbtUsage.offset, text.toInt());
    ForwardModified(IDC_ABONNEMENT, 0);
  });
  for (auto [box, offset] : options) BindByte(box, m_record, offset);
  m_duree->setValue(RecordGet<uint16_t>(m_record, s::DureeValiditeFidelite.offset));
  connect(m_duree, &QSpinBox::valueChanged, this, [this](int value) {
    RecordPut<uint16_t>(m_record, s::DureeValiditeFidelite.offset, static_cast<uint16_t>(value));
    ForwardModified(IDC_DUREE, 0);
  });
  for (size_t i = 0; i < m_comptes.size(); ++i) {
    m_comptes[i]->SetBuffer(kComptesPrefFidelite[i].variable, m_record);
    m_comptes[i]->SetAccountKind(kComptesPrefFidelite[i].classe);
  }
  m_journal->SetBuffer(s::CodeJournal5.id, m_record);
  m_journal->SetJournalFilter(2, nullptr);
}

EEditNoCompta* CPrefFidelite::GetCompte(int id) const {
  return PrefFind(m_comptes, id);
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
