#include "register/settings/screen/CParamDivers.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <algorithm>
#include <cstring>

#include "base/StringText.h"
#include "business/documents/CModeRegl.h"
#include "data/EAppServices.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/ERightRefused.h"
#include "register/screen/TouchesFonctions.h"
#include "register/settings/CFichierBoutons.h"
#include "register/settings/CParamBtnsXML.h"
#include "register/settings/screen/CParamBtnDlg.h"
#include "register/ticket/dialogs/OutilsDialogues.h"
#include "register/touch/CHoverButtonEx.h"

namespace {

const char kPaneFonctions[] = "Fonctions de caisse";
constexpr int kRoleId = Qt::UserRole;

// The command number of a key's code; 0 when the code is no number.
int IdDuCode(const Chaine& code) {
  bool ok = false;
  const int id = ToQString(code).toInt(&ok);
  return ok && id > 0 ? id : 0;
}

int IdLigne(const QListWidgetItem* item) { return item ? item->data(kRoleId).toInt() : 0; }

}  // namespace

const std::vector<int>& CParamDivers::Fonctions() {
  static const std::vector<int> fonctions = [] {
    std::vector<int> f(std::begin(touches_fonctions::kTouchesDefaut), std::end(touches_fonctions::kTouchesDefaut));
    f.insert(f.end(), std::begin(touches_fonctions::kTouchesAutres), std::end(touches_fonctions::kTouchesAutres));
    return f;
  }();
  return fonctions;
}

bool CParamDivers::EstToucheMode(int id) {
  return id == touches_fonctions::kModeReglement1 || id == touches_fonctions::kModeReglement2 ||
         id == touches_fonctions::kModeReglement3;
}

CParamDivers::CParamDivers(CFichierBoutons& fichier, QWidget* parent)
    : CCaisseDialog(IDD, parent), m_fichier(fichier), m_fonctions(new QListWidget(this)), m_listeBoutons(new QListWidget(this)) {
  using dialogues_vente::Bouton;
  const auto Dlu = [](int x, int y, int w, int h) { return CCaisseDialog::Dlu(x, y, w, h); };
  setWindowTitle(QStringLiteral("Paramétrage"));
  resize(CCaisseDialog::DluSize(390, 228));
  auto* titreFonctions = new QLabel(QStringLiteral(" Liste des fonctions"), this);
  titreFonctions->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_TITRE_FONCTIONS)));
  titreFonctions->setGeometry(Dlu(7, 5, 150, 10));
  auto* titreBoutons = new QLabel(QStringLiteral(" Liste des boutons"), this);
  titreBoutons->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_TITRE_BOUTONS)));
  titreBoutons->setGeometry(Dlu(165, 5, 150, 10));
  m_fonctions->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_FONCTIONS)));
  m_fonctions->setGeometry(Dlu(7, 16, 150, 150));
  m_listeBoutons->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_BOUTONS)));
  m_listeBoutons->setGeometry(Dlu(165, 16, 150, 150));
  for (QListWidget* liste : {m_fonctions, m_listeBoutons}) liste->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_ajouter = Bouton(this, QStringLiteral("&Ajouter"), IDC_AJOUTER, Dlu(7, 172, 72, 20));
  m_supprimer = Bouton(this, QStringLiteral("&Supprimer"), IDC_SUPPRIMER, Dlu(85, 172, 72, 20));
  m_toutFonctions = Bouton(this, QStringLiteral("Tout sélectionner"), IDC_TOUT_FONCTIONS, Dlu(7, 198, 150, 20));
  m_descendre = Bouton(this, QString(QChar(0x25BC)), IDC_DESCENDRE, Dlu(165, 172, 40, 20));
  m_parametrer = Bouton(this, QStringLiteral("&Paramétrer"), IDC_PARAMETRER, Dlu(210, 172, 60, 20));
  m_monter = Bouton(this, QString(QChar(0x25B2)), IDC_MONTER, Dlu(275, 172, 40, 20));
  m_toutBoutons = Bouton(this, QStringLiteral("Tout sélectionner"), IDC_TOUT_BOUTONS, Dlu(165, 198, 150, 20));
  Bouton(this, QStringLiteral("Valider"), 1, Dlu(323, 16, 60, 20));
  Bouton(this, QStringLiteral("Annuler"), 2, Dlu(323, 42, 60, 20));

  connect(m_ajouter, &QAbstractButton::clicked, this, &CParamDivers::OnAjouter);
  connect(m_supprimer, &QAbstractButton::clicked, this, &CParamDivers::OnSupprimer);
  connect(m_parametrer, &QAbstractButton::clicked, this, &CParamDivers::OnParametrer);
  connect(m_descendre, &QAbstractButton::clicked, this, &CParamDivers::OnDescendre);
  connect(m_monter, &QAbstractButton::clicked, this, &CParamDivers::OnMonter);
  connect(m_toutFonctions, &QAbstractButton::clicked, this, &CParamDivers::OnToutSelectionnerFonctions);
  connect(m_toutBoutons, &QAbstractButton::clicked, this, &CParamDivers::OnToutSelectionnerBoutons);
  connect(m_fonctions, &QListWidget::itemSelectionChanged, this, [this] {
    if (!m_synchro) OnSelChangeFonctions();
  });
  connect(m_listeBoutons, &QListWidget::itemSelectionChanged, this, [this] {
    if (!m_synchro) OnSelChangeBoutons();
  });
  connect(m_fonctions, &QListWidget::itemDoubleClicked, this, &CParamDivers::OnDblClkFonctions);
  connect(m_listeBoutons, &QListWidget::itemDoubleClicked, this, &CParamDivers::OnDblClkBoutons);
}

