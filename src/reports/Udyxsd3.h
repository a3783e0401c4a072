#pragma once
// "USB口小票2": the consumption receipt of Udyxsd2.h printed from edge to edge of the 57 mm paper,
// for ticket printers whose driver keeps its own margins.
#include "reports/Udyxsd2.h"

class Fdyxsd3 : public ConsumptionStripReport {
public:
    explicit Fdyxsd3(ReceiptData data);
};
