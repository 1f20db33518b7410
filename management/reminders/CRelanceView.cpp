#include "management/reminders/CRelanceView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QTableView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/company/CHistDev.h"
#include "business/parties/CFamCli.h"
#include "business/parties/CRepresentant.h"
#include "business/parties/CStatut.h"
#include "data/EAppServices.h"
#include "data/EFilters.h"
#include "dict/Client.h"
#include "dict/GEcheance.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/tervil/CCondition.h"
#include "framework/tervil/CFilterTableStorage.h"
#include "reports/payments/PrintEcheancier.h"
#include "reports/payments/PrintRelances.h"
#include "reports/payments/CDlgPrintRelances.h"
#include "reports/sending/CFaxPiecesDlg.h"
#include "ui/browse/GFilterListDlg.h"
#include "ui/controls/CDateEdit.h"
#include "ui/grid/CClientListe.h"

namespace {

QPointer<CRelanceView> g_relanceOuverte;

// The program's texts are in the strings' own encoding, not UTF-8.
QString QRelance(const char* text) { return ToQString(Chaine(text)); }

template <class W>
W* NommerRelance(W* widget, int id) {
  widget->setObjectName(QStringLiteral("ctl%1").arg(id));
  return widget;
}

QSpinBox* SpinRelance(QWidget* parent, int id, int from, int to, int value) {
  auto* spin = NommerRelance(new QSpinBox(parent), id);
  spin->setRange(from, to);
  spin->setValue(value);
  return spin;
}

void CopierRelance(char* to, size_t size, const QString& text) {
  std::memset(to, 0, size);
  const QByteArray bytes = FromQString(text).GetString();
  std::memcpy(to, bytes.constData(), std::min<size_t>(size - 1, static_cast<size_t>(bytes.size())));
}

// The last code of `table` in the order of key `key`.
QString DernierRelance(GDataTable& table, int key, int offset, int width) {
  if (table.GetLast(key) < 0) return QString();
  const auto* r = static_cast<const char*>(table.GetBuffer());
  return ToQString(Chaine(r + offset, width, true));
}

}  // namespace

// Columns at least as wide as their titles (widths the user kept stay).
static void ColonnesRelanceLisibles(QTableView* grid) {
  QHeaderView* header = grid->horizontalHeader();
  if (!grid->model()) return;
  const QFontMetrics metrics(header->font());
  for (int i = 0; i < grid->model()->columnCount(); ++i) {
    const int need = metrics.horizontalAdvance(grid->model()->headerData(i, Qt::Horizontal).toString()) + 24;
    if (header->sectionSize(i) < need) header->resizeSection(i, need);
  }
}

// --- the window -------------------------------------------------------------------------------

CRelanceView* CRelanceView::Ouverte() { return g_relanceOuverte.data(); }

CRelanceView* CRelanceView::Ouvrir(QMdiArea* area) {
  if (CRelanceView* open = g_relanceOuverte.data()) {
    for (QMdiSubWindow* window : area->subWindowList())
      if (window->widget() == open) {
        window->showNormal();
        area->setActiveSubWindow(window);
      }
    return open;
  }
  auto* view = new CRelanceView;
  QMdiSubWindow* window = area->addSubWindow(view);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(QRelance(kNom));
  // Within the document area, however small the screen.
  window->resize(window->sizeHint().boundedTo(area->viewport()->size()));
  window->show();
  return view;
}

CRelanceView::CRelanceView(QWidget* parent)
    : QWidget(parent), m_filtres(std::make_unique<EFilters>()),
      m_stockFiltres(std::make_unique<CFilterTableStorage>(m_filtres.get())) {
  g_relanceOuverte = this;
  setWindowTitle(QRelance(kNom));
  setObjectName(QStringLiteral("dlg%1").arg(IDD));
  Construire();
  // The customers that the default criteria retain, at once.
  Generer();
}

CRelanceView::~CRelanceView() = default;

