#include "management/wizards/CValiderRegDlg.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>
#include <tuple>

#include "base/ELoc.h"
#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CModeRegl.h"
#include "data/EAppServices.h"
#include "dict/Paiement.h"
#include "framework/qt/QtText.h"
#include "management/editor/FactureDocOutils.h"
#include "management/payments/CRemiseBqDlgs.h"
#include "management/wizards/GenerationReglements.h"
#include "ui/grid/EGridPropSheet.h"
#include "ui/layout/GGridWnd.h"

namespace {

namespace P = dict::Paiement;
constexpr unsigned kConfirmerValidation = 5654;  // "Confirmez-vous l'opération ?"
// The prefix of the list layouts' keys: "v", the layout version, "/".
constexpr const char* kPrefixeDispositions = "v20/";

bool EstCoche(const uint8_t* p) { return p && p[CPaiementTempValidRegl::kCoche] != 0; }
double MontantValidation(const uint8_t* p) { return RecordGet<double>(p, P::Montant.offset); }

}  // namespace

// --- The grid's callbacks ------------------------------------------------------------

int EValiderReglMsg::IsEditCol(uint32_t column) {
  return column == P::Montant.id || column == P::Libelle2.id || column == P::RefTire.id || column == P::NomTireur.id;
}

int EValiderReglMsg::BeforeWriteLine() {
  m_dialogue.Retirer(static_cast<const uint8_t*>(m_dialogue.GetGrille().GetOldBuffer()));
  return 1;
}

void EValiderReglMsg::AfterWriteLine() {
  m_dialogue.Ajouter(static_cast<const uint8_t*>(m_dialogue.GetGrille().GetBuffer()));
  m_dialogue.MajBoutons();
}

void EValiderReglMsg::OnSetFocusLine(long, uint32_t) { m_dialogue.MajBoutons(); }

void EValiderReglMsg::OnCancel(int) { m_dialogue.reject(); }

void EValiderReglMsg::OnClick(long line, uint32_t column) {
  if (column == P::TickDialogValidation.id && line >= 0) m_dialogue.Basculer(line);
}

int EValiderReglMsg::OnKeyDown(int key, int, unsigned) {
  EGrid& grille = m_dialogue.GetGrille();
  if (key != Qt::Key_Space || grille.IsCellInEdition() || grille.GetFocusLine() < 0) return 0;
  m_dialogue.Basculer(grille.GetFocusLine());
  return 1;
}

void EValiderReglMsg::OnMenu(int zone, QPoint point) { m_dialogue.OnMenu(point, zone == 1); }

// --- The dialog --------------------------------------------------------------------------

Chaine CValiderRegDlg::CleDisposition(int type) {
  return Chaine(kPrefixeDispositions) + Texte(kTitre) + (type == 1 || type == 2 ? "2" : "1");
}

std::vector<uint32_t> CValiderRegDlg::ColonnesParDefaut(int type) {
  std::vector<uint32_t> colonnes = {P::TickDialogValidation.id, P::CodeTiers.id, P::CodeModeRegl.id, P::DatePaiement.id,
                                    P::Montant.id, P::Libelle2.id, P::DateEcheance.id};
  if (type == 1 || type == 2)
    colonnes.insert(colonnes.end(), {P::BIC.id, P::IBAN.id, P::NomBanque.id, P::RefMandat.id, P::Date2.id, P::RefTire.id,
                                     P::NomTireur.id});
  return colonnes;
}

CValiderRegDlg::CValiderRegDlg(GenerationReglements& run, QWidget* parent)
    : GDialog(IDD, parent), m_run(run), m_grille(std::make_unique<EGrid>()), m_msg(*this) {
  setWindowTitle(ToQString(Texte(kTitre)));
  auto* principal = new QVBoxLayout(this);
  auto* haut = new QHBoxLayout;
  principal->addLayout(haut, 1);
  m_fenetre = new GGridWnd(this);
  m_fenetre->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLE));
  haut->addWidget(m_fenetre, 1);
  auto* droite = new QVBoxLayout;
  haut->addLayout(droite);
  for (const auto& [id, texte] : {std::pair{IDC_POINTER, "&Tout pointer"}, std::pair{IDC_DEPOINTER, "Tout &dépointer"}}) {
    auto* bouton = new QPushButton(ToQString(Chaine(texte)), this);
    bouton->setObjectName(QStringLiteral("ctl%1").arg(id));
    bouton->setAutoDefault(false);
    droite->addWidget(bouton);
    m_boutons.emplace_back(id, bouton);
    connect(bouton, &QPushButton::clicked, this, [this, id = id] { PointerTout(id == IDC_POINTER); });
  }
  auto* cadre = new QGroupBox(ToQString(Chaine("Total pointé : ")), this);
  cadre->setObjectName(QStringLiteral("ctl%1").arg(IDC_CADRE));
  auto* cadreLayout = new QVBoxLayout(cadre);
  m_totalLabel = new QLabel(cadre);
  m_totalLabel->setObjectName(QStringLiteral("ctl%1").arg(IDC_TOTAL));
  m_totalLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  cadreLayout->addWidget(m_totalLabel);
  droite->addWidget(cadre);
  droite->addStretch(1);
  auto* ligne = new QFrame(this);
  ligne->setFrameShape(QFrame::HLine);
  ligne->setObjectName(QStringLiteral("ctl26802"));
  principal->addWidget(ligne);
  auto* boutons = new QDialogButtonBox(this);
  QPushButton* ok = boutons->addButton(ToQString(Chaine("OK")), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("ctl1"));
  QPushButton* annuler = boutons->addButton(ToQString(Chaine("Annuler")), QDialogButtonBox::RejectRole);
  annuler->setObjectName(QStringLiteral("ctl2"));
  m_boutons.emplace_back(1, ok);
  m_boutons.emplace_back(2, annuler);
  connect(boutons, &QDialogButtonBox::accepted, this, &CValiderRegDlg::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &CValiderRegDlg::reject);
  principal->addWidget(boutons);
  resize(900, 520);
}

