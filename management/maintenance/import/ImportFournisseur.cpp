#include "management/maintenance/import/ImportFournisseur.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QVBoxLayout>

#include "base/StringText.h"
#include "business/parties/CFourn.h"
#include "data/EAppServices.h"
#include "dict/Fourn.h"
#include "framework/qt/QtText.h"
#include "management/maintenance/import/ImportCommande.h"
#include "reports/framework/COptionFournisseur.h"
#include "ui/controls/EEditCombos.h"

namespace {

enum : unsigned {
  kImportFournIntro = 61380,  // "Indiquez ci-dessous les valeurs par défaut pour chacune des fiches fournisseurs à importer :"
  kImportFournCopier = 61381,  // "Copier l'adresse de commande dans l'adresse d'enlèvement"
  kImportFournCodes = 61382,   // "&Génération automatique des codes fournisseurs"
  kImportFournFamille = 61373,
  kImportFournModeRegl = 61374,
  kImportFournComptes = 61379,
  kImportFournRaisonSociale = 5927,
  kImportFournConfirmer = 5928,
  kImportFournCode = 5931,
};

constexpr unsigned kImportFournBoxes[3][2] = {{kImportFournCopier, PImpFournisseur::IDC_COPIER},
                                              {kImportFournCodes, PImpFournisseur::IDC_CODES},
                                              {kImportFournComptes, PImpFournisseur::IDC_COMPTES}};

// A default code as the supplier's import takes it: 6 characters.
Chaine ImportFournCode(const QLineEdit* edit) { return FromQString(edit->text().trimmed().left(6)); }

}  // namespace

PImpFournisseur::PImpFournisseur() : PImpTiersPage(IDD, kImportFournIntro, kImportFournBoxes) {
  auto* form = new QFormLayout;
  m_famille = new EEditFamFrnCode(IDC_FAMILLE, this);
  m_modeRegl = new EEditModeRegl(IDC_MODE_REGL, this);
  form->addRow(QTexte(kImportFournFamille), m_famille);
  form->addRow(QTexte(kImportFournModeRegl), m_modeRegl);
  m_layout->insertLayout(1, form);
}

void PImpFournisseur::Preparer() {
  InitComboFamilleFourn(*m_famille);
  InitComboModeRegl(*m_modeRegl);
}

void PImpFournisseur::EcrireOptions(const std::vector<bool>& flags) {
  ImportWizard* sheet = GetImportWizard();
  auto* options = sheet ? dynamic_cast<CFournImport*>(sheet->GetAuxData()) : nullptr;
  if (!options) return;
  options->bCopierAdresseCommande = flags[0];
  options->bGenererCode = flags[1];
  options->bCalculerNoCompte = flags[2];
  options->codeFamille = ImportFournCode(m_famille);
  options->codeModeRegl = ImportFournCode(m_modeRegl);
}

bool ImportFournisseur::CheckAssociations() {
  const auto* options = dynamic_cast<const CFournImport*>(GetAuxData());
  if (options && options->bGenererCode) {
    if (!IsFieldImported(dict::Fourn::Nom.id)) {
      ImportErreur(this, Texte(kImportFournRaisonSociale));
      return false;
    }
    return ImportQuestion(this, Texte(kImportFournConfirmer));
  }
  if (IsFieldImported(dict::Fourn::Code.id)) return true;
  ImportErreur(this, Texte(kImportFournCode));
  return false;
}
