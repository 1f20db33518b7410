#include "register/payment/CReglerTicketAvance.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CModeRegl.h"
#include "business/parties/CBonAchats.h"
#include "data/Rounding.h"
#include "framework/orvasse/EDate.h"
#include "framework/qt/QtText.h"
#include "register/payment/CReglerTicket.h"
#include "register/payment/CSaisieReglementsModele.h"
#include "register/screen/lists/CBrowseDlgCaisse.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/controls/CDateEdit.h"

namespace {

QString MontantAvance(double montant) {
  return ToQString(FormatAmount(montant, CSaisieReglementsModele::Decimales(), false));
}

}  // namespace

CReglerTicketAvance::CReglerTicketAvance(CSaisieReglementsModele& vue, QWidget* parent, IReglementsHote* hote)
    : GDialog(IDD, parent), m_modele(vue, hote), m_vue(vue) {
  setWindowTitle(QStringLiteral("R\u00E8glements multiples"));
  m_excedent = [](QWidget* p, CReglerTicketAvanceModele::Excedent& choix) {
    CReglerTicketExcedent question(p);
    if (question.exec() != QDialog::Accepted) return false;
    choix = question.IsAvoir() ? CReglerTicketAvanceModele::Excedent::avoir : CReglerTicketAvanceModele::Excedent::conserver;
    return true;
  };
  const auto bouton = [this](int id, const QString& texte) {
    auto* b = new QPushButton(texte, this);
    b->setObjectName(QStringLiteral("ctl%1").arg(id));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  const auto libelle = [this](int id) {
    auto* l = new QLabel(this);
    l->setObjectName(QStringLiteral("ctl%1").arg(id));
    return l;
  };
  auto* principal = new QVBoxLayout(this);
  auto* entete = new QGridLayout;
  entete->addWidget(libelle(IDC_NOM), 0, 0, 1, 2);
  entete->addWidget(new QLabel(QStringLiteral("Total des tickets \u00E0 r\u00E9gler :"), this), 1, 0);
  m_total = libelle(IDC_TOTAL);
  entete->addWidget(m_total, 1, 1, Qt::AlignRight);
  entete->addWidget(new QLabel(QStringLiteral("Total r\u00E8glements :"), this), 2, 0);
  m_reglements = libelle(IDC_REGLEMENTS);
  entete->addWidget(m_reglements, 2, 1, Qt::AlignRight);
  entete->addWidget(new QLabel(QStringLiteral("Reste \u00E0 r\u00E9gler :"), this), 3, 0);
  m_reste = libelle(IDC_RESTE);
  entete->addWidget(m_reste, 3, 1, Qt::AlignRight);
  entete->addWidget(new QLabel(QStringLiteral("&Date du r\u00E8glement :"), this), 4, 0);
  m_date = new CDateEdit(IDC_DATE, this);
  entete->addWidget(m_date, 4, 1);
  principal->addLayout(entete);

  m_liste = new QTreeWidget(this);
  m_liste->setObjectName(QStringLiteral("ctl%1").arg(IDC_LISTE));
  m_liste->setRootIsDecorated(false);
  m_liste->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_liste->setHeaderLabels({QStringLiteral("Date"), QStringLiteral("Mode"), QStringLiteral("Montant"),
                            QStringLiteral("Commentaire")});
  for (auto [colonne, largeur] : {std::pair{0, 100}, {1, 120}, {2, 80}, {3, 200}}) m_liste->setColumnWidth(colonne, largeur);
  m_liste->installEventFilter(this);
  principal->addWidget(m_liste);
  auto* navigation = new QHBoxLayout;
  auto* precedente = bouton(IDC_LIGNE_PRECEDENTE, QStringLiteral("<<"));
  auto* suivante = bouton(IDC_LIGNE_SUIVANTE, QStringLiteral(">>"));
  auto* annulerLigne = bouton(IDC_ANNULER_LIGNE, QStringLiteral("Annuler le r\u00E8glement"));
  navigation->addWidget(precedente);
  navigation->addWidget(suivante);
  navigation->addStretch();
  navigation->addWidget(annulerLigne);
  principal->addLayout(navigation);
  connect(precedente, &QPushButton::clicked, this, [this] {
    m_liste->setCurrentItem(m_liste->itemAbove(m_liste->currentItem()));
    Actualiser();
  });
  connect(suivante, &QPushButton::clicked, this, [this] {
    m_liste->setCurrentItem(m_liste->itemBelow(m_liste->currentItem()));
    Actualiser();
  });
  connect(annulerLigne, &QPushButton::clicked, this, [this] {
    m_modele.AnnulerLigne(m_liste->indexOfTopLevelItem(m_liste->currentItem()));
    Actualiser();
  });

  auto* bas = new QHBoxLayout;
  auto* pave = new QGridLayout;
  m_saisie = libelle(IDC_SAISIE);
  m_saisie->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  m_saisie->setStyleSheet(QStringLiteral("QLabel { background: white; color: black; border: 1px solid black; "
                                         "font-family: 'Courier New'; font-weight: bold; }"));
  pave->addWidget(m_saisie, 0, 0, 1, 3);
  for (int chiffre = 0; chiffre <= 9; ++chiffre) {
    auto* b = bouton(IDC_ZERO + chiffre, QString::number(chiffre));
    const int ligne = chiffre == 0 ? 4 : 3 - (chiffre - 1) / 3, colonne = chiffre == 0 ? 0 : (chiffre - 1) % 3;
    pave->addWidget(b, ligne, colonne);
    connect(b, &QPushButton::clicked, this, [this, chiffre] {
      m_modele.Chiffre(chiffre);
      Actualiser();
    });
  }
  const std::pair<int, QString> touches[] = {
      {IDC_POINT, QStringLiteral(".")}, {IDC_EFF, QStringLiteral("Eff")}, {IDC_RESTE_SAISIE, QStringLiteral("Reste")}};
  for (int i = 0; i < 3; ++i) {
    auto* b = bouton(touches[i].first, touches[i].second);
    pave->addWidget(b, i == 2 ? 5 : 4, i == 2 ? 0 : i + 1, 1, i == 2 ? 3 : 1);
    connect(b, &QPushButton::clicked, this, [this, id = touches[i].first] {
      if (id == IDC_POINT) m_modele.Point();
      if (id == IDC_EFF) m_modele.Effacer();
      if (id == IDC_RESTE_SAISIE) {
        m_modele.SetDate(m_date->GetDate().GetSDate());
        m_modele.Reste();
      }
      Actualiser();
    });
  }
  bas->addLayout(pave);
  auto* droite = new QVBoxLayout;
  droite->addWidget(new QLabel(QStringLiteral(" R\u00E8glements"), this));
  for (int i = 0; i < kModesParPage; ++i) {
    m_modes[i] = bouton(IDC_MODE1 + i, QString());
    droite->addWidget(m_modes[i]);
    connect(m_modes[i], &QPushButton::clicked, this, [this, i] {
      m_modele.SetDate(m_date->GetDate().GetSDate());
      m_modele.AjouterMode(m_codes[i]);
      Actualiser();
    });
  }
  auto* pages = new QHBoxLayout;
  auto* modesPrecedents = bouton(IDC_MODES_PRECEDENTS, QStringLiteral("<<"));
  auto* modesSuivants = bouton(IDC_MODES_SUIVANTS, QStringLiteral(">>"));
  pages->addWidget(modesPrecedents);
  pages->addWidget(modesSuivants);
  droite->addLayout(pages);
  connect(modesPrecedents, &QPushButton::clicked, this, [this] {
    --m_page;
    RemplirModes();
  });
  connect(modesSuivants, &QPushButton::clicked, this, [this] {
    ++m_page;
    RemplirModes();
  });
  for (auto [id, texte] : {std::pair{IDC_AVOIRS, QStringLiteral("Avoirs")},
                           {IDC_CHEQUES_CADEAU, QStringLiteral("Ch\u00E8ques cadeau")},
                           {IDC_BONS_ACHAT, QStringLiteral("Bons d'achats")}}) {
    auto* b = bouton(id, texte);
    droite->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, id = id] { Choisir(id); });
  }
  bas->addLayout(droite);
  principal->addLayout(bas);
  auto* fin = new QHBoxLayout;
  fin->addStretch();
  auto* valider = bouton(1, QStringLiteral("Valider"));
  auto* annuler = bouton(2, QStringLiteral("Annuler"));
  fin->addWidget(valider);
  fin->addWidget(annuler);
  principal->addLayout(fin);
  connect(valider, &QPushButton::clicked, this, &QDialog::accept);
  connect(annuler, &QPushButton::clicked, this, &QDialog::reject);

  CModeRegl modes;
  for (long pos = modes.GetFirst(0); pos >= 0; pos = modes.GetNext())
    m_tousModes.emplace_back(reinterpret_cast<const char*>(static_cast<const uint8_t*>(modes.GetBuffer()) + CModeRegl::kCode),
                             CModeRegl::kTailleCode, true);
}

