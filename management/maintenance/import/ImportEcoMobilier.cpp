#include "management/maintenance/import/ImportEcoMobilier.h"

#include "business/catalogue/CEcoMobilier.h"
#include "framework/orvasse/controls/EComboBox.h"
#include "ui/controls/ComboChoix.h"

namespace {

constexpr unsigned kImportEcoMobilierOrganisme = 61391;  // "&Organisme :"

}  // namespace

CImportEcoMobilier::CImportEcoMobilier()
    : PImpChoixPage(IDD, kImportEcoMobilierOrganisme, new EComboBox(IDC_ORGANISME, nullptr)) {}

EComboBox* CImportEcoMobilier::GetOrganisme() const { return static_cast<EComboBox*>(GetCombo()); }

void CImportEcoMobilier::Remplir(QComboBox* combo) {
  ComboChoix choix(combo);
  CBaremeEcoMobilier::RemplirComboOrganisme(&choix);
}

void CImportEcoMobilier::Ecrire(const QComboBox* combo) {
  ImportWizard* sheet = GetImportWizard();
  if (auto* options = sheet ? dynamic_cast<EEcoMobilierAuxImport*>(sheet->GetAuxData()) : nullptr)
    options->Organisme = static_cast<uint8_t>(combo->currentIndex());
}
