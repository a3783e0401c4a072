/*
 * Builds the edge-to-edge strip: zero left and right margins, so rows span the full 57 mm.
 */
#include "reports/Udyxsd3.h"

Fdyxsd3::Fdyxsd3(ReceiptData data) : ConsumptionStripReport(std::move(data), 0, 0) {}