CReglerTicketAvance::~CReglerTicketAvance() = default;

QPushButton* CReglerTicketAvance::Bouton(int id) const {
  return findChild<QPushButton*>(QStringLiteral("ctl%1").arg(id));
}

bool CReglerTicketAvance::OnInitDialog() {
  EDate aujourdhui;
  aujourdhui.Today();
  m_date->SetDate(aujourdhui);
  m_modele.SetDate(aujourdhui.GetSDate());
  findChild<QLabel*>(QStringLiteral("ctl%1").arg(IDC_NOM))->setText(ToQString(m_vue.GetTitre()));
  m_total->setText(MontantAvance(m_vue.GetTotalSelection()));
  RemplirModes();
  Actualiser();
  m_liste->setFocus();
  return GDialog::OnInitDialog();
}

void CReglerTicketAvance::RemplirModes() {
  const int pages = std::max(1, static_cast<int>((m_tousModes.size() + kModesParPage - 1) / kModesParPage));
  m_page = std::clamp(m_page, 0, pages - 1);
  CModeRegl modes;
  for (int i = 0; i < kModesParPage; ++i) {
    const size_t n = static_cast<size_t>(m_page * kModesParPage + i);
    m_codes[i] = n < m_tousModes.size() ? m_tousModes[n] : Chaine();
    QString texte;
    if (!m_codes[i].IsEmpty() && modes.GetEqual(0, m_codes[i].GetString(), m_codes[i].GetLength()) >= 0) {
      const Chaine l(reinterpret_cast<const char*>(static_cast<const uint8_t*>(modes.GetBuffer()) + CModeRegl::kLibelle),
                     CModeRegl::kTailleLibelle, true);
      texte = ToQString(l.IsEmpty() ? m_codes[i] : l);
    }
    m_modes[i]->setText(texte);
    m_modes[i]->setVisible(!m_codes[i].IsEmpty());
  }
  Bouton(IDC_MODES_PRECEDENTS)->setVisible(m_page > 0);
  Bouton(IDC_MODES_SUIVANTS)->setVisible(m_page + 1 < pages);
}

