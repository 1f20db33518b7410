#include "register/payment/CReglementsDlg.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProcess>
#include <QTreeWidget>
#include <cmath>
#include <cstring>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CRaccourcis.h"
#include "business/company/CSociete.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPiece.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "device/CScanner.h"
#include "dict/Piece.h"
#include "framework/dravik/EMessageBoxDlg.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "register/payment/CAttenteTPEDlg.h"
#include "register/payment/CCaisseMessageBox.h"
#include "register/payment/CPartageNoteDlg.h"
#include "register/settings/CRegisterSettings.h"
#include "register/settings/RegisterSettingsNames.h"
#include "register/settings/ScreenSettingsStore.h"
#include "register/till/DevicesCaisse.h"
#include "register/touch/CXTPReportControlCaisse.h"
#include "ui/VirtualKey.h"
#include "ui/layout/GLayoutSettings.h"

namespace {

namespace PieceReglements = dict::Piece;
constexpr const char kPaneReglements[] = "Boîtes de dialogue";
constexpr const char kPaneTicketReglements[] = "Ticket";
constexpr const char kPlacementReglements[] = "ReglementsFO";
constexpr const char kPositionReglements[] = "Position";

CReglementsDlg::CodePostal& CodePostalInstalle() {
  static CReglementsDlg::CodePostal codePostal;
  return codePostal;
}

Chaine MontantAffiche(double valeur, int decimales) {
  Chaine texte;
  texte.Format("%.*f", decimales < 0 ? 0 : decimales, valeur);
  return texte;
}

double DoubleEntete(const CPiece& piece, int offset) {
  return RecordGet<double>(static_cast<const uint8_t*>(piece.GetBuffer()), offset);
}

Chaine TexteChampDlg(const uint8_t* r, int offset, int taille) {
  Chaine texte(reinterpret_cast<const char*>(r + offset),
               static_cast<int>(strnlen(reinterpret_cast<const char*>(r + offset), static_cast<size_t>(taille))));
  texte.TrimRightChar(' ');
  return texte;
}

}  // namespace

void CReglementsDlg::SetCodePostal(CodePostal codePostal) { CodePostalInstalle() = std::move(codePostal); }

CReglementsDlg::CReglementsDlg(CPiece& piece, const Contexte& contexte, QWidget* parent)
    : CCaisseDialog(IDD, parent),
      m_piece(piece),
      m_ctx(contexte),
      m_modele(piece, contexte.settings, this),
      m_titres(std::make_unique<CTitresReglement>(piece, m_modele)),
      m_remisesOuverture(piece) {
  setWindowTitle(QStringLiteral("Règlements"));
  // "Partage": the bill split over this ticket, unless the caller gave one.
  if (!m_ctx.partage)
    m_ctx.partage = [this](QWidget*, std::vector<SReglementPartage>& entrees) {
      CPartageNoteDlg::Contexte partage;
      partage.settings = m_ctx.settings;
      partage.hote = m_ctx.hote;
      return CPartageNoteDlg::Partager(m_piece, partage, entrees);
    };
  m_titres->SetFenetre(this);
  Construire();
}

CReglementsDlg::~CReglementsDlg() {
  if (m_scanner) {
    if (m_scannerAbonne) m_scanner->GetNotifyConnection().Unsubscribe(m_abonnementScanner);
    m_scanner->EnableDataEvents(m_scannerAvant, true);
  }
}

QWidget* CReglementsDlg::GetControle(int id) const { return findChild<QWidget*>(QStringLiteral("ctl%1").arg(id)); }

CHoverButtonEx* CReglementsDlg::Bouton(int id) const {
  return findChild<CHoverButtonEx*>(QStringLiteral("ctl%1").arg(id));
}

// --- construction ---------------------------------------------------------------------

CReglementsDlg::Ligne CReglementsDlg::AjouterLigne(int y, int idLibelle, const char* libelle, int idValeur,
                                                   int idDevise, bool grand, int idTaux, int idPourcent) {
  auto label = [this](int id, const QString& texte, const QRect& place, Qt::Alignment alignement) {
    return LibelleMontant(this, id, texte, place, alignement);
  };
  const int h = grand ? 18 : 10;
  Ligne ligne;
  ligne.libelle = label(idLibelle, ToQString(Chaine(libelle)), Dlu(5, y, grand ? 130 : 110, h), Qt::AlignLeft);
  if (idValeur) ligne.valeur = label(idValeur, QString(), Dlu(grand ? 135 : 200, y, grand ? 115 : 60, h), Qt::AlignRight);
  if (idDevise) ligne.devise = label(idDevise, QString(), Dlu(grand ? 253 : 263, y, 40, h), Qt::AlignLeft);
  if (idTaux) {
    ligne.taux = label(idTaux, QString(), Dlu(120, y, 50, h), Qt::AlignRight);
    ligne.pourcent = label(idPourcent, QStringLiteral("%"), Dlu(172, y, 10, h), Qt::AlignLeft);
  }
  return ligne;
}

