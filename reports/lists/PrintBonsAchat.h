#pragma once
// The gift vouchers list and the voucher print: purchase vouchers
// ("BonsAchat") and gift cheques ("ChèquesCadeau") of one kind, by number,
// period, state and (purchase vouchers) customer; the vouchers chosen in a
// list printed whatever the criteria; the loyalty vouchers a ticket has
// just generated printed without a dialog. Vouchers are value
// instruments: a voucher is marked printed only once a print on paper of
// it has been accepted, printing again one already printed needs a right
// of its own, and every output of vouchers writes one entry to the
// dossier's event log. User-interface thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "base/sDate.h"
#include "business/parties/CBonAchats.h"
#include "business/parties/CClient.h"
#include "framework/orvasse/EDate.h"
#include "reports/framework/COptionPeriode.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/SPrintOption.h"

class CCondition;
class COptionClient;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QWidget;
struct SReport;

inline constexpr char kFamilleBonsAchat[] = "BonsAchat";
inline constexpr char kFamilleChequesCadeau[] = "ChèquesCadeau";
// "B&ons d'achat..." of "Do&nnées", also the right to list and print
// vouchers; printing again a voucher already printed asks the second.
enum { kCommandPrintBonsAchat = 20332, kRightReimprimerBons = 20333 };
// The kind not chosen yet.
enum { kTypeBonsNonChoisi = 255 };

// The byte of the voucher record that tells it was printed.
inline constexpr int kBonImprime = dict::BonAchats::Octet157.offset;

#pragma pack(push, 1)
// The criteria the dialog collects (the customer page's block first).
struct BonsAchatCriteres {
  ClientFilter client;
  sDate dates[4];  // the third and fourth: the period
  uint32_t numeroDe = 0, numeroA = 0;  // numeroA 0: no number criterion
  uint8_t type = kTypeBonsNonChoisi;
  uint8_t clientsActifs = 0;
  int32_t etat = -1;  // -1: every state
};
#pragma pack(pop)

// The voucher table of the list: IsInFilter keeps the vouchers that meet
// the criteria of the provider given to SetFilter.
class CPrintBonAchats : public CBonAchats {
 public:
  bool IsInFilter() override;
};

class SPrintBonsAchat : public SPrintOption {
 public:
  SPrintBonsAchat();
  ~SPrintBonsAchat() override;
  CPrintBonAchats& Bons() { return m_bons; }
  CClient& Clients() { return m_clients; }
  // The positions the run plays, in its order: the selection's readable
  // vouchers when the selection is printed, else the vouchers of the key
  // range that pass the criteria (and, criteria on customers active, whose
  // customer passes them or cannot be read).
  std::vector<long> Rassembler();
  // Whether one of `positions` was printed already.
  bool ContientImprimes(const std::vector<long>& positions);

  BonsAchatCriteres m_criteres;
  EDate m_debut, m_fin;
  std::shared_ptr<CCondition> m_conditionClient;
  // The positions gathered before the run (the run plays these).
  std::vector<long> m_aJouer;

 private:
  CPrintBonAchats m_bons;
  CClient m_clients;
};

// The general page: kind, state, selection, period, numbers, sort, filter
// and model.
class COptionBA : public COptionPeriode {
 public:
  enum { IDD = 4658, IDC_BON_ACHAT = 26556, IDC_CHEQUE_CADEAU = 26554, IDC_ETAT = 5539, IDC_NUMERO_DE = 25523,
         IDC_NUMERO_A = 25524 };
  explicit COptionBA(QWidget* parent = nullptr);
  void SetProvider(SPrintBonsAchat* provider) { m_provider = provider; }
  void OnInitDialog() override;
  // The period bound under `key`; a kind not chosen yet becomes the saved
  // choice "Bons Achat" (purchase vouchers by default).
  void SetPeriode(EDate* start, EDate* end, const Chaine& key, bool offerInventory = false) override;
  int OnApplyPrintOptions() override;
  void InitSortKeys() override;
  void OnPrintSelection() override;
  // The kind chosen: the model family, the state combo, the customer page.
  void ChoisirType(uint8_t type);
  // The model, sort and filter combos filled again.
  void RefreshCombos();

  QRadioButton* GetBonAchatButton() const { return m_bonAchat; }
  QRadioButton* GetChequeButton() const { return m_cheque; }
  QComboBox* GetEtatCombo() const { return m_etat; }
  QLineEdit* GetNumeroDe() const { return m_numeroDe; }
  QLineEdit* GetNumeroA() const { return m_numeroA; }

 private:
  void LireNumeros();
  SPrintBonsAchat* m_provider = nullptr;
  QRadioButton* m_bonAchat = nullptr;
  QRadioButton* m_cheque = nullptr;
  QComboBox* m_etat = nullptr;
  QLineEdit* m_numeroDe = nullptr;
  QLineEdit* m_numeroA = nullptr;
};

class CPrintBonsAchat : public CPrintDlg {
 public:
  enum { kStringTitre = 6655 };
  explicit CPrintBonsAchat(SPrintBonsAchat* provider, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  bool ApplyOptions() override;
  COptionBA* GetGeneralPage() const { return m_general; }
  COptionClient* GetCustomerPage() const { return m_clients; }
  // The customer page in the sheet or out of it.
  void MontrerPageClients(bool shown);

 private:
  SPrintBonsAchat* m_provider;
  COptionBA* m_general;
  COptionClient* m_clients;
};

// Section 0 per gathered voucher; after the report ended on paper the
// played vouchers marked printed (one transaction); one event-log entry
// naming the numbers. 0 when every voucher played.
int PrintBonsAchatCallback(SReport* handle);

// The builder: the right, the kind of the selection (mixed kinds under
// 255 refused with 6862), the dialog (`dialogue` runs it and gives its
// output command; default modal), the output, a reprint without its right
// refused, the report. Whether the report was run.
bool PrintBonsAchat(const std::vector<int32_t>* selection, uint8_t type, QWidget* parent = nullptr,
                    const std::function<int(CPrintBonsAchat&)>& dialogue = {});

// The vouchers a generation has just made (`mode` 2: gift cheques, else
// purchase vouchers) through the list's dialog on them, as PrintBonsAchat:
// the right, the printed flag on paper, the reprint right, the log entry.
bool PrintBonsGeneres(const std::vector<int32_t>& bons, int mode, QWidget* parent = nullptr,
                      const std::function<int(CPrintBonsAchat&)>& dialogue = {});

// The loyalty vouchers the ticket (prefix, number) has just generated,
// printed on the printer without a dialog with the model `modele` ("Bon
// d'achat" when empty; the family's first when the library lacks it).
// Only purchase vouchers of `generes` that name that ticket as their sale
// and were never printed are played. Whether the report was run.
bool PrintBonsAchatDirect(const std::vector<int32_t>& generes, const char* prefixe, int32_t numero,
                          const Chaine& modele = Chaine());