CParamDivers::~CParamDivers() = default;

SBoutonCaisse CParamDivers::BoutonDefaut(Chaine* dossier) const {
  const ERegKey cle = screen_store::PaneKey(kPaneFonctions);
  SBoutonCaisse b;
  b.faceColour = screen_store::ReadColour(cle, "Bouton Couleur", screen_store::kOrange);
  b.captionColour = screen_store::ReadColour(cle, "Bouton Couleur Police", 0);
  if (!screen_store::ReadFont(cle, "Bouton Police", b.font)) b.font = screen_store::DefaultKeyLogFont();
  if (dossier) *dossier = cle["CheminImage"].Get(Chaine());
  return b;
}

QString CParamDivers::LegendeBouton(const SBoutonCaisse& bouton) const {
  const int id = IdDuCode(bouton.code);
  const QString legende = id ? ToQString(Texte(unsigned(id))) : QString();
  // A code that names no function shows as written.
  return legende.isEmpty() ? ToQString(bouton.code) : legende;
}

void CParamDivers::AjouterLigne(const SBoutonCaisse& bouton, int row) {
  if (row < 0 || row > int(m_boutons.size())) row = int(m_boutons.size());
  auto* item = new QListWidgetItem(LegendeBouton(bouton));
  item->setData(kRoleId, IdDuCode(bouton.code));
  m_listeBoutons->insertItem(row, item);
  m_boutons.insert(m_boutons.begin() + row, bouton);
}

bool CParamDivers::OnInitDialog() {
  const bool resultat = CCaisseDialog::OnInitDialog();
  // The functions, in the order of their captions.
  std::vector<std::pair<QString, int>> fonctions;
  for (int id : Fonctions()) {
    const QString legende = ToQString(Texte(unsigned(id)));
    fonctions.emplace_back(legende.isEmpty() ? QString::number(id) : legende, id);
  }
  std::stable_sort(fonctions.begin(), fonctions.end(),
                   [](const auto& a, const auto& b) { return QString::localeAwareCompare(a.first, b.first) < 0; });
  for (const auto& [legende, id] : fonctions) {
    auto* item = new QListWidgetItem(legende, m_fonctions);
    item->setData(kRoleId, id);
  }

  CParamBtnsXML pad;
  pad.ReadFromElement(m_fichier.HolderDivers());
  const int n = pad.GetNbBoutons("Bouton");
  const SBoutonCaisse defaut = BoutonDefaut(&m_dossierImages);
  for (int i = 0; i < n; ++i) {
    SBoutonCaisse b = defaut;
    if (CBouton* element = pad.GetBouton("Bouton", i)) element->ReadElement(b);
    AjouterLigne(b);
  }
  if (n == 0) {
    // The built-in keys, each with the font of the pad's key when it shows one.
    for (int id : touches_fonctions::kTouchesDefaut) {
      SBoutonCaisse b = defaut;
      b.code = FromQString(QString::number(id));
      if (QWidget* pere = parentWidget())
        if (auto* touche = pere->findChild<CHoverButtonEx*>(QStringLiteral("ctl%1").arg(id)); touche && touche->GetFont().faceName[0])
          b.font = touche->GetFont();
      AjouterLigne(b, id == kQuitter ? 0 : -1);
    }
  }
  m_fonctions->clearSelection();
  m_listeBoutons->clearSelection();
  OnSelChangeFonctions();
  return resultat;
}