void CRelanceView::Construire() {
  auto* layout = new QVBoxLayout(this);
  m_onglets = NommerRelance(new QTabWidget(this), IDC_ONGLETS);
  m_onglets->addTab(OngletGeneral(), QRelance("Général"));
  m_onglets->addTab(OngletClients(), ToQString(m_clients.GetRubric()->GetHeader()));
  m_onglets->addTab(OngletDevises(), QRelance("Devises"));
  layout->addWidget(m_onglets);

  auto* filtrer = new QGroupBox(QRelance("Filtrer la liste"), this);
  auto* lf = new QHBoxLayout(filtrer);
  m_masquer = NommerRelance(new QCheckBox(QRelance("&Masquer les clients relancés depuis moins de"), filtrer), IDC_MASQUER);
  m_joursMasquer = SpinRelance(filtrer, IDC_JOURS_MASQUER, 0, 999, 0);
  m_joursMasquer->setEnabled(false);
  m_type = NommerRelance(new QComboBox(filtrer), IDC_TYPE);
  for (const char* t : {"Tous", "E-Mail", "Courrier", "Télécopie"}) m_type->addItem(QRelance(t));
  lf->addWidget(m_masquer);
  lf->addWidget(m_joursMasquer);
  lf->addWidget(new QLabel(QRelance("jours"), filtrer));
  lf->addSpacing(12);
  auto* typeLabel = new QLabel(QRelance("T&ype de relance :"), filtrer);
  typeLabel->setBuddy(m_type);
  lf->addWidget(typeLabel);
  lf->addWidget(m_type);
  lf->addStretch(1);
  layout->addWidget(filtrer);
  auto* generer = NommerRelance(new QPushButton(QRelance("&Générer les relances avancées"), this), ID_GENERER);
  connect(m_masquer, &QCheckBox::toggled, m_joursMasquer, &QWidget::setEnabled);
  connect(generer, &QPushButton::clicked, this, [this] { Generer(); });

  m_liste = std::make_unique<CClientListe>(
      this, IDC_GRILLE, m_clients,
      [](EDataTable& table) {
        table.GetFirst(0);
        return true;
      },
      kGrille,
      std::vector<uint32_t>{dict::Client::Code.id, dict::Client::Nom.id, dict::Client::CP.id, dict::Client::Ville.id,
                            dict::Client::NumeroDatesEchRappel.id, dict::Client::MontantRappel.id,
                            dict::Client::Encours.id, dict::Client::LibelleModeEnvoi.id,
                            dict::Client::DateRappelDernier.id});
  m_liste->GetGrid()->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_liste->GetGrid()->setMinimumHeight(120);
  layout->addWidget(m_liste->GetGrid(), 1);

  auto* actions = new QGridLayout;
  actions->addWidget(generer, 0, 0);
  const struct {
    int id;
    const char* texte;
  } boutons[] = {{ID_VISUALISER, "&Visualiser les échéances"}, {ID_ECHEANCIER, "Imprimer l'é&chéancier..."},
                 {ID_IMPRIMER, "&Imprimer..."},                {ID_TELECOPIER, "Télé&copier..."},
                 {ID_EMAIL, "Envoi par e-&mail..."},           {ID_TELEPHONE, "Relance &téléphonique..."}};
  std::vector<CClientListe::Commande> menu;
  for (const auto& b : boutons) {
    auto* bouton = NommerRelance(new QPushButton(QRelance(b.texte), this), b.id);
    connect(bouton, &QPushButton::clicked, this, [this, id = b.id] { Commande(id); });
    const int rang = static_cast<int>(m_actions.size()) + 1;
    actions->addWidget(bouton, rang / 3, rang % 3);
    m_actions.push_back(bouton);
    menu.push_back({b.id, b.texte, bouton});
  }
  menu.push_back({-1, "", nullptr});
  menu.push_back({ID_PROPRIETES, "&Propriétés...", nullptr});
  m_liste->SetCommandes(menu);
  actions->setColumnStretch(3, 1);
  layout->addLayout(actions);
  connect(m_liste->GetGrid()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { MettreAJourBoutons(); });
  m_liste->onSelect = [this](long) { MettreAJourBoutons(); };
  MettreAJourBoutons();
  UpdateModeRelance();
}

