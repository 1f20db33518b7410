#pragma once
// Dates and units of the documents. Any thread.
#include "base/ETimeStamp.h"
#include "base/sDate.h"
#include "base/sTime.h"

// The instant of a record's date and time on the local clock (the
// hundredths as tens of milliseconds).
ETimeStamp MakeTimeStamp(const sDate& date, const sTime& time);
// The local date of an instant.
sDate TimeStampToDate(const ETimeStamp& stamp);
// Writes today's date and the local time now into a record, at the date's
// and the time's offsets.
void StampNow(void* record, int dateOffset, int timeOffset);

// The factor size(a) / size(b) on the scale of units 0 to 3 (sizes 1000,
// 1000000, 1000000000 and 1): what a value in unit a is worth in unit b.
// 0 when either unit is outside the scale.
double UnitRatio(int a, int b);
