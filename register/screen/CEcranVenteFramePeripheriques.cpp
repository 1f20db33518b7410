// The devices the sales screen listens to.
#include <algorithm>
#include <vector>

#include "device/CCashDrawer.h"
#include "device/CCreditAuthorizationTerminal.h"
#include "device/CDevice.h"
#include "device/CDeviceFactory.h"
#include "device/CDeviceNotifyConnection.h"
#include "device/CLineDisplay.h"
#include "device/CMagneticStripeReader.h"
#include "device/CPOSPrinter.h"
#include "device/CScanner.h"
#include "device/DeviceKey.h"
#include "device/config/CDevicesConfiguration.h"
#include "framework/qt/QtText.h"
#include "register/screen/CEcranVenteFrame.h"
#include "register/settings/CRegisterSettings.h"
#include "register/till/DevicesCaisse.h"
#include "register/till/IOptionImpression.h"

void CEcranVenteFrame::AbonnerPeripheriques() {
  DesabonnerPeripheriques();
  if (!m_ctx.settings) return;
  const CRegisterSettings& s = *m_ctx.settings;
  auto abonner = [this](CDevice* device, uint32_t code) {
    if (!device) return;
    const uint32_t cookie = device->GetNotifyConnection().Subscribe(
        code, [this](const SDeviceNotification& notification) { OnNotification(notification); });
    m_abonnements.push_back({device, device->GetDeviceType(), device->GetDeviceName(), cookie});
  };
  abonner(GetCashDrawer(s, true), kDeviceNotifyError);
  // A printer that other workstations share is not kept: it is opened
  // again for each print.
  const IOptionImpression options(s);
  CDevicesConfiguration configuration;
  CDeviceFactory* factory = CDeviceFactory::GetFactory().Get();
  // The same printer may serve several roles: it is seen once (a shared
  // one is gone after the first).
  std::vector<const CPOSPrinter*> vus;
  for (CPOSPrinter* (*role)(const CRegisterSettings&, const IOptionImpression*, bool) :
       {&GetTicketPrinter, &GetWaitingTicketPrinter, &GetInvoicePrinter, &GetChequePrinter}) {
    CPOSPrinter* printer = role(s, &options, true);
    if (!printer || std::find(vus.begin(), vus.end(), printer) != vus.end()) continue;
    vus.push_back(printer);
    if (configuration.isPrinterShared(printer)) {
      factory->RemoveDevice(printer);
      continue;
    }
    abonner(printer, kDeviceNotifyError);
  }
  abonner(GetLineDisplay(s, true), kDeviceNotifyError);
  abonner(GetCreditAuthorizationTerminal(s, true), kDeviceNotifyError);
  m_pScanner = GetScanner(s, true);
  if (m_pScanner) {
    m_pScanner->ClearInput();
    abonner(m_pScanner, kDeviceNotifyScanData);
    m_pScanner->EnableDataEvents(true, false);
  }
  if (CMagneticStripeReader* lecteur = GetMagneticStripeReader(s, true)) {
    abonner(lecteur, kDeviceNotifyCardData);
    lecteur->EnableDataEvents(true, false);
  }
  factory->HiderAlertWnd();
}

void CEcranVenteFrame::DesabonnerPeripheriques() {
  CDeviceFactory* factory = CDeviceFactory::GetFactory().Get();
  // A device the factory let go of took its subscriptions with it: only the
  // one it still holds is touched.
  for (const Abonnement& a : m_abonnements)
    if (factory->GetCachedDevice(DeviceKey(a.type, a.nom)) == a.device)
      a.device->GetNotifyConnection().Unsubscribe(a.cookie);
  m_abonnements.clear();
  m_pScanner = nullptr;
}

void CEcranVenteFrame::OnNotification(const SDeviceNotification& notification) {
  const QString texte = ToQString(notification.text);
  switch (notification.code) {
    case kDeviceNotifyError:
      emit erreurPeripherique(texte);
      OnErreurPeripherique(notification.device ? notification.device->GetDeviceName() : Chaine(), notification.text);
      break;
    case kDeviceNotifyScanData:
      if (!m_bLecteursBloques) emit codeScanne(texte);
      break;
    case kDeviceNotifyCardData:
      if (!m_bLecteursBloques) emit carteLue(texte);
      break;
    default: break;
  }
}
