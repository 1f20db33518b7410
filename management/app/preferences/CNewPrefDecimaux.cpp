#include "management/app/preferences/CNewPrefDecimaux.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/EAppServices.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"
#include "management/app/CTralonApp.h"
#include "ui/GDialog.h"
#include "ui/grid/ECategoryEditorCtrl.h"

namespace {

enum : unsigned { kTexte = 64810, kEnregistrementImpossible = 64811, kTitrePreferences = 64812 };
// The save options of the dictionary's writes from the preferences.
constexpr int kModeEnregistrement = 11;

QString Texte(unsigned id) {
  Chaine texte;
  texte.LoadString(id);
  return ToQString(texte);
}

}  // namespace

CNewPrefDecimaux::CNewPrefDecimaux(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("dlg%1").arg(IDD));
  setWindowTitle(Texte(IDD));
  auto* layout = new QVBoxLayout(this);
  auto* texte = new QLabel(Texte(kTexte));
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

bool ModifierPreferences(CTralonApp& app, QWidget* parent) {
  ESchema* schema = ESchema::GetCurrent();
  DDicoHandler* dictionnaire = schema ? schema->GetDico() : nullptr;
  if (!dictionnaire) return false;
  GDialog dialogue(CNewPrefDecimaux::IDD, parent);
  dialogue.setWindowTitle(Texte(kTitrePreferences));
  auto* layout = new QVBoxLayout(&dialogue);
  auto* page = new CNewPrefDecimaux(&dialogue);
  page->Init(dictionnaire);
  layout->addWidget(page);
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  boutons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ctl1"));
  boutons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("ctl2"));
  layout->addWidget(boutons);
  bool enregistre = false;
  QObject::connect(boutons, &QDialogButtonBox::rejected, &dialogue, &QDialog::reject);
  QObject::connect(boutons, &QDialogButtonBox::accepted, &dialogue, [&] {
    if (page->IsModified()) {
      if (!page->Appliquer()) {
        Chaine texte;
        texte.LoadString(kEnregistrementImpossible);
        EAppServices::ShowTaskMessage(&dialogue, texte, EAppServices::kTaskButtonOk, Chaine(),
                                      EAppServices::kTaskIconError, 0);
        return;
      }
      app.ReloadPrecisions();
      enregistre = true;
    }
    dialogue.accept();
  });
  dialogue.exec();
  return enregistre;
}
