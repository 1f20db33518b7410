#include "management/recordviews/CPaysView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CPays.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "data/ReferenceCaches.h"
#include "dict/Pays.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"

namespace {
namespace P = dict::Pays;
constexpr unsigned kNoRightPaysView = 5805;
}  // namespace

CPaysView::CPaysView(QWidget* parent) : CFichiersView(IDD, parent) {
  SetKeyText(P::Nom.offset, P::Nom.width);
  auto* grid = new QGridLayout(this);
  m_nom = new EEdit(IDC_NOM, this);
  m_nom->Bind(FieldDesc(P::Nom));
  m_nom->setMaxLength(P::Nom.width - 1);
  SetOwnerWindow(m_nom, this);
  auto* nom = new QLabel(ToQString("&Nom :"), this);
  nom->setBuddy(m_nom);
  grid->addWidget(nom, 0, 0);
  grid->addWidget(m_nom, 0, 1, 1, 2);
  m_code = new QComboBox(this);
  m_code->setObjectName(QStringLiteral("ctl%1").arg(IDC_CODE));
  m_code->setEditable(true);
  m_code->setInsertPolicy(QComboBox::NoInsert);
  m_code->lineEdit()->setMaxLength(kLongueurCode);
  auto* code = new QLabel(ToQString("&Code :"), this);
  code->setBuddy(m_code);
  grid->addWidget(code, 1, 0);
  grid->addWidget(m_code, 1, 1);
  m_ue = new QCheckBox(ToQString("&U.E."), this);
  m_ue->setObjectName(QStringLiteral("ctl%1").arg(IDC_UE));
  grid->addWidget(m_ue, 2, 1);
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(3, 1);
  // The ISO code goes to the record at the save; a change makes the
  // window modified.
  connect(m_code, &QComboBox::currentTextChanged, this, [this] {
    if (m_filling) return;
    SetModified(true);
    if (!IsModified()) UpdateControls();
  });
  connect(m_ue, &QCheckBox::toggled, this, [this](bool on) {
    if (m_filling) return;
    SetModified(true);
    if (IsModified())
      GetBuffer()[P::UE.offset] = on ? 1 : 0;
    else
      UpdateControls();
  });
}

void CPaysView::ClearCopiedFields(uint8_t* record) { std::memset(record + P::IDPays.offset, 0, P::IDPays.width); }

void CPaysView::OnInitialUpdate() {
  CFichiersView::OnInitialUpdate();
  if (!GetTable()) return;
  // The European Union's countries: the ISO code, then the name.
  m_filling = true;
  if (EAppServices* app = EAppServices::Get())
    for (const SPaysCache* pays : CPays::TrierParNom(app->GetCachePays()))
      if (pays->ue && pays->codeISO[0])
        m_code->addItem(QStringLiteral("%1  %2").arg(ToQString(Chaine(pays->codeISO, 2, true)),
                                                     ToQString(Chaine(pays->nom, sizeof pays->nom, true))),
                        ToQString(Chaine(pays->codeISO, 2, true)));
  m_filling = false;
  connect(m_code, &QComboBox::activated, this, [this](int index) {
    // The list shows the name beside the code: the code alone is kept.
    const QString iso = m_code->itemData(index).toString();
    const QSignalBlocker blocker(m_code);
    m_code->setEditText(iso);
  });
  UpdateControls();
  m_nom->setFocus();
}

void CPaysView::UpdateControls() {
  CFichiersView::UpdateControls();
  const uint8_t* r = GetBuffer();
  if (!r) return;
  m_filling = true;
  m_code->setEditText(ToQString(Chaine(reinterpret_cast<const char*>(r + P::CodeISO.offset), P::CodeISO.width, true)));
  m_ue->setChecked(r[P::UE.offset] != 0);
  m_filling = false;
}

bool CPaysView::CanModify() {
  if (EWistral::HasRight(kRightPays)) return true;
  Chaine text;
  text.LoadString(kNoRightPaysView);
  EAppServices::ShowTaskMessage(this, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
  return false;
}

bool CPaysView::Validate() {
  uint8_t* r = GetBuffer();
  const QString iso = m_code->currentText().left(kLongueurCode);
  RecordPutText(r, P::CodeISO.offset, P::CodeISO.width, FromQString(iso).GetString());
  // The number is the country's key: a new country takes the next one.
  if (GetPosition() == -1) {
    GDataTable pays(static_cast<int>(P::kTableId));
    const int16_t dernier =
        pays.GetLast(0) >= 0 ? RecordGet<int16_t>(static_cast<const uint8_t*>(pays.GetBuffer()), P::IDPays.offset) : 0;
    RecordPut<int16_t>(r, P::IDPays.offset, static_cast<int16_t>(dernier + 1));
  }
  return true;
}

void CPaysView::OnUpdateDelete(QAction* action) const { action->setEnabled(false); }
