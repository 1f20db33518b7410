#include "management/editor/CSelectArtLies.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>
#include <cstring>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "data/EAppServices.h"
#include "dict/ArtLie.h"
#include "dict/Societe.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "management/editor/CPieceEditorApp.h"
#include "management/editor/FactureDocOutils.h"
#include "ui/ScreenSettingsNames.h"
#include "ui/grid/EGridPropSheet.h"
#include "ui/layout/GGridWnd.h"

namespace {

namespace LSelectArtLies = dict::ArtLie;

constexpr unsigned kAucunArticleLie = 5364, kTitre = 65211, kConsigne = 65212;
constexpr int kTailleLogFont = 60;

bool IsColonneDrapeau(uint32_t column) {
  return column == LSelectArtLies::bAutomatique.id || column == LSelectArtLies::bParUnite.id || column == LSelectArtLies::bOffert.id;
}

// A font kept as a Windows font description (60 bytes): height, weight,
// italic and face name.
bool LirePolice(const std::vector<unsigned char>& octets, QFont& police) {
  if (octets.size() != kTailleLogFont) return false;
  int32_t hauteur = 0, graisse = 0;
  std::memcpy(&hauteur, octets.data(), 4);
  std::memcpy(&graisse, octets.data() + 16, 4);
  if (hauteur == 0 && graisse == 0 && !octets[28]) return false;
  char face[33] = {};
  std::memcpy(face, octets.data() + 28, 32);
  police = QFont(QString::fromLatin1(face));
  if (hauteur) police.setPixelSize(std::abs(hauteur));
  if (graisse) police.setWeight(graisse >= 700 ? QFont::Bold : QFont::Normal);
  police.setItalic(octets[20] != 0);
  return true;
}

}  // namespace

// --- grid callbacks ------------------------------------------------------------

int CGridMsgSelectArtLies::IsEditCol(uint32_t column) {
  if (m_grid->GetFocusRow() < 0 || m_grid->GetFocusLine() == EGrid::lineInserted) return 0;
  return column != LSelectArtLies::CodeArtLie.id;
}

int CGridMsgSelectArtLies::BeforeWriteLine() {
  auto* r = static_cast<uint8_t*>(m_grid->GetBuffer());
  RecordPut(r, LSelectArtLies::QteLiee.offset, std::fabs(RecordGet<float>(r, LSelectArtLies::QteLiee.offset)));
  return 1;
}

void CGridMsgSelectArtLies::OnMenu(int, QPoint point) {
  QMenu menu;
  menu.addAction(ToQString("&Propriétés..."), [this] { m_dialog.Proprietes(); });
  menu.exec(m_dialog.m_fenetre->mapToGlobal(point));
}

int CGridMsgSelectArtLies::OnKeyDown(int key, int, unsigned) {
  if (m_dialog.m_look != CSelectArtLies::lookCaisse) return 0;
  if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    m_dialog.OnChiffre(key - Qt::Key_0);
    return 1;
  }
  switch (key) {
    case Qt::Key_Period:
    case Qt::Key_Comma: m_dialog.OnVirgule(); return 1;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
      m_dialog.OnEffacer();
      m_dialog.EcrireQuantite();
      return 1;
    case Qt::Key_Return:
    case Qt::Key_Enter: m_dialog.accept(); return 1;
    case Qt::Key_Escape: m_dialog.reject(); return 1;
    default: return 0;
  }
}

void CGridMsgSelectArtLies::OnClick(long line, uint32_t column) {
  if (m_dialog.m_look != CSelectArtLies::lookCaisse || line < 0 || !IsColonneDrapeau(column)) return;
  const int offset = column == LSelectArtLies::bAutomatique.id ? LSelectArtLies::bAutomatique.offset
                     : column == LSelectArtLies::bParUnite.id  ? LSelectArtLies::bParUnite.offset
                                                  : LSelectArtLies::bOffert.offset;
  m_dialog.EcrireLien([offset](uint8_t* r) { r[offset] = !r[offset]; });
}

void CGridMsgSelectArtLies::OnSetFocusLine(long line, uint32_t column) {
  EGridMsg::OnSetFocusLine(line, column);
  if (m_dialog.m_look == CSelectArtLies::lookCaisse) m_dialog.OnEffacer();
}

// --- the selection --------------------------------------------------------------