CHoverButtonEx* CReglementsDlg::AjouterBouton(int id, const char* legende, const QRect& place,
                                              std::function<void()> action) {
  auto* bouton = new CHoverButtonEx(this);
  bouton->Create(ToQString(Chaine(legende)), id == IDC_TICKET_ECHANGE, place, this, id);
  // The keyboard stays with the dialog: no key goes to a button.
  bouton->setFocusPolicy(Qt::NoFocus);
  connect(bouton, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
  return bouton;
}

void CReglementsDlg::Construire() {
  resize(DluSize(640, 400));
  m_client = AjouterLigne(4, 25718, "Client :", IDC_CLIENT, 0, false);
  m_client.valeur->setGeometry(Dlu(60, 4, 240, 10));
  m_client.valeur->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  m_vendeur = AjouterLigne(15, 26639, "Vendeur :", IDC_VENDEUR, 0, false);
  m_vendeur.valeur->setGeometry(Dlu(60, 15, 240, 10));
  m_vendeur.valeur->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  m_brut = AjouterLigne(30, 25429, "Brut HT", IDC_BRUT_HT, 26022, false);
  m_remiseHT = AjouterLigne(41, 26641, "Remise HT", IDC_REMISE_HT, 26023, false, IDC_TAUX_REMISE_HT, 26652);
  m_netHT = AjouterLigne(52, 26411, "Net HT", IDC_NET_HT, 26024, false);
  m_taxes = AjouterLigne(63, IDC_LIBELLE_TAXES, "Total Taxes", IDC_TAXES, IDC_DEVISE_TAXES, false);
  m_deee = AjouterLigne(74, IDC_LIBELLE_DEEE, "Total DEEE", IDC_DEEE, 26026, false);
  m_mobilier = AjouterLigne(85, IDC_LIBELLE_ECO_MOBILIER, "Total éco-participation sur mobilier", IDC_ECO_MOBILIER,
                            26027, false);
  m_mobilier.libelle->setGeometry(Dlu(5, 85, 190, 10));
  m_remiseTTC = AjouterLigne(96, 26642, "Remise TTC", IDC_REMISE_TTC, 26028, false, IDC_TAUX_REMISE_TTC, 26655);
  m_ttc = AjouterLigne(107, 26640, "Total TTC", IDC_TOTAL_TTC, 26029, false);
  m_net = AjouterLigne(120, IDC_LIBELLE_NET_A_PAYER, "Net à payer", IDC_NET_A_PAYER, 26030, true);
  m_rendu = AjouterLigne(141, IDC_LIBELLE_RENDU, "Rendu monnaie", IDC_RENDU, 26031, true);
  m_rendu.Montrer(false);

  // Headings and the amount being keyed, white on black.
  auto enTete = [this](int id, const char* texte, const QRect& place) {
    auto* l = new QLabel(ToQString(Chaine(texte)), this);
    l->setObjectName(QStringLiteral("ctl%1").arg(id));
    l->setGeometry(place);
    l->setAutoFillBackground(true);
    QPalette palette = l->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(palette);
    return l;
  };
  enTete(26650, " Règlements", Dlu(5, 163, 295, 11));
  enTete(26653, "Remises...", Dlu(310, 258, 325, 11));
  m_affichage = enTete(IDC_SAISIE, "0", Dlu(310, 4, 325, 24));
  m_affichage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  // The list of payments.
  m_liste = new QTreeWidget(this);
  m_liste->setObjectName(QStringLiteral("ctl%1").arg(IDC_LISTE));
  m_liste->setGeometry(Dlu(5, 175, 295, 170));
  m_liste->setColumnCount(4);
  m_liste->setHeaderLabels({QStringLiteral("Mode"), QStringLiteral("Règlement"), QStringLiteral("Commentaire"), QStringLiteral("Montant")});
  m_liste->setRootIsDecorated(false);
  m_liste->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_liste->setFocusPolicy(Qt::NoFocus);
  m_liste->setSortingEnabled(false);
  m_liste->header()->setSectionsMovable(false);
  // The widths of 20, 60, 60 and 50 in that proportion, the label's column
  // taking what the list's width leaves.
  m_liste->header()->setStretchLastSection(false);
  m_liste->header()->setSectionResizeMode(QHeaderView::Fixed);
  m_liste->header()->setSectionResizeMode(1, QHeaderView::Stretch);
  const int unite = (m_liste->width() - 8) / 190;
  m_liste->setColumnWidth(0, 20 * unite);
  m_liste->setColumnWidth(2, 60 * unite);
  m_liste->setColumnWidth(3, 50 * unite);
  m_liste->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
  connect(m_liste, &QTreeWidget::itemSelectionChanged, this, [this] { SelectionListeModifiee(); });

  AjouterBouton(IDC_LIGNE_PRECEDENTE, "<<", Dlu(5, 350, 50, 40),
                [this] { CXTPReportControlCaisse::ReportSelectPreviousRow(m_liste); });
  AjouterBouton(IDC_SUPPRIMER, "Annuler le règlement", Dlu(60, 350, 185, 40), [this] { SupprimerReglements(); });
  AjouterBouton(IDC_LIGNE_SUIVANTE, ">>", Dlu(250, 350, 50, 40),
                [this] { CXTPReportControlCaisse::ReportSelectNextRow(m_liste); });

  // The digits: 7 8 9 / 4 5 6 / 1 2 3 / 0 . Eff, "Reste" and "Calc" beside.
  static const int kChiffres[4][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}, {0, -1, -2}};
  for (int rangee = 0; rangee < 4; ++rangee)
    for (int colonne = 0; colonne < 3; ++colonne) {
      const int chiffre = kChiffres[rangee][colonne];
      const QRect place = Dlu(310 + colonne * 60, 32 + rangee * 34, 56, 31);
      if (chiffre >= 0) {
        const QByteArray legende = QByteArray::number(chiffre);
        AjouterBouton(IDC_CHIFFRE_0 + chiffre, legende.constData(), place, [this, chiffre] { OnChiffre(chiffre); });
      } else if (chiffre == -1) {
        AjouterBouton(IDC_VIRGULE, ".", place, [this] { OnVirgule(); });
      } else {
        AjouterBouton(IDC_EFFACER, "Eff", place, [this] { OnEffacer(); });
      }
    }
  AjouterBouton(IDC_RESTE, "Reste", Dlu(490, 32, 70, 65), [this] { OnReste(); });
  AjouterBouton(IDC_CALC, "Calc", Dlu(490, 100, 70, 31), [this] { OnCalculatrice(); });

  // The payment modes of the page and the page keys.
  for (int i = 0; i < kModesParPage; ++i)
    AjouterBouton(IDC_MODE_1 + i, "", Dlu(310 + i * 82, 172, 78, 40), [this, i] { OnModeReglement(i); });
  AjouterBouton(IDC_PAGE_PRECEDENTE, "<<", Dlu(310, 216, 78, 30), [this] { OnPagePrecedente(); });
  AjouterBouton(IDC_PAGE_SUIVANTE, ">>", Dlu(556, 216, 78, 30), [this] { OnPageSuivante(); });

  // Discounts, offer, vouchers, split.
  AjouterBouton(IDC_REMISE_HT_TAUX, "Rem HT %", Dlu(310, 272, 78, 34),
                [this] { AppliquerRemise(CReglementsModele::Remise::HT); });
  AjouterBouton(IDC_REMISE_TTC_TAUX, "Rem TTC %", Dlu(392, 272, 78, 34),
                [this] { AppliquerRemise(CReglementsModele::Remise::TTC); });
  AjouterBouton(IDC_REMISE_TTC_MONTANT, "Rem TTC", Dlu(474, 272, 78, 34),
                [this] { AppliquerRemise(CReglementsModele::Remise::MontantTTC); });
  AjouterBouton(IDC_OFFRIR, "Offrir le ticket", Dlu(556, 272, 78, 34), [this] { OffrirTicket(); });
  AjouterBouton(IDC_AVOIRS, "Avoirs", Dlu(310, 310, 78, 34), [this] { ChoisirAvoirs(); });
  AjouterBouton(IDC_CHEQUES_CADEAU, "Chèques cadeau", Dlu(392, 310, 78, 34), [this] { ChoisirBons(false); });
  AjouterBouton(IDC_BONS_ACHAT, "Bons d'achats", Dlu(474, 310, 78, 34), [this] { ChoisirBons(true); });
  AjouterBouton(IDC_PARTAGE, "Partage", Dlu(556, 310, 78, 34), [this] { OnPartage(); });

  // The ending keys.
  AjouterBouton(IDC_TICKET_ECHANGE, "Ticket Echange", Dlu(310, 350, 78, 40), [this] { OnTicketEchange(); });
  Bouton(IDC_TICKET_ECHANGE)->SetToggle(true);
  AjouterBouton(IDC_FACTURETTE, "Facturette", Dlu(392, 350, 78, 40), [this] { OnFacturette(); });
  AjouterBouton(1, "Valider", Dlu(474, 350, 78, 40), [this] { OnOK(); });
  AjouterBouton(2, "Annuler", Dlu(556, 350, 78, 40), [this] { OnCancel(); });
}

