#include "management/payments/CRemiseBqView.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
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
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "base/ELockFile.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/company/CInfos.h"
#include "business/company/CSociete.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/ReglementsCommon.h"
#include "business/parties/CBanque.h"
#include "business/parties/CClient.h"
#include "business/parties/CFourn.h"
#include "business/parties/MandatSepa.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "data/Rounding.h"
#include "dict/Banque.h"
#include "dict/Client.h"
#include "dict/Fourn.h"
#include "dict/IDCaisse.h"
#include "dict/Infos.h"
#include "dict/ModeRegl.h"
#include "dict/Paiement.h"
#include "dict/Societe.h"
#include "exchange/bank/BankFiles.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/ESchema.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/EBIC.h"
#include "framework/quenti/EIBAN.h"
#include "framework/wistral/EWistral.h"
#include "management/payments/CRemiseBqDlgs.h"
#include "ui/controls/EditeursReglements.h"
#include "management/recordviews/InitGrille.h"
#include "reports/payments/PrintRemises.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EComboDepart.h"
#include "ui/controls/GEditCombo.h"
#include "ui/controls/CSortIndexBuild.h"
#include "ui/controls/EComboDefaultDate.h"
#include "ui/grid/EGridPropSheet.h"
#include "ui/layout/GGridWnd.h"

namespace {

// The open window of each kind: customers', suppliers'.
CRemiseBqView* g_remiseVue[2] = {};
namespace RQ = dict::Paiement;
constexpr char kRemiseValeurTri[] = "Index Remise en Banque";

void RemiseVueNommer(QWidget* w, int id) { w->setObjectName(QStringLiteral("ctl%1").arg(id)); }
QString RemiseVueTexte(const char* text) { return ToQString(Chaine(text)); }

Chaine RemiseVueChaine(unsigned id) {
  Chaine text;
  text.LoadString(id);
  return text;
}

EDate RemiseVueAujourdhui() {
  EDate d;
  d.Today();
  return d;
}

// The record text of a code combo's current entry (item data).
Chaine RemiseVueCode(const QComboBox* combo) { return FromQString(combo->currentData().toString()); }

// Removes the temporary bank file a validation leaves behind it.
struct FichierTemporaire {
  Chaine chemin;
  ~FichierTemporaire() {
    if (!chemin.IsEmpty()) {
      std::error_code ec;
      std::filesystem::remove(chemin.GetString(), ec);
    }
  }
};

}  // namespace

const std::pair<int, const char*> CRemiseBqView::kTypes[13] = {
    {0, "Chèque"},         {3, "Carte bancaire"},      {4, "Espèces"},
    {1, "Traite"},         {2, "Prélèvement"},         {5, "Billet à ordre"},
    {6, "Lettre de crédit"}, {7, "Contre remboursement"}, {8, "Virement"},
    {14, "Ticket restaurant"}, {18, "Chèque vacances"}, {17, "Mouvements de caisse"},
    {remise_bq::kTypeTous, "Tous"}};

const GenreRemise CRemiseBqView::kClients{false,
                                          "Remise en banque",
                                          IDD,
                                          ID_COMMANDE,
                                          ID_COMMANDE,
                                          kStringReglCli,
                                          kStringSaisieReglements,
                                          kStringVerrou,
                                          kStringAutrePoste,
                                          kStringDroit,
                                          kStringNumeroUtilise,
                                          "Règlements Clients",
                                          "Générer Règlements/Client",
                                          &remise_bq::kRemiseClients,
                                          ID_VALIDER,
                                          ID_IMPRIMER,
                                          kTypes,
                                          13};

// --- the grid -----------------------------------------------------------------------------------

int CRemiseBqView::EGridMsgRemise::IsEditCol(uint32_t column) {
  switch (column) {
    case RQ::RefTire.id:
    case RQ::NomTireur.id:
    case RQ::Libelle2.id:
    case RQ::NomBanque.id:
    case RQ::ImprimeIBAN.id:
    case RQ::BIC2.id:
    case RQ::CodeModeRegl.id:
    case RQ::FinalRecurrentPremierOFF.id:
      return 1;
    default:
      return 0;
  }
}

void CRemiseBqView::EGridMsgRemise::OnClick(long line, uint32_t column) {
  if (column == RQ::TickDialogValidation.id && line >= 0) m_vue.Pointer(line);
}

int CRemiseBqView::EGridMsgRemise::OnKeyDown(int key, int, unsigned) {
  // The space bar ticks as a click does.
  if (key != Qt::Key_Space || m_vue.m_grid.GetFocusCol() != RQ::TickDialogValidation.id) return 0;
  m_vue.Pointer(m_vue.m_grid.GetFocusLine());
  return 1;
}

void CRemiseBqView::EGridMsgRemise::OnModifyControl(uint32_t column, long) {
  // The IBAN and the BIC typed as text become the payment's own.
  auto* p = static_cast<uint8_t*>(m_vue.m_grid.GetBuffer());
  if (column == RQ::ImprimeIBAN.id) {
    const EIBAN iban{Reglements::Texte(p, RQ::ImprimeIBAN.offset, RQ::ImprimeIBAN.width)};
    std::memcpy(p + RQ::IBAN.offset, static_cast<const void*>(&iban), sizeof iban);
  } else if (column == RQ::BIC2.id) {
    const EBIC bic{Reglements::Texte(p, RQ::BIC2.offset, RQ::BIC2.width)};
    std::memcpy(p + RQ::BIC.offset, static_cast<const void*>(&bic), sizeof bic);
  }
}

EControl* CRemiseBqView::EGridMsgRemise::GetControl(uint32_t column, QWidget* parent) {
  const int id = static_cast<int>(column);
  EControl* editeur = nullptr;
  // Without its table the mode is typed as the grid's own editor has it.
  if (column == RQ::CodeModeRegl.id)
    editeur = editeurs_reglements::ModeReglement(id, parent, RQ::CodeModeRegl);
  else if (column == RQ::FinalRecurrentPremierOFF.id)
    editeur = editeurs_reglements::SequenceMandat(id, parent, RQ::FinalRecurrentPremierOFF, false);
  return editeur ? editeur : EGridMsg::GetControl(column, parent);
}

int CRemiseBqView::EGridMsgRemise::BeforeWriteLine() {
  const auto* p = static_cast<const uint8_t*>(m_vue.m_grid.GetBuffer());
  const Chaine mode = Reglements::Texte(p, RQ::CodeModeRegl.offset, RQ::CodeModeRegl.width);
  CModeRegl modes;
  char code[CModeRegl::kTailleCode] = {};
  std::memcpy(code, mode.GetString(), std::min<size_t>(std::strlen(mode.GetString()), sizeof code - 1));
  if (mode.IsEmpty() || modes.GetEqual(0, code, sizeof code) < 0) {
    m_vue.Message(kStringModeIncorrect, EAppServices::kTaskIconError);
    return 0;
  }
  return 1;
}

