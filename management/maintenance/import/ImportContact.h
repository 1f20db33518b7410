#pragma once
// The import of contacts (command 20588): the wizard ImportContact, whose
// check wants the party kind, and its options page PImpContact: the
// criteria ("Doublons") on which a row updates a contact of its party
// rather than creating one, kept with the import's format. The rows are
// written by the contact table's import rules (CContacts,
// EContactAuxImport).
#include "management/maintenance/import/ImportClient.h"

class PImpContact : public PImpTiersPage {
 public:
  enum { IDD = 4785, IDC_NOM_PRENOM = 28149, IDC_INTERLOCUTEUR = 28150, IDC_EMAIL = 25946 };
  PImpContact();

 protected:
  void EcrireOptions(const std::vector<bool>& flags) override;
};

class ImportContact : public ImportWizard {
 public:
  ImportContact(const Chaine& title, QWidget* parent) : ImportWizard(title, parent) {}
  bool CheckAssociations() override;
};
