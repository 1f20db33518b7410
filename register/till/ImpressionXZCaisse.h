#pragma once
// The print of the X and Z reports: the dialog that chooses the day, the
// centralising, the reprint of an earlier closing and the output (the
// ticket printer with a device template of "X/Z de Caisse", or a page
// printer with a report model), the one print routine that plays the
// report's parts on either output, and the run of the two menu commands
// (the report, the declaration, the output, the confirmation and the
// closing writes of a Z).
//
// Parts of the report: 0 report header; for the kinds of breakdown rows 0
// to 5 in turn, a header, one part per row and a footer that reads the
// sums of the rows ((1, 2, 3), (4, 5, 6) ... (16, 17, 18)); 19 report
// footer. On a device template part n is section n + 1, section 0 opens
// and section 21 ends.
// User-interface thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "base/ETimeStamp.h"
#include "device/CDeviceMixedReport.h"
#include "device/SDeviceReportBase.h"
#include "framework/orvasse/EDate.h"
#include "register/till/IOptionImpression.h"
#include "register/till/XZCaisse.h"
#include "reports/framework/CDlgPrintDefault.h"
#include "reports/framework/SPrintOption.h"

class CDeclarationMontantsEnCaisse;
class CInfos;
class CRegisterSettings;
class CSociete;
class CVentilation;
class GDateEdit;
class QCheckBox;
class QComboBox;
class QLabel;

// The template family of the X and Z, and the structure its templates read.
inline constexpr char kFamilleXZCaisse[] = "X/Z de Caisse";
inline constexpr int kStructureXZCaisse = 16913;

// The request of an X or Z on the ticket printer: the record, the
// breakdown rows (a temporary table of its own) and the three flags.
struct SZCaisse : public SDeviceReportBase {
  SZCaisse();
  ~SZCaisse();
  SZCaisse(const SZCaisse&) = delete;
  SZCaisse& operator=(const SZCaisse&) = delete;

  SXZCaisse xz;
  std::unique_ptr<CVentilation> ventilation;
  bool reimpression = false;
  bool cloture = false;
  bool declaration = false;
  // The records a device template reads beside the report's, opened by
  // the initialisation callback for the rendering.
  std::unique_ptr<CInfos> infos;
  std::unique_ptr<CSociete> societe;
};

// The same data handed to the report engine.
class SPrintZCaisse : public SPrintOption, public SZCaisse {};

// The X and Z on either output: base section 19, the structure "X/Z de
// Caisse" as the page report's options.
class CDeviceMixedZReport : public CDeviceMixedReport {
 public:
  enum { kSectionBase = 19 };
  CDeviceMixedZReport();
  // On a device section 0; on a page report the report's data (its record
  // as the options, "Infos", the breakdown rows), then the report started.
  int Begin() override;
  // The data played, whichever output.
  SZCaisse* Requete() const;
};

// The rows of kind `genre`: the header part, part `rangee` for each row,
// then the footer part with the sums of the rows in the rows' fields (tax:
// net including tax minus net excluding tax). `totaux` holds one row; the
// table's record is given back as it was. A kind without rows plays
// nothing. False when a part failed.
bool ImprimerVentilation(CDeviceMixedReport& report, uint8_t* totaux, CVentilation& ventilation, int16_t genre,
                         int rangee, int entete, int pied);

// The print routine: the float of this register added to the computed
// cash, the declared amounts, the amounts a user without right 257 may not
// see cleared, then the parts. False when a part failed.
bool XZCaisseCbk(CDeviceMixedZReport& report);
// The report engine's callback (1 when the report played), and the data
// and initialisation callbacks of the ticket printer (0 when it played).
int XZCaisseReportCbk(SReport* handle);
uint32_t XZCaisseDeviceCbk(SDeviceReportBase* request);
uint32_t XZCaisseInitCbk(SDeviceReportBase* request);

// The print dialog of the X and Z.
class CPrintZCaisse : public CDlgPrintDefault, public IOptionImpression {
 public:
  enum {
    IDD = 4597,
    IDC_DATE = 26841,
    IDC_CENTRALISER = 28310,
    IDC_REIMPRIMER = 27394,
    IDC_CLOTURES = 26241,
    IDC_IMPRIMANTE_TICKET = 27328,
    IDC_LABEL_IMPRIMANTE = 27403,
    IDC_IMPRIMANTES = 26234,
  };
  enum { kDroitCentraliser = 302, kDateFuture = 6727, kAttenteAutreCaisse = 7408 };
  // One day of closings, in ticks of 100 ns.
  static constexpr int64_t kUnJour = 864000000000;

  // `masquerReimpression`: the X, which reprints nothing.
  CPrintZCaisse(SPrintZCaisse* provider, SZCaisse* requete, bool masquerReimpression, QWidget* parent = nullptr);
  // Gives back the exclusive use of the dossier taken for centralising.
  ~CPrintZCaisse() override;