void CRemiseBqView::EGridMsgRemise::AfterWriteLine() {
  const auto* ancien = static_cast<const uint8_t*>(m_vue.m_grid.GetOldBuffer());
  const auto* p = static_cast<const uint8_t*>(m_vue.m_grid.GetBuffer());
  if (!ancien || std::memcmp(ancien + RQ::CodeModeRegl.offset, p + RQ::CodeModeRegl.offset, RQ::CodeModeRegl.width) == 0)
    return;
  // Once the grid has settled on its row.
  QTimer::singleShot(0, &m_vue, [vue = &m_vue] { vue->Relire(); });
}

void CRemiseBqView::EGridMsgRemise::OnMenu(int, QPoint point) {
  QMenu* menu = m_vue.CreerMenu();
  menu->exec(m_vue.m_fenetre->mapToGlobal(point));
  delete menu;
}

// --- opening ------------------------------------------------------------------------------------

CRemiseBqView* CRemiseBqView::GetOuverte() { return GetOuverte(kClients); }
CRemiseBqView* CRemiseBqView::GetOuverte(const GenreRemise& genre) { return g_remiseVue[genre.fournisseurs ? 1 : 0]; }

CRemiseBqView* CRemiseBqView::Ouvrir(QMdiArea* area, QWidget* parent) {
  return OuvrirGenre(kClients, area, parent, [](std::unique_ptr<ELockFile> verrou) {
    return new CRemiseBqView(kClients, std::move(verrou), nullptr);
  });
}

