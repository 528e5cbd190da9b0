#pragma once
#include "records/TSonucBilgisi.h"
#include "remote/Connection.h"

namespace zelvan {

// What every screen may use of the logged-in user: the identity record `sbilgi`, the connection
// component `bagc` (each call works on a clone of it) and the decisions that follow from the user type.
// The program's start fills it and runs the login on it; the main window then keeps it for the life of
// the process.
class ClientSession {
public:
    TSonucBilgisi sbilgi;
    Connection bagc;

    int userType() const noexcept { return sbilgi.MusteriTipi(); }
    // Sales representatives and managers (types 1 and 2) work for a customer they choose: they see stock
    // quantities and may change prices and discounts.
    bool worksOnBehalf() const noexcept { return userType() == 1 || userType() == 2; }
    // Dealer staff (type 3) do not see the stock state of the basket's lines.
    bool isDealerStaff() const noexcept { return userType() == 3; }
    // Dealers without campaigns (type 4) never see campaign prices or the campaign tab.
    bool withoutCampaigns() const noexcept { return userType() == 4; }
};

} // namespace zelvan
