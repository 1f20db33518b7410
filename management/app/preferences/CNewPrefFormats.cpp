#include "management/app/preferences/CNewPrefFormats.h"

#include <QVBoxLayout>

#include "base/StringText.h"
#include "data/EAppServices.h"
#include "framework/fonsar/CListFormat.h"
#include "management/app/CTralonApp.h"

namespace {

CListFormat* ListeApplication() {
  auto* app = dynamic_cast<CTralonApp*>(EAppServices::Get());
  return app ? &app->GetListFormat() : nullptr;
}

}  // namespace

CNewPrefFormats::CNewPrefFormats(CListFormat* list, QWidget* parent)
    : CNewPrefPage(IDD, PrefText(IDD), 4827, parent), m_list(list) {}

void CNewPrefFormats::OnInitDialog() {
  if (!m_list) m_list = ListeApplication();
  auto* layout = new QVBoxLayout(this);
  m_editeur = new CEditeurFormats(m_list, this);
  layout->addWidget(m_editeur);
}

bool CNewPrefFormats::Sauvegarder() { return m_editeur ? m_editeur->Sauvegarder() : m_list && m_list->SaveXml(); }

void CNewPrefFormats::Recharger() {
  if (m_editeur) m_editeur->Recharger();
}

bool CNewPrefFormats::OnOK() {
  if (Sauvegarder()) return true;
  EAppServices::ShowTaskMessage(this, Texte(IDS_ECHEC_SAUVEGARDE), EAppServices::kTaskButtonOk, Chaine(),
                                EAppServices::kTaskIconInformation, 0);
  return false;
}

void CNewPrefFormats::OnCancel() { Recharger(); }
