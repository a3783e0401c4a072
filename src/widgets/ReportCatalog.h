#pragma once
// The program's list reports, by report module name ("Fdysp1", "Fdykh1", "Fdyghs1" ...): name,
// columns with their dataset fields, widths and alignment, and which columns carry totals.
// A report module that serves several screens has one layout per report name; the first is the
// module's default ("Fdyyffx1" → "采购应付明细", "Fdyyffx1" + "销售应收明细" → the customer columns).
#include "widgets/ReportList.h"

#include <QStringList>

// The layout of `module` under report name `name` (empty: the module's first). An unknown
// module or name gives a report without columns.
ListReport listReport(const QString &module, const QString &name = {});
// Every report module.
QStringList listReportModules();
// The report names a module prints under.
QStringList listReportNames(const QString &module);