std::vector<int> CParamDivers::LignesChoisies(QListWidget* liste) const {
  std::vector<int> lignes;
  for (int i = 0; i < liste->count(); ++i)
    if (liste->item(i)->isSelected()) lignes.push_back(i);
  return lignes;
}

int CParamDivers::LigneBouton(int id) const {
  for (int i = 0; id && i < m_listeBoutons->count(); ++i)
    if (IdLigne(m_listeBoutons->item(i)) == id) return i;
  return -1;
}

int CParamDivers::LigneFonction(int id) const {
  for (int i = 0; id && i < m_fonctions->count(); ++i)
    if (IdLigne(m_fonctions->item(i)) == id) return i;
  return -1;
}

void CParamDivers::OnSelChangeFonctions() {
  m_synchro = true;
  m_listeBoutons->clearSelection();
  bool absente = false, presente = false;
  for (int f : LignesChoisies(m_fonctions)) {
    const int b = LigneBouton(IdLigne(m_fonctions->item(f)));
    if (b >= 0) {
      m_listeBoutons->item(b)->setSelected(true);
      presente = true;
    } else {
      absente = true;
    }
  }
  m_synchro = false;
  m_ajouter->setEnabled(absente);
  m_supprimer->setEnabled(presente);
  MajBoutonsDeplacement();
}

void CParamDivers::OnSelChangeBoutons() {
  m_synchro = true;
  m_fonctions->clearSelection();
  const std::vector<int> choisis = LignesChoisies(m_listeBoutons);
  for (int b : choisis)
    if (const int f = LigneFonction(IdLigne(m_listeBoutons->item(b))); f >= 0) m_fonctions->item(f)->setSelected(true);
  m_synchro = false;
  m_supprimer->setEnabled(!choisis.empty());
  m_ajouter->setEnabled(false);
  MajBoutonsDeplacement();
}

void CParamDivers::MajBoutonsDeplacement() {
  const std::vector<int> choisis = LignesChoisies(m_listeBoutons);
  if (choisis.empty()) {
    for (CHoverButtonEx* b : {m_monter, m_descendre, m_parametrer}) b->setEnabled(false);
    return;
  }
  m_monter->setEnabled(choisis.front() != 0);
  m_descendre->setEnabled(choisis.back() != m_listeBoutons->count() - 1);
  m_parametrer->setEnabled(choisis.size() == 1);
}

void CParamDivers::OnToutSelectionnerFonctions() {
  m_synchro = true;
  m_fonctions->selectAll();
  m_synchro = false;
  OnSelChangeFonctions();
}

void CParamDivers::OnToutSelectionnerBoutons() {
  m_synchro = true;
  m_listeBoutons->selectAll();
  m_synchro = false;
  OnSelChangeBoutons();
}

void CParamDivers::OnDblClkFonctions() {
  OnSelChangeFonctions();
  if (m_ajouter->isEnabled()) OnAjouter();
}

void CParamDivers::OnDblClkBoutons() {
  OnSelChangeBoutons();
  if (m_supprimer->isEnabled()) OnSupprimer();
}

