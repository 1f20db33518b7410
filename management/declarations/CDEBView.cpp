#include "management/declarations/CDEBView.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "ui/grid/InitGrille.h"
#include "reports/documents/PrintDEB.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/CProgressDlg.h"
#include "ui/controls/EComboDefaultDate.h"
#include "ui/grid/EGridPropSheet.h"
#include "ui/layout/GGridWnd.h"

namespace {

CDEBView* g_debVue = nullptr;
namespace L = dict::LDEB;

void DebVueNommer(QWidget* w, int id) { w->setObjectName(QStringLiteral("ctl%1").arg(id)); }

int DebVueQuestion(QWidget* parent, unsigned id, int buttons) {
  Chaine text;
  text.LoadString(id);
  return EAppServices::ShowTaskMessage(parent, text, buttons, Chaine(), EAppServices::kTaskIconWarning, 0);
}

}  // namespace

void CDEBView::EGridMsgDEB::BeforeInsertLine(const void* previous, const void*) {
  m_vue.m_document->InitialiserLigne(static_cast<uint8_t*>(m_vue.m_grid.GetBuffer()),
                                     static_cast<const uint8_t*>(previous));
}

int CDEBView::EGridMsgDEB::BeforeWriteLine() {
  auto* ligne = static_cast<uint8_t*>(m_vue.m_grid.GetBuffer());
  return CDEBDoc::ControlerLigne(&m_vue, m_vue.m_document->GetFlux(), ligne) ? 1 : 0;
}

void CDEBView::EGridMsgDEB::AfterWriteLine() { m_vue.Modifie(); }

void CDEBView::EGridMsgDEB::AfterDeleteLine() {
  m_vue.Modifie();
  m_vue.m_renumeroter.start(kDelaiRenumeroter);
}

int CDEBView::EGridMsgDEB::GetIDBitmapLine(long) {
  return CDEBDoc::IsAvertissement(static_cast<const uint8_t*>(m_vue.m_grid.GetBuffer())) ? kBitmapAvertissement : 0;
}

void CDEBView::EGridMsgDEB::OnModifyControl(uint32_t, long) { m_vue.Modifie(); }

void CDEBView::EGridMsgDEB::OnMenu(int zone, QPoint point) {
  const bool titres = zone == 1;
  if (!titres && !m_vue.m_avecLignes) return;
  QMenu* menu = m_vue.CreerMenu(titres);
  menu->exec(m_vue.m_fenetre->mapToGlobal(point));
  delete menu;
}

CDEBView* CDEBView::GetOuverte() { return g_debVue; }

CDEBView* CDEBView::Ouvrir(QMdiArea* area, QWidget* parent) {
  if (g_debVue) {
    if (auto* fenetre = qobject_cast<QMdiSubWindow*>(g_debVue->parentWidget())) {
      if (QMdiArea* zone = fenetre->mdiArea()) zone->setActiveSubWindow(fenetre);
      fenetre->showNormal();
    }
    g_debVue->activateWindow();
    g_debVue->raise();
    return g_debVue;
  }
  auto document = std::make_unique<CDEBDoc>();
  if (!document->OnNewDocument(parent ? parent : area)) return nullptr;
  auto* vue = new CDEBView(std::move(document), nullptr);
  vue->setAttribute(Qt::WA_DeleteOnClose);
  if (area) {
    QMdiSubWindow* fenetre = area->addSubWindow(vue);
    fenetre->setAttribute(Qt::WA_DeleteOnClose);
    fenetre->show();
  } else {
    vue->show();
  }
  return vue;
}

