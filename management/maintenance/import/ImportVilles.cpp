#include "management/maintenance/import/ImportVilles.h"

#include <QComboBox>
#include <QFormLayout>

#include "base/StringText.h"
#include "business/company/CPays.h"
#include "business/company/CVilles.h"
#include "data/EAppServices.h"
#include "dict/Villes.h"
#include "framework/qt/QtText.h"

namespace {

enum : unsigned {
  kImportVillesPays = 61389,  // "&Pays par défaut :"
  kImportVillesCode = 6142,
};

}  // namespace

PImpVilles::PImpVilles() : CWizPropertyPage(IDD) {
  setTitle(QTexte(IDD));
  setObjectName(QStringLiteral("page%1").arg(IDD));
  auto* form = new QFormLayout(this);
  m_pays = new QComboBox(this);
  m_pays->setObjectName(QStringLiteral("ctl%1").arg(IDC_PAYS));
  form->addRow(QTexte(kImportVillesPays), m_pays);
}

void PImpVilles::initializePage() {
  auto* sheet = dynamic_cast<ImportWizard*>(wizard());
  const auto* options = sheet ? dynamic_cast<const EVillesAuxImport*>(sheet->GetAuxData()) : nullptr;
  if (m_prete) return;
  m_prete = true;
  CPays::RemplirComboPays(m_pays, options ? static_cast<int16_t>(options->PaysDefaut) : 0);
}

void PImpVilles::Quitter() {
  auto* sheet = dynamic_cast<ImportWizard*>(wizard());
  auto* options = sheet ? dynamic_cast<EVillesAuxImport*>(sheet->GetAuxData()) : nullptr;
  if (options && m_pays->currentIndex() >= 0) options->PaysDefaut = static_cast<uint16_t>(m_pays->currentData().toInt());
}

bool PImpVilles::validatePage() {
  Quitter();
  return true;
}

void PImpVilles::cleanupPage() { Quitter(); }

bool ImportVilles::CheckAssociations() {
  if (IsFieldImported(dict::Villes::CodePostal.id)) return true;
  EAppServices::ShowTaskMessage(this, Texte(kImportVillesCode), EAppServices::kTaskButtonOk, Chaine(),
                                EAppServices::kTaskIconError, 0);
  return false;
}
