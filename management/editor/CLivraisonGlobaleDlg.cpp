#include "management/editor/CLivraisonGlobaleDlg.h"

#include <QApplication>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "dict/Piece.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/editor/CLivraisonPartielleDlg.h"
#include "management/editor/CTransfertCommandeDlg.h"
#include "management/editor/FactureDocOutils.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EComboDefaultDate.h"
#include "ui/grid/EGridPropSheet.h"
#include "ui/layout/GGridWnd.h"

namespace {

namespace P = dict::Piece;

constexpr int kWmValueModified = 2125;
constexpr unsigned kDroitRefuse = 5805, kPersonnalisee = 4640;
constexpr const char* kPrefixeGrilles = "Grilles/";

uint8_t* Rec(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

bool Marquee(const uint8_t* r) { return r[P::Pointe.offset] || r[P::Partiel.offset]; }

// Whether `texte` begins `champ`, without regard to case.
bool Commence(const uint8_t* r, int offset, int taille, const Chaine& texte) {
  if (texte.IsEmpty()) return true;
  Chaine valeur(reinterpret_cast<const char*>(r + offset), taille, true);
  valeur.MakeUpper();
  Chaine debut = texte;
  debut.MakeUpper();
  return valeur.Left(debut.GetLength()) == debut;
}

Chaine Texte(unsigned id) {
  Chaine texte;
  texte.LoadString(id);
  return texte;
}

}  // namespace

// --- the listed orders ----------------------------------------------------------------

bool CPieceLivraisonGlobale::IsInFilter() {
  auto* dialogue = static_cast<CLivraisonGlobaleDlg*>(GetFilter());
  return !dialogue || dialogue->FiltrerCommande(*this);
}

// --- the order grid -------------------------------------------------------------------

int ELivraisonGlobaleGridMsg::IsEditCol(uint32_t) { return 0; }

void ELivraisonGlobaleGridMsg::OnSetFocusLine(long, uint32_t) { m_dialogue.ActiverBoutons(); }

void ELivraisonGlobaleGridMsg::OnCancel(int) { m_dialogue.reject(); }

void ELivraisonGlobaleGridMsg::OnClick(long line, uint32_t column) {
  if (line < 0) return;
  if (column == P::Pointe.id) m_dialogue.PointerCommande(line);
  else if (column == P::Partiel.id) m_dialogue.LivraisonPartielle(line);
}

void ELivraisonGlobaleGridMsg::OnDblClick(int, unsigned) {
  const long line = m_grid ? m_grid->GetFocusLine() : -1;
  if (line < 0) return;
  if (!static_cast<const uint8_t*>(m_grid->GetBuffer())[P::Pointe.offset]) m_dialogue.LivraisonPartielle(line);
}

void ELivraisonGlobaleGridMsg::OnMenu(int zone, QPoint point) {
  if (zone == 0 || zone == 1) m_dialogue.OnMenu(point, zone == 1);
}

// --- the dialog -----------------------------------------------------------------------

CLivraisonGlobaleDlg::CLivraisonGlobaleDlg(QWidget* parent)
    : GDialog(IDD, parent), m_msg(*this), m_grille(std::make_unique<EGrid>()) {
  setWindowTitle(ToQString(Chaine(kTitre)));
  setSizeGripEnabled(true);
  m_commandes.SetReadLinks(false);
  m_marquage.SetReadLinks(false);
  m_lecture.SetReadLinks(false);
  m_articles.SetReadLinks(false);
  m_commandes.GetSecond().SetReadLinks(false);

  auto* principal = new QHBoxLayout(this);
  auto* gauche = new QVBoxLayout;
  principal->addLayout(gauche, 1);
  auto* criteres = new QGridLayout;
  gauche->addLayout(criteres);
  m_periode = new EComboDefaultDate(IDC_PERIODE, this);
  m_du = new CDateEdit(IDC_DU, this);
  m_au = new CDateEdit(IDC_AU, this);
  criteres->addWidget(m_periode, 0, 0, 1, 2);
  criteres->addWidget(new QLabel(ToQString(Chaine("&Du :")), this), 0, 2);
  criteres->addWidget(m_du, 0, 3);
  criteres->addWidget(new QLabel(ToQString(Chaine("&Au :")), this), 0, 4);
  criteres->addWidget(m_au, 0, 5);
  m_radioCode = new QRadioButton(ToQString(Chaine("Code client")), this);
  m_radioCode->setObjectName(QStringLiteral("ctl%1").arg(IDC_PAR_CODE));
  m_radioNom = new QRadioButton(ToQString(Chaine("Raison sociale")), this);
  m_radioNom->setObjectName(QStringLiteral("ctl%1").arg(IDC_PAR_NOM));
  m_code = new QLineEdit(this);
  m_code->setObjectName(QStringLiteral("ctl%1").arg(IDC_CODE));
  m_code->setMaxLength(P::CodeTiers.width - 1);
  m_nom = new QLineEdit(this);
  m_nom->setObjectName(QStringLiteral("ctl%1").arg(IDC_NOM));
  m_nom->setMaxLength(P::NomTiers.width - 1);
  criteres->addWidget(m_radioCode, 1, 0);
  criteres->addWidget(m_radioNom, 1, 1);
  criteres->addWidget(m_code, 1, 2, 1, 4);
  criteres->addWidget(m_nom, 1, 2, 1, 4);
  m_fenetre = new GGridWnd(this);
  m_fenetre->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLE));
  gauche->addWidget(m_fenetre, 1);

  auto* droite = new QVBoxLayout;
  principal->addLayout(droite);
  const std::pair<int, const char*> boutons[] = {
      {IDC_PARTIELLE, "Livraison &Partielle"}, {IDC_POINTER, "&Tout pointer"},
      {IDC_DEPOINTER, "Tout &dépointer"},      {IDC_BL, "Transfert en &BL"},
      {IDC_FACTURE, "Transfert en &Facture"},  {IDC_FERMER, "F&ermer"},
  };
  for (const auto& [id, texte] : boutons) {
    auto* bouton = new QPushButton(ToQString(Chaine(texte)), this);
    bouton->setObjectName(QStringLiteral("ctl%1").arg(id));
    bouton->setAutoDefault(false);
    droite->addWidget(bouton);
    m_boutons.emplace_back(id, bouton);
    connect(bouton, &QPushButton::clicked, this, [this, id = id] { OnCommande(id); });
  }
  droite->addStretch(1);

  connect(m_radioCode, &QRadioButton::clicked, this, [this] {
    m_parCode = true;
    m_code->show();
    m_nom->hide();
    Rafraichir();
  });
  connect(m_radioNom, &QRadioButton::clicked, this, [this] {
    m_parCode = false;
    m_nom->show();
    m_code->hide();
    Rafraichir();
  });
  connect(m_code, &QLineEdit::textChanged, this, [this](const QString& texte) {
    m_texteCode = FromQString(texte.trimmed());
    Rafraichir();
  });
  connect(m_nom, &QLineEdit::textChanged, this, [this](const QString& texte) {
    m_texteNom = FromQString(texte.trimmed());
    Rafraichir();
  });
}

