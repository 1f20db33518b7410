#pragma once
// CDeviceReport: renders a ticket template into the text that a POS printer
// or a customer display receives (device commands still written "{(name)}").
// The caller's request names the template; its data callback makes the
// caller's records available as named collections of fields (AddCollec,
// AddDialogStruct), its print callback plays the template's sections by
// number (Play), once per copy. The template editor renders without
// callbacks: the records of the plan become empty collections, it gives the
// sections itself (AddSection) and asks for the preview (DoPreview), every
// field shown as its edit mask.
//
// Made for one rendering and used on one thread; the request, and the
// tables and buffers the caller adds, must outlive every Play.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "base/PTableau.h"
#include "device/CDevicePlan.h"
#include "device/CDeviceRemplFieldAccess.h"
#include "device/SDeviceReportBase.h"

class DRubric;
class EDataTable;
class RemplEngine;

class CDeviceReport {
 public:
  // The longest text a rendering gives: a template that renders more is
  // not printed (GetResult says so).
  static constexpr int kMaxResult = 1 << 20;
  // The banner that starts each copy in training mode.
  static constexpr unsigned kTrainingBanner = 8886;

  CDeviceReport();
  virtual ~CDeviceReport();
  CDeviceReport(const CDeviceReport&) = delete;
  CDeviceReport& operator=(const CDeviceReport&) = delete;

  // Binds the request (whose `report` becomes this renderer) and the
  // callbacks, and adds the fields "Systeme.Date" and "Systeme.Heure" (now).
  // With a callback: opens the template of `modelePath`, writes its family
  // and training flag into the request, reads the plan of that family,
  // calls the data callback once, then parses the template's sections in
  // plan order. A template that does not open gives no section, and the
  // data callback is not called. Without callbacks: reads the plan of the
  // request's family (from `planPath` when given) and adds its records as
  // empty collections; the caller adds the sections.
  void Init(SDeviceReportBase* request, DeviceReportCallback print, DeviceReportCallback data);

  // The record of dictionary table or structure `id` over `buffer`, named
  // after the rubric, and with a table, the linked records that the table
  // has loaded, each named "<table>><link>". Sections parsed before the
  // call do not see them. An id the open dossier's dictionary does not hold
  // is ignored.
  void AddCollec(unsigned long id, char* buffer, EDataTable* table);
  // The dictionary structure `id` over `buffer`, as a collection named
  // after it; an unknown id is ignored.
  void AddDialogStruct(unsigned long id, char* buffer);
  // Every record that the plan names for the family's sections, as an
  // empty record (a table, or a zeroed structure buffer), added once.
  void AddCollecs();

  // `lines` become the text of section `number`, replacing an earlier one;
  // an empty-line marker stands for an empty line.
  void AddSection(int number, PTableau<Chaine> lines);
  // Appends the merged text of section `number` to the result: on a
  // multi-line device after a line break when the result holds text and
  // the section gives some, else with its line breaks removed. False when
  // there is no such section.
  bool Play(int number);
  // Calls the print callback `copies` times, each copy starting on a line
  // of its own, with the training banner as its first line in training
  // mode; the text played. Empty when the callback's last answer is not 0,
  // and when the text would pass kMaxResult (told through the message
  // function).
  Chaine GetResult();
  // Every section in the order first added, fields as their edit masks,
  // no device commands, the non-empty ones joined by line breaks. The
  // result of Play is left alone.
  Chaine DoPreview();

 protected:
  // The record linked to table `tableId` by link `linkId`, over `buffer`.
  void AddCollecLink(unsigned long tableId, unsigned long linkId, char* buffer);
  // The linked records of `rubric` that `table` has loaded.
  void AddLinks(DRubric* rubric, EDataTable* table);

 private:
  // Appends `text` to the result, false (the result as it was, the
  // rendering marked too long) past kMaxResult.
  bool Append(const Chaine& text);

  std::vector<std::unique_ptr<EDataTable>> m_tables;
  std::vector<std::vector<char>> m_buffers;
  SDeviceReportBase* m_request = nullptr;
  DeviceReportCallback m_print = nullptr;
  DeviceReportCallback m_data = nullptr;
  CDeviceRemplFieldAccess m_access;
  CDevicePlan m_plan;
  std::map<int, std::unique_ptr<RemplEngine>> m_sections;
  std::vector<int> m_order;  // section numbers, in the order first added
  Chaine m_result;
  bool m_tooLong = false;
};
