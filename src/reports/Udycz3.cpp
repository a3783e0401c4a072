/*
 * Top-up strip receipt with zero left and right margins.
 */
#include "reports/Udycz3.h"

Fdycz3::Fdycz3(TopUpReceipt data) : TopUpStripReport(std::move(data), 0, 0) {}