CLivraisonGlobaleDlg::~CLivraisonGlobaleDlg() {
  if (!m_ferme) EffacerMarques();
}

int CLivraisonGlobaleDlg::DoModalCommandes(const std::vector<PieceIdentite>* commandes, bool pointerTout) {
  m_preselection = commandes && !commandes->empty() ? commandes : nullptr;
  m_pointerTout = pointerTout;
  return exec();
}

QPushButton* CLivraisonGlobaleDlg::GetBouton(int id) const {
  for (const auto& [numero, bouton] : m_boutons)
    if (numero == id) return bouton;
  return nullptr;
}

uint8_t* CLivraisonGlobaleDlg::Marque() const { return static_cast<uint8_t*>(m_marquage.GetBuffer()); }

bool CLivraisonGlobaleDlg::OnInitDialog() {
  GDialog::OnInitDialog();
  EDate aujourdhui;
  aujourdhui.Today();
  m_debut = m_fin = aujourdhui;
  m_du->SetPeriodCombo(m_periode);
  m_au->SetPeriodCombo(m_periode);
  m_cleReglages = Chaine(kTitre);
  m_periode->Init(m_du, m_au, &m_debut, &m_fin, &m_cleReglages, 0, 0, 0, 0, false);
  m_periode->AppliquerPeriode();

  m_grille->Init(m_fenetre, &m_msg, &m_commandes);
  facture::ColonnesGardees(m_layout, *m_grille, m_commandes, Chaine(kPrefixeGrilles) + kTitre,
                    {P::Pointe.id, P::Partiel.id, P::StatutLivrable.id, P::PrefixePiece.id, P::NumeroPiece.id,
                     P::DatePiece.id, P::CodeTiers.id, P::NomTiers.id, P::Adresse.id});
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
      const EDate date = RecordGet<EDate>(Rec(m_lecture), CPiece::kDatePiece);
      if (!m_debut.IsValid() || date < m_debut) m_debut = date;
      if (!m_fin.IsValid() || m_fin < date) m_fin = date;
    }
    m_du->SetDate(m_debut);
    m_au->SetDate(m_fin);
    m_periode->setEnabled(false);
    m_du->setEnabled(false);
    m_au->setEnabled(false);
  }
  m_radioCode->setChecked(true);
  m_nom->hide();

  AppliquerFiltre();
  m_grille->Reset();
  m_grille->OnMoveFocus(EGrid::moveFirst);
  const bool lignes = m_grille->GetNbRows() > 0;
  GetBouton(IDC_PARTIELLE)->setEnabled(lignes);
  GetBouton(IDC_POINTER)->setEnabled(lignes);
  for (int id : {IDC_DEPOINTER, IDC_BL, IDC_FACTURE}) GetBouton(id)->setEnabled(false);
  m_initialise = true;
  if (m_preselection) {
    if (m_pointerTout)
      ToutPointer(true);
    else if (m_preselection->size() == 1 && m_grille->GetNbRows() > 0)
      // Once the dialog is up, over it.
      QTimer::singleShot(0, this, [this, ligne = m_grille->GetLine(0)] { LivraisonPartielle(ligne); });
  }
  m_fenetre->setFocus();
  return true;
}

