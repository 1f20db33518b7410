#include "register/ticket/dialogs/CReservationArticle.h"

#include <QLabel>
#include <QTextEdit>
#include <cstring>

#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Societe.h"
#include "framework/qt/QtText.h"
#include "register/ticket/dialogs/CSaisieNbFO.h"
#include "register/ticket/dialogs/OutilsDialogues.h"

using namespace dialogues_vente;

namespace {

constexpr const char* kCleLayoutReservation = "ArticlesReservation";
constexpr const char* kTitreReservation = "Réservation de l'article ";

bool ArrondiEuro() {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  return societe && societe[dict::Societe::PresEuroLArrondir.offset] != 0;
}

int DecimalesMontantCaisse() { return EAppServices::CurrentDecimals().amounts; }

}  // namespace

double CReservationArticle::AcomptePropose(double montant) {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const int pourcentage = societe ? societe[dict::Societe::AcomptePourcentage.offset] : 0;
  double acompte = pourcentage ? pourcentage * montant / 100 : 0;
  RoundToDecimals(acompte, ArrondiEuro() ? 0 : DecimalesMontantCaisse());
  return acompte;
}

EDate CReservationArticle::DateLivraisonEstimee(const Chaine& code, const EDate& depuis) {
  CArtFourn fournisseurs;
  char cle[CArtFourn::kCodeArticleSize + 1] = {};
  std::strncpy(cle, code.GetString(), CArtFourn::kCodeArticleSize - 1);
  int delai = 0;
  // The main supplier first (the code, then the main flag 1).
  cle[CArtFourn::kCodeArticleSize] = 1;
  if (fournisseurs.GetEqual(CArtFourn::kClePrincipal, cle, CArtFourn::kCodeArticleSize + 1) >= 0)
    delai = RecordGet<int16_t>(static_cast<const uint8_t*>(fournisseurs.GetBuffer()), CArtFourn::kDelaiFournisseur);
  if (delai <= 0) {
    delai = 0;
    fournisseurs.SetKeyRange(CArtFourn::kClePrincipal, cle, CArtFourn::kCodeArticleSize, cle, CArtFourn::kCodeArticleSize);
    for (long p = fournisseurs.GetFirst(CArtFourn::kClePrincipal); p >= 0; p = fournisseurs.GetNext()) {
      const int16_t d =
          RecordGet<int16_t>(static_cast<const uint8_t*>(fournisseurs.GetBuffer()), CArtFourn::kDelaiFournisseur);
      if (d > 0 && (delai == 0 || d < delai)) delai = d;
    }
  }
  if (delai <= 0) return EDate();
  EDate date = depuis + delai;
  if (date.GetDayOfWeek() == 0) date += 1;
  return date;
}

