#include "management/editor/CTransfertCommandeDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstring>

#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "dict/Piece.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/editor/BoutonsDialogue.h"
#include "management/editor/CArticlesRecus.h"
#include "management/editor/CLivraisonGlobaleDlg.h"
#include "management/editor/CMarquageCommandesDlg.h"
#include "management/editor/FactureDocOutils.h"
#include "ui/controls/CDateEdit.h"

namespace {

namespace P = dict::Piece;

constexpr const char* kCopierTextes = "Copier Textes";
constexpr const char* kDate = "Date";
constexpr const char* kDelai = "DelaiLiv";

Chaine Texte(unsigned id) {
  Chaine texte;
  texte.LoadString(id);
  return texte;
}

template <class T>
T* Controle(QWidget* parent, int id, const char* texte) {
  auto* controle = new T(ToQString(Chaine(texte)), parent);
  controle->setObjectName(QStringLiteral("ctl%1").arg(id));
  return controle;
}

}  // namespace

bool CPieceCommande::IsInFilter() {
  const auto* r = static_cast<const uint8_t*>(GetBuffer());
  if (!r[P::Partiel.offset] && !(r[P::Pointe.offset] && r[CPiece::kCloture] == 0)) return false;
  const auto* marquage = static_cast<const CMarquageCommandesDlg*>(GetFilter());
  return !marquage || marquage->IsDansRecherche(r);
}

CTransfertCommandeDlg::CTransfertCommandeDlg(CMarquageCommandesDlg& reception, uint8_t choix, QWidget* parent)
    : CTransfertCommandeDlg(reception, choix,
                            {IDD, "Réception Commandes Achat", TypePiece::kBonReception,
                             TypePiece::kFactureFournisseur, kDroitReception, kDroitFacture, "&Bon de Réception",
                             "&Calculer une nouvelle date de réception à partir de :",
                             "&Recopier dans la pièce générée les lignes des articles non livrés", true},
                            parent) {}

CTransfertCommandeVenteDlg::CTransfertCommandeVenteDlg(CLivraisonGlobaleDlg& livraison, uint8_t choix,
                                                       QWidget* parent)
    : CTransfertCommandeDlg(livraison, choix,
                            {IDD, "Livraison Commandes Vente", TypePiece::kBonLivraison, TypePiece::kFacture,
                             kDroitBL, kDroitFacture, "&Bon de livraison",
                             "&Calculer une nouvelle date de livraison pour la pièce générée",
                             "Recopier dans la pièce générée les lignes des articles &non livrés", false},
                            parent) {}

