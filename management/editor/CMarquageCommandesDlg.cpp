#include "management/editor/CMarquageCommandesDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "data/EAppServices.h"
#include "dict/Piece.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/editor/FactureDocOutils.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EComboDefaultDate.h"
#include "ui/grid/EGridPropSheet.h"
#include "ui/layout/GGridWnd.h"

namespace {

namespace P = dict::Piece;

constexpr unsigned kPersonnalisee = 4640, kDroitRefuseMarquageCommandesDlg = 5805;
constexpr const char* kPrefixeGrilles = "Grilles/";

uint8_t* RecMarquageCommandesDlg(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

bool Marquee(const uint8_t* r) { return r[P::Pointe.offset] || r[P::Partiel.offset]; }

}  // namespace

// --- the listed orders ----------------------------------------------------------------

bool CPieceMarquee::IsInFilter() {
  auto* dialogue = static_cast<CMarquageCommandesDlg*>(GetFilter());
  return !dialogue || dialogue->FiltrerCommande(*this);
}

// --- the order grid -------------------------------------------------------------------

int EMarquageCommandesGridMsg::IsEditCol(uint32_t) { return 0; }

void EMarquageCommandesGridMsg::OnSetFocusLine(long, uint32_t) { m_dialogue.ActiverBoutons(); }

void EMarquageCommandesGridMsg::OnCancel(int) { m_dialogue.reject(); }

void EMarquageCommandesGridMsg::OnClick(long line, uint32_t column) {
  if (line < 0) return;
  if (column == P::Pointe.id) m_dialogue.PointerCommande(line);
  else if (column == P::Partiel.id) m_dialogue.Partielle(line);
}

void EMarquageCommandesGridMsg::OnDblClick(int, unsigned) {
  const long line = m_grid ? m_grid->GetFocusLine() : -1;
  if (line < 0) return;
  if (!static_cast<const uint8_t*>(m_grid->GetBuffer())[P::Pointe.offset]) m_dialogue.Partielle(line);
}

void EMarquageCommandesGridMsg::OnMenu(int zone, QPoint point) {
  if (zone == 0 || zone == 1) m_dialogue.OnMenu(point, zone == 1);
}

// --- the dialog -----------------------------------------------------------------------

CMarquageCommandesDlg::CMarquageCommandesDlg(Sens sens, std::unique_ptr<CPieceMarquee> commandes, QWidget* parent)
    : GDialog(sens.idd, parent),
      m_sens(std::move(sens)),
      m_commandes(std::move(commandes)),
      m_msg(*this),
      m_grille(std::make_unique<EGrid>()) {
  setWindowTitle(ToQString(Chaine(m_sens.titre)));
  setSizeGripEnabled(true);
  m_commandes->SetReadLinks(false);
  m_marquage.SetReadLinks(false);
  m_lecture.SetReadLinks(false);

  auto* principal = new QHBoxLayout(this);
  auto* gauche = new QVBoxLayout;
  principal->addLayout(gauche, 1);
  m_criteres = new QGridLayout;
  gauche->addLayout(m_criteres);
  m_periode = new EComboDefaultDate(IDC_PERIODE, this);
  m_du = new CDateEdit(IDC_DU, this);
  m_au = new CDateEdit(IDC_AU, this);
  m_criteres->addWidget(m_periode, 0, 0, 1, 2);
  m_criteres->addWidget(new QLabel(ToQString(Chaine("&Du :")), this), 0, 2);
  m_criteres->addWidget(m_du, 0, 3);
  m_criteres->addWidget(new QLabel(ToQString(Chaine("&Au :")), this), 0, 4);
  m_criteres->addWidget(m_au, 0, 5);
  m_fenetre = new GGridWnd(this);
  m_fenetre->setObjectName(QStringLiteral("ctl%1").arg(m_sens.grille));
  gauche->addWidget(m_fenetre, 1);

  auto* droite = new QVBoxLayout;
  principal->addLayout(droite);
  std::vector<std::pair<int, const char*>> boutons(std::begin(m_sens.boutons), std::end(m_sens.boutons));
  boutons.emplace_back(IDC_FERMER, "F&ermer");
  for (const auto& [id, texte] : boutons) {
    auto* bouton = new QPushButton(ToQString(Chaine(texte)), this);
    bouton->setObjectName(QStringLiteral("ctl%1").arg(id));
    bouton->setAutoDefault(false);
    droite->addWidget(bouton);
    m_boutons.emplace_back(id, bouton);
    connect(bouton, &QPushButton::clicked, this, [this, id = id] { OnCommande(id); });
  }
  droite->addStretch(1);
}

CMarquageCommandesDlg::~CMarquageCommandesDlg() {
  if (!m_ferme) EffacerMarques();
}

int CMarquageCommandesDlg::DoModalCommandes(const std::vector<PieceIdentite>* commandes, bool pointerTout) {
  m_preselection = commandes && !commandes->empty() ? commandes : nullptr;
  m_pointerTout = pointerTout;
  return exec();
}

QPushButton* CMarquageCommandesDlg::GetBouton(int id) const {
  for (const auto& [numero, bouton] : m_boutons)
    if (numero == id) return bouton;
  return nullptr;
}

uint8_t* CMarquageCommandesDlg::Marque() const { return static_cast<uint8_t*>(m_marquage.GetBuffer()); }

bool CMarquageCommandesDlg::OnInitDialog() {
  GDialog::OnInitDialog();
  EDate aujourdhui;
  aujourdhui.Today();
  m_debut = m_fin = aujourdhui;
  m_du->SetPeriodCombo(m_periode);
  m_au->SetPeriodCombo(m_periode);
  m_cleReglages = Chaine(m_sens.titre);
  m_periode->Init(m_du, m_au, &m_debut, &m_fin, &m_cleReglages, 0, 0, 0, 0, false);
  m_periode->AppliquerPeriode();

  m_grille->Init(m_fenetre, &m_msg, m_commandes.get());
  facture::ColonnesGardees(m_layout, *m_grille, *m_commandes, Chaine(kPrefixeGrilles) + m_sens.titre,
                           m_sens.colonnes);
  m_layoutCharge = true;
  m_layout.RestoreWindowPlacement(this);
  m_grille->SetModeEdit(false);
  m_grille->SetModeInsert(false);

  if (m_preselection) {
    const int personnalisee = m_periode->findText(ToQString(Texte(kPersonnalisee)));
    if (personnalisee >= 0) m_periode->ShowPeriod(personnalisee);
    m_periode->SetSave(false);
    m_debut = m_fin = EDate();
    for (const PieceIdentite& identite : *m_preselection) {
      if (m_lecture.GetPiece(identite.type, identite.prefixe, identite.numero) < 0) continue;
      const EDate date = RecordGet<EDate>(RecMarquageCommandesDlg(m_lecture), CPiece::kDatePiece);
      if (!m_debut.IsValid() || date < m_debut) m_debut = date;
      if (!m_fin.IsValid() || m_fin < date) m_fin = date;
    }
    m_du->SetDate(m_debut);
    m_au->SetDate(m_fin);
    m_periode->setEnabled(false);
    m_du->setEnabled(false);
    m_au->setEnabled(false);
  }

  AppliquerFiltre();
  m_grille->Reset();
  m_grille->OnMoveFocus(EGrid::moveFirst);
  const bool lignes = m_grille->GetNbRows() > 0;
  Bouton(kPartielle)->setEnabled(lignes);
  Bouton(kPointer)->setEnabled(lignes);
  for (int role : {kDepointer, kTransfert1, kTransfert2}) Bouton(role)->setEnabled(false);
  m_initialise = true;
  if (m_preselection) {
    if (m_pointerTout)
      ToutPointer(true);
    else if (m_preselection->size() == 1 && m_grille->GetNbRows() > 0)
      // Once the dialog is up, over it.
      QTimer::singleShot(0, this, [this, ligne = m_grille->GetLine(0)] { Partielle(ligne); });
  }
  m_fenetre->setFocus();
  return true;
}

void CMarquageCommandesDlg::AppliquerFiltre() {
  // Key 4: closing state 0, type, date.
  uint8_t bas[P::Key4.length] = {0, m_sens.type}, haut[P::Key4.length] = {0, m_sens.type};
  constexpr int kDate = P::Cloture.width + P::TypePiece.width;
  RecordPut<EDate>(bas, kDate, m_debut);
  RecordPut<EDate>(haut, kDate, m_fin);
  m_commandes->SetKeyRange(4, bas, sizeof bas, haut, sizeof haut);
  m_commandes->SetFilter(this, 0);
}

bool CMarquageCommandesDlg::FiltrerCommande(CPieceMarquee& commandes) {
  if (!m_preselection) return true;
  const int32_t numero = RecordGet<int32_t>(RecMarquageCommandesDlg(commandes), CPiece::kNumeroPiece);
  return std::any_of(m_preselection->begin(), m_preselection->end(),
                     [numero](const PieceIdentite& p) { return p.numero == numero; });
}

void CMarquageCommandesDlg::Rafraichir() {
  if (!m_initialise || m_ferme) return;
  AppliquerFiltre();
  m_rafraichissement = true;
  m_grille->Reset();
  const bool lignes = m_grille->GetNbRows() > 0;
  Bouton(kPartielle)->setEnabled(lignes);
  Bouton(kPointer)->setEnabled(lignes);
  for (int role : {kDepointer, kTransfert1, kTransfert2}) Bouton(role)->setEnabled(lignes && m_marquees != 0);
  m_rafraichissement = false;
}

void CMarquageCommandesDlg::Recharger() {
  if (m_ferme) return;
  m_marquees = 0;
  for (long p = m_commandes->GetFirst(); p >= 0; p = m_commandes->GetNext())
    if (Marquee(RecMarquageCommandesDlg(*m_commandes))) ++m_marquees;
  m_grille->Reset();
  ActiverBoutons();
}

void CMarquageCommandesDlg::ActiverBoutons() {
  for (int role : {kDepointer, kTransfert1, kTransfert2}) Bouton(role)->setEnabled(m_marquees != 0);
}

bool CMarquageCommandesDlg::PeutMarquer(long position, bool message) {
  const uint8_t* r = Marque();
  if (r[CPiece::kCloture] != 0) return false;
  if (Marquee(r)) return true;
  return !m_marquage.IsPieceVerrouillee(this, position, message, message);
}

bool CMarquageCommandesDlg::ALignesACarrier() {
  m_lecture.ReceiveBuffer(m_marquage.GetBuffer());
  m_lecture.SetKeyRangeLignes();
  CLigne& lignes = *m_lecture.GetLignes();
  for (long p = lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = lignes.GetNext())
    if (RecordGet<double>(RecMarquageCommandesDlg(lignes), CLigne::kQteSoldee) != 0) return true;
  return false;
}

bool CMarquageCommandesDlg::EcrireMarques(long position) { return m_marquage.Update(position) == position; }

void CMarquageCommandesDlg::LibererCommande(long position) {
  if (m_marquage.RePosPiece(position)) m_marquage.Unlock();
}

void CMarquageCommandesDlg::PointerCommande(long position) {
  if (!m_marquage.RePosPiece(position)) return;
  const bool avant = Marquee(Marque());
  if (!PeutMarquer(position, true)) return;
  uint8_t* r = Marque();
  r[P::Pointe.offset] = r[P::Pointe.offset] ? 0 : 1;
  if (r[P::Pointe.offset]) {
    r[P::Partiel.offset] = 0;
  } else if (ALignesACarrier()) {
    r[P::Partiel.offset] = 1;
  }
  const bool apres = Marquee(r);
  if (EcrireMarques(position)) {
    if (!avant && apres) ++m_marquees;
    if (avant && !apres && m_marquees > 0) --m_marquees;
    m_marquage.GDataTable::Unlock();
    if (!apres) LibererCommande(position);
  } else if (!avant) {
    LibererCommande(position);
  }
  m_grille->Reset(0xFFFF, position);
  ActiverBoutons();
}

void CMarquageCommandesDlg::ToutPointer(bool pointer) {
  const uint8_t valeur = pointer ? 1 : 0;
  std::vector<long> positions;
  for (long p = m_commandes->GetFirst(); p >= 0; p = m_commandes->GetNext()) positions.push_back(p);
  for (const long position : positions) {
    if (!m_marquage.RePosPiece(position)) continue;
    uint8_t* r = Marque();
    if (r[P::Pointe.offset] == valeur) continue;
    if (pointer && (r[CPiece::kCloture] != 0 || m_marquage.IsPieceVerrouillee(this, position, false, false))) continue;
    r = Marque();
    const bool avant = Marquee(r);
    r[P::Pointe.offset] = valeur;
    if (pointer) r[P::Partiel.offset] = 0;
    else if (ALignesACarrier()) r[P::Partiel.offset] = 1;
    const bool apres = Marquee(r);
    if (!EcrireMarques(position)) {
      if (!avant) LibererCommande(position);
      break;
    }
    m_marquage.GDataTable::Unlock();
    if (!avant && apres) ++m_marquees;
    if (avant && !apres) {
      if (m_marquees > 0) --m_marquees;
      LibererCommande(position);
    }
  }
  m_grille->Reset();
  const bool lignes = m_grille->GetNbRows() > 0;
  Bouton(kPartielle)->setEnabled(lignes && (m_sens.partielleSiMarquees ? m_marquees != 0 : m_marquees == 0));
  for (int role : {kDepointer, kTransfert1, kTransfert2}) Bouton(role)->setEnabled(pointer && m_marquees != 0);
}

void CMarquageCommandesDlg::PartielleCourante() {
  const long ligne = m_grille->GetFocusLine();
  if (ligne >= 0) Partielle(ligne);
}

void CMarquageCommandesDlg::Partielle(long position) {
  if (!m_marquage.RePosPiece(position)) return;
  const bool pointee = Marque()[P::Pointe.offset] != 0, partielle = Marque()[P::Partiel.offset] != 0;
  const bool avant = pointee || partielle;
  if (!PeutMarquer(position, true)) return;
  if (m_commandes->RePos(position) < 0) return;
  double total = 0;
  const int resultat = ExecuterPartielle(total);
  if (!m_marquage.RePosPiece(position)) return;
  uint8_t* r = Marque();
  bool change = false;
  if (resultat == QDialog::Accepted) {
    if (!partielle && total != 0) {
      r[P::Partiel.offset] = 1;
      r[P::Pointe.offset] = 0;
      change = true;
    } else if (partielle && total == 0) {
      r[P::Partiel.offset] = 0;
      change = true;
    }
  }
  const bool apres = Marquee(r);
  if (change && !EcrireMarques(position)) {
    if (!avant) LibererCommande(position);
    m_grille->Reset(0xFFFF, position);
    return;
  }
  m_marquage.GDataTable::Unlock();
  if (!avant && apres) ++m_marquees;
  if (avant && !apres && m_marquees > 0) --m_marquees;
  if (!apres) LibererCommande(position);
  m_grille->Reset(0xFFFF, position);
  ActiverBoutons();
}

bool CMarquageCommandesDlg::VerifierDroit(int droit) {
  if (EWistral::HasRight(droit)) return true;
  EAppServices::ShowTaskMessage(this, Texte(kDroitRefuseMarquageCommandesDlg), EAppServices::kTaskButtonOk, Chaine(),
                                EAppServices::kTaskIconError, 0);
  return false;
}

void CMarquageCommandesDlg::OnCommande(int commande) {
  const auto role = [&](int index) {
    return commande == m_sens.boutons[index].first || commande == m_sens.menu[index].first;
  };
  if (commande == IDC_FERMER) {
    reject();
  } else if (commande == ID_PROPRIETES) {
    EGridPropSheet feuille(&m_layout, m_grille.get(), this);
    feuille.exec();
  } else if (role(kPartielle)) {
    PartielleCourante();
  } else if (role(kPointer)) {
    ToutPointer(true);
  } else if (role(kDepointer)) {
    ToutPointer(false);
  } else if (role(kTransfert1)) {
    Transferer(1);
  } else if (role(kTransfert2)) {
    Transferer(0);
  }
}

void CMarquageCommandesDlg::OnMenu(QPoint point, bool titres) {
  std::vector<std::pair<int, bool>> entrees;
  if (titres) {
    entrees = {{ID_PROPRIETES, true}};
  } else {
    const bool lignes = m_grille->GetNbRows() > 0;
    for (int role = kPartielle; role <= kTransfert2; ++role) {
      bool actif = lignes && Bouton(role)->isEnabled();
      if (role == kPointer && !m_sens.menuPointerCommeBouton) actif = lignes;
      entrees.emplace_back(m_sens.menu[role].first, actif);
    }
    entrees.emplace_back(ID_PROPRIETES, lignes);
  }
  m_dernierMenu = entrees;
  int choix = 0;
  if (m_choisirMenu) {
    choix = m_choisirMenu(entrees, point);
  } else {
    QMenu menu(this);
    for (size_t i = 0; i < entrees.size(); ++i) {
      const char* texte = titres ? m_sens.menu[5].second : m_sens.menu[i].second;
      QAction* action = menu.addAction(ToQString(Chaine(texte)));
      action->setData(entrees[i].first);
      action->setEnabled(entrees[i].second);
    }
    if (QAction* action = menu.exec(m_fenetre->mapToGlobal(point))) choix = action->data().toInt();
  }
  for (const auto& [id, actif] : entrees)
    if (id == choix && actif) OnCommande(id);
}

bool CMarquageCommandesDlg::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event);
      message && message->message == EControl::WM_CONTROL_MODIFIED) {
    const int id = static_cast<int>(message->wParam);
    if (id == IDC_DU || id == IDC_AU || id == IDC_PERIODE) {
      m_debut = m_du->GetDate();
      m_fin = m_au->GetDate();
      if (m_debut.IsValid() && m_fin.IsValid()) Rafraichir();
    }
    return true;
  }
  return GDialog::event(event);
}

