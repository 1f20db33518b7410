#pragma once
// CDeviceMixedReport: one print routine for two targets. The register
// prints a receipt, a waiting ticket or the till closing either on a POS
// device with a ticket template or on a page printer with a report model;
// its print routine asks for numbered parts through this object, which
// forwards them to the template being rendered (CDeviceReport, the request
// as data) or to the report engine's run (TReport, its provider as data).
//
// Part n is section n + 1 of the template: section 0 is played by Begin
// and section lastPart + 2 by End. On a page report part n is the model's
// section n. A print routine calls Begin, Play for its parts, End, Release,
// then lets the object go. The targets are the caller's.
#include "base/Chaine.h"

class CDeviceMixedReport {
 public:
  // No target yet; `lastPart` the highest part played, `rubricName` the
  // structure of the page report's options ("" for none).
  CDeviceMixedReport(int lastPart, const char* rubricName);
  CDeviceMixedReport(const CDeviceMixedReport&) = default;
  CDeviceMixedReport& operator=(const CDeviceMixedReport&) = default;

  // Starts the print: on a device plays section 0, on a page report
  // prepares the provider's data. 1 when it could start, else 0.
  virtual int Begin() = 0;
  // Part `part`: on a device 1 when the template has its section, else 0;
  // on a page report the engine's answer.
  int Play(int part);
  // The last section on a device (1 when the template has it, else 0); on
  // a page report ends the report and gives 1.
  int End();
  // On a page report with an options structure, gives the provider's
  // options buffer back; nothing on a device. Not called by the
  // destructor.
  virtual void Release();
  // What the print routine's callback answers its caller, from whether the
  // routine played everything: a device's callback 0 on success, the
  // report engine's 1.
  int Resultat(bool played) const { return isDevice ? (played ? 0 : 1) : (played ? 1 : 0); }

  void* report = nullptr;  // CDeviceReport* on a device, TReport* otherwise
  void* data = nullptr;    // SDeviceReportBase* on a device, SPrintBase* otherwise
  int32_t isDevice = 0;
  int lastPart;
  Chaine rubricName;

 protected:
  // Made on the caller's stack, never deleted through this class.
  ~CDeviceMixedReport();
};