void CLivraisonGlobaleDlg::AppliquerFiltre() {
  // Key 4: closing state 0, type, date.
  uint8_t bas[P::Key4.length] = {0, TypePiece::kCommandeClient}, haut[P::Key4.length] = {0, TypePiece::kCommandeClient};
  constexpr int kDate = P::Cloture.width + P::TypePiece.width;
  RecordPut<EDate>(bas, kDate, m_debut);
  RecordPut<EDate>(haut, kDate, m_fin);
  m_commandes.SetKeyRange(4, bas, sizeof bas, haut, sizeof haut);
  m_commandes.SetFilter(this, 0);
}

bool CLivraisonGlobaleDlg::IsDansRecherche(const uint8_t* r) const {
  return m_parCode ? Commence(r, CPiece::kCodeTiers, CPiece::kTailleCodeTiers, m_texteCode)
                   : Commence(r, P::NomTiers.offset, P::NomTiers.width, m_texteNom);
}

bool CLivraisonGlobaleDlg::FiltrerCommande(CPieceLivraisonGlobale& commandes) {
  uint8_t* r = Rec(commandes);
  if (!IsDansRecherche(r)) return false;
  if (m_preselection) {
    const int32_t numero = RecordGet<int32_t>(r, CPiece::kNumeroPiece);
    if (std::none_of(m_preselection->begin(), m_preselection->end(),
                     [numero](const PieceIdentite& p) { return p.numero == numero; }))
      return false;
  }
  if (RecordGet<int32_t>(r, CPiece::kNumeroPiece) == 0 || r[P::MarqueEvalue.offset]) return true;
  const uint8_t statut = IsCommandeLivrable(r) ? 1 : 0;
  if (statut == r[P::StatutLivrable.offset]) return true;
  // The status is stored only when the order is free, for the moment of
  // writing it.
  CPiece& second = commandes.GetSecond();
  const long position = commandes.GetCurrent();
  if (second.RePos(position) < 0 || second.GDataTable::Lock(position, false) < 0) return true;
  if (!second.IsPieceVerrouillee(nullptr, position, false, false)) {
    uint8_t* s = Rec(second);
    s[P::MarqueEvalue.offset] = 1;
    s[P::StatutLivrable.offset] = statut;
    if (second.Update(position) >= 0) {
      r[P::MarqueEvalue.offset] = 1;
      r[P::StatutLivrable.offset] = statut;
    }
    second.Unlock();
  } else {
    second.GDataTable::Unlock();
  }
  return true;
}