CSelectArtLies::CSelectArtLies(const uint8_t* ligne, const uint8_t* entete, QWidget* parent, Look look)
    : GDialog(IDD, parent),
      m_look(look),
      m_ligne(ligne, ligne + CLigne::kTailleRecord),
      m_entete(entete, entete + CPiece::kTailleRecord),
      m_msg(*this),
      m_grille(std::make_unique<EGrid>()) {
  setWindowTitle(QTexte(kTitre));
  setSizeGripEnabled(true);
  setWindowFlag(Qt::WindowMaximizeButtonHint, m_look == lookBureau);

  auto* principal = new QVBoxLayout(this);
  auto* article = new QLabel(ToQString(CodeArticle()), this);
  article->setObjectName(QStringLiteral("ctl%1").arg(IDC_ARTICLE));
  auto* designation = new QLabel(
      ToQString(Chaine(reinterpret_cast<const char*>(m_ligne.data() + CLigne::kDesignation))), this);
  designation->setObjectName(QStringLiteral("ctl%1").arg(IDC_DESIGNATION));
  for (QLabel* titre : {article, designation}) {
    QFont police = titre->font();
    police.setBold(true);
    police.setPointSizeF(police.pointSizeF() * 1.2);
    titre->setFont(police);
    principal->addWidget(titre);
  }
  principal->addWidget(new QLabel(QTexte(kConsigne), this));

  auto* milieu = new QHBoxLayout;
  principal->addLayout(milieu, 1);
  m_fenetre = new GGridWnd(this);
  m_fenetre->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLE));
  milieu->addWidget(m_fenetre, 1);
  auto* droite = new QVBoxLayout;
  milieu->addLayout(droite);
  const auto bouton = [this](int id, const QString& texte) {
    auto* b = new QPushButton(texte, this);
    b->setObjectName(QStringLiteral("ctl%1").arg(id));
    m_boutons.emplace_back(id, b);
    return b;
  };
  QPushButton* tout = bouton(IDC_TOUT, ToQString("Sélectionner &tout"));
  QPushButton* rien = bouton(IDC_RIEN, ToQString("&Désélectionner tout"));
  connect(tout, &QPushButton::clicked, this, [this] { MarquerTout(true); });
  connect(rien, &QPushButton::clicked, this, [this] { MarquerTout(false); });
  droite->addWidget(tout);
  droite->addWidget(rien);

  if (m_look == lookCaisse) {
    m_affichageCtrl = new QLabel(ToQString(m_affichage), this);
    m_affichageCtrl->setObjectName(QStringLiteral("ctl%1").arg(IDC_AFFICHAGE));
    m_affichageCtrl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_affichageCtrl->setMinimumHeight(36);
    droite->addWidget(m_affichageCtrl);
    auto* pave = new QGridLayout;
    droite->addLayout(pave);
    const char* touches[4][3] = {{"7", "8", "9"}, {"4", "5", "6"}, {"1", "2", "3"}, {"0", ".", "Eff"}};
    for (int ligneT = 0; ligneT < 4; ++ligneT)
      for (int col = 0; col < 3; ++col) {
        const char* t = touches[ligneT][col];
        const int id = t[0] == '.' ? IDC_VIRGULE : t[0] == 'E' ? IDC_EFFACER : IDC_PAVE_0 + (t[0] - '0');
        QPushButton* b = bouton(id, QString::fromLatin1(t));
        b->setMinimumSize(48, 48);
        pave->addWidget(b, ligneT, col);
        if (id == IDC_VIRGULE) connect(b, &QPushButton::clicked, this, [this] { OnVirgule(); });
        else if (id == IDC_EFFACER) connect(b, &QPushButton::clicked, this, [this] { OnEffacer(); });
        else connect(b, &QPushButton::clicked, this, [this, id] { OnChiffre(id - IDC_PAVE_0); });
      }
  }
  droite->addStretch(1);

  auto* bas = new QHBoxLayout;
  principal->addLayout(bas);
  bas->addStretch(1);
  QPushButton* ok = bouton(1, ToQString("OK"));
  QPushButton* annuler = bouton(2, ToQString("Annuler"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &CSelectArtLies::accept);
  connect(annuler, &QPushButton::clicked, this, &CSelectArtLies::reject);
  bas->addWidget(ok);
  bas->addWidget(annuler);
  if (m_look == lookBureau) {
    QPushButton* aide = bouton(IDC_AIDE, ToQString("Ai&de"));
    connect(aide, &QPushButton::clicked, this, [this] { OnHelp(); });
    bas->addWidget(aide);
  } else {
    ok->setMinimumHeight(48);
    annuler->setMinimumHeight(48);
    namespace S = screen_settings;
    const ERegKey boites = S::PaneKey(S::kBoitesDeDialogue);
    std::vector<unsigned char> octets;
    QFont police;
    if (boites[S::kBoutonPolice].GetBinary(octets) && LirePolice(octets, police))
      for (auto& [id, b] : m_boutons)
        if (id != IDC_AIDE) b->setFont(police);
    const uint32_t couleur = boites[S::kBoutonCouleur].Get(0xFFFFFFu);
    m_affichageCtrl->setStyleSheet(QStringLiteral("background-color: #%1%2%3;")
                                       .arg(couleur & 0xFF, 2, 16, QLatin1Char('0'))
                                       .arg((couleur >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                                       .arg((couleur >> 16) & 0xFF, 2, 16, QLatin1Char('0')));
    QFont affichage(QStringLiteral("Courier New"));
    affichage.setBold(true);
    affichage.setPixelSize(std::max(8, m_affichageCtrl->minimumHeight() - 5));
    m_affichageCtrl->setFont(affichage);
  }
  resize(m_look == lookBureau ? 740 : 750, m_look == lookBureau ? 430 : 520);
}

CSelectArtLies::~CSelectArtLies() { m_grille.reset(); }

Chaine CSelectArtLies::CodeArticle() const {
  return Chaine(reinterpret_cast<const char*>(m_ligne.data() + CLigne::kCodeArticle));
}

QPushButton* CSelectArtLies::GetBouton(int id) const {
  for (const auto& [bid, b] : m_boutons)
    if (bid == id) return b;
  return nullptr;
}

int CSelectArtLies::LireArticlesLies(bool surDemande) {
  // The copies of an earlier call go first.
  m_choix.SetRangeArticle(CodeArticle());
  std::vector<long> anciennes;
  for (long p = m_choix.GetFirst(0); p >= 0; p = m_choix.GetNext()) anciennes.push_back(p);
  for (const long p : anciennes) m_choix.DeleteOne(p);
  CArtLie liens;
  liens.SetFilter(nullptr, CArtLie::kFiltreActifs);
  liens.SetRangeArticle(CodeArticle());
  int nombre = 0;
  for (long p = liens.GetFirst(0); p >= 0; p = liens.GetNext()) {
    m_choix.InitBuffer();
    std::memcpy(m_choix.GetBuffer(), liens.GetBuffer(), LSelectArtLies::kSize);
    if (surDemande) static_cast<uint8_t*>(m_choix.GetBuffer())[LSelectArtLies::bAutomatique.offset] = 0;
    if (m_choix.Insert() >= 0) ++nombre;
  }
  m_choix.SetRangeArticle(CodeArticle());
  return nombre;
}

CSelectArtLies::Lignes& CSelectArtLies::SelectionnerArticlesLies(Lignes& lignes, bool surDemande, bool avecLigne) {
  lignes.clear();
  const int nombre = LireArticlesLies(surDemande);
  const CSociete* societe = facture::Societe();
  const bool automatique =
      societe && static_cast<const uint8_t*>(societe->GetBuffer())[dict::Societe::LiesArticlesAutomatiqueInsertion.offset];
  bool construire = nombre > 0;
  if ((!automatique || surDemande) && nombre > 0) construire = exec() == QDialog::Accepted;
  if (construire) {
    CLigneTemp modele;
    lignes = m_choix.GenererLignes(
        CodeArticle(), m_entete.data(), RecordGet<double>(m_ligne.data(), CLigne::kQuantite),
        [&modele](uint8_t* ligne, CArticle& article, const uint8_t* entete) {
          modele.InitBuffer();
          modele.SetEntete(entete);
          modele.InitLigneArticle(article, entete);
          std::memcpy(ligne, modele.GetBuffer(), CLigne::kTailleRecord);
        });
  }
  if (nombre == 0 && surDemande)
    facture::Message(parentWidget(), kAucunArticleLie, EAppServices::kTaskButtonOk, EAppServices::kTaskIconInformation,
                     CodeArticle());
  if (avecLigne) lignes.insert(lignes.begin(), m_ligne);
  return lignes;
}

bool CSelectArtLies::OnInitDialog() {
  GDialog::OnInitDialog();
  m_grille->Init(m_fenetre, &m_msg, &m_choix);
  m_layout.Load(QTexte(kTitre).toStdString().c_str(), m_grille.get());
  std::vector<GLayoutColumn> gardees;
  std::vector<uint32_t> tri;
  m_layout.AddColumnsToGrid(gardees, m_choix.GetRubric(), false, nullptr, tri);
  for (const GLayoutColumn& colonne : gardees)
    if (colonne.links.empty()) m_grille->AddCol(colonne.field, Chaine(), colonne.width, colonne.flags);
  if (m_grille->GetNbCols() == 0)
    for (const uint32_t colonne : {LSelectArtLies::bAutomatique.id, LSelectArtLies::CodeArtLie.id, LSelectArtLies::QteLiee.id, LSelectArtLies::bParUnite.id, LSelectArtLies::bOffert.id})
      m_grille->AddCol(colonne, Chaine(), 80);
  m_grille->SetModeEdit(m_look == lookBureau, m_look == lookBureau);
  m_grille->SetModeInsert(false);
  if (m_look == lookBureau) {
    GetBouton(IDC_TOUT)->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    GetBouton(IDC_RIEN)->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
  }
  m_grille->Reset();
  m_layout.RestoreWindowPlacement(this);
  m_grille->OnMoveFocus(EGrid::moveFirst);
  m_fenetre->setFocus();
  return true;
}

void CSelectArtLies::done(int result) {
  if (m_grille->GetFocusRow() >= 0) m_grille->SaveCurrent();
  if (m_layout.HasKey()) {
    m_layout.SaveGrid(ShapeOfGrid(*m_grille), 0);
    m_layout.SaveWindowPlacement(this);
  }
  GDialog::done(result);
}

void CSelectArtLies::MarquerTout(bool coche) {
  if (m_grille->GetFocusRow() >= 0) m_grille->SaveCurrent();
  for (long p = m_choix.GetFirst(0); p >= 0; p = m_choix.GetNext()) {
    auto* r = static_cast<uint8_t*>(m_choix.GetBuffer());
    if ((r[LSelectArtLies::bAutomatique.offset] != 0) == coche) continue;
    r[LSelectArtLies::bAutomatique.offset] = coche;
    m_choix.Update(p);
  }
  m_grille->Reset(0xFFFF, -1);
}

void CSelectArtLies::Proprietes() {
  EGridPropSheet feuille(&m_layout, m_grille.get(), this);
  feuille.exec();
}

// --- the register's keypad ------------------------------------------------------

void CSelectArtLies::AfficherSaisie() {
  if (m_decimales < 0) m_affichage.Format("%i", static_cast<int>(m_valeur));
  else m_affichage.Format("%.*f", std::max(1, m_decimales), static_cast<double>(m_valeur));
  if (m_affichageCtrl) m_affichageCtrl->setText(ToQString(m_affichage));
}

void CSelectArtLies::OnChiffre(int chiffre) {
  if (m_decimales < 0) {
    m_valeur = m_valeur * 10 + static_cast<float>(chiffre);
  } else {
    ++m_decimales;
    m_valeur += static_cast<float>(chiffre / std::pow(10.0, m_decimales));
  }
  AfficherSaisie();
  EcrireQuantite();
}

void CSelectArtLies::OnVirgule() {
  if (m_decimales >= 0) return;
  m_decimales = 0;
  AfficherSaisie();
  EcrireQuantite();
}

void CSelectArtLies::OnEffacer() {
  m_valeur = 0;
  m_decimales = -1;
  AfficherSaisie();
}

void CSelectArtLies::EcrireLien(const std::function<void(uint8_t*)>& changer) {
  if (m_grille->GetFocusLine() < 0) return;
  changer(static_cast<uint8_t*>(m_grille->GetBuffer()));
  m_msg.SetModifyLine(true);
  m_grille->SaveCurrent();
}

void CSelectArtLies::EcrireQuantite() {
  const float valeur = m_valeur;
  EcrireLien([valeur](uint8_t* r) { RecordPut(r, LSelectArtLies::QteLiee.offset, valeur); });
}
