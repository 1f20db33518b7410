#pragma once
// The register's history of the gift vouchers: for a period and one
// register or all of them, the purchase vouchers that paid a ticket, the
// gift cheques sold or the gift cheques that paid a ticket, each with its
// ticket and, for a voucher used in payment, that payment. A voucher used
// counts by the date of its payment, whatever its issue date; a gift
// cheque sold counts by the date of its selling ticket, in every state it
// has reached since. User-interface thread.
#include <cstdint>
#include <functional>
#include <vector>

#include "base/Chaine.h"
#include "business/parties/CBonAchats.h"
#include "framework/orvasse/EDate.h"
#include "reports/framework/COptionPeriode.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/SPrintOption.h"

class COptionCaisses;
class QRadioButton;
class QWidget;
struct SReport;

inline constexpr char kFamilleHistoBonsAchat[] = "Historique Bons Achats";
inline constexpr char kFamilleHistoChequesCadeaux[] = "Historique Cheques Cadeaux";
// "&Bons d'achats et Chèques cadeaux..." of the register's sales history.
enum { kCommandHistoBonsAchat = 20742 };

class SPrinHistBA : public SPrintOption {
 public:
  enum Choix : uint8_t { kChoixBonsAchat = 0, kChoixChequesVendus = 1, kChoixChequesUtilises = 2 };
  SPrinHistBA();
  CBonAchats& Bons() { return m_bons; }
  // The choice the three flags hold (purchase vouchers when none is set).
  Choix GetChoix() const;
  void SetChoix(Choix choix);
  // The register's code ("" for all registers).
  Chaine GetCodeCaisse() const { return Chaine(m_codeCaisse); }
  void SetCodeCaisse(const Chaine& code);
  // The positions of the vouchers the history lists, in the key order
  // chosen: the candidates of the choice whose payment (vouchers used) or
  // selling ticket (gift cheques sold) is found, on the register chosen,
  // dated within the period (both days included).
  std::vector<long> Rassembler();

  EDate m_debut, m_fin;
  uint8_t m_bonsAchat = 0, m_chequesVendus = 0, m_chequesUtilises = 0;
  // The register chosen (0: all) and its name, shown in the options the
  // models read.
  uint16_t m_idCaisse = 0;
  Chaine m_nomCaisse;

 private:
  CBonAchats m_bons;
  char m_codeCaisse[4] = {};
};

// The general page: period, the three choices, sort, model, order.
class COptionHistBA : public COptionPeriode {
 public:
  enum { IDD = 28119, IDC_BONS_ACHAT = 26556, IDC_CHEQUES_VENDUS = 28273, IDC_CHEQUES_UTILISES = 28274 };
  explicit COptionHistBA(QWidget* parent = nullptr);
  void SetProvider(SPrinHistBA* provider) { m_provider = provider; }
  void OnInitDialog() override;
  void InitSortKeys() override;
  // A choice's button: between purchase vouchers and gift cheques the
  // model family changes and the model combo is filled again; between the
  // two gift-cheque choices the family and the model stay.
  void Choisir(SPrinHistBA::Choix choix);
  SPrinHistBA::Choix GetChoix() const { return m_choix; }
  QRadioButton* GetButton(SPrinHistBA::Choix choix) const { return m_boutons[choix]; }

 private:
  SPrinHistBA* m_provider = nullptr;
  QRadioButton* m_boutons[3] = {};
  SPrinHistBA::Choix m_choix = SPrinHistBA::kChoixBonsAchat;
};

class CPrintHistoBA : public CPrintDlg {
 public:
  enum { kStringTitre = 7350, kStringDocument = 7363 };
  explicit CPrintHistoBA(SPrinHistBA* provider, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  bool ApplyOptions() override;
  COptionHistBA* GetGeneralPage() const { return m_general; }
  COptionCaisses* GetRegistersPage() const { return m_caisses; }

 private:
  SPrinHistBA* m_provider;
  COptionHistBA* m_general;
  COptionCaisses* m_caisses;
};

// Section 0 per listed voucher, section 1 after them when one played; the
// report is ended even when none was. 0 when every play succeeded, 1 when
// the engine refused one.
int PrintHistoBonsAchatCallback(SReport* handle);

// The command: the dialog (`dialogue` runs it and gives its output command;
// default modal), the output (a PDF in the private temporary folder), the
// run titled by the model family. Whether the report was run.
bool PrintHistoBonsAchat(QWidget* parent = nullptr, const std::function<int(CPrintHistoBA&)>& dialogue = {});