CValiderRegDlg::~CValiderRegDlg() { m_grille->ForgetMsg(&m_msg); }

QPushButton* CValiderRegDlg::GetBouton(int id) const {
  for (const auto& [numero, bouton] : m_boutons)
    if (numero == id) return bouton;
  return nullptr;
}

bool CValiderRegDlg::OnInitDialog() {
  GDialog::OnInitDialog();
  const int type = m_run.Choix().type;
  // The title names the type of the run; "Tous" leaves it.
  if (type >= 0 && type <= CModeRegl::natChequeVacances) {
    const Chaine nom = CModeRegl::LibelleNature(static_cast<uint8_t>(type));
    if (!nom.IsEmpty()) setWindowTitle(ToQString(Texte(kTitre) + " (" + nom + ")"));
  }
  m_run.Propositions().SetAvecEcheance(true);
  m_grille->Init(m_fenetre, &m_msg, &m_run.Propositions());
  m_fenetre->SetLayout(&m_layout);
  facture::ColonnesGardees(m_layout, *m_grille, m_run.Propositions(), CleDisposition(type), ColonnesParDefaut(type));
  // The tick shows as a box.
  std::vector<std::tuple<uint32_t, int, uint32_t>> colonnes;
  for (int i = 0; i < m_grille->GetNbCols(); ++i) {
    uint32_t champ = 0, drapeaux = 0;
    int largeur = 0;
    if (m_grille->GetColumnInfo(i, champ, largeur, drapeaux)) colonnes.emplace_back(champ, largeur, drapeaux);
  }
  m_grille->RemoveAllCols();
  for (const auto& [champ, largeur, drapeaux] : colonnes)
    m_grille->AddCol(champ, Chaine(), largeur, drapeaux,
                     champ == P::TickDialogValidation.id ? EGrid::kindCheck : EGrid::kindAuto);
  m_layoutCharge = true;
  m_layout.RestoreWindowPlacement(this);
  m_grille->SetModeEdit(true);
  m_grille->SetModeInsert(false);
  m_grille->Reset();
  m_grille->OnMoveFocus(EGrid::moveFirst);
  Compter();
  GetBouton(IDC_POINTER)->setEnabled(m_grille->GetNbRows() > 0);
  MajBoutons();
  m_fenetre->setFocus();
  return true;
}

void CValiderRegDlg::Compter() {
  m_nombre = 0;
  m_total = 0;
  for (long p = m_run.Propositions().GetFirst(0); p >= 0; p = m_run.Propositions().GetNext())
    Ajouter(static_cast<const uint8_t*>(m_run.Propositions().GetBuffer()));
}

void CValiderRegDlg::Retirer(const uint8_t* p) {
  if (!EstCoche(p) || m_nombre == 0) return;
  --m_nombre;
  m_total -= MontantValidation(p);
}

void CValiderRegDlg::Ajouter(const uint8_t* p) {
  if (!EstCoche(p)) return;
  ++m_nombre;
  m_total += MontantValidation(p);
}

void CValiderRegDlg::MajBoutons() {
  const bool coche = m_nombre > 0;
  GetBouton(IDC_DEPOINTER)->setEnabled(coche);
  GetBouton(1)->setEnabled(coche);
  m_totalLabel->setText(ToQString(ELoc::FormatNumber(m_total, EAppServices::CurrentDecimals().amounts, false)));
}

void CValiderRegDlg::Basculer(long line) {
  CPaiementTempValidRegl& t = m_run.Propositions();
  if (m_grille->IsCellInEdition()) m_grille->SaveCurrent();
  if (t.Lock(line, false) < 0 || t.RePos(line, true) != line) return;
  auto* r = static_cast<uint8_t*>(t.GetBuffer());
  Retirer(r);
  r[CPaiementTempValidRegl::kCoche] = r[CPaiementTempValidRegl::kCoche] ? 0 : 1;
  if (t.Update(line) != line) {
    // Not written: the line counts as it stays.
    r[CPaiementTempValidRegl::kCoche] = r[CPaiementTempValidRegl::kCoche] ? 0 : 1;
    Ajouter(r);
    t.Unlock();
    return;
  }
  t.Unlock();
  Ajouter(r);
  m_grille->Reset(0xFFFF, line);
  MajBoutons();
}

