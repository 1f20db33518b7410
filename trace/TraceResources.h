#pragma once
// The texts of the trace library's windows, by number.
#include <QString>

// Numbers of the texts in the string table "trace".
enum : unsigned {
  IDS_TRACE_READER_CAPTION = 3900,
  IDS_TRACE_MENU_FILE = 3901,
  IDS_TRACE_PARAMS_CAPTION = 3906,
  IDS_TRACE_OPEN = 3907,
  IDS_TRACE_QUIT = 3908,
  IDS_TRACE_SELECT_ALL = 3911,
  IDS_TRACE_DESELECT_ALL = 3912,
  IDS_TRACE_OK = 3920,
  IDS_TRACE_COLUMN_FUNCTION = 3921,
  IDS_TRACE_COLUMN_BEGIN = 3922,
  IDS_TRACE_COLUMN_END = 3923,
  IDS_TRACE_COLUMN_ELAPSED = 3924,
  IDS_TRACE_OPEN_TIP = 3925,
  IDS_TRACE_QUIT_TIP = 3926,
};

// Text `id` of the trace library in the user-interface language.
QString TraceString(unsigned id);
