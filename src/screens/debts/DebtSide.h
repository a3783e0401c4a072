#pragma once
// The two sides of the debt screens. The customer side (receivables, receipts) and the supplier
// side (payables, payments) have the same lists, dialogs, queries and printed lists; they differ
// only in their tables, the counterparty columns and the words on the screen. Each screen takes
// its side and reads its tables and texts from here.
#include "logic/debts/ledger.h"

#include <QString>

class Dataset;

namespace DebtSide {

using Ledger::Book;

inline bool customers(Book book) { return book == Book::Receivables; }

// The shared datasets of the debt table and the repayment table of a side.
Dataset &debts(Book book);
Dataset &repayments(Book book);

// The words of one side.
struct Texts {
    QString debtList;         // list captions
    QString repaymentList;
    QString debtAmount;       // grid / dialog caption of qk
    QString repaymentAmount;  // of je
    QString outstanding;      // the repayment dialog's caption of the debt's qk
    QString addDebt, modifyDebt, addRepayment, modifyRepayment;  // dialog captions
    QString debtZero, repaymentZero, outstandingZero;            // refusals
    QString debtReport, repaymentReport;                          // printed list names
    QString billCaption;                                          // bill selection
};
const Texts &texts(Book book);

}  // namespace DebtSide
