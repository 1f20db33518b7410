#include "register/ticket/dialogs/CDialoguesLigne.h"

#include <QLabel>

#include "dict/Ligne.h"
#include "dict/Paiement.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/qt/WindowText.h"
#include "register/ticket/dialogs/OutilsDialogues.h"

using namespace dialogues_vente;

namespace {

template <class W>
W* Controle(W* widget, int id, const QRect& place) {
  widget->setObjectName(QStringLiteral("ctl%1").arg(id));
  widget->setGeometry(place);
  return widget;
}

QLabel* Libelle(QWidget* parent, const char* texte, const QRect& place, int id = -1) {
  auto* label = new QLabel(QString::fromUtf8(texte), parent);
  label->setGeometry(place);
  if (id >= 0) label->setObjectName(QStringLiteral("ctl%1").arg(id));
  return label;
}

// "OK" (the default button) and "Annuler" at the bottom of the dialog.
void Boutons(CCaisseDialog* dialog, int y, int x1, int x2) {
  Bouton(dialog, QStringLiteral("OK"), 1, Dlu(x1, y, 60, 20));
  Bouton(dialog, QStringLiteral("Annuler"), 2, Dlu(x2, y, 60, 20));
}

}  // namespace

// --- designation --------------------------------------------------------------------

CDesignationDlg::CDesignationDlg(const Chaine& articles, QWidget* parent)
    : CCaisseDialog(IDD, parent), m_strArticles(articles) {
  setWindowTitle(QStringLiteral("Modification désignation"));
  resize(TailleDlu(260, 122));
  Libelle(this, "Article", Dlu(7, 9, 30, 10));
  auto* articlesTexte = Controle(new QLabel(this), IDC_ARTICLES, Dlu(40, 9, 213, 20));
  articlesTexte->setWordWrap(true);
  articlesTexte->setTextFormat(Qt::PlainText);
  Controle(new CTactileTextEdit(this), IDC_DESIGNATION, Dlu(7, 34, 246, 50));
  Boutons(this, 94, 60, 140);
}

void CDesignationDlg::DoDataExchange(EDataExchange& dx) {
  CCaisseDialog::DoDataExchange(dx);
  DDX_Chaine(dx, IDC_DESIGNATION, m_strDesignation);
  DDV_MaxCharsChaine(dx, kLongueurMax, m_strDesignation);
  DDX_Chaine(dx, IDC_ARTICLES, m_strArticles);
}

// --- comment line -------------------------------------------------------------------

CInsertionCommentaire::CInsertionCommentaire(QWidget* parent) : CCaisseDialog(IDD, parent) {
  setWindowTitle(QStringLiteral("Insertion d'un commentaire"));
  resize(TailleDlu(260, 100));
  Controle(new CTactileTextEdit(this), IDC_COMMENTAIRE, Dlu(7, 9, 246, 50));
  Boutons(this, 72, 60, 140);
}

void CInsertionCommentaire::DoDataExchange(EDataExchange& dx) {
  CCaisseDialog::DoDataExchange(dx);
  DDX_Chaine(dx, IDC_COMMENTAIRE, m_strCommentaire);
  DDV_MaxCharsChaine(dx, kLongueurMax, m_strCommentaire);
}

// --- payment comment ----------------------------------------------------------------

CSaisieCommentaire::CSaisieCommentaire(QWidget* parent)
    : AvecOkParDefaut(IDD, parent), m_nLongueurMax(dict::Paiement::Libelle2.width) {
  setWindowTitle(QStringLiteral("Commentaire sur règlement"));
  resize(TailleDlu(260, 70));
  Libelle(this, " Commentaire :", Dlu(7, 12, 55, 10));
  Controle(new CTactileEdit(this), IDC_COMMENTAIRE, Dlu(64, 9, 189, 16));
  Boutons(this, 40, 60, 140);
}

void CSaisieCommentaire::DoDataExchange(EDataExchange& dx) {
  CCaisseDialog::DoDataExchange(dx);
  DDX_Chaine(dx, IDC_COMMENTAIRE, m_strCommentaire);
  DDV_MaxCharsChaine(dx, m_nLongueurMax - 1, m_strCommentaire);
}

// --- dimensions ---------------------------------------------------------------------

CFormulaDlg::CFormulaDlg(QWidget* parent, void* buffer) : AvecOkParDefaut(IDD, parent), m_pBuffer(buffer) {
  setWindowTitle(QStringLiteral("Saisie des dimensions"));
  resize(TailleDlu(170, 100));
  const struct {
    int label, edit, y;
    const char* texte;
  } lignes[] = {{IDC_LABEL_LARGEUR, IDC_LARGEUR, 9, "Largeur :"},
                {IDC_LABEL_LONGUEUR, IDC_LONGUEUR, 29, "Longueur :"},
                {IDC_LABEL_HAUTEUR, IDC_HAUTEUR, 49, "Hauteur :"}};
  for (const auto& l : lignes) {
    Libelle(this, l.texte, Dlu(7, l.y + 3, 60, 10), l.label);
    new ETactileEdit(l.edit, this);
    GetEdit(l.edit)->setGeometry(Dlu(70, l.y, 90, 16));
  }
  Boutons(this, 74, 20, 90);
}

ETactileEdit* CFormulaDlg::GetEdit(int id) const {
  return findChild<ETactileEdit*>(QStringLiteral("ctl%1").arg(id));
}

bool CFormulaDlg::OnInitDialog() {
  CCaisseDialog::OnInitDialog();
  // The formula reads the width as A, the length as B, the height as C.
  GetEdit(IDC_LARGEUR)->Bind(FieldDesc(dict::Ligne::Variable1));
  GetEdit(IDC_LONGUEUR)->Bind(FieldDesc(dict::Ligne::Variable2));
  GetEdit(IDC_HAUTEUR)->Bind(FieldDesc(dict::Ligne::Variable3));
  EControl::SetOrigin(this, m_pBuffer);
  GetEdit(IDC_LARGEUR)->setFocus();
  return false;
}
