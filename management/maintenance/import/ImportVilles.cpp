#include "management/maintenance/import/ImportVilles.h"

#include <QComboBox>
#include <QFormLayout>

#include "base/StringText.h"
#include "business/company/CPays.h"
#include "business/company/CVilles.h"
#include "data/EAppServices.h"
#include "management/maintenance/import/ImportCommande.h"
#include "dict/Villes.h"
#include "framework/qt/QtText.h"

namespace {

enum : unsigned {
  kImportVillesPays = 61389,  // "&Pays par défaut :"
  kImportVillesCode = 6142,
};

}  // namespace

PImpChoixPage::PImpChoixPage(unsigned templateId, unsigned labelId, QComboBox* combo) : m_combo(combo) {
  setTitle(QTexte(templateId));
  setObjectName(QStringLiteral("page%1").arg(templateId));
  combo->setParent(this);
  auto* form = new QFormLayout(this);
  form->addRow(QTexte(labelId), combo);
}

void PImpChoixPage::initializePage() {
  if (m_prete) return;
  m_prete = true;
  Remplir(m_combo);
}

void PImpChoixPage::LeavePage() {
  if (m_combo->currentIndex() >= 0) Ecrire(m_combo);
}

PImpVilles::PImpVilles() : PImpChoixPage(IDD, kImportVillesPays, new QComboBox) {
  GetCombo()->setObjectName(QStringLiteral("ctl%1").arg(IDC_PAYS));
}

void PImpVilles::Remplir(QComboBox* combo) {
  ImportWizard* sheet = GetImportWizard();
  const auto* options = sheet ? dynamic_cast<const EVillesAuxImport*>(sheet->GetAuxData()) : nullptr;
  CPays::RemplirComboPays(combo, options ? static_cast<int16_t>(options->PaysDefaut) : 0);
}

void PImpVilles::Ecrire(const QComboBox* combo) {
  ImportWizard* sheet = GetImportWizard();
  if (auto* options = sheet ? dynamic_cast<EVillesAuxImport*>(sheet->GetAuxData()) : nullptr)
    options->PaysDefaut = static_cast<uint16_t>(combo->currentData().toInt());
}

bool ImportVilles::CheckAssociations() {
  if (IsFieldImported(dict::Villes::CodePostal.id)) return true;
  ImportErreur(this, Texte(kImportVillesCode));
  return false;
}
