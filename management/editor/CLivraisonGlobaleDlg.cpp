#include "management/editor/CLivraisonGlobaleDlg.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/TypePiece.h"
#include "dict/Piece.h"
#include "framework/qt/QtText.h"
#include "management/editor/CLivraisonPartielleDlg.h"
#include "management/editor/CTransfertCommandeDlg.h"

namespace {

namespace P = dict::Piece;

uint8_t* Rec(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

// Whether `texte` begins `champ`, without regard to case.
bool Commence(const uint8_t* r, int offset, int taille, const Chaine& texte) {
  if (texte.IsEmpty()) return true;
  Chaine valeur(reinterpret_cast<const char*>(r + offset), taille, true);
  valeur.MakeUpper();
  Chaine debut = texte;
  debut.MakeUpper();
  return valeur.Left(debut.GetLength()) == debut;
}

CMarquageCommandesDlg::Sens SensLivraison() {
  using D = CLivraisonGlobaleDlg;
  return {D::IDD,
          D::kTitre,
          TypePiece::kCommandeClient,
          D::IDC_GRILLE,
          {P::Pointe.id, P::Partiel.id, P::StatutLivrable.id, P::PrefixePiece.id, P::NumeroPiece.id, P::DatePiece.id,
           P::CodeTiers.id, P::NomTiers.id, P::Adresse.id},
          {{D::IDC_PARTIELLE, "Livraison &Partielle"},
           {D::IDC_POINTER, "&Tout pointer"},
           {D::IDC_DEPOINTER, "Tout &dépointer"},
           {D::IDC_BL, "Transfert en &BL"},
           {D::IDC_FACTURE, "Transfert en &Facture"}},
          {{D::ID_PARTIELLE, "&Livraison partielle..."},
           {D::ID_POINTER, "Tout &pointer"},
           {D::ID_DEPOINTER, "Tout &dépointer"},
           {D::ID_BL, "Transfert en &BL..."},
           {D::ID_FACTURE, "Transfert en &Facture..."},
           {D::ID_PROPRIETES, "&Propriétés..."}},
          false,
          false};
}

}  // namespace

CLivraisonGlobaleDlg::CLivraisonGlobaleDlg(QWidget* parent)
    : CMarquageCommandesDlg(SensLivraison(), std::make_unique<CPieceLivraisonGlobale>(), parent),
      m_livraisons(static_cast<CPieceLivraisonGlobale*>(&GetCommandes())) {
  m_lecture.SetReadLinks(false);
  m_articles.SetReadLinks(false);
  m_livraisons->GetSecond().SetReadLinks(false);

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
  Criteres()->addWidget(m_radioCode, 1, 0);
  Criteres()->addWidget(m_radioNom, 1, 1);
  Criteres()->addWidget(m_code, 1, 2, 1, 4);
  Criteres()->addWidget(m_nom, 1, 2, 1, 4);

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

int CLivraisonGlobaleDlg::DoModalCommandes(const std::vector<PieceIdentite>* commandes, bool pointerTout,
                                           FDictionnary<double>* allocation) {
  m_allocation = allocation;
  return DoModalCommandes(commandes, pointerTout);
}

bool CLivraisonGlobaleDlg::OnInitDialog() {
  m_radioCode->setChecked(true);
  m_nom->hide();
  return CMarquageCommandesDlg::OnInitDialog();
}

bool CLivraisonGlobaleDlg::IsDansRecherche(const uint8_t* r) const {
  return m_parCode ? Commence(r, CPiece::kCodeTiers, CPiece::kTailleCodeTiers, m_texteCode)
                   : Commence(r, P::NomTiers.offset, P::NomTiers.width, m_texteNom);
}

bool CLivraisonGlobaleDlg::FiltrerCommande(CPieceMarquee& commandes) {
  uint8_t* r = Rec(commandes);
  if (!IsDansRecherche(r) || !CMarquageCommandesDlg::FiltrerCommande(commandes)) return false;
  if (RecordGet<int32_t>(r, CPiece::kNumeroPiece) == 0 || r[P::MarqueEvalue.offset]) return true;
  const uint8_t statut = IsCommandeLivrable(r) ? 1 : 0;
  if (statut == r[P::StatutLivrable.offset]) return true;
  // The status is stored only when the order is free, for the moment of
  // writing it.
  CPiece& second = m_livraisons->GetSecond();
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

int CLivraisonGlobaleDlg::ExecuterPartielle(double& total) {
  CLivraisonPartielleDlg dialogue(GetCommandes(), this, m_allocation);
  const int resultat = m_executerPartielle ? m_executerPartielle(dialogue) : dialogue.exec();
  total = dialogue.GetTotal();
  return resultat;
}

void CLivraisonGlobaleDlg::Transferer(uint8_t choix) {
  if (!VerifierDroit(choix == 1 ? kDroitBL : kDroitFacture)) return;
  Rec(GetCommandes())[CPiece::kTypePiece] = TypePiece::kCommandeClient;
  CTransfertCommandeVenteDlg dialogue(*this, choix, this);
  if (m_executerTransfert) m_executerTransfert(dialogue);
  else dialogue.exec();
}