CTransfertCommandeDlg::CTransfertCommandeDlg(CMarquageCommandesDlg& marquage, uint8_t choix, const Sens& sens,
                                             QWidget* parent)
    : GDialog(sens.idd, parent),
      m_marquage(marquage),
      m_sens(sens),
      m_choix(choix),
      m_typeCible(sens.second),
      m_reglages(sens.cle) {
  setWindowTitle(ToQString(Chaine(kTitre)));
  auto* layout = new QVBoxLayout(this);
  auto* cibles = new QHBoxLayout;
  m_bl = Controle<QRadioButton>(this, IDC_BL, sens.textePremier);
  m_facture = Controle<QRadioButton>(this, IDC_FACTURE, "&Facture");
  cibles->addWidget(m_bl);
  cibles->addWidget(m_facture);
  layout->addLayout(cibles);
  auto* date = new QHBoxLayout;
  date->addWidget(new QLabel(ToQString(Chaine("&Date :")), this));
  m_date = new CDateEdit(IDC_DATE, this);
  date->addWidget(m_date);
  layout->addLayout(date);
  m_nouvelleDate = Controle<QCheckBox>(this, IDC_NOUVELLE_DATE, sens.texteNouvelleDate);
  m_textes = Controle<QCheckBox>(this, IDC_TEXTES, "Rec&opier les lignes de texte");
  m_lignesLivrees = Controle<QCheckBox>(this, IDC_LIGNES_LIVREES,
                                       "&Recopier dans la pièce générée les lignes des articles déja livrés");
  m_lignesNonLivrees = Controle<QCheckBox>(this, IDC_LIGNES_NON_LIVREES, sens.texteNonLivrees);
  layout->addWidget(m_nouvelleDate);
  if (sens.delai) {
    auto* dates = new QButtonGroup(this);
    m_datePiece = Controle<QRadioButton>(this, IDC_DATE_PIECE, "La date de la pièce générée");
    m_dateDelai = Controle<QRadioButton>(
        this, IDC_DATE_DELAI, "La date de la pièce générée +\nle délai de livraison indiquée dans la commande");
    dates->addButton(m_datePiece);
    dates->addButton(m_dateDelai);
    layout->addWidget(m_datePiece);
    layout->addWidget(m_dateDelai);
    (m_reglages[kDelai].Get(1u) != 0 ? m_dateDelai : m_datePiece)->setChecked(true);
    connect(m_nouvelleDate, &QCheckBox::toggled, this, [this] { ActiverDelai(); });
  }
  layout->addWidget(m_textes);
  layout->addWidget(m_lignesLivrees);
  layout->addWidget(m_lignesNonLivrees);
  layout->addWidget(BoutonsOkAnnuler(this));
  connect(m_bl, &QRadioButton::clicked, this, [this] { m_typeCible = m_sens.premier; });
  connect(m_facture, &QRadioButton::clicked, this, [this] { m_typeCible = m_sens.second; });
  m_textes->setChecked(m_reglages[kCopierTextes].Get(1u) != 0);
  m_nouvelleDate->setChecked(m_reglages[kDate].Get(0u) != 0);
  ActiverDelai();
}

CTransfertCommandeDlg::~CTransfertCommandeDlg() {
  m_reglages[kCopierTextes].Set(static_cast<uint32_t>(m_textes->isChecked()));
  m_reglages[kDate].Set(static_cast<uint32_t>(m_nouvelleDate->isChecked()));
  if (m_dateDelai) m_reglages[kDelai].Set(static_cast<uint32_t>(m_dateDelai->isChecked()));
}

void CTransfertCommandeDlg::ActiverDelai() {
  if (!m_dateDelai) return;
  m_datePiece->setEnabled(m_nouvelleDate->isChecked());
  m_dateDelai->setEnabled(m_nouvelleDate->isChecked());
}

bool CTransfertCommandeDlg::OnInitDialog() {
  GDialog::OnInitDialog();
  EDate aujourdhui;
  aujourdhui.Today();
  const auto* modele = static_cast<const uint8_t*>(m_marquage.GetCommandes().GetBuffer());
  m_date->SetDate(CDepot::GetDateMiniPiece(aujourdhui, facture::Texte(modele, CPiece::kCodeDepot, CPiece::kTailleCodeDepot)));
  m_typeCible = m_choix == 1 ? m_sens.premier : m_sens.second;
  m_bl->setChecked(m_choix == 1);
  m_facture->setChecked(m_choix != 1);
  return true;
}

