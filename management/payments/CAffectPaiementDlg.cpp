#include "management/payments/CAffectPaiementDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDrag>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>
#include <utility>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPiece.h"
#include "business/documents/ReglementsCommon.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/GEcheance.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/ERightRefused.h"
#include "framework/wistral/EWistral.h"
#include "management/editor/BoutonsDialogue.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EComboDefaultDate.h"

namespace {

using E = CGEcheance;
using P = CPaiement;

constexpr char kMimeEcheances[] = "application/x-tralon-echeances";
constexpr int kMsgValeurModifiee = 2125;

// The default columns: document date, due date, document prefix and
// number, amount and what remains; the right list leads with the number.
const uint32_t kColonnesAffPaiDlg[] = {dict::GEcheance::DatePiece.id,    dict::GEcheance::DateEcheance.id,
                                       dict::GEcheance::PrefixePiece.id, dict::GEcheance::NumeroPiece.id,
                                       dict::GEcheance::Montant.id,      dict::GEcheance::Reste.id};

QLabel* LibelleAffPaiDlg(const QString& texte, QWidget* parent) {
  auto* label = new QLabel(texte, parent);
  label->setStyleSheet(QStringLiteral("font-weight: bold"));
  return label;
}

}  // namespace

CAffectPaiementDlg::CAffectPaiementDlg(unsigned templateId, uint8_t origine, const Chaine& codeTiers,
                                       const Chaine& nomTiers, const Chaine& devisePieces, long paiement,
                                       QWidget* parent)
    : GDialog(templateId, parent), m_moteur(origine, codeTiers, devisePieces), m_position(paiement), m_nomTiers(nomTiers) {
  m_titreModele = origine == CAffectationPaiement::kFournisseur ? "Affectation du paiement Fournisseur..."
                                                                : "Affectation du paiement Client...";
  setSizeGripEnabled(true);
  auto* principal = new QVBoxLayout(this);
  m_titre = new QLabel(this);
  m_titre->setObjectName(QStringLiteral("ctl%1").arg(IDC_TITRE));
  QFont police = m_titre->font();
  police.setBold(true);
  police.setPointSizeF(police.pointSizeF() * 1.3);
  m_titre->setFont(police);
  principal->addWidget(m_titre);

  auto* totaux = new QGridLayout;
  const struct {
    int separateur, id;
    const char16_t* texte;
  } cases[] = {{25907, IDC_TOTAL_ECHU, u"Total échu "},
               {25908, IDC_SELECTION, u"Echéances pointées "},
               {25239, IDC_TOTAL_POINTE, u"Total pointé "},
               {25909, IDC_RESTE, u"Reste à pointer "}};
  for (int i = 0; i < 4; ++i) {
    QLabel* titre = LibelleAffPaiDlg(QString::fromUtf16(cases[i].texte), this);
    titre->setObjectName(QStringLiteral("ctl%1").arg(cases[i].separateur));
    m_montants[i] = new QLabel(this);
    m_montants[i]->setObjectName(QStringLiteral("ctl%1").arg(cases[i].id));
    m_montants[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_montants[i]->setMinimumWidth(110);
    totaux->addWidget(titre, 0, i);
    totaux->addWidget(m_montants[i], 1, i);
  }
  principal->addLayout(totaux);

  if (origine == CAffectationPaiement::kClient) {
    auto* periode = new QHBoxLayout;
    auto* libelle = new QLabel(u"&Période : "_qs, this);
    m_periode = new EComboDefaultDate(IDC_PERIODE, this);
    libelle->setBuddy(m_periode);
    m_du = new CDateEdit(IDC_DU, this);
    m_au = new CDateEdit(IDC_AU, this);
    auto* du = new QLabel(u"&Du :"_qs, this);
    du->setBuddy(m_du);
    auto* au = new QLabel(u"&Au :"_qs, this);
    au->setBuddy(m_au);
    for (QWidget* w : std::initializer_list<QWidget*>{libelle, m_periode, du, m_du, au, m_au}) periode->addWidget(w);
    periode->addStretch();
    principal->addLayout(periode);
  }

  auto* listes = new QHBoxLayout;
  const Chaine cle = m_titreModele;
  auto* groupeGauche = new QGroupBox(u"Echéancier "_qs, this);
  groupeGauche->setObjectName(u"ctl25775"_qs);
  (new QVBoxLayout(groupeGauche))->addWidget(m_gauche = NouvelleGrille(IDC_GAUCHE, m_donneesGauche, m_layoutGauche, cle, false));
  auto* groupeDroite = new QGroupBox(u"Echéances affectées à ce paiement "_qs, this);
  groupeDroite->setObjectName(u"ctl25776"_qs);
  Chaine cleDroite = cle;
  cleDroite += "Affect";
  (new QVBoxLayout(groupeDroite))
      ->addWidget(m_droite = NouvelleGrille(IDC_DROITE, m_donneesDroite, m_layoutDroite, cleDroite, true));
  listes->addWidget(groupeGauche, 1);
  listes->addWidget(groupeDroite, 1);
  principal->addLayout(listes, 1);

  auto* boutons = new QHBoxLayout;
  m_pointer = new QPushButton(u"&Pointer"_qs, this);
  m_pointer->setObjectName(QStringLiteral("ctl%1").arg(IDC_POINTER));
  m_pointer->setStatusTip(u"Affecter une échéance à un paiement..."_qs);
  m_depointer = new QPushButton(u"&Dépointer"_qs, this);
  m_depointer->setObjectName(QStringLiteral("ctl%1").arg(IDC_DEPOINTER));
  m_depointer->setStatusTip(u"Supprimer l'affectation d'une échéance à un paiement..."_qs);
  auto* aide = new QPushButton(u"Ai&de"_qs, this);
  aide->setObjectName(QStringLiteral("ctl%1").arg(IDC_AIDE));
  auto* fermer = new QPushButton(u"Fermer"_qs, this);
  fermer->setObjectName(u"ctl2"_qs);
  fermer->setDefault(true);
  for (QPushButton* b : {m_pointer, m_depointer, aide, fermer}) b->setAutoDefault(false);
  fermer->setAutoDefault(true);
  boutons->addWidget(m_pointer);
  boutons->addWidget(m_depointer);
  boutons->addStretch();
  boutons->addWidget(aide);
  boutons->addWidget(fermer);
  principal->addLayout(boutons);
  connect(m_pointer, &QPushButton::clicked, this, [this] { OnPointer(); });
  connect(m_depointer, &QPushButton::clicked, this, [this] { OnDepointer(); });
  connect(aide, &QPushButton::clicked, this, [this] { OnHelp(); });
  connect(fermer, &QPushButton::clicked, this, [this] { reject(); });
  resize(980, 560);
}

CAffectPaiementDlg::~CAffectPaiementDlg() {
  SauverGrilles();
  if (m_periode && m_du && m_au) {
    const ERegKey cle(m_titreModele);
    for (auto [nom, date] : {std::pair{"Date Début", m_du->GetDate()}, std::pair{"Date Fin", m_au->GetDate()}})
      if (date.IsValid()) cle[nom].Set(EComboDefaultDate::DateEnTexte(date));
  }
  if (m_gauche) m_gauche->SetDataSource(nullptr);
  if (m_droite) m_droite->SetDataSource(nullptr);
}

CGridCtrl* CAffectPaiementDlg::NouvelleGrille(int id, CGridData& data, CGridLayout& layout, const Chaine& cle,
                                              bool droite) {
  auto* grille = new CGridCtrl(this, this);
  grille->setObjectName(QStringLiteral("ctl%1").arg(id));
  grille->m_bNoDialogOK = true;
  data.SetData(droite ? static_cast<EDataTable*>(&m_moteur.Droite()) : static_cast<EDataTable*>(&m_moteur.Gauche()));
  data.SetGrid(grille);
  grille->SetDataSource(&data);
  grille->SetLayout(&layout);
  grille->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grille->setSelectionBehavior(QAbstractItemView::SelectRows);
  {
    CGridData::ColumnBatch lot(&data);
    if (!layout.Load(cle, grille) || layout.CreateColumns(grille) < 0 || data.GetColumnCount() == 0) {
      if (droite) data.AddColumn(dict::GEcheance::NumLettrage.id, nullptr, 70, Qt::AlignRight);
      for (uint32_t champ : kColonnesAffPaiDlg) data.AddColumn(champ, nullptr, 80, 0);
    }
  }
  grille->SetUp();
  // Every heading whole.
  QHeaderView* titres = grille->horizontalHeader();
  for (int c = 0; c < titres->count(); ++c)
    if (titres->sectionSizeHint(c) > titres->sectionSize(c)) titres->resizeSection(c, titres->sectionSizeHint(c));
  grille->setAcceptDrops(true);
  grille->viewport()->setAcceptDrops(true);
  grille->viewport()->installEventFilter(this);
  return grille;
}

bool CAffectPaiementDlg::OnInitDialog() {
  GDialog::OnInitDialog();
  // The caption.
  const bool avec = m_moteur.ChargerPaiement(m_position);
  Chaine titre;
  if (!avec) {
    titre = "Echéances...";
  } else {
    const uint8_t* p = m_moteur.PaiementRecord();
    const Chaine mode = Reglements::Texte(p, P::kCodeModeRegl, P::kTailleCodeModeRegl);
    Chaine libelleMode;
    CModeRegl modes;
    modes.SetReadLinks(false);
    char cle[CModeRegl::kTailleCode] = {};
    std::strncpy(cle, mode.GetString(), sizeof cle - 1);
    if (modes.GetEqual(0, cle, sizeof cle) >= 0)
      libelleMode = Reglements::Texte(static_cast<const uint8_t*>(modes.GetBuffer()), CModeRegl::kLibelle,
                                      CModeRegl::kTailleLibelle);
    double montant = RecordGet<double>(p, P::kMontant);
    Chaine piece;
    if (p[P::kTypePiece] != 0 && (p[P::kPrefixePiece] != 0 || RecordGet<int32_t>(p, P::kNumeroPiece) != 0))
      piece.Format("attaché à la pièce : %s%ld", Reglements::Texte(p, P::kPrefixePiece, 4).GetString(),
                   static_cast<long>(RecordGet<int32_t>(p, P::kNumeroPiece)));
    titre.Format("%s %s - %s : %s %s %s", m_titreModele.GetString(), mode.GetString(), libelleMode.GetString(),
                 FormatAmount(montant, Reglements::Decimales(), false).GetString(), piece.GetString(),
                 p[P::kRemisEnBanque] ? "Remis en banque" : "");
  }
  setWindowTitle(ToQString(titre).trimmed());
  Chaine ligne;
  ligne.Format("%s - %s", m_moteur.GetTiers().GetString(), m_nomTiers.GetString());
  m_titre->setText(ToQString(ligne));
  // The documents' currency symbol after the amounts.
  CDevises devises;
  devises.SetReadLinks(false);
  char code[CDevises::kTailleCode] = {};
  std::strncpy(code, m_moteur.GetDevisePieces().GetString(), sizeof code - 1);
  m_symbole = m_moteur.GetDevisePieces();
  if (devises.GetEqual(0, code, sizeof code) >= 0) {
    const Chaine symbole(static_cast<const char*>(devises.GetBuffer()) + CDevises::kSymbole);
    if (!symbole.IsEmpty()) m_symbole = symbole;
  }
  // The period of a customer's window, kept by its combo.
  if (m_periode) {
    // The period last shown, today for a date missing or not valid.
    EDate aujourdhui;
    aujourdhui.Today();
    const ERegKey cle(m_titreModele);
    for (auto [nom, date] : {std::pair{"Date Début", &m_dateDu}, std::pair{"Date Fin", &m_dateAu}})
      if (!EComboDefaultDate::TexteEnDate(cle[nom].Get(Chaine()), *date)) *date = aujourdhui;
    m_du->SetDate(m_dateDu);
    m_au->SetDate(m_dateAu);
    m_du->SetPeriodCombo(m_periode);
    m_au->SetPeriodCombo(m_periode);
    m_clePeriode = "Règlements Clients";
    m_periode->Init(m_du, m_au, &m_dateDu, &m_dateAu, &m_clePeriode, 0, 0, 0, 0, false);
    m_moteur.SetPeriode(m_dateDu, m_dateAu);
    for (CDateEdit* edit : {m_du, m_au})
      connect(edit, &QDateEdit::dateChanged, this, [this] {
        const EDate du = m_du->GetDate(), au = m_au->GetDate();
        if (du == m_moteur.GetDu() && au == m_moteur.GetAu()) return;
        m_moteur.SetPeriode(du, au);
        m_donneesGauche.Refresh(-1, true);
        Totaux();
      });
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  LireListes();
  QApplication::restoreOverrideCursor();
  return true;
}

bool CAffectPaiementDlg::event(QEvent* event) {
  if (EWindowMessage* m = EWindowMessage::From(event); m && m->message == kMsgValeurModifiee) {
    if (m_du && m_au) {
      m_moteur.SetPeriode(m_du->GetDate(), m_au->GetDate());
      m_donneesGauche.Refresh(-1, true);
      Totaux();
    }
    m->result = 1;
    return true;
  }
  return GDialog::event(event);
}

void CAffectPaiementDlg::closeEvent(QCloseEvent* event) {
  SauverGrilles();
  GDialog::closeEvent(event);
}

void CAffectPaiementDlg::SauverGrilles() {
  if (m_grillesSauvees) return;
  m_grillesSauvees = true;
  if (m_gauche && m_gauche->IsSetUp()) m_layoutGauche.SaveColumns(m_gauche);
  if (m_droite && m_droite->IsSetUp()) m_layoutDroite.SaveColumns(m_droite);
}

std::vector<long> CAffectPaiementDlg::Selection(CGridCtrl* grille) const {
  grille->GetSelectedRows();
  std::vector<long> positions;
  for (int32_t pos : grille->m_SelectedPositions)
    if (pos >= 0) positions.push_back(pos);
  return positions;
}

void CAffectPaiementDlg::LireListes() {
  m_moteur.AppliquerPlages();
  m_donneesDroite.Refresh(-1, true);
  m_donneesGauche.Refresh(-1, true);
  m_moteur.CalculerTotalEchu();
  Totaux();
  m_rafraichirApres = true;
}

void CAffectPaiementDlg::Rafraichir() { LireListes(); }

void CAffectPaiementDlg::Totaux() {
  m_moteur.RafraichirTotaux(Selection(m_gauche), Selection(m_droite));
  AfficherTotaux();
}

Chaine CAffectPaiementDlg::Montant(const ECurrency& montant) const {
  double valeur = montant.ToDouble();
  Chaine texte = FormatAmount(valeur, Reglements::Decimales(), false);
  texte += " ";
  texte += m_symbole;
  return texte;
}

void CAffectPaiementDlg::AfficherTotaux() {
  const CAffectationPaiement::Totaux& t = m_moteur.GetTotaux();
  const ECurrency* valeurs[] = {&t.totalEchu, &t.selection, &t.totalPointe, &t.restePointer};
  for (int i = 0; i < 4; ++i) m_montants[i]->setText(ToQString(Montant(*valeurs[i])));
  m_pointer->setEnabled(t.pointerActif);
  m_depointer->setEnabled(t.peutDepointer);
}

void CAffectPaiementDlg::Afficher(const CAffectationPaiement::Resultat& r) {
  m_dernierMessage = r.ok ? Chaine() : r.message;
  if (!r.ok)
    EAppServices::ShowTaskMessage(this, r.message, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
}

void CAffectPaiementDlg::OnPointer() {
  if (!m_pointer->isEnabled()) return;
  Chaine refus;
  const int droit = m_moteur.GetOrigine() == CAffectationPaiement::kFournisseur ? kDroitReglementsFournisseurs
                                                                                 : kDroitReglementsClients;
  if (!CheckRight(droit, &refus)) return Afficher({false, refus, 0});
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const auto r = m_moteur.Pointer(Selection(m_gauche));
  QApplication::restoreOverrideCursor();
  Afficher(r);
  if (m_rafraichirApres || !r.ok) LireListes();
}

void CAffectPaiementDlg::OnDepointer() {
  if (!m_depointer->isEnabled()) return;
  Chaine refus;
  const int droit = m_moteur.GetOrigine() == CAffectationPaiement::kFournisseur ? kDroitReglementsFournisseurs
                                                                                 : kDroitReglementsClients;
  if (!CheckRight(droit, &refus)) return Afficher({false, refus, 0});
  const std::vector<long> selection = Selection(m_droite);
  if (selection.empty()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const auto r = m_moteur.Depointer(selection);
  QApplication::restoreOverrideCursor();
  Afficher(r);
  if (m_rafraichirApres || !r.ok) LireListes();
}

void CAffectPaiementDlg::ModifierDate(bool gauche) {
  const std::vector<long> selection = Selection(gauche ? m_gauche : m_droite);
  if (selection.size() != 1) return;
  CModifDateEchDlg dialogue(m_moteur, selection.front(), this);
  if (dialogue.exec() == QDialog::Accepted) LireListes();
}

std::vector<int> CAffectPaiementDlg::CommandesMenu(bool gauche) const {
  if (!gauche) return {ID_DEPOINTER, ID_DATE_DROITE, 0, ID_PROPRIETES_DROITE};
  const bool interne = m_moteur.GetOrigine() == CAffectationPaiement::kClient && EWistral::HasRight(kDroitInterne);
  if (interne)
    return {ID_POINTER, ID_DATE_GAUCHE, 0, ID_IGNORER_SELECTION, ID_IGNORER_PERIODE, 0, ID_REPARER_LIENS, 0,
            ID_PROPRIETES_GAUCHE};
  return {ID_POINTER, ID_DATE_GAUCHE, 0, ID_PROPRIETES_GAUCHE};
}

void CAffectPaiementDlg::Menu(bool gauche, const QPoint& global) {
  QMenu menu(this);
  menu.setObjectName(gauche ? u"menuEcheancierGauche"_qs : u"menuEcheancierDroite"_qs);
  const size_t gaucheSelection = Selection(gauche ? m_gauche : m_droite).size();
  for (int id : CommandesMenu(gauche)) {
    if (id == 0) {
      menu.addSeparator();
      continue;
    }
    QString texte;
    bool actif = true;
    switch (id) {
      case ID_POINTER: texte = u"&Pointer"_qs; actif = m_pointer->isEnabled(); break;
      case ID_DEPOINTER: texte = u"&Dépointer"_qs; actif = m_depointer->isEnabled(); break;
      case ID_DATE_GAUCHE:
      case ID_DATE_DROITE: texte = u"&Modifier la date d'échéance..."_qs; actif = gaucheSelection == 1; break;
      case ID_IGNORER_SELECTION: texte = u"&Ignorer les lignes d'échéances sélectionnées"_qs; break;
      case ID_IGNORER_PERIODE: texte = u"&Ignorer les lignes d'échéances pour la période"_qs; break;
      case ID_REPARER_LIENS: texte = u"Réparer les liens"_qs; break;
      default: texte = u"&Propriétés"_qs; break;
    }
    QAction* action = menu.addAction(texte);
    action->setData(id);
    action->setObjectName(QStringLiteral("ctl%1").arg(id));
    action->setEnabled(actif);
    connect(action, &QAction::triggered, this, [this, id] { OnCommande(id); });
  }
  menu.exec(global);
}

void CAffectPaiementDlg::OnCommande(int id) {
  Chaine refus;
  switch (id) {
    case ID_POINTER: OnPointer(); break;
    case ID_DEPOINTER: OnDepointer(); break;
    case ID_DATE_GAUCHE: ModifierDate(true); break;
    case ID_DATE_DROITE: ModifierDate(false); break;
    case ID_IGNORER_SELECTION:
    case ID_IGNORER_PERIODE: {
      if (!CheckRight(kDroitIgnorer, &refus)) return Afficher({false, refus, 0});
      const auto r = m_moteur.Ignorer(id == ID_IGNORER_SELECTION ? Selection(m_gauche) : std::vector<long>{},
                                      id == ID_IGNORER_PERIODE);
      Afficher(r);
      LireListes();
      break;
    }
    case ID_REPARER_LIENS: {
      if (!CheckRight(kDroitInterne, &refus)) return Afficher({false, refus, 0});
      const auto r = m_moteur.ReparerLiens();
      Afficher(r);
      if (r.ok) {
        Chaine texte;
        texte.Format(Texte(CAffectationPaiement::kMsgLiensRepares).GetString(), r.nombre);
        EAppServices::ShowTaskMessage(this, texte, EAppServices::kTaskButtonOk, Chaine(),
                                      EAppServices::kTaskIconInformation, 0);
      }
      LireListes();
      break;
    }
    default: break;
  }
}

void CAffectPaiementDlg::OnGridMessage(int message, long first, long second) {
  // The grid that speaks: the one under the pointer, else the one with
  // the focus (keys).
  CGridCtrl* source = nullptr;
  for (CGridCtrl* g : {m_gauche, m_droite})
    if (g->viewport()->rect().contains(g->viewport()->mapFromGlobal(QCursor::pos())) && g->underMouse()) source = g;
  if (!source) source = m_droite->hasFocus() ? m_droite : m_gauche;
  (void)first;
  (void)second;
  switch (message) {
    case CGridCtrl::msgRowChanged:
      Totaux();
      break;
    case CGridCtrl::msgRightClick: {
      Menu(source == m_gauche, QCursor::pos());
      break;
    }
    case CGridCtrl::msgOpen: {
      const bool gauche = source == m_gauche;
      m_rafraichirApres = false;
      bool lance = false;
      Totaux();
      if (gauche && m_pointer->isEnabled()) {
        m_rafraichirApres = true;
        OnPointer();
        lance = true;
      } else if (!gauche && m_depointer->isEnabled()) {
        OnDepointer();
        lance = true;
      }
      if (lance) LireListes();
      m_rafraichirApres = true;
      break;
    }
    default: break;
  }
}

bool CAffectPaiementDlg::eventFilter(QObject* watched, QEvent* event) {
  CGridCtrl* grille = watched == m_gauche->viewport() ? m_gauche : watched == m_droite->viewport() ? m_droite : nullptr;
  if (!grille) return GDialog::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* souris = static_cast<QMouseEvent*>(event);
      if (souris->button() == Qt::LeftButton) {
        m_departGlisser = souris->position().toPoint();
        m_sourceGlisser = grille;
      }
      break;
    }
    case QEvent::MouseMove: {
      auto* souris = static_cast<QMouseEvent*>(event);
      if (m_sourceGlisser != grille || !(souris->buttons() & Qt::LeftButton) ||
          (souris->position().toPoint() - m_departGlisser).manhattanLength() < QApplication::startDragDistance())
        break;
      m_sourceGlisser = nullptr;
      // Lines leave a list only towards the list that takes them now.
      Totaux();
      const bool versDroite = grille == m_gauche;
      if (versDroite ? !m_pointer->isEnabled() : !m_depointer->isEnabled()) break;
      auto* drag = new QDrag(grille);
      auto* donnees = new QMimeData;
      donnees->setData(kMimeEcheances, versDroite ? "gauche" : "droite");
      drag->setMimeData(donnees);
      drag->exec(Qt::MoveAction);
      return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* glisser = static_cast<QDropEvent*>(event);
      const QByteArray origine = glisser->mimeData()->data(kMimeEcheances);
      const bool accepte = (grille == m_droite && origine == "gauche" && m_pointer->isEnabled()) ||
                           (grille == m_gauche && origine == "droite" && m_depointer->isEnabled());
      if (accepte)
        glisser->acceptProposedAction();
      else
        glisser->ignore();
      return true;
    }
    case QEvent::Drop: {
      auto* depot = static_cast<QDropEvent*>(event);
      const QByteArray origine = depot->mimeData()->data(kMimeEcheances);
      depot->acceptProposedAction();
      if (grille == m_droite && origine == "gauche")
        OnPointer();
      else if (grille == m_gauche && origine == "droite")
        OnDepointer();
      return true;
    }
    default: break;
  }
  return GDialog::eventFilter(watched, event);
}

CAffectPaiementCliDlg::CAffectPaiementCliDlg(const Chaine& codeClient, const Chaine& nomClient,
                                             const Chaine& devisePieces, long paiement, QWidget* parent)
    : CAffectPaiementDlg(IDD, CAffectationPaiement::kClient, codeClient, nomClient, devisePieces, paiement, parent) {}

CAffectPaiementFrnDlg::CAffectPaiementFrnDlg(const Chaine& codeFournisseur, const Chaine& nomFournisseur,
                                             const Chaine& devisePieces, long paiement, QWidget* parent)
    : CAffectPaiementDlg(IDD, CAffectationPaiement::kFournisseur, codeFournisseur, nomFournisseur, devisePieces,
                         paiement, parent) {}

// --- CModifDateEchDlg -------------------------------------------------------

CModifDateEchDlg::CModifDateEchDlg(CAffectationPaiement& moteur, long position, QWidget* parent)
    : GDialog(IDD, parent), m_moteur(moteur), m_position(position) {
  setWindowTitle(u"Modifier la date d'échéance..."_qs);
  auto* principal = new QVBoxLayout(this);
  auto* groupe = new QGroupBox(u"Date d'échéance "_qs, this);
  m_date = new GDateEdit(IDC_DATE, groupe);
  (new QVBoxLayout(groupe))->addWidget(m_date);
  principal->addWidget(groupe);
  m_piece = new QLabel(this);
  m_piece->setObjectName(QStringLiteral("ctl%1").arg(IDC_PIECE));
  QFont police(u"Arial"_qs);
  police.setPixelSize(20);
  police.setWeight(QFont::ExtraBold);
  m_piece->setFont(police);
  m_piece->setAutoFillBackground(true);
  QPalette palette = m_piece->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  m_piece->setPalette(palette);
  principal->addWidget(m_piece);
  principal->addWidget(BoutonsOkAnnuler(this));
}

bool CModifDateEchDlg::OnInitDialog() {
  GDialog::OnInitDialog();
  CGEcheance ech;
  ech.SetReadLinks(false);
  if (ech.RePos(m_position) < 0) return true;
  const auto* e = static_cast<const uint8_t*>(ech.GetBuffer());
  m_date->SetDate(RecordGet<EDate>(e, CGEcheance::kDateEcheance));
  CPiece pieces;
  pieces.SetReadLinks(false);
  char prefixe[5] = {};
  std::memcpy(prefixe, e + CGEcheance::kPrefixePiece, 4);
  if (pieces.GetPiece(e[CGEcheance::kTypePiece], prefixe, RecordGet<int32_t>(e, CGEcheance::kNumeroPiece)) >= 0) {
    double montant = RecordGet<double>(e, CGEcheance::kMontant);
    Chaine texte = pieces.GetTitrePiece(false);
    texte += " : ";
    texte += FormatAmount(montant, Reglements::Decimales(), false);
    m_piece->setText(ToQString(texte));
  }
  return true;
}

EDate CModifDateEchDlg::GetDate() const { return m_date->GetDate(); }

void CModifDateEchDlg::OnOK() {
  const auto r = m_moteur.ModifierDate(m_position, m_date->GetDate());
  if (!r.ok) {
    m_message = r.message;
    EAppServices::ShowTaskMessage(this, r.message, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
    return;
  }
  GDialog::OnOK();
}
