#pragma once
// The frame of a payment report's command: a new provider of `Provider`
// on table `tableId` with the model family and the title `titleId`, the
// dialog `Dialog` over it, then the output chosen (PDF to the temporary
// folder) and the run in the order chosen; the provider belongs to the run,
// or is deleted when the dialog is cancelled.
#include <memory>

#include "framework/yelbrin/EIxIndex.h"
#include "reports/framework/SPrintOption.h"
#include "reports/payments/PaymentsText.h"

class QWidget;

template <class Dialog, class Provider>
void RunPaymentReport(QWidget* parent, int tableId, const char* family, unsigned titleId, const ReportCallback& callback) {
  auto* provider = new Provider;
  provider->m_tableId = tableId;
  provider->SetModelFamily(family);
  const Chaine title = TextePaiements(titleId);
  provider->SetDocumentTitle(title);
  int command = 0;
  std::unique_ptr<EIxIndex> index;
  {
    Dialog dialog(provider, parent);
    dialog.exec();
    command = dialog.GetOutputCommand();
    if (const EIxIndex* chosen = dialog.GetSortIndex()) index = std::make_unique<EIxIndex>(*chosen);
  }
  if (!PrepareTempOutput(*provider, command, title)) {
    delete provider;
    return;
  }
  provider->RunReport(index.get(), callback, TextePaiements(payments_text::kApercu) + title);
}