QWidget* CRelanceView::OngletGeneral() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);

  auto* echeances = new QGroupBox(QRelance("Echéances "), page);
  auto* le = new QFormLayout(echeances);
  m_date = new CDateEdit(IDC_DATE, echeances);
  m_date->SetDate(m_travail.dateReference);
  m_joursMini = SpinRelance(echeances, IDC_JOURS_MINI, 0, 99, m_travail.joursMini);
  le->addRow(QRelance("Date de &référence :"), m_date);
  le->addRow(QRelance("Nombre de jours de retard &minimum :"), m_joursMini);
  grid->addWidget(echeances, 0, 0);

  auto* seuils = new QGroupBox(QRelance("Seuils "), page);
  auto* ls = new QGridLayout(seuils);
  m_auto = NommerRelance(new QRadioButton(QRelance("Automati&que"), seuils), IDC_AUTO);
  m_fixe = NommerRelance(new QRadioButton(QRelance("&Fixe"), seuils), IDC_FIXE);
  m_seuil = NommerRelance(new QLineEdit(seuils), IDC_SEUIL);
  auto* validator = new QDoubleValidator(0, 1e12, EAppServices::CurrentDecimals().amounts, m_seuil);
  validator->setLocale(QLocale(QLocale::French, QLocale::France));
  m_seuil->setValidator(validator);
  m_seuil->setText(QLocale(QLocale::French, QLocale::France).toString(m_travail.seuilFixe, 'f',
                                                                       EAppServices::CurrentDecimals().amounts));
  (m_travail.seuilAuto ? m_auto : m_fixe)->setChecked(true);
  ls->addWidget(m_auto, 0, 0);
  ls->addWidget(m_fixe, 1, 0);
  ls->addWidget(m_seuil, 1, 1);
  grid->addWidget(seuils, 0, 1);

  auto* options = new QGroupBox(QRelance("Options "), page);
  auto* lo = new QGridLayout(options);
  const struct {
    int id;
    const char* texte;
  } modes[] = {{IDC_MODE_INDIQUE, "Indi&quer un niveau de relance"},
               {IDC_MODE_AUTO, "Incrémentation automatique du niveau de &relance"},
               {IDC_MODE_FICHE, "&Tenir compte du niveau de relance (Fiche client)"},
               {IDC_MODE_JOURS, "Tenir compte du nombre de &jours de dépassement"}};
  for (int i = 0; i < 4; ++i) {
    m_modes[i] = NommerRelance(new QRadioButton(QRelance(modes[i].texte), options), modes[i].id);
    lo->addWidget(m_modes[i], i, 0);
    connect(m_modes[i], &QRadioButton::toggled, this, [this] { UpdateModeRelance(); });
  }
  m_modes[m_travail.mode - 1]->setChecked(true);
  m_niveau = SpinRelance(options, IDC_NIVEAU, 1, 3, m_travail.niveauIndique);
  lo->addWidget(m_niveau, 0, 1, Qt::AlignLeft);
  lo->setColumnStretch(2, 1);
  auto* jours = new QHBoxLayout;
  const int bas[3] = {0, 1, 2};
  const int ids[3] = {IDC_JOURS_1, IDC_JOURS_2, IDC_JOURS_3};
  for (int i = 0; i < 3; ++i) {
    m_jours[i] = SpinRelance(options, ids[i], bas[i], 99, m_travail.joursNiveau[i]);
    jours->addWidget(new QLabel(QRelance(i == 0 ? "Niveau 1 :" : i == 1 ? "Niveau 2 :" : "Niveau 3 :"), options));
    jours->addWidget(m_jours[i]);
  }
  jours->addStretch(1);
  lo->addLayout(jours, 4, 0, 1, 3);
  m_renvoyer = NommerRelance(
      new QCheckBox(QRelance("Autoriser l'envoi des relances déjà envoyées (même niveau)"), options), IDC_RENVOYER);
  m_renvoyer->setChecked(m_travail.renvoyer != 0);
  lo->addWidget(m_renvoyer, 5, 0, 1, 3);
  grid->addWidget(options, 1, 0, 1, 2);
  grid->setRowStretch(2, 1);

  // The minimum days and the level-1 days follow each other.
  connect(m_joursMini, &QSpinBox::valueChanged, this, [this](int value) { m_jours[0]->setValue(value); });
  connect(m_jours[0], &QSpinBox::valueChanged, this, [this](int value) { m_joursMini->setValue(value); });
  connect(m_auto, &QRadioButton::toggled, this, [this] { UpdateModeRelance(); });
  return page;
}

