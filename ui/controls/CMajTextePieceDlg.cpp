#include "ui/controls/CMajTextePieceDlg.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "business/company/CTextes.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "ui/controls/CRichEditCtrlMajTextePiece.h"

namespace {
using R = ERichEditCtrl;

bool EstFormatage(int id) {
  switch (id) {
    case R::ID_BOLD:
    case R::ID_ITALIC:
    case R::ID_UNDERLINE:
    case R::ID_ALIGN_LEFT:
    case R::ID_ALIGN_CENTER:
    case R::ID_ALIGN_RIGHT:
    case R::ID_TEXT_COLOR: return true;
    default: return false;
  }
}
}  // namespace

CMajTextePieceDlg::CMajTextePieceDlg(const Chaine& texteActuel, QWidget* parent)
    : GDialog(kTemplateId, parent), m_texteActuel(texteActuel) {
  setWindowTitle(ToQString(Chaine("Texte pied de pièce")));
  auto* layout = new QVBoxLayout(this);
  auto* explication = new QLabel(
      ToQString(Chaine("Suite à un nouveau décret dont la mise en application est le 1er janvier 2013, nous vous "
                       "proposons de mettre à jour les mentions légales sur les retards de paiement présentes en pied "
                       "de vos factures.")),
      this);
  explication->setWordWrap(true);
  layout->addWidget(explication);
  layout->addWidget(new QLabel(ToQString(Chaine("Votre texte actuel :")), this));
  m_actuel = new CRichEditCtrlMajTextePiece(this);
  m_actuel->setObjectName(QString("ctl%1").arg(kTexteActuel));
  m_actuel->SetEditable(false);
  layout->addWidget(m_actuel);
  layout->addWidget(
      new QLabel(ToQString(Chaine("Notre proposition (modifiable si vous avez des spécificités dans votre texte) :")),
                 this));
  // The command bar over the proposal.
  auto* barre = new QToolBar(this);
  barre->setObjectName(QStringLiteral("barreFormat"));
  for (int id : CRichEditCtrlMajTextePiece::MenuCommands()) {
    // The clipboard's commands have their keys and the menu.
    const bool dansBarre = EstFormatage(id) || id == kPolice;
    if (id == R::ID_BOLD || id == R::ID_ALIGN_LEFT || id == kPolice) barre->addSeparator();
    QString texte = ToQString(Chaine(CRichEditCtrlMajTextePiece::CommandText(id)));
    texte = texte.left(texte.indexOf(u'\t') < 0 ? texte.size() : texte.indexOf(u'\t'));
    auto* action = new QAction(texte, this);
    action->setData(id);
    action->setCheckable(id == R::ID_BOLD || id == R::ID_ITALIC || id == R::ID_UNDERLINE || id == R::ID_ALIGN_LEFT ||
                         id == R::ID_ALIGN_CENTER || id == R::ID_ALIGN_RIGHT);
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    m_actions.push_back(action);
    if (!dansBarre) continue;
    if (id == R::ID_TEXT_COLOR) {
      // The colour button shows the current colour; its arrow opens the
      // selector.
      m_boutonCouleur = new QToolButton(barre);
      m_boutonCouleur->setDefaultAction(action);
      m_boutonCouleur->setPopupMode(QToolButton::MenuButtonPopup);
      auto* choix = new QMenu(m_boutonCouleur);
      QAction* autre = choix->addAction(ToQString(Chaine("Autres couleurs...")));
      autre->setData(kCouleurChoisie);
      connect(autre, &QAction::triggered, this, [this] {
        const QColor couleur = QColorDialog::getColor(m_couleur, this);
        if (couleur.isValid()) OnCouleurChoisie(couleur);
      });
      m_boutonCouleur->setMenu(choix);
      barre->addWidget(m_boutonCouleur);
    } else {
      barre->addAction(action);
    }
  }
  layout->addWidget(barre);
  m_propose = new CRichEditCtrlMajTextePiece(this);
  m_propose->setObjectName(QString("ctl%1").arg(kProposition));
  m_propose->SetEditable(true);
  layout->addWidget(m_propose);
  for (CRichEditCtrlMajTextePiece* edit : {m_actuel, m_propose}) {
    edit->SetCommandTarget([this](int id) { OnCommand(id); });
    connect(edit, &QTextEdit::selectionChanged, this, &CMajTextePieceDlg::MettreAJourCommandes);
    connect(edit, &QTextEdit::cursorPositionChanged, this, &CMajTextePieceDlg::MettreAJourCommandes);
  }
  connect(qApp, &QApplication::focusChanged, this, &CMajTextePieceDlg::MettreAJourCommandes);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(ToQString(Chaine("OK")), QDialogButtonBox::AcceptRole);
  ok->setObjectName("ctl1");
  ok->setDefault(true);
  buttons->addButton(ToQString(Chaine("Ignorer")), QDialogButtonBox::RejectRole)->setObjectName("ctl2");
  connect(buttons, &QDialogButtonBox::accepted, this, &CMajTextePieceDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CMajTextePieceDlg::reject);
  layout->addWidget(buttons);
  MontrerCouleur();
  MettreAJourCommandes();
}

