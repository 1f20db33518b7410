#pragma once
// Instants on the local wall clock, for the buffers that turn timestamps
// into dates and times and back. The null instant and the empty date stand
// for each other. The local zone is shared by every buffer of the process
// and converted with under one lock.
#include <mutex>

#include "base/ETimeStamp.h"

sDate GetLocalDate(const ETimeStamp& stamp);
sTime GetLocalTime(const ETimeStamp& stamp);
// The instant of a local date and time; the empty date gives the null
// instant.
ETimeStamp MakeLocalTimeStamp(const sDate& date, const sTime& time);
// The instant of a local time of day on the empty date.
ETimeStamp MakeLocalTimeOfDay(const sTime& time);
// Held while ETimeZone::GetLocal() is used.
std::mutex& GetLocalZoneLock();