CDEBView::CDEBView(std::unique_ptr<CDEBDoc> document, QWidget* parent)
    : QWidget(parent), m_document(std::move(document)) {
  g_debVue = this;
  setObjectName(QStringLiteral("dlg%1").arg(IDD));
  auto* layout = new QVBoxLayout(this);

  // The period and the flow.
  auto* haut = new QHBoxLayout;
  auto* groupePeriode = new QGroupBox(QStringLiteral("&Période "), this);
  auto* periode = new QGridLayout(groupePeriode);
  m_periode = new EComboDefaultDate(IDC_PERIODE, groupePeriode);
  DebVueNommer(m_periode, IDC_PERIODE);
  m_du = new CDateEdit(IDC_DU, groupePeriode);
  m_au = new CDateEdit(IDC_AU, groupePeriode);
  DebVueNommer(m_du, IDC_DU);
  DebVueNommer(m_au, IDC_AU);
  periode->addWidget(m_periode, 0, 0, 1, 4);
  auto* du = new QLabel(QStringLiteral("&Du :"), groupePeriode);
  du->setBuddy(m_du);
  auto* au = new QLabel(QStringLiteral("&Au :"), groupePeriode);
  au->setBuddy(m_au);
  periode->addWidget(du, 1, 0);
  periode->addWidget(m_du, 1, 1);
  periode->addWidget(au, 1, 2);
  periode->addWidget(m_au, 1, 3);
  haut->addWidget(groupePeriode);

  auto* groupeFlux = new QGroupBox(this);
  auto* flux = new QGridLayout(groupeFlux);
  const std::pair<int, const char*> radios[] = {{IDC_INTRODUCTION, "&Introduction"},
                                                {IDC_EXPEDITION, "E&xpédition"},
                                                {IDC_SEUIL_HAUT, "Expédition CA HT >= 460 000"},
                                                {IDC_SEUIL_BAS, "Expédition CA HT < 460 000"}};
  for (int i = 0; i < 4; ++i) {
    // Two exclusive pairs: the flow, the threshold.
    m_radios[i] = new QRadioButton(ToQString(Chaine(radios[i].second)), groupeFlux);
    m_radios[i]->setAutoExclusive(false);
    // As wide as its text: a click anywhere on it chooses it.
    m_radios[i]->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    DebVueNommer(m_radios[i], radios[i].first);
  }
  flux->addWidget(m_radios[0], 0, 0);
  flux->addWidget(m_radios[1], 1, 0);
  flux->addWidget(m_radios[2], 0, 1);
  flux->addWidget(m_radios[3], 1, 1);
  connect(m_radios[0], &QRadioButton::clicked, this, [this] { OnFlux(CDEBDoc::kIntroduction); });
  connect(m_radios[1], &QRadioButton::clicked, this, [this] { OnFlux(CDEBDoc::kExpedition); });
  connect(m_radios[2], &QRadioButton::clicked, this, [this] { OnSeuil(true); });
  connect(m_radios[3], &QRadioButton::clicked, this, [this] { OnSeuil(false); });
  haut->addWidget(groupeFlux, 1);
  layout->addLayout(haut);

  // The declaration's date, reference and name.
  auto* entete = new QHBoxLayout;
  m_date = new CDateEdit(IDC_DATE, this);
  DebVueNommer(m_date, IDC_DATE);
  m_reference = new QLineEdit(this);
  m_reference->setMaxLength(CDEBDoc::kEnteteReferenceSize - 1);
  DebVueNommer(m_reference, IDC_REFERENCE);
  m_nom = new QLineEdit(this);
  m_nom->setMaxLength(20);
  DebVueNommer(m_nom, IDC_NOM);
  const std::pair<const char*, QWidget*> champs[] = {
      {"D&ate de déclaration :", m_date}, {"&Référence interne :", m_reference}, {"No&m :", m_nom}};
  for (const auto& [texte, champ] : champs) {
    auto* label = new QLabel(ToQString(Chaine(texte)), this);
    label->setBuddy(champ);
    entete->addWidget(label);
    entete->addWidget(champ, champ == m_date ? 0 : 1);
  }
  layout->addLayout(entete);
  for (QLineEdit* edit : {m_reference, m_nom}) connect(edit, &QLineEdit::textEdited, this, [this] { Modifie(); });
  for (CDateEdit* date : {m_du, m_au, m_date})
    connect(date, &QDateEdit::dateChanged, this, [this] {
      if (!m_remplissage) Modifie();
    });

  m_fenetre = new GGridWnd(this);
  DebVueNommer(m_fenetre, IDC_GRILLE);
  layout->addWidget(m_fenetre, 1);

  // The commands of the window.
  auto* boutons = new QHBoxLayout;
  boutons->addStretch(1);
  const std::pair<int, const char*> commandes[] = {{ID_SUPPRIMER, "&Supprimer"},
                                                   {ID_INTRACOM, "Générer un fichier INTRACOM..."},
                                                   {ID_VALIDER, "Valider"},
                                                   {ID_PROPRIETES, "&Propriétés..."},
                                                   {ID_IMPRIMER, "Imprimer"}};
  for (int i = 0; i < 5; ++i) {
    m_boutons[i] = new QPushButton(ToQString(Chaine(commandes[i].second)), this);
    DebVueNommer(m_boutons[i], commandes[i].first);
    boutons->addWidget(m_boutons[i]);
  }
  connect(m_boutons[0], &QPushButton::clicked, this, [this] { Supprimer(); });
  connect(m_boutons[1], &QPushButton::clicked, this, [this] { GenererFichier(); });
  connect(m_boutons[2], &QPushButton::clicked, this, [this] { Valider(); });
  connect(m_boutons[3], &QPushButton::clicked, this, [this] { OnProprietes(); });
  connect(m_boutons[4], &QPushButton::clicked, this, [this] { Imprimer(); });
  layout->addLayout(boutons);

  m_renumeroter.setSingleShot(true);
  m_renumeroter.setObjectName(QStringLiteral("timer%1").arg(kTimerRenumeroter));
  connect(&m_renumeroter, &QTimer::timeout, this, [this] { RenumeroterLignes(); });

  // A new declaration: the period's dates from the combo, its lines, its
  // columns.
  AfficherEntete();
  m_debut = m_du->GetDate();
  m_fin = m_au->GetDate();
  m_periode->Init(m_du, m_au, &m_debut, &m_fin, nullptr, 0, 0, 0, 0, false);
  connect(m_periode, &QComboBox::activated, this, [this] {
    m_periode->AppliquerPeriode();
    Modifie();
  });
  RechercherLignes(true);
  ConstruireColonnes();
  m_layout.RestoreWindowPlacement(this);
  MettreAJour();
}

