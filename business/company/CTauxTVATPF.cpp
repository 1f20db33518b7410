#include "business/company/CTauxTVATPF.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cstring>

#include "business/company/CSociete.h"
#include "business/company/CSocieteCompta.h"
#include "business/company/CTauxTPF.h"
#include "business/company/CTauxTVA.h"
#include "business/company/CheckNumeroCompte.h"
#include "business/company/TauxControls.h"
#include "data/EAppServices.h"
#include "dict/Societe.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"

namespace {

std::vector<uint8_t> Copie(const EDataTable* table) {
  const auto* buffer = static_cast<const uint8_t*>(table->GetBuffer());
  return std::vector<uint8_t>(buffer, buffer + table->GetSizeBuffer());
}

void Remettre(EDataTable* table, const std::vector<uint8_t>& copy) { std::memcpy(table->GetBuffer(), copy.data(), copy.size()); }

Chaine Compte(const uint8_t* record, int offset) {
  return Chaine(reinterpret_cast<const char*>(record + offset), TauxControls::kTailleCompte, true);
}

double Valeur(const uint8_t* record, int offset) {
  double value;
  std::memcpy(&value, record + offset, sizeof value);
  return value;
}

}  // namespace

CTauxTVATPF::CTauxTVATPF(CSociete* societe, CSocieteCompta* compta, QWidget* parent)
    : QDialog(parent), m_societe(societe), m_compta(compta), m_copieSociete(Copie(societe)), m_copieCompta(Copie(compta)) {
  setObjectName(QString("dlg%1").arg(kCommande));
  Chaine title;
  title.LoadString(kTitre);
  setWindowTitle(ToQString(title));
  auto* layout = new QVBoxLayout(this);
  auto* tabs = new QTabWidget(this);
  m_tva = new CTauxTVA(static_cast<uint8_t*>(societe->GetBuffer()), static_cast<uint8_t*>(compta->GetBuffer()), tabs);
  m_tpf = new CTauxTPF(static_cast<uint8_t*>(societe->GetBuffer()), tabs);
  tabs->addTab(m_tva, "TVA");
  tabs->addTab(m_tpf, "TPF");
  layout->addWidget(tabs);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ctl1");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("ctl2");
  connect(buttons, &QDialogButtonBox::accepted, this, &CTauxTVATPF::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CTauxTVATPF::reject);
  layout->addWidget(buttons);
}

bool CTauxTVATPF::Valider() {
  auto* r = static_cast<uint8_t*>(m_societe->GetBuffer());
  const auto* compta = static_cast<const uint8_t*>(m_compta->GetBuffer());
  for (int i = 0; i < CSociete::kNbTaux; ++i) {
    const double rate = CSociete::GetTaux(r, 0, i);
    if (i != 0 && rate == 0) continue;
    Chaine context;
    if (i == 0)
      context.Format("(DEEE HT - TVA %.2f - Exo)", rate);
    else
      context.Format("(TVA %.2f - N°%d)", rate, i);
    std::vector<Chaine> accounts;
    if (i != 0) {
      const int bloc = CSociete::kTableTVA + CSociete::kTailleTaux * i;
      for (int offset : {CSociete::kCompteAchatTaux2, CSociete::kCompteVenteTaux2, CSociete::kCompteAchatTaux,
                         CSociete::kCompteVenteTaux})
        accounts.push_back(Compte(r, bloc + offset));
      accounts.push_back(Compte(compta, CSocieteCompta::kCompteTVAIntracom + TauxControls::kTailleCompte * i));
    }
    accounts.push_back(Compte(r, CSociete::kComptesTVA + 2 * TauxControls::kTailleCompte * i));
    accounts.push_back(Compte(r, CSociete::kComptesTVA + 2 * TauxControls::kTailleCompte * i + TauxControls::kTailleCompte));
    for (const Chaine& account : accounts)
      if (!CheckNumeroCompte(this, account, false, context)) return false;
  }
  for (int c = 1; c < CSociete::kNbTaux; ++c) {
    const int bloc = CSociete::kTableTPF + CSociete::kTailleTaux * c;
    if (r[bloc + CSociete::kTauxParKg]) {
      const double value = m_tpf->GetMontant(c) * 100;
      std::memcpy(r + bloc + CSociete::kTaux, &value, sizeof value);
    }
    const double value = Valeur(r, bloc + CSociete::kTaux);
    if (value == 0) continue;
    Chaine context;
    context.Format("(TPF %.2f - N°%d)", value, c);
    for (int offset : {CSociete::kCompteAchatTaux2, CSociete::kCompteVenteTaux2, CSociete::kCompteAchatTaux,
                       CSociete::kCompteVenteTaux})
      if (!CheckNumeroCompte(this, Compte(r, bloc + offset), false, context)) return false;
  }
  return true;
}

bool CTauxTVATPF::Enregistrer() {
  ESchema* schema = ESchema::GetCurrent();
  if (!schema || !schema->SetExclusive(true)) {
    Chaine message;
    message.LoadString(kDossierOccupe);
    EAppServices::ShowTaskMessage(this, message, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                  0);
    return false;
  }
  // The edited records over the ones read again, both in one transaction.
  const std::vector<uint8_t> societe = Copie(m_societe);
  const std::vector<uint8_t> compta = Copie(m_compta);
  bool ok = false;
  const long pos = m_societe->GetEqual(0, &CSociete::kNumero, sizeof CSociete::kNumero);
  const long posCompta = m_compta->GetFirst(0);
  if (pos >= 0 && posCompta >= 0 && m_societe->Lock(pos, true) >= 0) {
    Remettre(m_societe, societe);
    Remettre(m_compta, compta);
    m_societe->StartTransaction();
    ok = m_societe->Update(pos) >= 0 && m_compta->Update(posCompta) >= 0;
    ok = ok ? m_societe->CloseTransaction() : (m_societe->AbortTransaction(), false);
    m_societe->Unlock();
  }
  schema->SetExclusive(false);
  if (!ok) {
    // Nothing written: the sheet keeps what the user typed.
    Remettre(m_societe, societe);
    Remettre(m_compta, compta);
    return false;
  }
  m_societe->GetEqual(0, &CSociete::kNumero, sizeof CSociete::kNumero);
  return true;
}

void CTauxTVATPF::accept() {
  m_tva->Sauver();
  m_tpf->Sauver();
  if (Valider() && Enregistrer()) QDialog::accept();
}

void CTauxTVATPF::reject() {
  Remettre(m_societe, m_copieSociete);
  Remettre(m_compta, m_copieCompta);
  QDialog::reject();
}