void CReglerTicketAvance::Choisir(int id) {
  const bool avoirs = id == IDC_AVOIRS;
  const uint8_t type = id == IDC_BONS_ACHAT ? CBonAchats::kBonAchat : CBonAchats::kChequeCadeau;
  CBrowseDlgCaisse liste(avoirs ? CBrowseDlgCaisse::kTableAvoirs : CBrowseDlgCaisse::kTableBonsAchat, this);
  if (avoirs)
    liste.SetFiltre(0, CAvoirs::kFiltreEmis);
  else
    liste.SetFiltre(type, CBonAchats::kFiltrePayables);
  if (id != IDC_CHEQUES_CADEAU) liste.SetRechercheInitiale(m_vue.GetCodeClient());
  if (liste.exec() != QDialog::Accepted || !liste.GetTable()) return;
  // Every record chosen, in the order of the selection; the current one
  // when the grid has none selected.
  EDataTable* table = liste.GetTable();
  std::vector<long> positions;
  if (CGridCtrl* grille = liste.GetGrid()) {
    grille->GetSelectedRows();
    positions.assign(grille->m_SelectedPositions.begin(), grille->m_SelectedPositions.end());
  }
  std::vector<uint32_t> numerosAvoirs;
  std::vector<int32_t> numerosBons;
  const auto prendre = [&](const uint8_t* r) {
    if (avoirs)
      numerosAvoirs.push_back(RecordGet<uint32_t>(r, CAvoirs::kNumAvoir));
    else
      numerosBons.push_back(RecordGet<int32_t>(r, CBonAchats::kNumBon));
  };
  if (positions.empty()) {
    if (table->GetBuffer()) prendre(static_cast<const uint8_t*>(table->GetBuffer()));
  } else {
    for (long p : positions)
      if (p >= 0 && table->RePos(p) >= 0) prendre(static_cast<const uint8_t*>(table->GetBuffer()));
  }
  m_modele.SetDate(m_date->GetDate().GetSDate());
  if (avoirs)
    m_modele.AjouterAvoirs(numerosAvoirs);
  else
    m_modele.AjouterBons(type, numerosBons);
  Actualiser();
}

