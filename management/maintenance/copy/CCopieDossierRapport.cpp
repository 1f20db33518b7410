#include "management/maintenance/copy/CCopieDossierRapport.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "base/EResources.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"

namespace {

enum : unsigned { kCopieRapportTitre = 5986 };  // "Recopie de données"

}  // namespace

CCopieDossierRapport::CCopieDossierRapport(const Chaine& rapport, QWidget* parent) : GDialog(IDD, parent) {
  setWindowTitle(ToQString(Chaine(kCopieRapportTitre, FindResourceModule("maintenance_copy"))));
  auto* colonne = new QVBoxLayout(this);
  auto* haut = new QHBoxLayout;
  auto* icone = new QLabel(this);
  const int cote = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  icone->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(cote, cote));
  icone->setAlignment(Qt::AlignTop);
  haut->addWidget(icone);
  m_texte = new QPlainTextEdit(this);
  m_texte->setObjectName(QStringLiteral("ctl%1").arg(IDC_RAPPORT));
  m_texte->setReadOnly(true);
  // Read with the keyboard too: the arrows, the pages, Ctrl+End.
  m_texte->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  m_texte->setPlainText(ToQString(rapport));
  m_texte->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Twenty lines at most: a longer report scrolls within the window.
  const int ligne = m_texte->fontMetrics().lineSpacing();
  m_texte->setMinimumSize(m_texte->fontMetrics().averageCharWidth() * 60, ligne * 20 + 2 * m_texte->frameWidth() + 8);
  haut->addWidget(m_texte, 1);
  colonne->addLayout(haut, 1);
  auto* boutons = new QDialogButtonBox(this);
  boutons->addButton(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ctl1"));
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  colonne->addWidget(boutons);
}

void CCopieDossierRapport::Montrer(const Chaine& rapport, QWidget* parent) {
  if (EMessageRecorder* recorder = EMessageRecorder::Active()) {
    ERecordedMessage message;
    message.instruction = Chaine(kCopieRapportTitre, FindResourceModule("maintenance_copy"));
    message.content = rapport;
    message.buttons = EAppServices::kTaskButtonOk;
    message.icon = EAppServices::kTaskIconInformation;
    recorder->Record(message);
    return;
  }
  CCopieDossierRapport fenetre(rapport, parent);
  fenetre.exec();
}