CMajTextePieceDlg::~CMajTextePieceDlg() {
  // The focus leaves as the children go: the commands are gone by then.
  disconnect(qApp, nullptr, this, nullptr);
}

bool CMajTextePieceDlg::OnInitDialog() {
  GDialog::OnInitDialog();
  m_actuel->SetRTF(m_texteActuel);
  Chaine proposition;
  proposition.LoadString(CTextes::kTextePied);
  proposition.PlainTextToRtf();
  m_propose->SetRTF(proposition);
  m_propose->setFocus();
  MettreAJourCommandes();
  return true;
}

void CMajTextePieceDlg::OnOK() {
  if (m_propose->toPlainText().trimmed().isEmpty()) return;
  m_proposition = m_propose->GetRTF();
  GDialog::OnOK();
}

CRichEditCtrlMajTextePiece* CMajTextePieceDlg::EditActif() const {
  const QWidget* focus = QApplication::focusWidget();
  if (focus == m_propose || (focus && m_propose->isAncestorOf(focus))) return m_propose;
  if (focus == m_actuel || (focus && m_actuel->isAncestorOf(focus))) return m_actuel;
  return nullptr;
}

bool CMajTextePieceDlg::IsCommandEnabled(int id) const {
  const CRichEditCtrlMajTextePiece* actif = EditActif();
  if (EstFormatage(id)) return actif == m_propose;
  switch (id) {
    case kPolice: return true;
    case R::ID_COPY: return actif && actif->textCursor().hasSelection();
    case R::ID_CUT: return m_propose->textCursor().hasSelection();
    case R::ID_PASTE: return m_propose->canPaste();
    case R::ID_SELECT_ALL: return !(actif ? actif : m_propose)->textCursor().hasSelection();
    default: return false;
  }
}

void CMajTextePieceDlg::OnCommand(int id) {
  if (!IsCommandEnabled(id)) return;
  switch (id) {
    case R::ID_COPY:
      if (CRichEditCtrlMajTextePiece* actif = EditActif()) {
        actif->copy();
      } else if (!qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        // Nothing to copy from: the clipboard is emptied.
        QApplication::clipboard()->clear();
      }
      break;
    case R::ID_PASTE:
      m_propose->paste();
      PostWindowMessage(this, ERichEditCtrl::WM_CONTROL_MODIFIED, 0, 0);
      break;
    case R::ID_SELECT_ALL: m_propose->selectAll(); break;
    case kPolice: {
      bool ok = false;
      const QFont police = QFontDialog::getFont(&ok, m_propose->currentFont(), this);
      if (ok) {
        QTextCharFormat format;
        format.setFontFamilies({police.family()});
        format.setFontPointSize(police.pointSizeF());
        format.setFontWeight(police.weight());
        format.setFontItalic(police.italic());
        format.setFontUnderline(police.underline());
        m_propose->mergeCurrentCharFormat(format);
      }
      break;
    }
    case R::ID_TEXT_COLOR:
      m_propose->SetTextColor(m_couleur);
      m_propose->OnCommand(id);
      break;
    default: m_propose->OnCommand(id); break;
  }
  MettreAJourCommandes();
}

void CMajTextePieceDlg::OnCouleurChoisie(const QColor& couleur) {
  m_couleur = couleur;
  MontrerCouleur();
  m_propose->SetTextColor(m_couleur);
  m_propose->OnCommand(R::ID_TEXT_COLOR);
}

QAction* CMajTextePieceDlg::GetAction(int id) const {
  for (QAction* action : m_actions)
    if (action->data().toInt() == id) return action;
  return nullptr;
}

void CMajTextePieceDlg::MettreAJourCommandes() {
  for (QAction* action : m_actions) {
    const int id = action->data().toInt();
    action->setEnabled(IsCommandEnabled(id));
    // The proposal's own state checks the effects and the alignment.
    if (action->isCheckable()) {
      const QSignalBlocker blocker(action);
      m_propose->OnUpdateCommand(action);
    }
  }
}

void CMajTextePieceDlg::MontrerCouleur() {
  if (!m_boutonCouleur) return;
  QPixmap pastille(16, 16);
  pastille.fill(m_couleur);
  m_boutonCouleur->defaultAction()->setIcon(QIcon(pastille));
}

long CMajTextePieceDlg::ModifierTextePied(CTextes& textes, QWidget* parent) {
  return textes.ModifierTextePied([parent](const Chaine& actuel, Chaine& nouveau) {
    CMajTextePieceDlg dialog(actuel, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    nouveau = dialog.GetProposition();
    return true;
  });
}