QWidget* CRelanceView::OngletClients() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  const struct {
    const char* titre;
    int de, a, largeur;
  } groupes[] = {{"&Codes", IDC_CODE_DE, IDC_CODE_A, 10},          {"&Raisons sociales", IDC_NOM_DE, IDC_NOM_A, 36},
                 {"Codes f&amilles", IDC_FAM_DE, IDC_FAM_A, 6},     {"Codes postau&x ", IDC_CP_DE, IDC_CP_A, 9},
                 {"Commerciaux  ", IDC_REPR_DE, IDC_REPR_A, 6}};
  for (int i = 0; i < 5; ++i) {
    auto* box = new QGroupBox(QRelance(groupes[i].titre), page);
    auto* l = new QFormLayout(box);
    m_bornes[2 * i] = NommerRelance(new QLineEdit(box), groupes[i].de);
    m_bornes[2 * i + 1] = NommerRelance(new QLineEdit(box), groupes[i].a);
    for (int k = 0; k < 2; ++k) m_bornes[2 * i + k]->setMaxLength(groupes[i].largeur);
    l->addRow(QRelance("De :"), m_bornes[2 * i]);
    l->addRow(QRelance("A :"), m_bornes[2 * i + 1]);
    grid->addWidget(box, i / 2, i % 2);
  }
  auto* autres = new QGroupBox(page);
  auto* la = new QFormLayout(autres);
  m_statut = NommerRelance(new QComboBox(autres), IDC_STATUT);
  CStatut statuts;
  statuts.RemplirComboStatut(m_statut, true, 0);
  connect(m_statut, &QComboBox::currentIndexChanged, this, [this] { m_travail.statut = m_statut->currentData().toInt(); });
  la->addRow(QRelance("Classificatio&n :"), m_statut);
  auto* ligne = new QHBoxLayout;
  m_filtre = NommerRelance(new QComboBox(autres), IDC_FILTRE);
  auto* filtres = NommerRelance(new QPushButton(QRelance("Filtres"), autres), ID_FILTRES);
  filtres->setToolTip(QRelance("Créer, éditer un filtre..."));
  ligne->addWidget(m_filtre, 1);
  ligne->addWidget(filtres);
  la->addRow(QRelance("Fi&ltre :"), ligne);
  grid->addWidget(autres, 2, 1);
  RemplirComboFiltres();
  connect(m_filtre, &QComboBox::activated, this, [this](int index) { ChoisirFiltre(index); });
  connect(filtres, &QPushButton::clicked, this, [this] { GererFiltres(); });
  InitBornes();
  return page;
}

