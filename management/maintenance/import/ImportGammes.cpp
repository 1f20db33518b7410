#include "management/maintenance/import/ImportGammes.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/StringText.h"
#include "business/catalogue/CGamme.h"
#include "data/EAppServices.h"
#include "management/maintenance/import/ImportCommande.h"
#include "dict/Gamme1.h"
#include "dict/Gamme2.h"
#include "dict/Gamme3.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "framework/qt/QtText.h"

namespace {

constexpr unsigned kImportGammesCode = 6659;
constexpr unsigned kImportGammesAnnuler = 61392;  // "Annuler"

int ImportGammesNombreAxes() {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  return societe ? RecordGet<int16_t>(societe, CSociete::kNbGammes) : 0;
}

}  // namespace

CImportGammes::CImportGammes() : GDialog(IDD, nullptr) {
  setWindowTitle(QTexte(IDD));
  auto* layout = new QVBoxLayout(this);
  const int ids[3] = {IDC_GAMME1, IDC_GAMME2, IDC_GAMME3};
  const int axes = ImportGammesNombreAxes();
  for (int axe = 1; axe <= 3; ++axe) {
    QRadioButton* radio = new QRadioButton(ToQString(CGamme1::GetLibelleGamme(axe)), this);
    radio->setObjectName(QStringLiteral("ctl%1").arg(ids[axe - 1]));
    radio->setVisible(axe == 1 || axe <= axes);
    connect(radio, &QRadioButton::toggled, this, [this, axe](bool on) {
      if (on) m_nGamme = axe;
    });
    layout->addWidget(radio);
    m_gammes[axe - 1] = radio;
  }
  m_gammes[0]->setChecked(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QTexte(kImportGammesAnnuler));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

uint32_t ImportGammes::RubriqueCode(int axe) {
  switch (axe) {
    case 1: return dict::Gamme1::Code.id;
    case 2: return dict::Gamme2::Code.id;
    case 3: return dict::Gamme3::Code.id;
    default: return 0;
  }
}

uint32_t ImportGammes::TableAxe(int axe) {
  return axe >= 1 && axe <= 3 ? static_cast<uint32_t>(CGamme1::GetAcceleratorGamme(axe)) : 0;
}

bool ImportGammes::CheckAssociations() {
  // The code of the axis imported, not of another axis.
  if (RubriqueCode(m_axe) != 0 && IsFieldImported(RubriqueCode(m_axe))) return true;
  ImportErreur(this, Texte(kImportGammesCode));
  return false;
}