void CMarquageCommandesDlg::EffacerMarques() {
  m_commandes->SetFilter(nullptr, 0);
  std::vector<long> positions;
  for (long p = m_commandes->GetFirst(); p >= 0; p = m_commandes->GetNext()) positions.push_back(p);
  for (const long position : positions) {
    if (!m_marquage.RePosPiece(position)) continue;
    uint8_t* r = Marque();
    const bool marques = r[P::MarqueEvalue.offset] || Marquee(r);
    if (!marques) continue;
    // Each order is written in one step under its lock: its lines' and
    // components' quantities to carry, then its marks.
    if (m_marquage.GDataTable::Lock(position, true) < 0) continue;
    bool ok = m_marquage.StartTransaction();
    if (ok && r[P::Partiel.offset]) {
      m_marquage.SetKeyRangeLignes();
      CLigne& lignes = *m_marquage.GetLignes();
      CLigneComp& composants = *m_marquage.GetLignesComp();
      std::vector<long> aCarrier;
      for (long p = lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = lignes.GetNext())
        if (RecordGet<double>(RecMarquageCommandesDlg(lignes), CLigne::kQteSoldee) != 0) aCarrier.push_back(p);
      for (const long p : aCarrier) {
        if (!ok || lignes.RePos(p) < 0) continue;
        RecordPut<double>(RecMarquageCommandesDlg(lignes), CLigne::kQteSoldee, 0);
        ok = lignes.Update(p) >= 0;
        std::vector<long> comps;
        for (long c = composants.GetFirstComposant(RecMarquageCommandesDlg(lignes)); c >= 0; c = composants.GetNext()) comps.push_back(c);
        for (const long c : comps) {
          if (!ok || composants.RePos(c) < 0) continue;
          RecordPut<double>(RecMarquageCommandesDlg(composants), CLigneComp::kQteSoldee, 0);
          ok = composants.Update(c) >= 0;
        }
      }
      m_marquage.RePosPiece(position);
      r = Marque();
    }
    if (ok) {
      for (int champ : {P::StatutLivrable.offset, P::Pointe.offset, P::MarqueEvalue.offset, P::Partiel.offset})
        r[champ] = 0;
      ok = m_marquage.Update(position) >= 0;
    }
    if (ok) m_marquage.CloseTransaction();
    else m_marquage.AbortTransaction();
    m_marquage.Unlock();
  }
  m_marquees = 0;
}

void CMarquageCommandesDlg::done(int result) {
  if (!m_ferme) {
    if (m_layoutCharge && m_layout.HasKey()) {
      m_layout.SaveGrid(ShapeOfGrid(*m_grille), 0);
      m_layout.SaveWindowPlacement(this);
    }
    EffacerMarques();
    m_ferme = true;
  }
  GDialog::done(result);
}
