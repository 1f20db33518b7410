#include "management/app/preferences/CNewPrefDecimaux.h"

#include <QLabel>
#include <QVBoxLayout>

#include "framework/ketrine/DDicoHandler.h"
#include "framework/qt/QtText.h"
#include "ui/grid/ECategoryEditorCtrl.h"

namespace {

enum : unsigned { kTexte = 64810 };
// The save options of the dictionary's writes from the preferences.
constexpr int kModeEnregistrement = 11;

}  // namespace

CNewPrefDecimaux::CNewPrefDecimaux(QWidget* parent) : CNewPrefPage(IDD, QTexte(IDD), 4875, parent) {
  auto* layout = new QVBoxLayout(this);
  auto* texte = new QLabel(QTexte(kTexte));
  texte->setWordWrap(true);
  layout->addWidget(texte);
  m_editeur = new ECategoryEditorCtrl(this);
  m_editeur->setObjectName(QStringLiteral("ctl%1").arg(IDC_CATEGORIES));
  layout->addWidget(m_editeur);
}

void CNewPrefDecimaux::Init(DDicoHandler* dictionary) {
  m_dictionnaire = dictionary;
  m_editeur->Init(dictionary);
}

bool CNewPrefDecimaux::IsModified() { return m_editeur->IsModified(); }

bool CNewPrefDecimaux::Appliquer() {
  if (!m_dictionnaire) return false;
  m_editeur->Save();
  if (m_dictionnaire->Save(0, nullptr, kModeEnregistrement)) return true;
  // A refused write leaves the precisions as the file still has them.
  for (const ECategoryEditorCtrl::Row& row : m_editeur->GetRows())
    m_dictionnaire->SetPrecision(Chaine(row.id), row.first - 1);
  return false;
}

