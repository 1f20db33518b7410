#include "management/maintenance/import/ImportCommande.h"

#include "base/StringText.h"
#include "data/EAppServices.h"
#include "framework/orvasse/EDicoLoader.h"

ImportExclusif::ImportExclusif(EDicoLoader* loader, QWidget* parent) : m_loader(loader) {
  m_held = m_loader && m_loader->SetDBExclusive(true, false);
  if (!m_held)
    EAppServices::ShowTaskMessage(parent, Texte(IDS_IMPORT_EXCLUSIF), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
}

ImportExclusif::~ImportExclusif() {
  if (m_held) m_loader->SetDBExclusive(false, false);
}

bool ImportQuestion(QWidget* parent, const Chaine& text) {
  return EAppServices::ShowTaskMessage(parent, text, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                       Chaine(), EAppServices::kTaskIconInformation,
                                       0) == EAppServices::kIdYes;
}

void ImportErreur(QWidget* parent, const Chaine& text) {
  EAppServices::ShowTaskMessage(parent, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                0);
}