void CTransfertCommandeDlg::OnOK() {
  m_generees.clear();
  m_articlesRecus.clear();
  if (!EWistral::HasRight(m_typeCible == m_sens.premier ? m_sens.droitPremier : m_sens.droitSecond)) {
    EAppServices::ShowTaskMessage(this, Texte(IDS_DROIT), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return;
  }
  const EDate date = m_date->GetDate();
  CPieceCommande commandes;
  commandes.SetReadLinks(false);
  CSociete* societe = facture::Societe();
  if (societe && !societe->CheckChronologiePiece(this, m_typeCible, date, "TRS", &commandes, false)) return;
  const auto* modele = static_cast<const uint8_t*>(m_marquage.GetCommandes().GetBuffer());
  CDepot::CheckDatePiece(this, facture::Texte(modele, CPiece::kCodeDepot, CPiece::kTailleCodeDepot), date, true);

  // Key 1: type, date.
  constexpr int kDateCle = P::TypePiece.width;
  uint8_t bas[P::Key1.length] = {modele[CPiece::kTypePiece]}, haut[P::Key1.length] = {modele[CPiece::kTypePiece]};
  RecordPut<EDate>(bas, kDateCle, m_marquage.GetDebut());
  RecordPut<EDate>(haut, kDateCle, m_marquage.GetFin());
  commandes.SetKeyRange(1, bas, sizeof bas, haut, sizeof haut);
  commandes.SetFilter(&m_marquage, 0);
  std::vector<long> positions;
  for (long p = commandes.GetFirst(); p >= 0; p = commandes.GetNext()) positions.push_back(p);
  commandes.SetFilter(nullptr, 0);

  if (EAppServices::ShowTaskMessage(this, FromQString(windowTitle()),
                                    EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                    Texte(IDS_CONFIRMER), EAppServices::kTaskIconInformation,
                                    EAppServices::kIdNo) != EAppServices::kIdYes)
    return;
  if (societe) societe->InitSociete();
  {
    facture::WaitCursor attente;
    for (const long position : positions) {
      if (!commandes.RePosPiece(position)) continue;
      Chaine raison;
      const long generee = TransfererCommande(commandes, date, raison);
      if (generee >= 0) {
        m_generees.push_back(generee);
      } else if (commandes.RePosPiece(position)) {
        // The order stays as it was, marked and locked: the user is told,
        // with the reason of the save when it gave one.
        Chaine texte;
        texte.Format(Texte(IDS_ECHEC).GetString(), commandes.GetTitrePiece(false).GetString());
        EAppServices::ShowTaskMessage(this, texte, EAppServices::kTaskButtonOk, raison,
                                      EAppServices::kTaskIconError, 0);
      }
    }
  }
  if (societe) societe->UnlockMultiple(-1);
  m_marquage.Recharger();
  if (!m_generees.empty()) {
    Chaine instruction;
    instruction.Format(Texte(IDS_GENEREES).GetString(), static_cast<int>(m_generees.size()));
    if (EAppServices::ShowTaskMessage(this, instruction, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                      Texte(IDS_IMPRIMER_MODIFIER), EAppServices::kTaskIconInformation,
                                      0) == EAppServices::kIdYes &&
        m_marquage.m_piecesGenerees) {
      done(Accepted);
      m_marquage.m_piecesGenerees(&m_marquage, m_generees);
      return;
    }
  }
  done(Accepted);
}

long CTransfertCommandeDlg::TransfererCommande(CPieceCommande& commandes, const EDate& date, Chaine& raison) {
  const auto* r = static_cast<const uint8_t*>(commandes.GetBuffer());
  const long position = commandes.GetCurrent();
  CPiece source;
  if (!source.RePosPiece(position)) return -1;
  CPiece cible;
  auto* t = static_cast<uint8_t*>(cible.GetBuffer());
  std::memcpy(t, source.GetBuffer(), CPiece::kTailleRecord);
  cible.InitEtatCopie();
  t[CPiece::kTypePiece] = m_typeCible;
  RecordPut<EDate>(t, CPiece::kDatePiece, date);
  CPiece::CopiePiece copie;
  copie.mode = 1;
  copie.cible = &cible;
  copie.quantitesALivrer = !r[P::Pointe.offset];
  copie.lignesTexte = m_textes->isChecked();
  copie.lignesLivrees = m_lignesLivrees->isChecked();
  copie.lignesNonLivrees = m_lignesNonLivrees->isChecked();
  copie.dateCible = m_nouvelleDate->isChecked();
  copie.ajouterDelai = m_dateDelai && m_dateDelai->isChecked();
  // The codes of a reception count only once its document is made.
  std::vector<Chaine> recus;
  if (TypePiece::IsAchat(m_typeCible)) copie.articles = &recus;
  copie.numeroter = true;
  copie.contexte = "TRS";
  copie.parent = this;
  const long generee = source.CopierPiece(copie);
  if (generee < 0) raison = cible.GetErreurEnregistrement();
  if (generee >= 0) CArticlesRecus::Ajouter(m_articlesRecus, recus);
  // A delivered order is no longer marked: its lock goes.
  if (generee >= 0 && source.RePosPiece(position)) source.Unlock();
  return generee;
}
