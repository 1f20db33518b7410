#include "framework/plandor/ZelkPrn.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/plandor/PlandorRun.h"
#include "framework/qt/QtText.h"

namespace {

const char kPrintersKey[] = "Imprimantes";

// False while the queues kept from earlier sessions are not used: only
// those chosen in this session are (their ids).
bool g_useKept = true;
std::vector<int>& ChosenInSession() {
  static std::vector<int> chosen;
  return chosen;
}

std::map<int, std::unique_ptr<EPrinter>>& Printers() {
  static std::map<int, std::unique_ptr<EPrinter>> printers;
  return printers;
}

Chaine ValueName(int id) {
  Chaine name;
  name.Format("%d", id);
  return name;
}

}  // namespace

Chaine EPrinter::GetDeviceName() const { return ZelkPrn::GetDeviceName(m_id); }

void ZelkPrn::DeclarePrinter(int id, const Chaine& name) { Printers()[id] = std::make_unique<EPrinter>(id, name); }

bool ZelkPrn::HasOption(int option) {
  return (ERegKey(kPrintersKey)["Options"].Get(0u) & static_cast<uint32_t>(option)) != 0;
}

void ZelkPrn::SetOption(int option, bool on) {
  ERegValue value = ERegKey(kPrintersKey)["Options"];
  const uint32_t bits = value.Get(0u);
  value.Set(on ? bits | static_cast<uint32_t>(option) : bits & ~static_cast<uint32_t>(option));
}

int ZelkPrn::SetupPrinters(int id, QWidget* window) {
  if (window && id >= 0) {
    QPrinter printer(QPrinter::HighResolution);
    const Chaine queue = GetDeviceName(id);
    if (!queue.IsEmpty()) printer.setPrinterName(ToQString(queue));
    QPrintDialog dialog(&printer, window);
    if (dialog.exec() != QDialog::Accepted) return 0;
    SetDeviceName(id, FromQString(printer.printerName()));
    return 1;
  }
  const QStringList queues = QPrinterInfo::availablePrinterNames();
  int checked = 0;
  for (int printer : GetPrintersID()) {
    if (id >= 0 && printer != id) continue;
    ERegValue value = ERegKey(kPrintersKey)[ValueName(printer)];
    const Chaine queue = value.Get(Chaine());
    if (!queue.IsEmpty() && !queues.contains(ToQString(queue))) value.Delete();
    ++checked;
  }
  return checked;
}

int ZelkPrn::ShowSetup(QWidget* parent) {
  SetupPrinters(-1, nullptr);
  const QStringList queues = QPrinterInfo::availablePrinterNames();
  QDialog dialog(parent);
  dialog.setObjectName(u"ctlPrinterSetup"_qs);
  dialog.setWindowTitle(u"Configuration de l'impression"_qs);
  auto* form = new QFormLayout(&dialog);
  std::vector<std::pair<int, QComboBox*>> combos;
  for (int id : GetPrintersID()) {
    if (id == kPrinterPdf) continue;
    auto* combo = new QComboBox(&dialog);
    combo->setObjectName(u"ctlQueue%1"_qs.arg(id));
    combo->addItem(u"Imprimante par défaut"_qs, QString());
    for (const QString& queue : queues) combo->addItem(queue, queue);
    const Chaine kept = ERegKey(kPrintersKey)[ValueName(id)].Get(Chaine());
    const int current = kept.IsEmpty() ? 0 : combo->findData(ToQString(kept));
    combo->setCurrentIndex(current < 0 ? 0 : current);
    form->addRow(ToQString(GetEPrinter(id)->GetDisplayName()), combo);
    combos.emplace_back(id, combo);
  }
  if (combos.empty()) form->addRow(new QLabel(u"Aucune imprimante n'est déclarée."_qs, &dialog));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  form->addRow(buttons);
  if (dialog.exec() != QDialog::Accepted) return 0;
  for (const auto& [id, combo] : combos) {
    const Chaine chosen = FromQString(combo->currentData().toString());
    if (chosen != ERegKey(kPrintersKey)[ValueName(id)].Get(Chaine())) SetDeviceName(id, chosen);
  }
  return 1;
}

void ZelkPrn::RestorePrinterList(bool restore) {
  g_useKept = restore;
  ChosenInSession().clear();
  if (restore) SetupPrinters(-1, nullptr);
}

std::vector<int> ZelkPrn::GetPrintersID() {
  std::vector<int> ids;
  for (const auto& [id, printer] : Printers()) ids.push_back(id);
  return ids;
}

EPrinter* ZelkPrn::GetEPrinter(int id) {
  const auto found = Printers().find(id);
  return found == Printers().end() ? nullptr : found->second.get();
}

Chaine ZelkPrn::GetDeviceName(int id) {
  if (id == kPrinterPdf) return Chaine();
  const std::vector<int>& chosen = ChosenInSession();
  const bool kept = g_useKept || std::find(chosen.begin(), chosen.end(), id) != chosen.end();
  const Chaine queue = kept ? ERegKey(kPrintersKey)[ValueName(id)].Get(Chaine()) : Chaine();
  if (!queue.IsEmpty()) return queue;
  return FromQString(QPrinterInfo::defaultPrinterName());
}

void ZelkPrn::SetDeviceName(int id, const Chaine& queue) {
  ChosenInSession().push_back(id);
  ERegValue value = ERegKey(kPrintersKey)[ValueName(id)];
  if (queue.IsEmpty()) value.Delete();
  else value.Set(queue);
}

bool PrnControl::CanCloseFolder() { return plandor::RunningJobs() == 0; }
bool PrnControl::CanCloseApp() { return plandor::RunningJobs() == 0; }
