#pragma once
// "USB口小票2": the top-up receipt of Udycz2.h printed from edge to edge of the 57 mm paper.
#include "reports/Udycz2.h"

class Fdycz3 : public TopUpStripReport {
public:
    explicit Fdycz3(TopUpReceipt data);
};
