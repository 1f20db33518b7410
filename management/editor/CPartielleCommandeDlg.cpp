#include "management/editor/CPartielleCommandeDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPiece.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/qt/QtText.h"
#include "management/editor/FactureDocOutils.h"
#include "ui/grid/EGridPropSheet.h"
#include "ui/layout/GGridWnd.h"

namespace {

namespace LPartielleCommandeDlg = dict::Ligne;

constexpr const char* kPrefixeGrillesPartielleCommandeDlg = "Grilles/";

uint8_t* RecPartielleCommandeDlg(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }
double D(const uint8_t* r, int offset) { return RecordGet<double>(r, offset); }

}  // namespace

bool CLigneCommandePartielle::IsInFilter() {
  return static_cast<const uint8_t*>(GetBuffer())[kTypeLigne] == kLigneArticle;
}

// --- the line grid --------------------------------------------------------------------

int EPartielleCommandeGridMsg::IsEditCol(uint32_t column) {
  const auto* l = static_cast<const uint8_t*>(m_grid->GetBuffer());
  return column == LPartielleCommandeDlg::QteSoldee.id && l[CLigne::kTypeLigne] == CLigne::kLigneArticle &&
         D(l, CLigne::kQteLivree) != D(l, CLigne::kQuantite);
}

int EPartielleCommandeGridMsg::BeforeWriteLine() {
  const auto* avant = static_cast<const uint8_t*>(m_grid->GetOldBuffer());
  // A line read before the edit carries its document key and group.
  m_ancienne = avant && RecordGet<int32_t>(avant, CLigne::kGroupe) != 0 ? D(avant, CLigne::kQteSoldee) : 0;
  return 1;
}

void EPartielleCommandeGridMsg::AfterWriteLine() { m_dialogue.LigneEcrite(m_ancienne); }

void EPartielleCommandeGridMsg::OnSetFocuscontrol(QWidget*) {
  if (m_grid && m_grid->GetFocusCol() != LPartielleCommandeDlg::QteSoldee.id) m_grid->SetFocusCol(LPartielleCommandeDlg::QteSoldee.id);
}

void EPartielleCommandeGridMsg::OnModifyControl(uint32_t, long) {
  m_dialogue.GetLignes().CalcExtensionsLigne();
  SetModifyLine(true);
  if (m_grid) m_grid->Redraw(0xFFFF, m_grid->GetFocusLine());
}

void EPartielleCommandeGridMsg::OnCancel(int) { m_dialogue.reject(); }

void EPartielleCommandeGridMsg::OnMenu(int zone, QPoint) {
  if (zone == 1) m_dialogue.OnProprietes();
}

Chaine EPartielleCommandeGridMsg::GetTitleCol(uint32_t column) { return m_dialogue.TitreColonne(column); }

// --- the dialog -----------------------------------------------------------------------

CPartielleCommandeDlg::CPartielleCommandeDlg(CPiece& commande, unsigned idd, const char* titre, int grille, int code,
                                             QWidget* parent)
    : GDialog(idd, parent),
      m_commande(commande),
      m_titre(titre),
      m_entete(static_cast<const uint8_t*>(commande.GetBuffer()),
               static_cast<const uint8_t*>(commande.GetBuffer()) + CPiece::kTailleRecord),
      m_msg(*this),
      m_grille(std::make_unique<EGrid>()) {
  setSizeGripEnabled(true);
  m_commande.SetKeyRangeLignes();
  m_lignes.SetReadLinks(false);
  m_lignes.SetKeyRange(CLigne::kCleLigne, m_entete.data(), CPiece::kTailleIdentite, m_entete.data(),
                       CPiece::kTailleIdentite);
  m_lignes.SetEntete(m_entete.data());
  m_lignes.SetLignesComp(&m_composants);
  m_composants.SetEntete(m_entete.data());

  auto* principal = new QVBoxLayout(this);
  auto* haut = new QHBoxLayout;
  principal->addLayout(haut);
  const auto etiquette = [this, haut](int id) {
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("ctl%1").arg(id));
    haut->addWidget(label);
    return label;
  };
  m_codeClient = etiquette(code);
  m_nom = etiquette(IDC_NOM);
  m_date = etiquette(IDC_DATE);
  haut->addStretch(1);
  auto* ok = new QPushButton(ToQString(Chaine("OK")), this);
  ok->setObjectName(QStringLiteral("ctl1"));
  ok->setAutoDefault(false);
  auto* annuler = new QPushButton(ToQString(Chaine("Annuler")), this);
  annuler->setObjectName(QStringLiteral("ctl2"));
  annuler->setAutoDefault(false);
  haut->addWidget(ok);
  haut->addWidget(annuler);
  connect(ok, &QPushButton::clicked, this, [this] { accept(); });
  connect(annuler, &QPushButton::clicked, this, [this] { reject(); });
  m_fenetre = new GGridWnd(this);
  m_fenetre->setObjectName(QStringLiteral("ctl%1").arg(grille));
  principal->addWidget(m_fenetre, 1);
}

CPartielleCommandeDlg::~CPartielleCommandeDlg() = default;