// --- opening -----------------------------------------------------------------------

void CReglementsDlg::AppliquerAspect() {
  const ERegKey boites = screen_store::PaneKey(kPaneReglements);
  screen_store::LogFont police;
  screen_store::ReadFont(boites, "Bouton Police", police);
  const uint32_t fond1 = screen_store::ReadColour(boites, "Couleur Fond 1", screen_store::kOrange);
  const uint32_t fond2 = screen_store::ReadColour(boites, "Couleur Fond 2", screen_store::kCream);
  const uint32_t saisie = screen_store::ReadColour(boites, "Bouton Couleur", 0xFFFFFF);
  const uint32_t ligne = screen_store::ReadColour(screen_store::PaneKey(kPaneTicketReglements), "Couleur ligne", 0x0986E6);

  const bool avecPolice = police.height != 0 || police.faceName[0] != 0;
  if (avecPolice) {
    const QFont font = screen_store::FontFromLogFont(police);
    m_liste->setFont(font);
    m_liste->header()->setFont(font);
    for (int id : {IDC_VIRGULE, IDC_EFFACER, IDC_RESTE, IDC_CALC, IDC_REMISE_HT_TAUX, IDC_REMISE_TTC_TAUX,
                   IDC_REMISE_TTC_MONTANT, IDC_PAGE_PRECEDENTE, IDC_PAGE_SUIVANTE})
      if (CHoverButtonEx* b = Bouton(id)) b->SetFont(police);
    for (int c = 0; c <= 9; ++c)
      if (CHoverButtonEx* b = Bouton(IDC_CHIFFRE_0 + c)) b->SetFont(police);
  }
  const QColor haut = screen_store::ColorFromRef(fond1), bas = screen_store::ColorFromRef(fond2);
  m_liste->header()->setStyleSheet(
      QStringLiteral("QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2); }")
          .arg(haut.name(), bas.name()));
  QPalette palette = m_liste->palette();
  palette.setColor(QPalette::Highlight, screen_store::ColorFromRef(ligne));
  palette.setColor(QPalette::Inactive, QPalette::Highlight, screen_store::ColorFromRef(ligne));
  m_liste->setPalette(palette);

  QPalette p = m_affichage->palette();
  p.setColor(QPalette::WindowText, screen_store::ColorFromRef(saisie));
  m_affichage->setPalette(p);
  QFont courier(ToQString(screen_store::SubstituteFace("Courier New")));
  courier.setWeight(QFont::Bold);
  courier.setPixelSize(qMax(1, m_affichage->height() - 5));
  m_affichage->setFont(courier);

  QFont grande(ToQString(screen_store::SubstituteFace("Courier New")));
  grande.setWeight(QFont::Bold);
  const int hauteur = QFontInfo(m_net.libelle->font()).pixelSize() > 0 ? QFontInfo(m_net.libelle->font()).pixelSize() : 12;
  grande.setPixelSize(2 * hauteur);
  for (const Ligne* l : {&m_net, &m_rendu})
    for (QLabel* label : {l->libelle, l->valeur, l->devise}) label->setFont(grande);
}

