#include "management/editor/CTransfertCommandeDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <memory>

#include "base/StringText.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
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

constexpr const char* kCopierTextesTransfertCommandeDlg = "Copier Textes";
constexpr const char* kDate = "Date";
constexpr const char* kDelai = "DelaiLiv";

template <class T>
T* ControleTransfertCommandeDlg(QWidget* parent, int id, const char* texte) {
  auto* controle = new T(ToQString(Chaine(texte)), parent);
  controle->setObjectName(QStringLiteral("ctl%1").arg(id));
  return controle;
}

// The header amounts the orders of one document add up, and the two
// footer rates with the flag that gives them as an amount.
constexpr int kMontantsCumules[] = {P::MontantDeduit.offset,     P::FraisPortHT.offset,   P::Ajustement.offset,
                                    P::MontantRemiseSupp.offset, P::MontantRemise.offset, P::MontantEscompte.offset};
constexpr std::pair<int, int> kTauxCumules[] = {{P::TauxRemise.offset, P::RemiseEnMontant.offset},
                                                {P::TauxRemiseSupp.offset, P::RemiseSuppEnMontant.offset}};

// `t` holds the header an order gave its document. Joining the document
// whose header was `document`, it takes that header back with the order's
// amounts added, and a rate the two do not share becomes an amount; a
// partial order takes its discounts off the document (`document` null:
// the order's own).
void CumulerEntete(uint8_t* t, const uint8_t* document, bool partielle) {
  std::vector<uint8_t> commande(t, t + CPiece::kTailleRecord);
  const uint8_t* c = commande.data();
  if (document) {
    std::memcpy(t, document, CPiece::kTailleRecord);
    RecordPut<EDate>(t, CPiece::kDateLivraison, RecordGet<EDate>(c, CPiece::kDateLivraison));
  }
  if (partielle) {
    for (const auto& [taux, enMontant] : kTauxCumules) t[enMontant] = 0;
    for (const int montant : {P::MontantRemiseSupp.offset, P::MontantRemise.offset}) RecordPut<double>(t, montant, 0);
    return;
  }
  if (!document) return;
  for (const int montant : kMontantsCumules)
    RecordPut<double>(t, montant, RecordGet<double>(t, montant) + RecordGet<double>(c, montant));
  for (const auto& [taux, enMontant] : kTauxCumules) {
    const double actuel = RecordGet<double>(t, taux), autre = RecordGet<double>(c, taux);
    if (actuel == 0 && !t[enMontant]) {
      RecordPut<double>(t, taux, autre);
    } else if (actuel != 0 && actuel != autre) {
      RecordPut<double>(t, taux, 0);
      t[enMontant] = 1;
    }
  }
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
                             "&Recopier dans la pièce générée les lignes des articles non livrés", true, false},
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
  m_bl = ControleTransfertCommandeDlg<QRadioButton>(this, IDC_BL, sens.textePremier);
  m_facture = ControleTransfertCommandeDlg<QRadioButton>(this, IDC_FACTURE, "&Facture");
  cibles->addWidget(m_bl);
  cibles->addWidget(m_facture);
  layout->addLayout(cibles);
  auto* date = new QHBoxLayout;
  date->addWidget(new QLabel(ToQString(Chaine("&Date :")), this));
  m_date = new CDateEdit(IDC_DATE, this);
  date->addWidget(m_date);
  layout->addLayout(date);
  m_nouvelleDate = ControleTransfertCommandeDlg<QCheckBox>(this, IDC_NOUVELLE_DATE, sens.texteNouvelleDate);
  m_textes = ControleTransfertCommandeDlg<QCheckBox>(this, IDC_TEXTES, "Rec&opier les lignes de texte");
  m_lignesLivrees = ControleTransfertCommandeDlg<QCheckBox>(this, IDC_LIGNES_LIVREES,
                                       "&Recopier dans la pièce générée les lignes des articles déja livrés");
  m_lignesNonLivrees = ControleTransfertCommandeDlg<QCheckBox>(this, IDC_LIGNES_NON_LIVREES, sens.texteNonLivrees);
  layout->addWidget(m_nouvelleDate);
  if (sens.delai) {
    auto* dates = new QButtonGroup(this);
    m_datePiece = ControleTransfertCommandeDlg<QRadioButton>(this, IDC_DATE_PIECE, "La date de la pièce générée");
    m_dateDelai = ControleTransfertCommandeDlg<QRadioButton>(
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
  if (sens.regroupement) {
    m_regrouper = ControleTransfertCommandeDlg<QCheckBox>(this, IDC_REGROUPER, "Re&grouper les pièces d'un même client");
    m_sousTotal = ControleTransfertCommandeDlg<QCheckBox>(this, IDC_SOUS_TOTAL, "Générer un &sous-total par Commande Client");
    m_sousTotal->setEnabled(false);
    layout->addWidget(m_regrouper);
    layout->addWidget(m_sousTotal);
    connect(m_regrouper, &QCheckBox::toggled, m_sousTotal, &QWidget::setEnabled);
  }
  layout->addWidget(BoutonsOkAnnuler(this));
  connect(m_bl, &QRadioButton::clicked, this, [this] { m_typeCible = m_sens.premier; });
  connect(m_facture, &QRadioButton::clicked, this, [this] { m_typeCible = m_sens.second; });
  m_textes->setChecked(m_reglages[kCopierTextesTransfertCommandeDlg].Get(1u) != 0);
  m_nouvelleDate->setChecked(m_reglages[kDate].Get(0u) != 0);
  ActiverDelai();
}

CTransfertCommandeDlg::~CTransfertCommandeDlg() {
  m_reglages[kCopierTextesTransfertCommandeDlg].Set(static_cast<uint32_t>(m_textes->isChecked()));
  m_reglages[kDate].Set(static_cast<uint32_t>(m_nouvelleDate->isChecked()));
  if (m_dateDelai) m_reglages[kDelai].Set(static_cast<uint32_t>(m_dateDelai->isChecked()));
}

void CTransfertCommandeDlg::AjouterOption(QWidget* option) {
  auto* boite = static_cast<QVBoxLayout*>(layout());
  boite->insertWidget(boite->count() - 1, option);
}

bool CTransfertCommandeDlg::ConfirmerTransfert(const Chaine& texte) {
  return EAppServices::ShowTaskMessage(this, FromQString(windowTitle()),
                                       EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, texte,
                                       EAppServices::kTaskIconInformation, EAppServices::kIdNo) == EAppServices::kIdYes;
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
  m_selection.clear();
  for (long p = commandes.GetFirst(); p >= 0; p = commandes.GetNext()) m_selection.push_back(p);
  commandes.SetFilter(nullptr, 0);

  if (!ConfirmerTransfert(Texte(IDS_CONFIRMER))) return;
  // The documents to make: one per order, or one per customer in the order
  // of its first order.
  std::vector<std::vector<long>> lots;
  std::vector<Chaine> clients;
  const bool regrouper = m_regrouper && m_regrouper->isChecked();
  for (const long position : m_selection) {
    if (!commandes.RePosPiece(position)) continue;
    const Chaine client = facture::Texte(static_cast<const uint8_t*>(commandes.GetBuffer()), CPiece::kCodeTiers,
                                         CPiece::kTailleCodeTiers);
    const auto deja = std::find(clients.begin(), clients.end(), client);
    if (regrouper && deja != clients.end()) {
      lots[static_cast<size_t>(deja - clients.begin())].push_back(position);
    } else {
      lots.push_back({position});
      clients.push_back(client);
    }
  }
  if (societe) societe->InitSociete();
  {
    facture::WaitCursor attente;
    for (const std::vector<long>& lot : lots) {
      Chaine raison;
      const long generee = TransfererCommandes(lot, date, raison);
      if (generee >= 0) {
        m_generees.push_back(generee);
        continue;
      }
      // The orders stay as they were, marked and locked: the user is told,
      // with the reason of the save when it gave one.
      Chaine titres;
      for (const long position : lot) {
        if (!commandes.RePosPiece(position)) continue;
        if (!titres.IsEmpty()) titres += ", ";
        titres += commandes.GetTitrePiece(false);
      }
      Chaine texte;
      texte.Format(Texte(lot.size() > 1 ? IDS_ECHEC_GROUPE : IDS_ECHEC).GetString(), titres.GetString());
      EAppServices::ShowTaskMessage(this, texte, EAppServices::kTaskButtonOk, raison, EAppServices::kTaskIconError,
                                    0);
    }
  }
  if (!m_generees.empty()) OnFinTransfert();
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

long CTransfertCommandeDlg::TransfererCommandes(const std::vector<long>& lot, const EDate& date, Chaine& raison) {
  CPiece cible;
  auto* t = static_cast<uint8_t*>(cible.GetBuffer());
  const bool sousTotal = lot.size() > 1 && m_sousTotal && m_sousTotal->isChecked();
  std::vector<std::unique_ptr<CPiece>> sources;
  std::vector<CPiece::CopiePiece> copies;
  std::vector<Chaine> recus;
  if (!cible.StartTransaction()) return -1;
  const auto echec = [&] {
    raison = cible.GetErreurEnregistrement();
    if (cible.IsInTransaction()) cible.AbortTransaction();
    return -1L;
  };
  int32_t dernierGroupe = 0;
  for (const long position : lot) {
    auto source = std::make_unique<CPiece>();
    if (!source->RePosPiece(position)) return echec();
    const auto* s = static_cast<const uint8_t*>(source->GetBuffer());
    const bool partielle = s[P::Partiel.offset] != 0;
    const bool pointee = s[P::Pointe.offset] != 0;
    // A later order of the customer joins the document of the first: its
    // header stays, the order's amounts are added to it.
    const std::vector<uint8_t> document(t, t + CPiece::kTailleRecord);
    std::memcpy(t, s, CPiece::kTailleRecord);
    cible.InitEtatCopie();
    if (!sources.empty()) std::memcpy(t, document.data(), CPiece::kTailleIdentite);
    t[CPiece::kTypePiece] = m_typeCible;
    RecordPut<EDate>(t, CPiece::kDatePiece, date);
    CPiece::CopiePiece copie;
    copie.mode = 1;
    copie.cible = &cible;
    copie.quantitesALivrer = !pointee;
    copie.lignesTexte = m_textes->isChecked();
    copie.lignesLivrees = m_lignesLivrees->isChecked();
    copie.lignesNonLivrees = m_lignesNonLivrees->isChecked();
    copie.dateCible = m_nouvelleDate->isChecked();
    copie.ajouterDelai = m_dateDelai && m_dateDelai->isChecked();
    copie.numeroter = sources.empty();
    copie.texte = sources.empty();
    copie.echeances = false;
    copie.dernierGroupe = dernierGroupe;
    // The codes of a reception count only once its document is made.
    copie.articles = TypePiece::IsAchat(m_typeCible) ? &recus : nullptr;
    copie.contexte = "TRS";
    copie.parent = this;
    if (!source->PreparerCopie(copie)) return echec();
    dernierGroupe = copie.dernierGroupe;
    if (!sources.empty()) CumulerEntete(t, document.data(), partielle);
    else if (partielle) CumulerEntete(t, nullptr, true);
    if (sousTotal) {
      Chaine reference;
      reference.Format(Texte(IDS_REFERENCE).GetString(), source->GetTitrePiece(false).GetString(),
                       RecordGet<EDate>(s, CPiece::kDatePiece).DateToString().GetString());
      if (!facture::InsererSousTotal(cible, ++dernierGroupe, date, reference)) return echec();
    }
    sources.push_back(std::move(source));
    copies.push_back(copie);
  }
  const long generee = cible.EnregistrerPiece(true, 1, nullptr, dernierGroupe);
  if (generee < 0) return echec();
  for (size_t i = 0; i < sources.size(); ++i) {
    copies[i].echeances = i + 1 == sources.size();
    if (sources[i]->TerminerCopie(copies[i], generee) < 0) return echec();
  }
  if (!cible.CloseTransaction()) return echec();
  CArticlesRecus::Ajouter(m_articlesRecus, recus);
  // A delivered order is no longer marked: its lock goes.
  for (size_t i = 0; i < sources.size(); ++i) {
    if (!sources[i]->RePosPiece(lot[i])) continue;
    sources[i]->Unlock();
    OnCommandeTransferee(static_cast<const uint8_t*>(sources[i]->GetBuffer()));
  }
  return generee;
}