QWidget* CRelanceView::OngletDevises() {
  auto* page = new QWidget;
  auto* l = new QVBoxLayout(page);
  auto* box = new QGroupBox(QRelance("&Choix des devises "), page);
  auto* lf = new QFormLayout(box);
  m_deviseDe = NommerRelance(new QComboBox(box), IDC_DEVISE_DE);
  m_deviseA = NommerRelance(new QComboBox(box), IDC_DEVISE_A);
  CDevises::RemplirComboDevises(m_deviseDe, nullptr, false, true);
  CDevises::RemplirComboDevises(m_deviseA, nullptr, false, true);
  m_deviseDe->setCurrentIndex(0);
  if (m_deviseA->count() > 1) m_deviseA->setCurrentIndex(m_deviseA->count() - 1);
  lf->addRow(QRelance("De :"), m_deviseDe);
  lf->addRow(QRelance("A :"), m_deviseA);
  char societe[CHistDev::kTailleCode] = {};
  CHistDev::GetDeviseDossier(societe);
  QString libelle = ToQString(Chaine(societe));
  CDevises devises;
  if (devises.GetEqual(0, societe, sizeof societe) >= 0)
    libelle = ToQString(Chaine(static_cast<const char*>(devises.GetBuffer()) + CDevises::kLibelle,
                               CDevises::kTailleLibelle, true));
  m_deviseLocale = NommerRelance(new QCheckBox(QRelance("Afficher en %1").arg(libelle), box), IDC_DEVISE_LOCALE);
  const ERegKey key{Chaine(kNom)};
  m_travail.deviseLocale = key["DeviseLocale"].GetBool(false) ? 1 : 0;
  m_deviseLocale->setChecked(m_travail.deviseLocale != 0);
  connect(m_deviseLocale, &QCheckBox::toggled, this, [this](bool on) {
    m_travail.deviseLocale = on ? 1 : 0;
    ERegKey(Chaine(kNom))["DeviseLocale"].SetBool(on);
  });
  lf->addRow(m_deviseLocale);
  l->addWidget(box);
  l->addStretch(1);
  return page;
}

void CRelanceView::InitBornes() {
  // Every upper bound but the postal code's: the last value of its table.
  CClient clients;
  CFamCli familles;
  CRepresentant representants;
  m_bornes[1]->setText(DernierRelance(clients, 0, CClient::kCode, CClient::kCodeSize));
  m_bornes[3]->setText(DernierRelance(clients, 1, CClient::kNom, 36));
  m_bornes[5]->setText(DernierRelance(familles, 0, CFamCli::kCode, 6));
  m_bornes[9]->setText(DernierRelance(representants, 0, CRepresentant::kCode, 6));
}

void CRelanceView::RemplirComboFiltres() {
  const int previous = m_filtre->currentIndex();
  m_filtre->clear();
  m_filtre->addItem(QRelance("Aucun"), 0);
  for (const auto& [id, nom] : m_stockFiltres->ListFilters(m_clients.GetRubric()->GetDDFName()))
    m_filtre->addItem(ToQString(nom), id);
  const int index = previous > 0 && previous < m_filtre->count() ? previous : 0;
  m_filtre->setCurrentIndex(index);
  ChoisirFiltre(index);
}

void CRelanceView::ChoisirFiltre(int index) {
  m_travail.filtre = index;
  const int32_t id = m_filtre->itemData(index).toInt();
  m_condition = id == 0 ? nullptr
                        : m_stockFiltres->LoadFilter(m_clients.GetRubric()->GetDDFName(), id, *m_clients.GetRubric());
}

void CRelanceView::GererFiltres() {
  CFilterListDlg gestion(m_clients.GetRubric(), m_stockFiltres.get(), this);
  gestion.setWindowTitle(QRelance("Filtre(s) sur le fichier : %1").arg(ToQString(m_clients.GetRubric()->GetHeader())));
  gestion.exec();
  RemplirComboFiltres();
}

