#include "management/maintenance/import/ImportContact.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "base/StringText.h"
#include "business/parties/CContacts.h"
#include "data/EAppServices.h"
#include "dict/Contacts.h"
#include "framework/qt/QtText.h"
#include "management/maintenance/import/ImportCommande.h"

namespace {

enum : unsigned {
  kImportContactIntro = 61383,        // "Indiquez ci-dessous les champs à utiliser pour déterminer ..."
  kImportContactNomPrenom = 61384,    // "Nom / Prénom"
  kImportContactInterlocuteur = 61385,  // "Interlocuteur"
  kImportContactEMail = 61386,        // "E-Mail"
  kImportContactDoublons = 61387,     // "Doublons"
  kImportContactRegle = 61388,        // "Si les données importées sont identiques ..."
  kImportContactTypeTiers = 7267,
};

constexpr unsigned kImportContactBoxes[3][2] = {{kImportContactNomPrenom, PImpContact::IDC_NOM_PRENOM},
                                                {kImportContactInterlocuteur, PImpContact::IDC_INTERLOCUTEUR},
                                                {kImportContactEMail, PImpContact::IDC_EMAIL}};

}  // namespace

PImpContact::PImpContact() : PImpTiersPage(IDD, kImportContactIntro, kImportContactBoxes) {
  // The boxes under "Doublons", with the rule they follow.
  auto* group = new QGroupBox(QTexte(kImportContactDoublons), this);
  auto* inner = new QVBoxLayout(group);
  for (int i = 0; i < 3; ++i) inner->addWidget(GetBox(i));
  auto* rule = new QLabel(QTexte(kImportContactRegle), group);
  rule->setWordWrap(true);
  inner->addWidget(rule);
  m_layout->insertWidget(1, group);
}

void PImpContact::EcrireOptions(const std::vector<bool>& flags) {
  ImportWizard* sheet = GetImportWizard();
  auto* options = sheet ? dynamic_cast<EContactAuxImport*>(sheet->GetAuxData()) : nullptr;
  if (!options) return;
  options->DoublonNomPrenom = flags[0];
  options->DoublonInterlocuteur = flags[1];
  options->DoublonEMail = flags[2];
}

bool ImportContact::CheckAssociations() {
  if (IsFieldImported(dict::Contacts::TypeTiers.id)) return true;
  ImportErreur(this, Texte(kImportContactTypeTiers));
  return false;
}
