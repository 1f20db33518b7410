#include "register/till/CDeclarationMontantsEnCaisse.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CIDCaisse.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/IDCaisse.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "register/till/CComptageCaisse.h"
#include "register/till/GEdit.h"

namespace {

// The kinds, with the labels of their edits and the names the warning
// lists.
constexpr const char16_t* kLibelles[MontantsCaisse::kNombre] = {
    u"Esp\u00E8ces", u"Ch\u00E8ques", u"Cartes bancaires", u"Tickets-restaurant", u"Ch\u00E8ques-vacances"};
constexpr unsigned kNoms[MontantsCaisse::kNombre] = {5208, 5206, 5207, 4195, 7130};

int DecimalesDeclarationMontantsEnCaisse() { return EAppServices::CurrentDecimals().amounts; }

double ArrondiDeclarationMontantsEnCaisse(double valeur) {
  RoundToDecimals(valeur, DecimalesDeclarationMontantsEnCaisse());
  return valeur;
}

Chaine NomCaisse(const Chaine& numero) {
  CIDCaisse caisses;
  char cle[CIDCaisse::kNumCaisseSize] = {};
  std::memcpy(cle, numero.GetString(), std::min<int>(numero.GetLength(), CIDCaisse::kNumCaisseSize - 1));
  if (caisses.GetEqual(dict::IDCaisse::Key4.number, cle, sizeof cle) >= 0) {
    const Chaine nom(reinterpret_cast<const char*>(static_cast<const uint8_t*>(caisses.GetBuffer()) + CIDCaisse::kNom),
                     CIDCaisse::kNomSize, true);
    if (!nom.IsEmpty()) return nom;
  }
  return numero;
}

}  // namespace

ModeleDeclaration::ModeleDeclaration(const ETimeStamp& fin, const std::vector<Chaine>& caisses, bool droitTheorique)
    : m_caisses(caisses) {
  for (const Chaine& caisse : m_caisses) {
    STotauxCaisse totaux;
    totaux.Calculer(fin, caisse);
    MontantsCaisse theorique;
    theorique.Especes = STotauxCaisse::MontantInitial(caisse, fin) + totaux.Especes;
    theorique.Cheques = totaux.Cheques;
    theorique.Cartes = totaux.Cartes;
    theorique.TitresRestaurant = totaux.TitresRestaurant;
    theorique.ChequesVacances = totaux.ChequesVacances;
    m_declaration.Theoriques[caisse] = theorique;
    m_declaration.Declares[caisse] = theorique;
  }
  if (!m_caisses.empty()) m_saisie = m_declaration.Declares[m_caisses.front()];
  m_masquer = !droitTheorique;
  if (m_masquer) {
    m_saisie = MontantsCaisse();
    for (auto& [caisse, declare] : m_declaration.Declares) declare = MontantsCaisse();
  }
}

void ModeleDeclaration::Selectionner(int caisse) {
  if (caisse < 0 || caisse >= static_cast<int>(m_caisses.size())) return;
  m_courante = caisse;
  m_saisie = m_declaration.Declares[m_caisses[caisse]];
}

void ModeleDeclaration::SetSaisie(int i, double montant) {
  if (m_caisses.empty()) return;
  m_saisie[i] = montant;
  m_declaration.Declares[m_caisses[m_courante]][i] = montant;
}

bool ModeleDeclaration::CompteDiffere(double compte, Chaine& texteTheorique, Chaine& texteCompte) const {
  const double trouve = ArrondiDeclarationMontantsEnCaisse(compte), champ = ArrondiDeclarationMontantsEnCaisse(m_saisie.Especes);
  texteTheorique.SetDouble(champ, DecimalesDeclarationMontantsEnCaisse());
  texteCompte.SetDouble(trouve, DecimalesDeclarationMontantsEnCaisse());
  return trouve != champ;
}

void ModeleDeclaration::PrendreCompte(double compte) { SetSaisie(0, ArrondiDeclarationMontantsEnCaisse(compte)); }

Chaine ModeleDeclaration::Ecarts() const {
  Chaine liste;
  if (m_masquer) return liste;
  bool differe[MontantsCaisse::kNombre] = {};
  for (const Chaine& caisse : m_caisses) {
    const MontantsCaisse& d = m_declaration.Declares.at(caisse);
    const MontantsCaisse& t = m_declaration.Theoriques.at(caisse);
    for (int i = 0; i < MontantsCaisse::kNombre; ++i) differe[i] = differe[i] || d[i] != t[i];
  }
  for (int i = 0; i < MontantsCaisse::kNombre; ++i)
    if (differe[i]) liste += Texte(kNoms[i]) + ", ";
  return liste;
}

// ---- the dialog ------------------------------------------------------------