void CReglerTicketAvance::Actualiser() {
  m_saisie->setText(ToQString(m_modele.GetTexteSaisie()));
  m_reglements->setText(MontantAvance(m_modele.GetTotalReglements()));
  m_reste->setText(MontantAvance(m_modele.GetResteARegler()));
  const auto& lignes = m_modele.GetLignes();
  const int courante = std::min(m_liste->indexOfTopLevelItem(m_liste->currentItem()), static_cast<int>(lignes.size()) - 1);
  const bool ajoutee = m_liste->topLevelItemCount() < static_cast<int>(lignes.size());
  m_liste->clear();
  for (const SReglementAvance& l : lignes)
    m_liste->addTopLevelItem(new QTreeWidgetItem({ToQString(EDate(l.date).DateToString(EDate::formatFull)), ToQString(l.texte),
                                                  MontantAvance(l.montant), ToQString(l.commentaire)}));
  const int n = static_cast<int>(lignes.size());
  const int choisie = ajoutee ? n - 1 : std::max(0, courante);
  if (n > 0) m_liste->setCurrentItem(m_liste->topLevelItem(choisie));
  Bouton(IDC_LIGNE_PRECEDENTE)->setEnabled(n > 0 && choisie > 0);
  Bouton(IDC_LIGNE_SUIVANTE)->setEnabled(n > 0 && choisie + 1 < n);
  Bouton(IDC_ANNULER_LIGNE)->setEnabled(n > 0);
  const bool actifs = m_modele.IsBoutonsActifs();
  for (auto* b : m_modes) b->setEnabled(actifs);
  for (int id : {IDC_AVOIRS, IDC_CHEQUES_CADEAU, IDC_BONS_ACHAT, IDC_MODES_PRECEDENTS, IDC_MODES_SUIVANTS})
    Bouton(id)->setEnabled(actifs);
}

void CReglerTicketAvance::OnOK() {
  if (m_modele.GetLignes().empty()) {
    OnCancel();
    return;
  }
  auto choix = CReglerTicketAvanceModele::Excedent::conserver;
  if (m_modele.IsExcedent() && !m_excedent(this, choix)) return;
  if (!m_modele.Valider(choix)) return;
  GDialog::OnOK();
}

void CReglerTicketAvance::OnCancel() {
  m_modele.AnnulerTout();
  GDialog::OnCancel();
}

void CReglerTicketAvance::keyPressEvent(QKeyEvent* event) {
  if (!Touche(event)) GDialog::keyPressEvent(event);
}

bool CReglerTicketAvance::eventFilter(QObject* objet, QEvent* event) {
  if (objet == m_liste && event->type() == QEvent::KeyPress && Touche(static_cast<QKeyEvent*>(event))) return true;
  return GDialog::eventFilter(objet, event);
}

bool CReglerTicketAvance::Touche(QKeyEvent* event) {
  // The date picker keeps its own keys.
  if (m_date->hasFocus() || m_date->isAncestorOf(focusWidget())) return false;
  const QString texte = event->text();
  const auto cliquer = [this](int id) {
    if (!Bouton(id)->isEnabled()) return false;
    Bouton(id)->click();
    return true;
  };
  if (texte.size() == 1 && texte[0].isDigit()) {
    m_modele.Chiffre(texte[0].digitValue());
  } else if (texte == QStringLiteral(".") || texte == QStringLiteral(",")) {
    m_modele.Point();
  } else if (event->key() == Qt::Key_Backspace) {
    m_modele.Effacer();
  } else if (event->key() == Qt::Key_Space) {
    return true;
  } else if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Up) {
    return cliquer(IDC_LIGNE_PRECEDENTE);
  } else if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Down) {
    return cliquer(IDC_LIGNE_SUIVANTE);
  } else if (event->key() == Qt::Key_Delete) {
    return cliquer(IDC_ANNULER_LIGNE);
  } else {
    return false;
  }
  Actualiser();
  return true;
}