void CRelanceView::UpdateModeRelance() {
  // Not while the tab is being built.
  if (m_modeEnCours || !m_modes[3] || !m_niveau || !m_jours[2] || !m_renvoyer) return;
  m_modeEnCours = true;
  int mode = RegleNiveauRelance::modeAuto;
  if (m_modes[0]->isChecked()) mode = RegleNiveauRelance::modeIndique;
  else if (m_modes[2]->isChecked()) mode = RegleNiveauRelance::modeFiche;
  else if (m_modes[3]->isChecked()) mode = RegleNiveauRelance::modeJours;
  else if (!m_modes[1]->isChecked()) m_modes[1]->setChecked(true);
  m_travail.mode = mode;
  m_travail.seuilAuto = m_auto->isChecked() ? 1 : 0;
  m_niveau->setEnabled(mode == RegleNiveauRelance::modeIndique);
  for (QSpinBox* jours : m_jours) jours->setEnabled(mode == RegleNiveauRelance::modeJours);
  m_joursMini->setEnabled(mode != RegleNiveauRelance::modeJours);
  m_seuil->setEnabled(m_fixe->isChecked());
  m_modeEnCours = false;
}

void CRelanceView::LireControles() {
  UpdateModeRelance();
  CriteresRelance& c = m_travail;
  c.dateReference = m_date->GetDate();
  c.joursMini = m_joursMini->value();
  for (int i = 0; i < 3; ++i) c.joursNiveau[i] = m_jours[i]->value();
  c.niveauIndique = static_cast<uint8_t>(m_niveau->value());
  c.renvoyer = m_renvoyer->isChecked() ? 1 : 0;
  bool ok = false;
  const double seuil = QLocale(QLocale::French, QLocale::France).toDouble(m_seuil->text(), &ok);
  c.seuilFixe = ok ? seuil : 0;
  c.masquerRecentes = m_masquer->isChecked() ? 1 : 0;
  c.joursMasquer = static_cast<uint16_t>(m_joursMasquer->value());
  c.typeRelance = static_cast<uint8_t>(std::max(0, m_type->currentIndex()));
  c.statut = m_statut->currentData().toInt();
  char* bornes[10] = {c.codeDe, c.codeA, c.nomDe, c.nomA, c.familleDe, c.familleA, c.cpDe, c.cpA,
                      c.representantDe, c.representantA};
  const size_t tailles[10] = {sizeof c.codeDe, sizeof c.codeA, sizeof c.nomDe, sizeof c.nomA, sizeof c.familleDe,
                              sizeof c.familleA, sizeof c.cpDe, sizeof c.cpA, sizeof c.representantDe,
                              sizeof c.representantA};
  for (int i = 0; i < 10; ++i) CopierRelance(bornes[i], tailles[i], m_bornes[i]->text());
  CopierRelance(c.deviseDe, sizeof c.deviseDe, m_deviseDe->currentText());
  CopierRelance(c.deviseA, sizeof c.deviseA, m_deviseA->currentText());
  c.indexDeviseDe = m_deviseDe->currentIndex();
  c.indexDeviseA = m_deviseA->currentIndex();
  c.deviseLocale = m_deviseLocale->isChecked() ? 1 : 0;
}

bool CRelanceView::Generer() {
  LireControles();
  CriteresRelance criteres = m_travail;
  const Chaine refus = criteres.Valider();
  if (!refus.IsEmpty()) {
    if (onRefus)
      onRefus(refus);
    else
      EAppServices::ShowTaskMessage(this, refus, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                    0);
    return false;
  }
  // The days that follow each other shown as applied.
  m_joursMini->setValue(criteres.joursMini);
  m_jours[0]->setValue(criteres.joursNiveau[0]);
  m_travail = criteres;
  QProgressDialog progress(QRelance("Génération en cours"), QRelance("Annuler"), 0, 0, this);
  progress.setWindowTitle(QRelance("Génération en cours"));
  progress.setMinimumDuration(500);
  int lus = 0;
  ResultatRelances resultat = SelectionnerRelances(criteres, m_condition.get(), [&](const Chaine& code, const Chaine& nom) {
    if (++lus % 64 == 0) {
      progress.setLabelText(ToQString(code) + u'\n' + ToQString(nom));
      QApplication::processEvents();
    }
    return !progress.wasCanceled();
  });
  progress.reset();
  // A cancelled generation leaves the list and the applied criteria.
  if (resultat.interrompue) return false;
  criteres.niveauAtteint = std::max(criteres.niveauAtteint, resultat.niveauAtteint);
  m_applique = criteres;
  m_clients.SetSelection(resultat);
  m_liste->Remplir(-1);
  ColonnesRelanceLisibles(m_liste->GetGrid());
  MettreAJourBoutons();
  return true;
}