bool CPartielleCommandeDlg::OnInitDialog() {
  GDialog::OnInitDialog();
  m_grille->Init(m_fenetre, &m_msg, &m_lignes);
  facture::ColonnesGardees(m_layout, *m_grille, m_lignes, Chaine(kPrefixeGrillesPartielleCommandeDlg) + m_titre,
                    {LPartielleCommandeDlg::CodeArticle.id, LPartielleCommandeDlg::Designation.id, LPartielleCommandeDlg::Quantite.id, LPartielleCommandeDlg::QteLivree.id, LPartielleCommandeDlg::QteSoldee.id,
                     LPartielleCommandeDlg::QteRestante.id});
  m_layout.RestoreWindowPlacement(this);
  const uint8_t* e = m_entete.data();
  m_codeClient->setText(ToQString(facture::Texte(e, CPiece::kCodeTiers, CPiece::kTailleCodeTiers)));
  m_nom->setText(ToQString(facture::Texte(e, dict::Piece::NomTiers.offset, dict::Piece::NomTiers.width)));
  m_date->setText(ToQString(RecordGet<EDate>(e, CPiece::kDatePiece).DateToString()));
  setWindowTitle(ToQString(Chaine(m_titre) + m_commande.GetTitrePiece(false)));
  m_grille->SetModeEdit(true, true);
  m_grille->SetModeInsert(false);
  PreRemplir();
  m_grille->Reset();
  m_grille->OnMoveFocus(EGrid::moveFirst);
  m_grille->SetFocusCol(LPartielleCommandeDlg::QteSoldee.id);
  m_ouvert = true;
  m_fenetre->setFocus();
  return true;
}

void CPartielleCommandeDlg::LigneEcrite(double ancienne) {
  facture::WaitCursor attente;
  const uint8_t* l = RecPartielleCommandeDlg(m_lignes);
  const double nouvelle = D(l, CLigne::kQteSoldee), quantite = D(l, CLigne::kQuantite);
  m_total += nouvelle - ancienne;
  if (quantite == 0 || nouvelle == ancienne) return;
  const std::vector<uint8_t> ligne(l, l + CLigne::kTailleCle);
  std::vector<long> positions;
  for (long p = m_composants.GetFirstComposant(ligne.data()); p >= 0; p = m_composants.GetNext())
    positions.push_back(p);
  for (const long p : positions) {
    if (m_composants.RePos(p) < 0) continue;
    uint8_t* c = RecPartielleCommandeDlg(m_composants);
    const double part = D(c, CLigneComp::kQuantite) / quantite;
    RecordPut<double>(c, CLigneComp::kQteSoldee, D(c, CLigneComp::kQteSoldee) + part * (nouvelle - ancienne));
    m_composants.Update(p);
  }
}

void CPartielleCommandeDlg::Porter(long position, double quantite) {
  if (m_lignes.Lock(position, true) < 0) return;
  if (m_lignes.RePos(position) >= 0) {
    const double ancienne = D(RecPartielleCommandeDlg(m_lignes), CLigne::kQteSoldee);
    RecordPut<double>(RecPartielleCommandeDlg(m_lignes), CLigne::kQteSoldee, quantite);
    if (quantite != ancienne && m_lignes.Update(position) >= 0) LigneEcrite(ancienne);
  }
  m_lignes.Unlock();
}

void CPartielleCommandeDlg::OnProprietes() {
  EGridPropSheet feuille(&m_layout, m_grille.get(), this);
  feuille.exec();
}

void CPartielleCommandeDlg::OnOK() {
  if (m_grille->GetFocusRow() >= 0 && m_grille->SaveCurrent()) {
    m_total = 0;
    for (long p = m_lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = m_lignes.GetNext())
      m_total += D(RecPartielleCommandeDlg(m_lignes), CLigne::kQteSoldee);
  }
  done(Accepted);
}

void CPartielleCommandeDlg::OnCancel() {
  // Escape in the grid comes back here through the grid's cancel.
  if (m_annulation) return;
  m_annulation = true;
  m_grille->CancelCurrent();
  if (m_total != 0) {
    // Every quantity to deliver of the order goes, its components' too.
    std::vector<long> positions;
    for (long p = m_lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = m_lignes.GetNext())
      if (D(RecPartielleCommandeDlg(m_lignes), CLigne::kQteSoldee) != 0) positions.push_back(p);
    for (const long p : positions) {
      if (m_lignes.Lock(p, true) < 0 || m_lignes.RePos(p) < 0) continue;
      RecordPut<double>(RecPartielleCommandeDlg(m_lignes), CLigne::kQteSoldee, 0);
      const std::vector<uint8_t> ligne(RecPartielleCommandeDlg(m_lignes), RecPartielleCommandeDlg(m_lignes) + CLigne::kTailleCle);
      std::vector<long> composants;
      for (long c = m_composants.GetFirstComposant(ligne.data()); c >= 0; c = m_composants.GetNext())
        composants.push_back(c);
      for (const long c : composants)
        if (m_composants.RePos(c) >= 0) {
          RecordPut<double>(RecPartielleCommandeDlg(m_composants), CLigneComp::kQteSoldee, 0);
          m_composants.Update(c);
        }
      m_lignes.RePos(p);
      RecordPut<double>(RecPartielleCommandeDlg(m_lignes), CLigne::kQteSoldee, 0);
      m_lignes.Update(p);
      m_lignes.Unlock();
    }
    m_total = 0;
  }
  done(Rejected);
}

void CPartielleCommandeDlg::done(int result) {
  if (m_ouvert && m_layout.HasKey()) {
    m_layout.SaveGrid(ShapeOfGrid(*m_grille), 0);
    m_layout.SaveWindowPlacement(this);
  }
  m_ouvert = false;
  GDialog::done(result);
}