bool CLivraisonGlobaleDlg::IsCommandeLivrable(const uint8_t* entete) {
  std::memcpy(m_lecture.GetBuffer(), entete, CPiece::kTailleRecord);
  m_lecture.SetKeyRangeLignes();
  CLigne& lignes = *m_lecture.GetLignes();
  for (long p = lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = lignes.GetNext()) {
    const uint8_t* l = Rec(lignes);
    if (l[CLigne::kTypeLigne] != CLigne::kLigneArticle) continue;
    char code[CArticle::kCodeArtSize] = {};
    std::memcpy(code, l + CLigne::kCodeArticle, std::min<int>(CLigne::kTailleCodeArticle, sizeof code) - 1);
    if (m_articles.GetEqual(0, code, sizeof code) < 0) return false;
    const double reste = RecordGet<double>(l, CLigne::kQuantite) - RecordGet<double>(l, CLigne::kQteLivree);
    const long position =
        m_simulation.Deduct(code, RecordGet<double>(Rec(m_articles), CArticle::kStockReel), reste);
    if (position < 0 || m_simulation.RePos(position) < 0) return false;
    if (RecordGet<double>(Rec(m_simulation), CTQtemp::kMontant1) < 0) return false;
  }
  return true;
}

void CLivraisonGlobaleDlg::Rafraichir() {
  if (!m_initialise || m_ferme) return;
  AppliquerFiltre();
  m_rafraichissement = true;
  m_grille->Reset();
  const bool lignes = m_grille->GetNbRows() > 0;
  GetBouton(IDC_PARTIELLE)->setEnabled(lignes);
  GetBouton(IDC_POINTER)->setEnabled(lignes);
  for (int id : {IDC_DEPOINTER, IDC_BL, IDC_FACTURE}) GetBouton(id)->setEnabled(lignes && m_marquees != 0);
  m_rafraichissement = false;
}

void CLivraisonGlobaleDlg::Recharger() {
  if (m_ferme) return;
  m_marquees = 0;
  for (long p = m_commandes.GetFirst(); p >= 0; p = m_commandes.GetNext())
    if (Marquee(Rec(m_commandes))) ++m_marquees;
  m_grille->Reset();
  ActiverBoutons();
}

void CLivraisonGlobaleDlg::ActiverBoutons() {
  for (int id : {IDC_DEPOINTER, IDC_BL, IDC_FACTURE}) GetBouton(id)->setEnabled(m_marquees != 0);
}

bool CLivraisonGlobaleDlg::RelireCommande(long position) {
  return m_marquage.RePosPiece(position);
}

bool CLivraisonGlobaleDlg::PeutMarquer(long position, bool message) {
  const uint8_t* r = Marque();
  if (r[CPiece::kCloture] != 0) return false;
  if (Marquee(r)) return true;
  return !m_marquage.IsPieceVerrouillee(this, position, message, message);
}

bool CLivraisonGlobaleDlg::ALignesALivrer() {
  m_lecture.ReceiveBuffer(m_marquage.GetBuffer());
  m_lecture.SetKeyRangeLignes();
  CLigne& lignes = *m_lecture.GetLignes();
  for (long p = lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = lignes.GetNext())
    if (RecordGet<double>(Rec(lignes), CLigne::kQteSoldee) != 0) return true;
  return false;
}

