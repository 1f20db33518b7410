#pragma once
// The application's services to the reports (ReportAppServices), handed
// over by the application object at start-up: each call goes to the
// application while there is one.
class ReportAppServices;

ReportAppServices& TralonReportServices();
