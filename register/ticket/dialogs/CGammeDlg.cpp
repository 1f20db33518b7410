#include "register/ticket/dialogs/CGammeDlg.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <cstring>

#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "framework/qt/QtText.h"
#include "framework/vashti/EDataTree.h"
#include "framework/vashti/EDataTreeNode.h"
#include "register/ticket/CTicket.h"
#include "register/ticket/dialogs/IEcranVente.h"
#include "register/ticket/dialogs/OutilsDialogues.h"
#include "ui/controls/gammes/GammeLevels.h"

using namespace dialogues_vente;

namespace {

constexpr int kTailleCle = 8;  // the generic article's code as the variants hold it
constexpr unsigned kMagenta = 0xFF00FF;

Chaine TexteRecord(const uint8_t* r, int offset, int taille) {
  return Chaine(reinterpret_cast<const char*>(r + offset), taille, true);
}

}  // namespace

CGammeDlg::CGammeDlg(const Chaine& code, QWidget* parent, bool signalerInconnu)
    : CCaisseDialog(IDD, parent),
      m_articles(std::make_unique<CArticle>()),
      m_artMaster(std::make_unique<CArtMaster>()),
      m_bSignalerInconnu(signalerInconnu) {
  setWindowTitle(QStringLiteral("Gamme"));
  resize(TailleDlu(278, 246));
  Bouton(this, QStringLiteral("Annuler"), 2, Dlu(78, 211, 60, 20));
  m_retour = Bouton(this, QStringLiteral("Retour"), IDC_RETOUR, Dlu(148, 211, 60, 20));
  connect(m_retour, &QAbstractButton::clicked, this, &CGammeDlg::OnRetour);
  // The page keys as tall as the others, a finger's height.
  m_precedent = Bouton(this, QStringLiteral("<<"), IDC_PRECEDENT, Dlu(7, 4, 50, 20));
  connect(m_precedent, &QAbstractButton::clicked, this, &CGammeDlg::OnPagePrecedente);
  m_suivant = Bouton(this, QStringLiteral(">>"), IDC_SUIVANT, Dlu(221, 4, 50, 20));
  connect(m_suivant, &QAbstractButton::clicked, this, &CGammeDlg::OnPageSuivante);
  m_zone = new QWidget(this);
  m_zone->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLE));
  m_zone->setGeometry(Dlu(7, 27, 264, 175));
  m_zone->lower();
  auto* ligne = new QFrame(this);
  ligne->setObjectName(QStringLiteral("ctl%1").arg(IDC_LIGNE));
  ligne->setFrameShape(QFrame::HLine);
  ligne->setGeometry(Dlu(7, 204, 264, 2));
  m_chemin = new QLabel(this);
  m_chemin->setObjectName(QStringLiteral("ctl%1").arg(IDC_CHEMIN));
  m_chemin->setAlignment(Qt::AlignCenter);
  m_chemin->setTextFormat(Qt::PlainText);
  m_chemin->setGeometry(Dlu(61, 10, 156, 17));

  char cle[kTailleCle] = {};
  std::memcpy(cle, code.GetString(), std::min<size_t>(static_cast<size_t>(code.GetLength()), sizeof cle));
  m_bGeneriqueTrouve = m_artMaster->GetEqual(0, cle, kTailleCle) >= 0;
  if (m_bGeneriqueTrouve) {
    m_articles->SetKeyRange(CArtMaster::kCleVariantes, cle, kTailleCle, cle, kTailleCle);
    m_bPlusieursArticles = m_articles->GetFirst(CArtMaster::kCleVariantes) < 0 || m_articles->GetNext() >= 0;
  }
}

CGammeDlg::~CGammeDlg() = default;

bool CGammeDlg::AjouterUnique() {
  if (!m_bGeneriqueTrouve) return false;
  const long position = m_articles->GetFirst(CArtMaster::kCleVariantes);
  return position >= 0 && Ajouter(position);
}

bool CGammeDlg::Ajouter(long position) {
  IEcranVente* ecran = IEcranVente::Get();
  return ecran && position >= 0 && ecran->GetTicket().AjouterLigneGamme(position, 0, 0, 0, 0) != nullptr;
}