bool CLivraisonGlobaleDlg::EcrireMarques(long position) {
  return m_marquage.Update(position) == position;
}

void CLivraisonGlobaleDlg::LibererCommande(long position) {
  if (m_marquage.RePosPiece(position)) m_marquage.Unlock();
}

void CLivraisonGlobaleDlg::PointerCommande(long position) {
  if (!RelireCommande(position)) return;
  const bool avant = Marquee(Marque());
  if (!PeutMarquer(position, true)) return;
  uint8_t* r = Marque();
  r[P::Pointe.offset] = r[P::Pointe.offset] ? 0 : 1;
  if (r[P::Pointe.offset]) {
    r[P::Partiel.offset] = 0;
  } else if (ALignesALivrer()) {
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

void CLivraisonGlobaleDlg::ToutPointer(bool pointer) {
  const uint8_t valeur = pointer ? 1 : 0;
  std::vector<long> positions;
  for (long p = m_commandes.GetFirst(); p >= 0; p = m_commandes.GetNext()) positions.push_back(p);
  for (const long position : positions) {
    if (!RelireCommande(position)) continue;
    uint8_t* r = Marque();
    if (r[P::Pointe.offset] == valeur) continue;
    if (pointer && (r[CPiece::kCloture] != 0 || m_marquage.IsPieceVerrouillee(this, position, false, false))) continue;
    r = Marque();
    const bool avant = Marquee(r);
    r[P::Pointe.offset] = valeur;
    if (pointer) r[P::Partiel.offset] = 0;
    else if (ALignesALivrer()) r[P::Partiel.offset] = 1;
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
  GetBouton(IDC_PARTIELLE)->setEnabled(m_marquees == 0 && m_grille->GetNbRows() > 0);
  for (int id : {IDC_DEPOINTER, IDC_BL, IDC_FACTURE}) GetBouton(id)->setEnabled(pointer && m_marquees != 0);
}

void CLivraisonGlobaleDlg::LivraisonPartielleCourante() {
  const long ligne = m_grille->GetFocusLine();
  if (ligne >= 0) LivraisonPartielle(ligne);
}

void CLivraisonGlobaleDlg::LivraisonPartielle(long position) {
  if (!RelireCommande(position)) return;
  const bool pointee = Marque()[P::Pointe.offset] != 0, partielle = Marque()[P::Partiel.offset] != 0;
  const bool avant = pointee || partielle;
  if (!PeutMarquer(position, true)) return;
  if (m_commandes.RePos(position) < 0) return;
  double total = 0;
  int resultat = QDialog::Rejected;
  {
    CLivraisonPartielleDlg dialogue(m_commandes, this);
    resultat = m_executerPartielle ? m_executerPartielle(dialogue) : dialogue.exec();
    total = dialogue.GetTotal();
  }
  if (!RelireCommande(position)) return;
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

void CLivraisonGlobaleDlg::Transferer(bool bonLivraison) {
  if (!EWistral::HasRight(bonLivraison ? kDroitBL : kDroitFacture)) {
    EAppServices::ShowTaskMessage(this, Texte(kDroitRefuse), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return;
  }
  Rec(m_commandes)[CPiece::kTypePiece] = TypePiece::kCommandeClient;
  {
    CTransfertCommandeVenteDlg dialogue(*this, bonLivraison ? 1 : 0, this);
    if (m_executerTransfert) m_executerTransfert(dialogue);
    else dialogue.exec();
  }
}

void CLivraisonGlobaleDlg::OnCommande(int commande) {
  switch (commande) {
    case IDC_PARTIELLE:
    case ID_PARTIELLE: LivraisonPartielleCourante(); break;
    case IDC_POINTER:
    case ID_POINTER: ToutPointer(true); break;
    case IDC_DEPOINTER:
    case ID_DEPOINTER: ToutPointer(false); break;
    case IDC_BL:
    case ID_BL: Transferer(true); break;
    case IDC_FACTURE:
    case ID_FACTURE: Transferer(false); break;
    case ID_PROPRIETES: {
      EGridPropSheet feuille(&m_layout, m_grille.get(), this);
      feuille.exec();
      break;
    }
    case IDC_FERMER: reject(); break;
    default: break;
  }
}

void CLivraisonGlobaleDlg::OnMenu(QPoint point, bool titres) {
  std::vector<std::pair<int, bool>> entrees;
  if (titres) {
    entrees = {{ID_PROPRIETES, true}};
  } else {
    const bool lignes = m_grille->GetNbRows() > 0;
    const auto active = [&](int id) { return lignes && GetBouton(id)->isEnabled(); };
    entrees = {{ID_PARTIELLE, active(IDC_PARTIELLE)}, {ID_POINTER, lignes && (m_marquees != 0 || lignes)},
               {ID_DEPOINTER, active(IDC_DEPOINTER)}, {ID_BL, active(IDC_BL)},
               {ID_FACTURE, active(IDC_FACTURE)},     {ID_PROPRIETES, lignes}};
  }
  m_dernierMenu = entrees;
  int choix = 0;
  if (m_choisirMenu) {
    choix = m_choisirMenu(entrees, point);
  } else {
    static const std::pair<int, const char*> textes[] = {
        {ID_PARTIELLE, "&Livraison partielle..."}, {ID_POINTER, "Tout &pointer"},
        {ID_DEPOINTER, "Tout &dépointer"},         {ID_BL, "Transfert en &BL..."},
        {ID_FACTURE, "Transfert en &Facture..."},  {ID_PROPRIETES, "&Propriétés..."},
    };
    QMenu menu(this);
    for (const auto& [id, actif] : entrees)
      for (const auto& [numero, texte] : textes)
        if (numero == id) {
          QAction* action = menu.addAction(ToQString(Chaine(texte)));
          action->setData(id);
          action->setEnabled(actif);
        }
    if (QAction* action = menu.exec(m_fenetre->mapToGlobal(point))) choix = action->data().toInt();
  }
  for (const auto& [id, actif] : entrees)
    if (id == choix && actif) OnCommande(id);
}

bool CLivraisonGlobaleDlg::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event); message && message->message == kWmValueModified) {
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

void CLivraisonGlobaleDlg::EffacerMarques() {
  m_commandes.SetFilter(nullptr, 0);
  std::vector<long> positions;
  for (long p = m_commandes.GetFirst(); p >= 0; p = m_commandes.GetNext()) positions.push_back(p);
  for (const long position : positions) {
    if (!m_marquage.RePosPiece(position)) continue;
    uint8_t* r = Marque();
    const bool marques = r[P::MarqueEvalue.offset] || Marquee(r);
    if (!marques) continue;
    // Each order is written in one step under its lock: its lines' and
    // components' quantities to deliver, then its marks.
    if (m_marquage.GDataTable::Lock(position, true) < 0) continue;
    bool ok = m_marquage.StartTransaction();
    if (ok && r[P::Partiel.offset]) {
      m_marquage.SetKeyRangeLignes();
      CLigne& lignes = *m_marquage.GetLignes();
      CLigneComp& composants = *m_marquage.GetLignesComp();
      std::vector<long> aLivrer;
      for (long p = lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = lignes.GetNext())
        if (RecordGet<double>(Rec(lignes), CLigne::kQteSoldee) != 0) aLivrer.push_back(p);
      for (const long p : aLivrer) {
        if (!ok || lignes.RePos(p) < 0) continue;
        RecordPut<double>(Rec(lignes), CLigne::kQteSoldee, 0);
        ok = lignes.Update(p) >= 0;
        std::vector<long> comps;
        for (long c = composants.GetFirstComposant(Rec(lignes)); c >= 0; c = composants.GetNext()) comps.push_back(c);
        for (const long c : comps) {
          if (!ok || composants.RePos(c) < 0) continue;
          RecordPut<double>(Rec(composants), CLigneComp::kQteSoldee, 0);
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

void CLivraisonGlobaleDlg::done(int result) {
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
