#include "management/maintenance/import/ImportEcoMobilier.h"

#include <QFormLayout>

#include "business/catalogue/CEcoMobilier.h"
#include "framework/orvasse/controls/EComboBox.h"
#include "framework/qt/QtText.h"
#include "ui/controls/ComboChoix.h"

namespace {

constexpr unsigned kImportEcoMobilierOrganisme = 61391;  // "&Organisme :"

}  // namespace

CImportEcoMobilier::CImportEcoMobilier() : CWizPropertyPage(IDD) {
  setTitle(QTexte(IDD));
  setObjectName(QStringLiteral("page%1").arg(IDD));
  auto* form = new QFormLayout(this);
  m_organisme = new EComboBox(IDC_ORGANISME, this);
  form->addRow(QTexte(kImportEcoMobilierOrganisme), m_organisme);
}

void CImportEcoMobilier::initializePage() {
  if (m_prete) return;
  m_prete = true;
  ComboChoix choix(m_organisme);
  CBaremeEcoMobilier::RemplirComboOrganisme(&choix);
}

void CImportEcoMobilier::Quitter() {
  auto* sheet = dynamic_cast<ImportWizard*>(wizard());
  auto* options = sheet ? dynamic_cast<EEcoMobilierAuxImport*>(sheet->GetAuxData()) : nullptr;
  if (options && m_organisme->currentIndex() >= 0) options->Organisme = static_cast<uint8_t>(m_organisme->currentIndex());
}

bool CImportEcoMobilier::validatePage() {
  Quitter();
  return true;
}

void CImportEcoMobilier::cleanupPage() { Quitter(); }
