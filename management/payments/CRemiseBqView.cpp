#include "management/payments/CRemiseBqView.h"

#include <QDialog>
#include <QFileDialog>
#include <QStringList>
#include <cstring>
#include <filesystem>

#include "base/ELockFile.h"
#include "business/company/CInfos.h"
#include "business/company/CSociete.h"
#include "business/documents/ReglementsCommon.h"
#include "business/parties/CClient.h"
#include "business/parties/CFourn.h"
#include "dict/Infos.h"
#include "dict/Paiement.h"
#include "exchange/bank/BankFiles.h"
#include "framework/qt/QtText.h"
#include "management/payments/CRemiseBqDlgs.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EditeursReglements.h"

namespace {
namespace RQG = dict::Paiement;
}  // namespace

CRemiseBqView* CRemiseBqView::GetOuverte() {
  return dynamic_cast<CRemiseBqView*>(CRemiseBqFenetre::GetOuverte(kClients));
}

CRemiseBqView* CRemiseBqView::Ouvrir(QMdiArea* area, QWidget* parent) {
  return dynamic_cast<CRemiseBqView*>(OuvrirGenre(kClients, area, parent, [](std::unique_ptr<ELockFile> verrou) {
    return new CRemiseBqView(kClients, std::move(verrou), nullptr);
  }));
}

CRemiseBqView::CRemiseBqView(const GenreRemise& genre, std::unique_ptr<ELockFile> verrou, QWidget* parent)
    : CRemiseBqFenetre(genre, std::move(verrou), parent) {}

EControl* CRemiseBqView::EditeurCellule(uint32_t column, QWidget* parent) {
  const int id = static_cast<int>(column);
  // Without its table the mode is typed as the grid's own editor has it.
  if (column == RQG::CodeModeRegl.id) return editeurs_reglements::ModeReglement(id, parent, RQG::CodeModeRegl);
  if (column == RQG::FinalRecurrentPremierOFF.id)
    return editeurs_reglements::SequenceMandat(id, parent, RQG::FinalRecurrentPremierOFF, false);
  return nullptr;
}