void CParamDivers::OnAjouter() {
  std::vector<int> ajoutes;
  for (int f : LignesChoisies(m_fonctions)) {
    const int id = IdLigne(m_fonctions->item(f));
    if (LigneBouton(id) >= 0) continue;
    SBoutonCaisse b = BoutonDefaut(nullptr);
    b.code = FromQString(QString::number(id));
    AjouterLigne(b);
    ajoutes.push_back(m_listeBoutons->count() - 1);
  }
  m_synchro = true;
  for (int b : ajoutes) m_listeBoutons->item(b)->setSelected(true);
  m_synchro = false;
  OnSelChangeBoutons();
}

void CParamDivers::OnSupprimer() {
  const std::vector<int> choisis = LignesChoisies(m_listeBoutons);
  if (choisis.empty()) return;
  m_synchro = true;
  for (auto it = choisis.rbegin(); it != choisis.rend(); ++it) {
    delete m_listeBoutons->takeItem(*it);
    if (*it < int(m_boutons.size())) m_boutons.erase(m_boutons.begin() + *it);
  }
  m_listeBoutons->clearSelection();
  const int suivante = std::min(choisis.front(), m_listeBoutons->count() - 1);
  if (suivante >= 0) m_listeBoutons->item(suivante)->setSelected(true);
  m_synchro = false;
  OnSelChangeBoutons();
  OnSelChangeFonctions();
}

int CParamDivers::EchangerAvecSuivant(int i) {
  if (i < 0 || i + 1 >= m_listeBoutons->count()) return i;
  QListWidgetItem* item = m_listeBoutons->takeItem(i);
  m_listeBoutons->insertItem(i + 1, item);
  std::swap(m_boutons[size_t(i)], m_boutons[size_t(i) + 1]);
  return i + 1;
}

void CParamDivers::OnDescendre() {
  const std::vector<int> choisis = LignesChoisies(m_listeBoutons);
  if (choisis.empty() || choisis.back() + 1 >= m_listeBoutons->count()) return;
  m_synchro = true;
  std::vector<int> nouvelles;
  for (auto it = choisis.rbegin(); it != choisis.rend(); ++it) nouvelles.push_back(EchangerAvecSuivant(*it));
  m_listeBoutons->clearSelection();
  for (int k : nouvelles) m_listeBoutons->item(k)->setSelected(true);
  m_synchro = false;
  MajBoutonsDeplacement();
}

void CParamDivers::OnMonter() {
  const std::vector<int> choisis = LignesChoisies(m_listeBoutons);
  if (choisis.empty() || choisis.front() == 0) return;
  m_synchro = true;
  std::vector<int> nouvelles;
  for (int k : choisis) {
    EchangerAvecSuivant(k - 1);
    nouvelles.push_back(k - 1);
  }
  m_listeBoutons->clearSelection();
  for (int k : nouvelles) m_listeBoutons->item(k)->setSelected(true);
  m_synchro = false;
  MajBoutonsDeplacement();
}

void CParamDivers::SelectionnerBouton(int i) {
  m_synchro = true;
  m_listeBoutons->clearSelection();
  if (QListWidgetItem* item = m_listeBoutons->item(i)) {
    item->setSelected(true);
    m_listeBoutons->setCurrentItem(item);
  }
  m_synchro = false;
  OnSelChangeBoutons();
}

Chaine CParamDivers::LibelleMode(const Chaine& code) {
  if (!m_modes || code.IsEmpty() || code.GetLength() >= CModeRegl::kTailleCode) return Chaine();
  char cle[CModeRegl::kTailleCode] = {};
  std::memcpy(cle, code.GetString(), size_t(code.GetLength()));
  if (m_modes->GetEqual(0, cle, sizeof cle) < 0) return Chaine();
  return CParamBtnDlg::ChampRecord(m_modes->GetBuffer(), CModeRegl::kLibelle, CModeRegl::kTailleLibelle);
}

