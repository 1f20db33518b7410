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
namespace PaysP = dict::Pays;
}  // namespace

CPaysView::CPaysView(QWidget* parent)
    : CFicheCodeView(IDD, kRightPays, nullptr, false, {{"&Nom :", IDC_NOM, PaysP::Nom}}, parent) {
  SetKeyText(PaysP::Nom.offset, PaysP::Nom.width);
  SetNonCopie(PaysP::IDPays);
  // The number is the country's key: a new country takes the next one.
  SetIdentifiant(PaysP::IDPays);
  GetNomEdit()->setMaxLength(PaysP::Nom.width - 1);
  m_code = new QComboBox(this);
  m_code->setObjectName(QStringLiteral("ctl%1").arg(IDC_CODE));
  m_code->setEditable(true);
  m_code->setInsertPolicy(QComboBox::NoInsert);
  m_code->lineEdit()->setMaxLength(kLongueurCode);
  AddRow("&Code :", m_code);
  m_ue = new QCheckBox(ToQString("&U.E."), this);
  m_ue->setObjectName(QStringLiteral("ctl%1").arg(IDC_UE));
  AddRow("", m_ue);
  // The ISO code goes to the record at the save; a change makes the
  // window modified.
  connect(m_code, &QComboBox::currentTextChanged, this, [this] {
    if (!m_filling) AccepterChangement();
  });
  connect(m_ue, &QCheckBox::toggled, this, [this](bool on) {
    if (!m_filling && AccepterChangement()) GetBuffer()[PaysP::UE.offset] = on ? 1 : 0;
  });
}

void CPaysView::OnInitialUpdate() {
  CFicheCodeView::OnInitialUpdate();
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
  GetNomEdit()->setFocus();
}

void CPaysView::UpdateControls() {
  CFicheCodeView::UpdateControls();
  const uint8_t* r = GetBuffer();
  if (!r) return;
  m_filling = true;
  m_code->setEditText(ToQString(Chaine(reinterpret_cast<const char*>(r + PaysP::CodeISO.offset), PaysP::CodeISO.width, true)));
  m_ue->setChecked(r[PaysP::UE.offset] != 0);
  m_filling = false;
}

bool CPaysView::Validate() {
  uint8_t* r = GetBuffer();
  const QString iso = m_code->currentText().left(kLongueurCode);
  RecordPutText(r, PaysP::CodeISO.offset, PaysP::CodeISO.width, FromQString(iso).GetString());
  return CFicheCodeView::Validate();
}