bool CReglementsDlg::OnInitDialog() {
  CCaisseDialog::OnInitDialog();
  for (CHoverButtonEx* bouton : findChildren<CHoverButtonEx*>()) bouton->setFocusPolicy(Qt::NoFocus);
  GLayoutSettings placement(kPlacementReglements);
  placement.RestoreWindowPlacement(this, kPositionReglements);
  AppliquerAspect();

  const Chaine devise = m_modele.m_strDevise;
  Bouton(IDC_REMISE_TTC_MONTANT)->setText(QStringLiteral("Rem TTC ") + ToQString(devise));
  Bouton(IDC_REMISE_TTC_MONTANT)->setToolTip(ToQString(Texte(6925)));
  Bouton(IDC_REMISE_TTC_TAUX)->setToolTip(ToQString(Texte(6906)));
  Bouton(IDC_REMISE_HT_TAUX)->setToolTip(ToQString(Texte(6926)));
  for (const Ligne* l : {&m_brut, &m_remiseHT, &m_netHT, &m_taxes, &m_deee, &m_mobilier, &m_remiseTTC, &m_ttc, &m_net,
                         &m_rendu})
    if (l->devise) l->devise->setText(ToQString(devise));
  m_client.valeur->setText(ToQString(m_modele.m_strClient));
  m_vendeur.valeur->setText(ToQString(m_modele.m_strVendeur));
  AfficherSaisie();
  AfficherModesReglement();

  // The discount values of the document.
  const auto* e = static_cast<const uint8_t*>(m_piece.GetBuffer());
  if (e[PieceReglements::RemiseTTC.offset]) {
    m_dMontantRemiseTTC = RecordGet<double>(e, PieceReglements::MontantRemiseTTC.offset);
    m_dTauxRemiseTTC = RecordGet<double>(e, PieceReglements::TauxRemise.offset);
  } else {
    m_dMontantRemiseHT = RecordGet<double>(e, PieceReglements::MontantRemise.offset) +
                         RecordGet<double>(e, PieceReglements::MontantRemiseSupp.offset);
    const double r1 = RecordGet<double>(e, PieceReglements::TauxRemise.offset);
    const double r2 = RecordGet<double>(e, PieceReglements::TauxRemiseSupp.offset);
    m_dTauxRemiseHT = 100 - (100 - r1) * (100 - r2) / 100;
  }

  m_modele.Initialiser();
  const bool modification = m_modele.IsModification();
  if (modification)
    for (int id : {IDC_REMISE_HT_TAUX, IDC_REMISE_TTC_TAUX, IDC_REMISE_TTC_MONTANT, IDC_SUPPRIMER, IDC_OFFRIR, IDC_AVOIRS,
                   IDC_CHEQUES_CADEAU, IDC_BONS_ACHAT, IDC_VIRGULE, IDC_RESTE, IDC_EFFACER, IDC_CALC, IDC_PARTAGE})
      Bouton(id)->setEnabled(false);
  if (modification)
    for (int c = 0; c <= 9; ++c) Bouton(IDC_CHIFFRE_0 + c)->setEnabled(false);

  // A return takes no voucher; an offered ticket by loyalty pays with none
  // of the modes.
  if (m_piece.CalcNetAPayer() < 0 || RecordGet<double>(e, PieceReglements::NetAPayer.offset) < 0)
    for (int id : {IDC_AVOIRS, IDC_CHEQUES_CADEAU, IDC_BONS_ACHAT}) Bouton(id)->setEnabled(false);

  // The eco-taxes shown only when they count apart.
  m_deee.Montrer(e[PieceReglements::ModeDEEE.offset] != 1 && RecordGet<double>(e, PieceReglements::TotalDEEE.offset) != 0);
  m_mobilier.Montrer(e[PieceReglements::ModeEcoMobilier.offset] != 1 &&
                     RecordGet<double>(e, PieceReglements::TotalEcoMobilier.offset) != 0);

  Bouton(IDC_FACTURETTE)->setVisible(m_ctx.facturePossible);
  Bouton(IDC_TICKET_ECHANGE)->SetCheck(false);
  m_modele.m_bTicketEchange = false;
  Bouton(IDC_PARTAGE)->setVisible(static_cast<bool>(m_ctx.partage));
  Bouton(IDC_CALC)->setVisible(!CommandeCalculatrice(m_ctx.settings).IsEmpty());

  // The scanner's codes come to the dialog.
  if (m_ctx.scanner)
    m_scanner = m_ctx.scanner();
  else if (m_ctx.settings)
    m_scanner = GetScanner(*m_ctx.settings, true);
  if (m_scanner) {
    m_scanner->ClearInput();
    m_scannerAvant = m_scanner->EnableDataEvents(true, true);
    m_abonnementScanner = m_scanner->GetNotifyConnection().Subscribe(
        CTitresReglement::kNotificationCode,
        [this](const SDeviceNotification& n) { OnCodeBarre(static_cast<int>(n.code), n.text); });
    m_scannerAbonne = true;
  }
  Rafraichir();
  return true;
}

// --- the amount being keyed ------------------------------------------------------------

QString CReglementsDlg::GetAffichageSaisie() const { return m_affichage->text(); }

void CReglementsDlg::SaisieModifiee() {
  const int decimales = m_saisie.GetTexte().FindChar('.') < 0 ? -1 : m_saisie.GetNbDecimales();
  double valeur = m_saisie.GetValeur();
  RoundToDecimals(valeur, EAppServices::CurrentDecimals().amounts);
  m_modele.SetSaisie(valeur, decimales);
  AfficherSaisie();
}

void CReglementsDlg::AfficherSaisie() {
  // The model cleared it (a payment added, a discount applied).
  if (m_modele.GetSaisie() == 0 && m_modele.GetDecimalesSaisies() < 0) m_saisie.Effacer();
  // As keyed, the decimals too, before the amount is rounded.
  const int decimales = m_modele.GetDecimalesSaisies();
  const double valeur = m_saisie.GetTexte().IsEmpty() ? m_modele.GetSaisie() : m_saisie.GetValeur();
  m_affichage->setText(ToQString(MontantAffiche(valeur, decimales < 0 ? 0 : qMax(decimales, 1))));
}