CDeclarationMontantsEnCaisse::CDeclarationMontantsEnCaisse(const ETimeStamp& fin, const std::vector<Chaine>& caisses,
                                                           QWidget* parent)
    : GDialog(IDD, parent), m_modele(fin, caisses, EWistral::HasRight(ModeleDeclaration::kDroitTheorique)) {
  setWindowTitle(QStringLiteral("D\u00E9claration des montants en caisse"));
  // Wide enough for the window manager to show its title whole.
  setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 160);
  auto* principal = new QVBoxLayout(this);
  m_onglets = new QTabBar(this);
  m_onglets->setObjectName(QStringLiteral("ctl%1").arg(IDC_ONGLETS));
  principal->addWidget(m_onglets);
  auto* grille = new QGridLayout;
  for (int i = 0; i < MontantsCaisse::kNombre; ++i) {
    grille->addWidget(new QLabel(QString::fromUtf16(kLibelles[i]), this), i, 0);
    auto* edit = new GEdit(kEdits[i], this);
    edit->Bind(EFieldDesc{2, static_cast<int>(sizeof(double)) * i, 8, DecimalesDeclarationMontantsEnCaisse()});
    edit->setAlignment(Qt::AlignRight);
    grille->addWidget(edit, i, 1);
    m_edits[i] = edit;
  }
  m_comptage = new QPushButton(QStringLiteral("..."), this);
  m_comptage->setObjectName(QStringLiteral("ctl%1").arg(IDC_COMPTAGE));
  m_comptage->setFixedWidth(32);
  connect(m_comptage, &QPushButton::clicked, this, &CDeclarationMontantsEnCaisse::OnComptage);
  grille->addWidget(m_comptage, 0, 2);
  principal->addLayout(grille);
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  boutons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ctl1"));
  boutons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("ctl2"));
  boutons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  principal->addWidget(boutons);

  connect(m_onglets, &QTabBar::currentChanged, this, [this](int onglet) {
    m_modele.Selectionner(onglet);
    Afficher();
  });
}

CDeclarationMontantsEnCaisse::~CDeclarationMontantsEnCaisse() = default;

bool CDeclarationMontantsEnCaisse::event(QEvent* event) {
  // A value typed goes to the register shown.
  if (EWindowMessage* message = EWindowMessage::From(event); message && message->message == EControl::WM_CONTROL_MODIFIED) {
    for (int i = 0; i < MontantsCaisse::kNombre; ++i) m_modele.SetSaisie(i, m_valeurs[i]);
    return true;
  }
  return GDialog::event(event);
}

bool CDeclarationMontantsEnCaisse::OnInitDialog() {
  const QSignalBlocker bloque(m_onglets);
  for (const Chaine& caisse : m_modele.Caisses()) m_onglets->addTab(ToQString(NomCaisse(caisse)));
  m_onglets->setCurrentIndex(0);
  m_onglets->setVisible(m_modele.Caisses().size() > 1);
  Afficher();
  return GDialog::OnInitDialog();
}

void CDeclarationMontantsEnCaisse::Afficher() {
  for (int i = 0; i < MontantsCaisse::kNombre; ++i) m_valeurs[i] = m_modele.Saisie()[i];
  EControl::SetOrigin(this, m_valeurs);
}

void CDeclarationMontantsEnCaisse::OnComptage() {
  const double theorique = m_modele.Saisie().Especes;
  CComptageCaisse comptage(&theorique, this);
  if (comptage.exec() != QDialog::Accepted) return;
  Chaine texteTheorique, texteCompte;
  if (!m_modele.CompteDiffere(comptage.GetTotalComptage(), texteTheorique, texteCompte)) return;
  Chaine question;
  const Chaine format = Texte(kUtiliserComptage);
  question.Format(format.GetString(), texteTheorique.GetString(), texteCompte.GetString());
  if (EAppServices::ShowTaskMessage(this, question, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                    Chaine(), EAppServices::kTaskIconInformation, 0) != EAppServices::kIdYes)
    return;
  m_modele.PrendreCompte(comptage.GetTotalComptage());
  Afficher();
}

void CDeclarationMontantsEnCaisse::OnOK() {
  for (int i = 0; i < MontantsCaisse::kNombre; ++i) m_modele.SetSaisie(i, m_valeurs[i]);
  const Chaine ecarts = m_modele.Ecarts();
  if (!ecarts.IsEmpty()) {
    Chaine question;
    const Chaine format = Texte(kEcartsDeclares);
    question.Format(format.GetString(), ecarts.GetString());
    if (EAppServices::ShowTaskMessage(this, question, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                      Chaine(), EAppServices::kTaskIconInformation, 0) == EAppServices::kIdNo)
      return;
  }
  GDialog::OnOK();
}
