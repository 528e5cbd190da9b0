#pragma once
#include "remote/LocalTable.h"

#include <QString>

#include <string_view>

// The account statement's balance, which the client computes itself: per row in the order the server
// sent the movements, and net in the footer.
namespace zelvan {

// The mark of a balance: "B" when the customer owes (a debit balance), "A" when the customer is owed
// (a credit balance), a single space when the account is settled.
std::string_view balanceMark(double balance);

// Throws std::runtime_error naming `answer` unless the table can take the pass: BAKIYE holding
// floating-point numbers and D holding text (BORC and ALACAK are checked with the grid's columns).
void checkBalanceColumns(const LocalTable& table, std::string_view answer);

// Writes into every row, in table order, the running sum of BORC − ALACAK, rounded to kuruş, as BAKIYE
// and its mark as D, then puts the table on its first row. A table without rows is left as it is.
void runBalance(LocalTable& table);

// The footer's net balance from the sums of debit and credit, rounded to kuruş, in the general number
// form: no thousands grouping, up to 15 significant digits, the locale's decimal separator.
QString netBalanceText(double debit, double credit);
// The footer's mark under "D", read from the net balance's text: " B" or " A" by its sign, " " when it
// is zero; "B" when the text is not a number.
QString netMarkText(const QString& net);

} // namespace zelvan