std::vector<int32_t> CRelanceView::Selection() const {
  CGridCtrl* grid = m_liste->GetGrid();
  grid->GetSelectedRows();
  std::vector<int32_t> positions = grid->m_SelectedPositions;
  if (positions.empty()) {
    const long current = m_liste->GetCurrentPosition();
    if (current >= 0 && m_liste->GetRowCount() > 0) positions.push_back(static_cast<int32_t>(current));
  }
  return positions;
}

void CRelanceView::MettreAJourBoutons() {
  const bool any = m_liste && m_liste->GetRowCount() > 0 && !Selection().empty();
  for (QPushButton* b : m_actions) b->setEnabled(any);
  if (m_liste) m_liste->UpdateMenu();
}

AdvancedReminderSettings CRelanceView::ReglagesLettres(bool telephone) const {
  const CriteresRelance& c = m_applique;
  AdvancedReminderSettings s;
  s.joursMini = c.joursMini;
  s.montantMini = c.seuilFixe;
  s.dateReference = c.dateReference;
  s.mode = c.mode;
  s.niveauLePlusHaut = c.niveauLePlusHaut;
  s.renvoyer = c.renvoyer;
  s.seuilAuto = c.seuilAuto;
  s.niveauAtteint = c.niveauAtteint;
  s.niveauFixe = c.niveauIndique;
  std::copy(std::begin(c.joursNiveau), std::end(c.joursNiveau), s.joursNiveau);
  std::memcpy(s.criteres.codeDe, c.codeDe, sizeof c.codeDe);
  std::memcpy(s.criteres.codeA, c.codeA, sizeof c.codeA);
  std::memcpy(s.criteres.nomDe, c.nomDe, sizeof c.nomDe);
  std::memcpy(s.criteres.nomA, c.nomA, sizeof c.nomA);
  std::memcpy(s.criteres.cpDe, c.cpDe, sizeof c.cpDe);
  std::memcpy(s.criteres.cpA, c.cpA, sizeof c.cpA);
  std::memcpy(s.criteres.representantDe, c.representantDe, sizeof c.representantDe);
  std::memcpy(s.criteres.representantA, c.representantA, sizeof c.representantA);
  std::memcpy(s.criteres.familleDe, c.familleDe, sizeof c.familleDe);
  std::memcpy(s.criteres.familleA, c.familleA, sizeof c.familleA);
  s.criteres.statut = static_cast<int16_t>(c.statut);
  s.deviseDe = c.indexDeviseDe;
  s.deviseA = c.indexDeviseA;
  s.libelleDeviseDe = Chaine(c.deviseDe);
  s.libelleDeviseA = Chaine(c.deviseA);
  s.deviseLocale = c.deviseLocale;
  s.telephone = telephone ? 1 : 0;
  s.filtreDerniereRelance = c.masquerRecentes;
  s.joursDerniereRelance = static_cast<int16_t>(c.joursMasquer);
  s.filtreType = c.typeRelance;
  return s;
}