void CParamDivers::OnParametrer() {
  const std::vector<int> choisis = LignesChoisies(m_listeBoutons);
  if (choisis.size() != 1 || choisis.front() >= int(m_boutons.size())) return;
  const int i = choisis.front();
  SBoutonCaisse& b = m_boutons[size_t(i)];
  const int id = IdLigne(m_listeBoutons->item(i));
  if (b.code.IsEmpty() && id) b.code = FromQString(QString::number(id));
  Chaine legende = FromQString(m_listeBoutons->item(i)->text());
  const bool mode = EstToucheMode(id);
  if (mode && !m_modes && EAppServices::Get() && EAppServices::Get()->IsDossierOpen()) m_modes = std::make_unique<CModeRegl>();
  if (mode) {
    const Chaine libelle = LibelleMode(b.data);
    if (!libelle.IsEmpty()) legende = libelle;
  }

  CParamBtnDlg editeur(&b.font, this);
  editeur.m_titre = editeur.m_texte = legende;
  editeur.m_couleurFond = b.faceColour;
  editeur.m_couleurTexte = b.captionColour;
  if (QWidget* pere = parentWidget())
    if (auto* touche = pere->findChild<CHoverButtonEx*>(QStringLiteral("ctl%1").arg(id)); touche && touche->width() > 0) {
      editeur.m_largeur = std::min(touche->width(), 300);
      editeur.m_hauteur = std::min(touche->height(), 100);
    }
  if (mode && m_modes) {
    editeur.m_lien = {m_modes.get(), CModeRegl::kCode, CModeRegl::kTailleCode, CModeRegl::kLibelle, CModeRegl::kTailleLibelle};
    editeur.m_codeLien = b.data;
  } else {
    editeur.m_compact = true;
  }
  editeur.m_groupeImage = true;
  editeur.m_imageAffichee = b.pictureShown;
  editeur.m_fichierImage = b.pictureFile.IsEmpty() ? m_dossierImages : b.pictureFile;
  editeur.m_texteMasque = b.captionHidden;
  if (editeur.exec() != QDialog::Accepted) return;
  b.faceColour = editeur.GetApercu()->GetFaceColor();
  b.font = editeur.m_police;
  b.captionColour = editeur.m_couleurTexte;
  b.pictureShown = editeur.m_imageAffichee;
  b.pictureFile = editeur.m_fichierImage;
  b.captionHidden = editeur.m_texteMasque;
  if (mode && m_modes) b.data = editeur.m_codeLien;
  if (!editeur.m_fichierImage.IsEmpty()) {
    const QString dossier = QFileInfo(ToQString(editeur.m_fichierImage)).path();
    m_dossierImages = FromQString(dossier.endsWith(QLatin1Char('/')) ? dossier : dossier + QLatin1Char('/'));
  }
}

void CParamDivers::OnOK() {
  EXMLElement divers = m_fichier.HolderDivers();
  bool quitter = false;
  for (int j = 0; j < m_listeBoutons->count(); ++j) quitter |= IdLigne(m_listeBoutons->item(j)) == kQuitter;
  if (m_listeBoutons->count() > 0 && !quitter) {
    const Chaine question = FromQString(QStringLiteral("Attention, vous n'avez pas mis le bouton \"%1\".\nEtes-vous sûr de vouloir valider quand même ?")
                                            .arg(ToQString(Texte(kQuitter))));
    if (EAppServices::ShowTaskMessage(this, question, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, Chaine(),
                                      EAppServices::kTaskIconWarning, 0) != EAppServices::kTaskButtonYes)
      return;
  }
  Chaine dossier;
  const SBoutonCaisse defaut = BoutonDefaut(&dossier);
  screen_store::PaneKey(kPaneFonctions)["CheminImage"].Set(m_dossierImages);
  // Every child goes; the section keeps its own number.
  const bool numerote = divers.HasAttribute("n");
  const EVariant numero = divers.GetAttribute("n");
  divers.RemoveAll();
  if (numerote) divers.SetAttribute("n", numero);
  CParamBtnsXML pad;
  pad.ReadFromElement(divers);
  pad.RemoveBoutons();
  for (size_t j = 0; j < m_boutons.size(); ++j)
    if (CBouton* element = pad.AddBouton()) element->WriteElement(m_boutons[j], &defaut);
  CCaisseDialog::OnOK();
}

int CParamDivers::Ouvrir(CFichierBoutons& fichier, QWidget* pad) {
  Chaine message;
  if (!CheckRight(kDroit, &message)) {
    EAppServices::ShowTaskMessage(pad, message, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
    return 0;
  }
  CParamDivers dialogue(fichier, pad);
  return dialogue.exec();
}