void CReglementsDlg::OnChiffre(int chiffre) {
  if (m_modele.IsModification() || chiffre < 0 || chiffre > 9 || m_saisie.GetTexte().GetLength() >= kMaxSaisie) return;
  // A leading zero adds nothing to the amount.
  if (m_saisie.GetTexte() == "0") m_saisie.Effacer();
  m_saisie.Chiffre(chiffre);
  SaisieModifiee();
}

void CReglementsDlg::OnVirgule() {
  if (m_modele.IsModification() || m_saisie.GetTexte().GetLength() >= kMaxSaisie || !m_saisie.Virgule()) return;
  SaisieModifiee();
}

void CReglementsDlg::OnEffacer() {
  m_saisie.Effacer();
  m_modele.Effacer();
  m_affichage->setText(QStringLiteral("0"));
}

void CReglementsDlg::OnReste() {
  if (m_modele.IsModification()) return;
  m_modele.Reste();
  const int decimales = EAppServices::CurrentDecimals().amounts;
  const Chaine texte = MontantAffiche(m_modele.GetSaisie(), decimales);
  m_saisie.Effacer();
  for (int i = 0; i < texte.GetLength(); ++i) m_saisie.AjouterCaractere(texte.GetString()[i]);
  m_modele.SetSaisie(m_modele.GetSaisie(), decimales);
  AfficherSaisie();
}

void CReglementsDlg::OnCalculatrice() { LancerCalculatrice(m_ctx.settings); }

Chaine CReglementsDlg::CommandeCalculatrice(const CRegisterSettings* settings) {
  return settings ? settings->GetText(register_settings::kReglements, kCleCalculatrice) : Chaine();
}

void CReglementsDlg::LancerCalculatrice(const CRegisterSettings* settings) {
  const Chaine commande = CommandeCalculatrice(settings);
  QStringList arguments = QProcess::splitCommand(ToQString(commande));
  if (arguments.isEmpty()) return;
  const QString programme = arguments.takeFirst();
  QProcess::startDetached(programme, arguments);
}

// --- payment modes ----------------------------------------------------------------------

void CReglementsDlg::AfficherModesReglement() {
  if (m_bAffichageModes) return;
  m_bAffichageModes = true;
  // The modes in the order of their code, the page's four and whether one
  // comes after.
  std::vector<std::pair<Chaine, Chaine>> page;
  bool suite = false;
  {
    CModeRegl modes;
    const int debut = m_nPage * kModesParPage;
    int index = 0;
    for (long p = modes.GetFirst(0); p >= 0; p = modes.GetNext(), ++index) {
      if (index < debut) continue;
      if (index >= debut + kModesParPage) {
        suite = true;
        break;
      }
      const auto* m = static_cast<const uint8_t*>(modes.GetBuffer());
      page.emplace_back(TexteChampDlg(m, CModeRegl::kCode, CModeRegl::kTailleCode),
                        TexteChampDlg(m, CModeRegl::kLibelle, CModeRegl::kTailleLibelle));
    }
  }
  m_nEtatPages = m_nPage > 0 ? 2 : 1;
  const ERegKey boites = screen_store::PaneKey(kPaneReglements);
  const bool afficherCode = boites["Afficher Code"].Get(0u) != 0;
  const uint32_t face = screen_store::ReadColour(boites, "Bouton Couleur", screen_store::kOrange);
  const uint32_t texte = screen_store::ReadColour(boites, "Bouton Couleur Police", 0);
  screen_store::LogFont police;
  const bool avecPolice = screen_store::ReadFont(boites, "Bouton Police", police);
  m_codesBoutons.assign(kModesParPage, Chaine());
  for (int i = 0; i < kModesParPage; ++i) {
    CHoverButtonEx* bouton = Bouton(IDC_MODE_1 + i);
    if (avecPolice) bouton->SetFont(police, false);
    bouton->SetTextColor(texte, false);
    bouton->SetFaceColor(face);
    bouton->setToolTip(QString());
    if (i >= static_cast<int>(page.size())) {
      bouton->hide();
      bouton->setText(QString());
      continue;
    }
    const auto& [code, libelle] = page[static_cast<size_t>(i)];
    m_codesBoutons[static_cast<size_t>(i)] = code;
    bouton->setText(ToQString(afficherCode || libelle.IsEmpty() ? code : libelle));
    bouton->setToolTip(ToQString(libelle.IsEmpty() ? code : libelle));
    bouton->show();
  }
  if (!suite) m_nEtatPages = m_nEtatPages == 2 ? 3 : 0;
  Bouton(IDC_PAGE_PRECEDENTE)->setVisible(m_nEtatPages == 2 || m_nEtatPages == 3);
  Bouton(IDC_PAGE_SUIVANTE)->setVisible(m_nEtatPages == 1 || m_nEtatPages == 2);
  m_bAffichageModes = false;
}

void CReglementsDlg::OnPagePrecedente() {
  if (m_nPage > 0) --m_nPage;
  AfficherModesReglement();
}

void CReglementsDlg::OnPageSuivante() {
  if (m_nEtatPages == 1 || m_nEtatPages == 2) ++m_nPage;
  AfficherModesReglement();
}

void CReglementsDlg::OnModeReglement(int bouton) {
  if (bouton < 0 || bouton >= static_cast<int>(m_codesBoutons.size())) return;
  m_modele.AjouterReglement(m_codesBoutons[static_cast<size_t>(bouton)]);
  m_saisie.Effacer();
  Rafraichir();
  if (m_modele.GetResultat()) Terminer(m_modele.GetResultat());
}

// --- guarded operations ---------------------------------------------------------------

bool CReglementsDlg::Autorise(int droit) {
  if (EWistral::HasRight(droit)) return true;
  MessageBoxCaisse(this, Texte(kMsgSansDroit), Chaine(), int(EMessageBoxDlg::kOk) | EMessageBoxDlg::kIconWarning);
  return false;
}

bool CReglementsDlg::MiseEnPage() const { return m_ctx.miseEnPage && m_ctx.miseEnPage(); }

