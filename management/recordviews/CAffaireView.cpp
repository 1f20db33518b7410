#include "management/recordviews/CAffaireView.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/parties/CEtatAffaire.h"
#include "data/EAppServices.h"
#include "dict/Affaire.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/EEditMultiLigne.h"

namespace {
namespace FAffaireView = dict::Affaire;
constexpr unsigned kNoRightAffaireView = 5805;

void ShowAffaireView(QWidget* parent, unsigned id, int icon) {
  Chaine text;
  text.LoadString(id);
  EAppServices::ShowTaskMessage(parent, text, EAppServices::kTaskButtonOk, Chaine(), icon, 0);
}

QDate ToQDate(const EDate& date) {
  return date.IsValid() ? QDate(date.GetYear(), date.GetMonth(), date.GetDay()) : QDate();
}
}  // namespace

CAffaireView::CAffaireView(QWidget* parent) : CFichiersView(IDD, parent), m_etats(std::make_unique<CEtatAffaire>()) {
  m_etats->CreerEtatsDefaut();
  SetKeyText(FAffaireView::CodeAffaire.offset, FAffaireView::CodeAffaire.width);
  auto* grid = new QGridLayout(this);
  m_code = new EEdit(IDC_CODE, this);
  m_code->Bind(FieldDesc(FAffaireView::CodeAffaire));
  m_code->setMaxLength(FAffaireView::CodeAffaire.width - 1);
  auto* libelle = new EEdit(IDC_LIBELLE, this);
  libelle->Bind(FieldDesc(FAffaireView::Libelle));
  libelle->setMaxLength(FAffaireView::Libelle.width - 1);
  grid->addWidget(new QLabel(ToQString("&Code :"), this), 0, 0);
  grid->addWidget(m_code, 0, 1);
  grid->addWidget(new QLabel(ToQString("&Libellé :"), this), 1, 0);
  grid->addWidget(libelle, 1, 1);
  m_creation = new QDateEdit(this);
  m_creation->setObjectName(QStringLiteral("ctl%1").arg(IDC_CREATION));
  m_cloture = new QDateEdit(this);
  m_cloture->setObjectName(QStringLiteral("ctl%1").arg(IDC_CLOTURE));
  grid->addWidget(new QLabel(ToQString("&Date de création :"), this), 2, 0);
  grid->addWidget(m_creation, 2, 1);
  grid->addWidget(new QLabel(ToQString("Date de cl&ôture éventuelle :"), this), 3, 0);
  grid->addWidget(m_cloture, 3, 1);
  for (QDateEdit* edit : {m_creation, m_cloture}) {
    edit->setCalendarPopup(true);
    const int offset = edit == m_creation ? FAffaireView::DateCreation.offset : FAffaireView::DateCloture.offset;
    connect(edit, &QDateEdit::dateChanged, this, [this, edit, offset](const QDate& date) {
      SetModified(true);
      if (IsModified() && date.isValid()) {
        RecordPut(GetBuffer(), offset, EDate(date.year(), date.month(), date.day()));
        return;
      }
      const QSignalBlocker blocker(edit);
      edit->setDate(ToQDate(RecordGet<EDate>(GetBuffer(), offset)));
    });
  }
  m_etat = new QComboBox(this);
  m_etat->setObjectName(QStringLiteral("ctl%1").arg(IDC_ETAT));
  m_etat->setEditable(true);
  m_etat->setInsertPolicy(QComboBox::NoInsert);
  m_etat->lineEdit()->setMaxLength(CEtatAffaire::kLibelleSize - 1);
  grid->addWidget(new QLabel(ToQString("Etat :"), this), 4, 0);
  grid->addWidget(m_etat, 4, 1);
  const struct {
    const char* label;
    int id;
    const DFieldLayout* field;
  } chiffres[] = {{"&Pourcentage de réussite :", IDC_POURCENTAGE, &FAffaireView::PourcentageReussite},
                  {"Chiffre d'affaires prévu :", IDC_CA, &FAffaireView::CAPrevu}};
  int row = 5;
  for (const auto& chiffre : chiffres) {
    auto* edit = new EEdit(chiffre.id, this);
    edit->Bind(FieldDesc(*chiffre.field));
    grid->addWidget(new QLabel(ToQString(chiffre.label), this), row, 0);
    grid->addWidget(edit, row++, 1);
  }
  auto* notes = new EEditMultiLigne(IDC_NOTES, this);
  notes->Bind(FieldDesc(FAffaireView::Notes));
  grid->addWidget(new QLabel(ToQString("Notes : "), this), row, 0, Qt::AlignTop);
  grid->addWidget(notes, row, 1);
  grid->setRowStretch(row, 1);
  connect(m_etat, &QComboBox::currentTextChanged, this, [this] {
    SetModified(true);
    if (!IsModified()) ShowEtat();
  });
}

CAffaireView::~CAffaireView() = default;

void CAffaireView::OnInitialUpdate() {
  CFichiersView::OnInitialUpdate();
  if (!GetTable()) return;
  UpdateControls();
}

void CAffaireView::UpdateControls() {
  CFichiersView::UpdateControls();
  m_code->setReadOnly(GetPosition() != -1);
  for (auto [edit, offset] : {std::pair{m_creation, FAffaireView::DateCreation.offset}, std::pair{m_cloture, FAffaireView::DateCloture.offset}}) {
    const QSignalBlocker blocker(edit);
    edit->setDate(ToQDate(RecordGet<EDate>(GetBuffer(), offset)));
  }
  ShowEtat();
}

void CAffaireView::ShowEtat() {
  const QSignalBlocker blocker(m_etat);
  m_etats->RemplirCombo(m_etat);
  const int index = m_etat->findData(RecordGet<uint16_t>(GetBuffer(), FAffaireView::NumEtat.offset));
  m_etat->setCurrentIndex(index < 0 ? 0 : index);
}

bool CAffaireView::CanModify() {
  if (EWistral::HasRight(kRightAffaires)) return true;
  ShowAffaireView(this, kNoRightAffaireView, EAppServices::kTaskIconError);
  return false;
}

bool CAffaireView::Validate() {
  uint8_t* record = GetBuffer();
  if (!record[FAffaireView::CodeAffaire.offset]) {
    m_code->setFocus();
    ShowAffaireView(this, kCodeVide, EAppServices::kTaskIconError);
    return false;
  }
  if (RecordGet<EDate>(record, FAffaireView::DateCloture.offset) < RecordGet<EDate>(record, FAffaireView::DateCreation.offset)) {
    m_cloture->setFocus();
    ShowAffaireView(this, kDatesInversees, EAppServices::kTaskIconWarning);
    return false;
  }
  const QString text = m_etat->currentText().trimmed();
  const int chosen = m_etat->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
  if (!text.isEmpty() && chosen != 0) {
    if (m_etats->GetOuCreer(FromQString(text)) < 0) {
      ShowAffaireView(this, IDS_UPDATE_FAILED, EAppServices::kTaskIconError);
      return false;
    }
    RecordPut<uint16_t>(record, FAffaireView::NumEtat.offset,
                        RecordGet<uint16_t>(static_cast<const uint8_t*>(m_etats->GetBuffer()), CEtatAffaire::kNumEtat));
  }
  return true;
}