void CValiderRegDlg::PointerTout(bool pointer) {
  CPaiementTempValidRegl& t = m_run.Propositions();
  if (m_grille->IsCellInEdition()) m_grille->SaveCurrent();
  std::vector<long> positions;
  for (long p = t.GetFirst(0); p >= 0; p = t.GetNext())
    if (EstCoche(static_cast<const uint8_t*>(t.GetBuffer())) != pointer) positions.push_back(p);
  // Every line in one transaction of the proposals' file, not one each;
  // should its commit fail, the count follows what stays stored.
  const bool groupe = t.StartTransaction();
  for (long p : positions) {
    if (t.Lock(p, false) < 0 || t.RePos(p, true) != p) break;
    auto* r = static_cast<uint8_t*>(t.GetBuffer());
    r[CPaiementTempValidRegl::kCoche] = pointer ? 1 : 0;
    const bool ecrit = t.Update(p) == p;
    t.Unlock();
    if (!ecrit) break;
    if (pointer) Ajouter(r);
    else if (m_nombre > 0) {
      --m_nombre;
      m_total -= MontantValidation(r);
    }
  }
  if (groupe && !t.CloseTransaction()) {
    t.AbortTransaction();
    Compter();
  }
  m_grille->Reset();
  MajBoutons();
}

void CValiderRegDlg::OnMenu(QPoint point, bool titres) {
  // Every entry greyed while the grid is empty.
  const bool lignes = m_grille->GetNbRows() > 0;
  std::vector<std::pair<int, const char*>> textes = {{ID_PROPRIETES, "&Propriétés..."}};
  if (!titres)
    textes = {{ID_TOUT_POINTER, "Tout &pointer"},
              {ID_TOUT_DEPOINTER, "Tout &dépointer"},
              {ID_MODIFIER_BANQUE, "&Modifier la banque..."},
              {ID_PROPRIETES, "&Propriétés"}};
  m_dernierMenu.clear();
  for (const auto& [id, texte] : textes) {
    bool actif = lignes;
    if (id == ID_TOUT_POINTER) actif = lignes && GetBouton(IDC_POINTER)->isEnabled();
    if (id == ID_TOUT_DEPOINTER) actif = lignes && GetBouton(IDC_DEPOINTER)->isEnabled();
    m_dernierMenu.emplace_back(id, actif);
  }
  int choix = 0;
  if (m_choisirMenu) {
    choix = m_choisirMenu(m_dernierMenu, point);
  } else {
    QMenu menu(this);
    for (size_t i = 0; i < textes.size(); ++i) {
      QAction* action = menu.addAction(ToQString(Chaine(textes[i].second)));
      action->setData(textes[i].first);
      action->setEnabled(m_dernierMenu[i].second);
    }
    if (QAction* action = menu.exec(m_fenetre->mapToGlobal(point))) choix = action->data().toInt();
  }
  for (const auto& [id, actif] : m_dernierMenu) {
    if (id != choix || !actif) continue;
    if (id == ID_PROPRIETES) {
      EGridPropSheet feuille(&m_layout, m_grille.get(), this);
      feuille.exec();
    } else if (id == ID_MODIFIER_BANQUE) {
      ModifierBanque();
    } else {
      PointerTout(id == ID_TOUT_POINTER);
    }
  }
}

void CValiderRegDlg::ModifierBanque() {
  if (m_grille->IsCellInEdition() || m_grille->IsModifyLineState()) m_grille->SaveCurrent();
  const long line = m_grille->GetFocusLine();
  CPaiementTempValidRegl& t = m_run.Propositions();
  if (line < 0 || t.RePos(line, true) != line) return;
  // The whole buffer: the dialog also writes the computed texts of the bank.
  std::vector<uint8_t> paiement(static_cast<const uint8_t*>(t.GetBuffer()),
                                static_cast<const uint8_t*>(t.GetBuffer()) + t.GetSizeBuffer());
  CModifRIBDlg banque(paiement.data(), this);
  if (banque.exec() != QDialog::Accepted) return;
  if (t.Lock(line, false) < 0 || t.RePos(line, true) != line) return;
  std::memcpy(t.GetBuffer(), paiement.data(), CPaiement::kTailleRecord);
  t.Update(line);
  t.Unlock();
  m_grille->Reset(0xFFFF, line);
}

void CValiderRegDlg::OnOK() {
  if (m_grille->IsCellInEdition() || m_grille->IsModifyLineState()) m_grille->SaveCurrent();
  if (m_nombre == 0) {
    m_grille->Reset();
    return;
  }
  if (EAppServices::ShowTaskMessage(this, Texte(kConfirmerValidation),
                                    EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, Chaine(),
                                    EAppServices::kTaskIconInformation, 0) != EAppServices::kIdYes)
    return;
  GDialog::OnOK();
}

void CValiderRegDlg::done(int result) {
  if (m_layoutCharge && m_layout.HasKey()) {
    m_layout.SaveGrid(ShapeOfGrid(*m_grille), 0);
    m_layout.SaveWindowPlacement(this);
    m_layoutCharge = false;
  }
  GDialog::done(result);
}