CDEBView::~CDEBView() {
  m_renumeroter.stop();
  m_layout.SaveWindowPlacement(this);
  m_layout.SaveGrid(ShapeOfGrid(m_grid), 0);
  m_grid.OnWindowGone();
  // The lines of a declaration not validated go with the window, while the
  // dossier is still open.
  EAppServices* app = EAppServices::Get();
  if (app && app->IsDossierOpen() && ESchema::GetCurrent()) m_document->SupprimerLignes();
  if (g_debVue == this) g_debVue = nullptr;
}

QRadioButton* CDEBView::GetRadio(int id) const {
  for (QRadioButton* r : m_radios)
    if (r && GetControlId(r) == id) return r;
  return nullptr;
}

QPushButton* CDEBView::GetBouton(int id) const {
  for (QPushButton* b : m_boutons)
    if (b && GetControlId(b) == id) return b;
  return nullptr;
}

void CDEBView::AfficherEntete() {
  m_remplissage = true;
  const auto* h = static_cast<const uint8_t*>(m_document->Entete().GetBuffer());
  m_du->SetDate(RecordGet<EDate>(h, CEDEB::kDebutPeriode));
  m_au->SetDate(RecordGet<EDate>(h, CEDEB::kPeriode));
  m_date->SetDate(RecordGet<EDate>(h, CEDEB::kDate));
  m_reference->setText(ToQString(Chaine(reinterpret_cast<const char*>(h + CDEBDoc::kEnteteReference))));
  m_nom->setText(ToQString(Chaine(reinterpret_cast<const char*>(h + CDEBDoc::kEnteteNom))));
  m_remplissage = false;
}

void CDEBView::LireControles() {
  m_document->SetPeriode(m_du->GetDate(), m_au->GetDate());
  m_document->SetDateDeclaration(m_date->GetDate());
  m_document->SetReference(FromQString(m_reference->text()));
  m_document->SetNom(FromQString(m_nom->text()));
}

void CDEBView::Modifie() {
  m_document->SetModified(true);
  MettreAJour();
}

void CDEBView::MettreAJour() {
  setWindowTitle(ToQString(m_document->GetTitre()));
  m_avecLignes = m_document->HasLignes();
  for (int id : {ID_SUPPRIMER, ID_VALIDER, ID_INTRACOM, ID_IMPRIMER})
    if (QPushButton* b = GetBouton(id)) b->setEnabled(m_avecLignes);
}

void CDEBView::OnFlux(uint8_t flux) {
  m_grid.SaveCurrent(true);
  LireControles();
  m_document->SetFlux(flux);
  RechercherLignes(false);
  ConstruireColonnes();
  Modifie();
}