bool CReglementsDlg::SupprimerReglements() {
  // A ticket taken back keeps its payments: the keys whose buttons are off
  // do nothing from the keyboard either.
  if (m_modele.IsModification() || !Autorise(kDroitSupprimer)) return true;
  m_modele.SupprimerReglements();
  Rafraichir();
  return true;
}

bool CReglementsDlg::ChoisirAvoirs() {
  if (m_modele.IsModification() || !Autorise(kDroitTitres)) return true;
  if (!MiseEnPage() && m_titres->ChoisirAvoirs()) m_saisie.Effacer();
  Rafraichir();
  return true;
}

bool CReglementsDlg::ChoisirBons(bool bons) {
  if (m_modele.IsModification() || !Autorise(kDroitTitres)) return true;
  if (!MiseEnPage() && m_titres->ChoisirBons(bons)) m_saisie.Effacer();
  Rafraichir();
  return true;
}

bool CReglementsDlg::AppliquerRemise(CReglementsModele::Remise remise) {
  if (m_modele.IsModification()) return true;
  if (remise == CReglementsModele::Remise::HT && !Autorise(kDroitRemiseHT)) return true;
  m_modele.AppliquerRemise(remise);
  m_saisie.Effacer();
  if (remise == CReglementsModele::Remise::HT) {
    m_dTauxRemiseHT = m_modele.GetTauxRemiseHT();
    m_dMontantRemiseHT = m_modele.GetMontantRemiseHT();
    m_dTauxRemiseTTC = m_dMontantRemiseTTC = 0;
  } else {
    m_dTauxRemiseTTC = m_modele.GetTauxRemiseTTC();
    m_dMontantRemiseTTC = m_modele.GetMontantRemiseTTC();
    m_dTauxRemiseHT = m_dMontantRemiseHT = 0;
  }
  Rafraichir();
  return true;
}

bool CReglementsDlg::OffrirTicket() {
  if (m_modele.IsModification() || !Autorise(kDroitOffrir)) return true;
  if (m_modele.OffrirTicket() != 0) Terminer(m_modele.GetResultat());
  return true;
}

void CReglementsDlg::OnPartage() {
  if (!m_ctx.partage || m_modele.IsModification() || !m_modele.GetReglements().empty()) return;
  std::vector<SReglementPartage> entrees;
  if (!m_ctx.partage(this, entrees)) return;
  m_modele.AjouterReglementsPartage(entrees);
  m_saisie.Effacer();
  Rafraichir();
}

void CReglementsDlg::OnTicketEchange() { m_modele.m_bTicketEchange = !m_modele.m_bTicketEchange; }

// --- ending -----------------------------------------------------------------------------

void CReglementsDlg::Terminer(int resultat) {
  if (m_bTermine || resultat == 0) return;
  m_bTermine = true;
  done(resultat);
}

void CReglementsDlg::OnOK() {
  const int resultat = m_modele.Valider(false);
  Rafraichir();
  Terminer(resultat);
}

void CReglementsDlg::OnFacturette() {
  const int resultat = m_modele.Valider(true);
  Rafraichir();
  Terminer(resultat);
}

void CReglementsDlg::OnCancel() {
  m_modele.Annuler();
  // Nothing keyed here stays on the ticket.
  if (!m_modele.IsModification()) m_remisesOuverture.Restaurer(m_piece);
  Terminer(CReglementsModele::kAnnule);
}

void CReglementsDlg::done(int resultat) {
  if (!m_bTermine) {
    // Closed by the window (Escape, the window manager): as "Annuler".
    if (resultat != CReglementsModele::kValide && resultat != CReglementsModele::kFacturette) {
      OnCancel();
      return;
    }
    m_bTermine = true;
  }
  GLayoutSettings placement(kPlacementReglements);
  placement.SaveWindowPlacement(this, kPositionReglements);
  if (m_scanner && m_scannerAbonne) {
    m_scanner->GetNotifyConnection().Unsubscribe(m_abonnementScanner);
    m_scannerAbonne = false;
  }
  CCaisseDialog::done(resultat);
}

// --- keyboard and function keys -------------------------------------------------------------

bool CReglementsDlg::TraiterTouche(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Backspace:
      OnEffacer();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      const double valeur = m_modele.GetSaisie();
      const bool numero =
          !m_modele.IsModification() && valeur > 0 && valeur == std::floor(valeur) && valeur < 1e10;
      if (numero) {
        m_titres->AjouterTitreParNumero(static_cast<int64_t>(valeur));
        OnEffacer();
        Rafraichir();
      } else {
        OnEffacer();
        OnOK();
      }
      return true;
    }
    case Qt::Key_Space:
      return true;
    case Qt::Key_Left:
    case Qt::Key_Up:
      CXTPReportControlCaisse::ReportSelectPreviousRow(m_liste);
      return true;
    case Qt::Key_Right:
    case Qt::Key_Down:
      CXTPReportControlCaisse::ReportSelectNextRow(m_liste);
      return true;
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
      return false;
    default:
      break;
  }
  // A shortcut of the register first, then the characters of an amount.
  const int32_t cle = VirtualKey::FromQt(event->key(), event->modifiers());
  if (cle != 0) {
    CRaccourcis raccourcis;
    if (raccourcis.GetEqual(0, &cle, sizeof cle) >= 0) {
      const int type = static_cast<const uint8_t*>(raccourcis.GetBuffer())[CRaccourcis::kType];
      raccourcis.Unlock();
      return ExecuterFonction(type);
    }
  }
  const QString texte = event->text();
  if (texte.size() == 1) {
    const QChar c = texte.front();
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
      OnChiffre(c.digitValue());
      return true;
    }
    if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
      OnVirgule();
      return true;
    }
  }
  return false;
}

void CReglementsDlg::keyPressEvent(QKeyEvent* event) {
  if (TraiterTouche(event)) {
    event->accept();
    return;
  }
  CCaisseDialog::keyPressEvent(event);
}