int CGammeDlg::DoModal() {
  if (m_bPlusieursArticles) return CCaisseDialog::exec();
  if (AjouterUnique()) return Accepted;
  if (m_bSignalerInconnu) Message(this, kCodeInconnu, iErreur);
  return Rejected;
}

bool CGammeDlg::OnInitDialog() {
  CCaisseDialog::OnInitDialog();
  RestaurerPlacement(m_layout, Chaine(kCleLayout), this);
  CalculerGrille();
  const uint8_t* generique = static_cast<const uint8_t*>(m_artMaster->GetBuffer());
  const unsigned masque = RecordGet<uint32_t>(generique, CArtMaster::kMasqueGammes);
  const Chaine ordre = TexteRecord(generique, CArtMaster::kOrdreGammes, CArtMaster::kOrdreGammesSize);
  for (int axe : GammeAxisOrder(ordre, GammeAxisCount()))
    if (axe < 32 && (masque >> axe) & 1u) m_axes.push_back(axe);
  m_arbre.FillTree(m_articles.get(), masque, ordre,
                   TexteRecord(generique, CArtMaster::kDesignation, CArtMaster::kDesignationSize), "CodeGamme%d");
  if (m_arbre.GetTree()) AllerA(m_arbre.GetTree()->GetRoot());
  return true;
}

void CGammeDlg::AllerA(EDataTreeNode* noeud) {
  if (!noeud) return;
  m_arbre.DescendToChoice(noeud);
  EDataTreeNode* choix = m_arbre.GetCurrentNode();
  if (choix->IsLeaf()) {
    m_noeud = choix;
    return;
  }
  Afficher(choix, noeud->GetParent() != nullptr);
}

void CGammeDlg::Afficher(EDataTreeNode* noeud, bool retour) {
  m_noeud = noeud;
  const int niveau = noeud->GetChildCount() ? noeud->GetChild(0)->GetLevel() : -1;
  const EDataExplorerLevels& niveaux = m_arbre.GetLevels();
  if (niveau >= 0 && niveau < niveaux.GetCount()) setWindowTitle(ToQString(niveaux.Get(niveau).header));
  m_retour->setEnabled(retour);
  m_grille.PremierePage();
  RemplirGrille();
  MAJChemin();
}

void CGammeDlg::CalculerGrille() {
  m_grille.CalculerGrille(m_zone != nullptr, m_zone ? m_zone->geometry() : QRect());
}

void CGammeDlg::RemplirGrille() {
  if (m_bOccupe || !m_noeud) return;
  m_bOccupe = true;
  const bool code = LireOption(kCleArticles, "Afficher Code", false);
  const bool image = LireOption(kCleArticles, "Afficher Image", false);
  if (static_cast<int>(m_boutons.size()) != m_grille.GetNbCellules()) {
    for (CGammeButton* bouton : m_boutons) delete bouton;
    m_boutons.clear();
    const SStyleBoutons style = LireStyleBoutons(kCleBoitesDialogue, screen_store::kOrange, 0);
    for (CHoverButtonEx* bouton : CreerBoutons(this, m_grille, kPremierBouton, style,
                                               [](QWidget* parent) { return new CGammeButton(parent); })) {
      auto* b = static_cast<CGammeButton*>(bouton);
      connect(b, &QAbstractButton::clicked, this, [this, b] { OnChoixValeur(b->objectName().mid(3).toInt()); });
      m_boutons.push_back(b);
    }
  }
  m_grille.RemplirPage(m_noeud->GetChildCount());
  for (size_t k = 0; k < m_boutons.size(); ++k) {
    CGammeButton* bouton = m_boutons[k];
    const CGrilleTactile::Cellule& cellule = m_grille.GetCellule(static_cast<int>(k));
    if (cellule.genre != CGrilleTactile::kElement) {
      bouton->m_pNoeud = nullptr;
      bouton->setText(QString());
      bouton->SetToolTipText(QString());
      bouton->hide();
      continue;
    }
    EDataTreeNode* enfant = m_noeud->GetChild(cellule.element);
    bouton->m_pNoeud = enfant;
    const EDataExplorerValue& valeur = enfant->GetValue();
    const bool libelle = !valeur.GetLabel().IsEmpty();
    bouton->setText(Legende(code || !libelle ? valeur.GetCode() : valeur.GetLabel()));
    bouton->SetToolTipText(ToQString(code && libelle ? valeur.GetLabel() : valeur.GetCode()));
    if (image) {
      const EDataExplorerLevels& niveaux = m_arbre.GetLevels();
      const int niveau = enfant->GetLevel();
      const QIcon icone = niveau >= 0 && niveau < niveaux.GetCount() && niveaux.Get(niveau).ui
                              ? niveaux.Get(niveau).ui->Icon(valeur)
                              : QIcon();
      QImage picture;
      if (!icone.isNull()) {
        const QPixmap pixmap = icone.pixmap(m_grille.GetLargeur() - 2, m_grille.GetHauteur() - 2);
        picture = QImage(pixmap.size(), QImage::Format_RGB32);
        picture.fill(screen_store::ColorFromRef(kMagenta));
        QPainter painter(&picture);
        painter.drawPixmap(0, 0, pixmap);
      }
      bouton->SetBitmap(picture, true);
    }
    bouton->show();
  }
  m_precedent->setEnabled(m_grille.HasPrecedente());
  m_suivant->setEnabled(m_grille.HasSuivante());
  m_bOccupe = false;
}