void CDEBView::OnSeuil(bool atteint) {
  m_grid.SaveCurrent(true);
  m_document->SetSeuil(atteint);
  ConstruireColonnes();
  Modifie();
}

void CDEBView::RechercherLignes(bool effacer) {
  LireControles();
  CProgressPrintDlg progression(true);
  Chaine titre;
  titre.LoadString(CDEBDoc::kStringRecherche);
  const bool montre = isVisible() && progression.Create(this);
  if (montre) progression.SetCaption(titre);
  m_document->RechercherLignes(effacer, [&](const EDate& date, const Chaine& description) {
    if (!montre) return true;
    progression.SetActionText(date.DateToString());
    progression.SetDetailText(description);
    progression.PumpMessages();
    return !progression.IsCancelled();
  });
  if (montre) progression.DestroyWindow();
  if (m_grid.GetNbCols() > 0) m_grid.Reset();
  MettreAJour();
}

void CDEBView::ConstruireColonnes() {
  const uint8_t flux = m_document->GetFlux();
  const bool expedition = flux == CDEBDoc::kExpedition;
  const bool simplifiee = m_document->IsSimplifiee();
  m_radios[0]->setChecked(!expedition);
  m_radios[1]->setChecked(expedition);
  m_radios[2]->setEnabled(expedition);
  m_radios[3]->setEnabled(expedition);
  m_radios[2]->setChecked(expedition && !simplifiee);
  m_radios[3]->setChecked(expedition && simplifiee);

  CLDEB& lignes = m_document->Lignes();
  lignes.SetRangeDeclaration(m_document->Entete().GetBuffer());
  lignes.GetFirst(0);
  if (m_grid.GetNbCols() > 0) m_grid.RemoveAllCols();
  Chaine cle;
  cle.Format("%s%d", m_document->GetTitre().GetString(), expedition ? (simplifiee ? 2 : 1) : 0);
  InitGrille(m_grid, m_fenetre, &m_msg, lignes, m_layout, cle);
  if (m_grid.GetNbCols() == 0) {
    struct Colonne {
      const DFieldLayout& champ;
      const char* titre;
      int largeur;
      bool simplifiee, introduction, expedition;
    };
    const Colonne colonnes[] = {
        {L::NumeroLigne, "N°", 40, true, true, true},
        {L::CCNC8, "Nomenclature", 90, false, true, true},
        {L::MontantNetUnitesWhole, "Valeur", 90, true, true, true},
        {L::CPays, "Pays", 50, false, true, true},
        {L::Regime, "Régime", 55, true, true, true},
        {L::CNatTrans, "Nature", 55, false, true, true},
        {L::CModeTransport, "Transport", 65, false, true, true},
        {L::DepartementTermineZeroSociete, "Dépt", 45, false, true, true},
        {L::MassNetKilograms, "Masse (kg)", 80, false, true, true},
        {L::UnitesSupplementary, "Unités supp.", 80, false, true, true},
        {L::PaysTermineZeroOrigine, "Origine", 55, false, true, false},
        {L::NumeroTVAUEIntra, "N° TVA", 120, true, false, true},
    };
    for (const Colonne& c : colonnes) {
      if (expedition ? !c.expedition : !c.introduction) continue;
      if (simplifiee && !c.simplifiee) continue;
      m_grid.AddCol(c.champ.id, Chaine(c.titre), c.largeur);
    }
  }
  m_grid.SetModeEdit(true);
  m_grid.SetModeInsert(true);
  m_grid.Reset();
  MettreAJour();
}

void CDEBView::Supprimer() {
  if (!m_avecLignes) return;
  m_grid.OnDelete();
  MettreAJour();
}

void CDEBView::RenumeroterLignes() {
  m_grid.SaveCurrent(true);
  m_document->RenumeroterLignes();
  m_document->Lignes().GetFirst(0);
  m_grid.Reset();
  MettreAJour();
}