CReservationArticle::CReservationArticle(const Chaine& code, double montant, QWidget* parent)
    : CCaisseDialog(IDD, parent), m_strCodeArticle(code), m_dMontant(montant) {
  setWindowTitle(ToQString(Chaine(kTitreReservation)));
  resize(TailleDlu(235, 129));
  m_DateLivraison.Today();
  m_dAcompte = AcomptePropose(m_dMontant);
  m_labelDate = new QLabel(QStringLiteral("Date de livraison estimée :"), this);
  m_labelDate->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_LABEL_DATE)));
  m_labelDate->setGeometry(Dlu(7, 8, 100, 10));
  m_labelDate->hide();
  m_date = new QLabel(this);
  m_date->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_DATE)));
  m_date->setGeometry(Dlu(110, 8, 118, 10));
  m_date->hide();
  auto* labelAcompte = new QLabel(QStringLiteral("Acompte à verser"), this);
  labelAcompte->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_LABEL_ACOMPTE)));
  labelAcompte->setGeometry(Dlu(7, 26, 100, 10));
  m_acompte = Bouton(this, QString(), IDC_ACOMPTE, Dlu(110, 21, 70, 20));
  connect(m_acompte, &QAbstractButton::clicked, this, &CReservationArticle::OnAcompte);
  auto* labelObservation = new QLabel(QStringLiteral("Observation :"), this);
  labelObservation->setGeometry(Dlu(7, 46, 60, 10));
  m_observation = new QTextEdit(this);
  m_observation->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_OBSERVATION)));
  m_observation->setAcceptRichText(false);
  m_observation->setGeometry(Dlu(70, 44, 158, 36));
  connect(m_observation, &QTextEdit::textChanged, this, [this] {
    // 60 characters at the most.
    const QString texte = m_observation->toPlainText();
    if (texte.size() > kTailleObservation - 1) {
      m_observation->setPlainText(texte.left(kTailleObservation - 1));
      m_observation->moveCursor(QTextCursor::End);
    }
  });
  Bouton(this, QStringLiteral("OK"), 1, Dlu(7, 100, 60, 20));
  Bouton(this, QStringLiteral("Annuler"), 2, Dlu(87, 100, 60, 20));
  CHoverButtonEx* supprimer = Bouton(this, QStringLiteral("Supprimer\ndu ticket"), IDC_SUPPRIMER, Dlu(167, 96, 61, 28));
  connect(supprimer, &QAbstractButton::clicked, this, &CReservationArticle::OnSupprimerDuTicket);
}

int CReservationArticle::DecimalesAcompte() const { return ArrondiEuro() ? 0 : DecimalesMontantCaisse(); }

Chaine CReservationArticle::GetObservation() const {
  return FromQString(m_observation->toPlainText()).Left(kTailleObservation - 1);
}

double CReservationArticle::CalcRemiseAcompte(double quantite, double prixUnitaire) const {
  return quantite ? (quantite * prixUnitaire - m_dAcompte) / quantite : 0;
}

bool CReservationArticle::OnInitDialog() {
  CCaisseDialog::OnInitDialog();
  setWindowTitle(ToQString(Chaine(kTitreReservation) + m_strCodeArticle));
  EDate aujourdhui;
  aujourdhui.Today();
  const EDate livraison = DateLivraisonEstimee(m_strCodeArticle, aujourdhui);
  if (!livraison.IsEmpty()) {
    m_DateLivraison = livraison;
    m_labelDate->show();
    m_date->setText(ToQString(m_DateLivraison.DateToString(EDate::formatLong)));
    m_date->show();
  }
  AfficherAcompte();
  RestaurerPlacement(m_layout, Chaine(kCleLayoutReservation), this);
  return true;
}

void CReservationArticle::AfficherAcompte() {
  Chaine texte;
  texte.SetDouble(m_dAcompte, DecimalesAcompte());
  m_acompte->setText(ToQString(texte));
}

bool CReservationArticle::ChangerAcompte(double valeur) {
  // Compared as shown: to the amounts' decimals.
  double arrondi = valeur, montant = m_dMontant;
  RoundToDecimals(arrondi, DecimalesMontantCaisse());
  RoundToDecimals(montant, DecimalesMontantCaisse());
  if (arrondi > montant) {
    Chaine texte, montantTexte;
    montantTexte.SetDouble(m_dMontant, DecimalesMontantCaisse());
    texte = Texte(kMsgAcompteSuperieur) + montantTexte;
    Message(this, kMsgAcompteSuperieur, texte, iAvertissement);
    return false;
  }
  m_dAcompte = arrondi;
  AfficherAcompte();
  return true;
}

void CReservationArticle::OnAcompte() {
  CSaisieAcompteDlg saisie(Chaine("Acompte à verser"), this);
  if (saisie.exec() != QDialog::Accepted) return;
  ChangerAcompte(saisie.GetValeur());
}

void CReservationArticle::OnSupprimerDuTicket() {
  m_bSupprimerDuTicket = true;
  OnOK();
}

void CReservationArticle::OnOK() { done(Accepted); }

void CReservationArticle::done(int result) {
  SauverPlacement(m_layout, this);
  CCaisseDialog::done(result);
}