CRemiseBqView* CRemiseBqView::OuvrirGenre(const GenreRemise& genre, QMdiArea* area, QWidget* parent,
                                          const std::function<CRemiseBqView*(std::unique_ptr<ELockFile>)>& creer) {
  if (CRemiseBqView* ouverte = GetOuverte(genre)) {
    if (auto* fenetre = qobject_cast<QMdiSubWindow*>(ouverte->parentWidget())) {
      if (QMdiArea* zone = fenetre->mdiArea()) zone->setActiveSubWindow(fenetre);
      fenetre->showNormal();
    }
    ouverte->activateWindow();
    ouverte->raise();
    return ouverte;
  }
  QWidget* owner = parent ? parent : area;
  auto refuser = [owner](unsigned id) {
    EAppServices::ShowTaskMessage(owner, RemiseVueChaine(kStringImpossible), EAppServices::kTaskButtonOk,
                                  RemiseVueChaine(id), EAppServices::kTaskIconError, 0);
    return nullptr;
  };
  if (!EWistral::HasRight(genre.commande)) {
    EAppServices::ShowTaskMessage(owner, RemiseVueChaine(genre.messageDroit), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return nullptr;
  }
  EAppServices* app = EAppServices::Get();
  if (!app) return nullptr;
  // The payments being entered somewhere: no remittance meanwhile.
  if (!app->OpenTypeLockFile(0, genre.verrouSaisie)) return refuser(genre.messageSaisie);
  std::unique_ptr<ELockFile> verrou = app->OpenTypeLockFile(0, genre.verrou);
  if (!verrou) return refuser(genre.messageAutrePoste);
  CRemiseBqView* vue = creer(std::move(verrou));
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

CRemiseBqView::CRemiseBqView(const GenreRemise& genre, std::unique_ptr<ELockFile> verrou, QWidget* parent)
    : QWidget(parent),
      m_genre(genre),
      m_verrou(std::move(verrou)),
      m_liste(genre.fournisseurs ? std::make_unique<CPaiementRemiseVirement>() : std::make_unique<CPaiementRemise>()),
      m_calcul(genre.fournisseurs ? std::make_unique<CPaiementRemiseVirement>() : std::make_unique<CPaiementRemise>()) {
  g_remiseVue[genre.fournisseurs ? 1 : 0] = this;
  // The suppliers' payments only, of every source.
  if (genre.fournisseurs) m_filtre.origine = CPaiement::origineAchat;
  setObjectName(QStringLiteral("dlg%1").arg(genre.idd));
  setWindowTitle(RemiseVueTexte(genre.titre));
  auto* layout = new QVBoxLayout(this);

  m_source = new QTabBar(this);
  RemiseVueNommer(m_source, IDC_SOURCE);
  for (const char* t : {"Back Office", "Caisses (Tessary)", "Tous"}) m_source->addTab(RemiseVueTexte(t));
  m_source->setExpanding(false);
  layout->addWidget(m_source);
  m_source->setVisible(!genre.fournisseurs);

  // What is listed.
  auto* filtres = new QGridLayout;
  auto ajouter = [&](int row, int col, const char* caption, QWidget* w) {
    auto* label = new QLabel(RemiseVueTexte(caption), this);
    label->setBuddy(w);
    filtres->addWidget(label, row, col);
    filtres->addWidget(w, row, col + 1);
    return label;
  };
  m_types = new QComboBox(this);
  RemiseVueNommer(m_types, IDC_TYPE);
  m_sequences = new QComboBox(this);
  RemiseVueNommer(m_sequences, IDC_SEQUENCE);
  m_modes = new QComboBox(this);
  RemiseVueNommer(m_modes, IDC_MODE);
  m_devises = new QComboBox(this);
  RemiseVueNommer(m_devises, IDC_DEVISE);
  m_caisses = new QComboBox(this);
  RemiseVueNommer(m_caisses, IDC_CAISSE);
  ajouter(0, 0, "&Type de règlement :", m_types);
  ajouter(0, 2, "&Mode de règlement :", m_modes);
  ajouter(1, 0, "De&vise :", m_devises);
  m_labelSequence = ajouter(1, 2, "&Séquence :", m_sequences);
  m_labelCaisse = ajouter(2, 0, "&Caisse :", m_caisses);
  auto* groupePeriode = new QGroupBox(RemiseVueTexte("&Période "), this);
  auto* periode = new QHBoxLayout(groupePeriode);
  m_periode = new EComboDefaultDate(IDC_PERIODE, groupePeriode);
  RemiseVueNommer(m_periode, IDC_PERIODE);
  m_du = new CDateEdit(IDC_DU, groupePeriode);
  m_au = new CDateEdit(IDC_AU, groupePeriode);
  RemiseVueNommer(m_du, IDC_DU);
  RemiseVueNommer(m_au, IDC_AU);
  periode->addWidget(m_periode);
  periode->addWidget(new QLabel(RemiseVueTexte("Du :"), groupePeriode));
  periode->addWidget(m_du);
  periode->addWidget(new QLabel(RemiseVueTexte("Au :"), groupePeriode));
  periode->addWidget(m_au);
  filtres->addWidget(groupePeriode, 3, 0, 1, 4);
  m_triNumero = new QCheckBox(RemiseVueTexte("&Trier la liste des règlements par N °de pièce"), this);
  m_triDate = new QCheckBox(RemiseVueTexte("&Trier la liste des règlements par Date / N °de pièce"), this);
  RemiseVueNommer(m_triNumero, IDC_TRI_NUMERO);
  RemiseVueNommer(m_triDate, IDC_TRI_DATE);
  filtres->addWidget(m_triNumero, 4, 0, 1, 4);
  filtres->addWidget(m_triDate, 5, 0, 1, 4);
  filtres->setColumnStretch(1, 1);
  filtres->setColumnStretch(3, 1);
  layout->addLayout(filtres);

  // The remittance.
  auto* remise = new QGroupBox(RemiseVueTexte("Remise "), this);
  auto* champs = new QGridLayout(remise);
  m_banques = new QComboBox(remise);
  RemiseVueNommer(m_banques, IDC_BANQUE);
  m_libelle = new QLineEdit(remise);
  m_libelle->setMaxLength(40);
  RemiseVueNommer(m_libelle, IDC_LIBELLE);
  m_date = new CDateEdit(IDC_DATE, remise);
  RemiseVueNommer(m_date, IDC_DATE);
  m_prefixe = new QLabel(remise);
  RemiseVueNommer(m_prefixe, IDC_PREFIXE);
  m_numeroTexte = new QLabel(remise);
  RemiseVueNommer(m_numeroTexte, IDC_NUMERO);
  m_total = new QLabel(remise);
  RemiseVueNommer(m_total, IDC_TOTAL);
  m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  m_total->setMinimumWidth(110);
  auto champ = [&](int row, int col, const char* caption, QWidget* w) {
    auto* label = new QLabel(RemiseVueTexte(caption), remise);
    label->setBuddy(w);
    champs->addWidget(label, row, col);
    champs->addWidget(w, row, col + 1);
  };
  champ(0, 0, "&Banque :", m_banques);
  champ(0, 2, "&Libellé :", m_libelle);
  champ(1, 0, "&Date de remise :", m_date);
  auto* numero = new QHBoxLayout;
  numero->addWidget(m_prefixe);
  numero->addWidget(m_numeroTexte);
  numero->addStretch(1);
  champs->addWidget(new QLabel(RemiseVueTexte("N° de remise :"), remise), 1, 2);
  champs->addLayout(numero, 1, 3);
  champ(2, 2, "Total :", m_total);
  champs->setColumnStretch(1, 1);
  champs->setColumnStretch(3, 1);
  layout->addWidget(remise);

  m_fenetre = new GGridWnd(this);
  RemiseVueNommer(m_fenetre, IDC_GRILLE);
  layout->addWidget(m_fenetre, 1);

  auto* boutons = new QHBoxLayout;
  boutons->addStretch(1);
  const std::pair<int, const char*> commandes[] = {
      {ID_TOUT_POINTER, "&Tout Pointer"},
      {ID_TOUT_DEPOINTER, "Tout &dépointer"},
      {ID_BANQUE, "&Modifier la banque..."},
      {genre.idImprimer, genre.fournisseurs ? "Imprimer un bordereau" : "Imprimer"},
      {genre.idValider, "Valider"},
      {ID_LETTRE_CHEQUE, "Imprimer une lettre-chèque"}};
  for (int i = 0; i < (genre.fournisseurs ? 6 : 5); ++i) {
    m_boutons[i] = new QPushButton(RemiseVueTexte(commandes[i].second), this);
    RemiseVueNommer(m_boutons[i], commandes[i].first);
    boutons->addWidget(m_boutons[i]);
  }
  connect(m_boutons[0], &QPushButton::clicked, this, [this] { PointerTout(true); });
  connect(m_boutons[1], &QPushButton::clicked, this, [this] { PointerTout(false); });
  connect(m_boutons[2], &QPushButton::clicked, this, [this] { ModifierBanque(); });
  connect(m_boutons[3], &QPushButton::clicked, this, [this] { Imprimer(); });
  connect(m_boutons[4], &QPushButton::clicked, this, [this] { Valider(); });
  if (m_boutons[5]) connect(m_boutons[5], &QPushButton::clicked, this, [this] { ImprimerLettresCheques(); });
  layout->addLayout(boutons);

  m_calcul->SetLeger(true);
  m_timerTotaux = new QTimer(this);
  m_timerTotaux->setObjectName(QStringLiteral("timer%1").arg(kTimerTotaux));
  connect(m_timerTotaux, &QTimer::timeout, this, [this] { AvancerTotaux(kLignesParPas); });

  RemplirCombos();
  // The combos keep a width of their own whatever their entries' texts.
  for (QComboBox* c : {m_types, m_sequences, m_modes, m_devises, m_caisses, m_banques}) {
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(c == m_modes || c == m_banques || c == m_sequences ? 18 : 10);
  }
  m_date->SetDate(RemiseVueAujourdhui());
  m_du->SetDate(RemiseVueAujourdhui());
  m_au->SetDate(RemiseVueAujourdhui());
  m_debut = m_du->GetDate();
  m_fin = m_au->GetDate();
  m_periode->Init(m_du, m_au, &m_debut, &m_fin, nullptr, 0, 0, 0, 0, false);
  RepriseGeneration();
  AfficherNumero();

  {
    const ERegKey cle{Chaine(genre.cleTri)};
    const bool parNumero = cle[Chaine(kRemiseValeurTri)].GetBool(false);
    m_triNumero->setChecked(parNumero);
    m_triDate->setChecked(!parNumero && cle[Chaine(kRemiseValeurTri) + "2"].GetBool(false));
  }
  connect(m_triNumero, &QCheckBox::clicked, this, [this] { Trier(m_triNumero); });
  connect(m_triDate, &QCheckBox::clicked, this, [this] { Trier(m_triDate); });
  connect(m_source, &QTabBar::currentChanged, this, [this] { Relire(); });
  for (QComboBox* c : {m_types, m_sequences, m_modes, m_devises, m_caisses})
    connect(c, &QComboBox::activated, this, [this] { Relire(); });
  connect(m_periode, &QComboBox::activated, this, [this] {
    m_periode->AppliquerPeriode();
    Relire();
  });
  for (CDateEdit* d : {m_du, m_au})
    connect(d, &QDateEdit::dateChanged, this, [this] {
      // A valid period, really changed, the start not after the end.
      if (m_remplissage || !m_du->GetDate().IsValid() || !m_au->GetDate().IsValid() || m_au->GetDate() < m_du->GetDate())
        return;
      if (m_du->GetDate() == m_filtre.du && m_au->GetDate() == m_filtre.au) return;
      Relire();
    });
  m_layout.RestoreWindowPlacement(this);
  Relire();
}

CRemiseBqView::~CRemiseBqView() {
  {
    const ERegKey cle{Chaine(m_genre.cleTri)};
    cle[Chaine(kRemiseValeurTri)].SetBool(m_triNumero->isChecked());
    cle[Chaine(kRemiseValeurTri) + "2"].SetBool(m_triDate->isChecked());
  }
  // A build under way ends before the window's tables go.
  m_indexer.reset();
  m_layout.SaveWindowPlacement(this);
  m_layout.SaveGrid(ShapeOfGrid(m_grid), 0);
  m_grid.OnWindowGone();
  if (g_remiseVue[m_genre.fournisseurs ? 1 : 0] == this) g_remiseVue[m_genre.fournisseurs ? 1 : 0] = nullptr;
}

void CRemiseBqView::RepriseGeneration() {
  const remise_bq::Reprise reprise = remise_bq::PrendreReprise(Chaine(m_genre.cleReprise), m_genre.fournisseurs);
  m_remplissage = true;
  if (!reprise.mode.IsEmpty())
    if (const int i = m_modes->findData(ToQString(reprise.mode)); i >= 0) m_modes->setCurrentIndex(i);
  if (reprise.date.IsValid()) {
    m_periode->setCurrentIndex(m_periode->count() - 1);
    m_du->SetDate(reprise.date);
    m_au->SetDate(reprise.date);
    m_debut = m_fin = reprise.date;
  }
  if (!reprise.devise.IsEmpty())
    if (const int i = m_devises->findData(ToQString(reprise.devise)); i >= 0) m_devises->setCurrentIndex(i);
  // The payment type of the payments generated (0: none).
  if (reprise.type != 0)
    if (const int i = m_types->findData(reprise.type); i >= 0) m_types->setCurrentIndex(i);
  m_remplissage = false;
}

void CRemiseBqView::RemplirCombos() {
  m_remplissage = true;
  for (int i = 0; i < m_genre.nbTypes; ++i)
    m_types->addItem(RemiseVueTexte(m_genre.types[i].second), m_genre.types[i].first);
  m_types->setCurrentIndex(m_types->count() - 1);
  m_sequences->addItem(RemiseVueTexte("Tous"), 0);
  for (int s = 1; s <= 4; ++s) m_sequences->addItem(RemiseVueTexte(mandat::kSequences[s]), s);
  m_modes->addItem(QString(), QString());
  {
    CModeRegl modes;
    for (long pos = modes.GetFirst(0); pos >= 0; pos = modes.GetNext()) {
      const auto* m = static_cast<const uint8_t*>(modes.GetBuffer());
      const Chaine code = Reglements::Texte(m, CModeRegl::kCode, CModeRegl::kTailleCode);
      const Chaine libelle = Reglements::Texte(m, CModeRegl::kLibelle, dict::ModeRegl::Libelle.width);
      m_modes->addItem(ToQString(code + " - " + libelle), ToQString(code));
    }
  }
  {
    CDevises devises;
    const Chaine societe = Reglements::DeviseSociete();
    for (long pos = devises.GetFirst(0); pos >= 0; pos = devises.GetNext()) {
      const Chaine code = Reglements::Texte(static_cast<const uint8_t*>(devises.GetBuffer()), CDevises::kCode,
                                            CDevises::kTailleCode);
      m_devises->addItem(ToQString(code), ToQString(code));
      if (code.EqualsNoCase(societe)) m_devises->setCurrentIndex(m_devises->count() - 1);
    }
  }
  m_caisses->addItem(QString(), QString());
  {
    GDataTable caisses(dict::IDCaisse::kTableId);
    for (long pos = caisses.GetFirst(0); pos >= 0; pos = caisses.GetNext()) {
      const auto* c = static_cast<const uint8_t*>(caisses.GetBuffer());
      const Chaine code = Reglements::Texte(c, dict::IDCaisse::NumCaisse.offset, dict::IDCaisse::NumCaisse.width);
      const Chaine nom = Reglements::Texte(c, dict::IDCaisse::Nom.offset, dict::IDCaisse::Nom.width);
      if (!code.IsEmpty()) m_caisses->addItem(ToQString(code + " - " + nom), ToQString(code));
    }
  }
  m_banques->addItem(QString(), QString());
  {
    const uint8_t* s = EAppServices::CurrentSocieteRecord();
    const Chaine defaut = s ? Reglements::Texte(s, dict::Societe::CodeBanqueDefaut.offset,
                                                dict::Societe::CodeBanqueDefaut.width)
                            : Chaine();
    CBanque banques;
    for (long pos = banques.GetFirst(0); pos >= 0; pos = banques.GetNext()) {
      const auto* b = static_cast<const uint8_t*>(banques.GetBuffer());
      const Chaine code = Reglements::Texte(b, CBanque::kCode, CBanque::kTailleCode);
      const Chaine nom = Reglements::Texte(b, dict::Banque::NomBanque.offset, dict::Banque::NomBanque.width);
      m_banques->addItem(ToQString(code + " - " + nom), ToQString(code));
      if (code.EqualsNoCase(defaut)) m_banques->setCurrentIndex(m_banques->count() - 1);
    }
  }
  m_remplissage = false;
}

// --- the list -----------------------------------------------------------------------------------

void CRemiseBqView::LireFiltre() {
  m_filtre.source = m_source->currentIndex() + 1;
  m_filtre.caisse = m_filtre.source == remise_bq::kCaisses ? RemiseVueCode(m_caisses) : Chaine();
  m_filtre.type = m_types->currentData().toInt();
  m_filtre.sequence = m_filtre.type == 2 && !m_genre.fournisseurs ? m_sequences->currentData().toInt() : 0;
  m_filtre.mode = RemiseVueCode(m_modes);
  m_filtre.devise = RemiseVueCode(m_devises);
  m_filtre.du = m_du->GetDate();
  m_filtre.au = m_au->GetDate();
  const bool caisses = m_filtre.source == remise_bq::kCaisses && !m_genre.fournisseurs;
  m_caisses->setVisible(caisses);
  m_labelCaisse->setVisible(caisses);
  const bool prelevements = m_filtre.type == 2 && !m_genre.fournisseurs;
  m_sequences->setVisible(prelevements);
  m_labelSequence->setVisible(prelevements);
}

void CRemiseBqView::Trier(QCheckBox* coche) {
  // At most one order.
  QCheckBox* autre = coche == m_triNumero ? m_triDate : m_triNumero;
  if (coche->isChecked()) autre->setChecked(false);
  Relire();
}

int CRemiseBqView::CleFichier(const std::vector<uint32_t>& champs) {
  const EIxIndex voulu(-1, champs);
  auto trie = [&voulu](const DKey& cle) {
    EIxIndex index(cle.GetNumber(), {});
    for (int s = 0; s < cle.GetNbSegments(); ++s)
      index.AddField(cle.GetSegment(s).variable ? cle.GetSegment(s).variable->GetAccelerator() : 0);
    return index.IsStrongerThan(voulu);
  };
  // The dictionary's keys, then those built into the file.
  DRubricTable* rubrique = m_liste->GetRubric();
  for (int i = 0; rubrique && i < rubrique->GetChildCount(); ++i)
    if (rubrique->GetChild(i)->GetKind() == DDicoBase::kindKey) {
      const auto* cle = static_cast<const DKey*>(rubrique->GetChild(i));
      if (trie(*cle)) return cle->GetNumber();
    }
  for (int k : m_liste->GetKeyNumbers())
    if (const DKey* cle = m_liste->GetExtraKeyDesc(k); cle && trie(*cle)) return cle->GetNumber();
  return -1;
}

void CRemiseBqView::OnDone(const EIxIndex&) {
  m_indexEnCours = false;
  // The tables read and write the new key from now on.
  m_liste->SyncBuiltKeys();
  m_calcul->SyncBuiltKeys();
  Relire();
}

void CRemiseBqView::OnError(const EIxError& error) {
  m_indexEnCours = false;
  Chaine texte = error.Msg();
  if (error.status) {
    Chaine statut;
    statut.Format(" (%d)", error.status);
    texte += statut;
  }
  EAppServices::ShowTaskMessage(this, texte, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
}

void CRemiseBqView::Relire() {
  if (m_remplissage) return;
  m_grid.SaveCurrent(true);
  LireFiltre();
  m_filtre.cleTri = -1;
  if (m_triNumero->isChecked() || m_triDate->isChecked()) {
    const std::vector<uint32_t> champs = remise_bq::ChampsTri(m_filtre, m_triDate->isChecked());
    const int cle = CleFichier(champs);
    if (cle < 0) {
      // Without the right no index is built and the list stays as it is;
      // with it the list follows the index once it is ready. A window
      // that shows nothing yet lists in the keys' order meanwhile.
      if (EWistral::HasRight(kDroitIndex) && !m_indexEnCours) {
        if (!m_indexer) {
          CSortIndexBuild::DeliverResultsOnWindowThread();
          ESchema* schema = ESchema::GetCurrent();
          const Chaine chemin = schema ? schema->GetPathFile() + "/" + ESchema::kDatabaseFile : Chaine();
          m_indexer = std::make_unique<EIxIndexer>(this, m_liste->GetRubric(), chemin);
        }
        m_indexEnCours = true;
        m_indexer->Get(EIxIndex(-1, champs));
      }
      if (m_grid.GetNbCols() > 0) return;
    }
    m_filtre.cleTri = cle;
  }
  m_liste->SetFiltre(&m_filtre);
  ConstruireColonnes();
  m_liste->GetFirst();
  m_grid.Reset();
  // The first screen shows at once; the totals come after it.
  m_calcul->SetFiltre(&m_filtre);
  m_partiels = remise_bq::Totaux{};
  m_positionTotaux = m_calcul->GetFirst();
  if (m_positionTotaux < 0) {
    m_totaux = m_partiels;
  } else {
    m_timerTotaux->start(0);
  }
  AfficherTotaux();
}

void CRemiseBqView::AvancerTotaux(int lignes) {
  for (int i = 0; i < lignes && m_positionTotaux >= 0; ++i) {
    const auto* p = static_cast<const uint8_t*>(m_calcul->GetBuffer());
    if (p[RQ::TickDialogValidation.offset]) m_partiels.Ajouter(p, 1);
    m_positionTotaux = m_calcul->GetNext();
  }
  if (m_positionTotaux >= 0) return;
  m_timerTotaux->stop();
  m_totaux = m_partiels;
  AfficherTotaux();
}

bool CRemiseBqView::TerminerTotaux() {
  if (m_positionTotaux < 0) return false;
  AvancerTotaux(std::numeric_limits<int>::max());
  return true;
}

void CRemiseBqView::ConstruireColonnes() {
  // The disbursements have two column sets, normal and extended (types 1
  // and 2); the bank remittance one per type and source.
  Chaine cle;
  if (m_genre.fournisseurs)
    cle.Format("%s%d", m_genre.titre, IsColonnesEtendues() ? 1 : 0);
  else
    cle.Format("%s%d%d%d", m_genre.titre, m_filtre.type, 0, m_filtre.source != remise_bq::kBackOffice ? 1 : 0);
  // The same set stays as it is, with the columns the user added.
  if (m_genre.fournisseurs && m_grid.GetNbCols() > 0 && cle == m_cleColonnes) return;
  m_cleColonnes = cle;
  if (m_grid.GetNbCols() > 0) m_grid.RemoveAllCols();
  InitGrille(m_grid, m_fenetre, &m_msg, *m_liste, m_layout, cle);
  if (m_grid.GetNbCols() > 0) return;
  const int type = m_filtre.type;
  // The bank's columns: the disbursements' extended set (types 1 and 2);
  // the bank remittance's bills, direct debits and transfers.
  const bool banque = m_genre.fournisseurs ? IsColonnesEtendues() : type == 1 || type == 2 || type == 8;
  m_grid.AddCol(RQ::TickDialogValidation.id, Chaine("Remise"), 60, 0, EGrid::kindCheck);
  m_grid.AddCol(RQ::CodeTiers.id, Chaine(m_genre.fournisseurs ? "Fournisseur" : "Client"), 90);
  m_grid.AddCol(RQ::CodeModeRegl.id, Chaine("Mode"), 60);
  m_grid.AddCol(RQ::DatePaiement.id, Chaine("Date"), 80);
  m_grid.AddCol(RQ::Libelle2.id, Chaine("Libellé"), 200);
  m_grid.AddCol(RQ::Montant.id, Chaine("Montant"), 90);
  if (banque) {
    m_grid.AddCol(RQ::NomBanque.id, Chaine("Banque"), 120);
    m_grid.AddCol(RQ::BIC2.id, Chaine("BIC"), 90);
    m_grid.AddCol(RQ::ImprimeIBAN.id, Chaine("IBAN"), 200);
  }
  if (type == 2 && !m_genre.fournisseurs) {
    m_grid.AddCol(RQ::RefMandat.id, Chaine("RUM"), 120);
    m_grid.AddCol(RQ::Date2.id, Chaine("Date du mandat"), 90);
    m_grid.AddCol(RQ::FinalRecurrentPremierOFF.id, Chaine("Séquence"), 70);
  }
  if (banque) {
    m_grid.AddCol(RQ::RefTire.id, Chaine("Réf. du tiré"), 90);
    m_grid.AddCol(RQ::NomTireur.id, Chaine("Nom du tireur"), 140);
  }
  m_grid.SetModeEdit(true);
  m_grid.SetModeInsert(false);
}

void CRemiseBqView::AfficherTotaux() {
  double total = m_totaux.montantDevise;
  const bool calcul = IsTotauxEnCours();
  m_total->setText(calcul ? QString() : ToQString(FormatAmount(total, Reglements::Decimales(), false)));
  const bool actif = !calcul && std::fabs(m_totaux.absolu) > 1e-9;
  for (int i : {1, 3, 4}) m_boutons[i]->setEnabled(actif);
  // Cheque letters: for cheques only.
  if (m_boutons[5]) m_boutons[5]->setEnabled(actif && m_filtre.type == 0);
}

void CRemiseBqView::AfficherNumero() {
  CSociete societe;
  if (!remise_bq::NumeroSuivant(societe, m_numero, *m_genre.sorte)) m_numero = remise_bq::Numero{};
  m_prefixe->setText(ToQString(m_numero.Prefixe()));
  m_numeroTexte->setText(QString::number(m_numero.numero));
}

QPushButton* CRemiseBqView::GetBouton(int id) const {
  for (QPushButton* b : m_boutons)
    if (b && b->objectName() == QStringLiteral("ctl%1").arg(id)) return b;
  return nullptr;
}

void CRemiseBqView::Pointer(long line) {
  if (line < 0 || m_validation) return;
  TerminerTotaux();
  auto* p = static_cast<uint8_t*>(m_liste->GetBuffer());
  if (m_liste->RePos(line) < 0) return;
  const bool pointe = p[RQ::TickDialogValidation.offset] == 0;
  // A payment that cannot be locked or saved keeps its state and the totals.
  if (!m_liste->Pointer(line, pointe, m_totaux)) return;
  m_grid.Redraw(0xFFFF, line);
  AfficherTotaux();
}

void CRemiseBqView::PointerTout(bool pointe) {
  if (m_validation) return;
  TerminerTotaux();
  m_grid.SaveCurrent(true);
  m_liste->PointerTout(pointe, m_totaux);
  const int decimales = Reglements::Decimales();
  const double facteur = std::pow(10.0, decimales);
  m_totaux.absolu = std::round(m_totaux.absolu * facteur) / facteur;
  m_totaux.montant = std::round(m_totaux.montant * facteur) / facteur;
  m_liste->GetFirst();
  m_grid.Reset();
  AfficherTotaux();
}

void CRemiseBqView::ModifierBanque() {
  const long line = m_grid.GetFocusLine();
  if (line < 0 || m_validation) return;
  m_grid.SaveCurrent(true);
  AjouterColonnes({{RQ::NomBanque.id, "Banque"}, {RQ::BIC2.id, "BIC"}, {RQ::ImprimeIBAN.id, "IBAN"}});
  if (m_liste->RePos(line) < 0) return;
  std::vector<uint8_t> record(static_cast<const uint8_t*>(m_liste->GetBuffer()),
                              static_cast<const uint8_t*>(m_liste->GetBuffer()) + m_liste->GetSizeBuffer());
  CModifRIBDlg dialog(record.data(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  if (m_liste->Lock(line, false) < 0) return;
  if (m_liste->RePos(line) >= 0) {
    std::memcpy(m_liste->GetBuffer(), record.data(), record.size());
    m_liste->Update(line);
  }
  m_liste->Unlock();
  TerminerTotaux();
  m_grid.Redraw(0xFFFF, line);
  AfficherTotaux();
}

void CRemiseBqView::AjouterColonnes(const std::vector<std::pair<uint32_t, const char*>>& colonnes) {
  bool ajoutee = false;
  for (const auto& [id, titre] : colonnes) {
    bool presente = false;
    for (int c = 0; c < m_grid.GetNbCols(); ++c) presente = presente || m_grid.GetColId(c) == id;
    if (!presente) {
      m_grid.AddCol(id, Chaine(titre), 120);
      ajoutee = true;
    }
  }
  if (ajoutee) m_grid.Reset();
}

void CRemiseBqView::EditerColonnes(const std::vector<std::pair<uint32_t, const char*>>& colonnes) {
  if (colonnes.empty() || m_validation) return;
  m_grid.SaveCurrent(true);
  const int ligne = std::max(0, m_grid.GetFocusRow());
  AjouterColonnes(colonnes);
  if (m_grid.GetNbRows() == 0) return;
  m_grid.SetFocus(std::min(ligne, m_grid.GetNbRows() - 1), colonnes.front().first);
  m_grid.EditCurrent();
}

// --- the statement and the validation -----------------------------------------------------------

std::vector<uint8_t> CRemiseBqView::Banque() const {
  const Chaine code = RemiseVueCode(m_banques);
  if (code.IsEmpty()) return {};
  CBanque banques;
  char cle[CBanque::kTailleCode] = {};
  std::memcpy(cle, code.GetString(), std::min<size_t>(std::strlen(code.GetString()), sizeof cle - 1));
  if (banques.GetEqual(0, cle, sizeof cle) < 0) return {};
  const auto* b = static_cast<const uint8_t*>(banques.GetBuffer());
  return std::vector<uint8_t>(b, b + banques.GetSizeBuffer());
}

int CRemiseBqView::TypeMode() const {
  if (m_filtre.mode.IsEmpty()) return -1;
  CModeRegl modes;
  char code[CModeRegl::kTailleCode] = {};
  std::memcpy(code, m_filtre.mode.GetString(), std::min<size_t>(std::strlen(m_filtre.mode.GetString()), sizeof code - 1));
  if (modes.GetEqual(0, code, sizeof code) < 0) return -1;
  return static_cast<const uint8_t*>(modes.GetBuffer())[CModeRegl::kNature];
}

SPrintRemiseBq* CRemiseBqView::Bordereau(bool validation) const {
  auto* provider = new SPrintRemiseBq;
  provider->m_filtre = m_filtre;
  // Every source: the payments ticked under each tab go to the bank.
  provider->m_filtre.source = remise_bq::kTous;
  provider->m_filtre.caisse = Chaine();
  provider->m_numero = m_numero;
  provider->m_banque = Banque();
  provider->m_libelle = FromQString(m_libelle->text());
  provider->m_date = m_date->GetDate();
  provider->m_validation = validation;
  return provider;
}

bool CRemiseBqView::Imprimer(SPrintRemiseBq* provider) {
  if (m_imprimer) {
    const bool imprime = m_imprimer(provider);
    delete provider;
    return imprime;
  }
  return PrintRemiseBq(provider, this);
}

void CRemiseBqView::Imprimer() {
  TerminerTotaux();
  if (std::fabs(m_totaux.absolu) < 1e-9 || m_validation) return;
  m_grid.SaveCurrent(true);
  AfficherNumero();
  if (m_genre.fournisseurs)
    ImprimerVirement(false);
  else
    Imprimer(Bordereau(false));
}

void CRemiseBqView::ImprimerLettresCheques() {
  TerminerTotaux();
  if (!m_genre.fournisseurs || m_validation || m_filtre.type != 0 || std::fabs(m_totaux.absolu) < 1e-9) return;
  m_grid.SaveCurrent(true);
  LettresCheques();
}

Chaine CRemiseBqView::GetLibelleRemise() const { return FromQString(m_libelle->text()); }
EDate CRemiseBqView::GetDateDeRemise() const { return m_date->GetDate(); }

void CRemiseBqView::Message(unsigned id, int icone, const Chaine& detail) {
  EAppServices::ShowTaskMessage(this, RemiseVueChaine(id), EAppServices::kTaskButtonOk, detail, icone, 0);
}

bool CRemiseBqView::Valider() {
  TerminerTotaux();
  if (std::fabs(m_totaux.absolu) < 1e-9 || m_validation) return false;
  if (!EWistral::HasRight(m_genre.droitValidation)) {
    Message(m_genre.messageDroit, EAppServices::kTaskIconError);
    return false;
  }
  m_grid.SaveCurrent(true);
  m_validation = true;
  struct Fin {
    bool& flag;
    ~Fin() { flag = false; }
  } fin{m_validation};

  // A number a remittance carries already is not given twice.
  {
    CPaiement paiements;
    if (remise_bq::NumeroUtilise(paiements, m_numero, *m_genre.sorte)) {
      const remise_bq::Numero libre = remise_bq::NumeroLibre(paiements, m_numero, *m_genre.sorte);
      Chaine date;
      for (uint8_t origine : m_genre.sorte->origines) {
        uint8_t key[1 + 4 + 4] = {origine};
        std::memcpy(key + 1, m_numero.prefixe, 4);
        std::memcpy(key + 5, &m_numero.numero, 4);
        if (paiements.GetEqual(RQ::Key6.number, key, sizeof key) >= 0) {
          date = RecordGet<EDate>(static_cast<const uint8_t*>(paiements.GetBuffer()), RQ::DateRemise.offset)
                     .DateToString(EDate::formatFull);
          break;
        }
      }
      Chaine texte;
      texte.Format(RemiseVueChaine(m_genre.messageNumero).GetString(), m_numero.Prefixe().GetString(), m_numero.numero,
                   date.GetString(), libre.Prefixe().GetString(), libre.numero);
      EAppServices::ShowTaskMessage(this, texte, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconWarning,
                                    0);
      m_numero = libre;
      m_prefixe->setText(ToQString(m_numero.Prefixe()));
      m_numeroTexte->setText(QString::number(m_numero.numero));
      return false;
    }
  }
  const std::vector<uint8_t> banque = Banque();
  if (banque.empty()) {
    Message(kStringBanque, EAppServices::kTaskIconInformation);
    m_banques->setFocus();
    return false;
  }

  // The bank file of the payment type, under a temporary name until the
  // remittance is recorded.
  // The disbursements write a file for transfers only.
  const int typeMode = TypeMode();
  const int type = !m_genre.fournisseurs                  ? remise_bq::TypeValidation(m_filtre.type, typeMode)
                   : m_filtre.type == 8 || typeMode == 8 ? 8
                                                         : m_filtre.type;
  remise_bq::Filtre filtre = m_filtre;
  filtre.source = remise_bq::kTous;
  filtre.caisse = Chaine();
  bool sepaPrelevement = false;
  Chaine chemin;
  FichierTemporaire temporaire;
  if (type == 1 || type == 2 || type == 8) {
    bankfiles::Remittance remittance;
    remittance.parent = this;
    remittance.banque = banque.data();
    {
      CInfos infos;
      if (infos.RePos(CInfos::kPosition) >= 0) {
        const auto* i = static_cast<const uint8_t*>(infos.GetBuffer());
        remittance.companyName = Reglements::Texte(i, dict::Infos::NomSociete.offset, dict::Infos::NomSociete.width);
        remittance.companySiret = Reglements::Texte(i, dict::Infos::Siret.offset, dict::Infos::Siret.width);
      }
    }
    remittance.prefix = m_numero.Prefixe();
    remittance.number = m_numero.numero;
    CSociete societe;
    remittance.societe = &societe;
    bool sepa = false;
    bankfiles::LcrOptions lcr;
    bankfiles::DebitOptions debit;
    if (type == 1) {
      CLCRDlg dialog(banque.data(), this);
      dialog.m_codeEntree = m_codeEntree;
      dialog.m_codeAcceptation = m_codeAcceptation;
      dialog.m_dateValeur = m_dateValeur;
      dialog.exec();
      if (!dialog.m_accepte) return false;
      m_codeEntree = dialog.m_codeEntree;
      m_codeAcceptation = dialog.m_codeAcceptation;
      m_dateValeur = dialog.m_dateValeur;
      lcr.entryCode = m_codeEntree;
      lcr.acceptation = m_codeAcceptation;
      lcr.remittanceDate = m_date->GetDate();
      lcr.valueDate = m_dateValeur;
    } else if (type == 8) {
      CRemiseVirDlg dialog(banque.data(), this);
      dialog.m_date = m_dateVirement;
      dialog.m_typeVirement = m_typeVirement;
      dialog.exec();
      if (!dialog.m_accepte) return false;
      m_dateVirement = dialog.m_date;
      m_typeVirement = dialog.m_typeVirement;
      sepa = dialog.m_sepa;
    } else {
      CPrelevementDlg dialog(banque.data(), this);
      dialog.m_date = m_datePrelevement;
      dialog.m_typeCfonb = m_typeCfonb;
      dialog.exec();
      if (!dialog.m_accepte) return false;
      m_datePrelevement = dialog.m_date;
      m_typeCfonb = dialog.m_typeCfonb;
      sepa = dialog.m_sepa;
      debit.sepa = sepa;
      debit.b2b = dialog.m_schema == 1;
      debit.accelere = m_typeCfonb == 1;
      debit.collectionDate = m_datePrelevement;
      sepaPrelevement = sepa;
    }
    const Chaine propose = bankfiles::ProposedFileName(remittance, sepa);
    if (!bankfiles::CheckFileName(this, propose)) return false;
    if (m_choisirFichier) {
      chemin = m_choisirFichier(propose, sepa);
    } else {
      QString filtres = QString::fromLatin1(bankfiles::FileFilter(sepa));
      filtres.replace(QStringLiteral("||"), QString());
      const QStringList parties = filtres.split(QLatin1Char('|'));
      QStringList lignes;
      for (int i = 0; i + 1 < parties.size(); i += 2) lignes << parties[i];
      chemin = FromQString(QFileDialog::getSaveFileName(this, QString(), ToQString(propose), lignes.join(QStringLiteral(";;"))));
    }
    if (chemin.IsEmpty()) return false;
    const std::filesystem::path cible(chemin.GetString());
    temporaire.chemin = Chaine((cible.parent_path() / ("." + cible.filename().string() + ".remise")).c_str());
    std::unique_ptr<CPaiementRemise> paiements = NouvelleListe();
    paiements->SetFiltre(&filtre);
    CClient clients;
    CFourn fourns;
    const bool ecrit =
        type == 1   ? bankfiles::WriteLcrFile(remittance, temporaire.chemin, lcr, *paiements, clients)
        : type == 2 ? bankfiles::ExportDirectDebitFile(remittance, temporaire.chemin, debit, *paiements, clients)
                    : bankfiles::WriteSepaTransferFile(remittance, temporaire.chemin, sepa, m_typeVirement, m_dateVirement,
                                                       *paiements, clients, fourns);
    if (!ecrit) return false;
  }

  // The statement; cancelled or failed, nothing is recorded.
  if (!(m_genre.fournisseurs ? ImprimerVirement(true) : Imprimer(Bordereau(true)))) return false;

  std::unique_ptr<CPaiementRemise> paiements = NouvelleListe();
  paiements->SetFiltre(&filtre);
  remise_bq::Enregistrement remise;
  remise.sorte = *m_genre.sorte;
  remise.numero = m_numero;
  remise.codeBanque = Reglements::Texte(banque.data(), CBanque::kCode, CBanque::kTailleCode);
  remise.libelle = GetLibelleRemise();
  remise.date = GetDateDeRemise();
  if (sepaPrelevement)
    remise.dansLaTransaction = [](const std::vector<std::vector<uint8_t>>& remis) {
      CPaiement tous;
      CClient clients;
      return bankfiles::PromoteFirstMandates(true, remis, tous, clients);
    };
  CSociete societe;
  remise_bq::Numero libre;
  const remise_bq::Resultat resultat = remise_bq::Enregistrer(*paiements, societe, remise, &libre);
  if (resultat != remise_bq::Resultat::enregistre) {
    Message(kStringEchec, EAppServices::kTaskIconError);
    Relire();
    return false;
  }
  if (!temporaire.chemin.IsEmpty()) {
    std::error_code ec;
    std::filesystem::rename(temporaire.chemin.GetString(), chemin.GetString(), ec);
    if (!ec) temporaire.chemin = Chaine();
  }
  AfficherNumero();
  Relire();
  return true;
}

void CRemiseBqView::OnProprietes() {
  // The rubrics and the linked table the columns page does not offer.
  static const std::vector<uint32_t> rubriques = {17137, 19483, 19484};
  static const std::vector<uint32_t> tables = {dict::Fourn::kTableId};
  static const std::vector<uint32_t> tablesFourn = {dict::Client::kTableId};
  auto colonne = [this] {
    for (int c = 0; c < m_grid.GetNbCols(); ++c)
      if (m_grid.GetColId(c) == kColonneRelecture) return true;
    return false;
  };
  const bool avant = colonne();
  EGridPropSheet feuille(&m_layout, &m_grid, this);
  if (!m_genre.fournisseurs) feuille.SetRubricList(&rubriques);
  feuille.SetTableList(m_genre.fournisseurs ? &tablesFourn : &tables);
  if (m_proprietes)
    m_proprietes(feuille);
  else
    feuille.exec();
  if (!avant && colonne()) Relire();
}

std::unique_ptr<CPaiementRemise> CRemiseBqView::NouvelleListe() const {
  if (m_genre.fournisseurs) return std::make_unique<CPaiementRemiseVirement>();
  return std::make_unique<CPaiementRemise>();
}

QMenu* CRemiseBqView::CreerMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("menu%1").arg(m_genre.fournisseurs ? IDM_DECAISSEMENT : IDM_REMISE));
  const bool actif = std::fabs(m_totaux.absolu) > 1e-9;
  // The disbursements edit the bank details of transfers only.
  const bool banque = m_genre.fournisseurs ? m_filtre.type == 8
                                           : m_filtre.type == 1 || m_filtre.type == 2 || m_filtre.type == 8 ||
                                                 m_filtre.source == remise_bq::kCaisses;
  auto ajouter = [menu](int id, const char* texte, const std::function<void()>& action, bool enabled) {
    QAction* a = menu->addAction(RemiseVueTexte(texte));
    a->setObjectName(QStringLiteral("cmd%1").arg(id));
    a->setEnabled(enabled);
    QObject::connect(a, &QAction::triggered, menu, action);
  };
  ajouter(ID_TOUT_POINTER, "&Tout Pointer", [this] { PointerTout(true); }, true);
  ajouter(ID_TOUT_DEPOINTER, "Tout &dépointer", [this] { PointerTout(false); }, actif);
  if (!m_genre.fournisseurs) {
    // Shown ticked; this window has no use for it.
    ajouter(ID_AFFICHER_TOTAL, "Afficher le Total", [] {}, false);
    menu->actions().back()->setCheckable(true);
    menu->actions().back()->setChecked(true);
  }
  ajouter(ID_COMMENTAIRE, "&Commentaire", [this] { EditerColonnes({{RQ::Libelle2.id, "Commentaire"}}); }, true);
  ajouter(ID_TIRE, "&Référence du tiré et nom du tireur",
          [this] { EditerColonnes({{RQ::RefTire.id, "Réf. du tiré"}, {RQ::NomTireur.id, "Nom du tireur"}}); }, banque);
  ajouter(ID_BANQUE, "&Modifier la banque...", [this] { ModifierBanque(); }, banque);
  menu->addSeparator();
  ajouter(ID_VALIDER_DOC, "&Valider", [this] { Valider(); }, actif);
  ajouter(ID_IMPRIMER_DOC, m_genre.fournisseurs ? "&Imprimer un bordereau" : "&Imprimer", [this] { Imprimer(); }, actif);
  if (m_genre.fournisseurs)
    ajouter(ID_LETTRE_CHEQUE_MENU, "&Imprimer une lettre-chèque", [this] { ImprimerLettresCheques(); },
            m_filtre.type == 0);
  menu->addSeparator();
  ajouter(ID_PROPRIETES, "&Propriétés", [this] { OnProprietes(); }, true);
  return menu;
}

void CRemiseBqView::closeEvent(QCloseEvent* event) {
  if (m_validation) {
    EAppServices::ShowTaskMessage(this, RemiseVueChaine(kStringValidationEnCours), EAppServices::kTaskButtonOk,
                                  RemiseVueChaine(kStringPatienter), EAppServices::kTaskIconInformation, 0);
    event->ignore();
    return;
  }
  m_grid.SaveCurrent(true);
  event->accept();
}