Chaine CReglementsDlg::ModeTouche(int fonction) const {
  if (m_ctx.modeTouche) return m_ctx.modeTouche(fonction);
  const uint8_t nature = fonction == kFonctionMode1   ? CModeRegl::natCarte
                         : fonction == kFonctionMode2 ? CModeRegl::natCheque
                                                      : CModeRegl::natEspeces;
  CModeRegl modes;
  for (long p = modes.GetFirst(0); p >= 0; p = modes.GetNext()) {
    const auto* m = static_cast<const uint8_t*>(modes.GetBuffer());
    if (m[CModeRegl::kNature] == nature) return TexteChampDlg(m, CModeRegl::kCode, CModeRegl::kTailleCode);
  }
  return Chaine();
}

bool CReglementsDlg::ExecuterFonction(int type) {
  if (m_modele.IsModification() && m_modele.IsReglementsModifiables()) return false;
  switch (type) {
    case kFonctionSupprimer:
      return SupprimerReglements();
    case kFonctionAvoirs:
      return ChoisirAvoirs();
    case kFonctionOffrir:
      return OffrirTicket();
    case kFonctionMode1:
    case kFonctionMode2:
    case kFonctionMode3: {
      const Chaine code = ModeTouche(type);
      if (code.IsEmpty()) return false;
      m_modele.AjouterReglement(code);
      m_saisie.Effacer();
      Rafraichir();
      if (m_modele.GetResultat()) Terminer(m_modele.GetResultat());
      return true;
    }
    case kFonctionChequesCadeau:
      return ChoisirBons(false);
    case kFonctionBonsAchat:
      return ChoisirBons(true);
    case kFonctionRemiseHT:
      return AppliquerRemise(CReglementsModele::Remise::HT);
    default:
      return false;
  }
}

void CReglementsDlg::OnCodeBarre(int notification, const Chaine& code) {
  if (m_bTermine || m_modele.IsModification()) return;
  if (m_titres->OnCodeBarre(notification, code)) {
    m_saisie.Effacer();
    Rafraichir();
  }
}

// --- display ---------------------------------------------------------------------------

void CReglementsDlg::Colorer(const Ligne& ligne, double montant) {
  const QColor couleur = QColor::fromRgb(QRgb(CSociete::GetCouleurMontant(montant)));
  for (QLabel* l : {ligne.libelle, ligne.valeur, ligne.devise}) {
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, couleur);
    l->setPalette(palette);
  }
}

void CReglementsDlg::MAJAffichageTotaux() {
  const int decMontant = EAppServices::CurrentDecimals().amounts;
  const int decTaux = EAppServices::CurrentDecimals().rates;
  auto montrer = [&](const Ligne& ligne, double valeur) {
    if (ligne.valeur) ligne.valeur->setText(ToQString(MontantAffiche(valeur, decMontant)));
  };
  const auto* e = static_cast<const uint8_t*>(m_piece.GetBuffer());
  montrer(m_brut, DoubleEntete(m_piece, PieceReglements::TotalHTBrut.offset));
  montrer(m_netHT, DoubleEntete(m_piece, PieceReglements::TotalHTNet.offset));
  montrer(m_taxes, DoubleEntete(m_piece, PieceReglements::TotalTaxes.offset));
  montrer(m_deee, DoubleEntete(m_piece, PieceReglements::TotalDEEE.offset));
  montrer(m_mobilier, DoubleEntete(m_piece, PieceReglements::TotalEcoMobilier.offset));
  montrer(m_net, m_modele.GetResteAPayer());
  montrer(m_rendu, m_modele.GetRenduMonnaie());
  montrer(m_remiseHT, m_dMontantRemiseHT);
  m_remiseHT.taux->setText(ToQString(MontantAffiche(m_dTauxRemiseHT, decTaux)));
  montrer(m_remiseTTC, m_dMontantRemiseTTC);
  m_remiseTTC.taux->setText(ToQString(MontantAffiche(m_dTauxRemiseTTC, decTaux)));

  m_remiseHT.Montrer(false);
  m_remiseTTC.Montrer(false);
  const bool remiseTTC = e[PieceReglements::RemiseTTC.offset] != 0;
  double totalTTC = DoubleEntete(m_piece, PieceReglements::TotalTTCBrut.offset);
  if (m_dMontantRemiseTTC != 0 && remiseTTC) {
    m_remiseTTC.Montrer(true);
  } else if (m_dMontantRemiseHT != 0 && !remiseTTC) {
    m_remiseHT.Montrer(true);
    totalTTC = DoubleEntete(m_piece, PieceReglements::NetAPayer.offset);
  }
  montrer(m_ttc, totalTTC);
  m_net.libelle->show();
  m_net.valeur->show();
  m_net.devise->setVisible(m_modele.GetResteAPayer() != 0);
  // A ticket without taxes keeps the value alone.
  const bool taxes = DoubleEntete(m_piece, PieceReglements::TotalTaxes.offset) != 0;
  m_taxes.valeur->show();
  m_taxes.libelle->setVisible(taxes);
  m_taxes.devise->setVisible(taxes);
  m_rendu.Montrer(m_modele.IsRenduVisible());
  Colorer(m_net, m_modele.GetResteAPayer());
  Colorer(m_rendu, -m_modele.GetRenduMonnaie());
}

void CReglementsDlg::RemplirListe() {
  m_bRemplissage = true;
  m_liste->clear();
  for (const CReglementRecord& ligne : m_modele.GetReglements()) {
    auto* item = new QTreeWidgetItem(m_liste);
    item->setText(0, ToQString(ligne.m_strCode));
    item->setText(1, ToQString(ligne.m_strLibelle));
    item->setText(2, ToQString(ligne.m_strCommentaire));
    item->setText(3, ToQString(ligne.TexteMontant()));
    item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
  }
  for (int index : m_modele.GetSelection())
    if (QTreeWidgetItem* item = m_liste->topLevelItem(index)) item->setSelected(true);
  if (!m_modele.GetSelection().empty())
    if (QTreeWidgetItem* item = m_liste->topLevelItem(m_modele.GetSelection().back()))
      m_liste->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
  m_bRemplissage = false;
}