  // The caption, also the key the choices are saved under.
  void SetCaption(const Chaine& caption) { m_caption = caption; }
  const Chaine& GetCaption() const { return m_caption; }

  bool OnInitDialog() override;
  void FillModelCombo() override;
  bool ApplyOptions() override;
  void EditModel() override;
  void OnPrint() override;
  void OnPreview() override;
  void OnPdf() override;

  EDate GetDate() const { return m_date; }
  bool IsReimpression() const { return m_reimpression; }
  bool IsCentraliser() const { return m_centraliser; }
  bool UtiliseImprimanteTicket() const { return m_ticketSpecifique != 0; }
  // The closings of the day, in the combo's order.
  const std::vector<ETimeStamp>& GetClotures() const { return m_clotures; }
  // The closing chosen for a reprint; null without one.
  ETimeStamp GetClotureChoisie() const;

  GDateEdit* GetDateEdit() const { return m_dateEdit; }
  QCheckBox* GetCentraliserBox() const { return m_centraliserBox; }
  QCheckBox* GetReimprimerBox() const { return m_reimprimerBox; }
  QComboBox* GetCloturesCombo() const { return m_cloturesCombo; }
  QCheckBox* GetImprimanteTicketBox() const { return m_imprimanteBox; }
  QComboBox* GetImprimantesCombo() const { return m_imprimantes; }
  QLabel* GetImprimanteLabel() const { return m_imprimanteLabel; }

  // The clock of the dialog's checks (tests): null is now.
  void SetMaintenant(const ETimeStamp& maintenant) { m_maintenant = maintenant; }
  // The register's receipt printer, chosen while the dialog has no printer
  // of its own saved.
  void SetImprimanteCaisse(const DeviceKey& imprimante) { m_imprimanteCaisse = imprimante; }

 private:
  void OnImprimanteTicket();
  void OnImprimante();
  void OnReimprimer();
  void OnCentraliser();
  void OnDate();
  void RemplirClotures();
  void AfficherImprimantes();
  // False, the user told, for a day after today.
  bool VerifierSortie();
  EDate Aujourdhui() const;

  SPrintZCaisse* m_provider;
  SZCaisse* m_requete;
  bool m_masquerReimpression;
  bool m_reimpression = false;
  int m_indexCloture = -1;
  std::vector<ETimeStamp> m_clotures;
  EDate m_date;
  bool m_centraliser = false;
  bool m_exclusif = false;
  Chaine m_caption;
  Chaine m_modeleWin;
  Chaine m_modeleTicket;
  ETimeStamp m_maintenant;
  DeviceKey m_imprimanteCaisse;

  GDateEdit* m_dateEdit = nullptr;
  QCheckBox* m_centraliserBox = nullptr;
  QCheckBox* m_reimprimerBox = nullptr;
  QComboBox* m_cloturesCombo = nullptr;
  QCheckBox* m_imprimanteBox = nullptr;
  QLabel* m_imprimanteLabel = nullptr;
  QComboBox* m_imprimantes = nullptr;
};

// What the run asks of its caller: how the dialogs are run (modally by
// default; tests answer in their place), the ticket list on its held tab,
// the print of a card remittance, the clock (null: now).
struct ServicesXZCaisse {
  std::function<int(CPrintZCaisse& dialogue)> executerDialogue;
  std::function<int(CDeclarationMontantsEnCaisse& dialogue)> executerDeclaration;
  std::function<void()> afficherPiecesEnAttente;
  ImprimerRemise imprimerRemise;
  ETimeStamp maintenant;
  QWidget* parent = nullptr;
};

// What one run did.
enum class ResultatXZCaisse {
  Annule,        // a dialog cancelled
  RienAImprimer, // nothing in the period (6104)
  Imprime,       // printed, nothing written (an X, a reprint, a Z not confirmed)
  Cloture,       // a Z printed and its closing written
  Echec,         // the closing writes failed, nothing written
};

// The run of an X (`cloture` false) or a Z.
ResultatXZCaisse LancerXZCaisse(bool cloture, bool declaration, const CRegisterSettings& settings,
                                const ServicesXZCaisse& services = {});

// The commands "X de Caisse..." (20347) and "Clôture de caisse..." (20313).
// The Z is refused (6728, the ticket list opened on its held tab) while a
// ticket of this register is held; its cashier declares the amounts when
// the register's settings ask it.
enum { ID_X_CAISSE = 20347, ID_CLOTURE_CAISSE = 20313 };
ResultatXZCaisse CommandeXCaisse(const CRegisterSettings& settings, const ServicesXZCaisse& services = {});
ResultatXZCaisse CommandeClotureCaisse(const CRegisterSettings& settings, const ServicesXZCaisse& services = {});
