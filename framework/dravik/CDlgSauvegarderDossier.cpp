#include "framework/dravik/CDlgSauvegarderDossier.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Chaine.h"
#include "base/EResources.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"

namespace {

enum : unsigned { kTitre = 62800, kQuestion = 62801 };

// The library's own setting, whichever program of the suite shows the
// dialog.
const char kKey[] = "Software\\Dravik\\CDlgSauvegarderDossier";
const char kValue[] = "MustShow";

QString Text(unsigned id) { return ToQString(Chaine(id, FindResourceModule("dravik"))); }

}  // namespace

CDlgSauvegarderDossier::CDlgSauvegarderDossier(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlg%1").arg(IDD));
  setWindowTitle(Text(kTitre));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(Text(kQuestion), this));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Yes)->setDefault(true);
  connect(buttons->button(QDialogButtonBox::Yes), &QPushButton::clicked, this, [this] { done(answerYes); });
  connect(buttons->button(QDialogButtonBox::No), &QPushButton::clicked, this, [this] { done(answerNo); });
  connect(buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this, [this] { done(answerCancel); });
  layout->addWidget(buttons);
}

bool CDlgSauvegarderDossier::MustShow() { return ERegKey(Chaine(kKey), EREG_ROOT_USER)[kValue].Get(1u) != 0; }

void CDlgSauvegarderDossier::SetMustShow(bool show) { ERegKey(Chaine(kKey), EREG_ROOT_USER)[kValue].Set(show ? 1u : 0u); }

void CDlgSauvegarderDossier::reject() { done(answerCancel); }