void CReglementsDlg::SelectionListeModifiee() {
  if (m_bRemplissage) return;
  std::vector<int> lignes;
  for (QTreeWidgetItem* item : m_liste->selectedItems()) lignes.push_back(m_liste->indexOfTopLevelItem(item));
  m_modele.Selectionner(lignes);
  ActiverTouches();
}

void CReglementsDlg::ActiverTouches() {
  const bool modification = m_modele.IsModification();
  Bouton(IDC_OFFRIR)->setEnabled(!modification && m_modele.IsOffrirActif() && m_modele.GetReglements().empty());
  Bouton(IDC_PARTAGE)->setEnabled(!modification && m_modele.GetReglements().empty());
  if (!modification) Bouton(IDC_SUPPRIMER)->setEnabled(true);
  bool modes = m_modele.IsBoutonsModesActifs();
  const auto* e = static_cast<const uint8_t*>(m_piece.GetBuffer());
  if (GenreFidelite() == 3 && RecordGet<double>(e, PieceReglements::TotalTTCBrut.offset) <
                                  RecordGet<double>(e, PieceReglements::MontantRemiseTTC.offset))
    modes = false;
  for (int i = 0; i < kModesParPage; ++i) Bouton(IDC_MODE_1 + i)->setEnabled(modes);
}

void CReglementsDlg::Rafraichir() {
  RemplirListe();
  MAJAffichageTotaux();
  ActiverTouches();
  AfficherSaisie();
}

// --- the host: the sale screen's, and the dialog's own ---------------------------------------

bool CReglementsDlg::IsTicketRepris() { return m_ctx.hote ? m_ctx.hote->IsTicketRepris() : false; }
bool CReglementsDlg::IsModeFormation() { return m_ctx.hote ? m_ctx.hote->IsModeFormation() : false; }
Chaine CReglementsDlg::CodeClient() { return m_ctx.hote ? m_ctx.hote->CodeClient() : Chaine(); }
int CReglementsDlg::GenreFidelite() { return m_ctx.hote ? m_ctx.hote->GenreFidelite() : 0; }
void CReglementsDlg::AbandonnerFidelite() {
  if (m_ctx.hote) m_ctx.hote->AbandonnerFidelite();
}

int CReglementsDlg::AutoriserCarte(double montant, int caisse) {
  return AttendreCarte(m_ctx.terminal, m_ctx.settings, montant, caisse, this);
}

int CReglementsDlg::AttendreCarte(const std::function<CCreditAuthorizationTerminal*()>& source,
                                  const CRegisterSettings* settings, double montant, int caisse, QWidget* parent) {
  CCreditAuthorizationTerminal* terminal = nullptr;
  if (source)
    terminal = source();
  else if (settings)
    terminal = GetCreditAuthorizationTerminal(*settings, true);
  if (!terminal) return kSansTerminal;
  CAttenteTPEDlg attente(montant, static_cast<uint16_t>(caisse), terminal, parent);
  return attente.exec();
}

bool CReglementsDlg::ChoisirClientEnCompte(Chaine& code, const CRegisterSettings* settings) {
  return m_ctx.hote ? m_ctx.hote->ChoisirClientEnCompte(code, settings)
                    : IReglementsHote::ChoisirClientEnCompte(code, settings);
}

bool CReglementsDlg::ChangerClient(const std::vector<uint8_t>& client) {
  return m_ctx.hote ? m_ctx.hote->ChangerClient(client) : false;
}

void CReglementsDlg::DemanderCodePostal() {
  if (!m_ctx.settings || !m_ctx.settings->GetCodePostalVente()) return;
  const auto* e = static_cast<const uint8_t*>(m_piece.GetBuffer());
  const Chaine client = TexteChampDlg(e, CPiece::kCodeTiers, CPiece::kTailleCodeTiers);
  Chaine defaut = m_ctx.settings->GetClientParDefaut();
  defaut.TrimRightChar(' ');
  if (client != defaut && e[PieceReglements::ReponseCP.offset] != 0) return;
  const CodePostal& codePostal = m_ctx.codePostal ? m_ctx.codePostal : CodePostalInstalle();
  if (codePostal) codePostal(this, client);
}

bool CReglementsDlg::ChoisirNatureOffre(int& nature) {
  if (m_ctx.natureOffre) return m_ctx.natureOffre(nature);
  return m_ctx.hote ? m_ctx.hote->ChoisirNatureOffre(nature) : false;
}

bool CReglementsDlg::OffrirTicket(int nature) { return m_ctx.hote ? m_ctx.hote->OffrirTicket(nature) : false; }

void CReglementsDlg::LibererBon(const CReglementRecord& ligne) {
  m_titres->Liberer(ligne);
  if (m_ctx.hote) m_ctx.hote->LibererBon(ligne);
}

void CReglementsDlg::AfficherTotal() {
  if (m_ctx.hote) m_ctx.hote->AfficherTotal();
}

void CReglementsDlg::AfficherTotalAfficheur() {
  if (m_ctx.hote) m_ctx.hote->AfficherTotalAfficheur();
}

void CReglementsDlg::AfficherReglement(const CReglementRecord& ligne, double rendu) {
  if (m_ctx.hote) m_ctx.hote->AfficherReglement(ligne, rendu);
}

CCashDro* CReglementsDlg::GetCashDro() { return m_ctx.hote ? m_ctx.hote->GetCashDro() : nullptr; }

double CReglementsDlg::EspecesEnCaisse() {
  return m_ctx.hote ? m_ctx.hote->EspecesEnCaisse() : IReglementsHote::EspecesEnCaisse();
}