void CRemiseBqView::ModifierBanque() {
  EGrid& grid = GetGrid();
  CPaiementRemise& liste = GetListe();
  const long line = grid.GetFocusLine();
  if (line < 0 || IsValidation()) return;
  grid.SaveCurrent(true);
  AjouterColonnes({{RQG::NomBanque.id, "Banque"}, {RQG::BIC2.id, "BIC"}, {RQG::ImprimeIBAN.id, "IBAN"}});
  if (liste.RePos(line) < 0) return;
  std::vector<uint8_t> record(static_cast<const uint8_t*>(liste.GetBuffer()),
                              static_cast<const uint8_t*>(liste.GetBuffer()) + liste.GetSizeBuffer());
  CModifRIBDlg dialog(record.data(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  if (liste.Lock(line, false) < 0) return;
  if (liste.RePos(line) >= 0) {
    std::memcpy(liste.GetBuffer(), record.data(), record.size());
    liste.Update(line);
  }
  liste.Unlock();
  TerminerTotaux();
  grid.Redraw(0xFFFF, line);
  AfficherTotaux();
}

bool CRemiseBqView::PreparerFichier(int type, const std::vector<uint8_t>& banque, const remise_bq::Filtre& filtre,
                                    FichierRemise& fichier) {
  if (type != 1 && type != 2 && type != 8) return true;
  const remise_bq::Numero& numero = GetNumero();
  bankfiles::Remittance remittance;
  remittance.parent = this;
  remittance.banque = banque.data();
  {
    CInfos infos;
    if (infos.RePos(CInfos::kPosition) >= 0) {
      const auto* i = static_cast<const uint8_t*>(infos.GetBuffer());
      remittance.companyName = Reglements::Texte(i, dict::Infos::NomSociete.offset, dict::Infos::NomSociete.width);
      remittance.companySiret = Reglements::Texte(i, dict::Infos::Siret.offset, dict::Infos::Siret.width);
    }
  }
  remittance.prefix = numero.Prefixe();
  remittance.number = numero.numero;
  CSociete societe;
  remittance.societe = &societe;
  bool sepa = false;
  bool sepaPrelevement = false;
  bankfiles::LcrOptions lcr;
  bankfiles::DebitOptions debit;
  if (type == 1) {
    CLCRDlg dialog(banque.data(), this);
    dialog.m_codeEntree = m_codeEntree;
    dialog.m_codeAcceptation = m_codeAcceptation;
    dialog.m_dateValeur = m_dateValeur;
    dialog.exec();
    if (!dialog.m_accepte) return false;
    m_codeEntree = dialog.m_codeEntree;
    m_codeAcceptation = dialog.m_codeAcceptation;
    m_dateValeur = dialog.m_dateValeur;
    lcr.entryCode = m_codeEntree;
    lcr.acceptation = m_codeAcceptation;
    lcr.remittanceDate = GetDateDeRemise();
    lcr.valueDate = m_dateValeur;
  } else if (type == 8) {
    CRemiseVirDlg dialog(banque.data(), this);
    dialog.m_date = m_dateVirement;
    dialog.m_typeVirement = m_typeVirement;
    dialog.exec();
    if (!dialog.m_accepte) return false;
    m_dateVirement = dialog.m_date;
    m_typeVirement = dialog.m_typeVirement;
    sepa = dialog.m_sepa;
  } else {
    CPrelevementDlg dialog(banque.data(), this);
    dialog.m_date = m_datePrelevement;
    dialog.m_typeCfonb = m_typeCfonb;
    dialog.exec();
    if (!dialog.m_accepte) return false;
    m_datePrelevement = dialog.m_date;
    m_typeCfonb = dialog.m_typeCfonb;
    sepa = dialog.m_sepa;
    debit.sepa = sepa;
    debit.b2b = dialog.m_schema == 1;
    debit.accelere = m_typeCfonb == 1;
    debit.collectionDate = m_datePrelevement;
    sepaPrelevement = sepa;
  }
  const Chaine propose = bankfiles::ProposedFileName(remittance, sepa);
  if (!bankfiles::CheckFileName(this, propose)) return false;
  Chaine chemin;
  if (m_choisirFichier) {
    chemin = m_choisirFichier(propose, sepa);
  } else {
    QString filtres = QString::fromLatin1(bankfiles::FileFilter(sepa));
    filtres.replace(QStringLiteral("||"), QString());
    const QStringList parties = filtres.split(QLatin1Char('|'));
    QStringList lignes;
    for (int i = 0; i + 1 < parties.size(); i += 2) lignes << parties[i];
    chemin = FromQString(QFileDialog::getSaveFileName(this, QString(), ToQString(propose), lignes.join(QStringLiteral(";;"))));
  }
  if (chemin.IsEmpty()) return false;
  const std::filesystem::path cible(chemin.GetString());
  fichier.chemin = chemin;
  fichier.temporaire = Chaine((cible.parent_path() / ("." + cible.filename().string() + ".remise")).c_str());
  std::unique_ptr<CPaiementRemise> paiements = NouvelleListe();
  paiements->SetFiltre(&filtre);
  CClient clients;
  CFourn fourns;
  const bool ecrit =
      type == 1   ? bankfiles::WriteLcrFile(remittance, fichier.temporaire, lcr, *paiements, clients)
      : type == 2 ? bankfiles::ExportDirectDebitFile(remittance, fichier.temporaire, debit, *paiements, clients)
                  : bankfiles::WriteSepaTransferFile(remittance, fichier.temporaire, sepa, m_typeVirement, m_dateVirement,
                                                     *paiements, clients, fourns);
  if (!ecrit) return false;
  if (sepaPrelevement)
    fichier.dansLaTransaction = [](const std::vector<std::vector<uint8_t>>& remis) {
      CPaiement tous;
      CClient clients;
      return bankfiles::PromoteFirstMandates(true, remis, tous, clients);
    };
  return true;
}