Chaine CDEBView::ChoisirFichier() {
  const Chaine defaut = ERegValue(ERegKey("Transfert DEB"), "Nom du fichier").Get(Chaine("IntraCom"));
  if (m_choisirFichier) return m_choisirFichier(defaut);
  Chaine filtre;
  filtre.LoadString(CDEBDoc::kStringFiltreFichier);
  QString filtres = ToQString(filtre);
  filtres.replace(QStringLiteral("||"), QString());
  const QStringList parties = filtres.split(QLatin1Char('|'));
  QStringList lignes;
  for (int i = 0; i + 1 < parties.size(); i += 2) lignes << parties[i];
  return FromQString(QFileDialog::getSaveFileName(this, QString(), ToQString(defaut), lignes.join(QStringLiteral(";;"))));
}

void CDEBView::Imprimer() {
  if (!m_avecLignes) return;
  m_grid.SaveCurrent(true);
  LireControles();
  PrintDEB(NewPrintDEB(static_cast<const uint8_t*>(m_document->Entete().GetBuffer())), this);
}

void CDEBView::GenererFichier() {
  if (!m_avecLignes) return;
  m_grid.SaveCurrent(true);
  LireControles();
  const Chaine chemin = ChoisirFichier();
  if (chemin.IsEmpty()) return;
  m_document->GenererFichierIntracom(this, chemin);
}

bool CDEBView::DoFileSave() {
  // Validating the declaration is the right of its command.
  if (!EWistral::HasRight(ID_COMMANDE)) {
    Chaine text;
    text.LoadString(CDEBDoc::kStringDroitRefuse);
    EAppServices::ShowTaskMessage(this, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
    return false;
  }
  const int fichier = DebVueQuestion(this, CDEBDoc::kStringGenererFichier,
                                     EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo |
                                         EAppServices::kTaskButtonCancel);
  if (fichier == EAppServices::kIdCancel) return false;
  Chaine chemin;
  if (fichier == EAppServices::kIdYes) {
    chemin = ChoisirFichier();
    // A cancelled file dialog: the declaration is validated without a file.
  }
  if (!m_document->Valider(this, chemin.IsEmpty() ? nullptr : &chemin)) return false;
  // A new declaration of the same flow.
  AfficherEntete();
  RechercherLignes(true);
  ConstruireColonnes();
  m_document->SetModified(false);
  MettreAJour();
  return true;
}

bool CDEBView::Valider() {
  if (!m_grid.SaveCurrent(true)) return false;
  LireControles();
  if (m_document->IsModified()) {
    const int reponse = DebVueQuestion(this, CDEBDoc::kStringValider,
                                       EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo |
                                           EAppServices::kTaskButtonCancel);
    if (reponse != EAppServices::kIdYes) return false;
  }
  return DoFileSave();
}

void CDEBView::OnProprietes() {
  EGridPropSheet feuille(&m_layout, &m_grid, this);
  feuille.exec();
}

QMenu* CDEBView::CreerMenu(bool titres) {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("menu%1").arg(titres ? IDM_TITRES : IDM_LIGNES));
  auto ajouter = [menu](int id, const char* texte, const std::function<void()>& action, bool actif = true) {
    QAction* a = menu->addAction(ToQString(Chaine(texte)));
    a->setObjectName(QStringLiteral("cmd%1").arg(id));
    a->setEnabled(actif);
    QObject::connect(a, &QAction::triggered, menu, action);
  };
  if (!titres) {
    ajouter(ID_SUPPRIMER, "&Supprimer", [this] { Supprimer(); });
    ajouter(ID_VALIDER_DOC, "&Valider", [this] { Valider(); });
    ajouter(ID_IMPRIMER_DOC, "&Imprimer", [this] { Imprimer(); });
    ajouter(ID_INTRACOM, "Générer un fichier INTRACOM...", [this] { GenererFichier(); }, false);
  }
  ajouter(ID_PROPRIETES, titres ? "&Propriétés..." : "&Propriétés", [this] { OnProprietes(); });
  return menu;
}

void CDEBView::closeEvent(QCloseEvent* event) {
  if (!m_ferme && m_document->IsModified() && m_avecLignes) {
    m_grid.SaveCurrent(true);
    LireControles();
    const int reponse = DebVueQuestion(this, CDEBDoc::kStringValider,
                                       EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo |
                                           EAppServices::kTaskButtonCancel);
    if (reponse == EAppServices::kIdCancel || (reponse == EAppServices::kIdYes && !DoFileSave())) {
      event->ignore();
      return;
    }
  }
  m_ferme = true;
  event->accept();
}