void CGammeDlg::MAJChemin() {
  Chaine chemin = m_arbre.GetTree() ? m_arbre.GetTree()->GetCaption() : Chaine();
  if (m_noeud) {
    const EDataExplorerTag& tag = m_noeud->GetTag();
    for (int i = 0; i < tag.KnownLevelsCount(); ++i) chemin += Chaine(" \\ ") + tag.Value(i).GetText(1);
  }
  m_strChemin = chemin.Left(128);
  m_chemin->setText(ToQString(m_strChemin));
  update();
}

void CGammeDlg::OnPagePrecedente() {
  if (m_grille.PagePrecedente()) RemplirGrille();
}

void CGammeDlg::OnPageSuivante() {
  if (m_grille.PageSuivante()) RemplirGrille();
}

void CGammeDlg::OnRetour() {
  if (!m_noeud || !m_noeud->GetParent()) return;
  EDataTreeNode* parent = m_noeud->GetParent();
  Afficher(parent, parent->GetParent() != nullptr);
}

void CGammeDlg::OnChoixValeur(int id) {
  const int index = id - kPremierBouton;
  if (index < 0 || index >= static_cast<int>(m_boutons.size()) || !m_boutons[static_cast<size_t>(index)]->m_pNoeud)
    return;
  AllerA(m_boutons[static_cast<size_t>(index)]->m_pNoeud);
  if (!m_noeud || !m_noeud->IsLeaf()) return;
  if (Ajouter(PositionArticle(m_noeud))) {
    done(Accepted);
    return;
  }
  Message(this, kCodeInconnu, iErreur);
  done(Rejected);
}

long CGammeDlg::PositionArticle(const EDataTreeNode* feuille) {
  const EDataExplorerTag& tag = feuille->GetTag();
  for (long p = m_articles->GetFirst(CArtMaster::kCleVariantes); p >= 0; p = m_articles->GetNext()) {
    const auto* r = static_cast<const uint8_t*>(m_articles->GetBuffer());
    bool egal = true;
    for (int i = 0; i < tag.KnownLevelsCount() && egal; ++i) {
      const int niveau = tag.Level(i);
      if (niveau < 0 || niveau >= static_cast<int>(m_axes.size())) continue;
      const int offset = CArticle::kCodeGamme1 + CArticle::kCodeGammeSize * (m_axes[static_cast<size_t>(niveau)] - 1);
      egal = TexteRecord(r, offset, CArticle::kCodeGammeSize) == tag.Value(i).GetCode();
    }
    if (egal) return m_articles->GetCurrent();
  }
  return -1;
}

void CGammeDlg::resizeEvent(QResizeEvent* event) {
  CCaisseDialog::resizeEvent(event);
  CalculerGrille();
}

void CGammeDlg::done(int result) {
  SauverPlacement(m_layout, this);
  CCaisseDialog::done(result);
}