void CRelanceView::Commande(int id) {
  const std::vector<int32_t> selection = Selection();
  if (selection.empty()) return;
  switch (id) {
    case ID_VISUALISER:
      Visualiser();
      break;
    case ID_ECHEANCIER:
      ImprimerEcheancierClients(selection, this);
      break;
    case ID_IMPRIMER:
    case ID_TELEPHONE: {
      const AdvancedReminderSettings settings = ReglagesLettres(id == ID_TELEPHONE);
      ImprimerRelances(&settings, false, this);
      break;
    }
    case ID_TELECOPIER:
    case ID_EMAIL: {
      // Each selected customer, read again, gets its own sending; without
      // a fax line the first refusal says it for all.
      const AdvancedReminderSettings settings = ReglagesLettres(false);
      const int mode = id == ID_EMAIL ? CFaxPiecesDlg::kModeMail : CFaxPiecesDlg::kModeFax;
      CClient clients;
      for (int32_t position : selection) {
        if (clients.RePos(position) < 0) continue;
        const auto* record = static_cast<const uint8_t*>(clients.GetBuffer());
        const std::vector<uint8_t> customer(record, record + clients.GetRubric()->GetRecordSize());
        EnvoyerRelanceClient(settings, customer.data(), mode, this);
        if (mode == CFaxPiecesDlg::kModeFax) break;
      }
      break;
    }
    default:
      break;
  }
}

void CRelanceView::Visualiser() {
  const std::vector<int32_t> selection = Selection();
  if (selection.empty()) return;
  CVisuEcheancesDlg viewer(selection.front(), m_applique, this);
  viewer.exec();
}

// --- the due-date viewer ----------------------------------------------------------------------

CVisuEcheancesDlg::CVisuEcheancesDlg(long position, const CriteresRelance& criteres, QWidget* parent)
    : QDialog(parent), m_criteres(criteres), m_regle(criteres.Regle()) {
  setObjectName(QStringLiteral("dlg%1").arg(IDD));
  CClientEncours clients;
  Chaine code;
  if (clients.RePos(position) >= 0) {
    const auto* r = static_cast<const uint8_t*>(clients.GetBuffer());
    m_client.assign(r, r + dict::Client::kSize);
    code = Chaine(reinterpret_cast<const char*>(r + CClient::kCode), CClient::kCodeSize, true);
  } else {
    m_client.assign(dict::Client::kSize, 0);
  }
  setWindowTitle(QRelance("Echéances du client %1 à relancer").arg(ToQString(code)));
  m_echeances.SetClient(code.GetString());
  m_echeances.SetDevises(Chaine(criteres.deviseDe), Chaine(criteres.deviseA));
  m_echeances.SetNiveauPour(&m_regle, m_client.data());
  m_echeances.SetMontantsSociete(criteres.deviseLocale != 0);

  namespace E = dict::GEcheance;
  auto* layout = new QVBoxLayout(this);
  m_liste = std::make_unique<CClientListe>(
      this, IDC_GRILLE, m_echeances,
      [](EDataTable& table) {
        table.GetFirst(1);
        return true;
      },
      kGrille,
      std::vector<uint32_t>{E::PrefixePiece.id, E::NumeroPiece.id, E::DatePiece.id, E::DateEcheance.id, E::Montant.id,
                            E::Reste.id, E::CodeDevise.id, E::AtteintNiveauRappel.id});
  m_liste->SetCommandes({{5584, "&Propriétés", nullptr}});
  layout->addWidget(m_liste->GetGrid(), 1);
  auto* fermer = new QPushButton(QRelance("Fermer"), this);
  fermer->setObjectName(QStringLiteral("ctl%1").arg(2));
  connect(fermer, &QPushButton::clicked, this, &QDialog::accept);
  auto* bas = new QHBoxLayout;
  bas->addStretch(1);
  bas->addWidget(fermer);
  layout->addLayout(bas);
  resize(720, 420);
  m_liste->Remplir(-1);
  ColonnesRelanceLisibles(m_liste->GetGrid());
}

CVisuEcheancesDlg::~CVisuEcheancesDlg() = default;
